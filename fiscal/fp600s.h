#pragma once

#include "fiscal/FiscalPrinter.h"

#include <QByteArray>

// The fiscal printer listed as "ELZAB" (type 2): escape commands, amounts as little-endian
// integers in grosze, and one-byte acknowledgements (06 accepted, 15 refused).
namespace fiscal {

namespace fp600 {

constexpr char Accepted = 0x06;
constexpr char Refused = 0x15;

// The receipt total, rounded to grosze halves away from zero, as four bytes lowest first.
QByteArray TotalBytes(double total);

// A quantity in thousandths, reduced by whole tens while it divides: value and decimals 0..3.
struct Quantity {
    qint64 value = 0;
    int decimals = 3;
};
qint64 Thousandths(double quantity);
Quantity EncodeQuantity(double quantity);
qint64 Grosze(double unitPrice);
// The line value in grosze from thousandths and grosze, halves up.
qint64 LineValue(qint64 thousandths, qint64 grosze);

// The printer's code of a VAT letter "A".."G"; 0 for any other text.
int VatCode(const QString& letter);

// An item name as the printer takes it: upper-case letters, digits and ".,/" only, Polish
// letters in code page 852, single spaces, padded with dots to ten visible characters.
QByteArray ItemName(const QString& name);

// The 49 bytes of an item line; empty when the VAT letter has no code.
QByteArray LineFrame(const QString& name, const QString& unit, double unitPrice,
                     const QString& vatLetter, double quantity);
// The 29 bytes of the line with the document number.
QByteArray DocumentNumberFrame(const QString& documentNumber);

} // namespace fp600

class TFP600 : public FiscalPrinter {
public:
    explicit TFP600(std::unique_ptr<SerialPort> port = std::make_unique<TermiosSerialPort>());

    // Pause before each acknowledgement read of the daily report and before the closing
    // writes of a receipt.
    int ReplyDelay = 0;

    int Open() override;
    // 0, or -1 when the printer refused the receipt, did not answer or a write failed.
    int BeginReceipt(double total) override;
    void SellLine(const QString& name, const QString& unit, double unitPrice,
                  const QString& vatLetter, double quantity);
    void EndReceipt(const QString& documentNumber) override;

    void SellItem(const ReceiptItem& item) override;
    int NameLength() const override { return 20; }
    bool KnowsVatLetter(const QString& letter) const override;

protected:
    bool WriteDailyReport() override;

private:
    // Up to ten reads of one byte until 06 or 15; true for 06, otherwise the person is told.
    bool WaitForAcknowledgement(int delay);
};

} // namespace fiscal
