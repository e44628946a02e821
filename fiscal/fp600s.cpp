#include "fiscal/fp600s.h"

#include "data/CodePages.h"
#include "printing/slownie.h"
#include "store/dm1.h"
#include "ui/Interaction.h"

#include <cmath>

namespace fiscal {

namespace fp600 {

namespace {

void appendLittleEndian(QByteArray& out, qint64 value) {
    auto v = static_cast<quint32>(value);
    for (int i = 0; i < 4; ++i) {
        out.append(static_cast<char>(v & 0xFF));
        v >>= 8;
    }
}

QByteArray padded(QByteArray bytes, int size) {
    bytes.truncate(size);
    while (bytes.size() < size)
        bytes.append(' ');
    return bytes;
}

} // namespace

QByteArray TotalBytes(double total) {
    const auto grosze = static_cast<qint64>(std::trunc(TDM::RoundHalfAway(2, total) * 100 + 0.001));
    QByteArray out;
    appendLittleEndian(out, grosze);
    return out;
}

qint64 Thousandths(double quantity) {
    return static_cast<qint64>(std::trunc((quantity + 0.00001) * 1000 + 0.0001));
}

Quantity EncodeQuantity(double quantity) {
    const qint64 q = Thousandths(quantity);
    if (q % 1000 == 0)
        return {q / 1000, 0};
    if (q % 100 == 0)
        return {q / 100, 1};
    if (q % 10 == 0)
        return {q / 10, 2};
    return {q, 3};
}

qint64 Grosze(double unitPrice) {
    return static_cast<qint64>(std::trunc((unitPrice + 0.000001) * 100 + 0.0001));
}

qint64 LineValue(qint64 thousandths, qint64 grosze) {
    const qint64 v = thousandths * grosze;
    return v / 1000 + (v % 1000 >= 500 ? 1 : 0);
}

int VatCode(const QString& letter) {
    static const QString letters = QStringLiteral("ABCDEFG");
    static const int codes[] = {1, 2, 3, 4, 6, 7, 5};
    if (letter.size() != 1)
        return 0;
    const qsizetype i = letters.indexOf(letter);
    return i < 0 ? 0 : codes[i];
}

QByteArray ItemName(const QString& name) {
    QByteArray bytes =
        UpperPolishToLatin2(TDM::CollapseSpaces(KeepAllowedCharacters(name.trimmed())));
    qsizetype visible = bytes.size() - bytes.count(' ');
    for (; visible < 10; ++visible)
        bytes.append('.');
    return bytes;
}

QByteArray LineFrame(const QString& name, const QString& unit, double unitPrice,
                     const QString& vatLetter, double quantity) {
    const int vatCode = VatCode(vatLetter);
    if (vatCode == 0)
        return {};
    const qint64 thousandths = Thousandths(quantity);
    const qint64 grosze = Grosze(unitPrice);
    const Quantity q = EncodeQuantity(quantity);
    QByteArray frame;
    frame.append(' ');
    frame.append(padded(ItemName(name), 28));
    frame.append('0');
    appendLittleEndian(frame, q.value);
    frame.append(static_cast<char>(q.decimals));
    frame.append(padded(ToWin1250(unit), 4));
    appendLittleEndian(frame, grosze);
    frame.append('\x1B');
    frame.append(static_cast<char>(vatCode));
    appendLittleEndian(frame, LineValue(thousandths, grosze));
    return frame;
}

QByteArray DocumentNumberFrame(const QString& documentNumber) {
    QByteArray frame(29, ' ');
    frame[0] = '\x1B';
    frame[1] = '\x09';
    frame[2] = '6';
    frame.replace(3, 14, QByteArrayLiteral("NR DOKUMENTU: "));
    const QByteArray number = UpperPolishToLatin2(KeepAllowedCharacters(documentNumber)).left(10);
    frame.replace(18, number.size(), number);
    frame[28] = '\x0A';
    return frame;
}

} // namespace fp600

TFP600::TFP600(std::unique_ptr<SerialPort> port) : FiscalPrinter(std::move(port)) {}

int TFP600::Open() {
    // The line's usual time-outs (SerialTimeouts) are this printer's.
    return OpenPort(QStringLiteral("9600,e,8,1"), true, true, SerialTimeouts{});
}

bool TFP600::WaitForAcknowledgement(int delay) {
    char last = 0;
    for (int i = 0; i < 10; ++i) {
        Port().pause(delay);
        const QByteArray answer = Port().read(1);
        if (!answer.isEmpty())
            last = answer[0];
        if (last == fp600::Accepted || last == fp600::Refused)
            break;
    }
    if (last != fp600::Accepted) {
        ShowError(QStringLiteral("Polecenie niemożliwe do wykonania!"));
        return false;
    }
    return true;
}

bool TFP600::WriteDailyReport() {
    const bool written = WriteReported(QByteArrayLiteral("\x1B\x25"));
    return WaitForAcknowledgement(ReplyDelay) && written;
}

int TFP600::BeginReceipt(double total) {
    int result = 0;
    if (!WriteReported(QByteArrayLiteral("\x1B\x20")))
        result = -1;
    if (!WaitForAcknowledgement(CommandDelay))
        result = -1;
    if (!WriteSilently(fp600::TotalBytes(total)))
        result = -1;
    return result;
}

void TFP600::SellLine(const QString& name, const QString& unit, double unitPrice,
                      const QString& vatLetter, double quantity) {
    const QByteArray frame = fp600::LineFrame(name, unit, unitPrice, vatLetter, quantity);
    if (frame.isEmpty()) {
        // No code for the rate: the line is not sent, and the receipt does not count as done.
        NoteFailure();
        return;
    }
    WriteSilently(QByteArrayLiteral("\x1B\x06"));
    Port().pause(20);
    WriteSilently(frame);
    Port().pause(200);
}

void TFP600::SellItem(const ReceiptItem& item) {
    SellLine(item.name, item.unit, item.unitPrice, item.vatLetter, item.quantity);
}

bool TFP600::KnowsVatLetter(const QString& letter) const {
    return fp600::VatCode(letter) != 0;
}

void TFP600::EndReceipt(const QString& documentNumber) {
    WriteReported(QByteArrayLiteral("\x1B\x07"));
    Port().pause(500);
    const QByteArray frame = fp600::DocumentNumberFrame(documentNumber);
    Port().pause(ReplyDelay);
    WriteReported(frame);
    Port().pause(ReplyDelay);
    WriteReported(QByteArrayLiteral("\x1B\x24"));
}

} // namespace fiscal
