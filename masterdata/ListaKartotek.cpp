#include "masterdata/ListaKartotek.h"

#include "lists/NamedAction.h"

#include "data/DatasetModel.h"
#include "masterdata/EdycjaKartotek.h"
#include "masterdata/FZmianaStVat.h"
#include "masterdata/MasterRules.h"
#include "masterdata/Prices.h"
#include "masterdata/WaitStrip.h"
#include "store/dm1.h"
#include "ui/Interaction.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The grid's columns in their order.
const TListTemplateF::ColumnSpec Columns[] = {
    {"ID", "ID", false},
    {"NAZWA", "Nazwa kartoteki", true},
    {"SYMBOL", "Symbol", true},
    {"JM", "Jm", true},
    {"RODZAJ", "Rodzaj", false},
    {"VAT", "VAT", true},
    {"VATZW", "zw", true},
    {"VATNP", "np", true},
    {"VATOO", "OO", true},
    {"STAN", "Stan", false},
    {"CENAN1", "1.Cena netto", true},
    {"CENAB1", "1.Cena brutto", true},
    {"CENAN2", "2.Cena netto", true},
    {"CENAB2", "2.Cena brutto", true},
    {"CENAN3", "3.Cena netto", true},
    {"CENAB3", "3.Cena brutto", true},
    {"CENANMIN", "Cena minimalna", false},
    {"MARZA", "Marża", false},
    {"CENAZAK", "Cena zakupu", true},
    {"CENAZAKWAL", "Waluta ceny zakupu", true},
    {"BARKOD", "Kod kreskowy", true},
    {"PKWIU", "PKWIU", true},
    {"KMMAGA_ID", "KMMAGA_ID", false},
    {"PES", "Poz. Ewid. Skł. PES", true},
    {"ZMVAT", "ZMVAT", false},
};

const char* const FloatColumns[] = {"STAN",   "CENAN1", "CENAB1",   "CENAN2", "CENAB2",
                                    "CENAN3", "CENAB3", "CENANMIN", "MARZA",  "CENAZAK"};

QString selectLine() {
    return QStringLiteral("select ") + TListTemplateF::ColumnNames(Columns) + QStringLiteral(" from km_kart");
}

} // namespace

TListaKartotekF::TListaKartotekF(QWidget* owner) : TListTemplateF(owner) {
    setObjectName(QStringLiteral("TListaKartotekF"));
    setWindowTitle(QStringLiteral("Lista kartotek"));
    Grid->setTabKeyNavigation(false);

    ApplyColumns(Columns);
    for (const char* name : FloatColumns)
        ibqLista->FieldSettings(QString::fromLatin1(name))
            ->SetDisplayFormat(QStringLiteral("### ##0.00"));
    IBUpdateSQL1->DeleteSQL = {QStringLiteral("delete from km_kart"), QStringLiteral("where"),
                               QStringLiteral("  ID = :OLD_ID")};

    TDM* dm = TDM::instance();
    ibqMaga = dm->NewQuery(this, QStringLiteral("ibqMaga"));
    ibqMaga->AddSqlLine(QStringLiteral("select * from km_maga"));
    ibqMaga->AddSqlLine(QStringLiteral("order by nazwa"));

    SetHandler(actDopisz, [this] { Add(); });
    SetHandler(actPopraw, [this] { Change(); });
    SetHandler(actUsun, [this] { Remove(); });
    actEnter->setToolTip(QStringLiteral("Wybierz kartotekę"));
    actEnter->setStatusTip(QStringLiteral("Wybierz kartotekę"));

    actKopiuj = NewAction(this, "actKopiuj", QStringLiteral("Kopiuj"), {QKeySequence(Qt::CTRL | Qt::Key_C)},
                          QStringLiteral("Kopiuj kartotekę"));
    actWklej = NewAction(this, "actWklej", QStringLiteral("actWklej"), {QKeySequence(Qt::CTRL | Qt::Key_V)},
                         QStringLiteral("Wklej kartotekę"));
    actUkryte = NewAction(this, "actUkryte", QStringLiteral("Pokaż kartoteki ukryte"));
    actUkryte->setCheckable(true);
    actMagazyn = NewAction(this, "actMagazyn", QStringLiteral("Magazyn"), {QKeySequence(Qt::CTRL | Qt::Key_M)});
    actVat = NewAction(this, "actVat", QStringLiteral("Aktualizacja cennika wg nowych stawek VAT"));
    actImport = NewAction(this, "actImport", QStringLiteral("Import"));
    connect(actKopiuj, &QAction::triggered, this, &TListaKartotekF::Copy);
    connect(actWklej, &QAction::triggered, this, &TListaKartotekF::Paste);
    connect(actUkryte, &QAction::triggered, this, &TListaKartotekF::ToggleHidden);
    connect(actMagazyn, &QAction::triggered, this, &TListaKartotekF::ApplyWarehouse);
    connect(actVat, &QAction::triggered, this, &TListaKartotekF::ChangeVatRates);
    connect(actImport, &QAction::triggered, this, [] {}); // kept for the menu; imports nothing

    menuKartoteki = MainMenu->addMenu(QStringLiteral("Kartoteki"));
    menuKartoteki->setObjectName(QStringLiteral("menuKartoteki"));
    menuKartoteki->addActions({actKopiuj, actWklej});
    menuKartoteki->addSeparator();
    menuKartoteki->addAction(actUkryte);
    menuKartoteki->addSeparator();
    menuKartoteki->addAction(actVat);
    menuLista->addSeparator();
    menuLista->addActions({actEnter, actImport});
    PopupMenu->addSeparator();
    PopupMenu->addActions({actKopiuj, actWklej, actEnter});
    ToolBar->addActions({actKopiuj, actWklej});
    ToolBar->addSeparator();
    ToolBar->addAction(actEnter);

    pnlMagazyn = new QWidget(this);
    pnlMagazyn->setObjectName(QStringLiteral("pnlMagazyn"));
    auto* strip = new QHBoxLayout(pnlMagazyn);
    strip->setContentsMargins(6, 2, 6, 2);
    cbMagazyn = new QComboBox(pnlMagazyn);
    cbMagazyn->setObjectName(QStringLiteral("cbMagazyn"));
    cbMagazyn->setMinimumContentsLength(12);
    auto* label = new QLabel(QStringLiteral("Maga&zyn"), pnlMagazyn);
    label->setBuddy(cbMagazyn);
    btnMagazyn = new QToolButton(pnlMagazyn);
    btnMagazyn->setObjectName(QStringLiteral("btnMagazyn"));
    btnMagazyn->setText(QStringLiteral("Pokaż"));
    btnMagazyn->setToolTip(QStringLiteral("Pokaz magazyn (CTRL+M)"));
    connect(btnMagazyn, &QToolButton::clicked, actMagazyn, &QAction::trigger);
    strip->addWidget(label);
    strip->addWidget(cbMagazyn);
    strip->addWidget(btnMagazyn);
    strip->addStretch();
    pnlWait = new WaitStrip(true, this);
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
        box->insertWidget(box->indexOf(Grid), pnlMagazyn);
        box->insertWidget(box->indexOf(Grid), pnlWait);
    }
}

int TListaKartotekF::PreselectedId() const {
    return TDM::instance()->CurrentDoc.StockItemId;
}

void TListaKartotekF::StoreChosenId(int id) {
    TDM::instance()->CurrentDoc.StockItemId = id;
}

void TListaKartotekF::FillWarehouseSelector() {
    cbMagazyn->clear();
    cbMagazyn->addItem(QStringLiteral("<Wszystkie>"), 0);
    try {
        ibqMaga->Close();
        ibqMaga->OpenWithWaitCursor();
        for (ibqMaga->First(); !ibqMaga->Eof(); ibqMaga->Next())
            cbMagazyn->addItem(ibqMaga->FieldByName(QStringLiteral("LOGO"))->AsString(),
                               ibqMaga->FieldByName(QStringLiteral("ID"))->AsInteger());
        ibqMaga->Close();
    } catch (const std::exception& error) {
        ibqMaga->Close();
        ShowError(QStringLiteral("Błąd zapytania SQL: "), ErrorText(error));
    }
}

void TListaKartotekF::SelectWarehouse(int id) {
    const int index = id > 0 ? cbMagazyn->findData(id) : -1;
    cbMagazyn->setCurrentIndex(index >= 0 ? index : 0);
}

void TListaKartotekF::Activated() {
    FillWarehouseSelector();
    SelectWarehouse(TDM::instance()->CurrentWarehouseId);
    RefreshList();
    Grid->setFocus();
}

void TListaKartotekF::RefreshList() {
    TDM* dm = TDM::instance();
    QStringList lines{selectLine(), QStringLiteral("where (id>0)")};
    if (dm->CurrentWarehouseId != 0)
        lines << QStringLiteral(" and (kmmaga_id = ") + QString::number(dm->CurrentWarehouseId) +
                     QLatin1Char(')');
    if (!m_hiddenShown)
        lines << QStringLiteral(" and ((ukryj<>\"T\") or (ukryj is null))");
    lines << QStringLiteral("order by nazwa");
    // The selector shows the warehouse the list is filtered by (an editor may have changed it).
    SelectWarehouse(dm->CurrentWarehouseId);
    DSQLista->setHighlightedColumn(-1);
    try {
        ibqLista->Close();
        ibqLista->SetSql(lines);
        ibqLista->OpenWithWaitCursor();
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("Błąd zapytania SQL: "), ErrorText(error));
        return;
    }
    if (dm->CurrentDoc.StockItemId != 0)
        LocateId(dm->CurrentDoc.StockItemId);
}

void TListaKartotekF::ApplyWarehouse() {
    TDM::instance()->CurrentWarehouseId =
        cbMagazyn->currentIndex() >= 0 ? cbMagazyn->currentData().toInt() : 0;
    RefreshList();
}

void TListaKartotekF::ToggleHidden() {
    m_hiddenShown = !m_hiddenShown;
    actUkryte->setChecked(m_hiddenShown);
    RefreshList();
}

void TListaKartotekF::OpenEditor(int mode, int stockItemId, bool refreshAlways) {
    TDM::instance()->CurrentDoc.StockItemId = stockItemId;
    int result = QDialog::Rejected;
    {
        TEdycjaKartotekF editor(this);
        editor.Mode = mode;
        result = ui::execModal(editor);
    }
    if (refreshAlways || result == QDialog::Accepted)
        RefreshList();
}

void TListaKartotekF::Add() {
    OpenEditor(TEdycjaKartotekF::ModeNew, 0, true);
}

void TListaKartotekF::Paste() {
    OpenEditor(TEdycjaKartotekF::ModeNew, CurrentId(), true);
}

void TListaKartotekF::Copy() {
    TDM::instance()->CurrentDoc.StockItemId = CurrentId();
}

void TListaKartotekF::Change() {
    if (!ibqLista->Active() || ibqLista->IsEmpty())
        return;
    OpenEditor(TEdycjaKartotekF::ModeEdit, CurrentId(), false);
}

void TListaKartotekF::Remove() {
    DeleteCurrent("SYMBOL", true);
}

void TListaKartotekF::ChangeVatRates() {
    {
        TFZmianaStVat question(this);
        if (ui::execModal(question) != QDialog::Accepted)
            return;
    }
    TDM* dm = TDM::instance();
    pnlWait->Begin();
    ibqLista->DisableControls();
    try {
        if (!ibqLista->Active())
            ibqLista->OpenWithWaitCursor();
        ibqLista->Last();
        ibqLista->First();
        const int rows = ibqLista->RecordCount();
        pnlWait->Begin(rows);
        auto column = [this](const char* name) {
            return ibqLista->FieldByName(QString::fromLatin1(name))->Index();
        };
        const int id = column("ID"), vat = column("VAT"), zmvat = column("ZMVAT");
        const int nets[] = {column("CENAN1"), column("CENAN2"), column("CENAN3")};
        const int grosses[] = {column("CENAB1"), column("CENAB2"), column("CENAB3")};
        // One statement for every row, its values bound.
        fb::Statement update(dm->DB, dm->Ibt);
        update.prepare(QStringLiteral(
            "update KM_KART set ZMVAT=:ZMVAT, VAT=:VAT, CENAN1=:CENAN1, CENAB1=:CENAB1, "
            "CENAN2=:CENAN2, CENAB2=:CENAB2, CENAN3=:CENAN3, CENAB3=:CENAB3 where id=:ID"));
        for (int row = 0; row < rows; ++row) {
            pnlWait->Step();
            const QVariant previous = ibqLista->ValueAt(row, zmvat);
            PriceLevels prices;
            for (size_t i = 0; i < 3; ++i) {
                prices.net[i] = ibqLista->ValueAt(row, nets[i]).toDouble();
                prices.gross[i] = ibqLista->ValueAt(row, grosses[i]).toDouble();
            }
            const std::optional<VatChange> change = VatChangeFor(
                ibqLista->ValueAt(row, vat).toInt(),
                previous.isValid() ? std::optional<int>(previous.toInt()) : std::nullopt, prices);
            if (!change)
                continue;
            update.setParam(QStringLiteral("ZMVAT"), change->oldRate);
            update.setParam(QStringLiteral("VAT"), change->newRate);
            const char* netParams[] = {"CENAN1", "CENAN2", "CENAN3"};
            const char* grossParams[] = {"CENAB1", "CENAB2", "CENAB3"};
            for (size_t i = 0; i < 3; ++i) {
                update.setParam(QString::fromLatin1(netParams[i]),
                                WithTwoDecimals(change->prices.net[i]));
                update.setParam(QString::fromLatin1(grossParams[i]),
                                WithTwoDecimals(change->prices.gross[i]));
            }
            update.setParam(QStringLiteral("ID"), ibqLista->ValueAt(row, id).toInt());
            update.execute();
        }
        dm->Ibt.commitRetaining();
        RefreshList();
    } catch (const std::exception& error) {
        ibqLista->EnableControls();
        pnlWait->End();
        ui::platformError(ErrorText(error));
        return;
    }
    ibqLista->EnableControls();
    pnlWait->End();
    ShowInfo(QStringLiteral("Wykonano zmianę."));
}
