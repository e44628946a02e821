#pragma once

#include "fiscal/FiscalPrinter.h"

#include <QByteArray>

// The fiscal printer listed as "POSNET" (type 1): text frames ESC "P" payload check-sum
// ESC "\". The printer's answers are never read.
namespace fiscal {

namespace df300 {

// ESC "P", the payload, its check sum (FF combined with every byte by exclusive or) as two
// upper-case hex digits, ESC "\".
QByteArray Frame(const QByteArray& payload);
// A number with `decimals` places, "." before them and no grouping.
QByteArray Number(double value, int decimals);
// The text in Windows-1250 with its upper-case Polish letters in the Mazovia code page.
QByteArray UpperPolishToMazovia(const QString& text);
// The letter sent for a VAT rate: A..F as they are, "Z" for anything else.
QString VatLetter(const QString& letter);

QByteArray ItemPayload(int lineNumber, const QString& name, double lineValue, double unitPrice,
                       const QString& vatLetter, double quantity);
QByteArray EndPayload(const QString& documentNumber, double total);

} // namespace df300

class TDF300 : public FiscalPrinter {
public:
    explicit TDF300(std::unique_ptr<SerialPort> port = std::make_unique<TermiosSerialPort>());

    int Open() override;
    // Always 1: the printer does not answer.
    int BeginReceipt(double total) override;
    void SellLine(const QString& name, double lineValue, double unitPrice,
                  const QString& vatLetter, double quantity);
    void EndReceipt(const QString& documentNumber) override;

    void SellItem(const ReceiptItem& item) override;
    int NameLength() const override { return 40; }
    bool KnowsVatLetter(const QString&) const override { return true; }

protected:
    bool WriteDailyReport() override;

private:
    double m_total = 0;
    int m_lineNumber = 0;
};

} // namespace fiscal
