#include "masterdata/ListaFirm.h"

#include "data/DatasetModel.h"
#include "masterdata/CustomerImport.h"
#include "masterdata/EdycjaFirm.h"
#include "masterdata/MasterRules.h"
#include "masterdata/TextExport.h"
#include "masterdata/WaitStrip.h"
#include "store/dm1.h"
#include "ui/Interaction.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QSaveFile>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The grid's columns in their order.
const TListTemplateF::ColumnSpec Columns[] = {
    {"SYMBOL", "Symbol", true},
    {"NAZWA", "Nazwa", true},
    {"NAZWA_CD", "Nazwa cd", true},
    {"NIP", "Nip", true},
    {"KOD", "Kod pocztowy", true},
    {"ULICA", "Ulica", true},
    {"MIEJSCOWOSC", "Miejscowość", true},
    {"RABAT", "Rabat", false},
    {"TERMIN", "Dzni płatności", true},
    {"FORMAPL", "Forma płatności", true},
    {"TYPCENY", "Poziom cen", true},
    {"LIMIT", "Limit kredytowy", false},
    {"ODBIERA", "Dokument odbiera", true},
    {"ID", "id", false},
    {"E_MAIL", "e-mail", true},
    {"RACHUNEK", "Rachunek bankowy", true},
    {"PLATNIKVAT", "Platnik VAT", true},
    {"RODZAJ", "Rodzaj", true},
};

} // namespace

TListaFirmF::TListaFirmF(QWidget* owner) : TListTemplateF(owner) {
    setObjectName(QStringLiteral("TListaFirmF"));
    setWindowTitle(QStringLiteral("Lista firm"));

    ibqLista->AddSqlLine(QStringLiteral("select ") + ColumnNames(Columns) + QStringLiteral(" from km_firm"));
    ibqLista->AddSqlLine(QStringLiteral("where (id>0)"));
    ibqLista->AddSqlLine(QStringLiteral("order by symbol"));
    ApplyColumns(Columns);
    IBUpdateSQL1->DeleteSQL = {QStringLiteral("delete from km_firm"), QStringLiteral("where"),
                               QStringLiteral("  ID = :OLD_ID")};
    IBUpdateSQL1->InsertSQL = {
        QStringLiteral("insert into km_firm"),
        QStringLiteral(
            "  (ID, SYMBOL, NAZWA, NAZWA_CD, NIP, TERMIN, RABAT, LIMIT, KOD, ULICA, MIEJSCOWOSC, "
            "FORMAPL, ODBIERA, PLATNIKVAT, TYPCENY, RACHUNEK)"),
        QStringLiteral("values"),
        QStringLiteral(
            "  (:ID, :SYMBOL, :NAZWA, :NAZWA_CD, :NIP, :TERMIN, :RABAT, :LIMIT, :KOD, :ULICA, "
            ":MIEJSCOWOSC, :FORMAPL, :ODBIERA, :PLATNIKVAT, :TYPCENY, :RACHUNEK)")};

    SetHandler(actDopisz, [this] { Add(); });
    SetHandler(actPopraw, [this] { Change(); });
    SetHandler(actUsun, [this] { Remove(); });
    actEnter->setToolTip(QStringLiteral("Wybierz klienta z listy"));
    actEnter->setStatusTip(QStringLiteral("Wybierz klienta z listy"));

    actImport = new QAction(QStringLiteral("Import "), this);
    actImport->setObjectName(QStringLiteral("actImport"));
    connect(actImport, &QAction::triggered, this, &TListaFirmF::Import);
    actEksportTXT = new QAction(QStringLiteral("Eksport do pliku txt"), this);
    actEksportTXT->setObjectName(QStringLiteral("actEksportTXT"));
    connect(actEksportTXT, &QAction::triggered, this, &TListaFirmF::ExportTxt);
    addActions({actImport, actEksportTXT});

    menuEdycja->addSeparator();
    QAction* importuj = menuEdycja->addAction(QStringLiteral("Importuj"));
    importuj->setObjectName(QStringLiteral("Importuj"));
    connect(importuj, &QAction::triggered, actImport, &QAction::trigger);
    menuLista->addSeparator();
    menuLista->addAction(actEnter);
    menuEksport = menuLista->addMenu(QStringLiteral("Eksport"));
    menuEksport->setObjectName(QStringLiteral("menuEksport"));
    menuEksport->addAction(actEksportTXT);
    PopupMenu->addSeparator();
    PopupMenu->addAction(actEnter);

    pnlWait = new WaitStrip(false, this);
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->insertWidget(box->indexOf(Grid), pnlWait);

    connect(ibqLista, &Dataset::DatasetReset, this, &TListaFirmF::UpdateActions);
    connect(ibqLista, &Dataset::CurrentChanged, this, &TListaFirmF::UpdateActions);
    connect(ibqLista, &Dataset::RowRemoved, this, &TListaFirmF::UpdateActions);
    UpdateActions();
}

void TListaFirmF::UpdateActions() {
    const bool rows = ibqLista->Active() && !ibqLista->IsEmpty();
    actPopraw->setEnabled(rows);
    actUsun->setEnabled(rows);
}

int TListaFirmF::PreselectedId() const {
    return TDM::instance()->CurrentDoc.ListCustomerId;
}

void TListaFirmF::StoreChosenId(int id) {
    TDM::instance()->CurrentDoc.ListCustomerId = id;
}

void TListaFirmF::Add() {
    TDM* dm = TDM::instance();
    TEdycjaFirmF editor(this);
    editor.Mode = TEdycjaFirmF::ModeNew;
    dm->CurrentDoc.ListCustomerId = 0;
    if (ui::execModal(editor) == QDialog::Accepted)
        ReopenAt(dm->CurrentDoc.ListCustomerId);
}

void TListaFirmF::Change() {
    if (!ibqLista->Active() || ibqLista->IsEmpty())
        return;
    TDM* dm = TDM::instance();
    TEdycjaFirmF editor(this);
    editor.Mode = TEdycjaFirmF::ModeEdit;
    dm->CurrentDoc.ListCustomerId = CurrentId();
    if (ui::execModal(editor) == QDialog::Accepted)
        ReopenAt(dm->CurrentDoc.ListCustomerId);
}

void TListaFirmF::Remove() {
    DeleteCurrent("SYMBOL", false);
}

QString TListaFirmF::ImportFilePath() {
    const QString name = QStringLiteral("adresaci.dbf");
    const QString inWorkingDirectory = QDir::current().filePath(name);
    if (QFile::exists(inWorkingDirectory))
        return inWorkingDirectory;
    const QString besideProgram = TDM::ProgramFolder() + name;
    return QFile::exists(besideProgram) ? besideProgram : inWorkingDirectory;
}

void TListaFirmF::Import() {
    if (!AskYesNo(QStringLiteral("Importowac? ")))
        return;
    std::vector<AdresaciRecord> records;
    QString error;
    if (!ReadAdresaci(ImportFilePath(), &records, &error)) {
        ui::platformError(error);
        return;
    }
    TDM* dm = TDM::instance();
    QSet<QString> listed;
    try {
        if (!ibqLista->Active())
            ibqLista->OpenWithWaitCursor();
        ibqLista->FetchAll();
        const int symbol = ibqLista->FieldByName(QStringLiteral("SYMBOL"))->Index();
        for (int row = 0; row < ibqLista->RecordCount(); ++row)
            listed.insert(ibqLista->ValueAt(row, symbol).toString());
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Błąd zapytania SQL: "), ErrorText(e));
        return;
    }
    ImportSymbols symbols(std::move(listed));
    for (const AdresaciRecord& record : records) {
        const ImportedCustomer customer = ConvertAdresaciRecord(record);
        const QString symbol = symbols.Take(customer.symbol);
        try {
            ibqLista->Append();
            auto set = [this](const char* name, const QVariant& value) {
                ibqLista->FieldByName(QString::fromLatin1(name))->SetValue(value);
            };
            set("ID", 0); // the database gives the row its id
            set("SYMBOL", TextOrNull(symbol));
            set("NAZWA", TextOrNull(customer.nazwa));
            set("NAZWA_CD", customer.nazwaCd);
            set("KOD", customer.address.kod);
            set("MIEJSCOWOSC", customer.address.miejscowosc);
            set("ULICA", customer.address.ulica);
            set("NIP", TextOrNull(customer.nip));
            ibqLista->Post();
        } catch (const std::exception&) {
            ibqLista->Cancel();
            symbols.Release(symbol);
            ShowError(QStringLiteral("Błąd przy kontrahencie: ") + customer.rawSymbol);
        }
        try {
            dm->Ibt.commitRetaining();
        } catch (const std::exception& e) {
            ShowError(QStringLiteral("Błąd zapisu: "), ErrorText(e));
            break;
        }
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The imported rows were listed with id 0: read them back with the ids the database gave.
    Reopen();
}

void TListaFirmF::ExportTxt() {
    const QString path =
        ui::saveFileName(this, QStringLiteral("Eksport do pliku txt"), QStringLiteral("tesvan.txt"),
                         QStringLiteral("Plik tekstowy (TXT) (*.TXT);;Wszystkie pliki (*)"));
    if (path.isEmpty())
        return;
    pnlWait->Begin();
    QList<Field*> columns;
    QHeaderView* header = Grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        if (Field* field = DSQLista->fieldAt(logical))
            columns << field;
    }
    QByteArray bytes;
    ibqLista->DisableControls();
    try {
        if (!ibqLista->Active())
            ibqLista->OpenWithWaitCursor();
        bytes = ExportListText(*ibqLista, columns);
    } catch (const std::exception& e) {
        ibqLista->EnableControls();
        pnlWait->End();
        ShowError(QStringLiteral("Błąd zapytania SQL: "), ErrorText(e));
        return;
    }
    ibqLista->EnableControls();
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    pnlWait->End();
    if (!written)
        ui::platformError(
            QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, file.errorString()));
}
