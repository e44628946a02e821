#include "printing/slownie.h"

#include "data/CodePages.h"

#include "printing/PolishLetters.h"

#include <cmath>
#include <cstdint>

namespace {

const char* const kUnits[20] = {
    "",           "jeden",         "dwa",           "trzy",          "cztery",
    "pięć",       "sześć",         "siedem",        "osiem",         "dziewięć",
    "dziesięć",   "jedenaście",    "dwanaście",     "trzynaście",    "czternaście",
    "piętnaście", "szesnaście",    "siedemnaście",  "osiemnaście",   "dziewiętnaście"};
const char* const kTens[10] = {"",           "dziesięć",      "dwadzieścia",
                               "trzydzieści", "czterdzieści",  "pięćdziesiąt",
                               "sześćdziesiąt", "siedemdziesiąt", "osiemdziesiąt",
                               "dziewięćdziesiąt"};
const char* const kHundreds[10] = {"",        "sto",      "dwieście", "trzysta",  "czterysta",
                                   "pięćset", "sześćset", "siedemset", "osiemset", "dziewięćset"};

// The forms of a group's noun by the last digit: 0 and 5..9 the genitive plural, 1 the
// singular, 2..4 the nominative plural.
struct GroupNoun {
    const char* plural;    // tysięcy
    const char* singular;  // tysiąc
    const char* few;       // tysiące
};
// Thousands, then the millions and larger groups, which follow the same grammar.
const GroupNoun kGroups[] = {
    {"tysięcy", "tysiąc", "tysiące"},     {"milionów", "milion", "miliony"},
    {"miliardów", "miliard", "miliardy"}, {"bilionów", "bilion", "biliony"},
    {"biliardów", "biliard", "biliardy"}, {"trylionów", "trylion", "tryliony"},
};

QString word(const char* text) {
    return QString::fromUtf8(text);
}

QString nounForm(const GroupNoun& noun, long long lastDigit) {
    if (lastDigit == 1)
        return word(noun.singular);
    if (lastDigit >= 2 && lastDigit <= 4)
        return word(noun.few);
    return word(noun.plural);
}

// The words of one group of three digits and its noun ("dwadzieścia jeden tysięcy ").
QString groupInWords(long long value, const GroupNoun& noun) {
    QString out = ThreeDigitsInWords(value);
    if (value % 100 >= 10 && value % 100 <= 19)
        out += word(noun.plural) + QLatin1Char(' ');
    else if (value != 0) {
        if (value % 10 != 1 || value == 1)
            out += nounForm(noun, value % 10) + QLatin1Char(' ');
        else
            out += word(noun.plural) + QLatin1Char(' ');
    }
    return out;
}

QString zlotyWord(long long z) {
    if (z == 1)
        return QStringLiteral("złoty");
    if (z % 100 >= 10 && z % 100 <= 19)
        return QStringLiteral("złotych");
    const long long d = z % 10;
    return d >= 2 && d <= 4 ? QStringLiteral("złote") : QStringLiteral("złotych");
}

QString groszWord(long long g) {
    if (g == 1)
        return QStringLiteral("grosz");
    if (g >= 10 && g <= 19)
        return QStringLiteral("groszy");
    const long long d = g % 10;
    return d >= 2 && d <= 4 ? QStringLiteral("grosze") : QStringLiteral("groszy");
}

} // namespace

QString ThreeDigitsInWords(long long n) {
    n %= 1000;
    if (n < 0)
        n = -n;
    const long long h = n / 100;
    const long long t = (n / 10) % 10;
    const long long u = n % 10;
    const long long r = 10 * t + u;
    QString out;
    if (h >= 1)
        out += word(kHundreds[h]) + QLatin1Char(' ');
    if (t >= 2)
        out += word(kTens[t]) + QLatin1Char(' ');
    if (r != 0) {
        if (r < 20)
            out += word(kUnits[r]) + QLatin1Char(' ');
        else if (u != 0)
            out += word(kUnits[u]) + QLatin1Char(' ');
    }
    return out;
}

QString NumberInWords(long long n) {
    if (n < 0)
        n = -n;
    // Groups of three digits from the top; the lowest group has no noun.
    long long groups[8] = {};
    int count = 0;
    while (n > 0 && count < 8) {
        groups[count++] = n % 1000;
        n /= 1000;
    }
    QString out;
    for (int g = count - 1; g >= 1; --g)
        out += groupInWords(groups[g], kGroups[g - 1]);
    out += ThreeDigitsInWords(groups[0]);
    return out;
}

QString AmountInWords(const QString& currency, double amount) {
    double value = std::fabs(amount);
    if (!std::isfinite(value))
        value = 0;
    // Amounts beyond the largest group are not spelled; they are capped at its end.
    value = std::min(value, 9.0e18);
    double whole = std::trunc(value);
    long long z = static_cast<long long>(whole);
    long long g = static_cast<long long>(std::nearbyint((value - whole) * 100));
    if (g == 100) {
        g = 0;
        ++z;
    }
    QString out;
    const QString trimmed = currency.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("PLN")) {
        if (z != 0)
            out += NumberInWords(z) + zlotyWord(z) + QLatin1Char(' ');
        else
            out += g != 0 ? QStringLiteral("zero złotych ") : QStringLiteral("zero złotych");
        if (g != 0)
            out += NumberInWords(g) + groszWord(g);
        else
            out += QStringLiteral(" zero groszy");
    } else {
        if (z != 0)
            out += NumberInWords(z) + currency + QLatin1Char(' ');
        else
            out += QStringLiteral("zero ") + currency + (g != 0 ? QStringLiteral(" ") : QString());
        if (g != 0)
            out += NumberInWords(g) + QStringLiteral("/100");
        else
            out += QStringLiteral(" 00/100 ");
    }
    return out;
}

QString KeepAllowedCharacters(const QString& text) {
    static const QString allowed =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ 1234567890.,/ĄĘŚĆŹŻÓŁŃ");
    QString out = text;
    for (QChar& c : out) {
        if (!allowed.contains(c))
            c = QLatin1Char(' ');
    }
    return out;
}

QByteArray UpperPolishToLatin2(const QString& text) {
    QByteArray bytes = ToWin1250(text);
    for (char& c : bytes) {
        switch (static_cast<unsigned char>(c)) {
        case 0x8C: c = static_cast<char>(0x97); break;
        case 0x8F: c = static_cast<char>(0x8D); break;
        case 0xA3: c = static_cast<char>(0x9D); break;
        case 0xA5: c = static_cast<char>(0xA4); break;
        case 0xAF: c = static_cast<char>(0xBD); break;
        case 0xC6: c = static_cast<char>(0x8F); break;
        case 0xCA: c = static_cast<char>(0xA8); break;
        case 0xD1: c = static_cast<char>(0xE3); break;
        case 0xD3: c = static_cast<char>(0xE0); break;
        default: break;
        }
    }
    return bytes;
}
