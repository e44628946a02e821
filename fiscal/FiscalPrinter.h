#pragma once

#include "fiscal/SerialPort.h"

#include <QString>

#include <memory>

namespace fiscal {

// One item of a receipt. As read from the database it carries the stock item's whole name;
// the driver is handed a copy whose name is cut to its NameLength.
struct ReceiptItem {
    QString name;
    QString unit;
    double quantity = 0;
    double unitPrice = 0;  // gross
    double lineValue = 0;  // gross
    QString vatLetter;     // the rate's fiscal letter, a space when it has none
    QString vatRate;       // the rate as the person knows it: "23%", "zw", "np"
    bool vatRateListed = true; // the rate table has the rate (with a letter or without)
};

// The printer-neutral operations of a fiscal printer driver. A driver lives for one receipt
// or one report; the port is open only meanwhile. Errors of the port and of the printer are
// shown to the person as message boxes, never thrown.
class FiscalPrinter {
public:
    explicit FiscalPrinter(std::unique_ptr<SerialPort> port);
    virtual ~FiscalPrinter();
    FiscalPrinter(const FiscalPrinter&) = delete;
    FiscalPrinter& operator=(const FiscalPrinter&) = delete;

    QString PortName = QStringLiteral("COM1");
    int CommandDelay = 2;  // milliseconds

    // Opens and configures the port: 0, or -1 after "Błąd otwarcia portu COM : " and the error
    // number was shown.
    virtual int Open() = 0;
    void Close();
    // The daily report; opens and closes the port itself. True when it was sent (and, where
    // the printer answers, accepted).
    bool DailyReport();
    // Starts a receipt of `total`; below 0 when the printer refused it or did not answer.
    virtual int BeginReceipt(double total) = 0;
    virtual void SellItem(const ReceiptItem& item) = 0;
    virtual void EndReceipt(const QString& documentNumber) = 0;

    // How many characters of a stock item's name the printer takes.
    virtual int NameLength() const = 0;
    // Whether the printer knows `letter` as a VAT rate, so that a receipt can be started.
    virtual bool KnowsVatLetter(const QString& letter) const = 0;

    // Whether every write since the port opened reached the port.
    bool AllWritesSucceeded() const { return m_allWritesSucceeded; }

protected:
    // The daily report's command on the open port; true as for DailyReport.
    virtual bool WriteDailyReport() = 0;
    int OpenPort(const QString& mode, bool parityCheck, bool ctsDsrFlow,
                 const SerialTimeouts& timeouts);
    // A write whose failure the protocol reports ("Błąd zapisu do portu COM"), and one whose
    // failure it does not. Both count towards AllWritesSucceeded.
    bool WriteReported(const QByteArray& bytes);
    bool WriteSilently(const QByteArray& bytes);
    // Something of the receipt could not be sent.
    void NoteFailure() { m_allWritesSucceeded = false; }
    // Writes one byte at a time with `gap` milliseconds after each.
    bool WriteByteByByte(const QByteArray& bytes, int gap);

    SerialPort& Port() { return *m_port; }

private:
    std::unique_ptr<SerialPort> m_port;
    bool m_allWritesSucceeded = true;
};

// Bytes as "1B 50 23 72": upper-case hex pairs separated by single spaces.
QString HexBytes(const QByteArray& bytes);

} // namespace fiscal
