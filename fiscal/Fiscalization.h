#pragma once

#include "fiscal/FiscalPrinter.h"

#include <QString>

#include <memory>
#include <vector>

class TDM;

// Registering a sales document as a receipt on the workstation's fiscal printer, and the
// printer's daily report. The workstation's local settings say which printer (FISKTYP: 0 none,
// 1 POSNET, 2 ELZAB) on which port (FISKPORT, "COM1" when empty). Nothing here throws: every
// failure is shown to the person through the interaction layer.
namespace fiscal {

enum PrinterType { NoPrinter = 0, PosnetPrinter = 1, ElzabPrinter = 2 };

// "Fisk serwis" registers a document again although it is marked as registered.
enum class ReceiptRun { First, Again };

// A document as a receipt, read from the database.
struct Receipt {
    int docId = 0;
    bool upgraded = true;    // the database has the fiscal columns (upgrade packages)
    bool found = false;      // the document exists
    QString documentNumber;
    double total = 0;        // the header's gross total
    bool fiscalKind = false; // the document type's kind contains "X"
    bool markedFiscal = false;
    std::vector<ReceiptItem> items;  // in the order of their LP
};

// Reads the header, the items in LP order and each item's fiscal letter. Throws fb::Error.
// A database without the fiscal mark (one not upgraded yet) gives a receipt with `upgraded`
// false and nothing else.
Receipt LoadReceipt(TDM& dm, int docId);

// The driver of a printer type (POSNET or ELZAB) on `port` (a serial device of this computer
// when none is given); nothing for another type.
std::unique_ptr<FiscalPrinter> CreatePrinter(int type, std::unique_ptr<SerialPort> port = {});

// Why the receipt cannot be started on this printer (a database not upgraded, a missing
// document, a document of another kind, no items, an item whose rate has no fiscal letter or
// one the printer does not know, named with where the letters are set); empty when it can.
QString ReceiptProblem(const Receipt& receipt, const FiscalPrinter& printer);

// Opens the port, sends the receipt (total, item lines, closing lines) and closes the port.
// True when it went through: the port opened, the printer accepted the start (where it
// answers) and every write reached the port.
bool SendReceipt(FiscalPrinter& printer, const Receipt& receipt);

// The port of the local setting FISKPORT, trimmed; "COM1" when it is empty.
QString FiscalPortSetting(const TDM& dm);

// Registers document `docId` on a printer of `type` at `port`. Right before sending it locks
// the header and reads its fiscal mark again (so two workstations cannot both register it);
// it sets the mark (FISK = "T") and commits only when the receipt went through. Otherwise the
// person is told that the receipt was not registered, and the mark stays as it was.
bool FiscalizeDocument(TDM& dm, int docId, int type, const QString& port,
                       ReceiptRun run = ReceiptRun::First, int commandDelay = 100);

// The daily report on a printer of `type` at `port`; true when it was sent (and accepted,
// where the printer answers).
bool SendDailyReport(int type, const QString& port, int commandDelay = 100);

} // namespace fiscal

// The items editor's fiscalization, after the person confirmed it and the local setting
// FISKTYP gave a printer type (1 POSNET, 2 ELZAB): registers the current document
// (dm.CurrentDoc.DocId) on the printer at FISKPORT and marks it. `run` is
// fiscal::ReceiptRun::Again for "Fisk serwis". Returns whether the receipt was registered and
// the document marked; the editor only reloads its header afterwards.
bool FiscalizeReceipt(TDM& dm, int printerType,
                      fiscal::ReceiptRun run = fiscal::ReceiptRun::First);

// "Dobowy raport fiskalny" (main window, settings window): asks, reads FISKTYP and FISKPORT and
// prints the daily report. Returns whether the report was sent.
bool PrintDailyReport(TDM& dm);
