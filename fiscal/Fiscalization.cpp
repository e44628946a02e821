/*
 * Registers a sales document as a receipt on a fiscal printer, and prints the daily report.
 * FiscalizeDocument runs the steps in order: CreatePrinter picks the driver, LoadReceipt reads the
 * header and items, ReceiptProblem rejects what the printer cannot take, LockForSending locks and
 * rechecks the header row, SendReceipt drives the printer, and MarkFiscalized sets FISK and
 * commits. All database steps share the transaction dm.Ibt, so the row lock taken before sending
 * is held until the mark is committed or the work is rolled back. Each failure ends in a message
 * box and a false result.
 */
#include "fiscal/Fiscalization.h"

#include "data/Formats.h"
#include "fiscal/df300a.h"
#include "fiscal/fp600s.h"
#include "store/dm1.h"
#include "store/fb/Error.h"
#include "store/fb/Statement.h"
#include "ui/Interaction.h"

namespace fiscal {

namespace {

// Appended to each missing-letter message as the place in the settings where the fiscal letters of
// the rates are set.
const QString kWhereLettersAreSet =
    QStringLiteral("w oknie „Konfiguracja”, strona „Fiskalizacja” (Stawki VAT fiskalne)");

// Shown after the reason when a receipt is refused before sending, and on its own when sending
// failed.
const QString kNotRegistered =
    QStringLiteral("Paragon nie został zarejestrowany na drukarce fiskalnej; dokument nie jest "
                   "oznaczony jako zafiskalizowany.");

// Keeps the data module's VAT rate query open while the letters are looked up, and closes it
// afterwards unless someone else had it open.
class VatRatesOpen {
public:
    // m_opened is computed from m_query, so m_query must stay declared first. It is true only when
    // the query was closed, so a query that someone else opened is neither reopened nor closed
    // here.
    explicit VatRatesOpen(TDM& dm) : m_query(*dm.ibqsvat), m_opened(!m_query.Active()) {
        if (m_opened)
            m_query.Open();
    }
    ~VatRatesOpen() {
        if (m_opened)
            m_query.Close();
    }

private:
    TWIbQuery& m_query;
    bool m_opened;
};

QString text(const fb::Statement& statement, const char* column) {
    return statement.value(QString::fromLatin1(column)).toString();
}
double number(const fb::Statement& statement, const char* column) {
    return statement.value(QString::fromLatin1(column)).toDouble();
}

} // namespace

Receipt LoadReceipt(TDM& dm, int docId) {
    Receipt receipt;
    receipt.docId = docId;
    // Looks in the Firebird system table for a FISK column of KM_DOKH, where identifiers are
    // stored in upper case. Without that column the receipt carries only docId and upgraded false.
    receipt.upgraded =
        fb::queryValue(dm.Ibt, QStringLiteral("select count(*) from rdb$relation_fields "
                                              "where rdb$relation_name = 'KM_DOKH' and "
                                              "rdb$field_name = 'FISK'"))
            .toInt() > 0;
    if (!receipt.upgraded)
        return receipt;
    const QHash<QString, QVariant> id{{QStringLiteral("id"), docId}};
    const QHash<QString, QVariant> header = fb::queryRow(
        dm.Ibt,
        QStringLiteral("select dokh.sumab, dokh.dokument, dokh.fisk, dfdo.rodzaj from km_dokh dokh "
                       "join km_dfdo dfdo on (dfdo.id = dokh.typ) where dokh.id = :id"),
        id);
    if (header.isEmpty())
        return receipt;
    receipt.found = true;
    receipt.total = header.value(QStringLiteral("SUMAB")).toDouble();
    receipt.documentNumber = header.value(QStringLiteral("DOKUMENT")).toString().trimmed();
    // A document type whose kind contains X counts as fiscal; only FISK exactly "T" counts as
    // already registered.
    receipt.fiscalKind = header.value(QStringLiteral("RODZAJ")).toString().contains(QLatin1Char('X'));
    receipt.markedFiscal = header.value(QStringLiteral("FISK")).toString() == QLatin1String("T");

    // Lives until the function returns, so the VAT rate query stays open for every item's letter
    // lookup below.
    VatRatesOpen rates(dm);
    fb::Statement items(dm.DB, dm.Ibt);
    items.prepare(QStringLiteral(
        "select dokp.ilosc, dokp.jm, dokp.vat, dokp.vatzw, dokp.vatnp, dokp.cenab, dokp.sumab, "
        "kart.nazwa from km_dokp dokp join km_kart kart on (kart.id = dokp.kmkart_id) "
        "where dokp.kmdokh_id = :id order by dokp.lp"));
    items.setParam(QStringLiteral("id"), docId);
    items.execute();
    while (items.fetch()) {
        ReceiptItem item;
        item.name = text(items, "NAZWA");
        item.unit = text(items, "JM");
        item.quantity = number(items, "ILOSC");
        item.unitPrice = number(items, "CENAB");
        item.lineValue = number(items, "SUMAB");
        const QString zw = text(items, "VATZW");
        const QString np = text(items, "VATNP");
        const double rate = number(items, "VAT");
        item.vatLetter = dm.FiscalVatLetter(zw, np, rate);
        item.vatRateListed = dm.HasVatRate(zw, np, rate);
        // Exempt wins over np: VATZW "T" gives "zw" whatever VATNP and VAT hold. With neither
        // marked, the numeric rate is formatted and a percent sign is added.
        item.vatRate = zw.trimmed() == QLatin1String("T")   ? QStringLiteral("zw")
                       : np.trimmed() == QLatin1String("T") ? QStringLiteral("np")
                                                            : Formats::FloatToStr(rate) + '%';
        receipt.items.push_back(item);
    }
    return receipt;
}

std::unique_ptr<FiscalPrinter> CreatePrinter(int type, std::unique_ptr<SerialPort> port) {
    // Without a given port the driver gets a device of this computer. An unknown type returns
    // nothing, and the port is destroyed with its unique_ptr.
    if (!port)
        port = std::make_unique<TermiosSerialPort>();
    switch (type) {
    case PosnetPrinter: return std::make_unique<TDF300>(std::move(port));
    case ElzabPrinter: return std::make_unique<TFP600>(std::move(port));
    default: return nullptr;
    }
}

// The checks run in order and the first failure is the answer, so a database that is not upgraded
// is reported before a missing document. Item messages count from 1; the third item named "Mleko"
// starts with "Pozycja 3 (Mleko): ".
QString ReceiptProblem(const Receipt& receipt, const FiscalPrinter& printer) {
    if (!receipt.upgraded)
        return QStringLiteral("Baza danych nie ma jeszcze znacznika fiskalizacji dokumentów; "
                              "wymaga aktualizacji.");
    if (!receipt.found)
        return QStringLiteral("Nie ma dokumentu o identyfikatorze %1.").arg(receipt.docId);
    if (!receipt.fiscalKind)
        return QStringLiteral("Dokument nie jest dokumentem fiskalnym.");
    if (receipt.items.empty())
        return QStringLiteral("Dokument nie ma pozycji.");
    for (size_t i = 0; i < receipt.items.size(); ++i) {
        const ReceiptItem& item = receipt.items[i];
        const QString which =
            QStringLiteral("Pozycja %1 (%2): ").arg(i + 1).arg(item.name.trimmed());
        // Checked here for every printer: POSNET would take a missing letter for the exempt
        // one and register the sale as exempt.
        if (!item.vatRateListed)
            return which + QStringLiteral("stawki VAT %1 nie ma w tabeli stawek, więc nie ma ona "
                                          "litery fiskalnej. Obowiązujące stawki wprowadza "
                                          "przycisk „Dostosuj stawki do zmiany VAT 2011”, a ich "
                                          "litery ustawia się %2.")
                               .arg(item.vatRate, kWhereLettersAreSet);
        // A letter made of blanks, which a receipt item uses for a rate without a letter, counts
        // as missing.
        if (item.vatLetter.trimmed().isEmpty())
            return which + QStringLiteral("stawka VAT %1 nie ma litery fiskalnej. Litery stawek "
                                          "ustawia się %2.")
                               .arg(item.vatRate, kWhereLettersAreSet);
        if (!printer.KnowsVatLetter(item.vatLetter))
            return which + QStringLiteral("drukarka nie zna litery fiskalnej „%1” stawki VAT %2 "
                                          "(zna litery A-G). Litery stawek ustawia się %3.")
                               .arg(item.vatLetter, item.vatRate, kWhereLettersAreSet);
    }
    return {};
}

bool SendReceipt(FiscalPrinter& printer, const Receipt& receipt) {
    if (printer.Open() != 0) {
        printer.Close();
        return false;
    }
    // The start is sent with the header's gross total rounded half away from zero to two decimals.
    const int started = printer.BeginReceipt(TDM::RoundHalfAway(2, receipt.total));
    // When the printer refused the start, no item lines or closing lines are sent, but the port is
    // still closed.
    if (started >= 0) {
        // Each item is taken by value, so cutting its name to the driver's NameLength, and then
        // trimming blanks at both ends, leaves the receipt unchanged.
        for (ReceiptItem item : receipt.items) {
            item.name = item.name.left(printer.NameLength()).trimmed();
            printer.SellItem(item);
        }
        printer.EndReceipt(receipt.documentNumber);
    }
    printer.Close();
    // A refused start gives false even if every write reached the port.
    return started >= 0 && printer.AllWritesSucceeded();
}

QString FiscalPortSetting(const TDM& dm) {
    const QString port = dm.ReadLocalParam(QStringLiteral("FISKPORT")).vc.trimmed();
    return port.isEmpty() ? QStringLiteral("COM1") : port;
}

namespace {

// Locks the header row for this transaction and reads its mark again; false (with the person
// told why) when the receipt must not be sent.
bool LockForSending(TDM& dm, int docId, ReceiptRun run) {
    try {
        // Firebird's "with lock" locks the fetched row for this transaction. When another
        // transaction holds it, the error is recognised by isLockConflict.
        const QVariant mark = fb::queryValue(
            dm.Ibt, QStringLiteral("select fisk from km_dokh where id = :id with lock"),
            {{QStringLiteral("id"), docId}});
        // Only a first run refuses a marked document; ReceiptRun::Again sends it anyway, though it
        // still takes the lock.
        if (run == ReceiptRun::First && mark.toString() == QLatin1String("T")) {
            // The retaining rollback releases the lock while keeping dm.Ibt usable for later
            // statements.
            dm.Ibt.rollbackRetaining();
            ShowInfo(QStringLiteral("Dokument jest już zafiskalizowany."));
            return false;
        }
        return true;
    } catch (const fb::Error& error) {
        dm.Ibt.rollbackRetaining();
        if (error.isLockConflict())
            ShowWarning(QStringLiteral("Dokument jest właśnie fiskalizowany na innym stanowisku."));
        else
            ShowError(QStringLiteral("Błąd zapytania SQL: "), error.message());
        return false;
    }
}

// The update and commitRetaining run in the transaction that took the lock, so the mark is stored
// and the lock released together.
bool MarkFiscalized(TDM& dm, int docId) {
    try {
        fb::executeSql(dm.Ibt, QStringLiteral("update km_dokh set fisk = 'T' where id = :id"),
                       {{QStringLiteral("id"), docId}});
        dm.Ibt.commitRetaining();
        return true;
    } catch (const fb::Error& error) {
        dm.Ibt.rollbackRetaining();
        ShowError(QStringLiteral("Błąd zapytania SQL: "), error.message());
        return false;
    }
}

} // namespace

bool FiscalizeDocument(TDM& dm, int docId, int type, const QString& port, ReceiptRun run,
                       int commandDelay) {
    try {
        std::unique_ptr<FiscalPrinter> printer = CreatePrinter(type);
        if (!printer) {
            ShowWarning(QStringLiteral("Brak wybranej drukarki fiskalnej w konfiguracji programu"));
            return false;
        }
        printer->PortName = port;
        printer->CommandDelay = commandDelay;
        Receipt receipt;
        // Loading errors are shown with the SQL prefix; other exceptions reach the outer handler.
        try {
            receipt = LoadReceipt(dm, docId);
        } catch (const fb::Error& error) {
            ShowError(QStringLiteral("Błąd zapytania SQL: "), error.message());
            return false;
        }
        // The receipt is checked before the row is locked, so no lock is held while the problem is
        // shown.
        const QString problem = ReceiptProblem(receipt, *printer);
        if (!problem.isEmpty()) {
            ShowError(problem, kNotRegistered);
            return false;
        }
        if (!LockForSending(dm, docId, run))
            return false;
        if (!SendReceipt(*printer, receipt)) {
            // Releases the lock taken by LockForSending and leaves FISK as it was.
            dm.Ibt.rollbackRetaining();
            ShowError(kNotRegistered);
            return false;
        }
        // A receipt that has already been printed still gives false when writing the mark fails.
        return MarkFiscalized(dm, docId);
    } catch (const std::exception& error) {
        ShowError(ErrorText(error));
        return false;
    }
}

bool SendDailyReport(int type, const QString& port, int commandDelay) {
    std::unique_ptr<FiscalPrinter> printer = CreatePrinter(type);
    if (!printer)
        return false;
    printer->PortName = port;
    printer->CommandDelay = commandDelay;
    return printer->DailyReport();
}

} // namespace fiscal

bool FiscalizeReceipt(TDM& dm, int printerType, fiscal::ReceiptRun run) {
    // Uses the default command delay of 100 ms.
    return fiscal::FiscalizeDocument(dm, dm.CurrentDoc.DocId, printerType,
                                     fiscal::FiscalPortSetting(dm), run);
}

bool PrintDailyReport(TDM& dm) {
    try {
        // A "no" answer returns false before any setting is read.
        if (!AskYesNo(QStringLiteral("Drukowac raport dobowy na drukarce fiskalnej?")))
            return false;
        const int type = dm.ReadLocalParam(QStringLiteral("FISKTYP")).vi;
        // Only type 0 gets this message. Any other unknown type goes to SendDailyReport, which
        // returns false without one.
        if (type == fiscal::NoPrinter) {
            ShowWarning(QStringLiteral("Brak wybranej drukarki fiskalnej w konfiguracji programu"));
            return false;
        }
        return fiscal::SendDailyReport(type, fiscal::FiscalPortSetting(dm));
    } catch (const std::exception& error) {
        ShowError(ErrorText(error));
        return false;
    }
}
