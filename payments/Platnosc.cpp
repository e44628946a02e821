#include "payments/Platnosc.h"

#include "data/DatasetModel.h"
#include "data/Formats.h"
#include "documents/EdycjaNumeru.h"
#include "lists/GridLink.h"
#include "lists/NamedAction.h"
#include "payments/EdycjaPlatnosci.h"
#include "payments/PaymentPrintout.h"
#include "printing/Druk.h"
#include "printing/DrukUstawieniaPod.h"
#include "store/dm1.h"
#include "store/fb/Statement.h"
#include "ui/Interaction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString amountText(double value) {
    return Formats::Format(QStringLiteral("%10.2n"), {value});
}

} // namespace

TPlatnoscF::TPlatnoscF(QWidget* owner) : QDialog(owner), m_dm(*TDM::instance()) {
    setObjectName(QStringLiteral("TPlatnoscF"));
    setWindowTitle(QStringLiteral("Platności"));

    ibqRozl = m_dm.NewQuery(this, QStringLiteral("ibqRozl"));
    payments::PreparePaymentsQuery(*ibqRozl);
    ibqRozlUpdate = new TWupdateSQL(this);
    ibqRozlUpdate->setObjectName(QStringLiteral("ibqRozlUpdate"));
    // The number and its text are the database's (and the number editor's): the row's
    // statements never write them, so a stale or empty number is never sent.
    ibqRozlUpdate->SetTableStatements(QStringLiteral("km_rozl"),
                                      {"ID", "KMFIRM_ID", "KMDOKH_ID", "KWOTA", "OPIS", "DATA"},
                                      {"KMFIRM_ID", "KMDOKH_ID", "KWOTA", "OPIS", "DATA"});
    ibqRozlUpdate->DeleteSQL = {QStringLiteral("delete from km_rozl"), QStringLiteral("where"),
                                QStringLiteral("  ID = :OLD_ID")};
    ibqRozlUpdate->RefreshSQL = {payments::PaymentColumns(), QStringLiteral("from km_rozl"),
                                 QStringLiteral("where"), QStringLiteral("  ID = :ID")};
    ibqRozl->SetUpdateObject(ibqRozlUpdate);

    ibqNag = m_dm.NewQuery(this, QStringLiteral("ibqNag"));
    ibqNag->SetSql({QStringLiteral("select suman,sumab,saldo,winien,ma from km_dokh"),
                    QStringLiteral("where id=:id")});

    BuildActions();
    BuildLayout();
}

TPlatnoscF::~TPlatnoscF() {
    ibqRozl->Close();
    ibqNag->Close();
}

void TPlatnoscF::BuildActions() {
    actOK = NewAction(this, "actOK", QStringLiteral("&OK"), {QKeySequence(Qt::Key_Escape)});
    actDopisz = NewAction(this, "actDopisz", QStringLiteral("Dopisz"),
                          {QKeySequence(Qt::Key_Insert)}, QStringLiteral("Dopisz"));
    actPopraw = NewAction(this, "actPopraw", QStringLiteral("Popraw"),
                          {QKeySequence(Qt::Key_Backspace)}, QStringLiteral("Popraw"));
    actUsun = NewAction(this, "actUsun", QStringLiteral("Usuń"), {QKeySequence(Qt::Key_Delete)},
                        QStringLiteral("Usuń"));
    actDukuj =
        NewAction(this, "actDukuj", QStringLiteral("Drukuj"), {QKeySequence(Qt::CTRL | Qt::Key_D)},
                  QStringLiteral("Drukuj potwierdzenia wpłat"));
    actZmianaNumeru =
        NewAction(this, "actZmianaNumeru", QStringLiteral("Zmiana numeru"),
                  {QKeySequence(Qt::CTRL | Qt::Key_N)}, QStringLiteral("Zmiana numeru"));
    connect(actOK, &QAction::triggered, this, [this] {
        Guarded([this] {
            m_dm.Ibt.commitRetaining();
            accept();
        });
    });
    connect(actDopisz, &QAction::triggered, this, [this] { Guarded([this] { AddPayment(); }); });
    connect(actPopraw, &QAction::triggered, this, [this] { Guarded([this] { ChangePayment(); }); });
    connect(actUsun, &QAction::triggered, this, [this] { Guarded([this] { DeletePayment(); }); });
    connect(actDukuj, &QAction::triggered, this, [this] { Guarded([this] { PrintList(); }); });
    connect(actZmianaNumeru, &QAction::triggered, this,
            [this] { Guarded([this] { ChangeNumber(); }); });
}

void TPlatnoscF::BuildLayout() {
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar->addActions({actDopisz, actPopraw, actUsun});
    ToolBar->addSeparator();
    ToolBar->addAction(actDukuj);
    ToolBar->addSeparator();
    ToolBar->addAction(actZmianaNumeru);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->addActions({actDopisz, actPopraw, actUsun});
    PopupMenu->addSeparator();
    PopupMenu->addActions({actDukuj, actZmianaNumeru});

    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    lblDokument = label("lblDokument");
    lblDataDokumentu = label("lblDataDokumentu");
    lblKlient = label("lblKlient");
    lblDoZaplaty = label("lblDoZaplaty");
    lblZaplacono = label("lblZaplacono");
    lblPozostalo = label("lblPozostalo");
    auto* upper = new QFormLayout;
    upper->addRow(QStringLiteral("Dokument:"), lblDokument);
    upper->addRow(QStringLiteral("Data dokumentu:"), lblDataDokumentu);
    upper->addRow(QStringLiteral("Klient:"), lblKlient);

    m_model = new DatasetModel(ibqRozl, this);
    Grid = NewDatasetGrid(this, "Grid", m_model);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu->popup(Grid->viewport()->mapToGlobal(pos)); });

    auto* lower = new QHBoxLayout;
    auto* sums = new QFormLayout;
    sums->addRow(QStringLiteral("Do zapłaty:"), lblDoZaplaty);
    sums->addRow(QStringLiteral("Zapłacono:"), lblZaplacono);
    sums->addRow(QStringLiteral("Pozostało:"), lblPozostalo);
    lower->addLayout(sums);
    lower->addStretch();
    auto* btnOK = new QPushButton(actOK->text(), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    connect(btnOK, &QPushButton::clicked, actOK, &QAction::trigger);
    lower->addWidget(btnOK, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(ToolBar);
    layout->addLayout(upper);
    layout->addWidget(Grid, 1);
    layout->addLayout(lower);
    resize(720, 420);
    for (QLabel* amount : {lblDoZaplaty, lblZaplacono, lblPozostalo})
        amount->setText(amountText(0));
}

int TPlatnoscF::Open(int docId, QWidget* owner) {
    TDM& dm = *TDM::instance();
    TCurrentDoc& doc = dm.CurrentDoc;
    doc.DocId = docId;
    try {
        const QHash<QString, QVariant> header = fb::queryRow(
            dm.Ibt,
            QStringLiteral(
                "select dokh.dokument, dokh.datasp, firm.nazwa from km_dokh dokh "
                "left join km_firm firm on (firm.id = dokh.kmfirm_id) where dokh.id = :id"),
            {{QStringLiteral("id"), docId}});
        doc.DocNumber = header.value(QStringLiteral("DOKUMENT")).toString();
        doc.CustomerName = header.value(QStringLiteral("NAZWA")).toString();
        doc.SaleDate = header.value(QStringLiteral("DATASP")).toDateTime().date();
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("Błąd zapytania SQL: "), ErrorText(error));
    }
    TPlatnoscF window(owner);
    return ui::execModal(window);
}

void TPlatnoscF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    if (!m_activated) {
        m_activated = true;
        Reload();
    }
}

void TPlatnoscF::Guarded(const std::function<void()>& work) {
    // Nothing a slot does may reach the event loop: an unexpected failure is shown and the
    // transaction's pending work dropped.
    try {
        work();
    } catch (const std::exception& error) {
        ibqRozl->CancelPendingChange();
        ShowError(QStringLiteral("Błąd zapytania SQL: "), ErrorText(error));
    }
}

void TPlatnoscF::Reload() {
    const TCurrentDoc& doc = m_dm.CurrentDoc;
    if (doc.DocId == 0)
        ShowError(QStringLiteral("Nie wybrano dokumentu."));
    lblDokument->setText(doc.DocNumber);
    lblDataDokumentu->setText(doc.SaleDate.isValid() ? Formats::DateToStr(doc.SaleDate)
                                                     : QString());
    lblKlient->setText(doc.CustomerName);
    const QVariant current = ibqRozl->Active() && !ibqRozl->IsEmpty()
                                 ? ibqRozl->FieldByName(QStringLiteral("ID"))->Value()
                                 : QVariant();
    m_dm.RememberGridColumn(Grid);
    try {
        ibqRozl->Close();
        ibqRozl->SetParam(QStringLiteral("kmdokh_id"), doc.DocId);
        ibqRozl->Open();
        FitColumnsToFields(Grid, m_model);
        m_dm.RestoreGridColumn(Grid);
        if (current.isValid())
            ibqRozl->Locate(QStringLiteral("ID"), current);
        // Payments belong to a document that exists and is not internal.
        const QHash<QString, QVariant> kind = fb::queryRow(
            m_dm.Ibt,
            QStringLiteral("select dfdo.rodzaj from km_dokh dokh left join km_dfdo dfdo "
                           "on (dfdo.id = dokh.typ) where dokh.id = :id"),
            {{QStringLiteral("id"), doc.DocId}});
        m_canAdd = doc.DocId > 0 && !kind.isEmpty() &&
                   !kind.value(QStringLiteral("RODZAJ")).toString().contains(QLatin1Char('W'));
    } catch (const std::exception& error) {
        m_canAdd = false;
        ShowError(QStringLiteral("Błąd zapytania SQL: "), ErrorText(error));
    }
    actDopisz->setEnabled(m_canAdd);
    RecomputeAmounts();
}

void TPlatnoscF::RecomputeAmounts() {
    m_toPay = m_remaining = m_paid = 0;
    try {
        ibqNag->Close();
        ibqNag->SetParam(QStringLiteral("id"), m_dm.CurrentDoc.DocId);
        ibqNag->Open();
        if (!ibqNag->IsEmpty()) {
            m_toPay = ibqNag->FieldByName(QStringLiteral("WINIEN"))->AsFloat();
            m_remaining = ibqNag->FieldByName(QStringLiteral("SALDO"))->AsFloat();
            m_paid = m_toPay - m_remaining;
        }
        ibqNag->Close();
    } catch (const std::exception& error) {
        ibqNag->Close();
        ShowError(QStringLiteral("Błąd zapytania SQL: "), ErrorText(error));
    }
    lblDoZaplaty->setText(amountText(m_toPay));
    lblZaplacono->setText(amountText(m_paid));
    lblPozostalo->setText(amountText(m_remaining));
}

void TPlatnoscF::AddPayment() {
    if (!m_canAdd)
        return;
    const TCurrentDoc& doc = m_dm.CurrentDoc;
    const int id = m_dm.NextGenValue(QStringLiteral("GEN_KM_ROZLID"));
    const int customer =
        fb::queryValue(m_dm.Ibt, QStringLiteral("select kmfirm_id from km_dokh where id = :id"),
                       {{QStringLiteral("id"), doc.DocId}})
            .toInt();
    ibqRozl->Append();
    ibqRozl->FieldByName(QStringLiteral("ID"))->SetValue(id);
    ibqRozl->FieldByName(QStringLiteral("KMDOKH_ID"))->SetValue(doc.DocId);
    ibqRozl->FieldByName(QStringLiteral("KMFIRM_ID"))->SetValue(customer);
    ibqRozl->FieldByName(QStringLiteral("DATA"))->SetValue(m_dm.WorkingDate().startOfDay());
    ibqRozl->FieldByName(QStringLiteral("OPIS"))
        ->SetValue(QStringLiteral("Płatność za ") + doc.DocNumber);
    ibqRozl->FieldByName(QStringLiteral("KWOTA"))->SetValue(m_remaining);
    EditAndSave();
}

void TPlatnoscF::ChangePayment() {
    if (!ibqRozl->Active() || ibqRozl->IsEmpty())
        return;
    ibqRozl->Edit();
    EditAndSave();
}

void TPlatnoscF::EditAndSave() {
    TEdycjaPlatnosciF editor(ibqRozl, this);
    if (ui::execModal(editor) != QDialog::Accepted) {
        ibqRozl->Cancel();
        return;
    }
    const QVariant id = ibqRozl->FieldByName(QStringLiteral("ID"))->Value();
    try {
        ibqRozl->Post();
    } catch (const std::exception& error) {
        // What the database refused is neither kept nor printed.
        ibqRozl->CancelPendingChange();
        ShowError(ErrorText(error));
        RecomputeAmounts();
        return;
    }
    // OK saves the payment; the printout that may follow is a step of its own, which the
    // person may still give up.
    m_dm.Ibt.commitRetaining();
    // Read back: the database has given the payment its number.
    ibqRozl->Locate(QStringLiteral("ID"), id);
    ibqRozl->Refresh();
    RecomputeAmounts();
    if (!editor.PrintRequested())
        return;
    if (const std::optional<int> copies = printing::askCopies(this))
        PrintConfirmation(*copies);
}

void TPlatnoscF::PrintConfirmation(int copies) {
    payments::PaymentPrintOptions options;
    options.workingDate = m_dm.WorkingDate();
    options.settings = printing::currentPrintSettings();
    const std::unique_ptr<TDrukR> engine =
        payments::ComposeConfirmation(m_dm, *ibqRozl, QStringLiteral("Platność"), options, this);
    for (int copy = 0; copy < copies; ++copy)
        if (!engine->PrintOut())
            return;
}

void TPlatnoscF::DeletePayment() {
    if (!ibqRozl->Active() || ibqRozl->IsEmpty())
        return;
    if (!AskYesNo(QStringLiteral("Usunąć wybraną pozycję?: ") +
                  ibqRozl->FieldByName(QStringLiteral("KWOTA"))->AsString()))
        return;
    try {
        ibqRozl->Delete();
        m_dm.Ibt.commitRetaining();
    } catch (const std::exception& error) {
        ibqRozl->CancelPendingChange();
        ShowError(QStringLiteral("Błąd zapytania SQL: "), ErrorText(error));
        Reload();
    }
    RecomputeAmounts();
}

void TPlatnoscF::ChangeNumber() {
    if (!ibqRozl->Active() || ibqRozl->IsEmpty())
        return;
    const std::optional<int> number =
        TEdycjaNumeruF::Ask(ibqRozl->FieldByName(QStringLiteral("NR"))->AsInteger(), this);
    if (!number)
        return;
    try {
        m_dm.Qr->Close();
        m_dm.Qr->ClearSql();
        m_dm.Qr->AddSqlLine(QStringLiteral("update km_rozl set NR = :NR where id=:id"));
        m_dm.Qr->SetParam(QStringLiteral("NR"), *number);
        m_dm.Qr->SetParam(QStringLiteral("id"),
                          ibqRozl->FieldByName(QStringLiteral("ID"))->Value());
        m_dm.Qr->ExecSQL();
        m_dm.Ibt.commitRetaining();
    } catch (const std::exception& error) {
        m_dm.Qr->CancelPendingChange();
        ShowError(QStringLiteral("Powtórzony numer dokumentu\r\nBłąd zapytania SQL: "),
                  ErrorText(error));
    }
    Reload();
}

void TPlatnoscF::PrintList() {
    const std::optional<int> copies = printing::askCopies(this);
    if (!copies)
        return;
    payments::PaymentPrintOptions options;
    options.workingDate = m_dm.WorkingDate();
    options.settings = printing::currentPrintSettings();
    const std::unique_ptr<TDrukR> engine =
        payments::ComposePaymentList(m_dm, *ibqRozl, windowTitle(), options, this);
    for (int copy = 0; copy < *copies; ++copy)
        if (!engine->PrintOut())
            return;
}
