/*
 * Builds the frames of the driver that CreatePrinter makes for POSNET printers, and sends a
 * receipt through them: a start frame, one numbered frame per item, and a closing frame with the
 * document number and the total given at the start. BeginReceipt stores that total and restarts
 * the line count that SellLine increases, so it must come first. Each frame wraps its payload in
 * fixed opening and closing bytes with an XOR check written in hex.
 */
#include "fiscal/df300a.h"

#include "data/CodePages.h"
#include "printing/slownie.h"
#include "store/dm1.h"

namespace fiscal {

namespace df300 {

QByteArray Frame(const QByteArray& payload) {
    // The check starts at 0xFF and XORs every payload byte. For "#r", 0x23 ^ 0x72 = 0x51 and 0xFF
    // ^ 0x51 = 0xAE, written as "AE".
    quint8 sum = 0xFF;
    for (char byte : payload)
        sum ^= static_cast<quint8>(byte);
    QByteArray frame = QByteArrayLiteral("\x1BP");
    frame.append(payload);
    frame.append(QByteArray::number(sum, 16).toUpper().rightJustified(2, '0'));
    frame.append("\x1B\\");
    return frame;
}

QByteArray Number(double value, int decimals) {
    double rounded = TDM::RoundHalfAway(decimals, value);
    // A negative value that rounds to zero compares equal to 0, and the assignment drops its sign:
    // -0.001 with 2 decimals is written "0.00".
    if (rounded == 0)
        rounded = 0;  // no "-0.00"
    return QByteArray::number(rounded, 'f', decimals);
}

QByteArray UpperPolishToMazovia(const QString& text) {
    static const QByteArray upperPolish = QByteArrayLiteral("\x8C\x8F\xA3\xA5\xAF\xC6\xCA\xD1\xD3");
    const QByteArray bytes = ToWin1250(text);
    QByteArray out;
    out.reserve(bytes.size());
    for (char byte : bytes)
        out.append(upperPolish.contains(byte) ? Win1250ToMazovia(QByteArray(1, byte)) : QByteArray(1, byte));
    return out;
}

QString VatLetter(const QString& letter) {
    // The comparison is case-sensitive: anything but one of A to F, such as a blank, "a" or "G",
    // becomes "Z".
    return letter.size() == 1 && QStringLiteral("ABCDEF").contains(letter) ? letter
                                                                            : QStringLiteral("Z");
}

QByteArray ItemPayload(int lineNumber, const QString& name, double lineValue, double unitPrice,
                       const QString& vatLetter, double quantity) {
    QByteArray payload = QByteArray::number(lineNumber);
    payload.append("$l");
    payload.append(UpperPolishToMazovia(KeepAllowedCharacters(TDM::CollapseSpaces(name))).left(40));
    payload.append('\r');
    payload.append(Number(quantity, 3));
    payload.append('\r');
    payload.append(VatLetter(vatLetter).toLatin1());
    payload.append('/');
    payload.append(Number(unitPrice, 2));
    payload.append('/');
    payload.append(Number(lineValue, 2));
    payload.append('/');
    return payload;
}

QByteArray EndPayload(const QString& documentNumber, double total) {
    QByteArray payload = QByteArrayLiteral("1;0;1;0$e001\r");
    payload.append(UpperPolishToMazovia(KeepAllowedCharacters(documentNumber)));
    payload.append("\r0/");
    payload.append(Number(total, 2));
    payload.append('/');
    return payload;
}

} // namespace df300

TDF300::TDF300(std::unique_ptr<SerialPort> port) : FiscalPrinter(std::move(port)) {}

int TDF300::Open() {
    // The line's usual time-outs, but a write's has no constant part.
    return OpenPort(QStringLiteral("9600,n,8,1"), false, false,
                    SerialTimeouts{.writeConstant = 0});
}

bool TDF300::WriteDailyReport() {
    return WriteReported(df300::Frame(QByteArrayLiteral("#r")));
}

int TDF300::BeginReceipt(double total) {
    m_total = total;
    m_lineNumber = 0;
    // No answer is read, so the result is 1 every time; a failed write shows only through
    // AllWritesSucceeded.
    WriteReported(df300::Frame(QByteArrayLiteral("0$h")));
    Port().pause(CommandDelay);
    return 1;
}

void TDF300::SellLine(const QString& name, double lineValue, double unitPrice,
                      const QString& vatLetter, double quantity) {
    ++m_lineNumber;
    WriteByteByByte(
        df300::Frame(df300::ItemPayload(m_lineNumber, name, lineValue, unitPrice, vatLetter, quantity)),
        1);
    Port().pause(CommandDelay);
}

void TDF300::SellItem(const ReceiptItem& item) {
    SellLine(item.name, item.lineValue, item.unitPrice, item.vatLetter, item.quantity);
}

void TDF300::EndReceipt(const QString& documentNumber) {
    const QByteArray frame = df300::Frame(df300::EndPayload(documentNumber, m_total));
    // This pause comes before the closing frame and after the last item's own pause.
    Port().pause(CommandDelay);
    WriteByteByByte(frame, 1);
}

} // namespace fiscal
