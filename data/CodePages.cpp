#include "data/CodePages.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace {

// Mazovia byte → Windows-1250 byte, for the letters ą ć ę ł ń ó ś ź ż Ą Ć Ę Ł Ń Ó Ś Ź Ż.
constexpr std::array<std::pair<unsigned char, unsigned char>, 18> PolishLetters{{
    {0x86, 0xB9},
    {0x8D, 0xE6},
    {0x91, 0xEA},
    {0x92, 0xB3},
    {0xA4, 0xF1},
    {0xA2, 0xF3},
    {0x9E, 0x9C},
    {0xA6, 0x9F},
    {0xA7, 0xBF},
    {0x8F, 0xA5},
    {0x95, 0xC6},
    {0x90, 0xCA},
    {0x9C, 0xA3},
    {0xA5, 0xD1},
    {0xA3, 0xD3},
    {0x98, 0x8C},
    {0xA0, 0x8F},
    {0xA1, 0xAF},
}};

using ByteTable = std::array<unsigned char, 256>;

// One table for all 256 bytes, so that a converted byte is never converted again (Mazovia's
// "Ł" is 0x9C, which is Windows-1250's "ś").
ByteTable makeTable(bool fromMazovia) {
    ByteTable table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i);
    for (const auto& [mazovia, win1250] : PolishLetters) {
        if (fromMazovia)
            table[mazovia] = win1250;
        else
            table[win1250] = mazovia;
    }
    return table;
}

QByteArray convert(const QByteArray& bytes, const ByteTable& table) {
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = static_cast<char>(table[static_cast<unsigned char>(bytes[i])]);
    return out;
}

} // namespace

QByteArray MazoviaToWin1250(const QByteArray& bytes) {
    static const ByteTable table = makeTable(true);
    return convert(bytes, table);
}

QByteArray Win1250ToMazovia(const QByteArray& bytes) {
    static const ByteTable table = makeTable(false);
    return convert(bytes, table);
}

QString FromWin1250(const QByteArray& bytes) {
    QStringDecoder decoder("windows-1250");
    return decoder.decode(bytes);
}

QByteArray ToWin1250(const QString& text) {
    QStringEncoder encoder("windows-1250", QStringEncoder::Flag::Default);
    return encoder.encode(text);
}

QString PolishUpper(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        c = c.toUpper();
    return out;
}
