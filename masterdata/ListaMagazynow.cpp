#include "masterdata/ListaMagazynow.h"

#include "masterdata/EdycjaMagazynu.h"
#include "masterdata/MasterRules.h"
#include "store/dm1.h"
#include "ui/Interaction.h"

#include <QAction>
#include <QTableView>

TListaMagazynowF::TListaMagazynowF(QWidget* owner) : TListTemplateF(owner) {
    setObjectName(QStringLiteral("TListaMagazynowF"));
    setWindowTitle(QStringLiteral("Lista magazynow"));
    PositioningFlag = false;
    resize(520, 420);
    ibqLista->AddSqlLine(QStringLiteral("select * from km_maga"));
    ibqLista->AddSqlLine(QStringLiteral("order by id"));
    ibqLista->FieldSettings(QStringLiteral("LOGO"))->SetDisplayLabel(QStringLiteral("Logo"));
    ibqLista->FieldSettings(QStringLiteral("NAZWA"))
        ->SetDisplayLabel(QStringLiteral("Nazwa magazynu"));
    ibqLista->FieldSettings(QStringLiteral("ID"))->SetVisible(false);
    IBUpdateSQL1->InsertSQL = {QStringLiteral("insert into km_maga"),
                               QStringLiteral("  (ID, LOGO, NAZWA)"), QStringLiteral("values"),
                               QStringLiteral("  (:ID, :LOGO, :NAZWA)")};
    IBUpdateSQL1->ModifySQL = {
        QStringLiteral("update km_maga"),   QStringLiteral("set"),
        QStringLiteral("  ID = :ID,"),      QStringLiteral("  LOGO = :LOGO,"),
        QStringLiteral("  NAZWA = :NAZWA"), QStringLiteral("where"),
        QStringLiteral("  ID = :OLD_ID")};
    IBUpdateSQL1->DeleteSQL = {QStringLiteral("delete from km_maga"), QStringLiteral("where"),
                               QStringLiteral("  ID = :OLD_ID")};
    SetHandler(actDopisz, [this] { Add(); });
    SetHandler(actPopraw, [this] { Change(); });
    SetHandler(actUsun, [this] { Remove(); });
}

void TListaMagazynowF::EditRow() {
    TDM* dm = TDM::instance();
    try {
        TEdycjaMagazynuF editor(ibqLista, this);
        if (ui::execModal(editor) == QDialog::Accepted)
            ibqLista->Post();
        else
            ibqLista->Cancel();
        dm->Ibt.commitRetaining();
    } catch (const std::exception& error) {
        ibqLista->CancelPendingChange();
        ShowError(QStringLiteral("Błąd zapisu: "), ErrorText(error));
    }
}

void TListaMagazynowF::Add() {
    TDM* dm = TDM::instance();
    try {
        if (!ibqLista->Active())
            ibqLista->OpenWithWaitCursor();
        ibqLista->Append();
        ibqLista->FieldByName(QStringLiteral("ID"))
            ->SetValue(dm->NextGenValue(QStringLiteral("GEN_KM_MAGAID")));
    } catch (const std::exception& error) {
        ibqLista->Cancel();
        ShowError(QStringLiteral("Błąd zapisu: "), ErrorText(error));
        return;
    }
    EditRow();
}

void TListaMagazynowF::Change() {
    if (!ibqLista->Active() || ibqLista->IsEmpty())
        return;
    ibqLista->Edit();
    EditRow();
}

void TListaMagazynowF::Remove() {
    DeleteCurrent("NAZWA", true);
}
