#include "printing/PolishLetters.h"

#include "data/CodePages.h"

#include <array>

namespace printing {

namespace {

struct Letter {
    unsigned char input;  // Windows-1250
    const char* brak;
    const char* emulacja;
    unsigned char latin2;
};

// Ó in the emulation mode is the one letter printers already have: code 0xA2 (ó of code page
// 437) stands for both cases.
constexpr Letter kLetters[] = {
    {0xA5, "A", "A\x08,", 0xA4}, {0xB9, "a", "a\x08,", 0xA5},
    {0xC6, "C", "C\x08'", 0x8F}, {0xE6, "c", "c\x08'", 0x86},
    {0xCA, "E", "E\x08,", 0xA8}, {0xEA, "e", "e\x08,", 0xA9},
    {0xA3, "L", "L\x08/", 0x9D}, {0xB3, "l", "l\x08/", 0x88},
    {0xD1, "N", "N\x08'", 0xE3}, {0xF1, "n", "n\x08'", 0xE4},
    {0xD3, "O", "\xA2", 0xE0},   {0xF3, "o", "\xA2", 0xA2},
    {0x8C, "S", "S\x08'", 0x97}, {0x9C, "s", "s\x08'", 0x98},
    {0x8F, "Z", "Z\x08'", 0x8D}, {0x9F, "z", "z\x08'", 0xAB},
    {0xAF, "Z", "Z\x08-", 0xBD}, {0xBF, "z", "z\x08'", 0xBE},
};

using Table = std::array<QByteArray, 256>;

Table makeTable(int mode) {
    Table table;
    for (int b = 0; b < 256; ++b)
        table[b] = QByteArray(1, static_cast<char>(b));
    for (const Letter& letter : kLetters) {
        QByteArray& out = table[letter.input];
        switch (mode) {
        case Brak:
            out = QByteArray(letter.brak);
            break;
        case Latin2:
            out = QByteArray(1, static_cast<char>(letter.latin2));
            break;
        default:
            out = QByteArray(letter.emulacja);
            break;
        }
    }
    return table;
}

const Table& tableFor(int mode) {
    static const Table brak = makeTable(Brak);
    static const Table emulacja = makeTable(Emulacja);
    static const Table latin2 = makeTable(Latin2);
    switch (mode) {
    case Brak:
        return brak;
    case Latin2:
        return latin2;
    default:
        return emulacja;
    }
}

} // namespace

QByteArray convertPolishLetters(const QByteArray& windows1250, int mode) {
    if (mode == Windows1250)
        return windows1250;
    if (mode == Mazovia)
        return Win1250ToMazovia(windows1250);
    const Table& table = tableFor(mode);
    QByteArray out;
    out.reserve(windows1250.size() + windows1250.size() / 4);
    for (char c : windows1250)
        out += table[static_cast<unsigned char>(c)];
    return out;
}

QString plainLetters(const QString& text) {
    return FromWin1250(convertPolishLetters(ToWin1250(text), Brak));
}

} // namespace printing
