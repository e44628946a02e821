#include "data/Formats.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace Formats {

QString DateToStr(const QDate& date) {
    if (!date.isValid())
        return {};
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString DateTimeToStr(const QDateTime& value) {
    if (!value.isValid())
        return {};
    const QTime t = value.time();
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0 && t.msec() == 0)
        return DateToStr(value.date());
    return DateToStr(value.date()) + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
}

QString SqlDate(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString FloatToStr(double value) {
    if (value == 0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        // Keep the exponent form as Delphi writes it ("1,5E+20").
        text.replace(QLatin1Char('e'), QLatin1Char('E'));
        text.replace(QStringLiteral("E+"), QStringLiteral("E"));
    }
    text.replace(QLatin1Char('.'), DecimalSeparator);
    return text;
}

bool TryStrToFloat(const QString& text, double* value) {
    QString t = text.trimmed();
    t.remove(ThousandSeparator);
    t.remove(QChar(0x00A0));
    t.replace(DecimalSeparator, QLatin1Char('.'));
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (ok && value)
        *value = v;
    return ok;
}

QDate StrToDate(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
    static const QRegularExpression ymd(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    QRegularExpressionMatch m = dmy.match(t);
    if (m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    m = ymd.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

namespace {

// Digits of |value| rounded half away from zero to `decimals` places: integer part and
// fraction part as decimal texts. The rounding works on the 17-digit decimal text of the
// double, as printing shows it, so 0.125 becomes 0.13 while 1.005 (1.00499…) stays 1.00.
void roundedDigits(double value, int decimals, QString* integer, QString* fraction) {
    const double magnitude = std::fabs(value);
    // The exact decimal expansion of the double decides the rounding digit.
    QString full = QString::number(magnitude, 'f', 40);
    const qsizetype point = full.indexOf(QLatin1Char('.'));
    QString intPart = point < 0 ? full : full.left(point);
    QString fracPart = point < 0 ? QString() : full.mid(point + 1);
    while (fracPart.size() < decimals + 1)
        fracPart += QLatin1Char('0');
    const bool roundUp = fracPart[decimals] >= QLatin1Char('5');
    QString digits = intPart + fracPart.left(decimals);
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0) {
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
    }
    *integer = digits.left(digits.size() - decimals);
    *fraction = digits.right(decimals);
    while (integer->size() > 1 && integer->startsWith(QLatin1Char('0')))
        integer->remove(0, 1);
    if (integer->isEmpty())
        *integer = QStringLiteral("0");
}

QString grouped(const QString& integer) {
    QString out;
    const qsizetype n = integer.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += ThousandSeparator;
        out += integer[i];
    }
    return out;
}

bool isZeroDigits(const QString& integer, const QString& fraction) {
    for (QChar c : integer + fraction)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

} // namespace

QString FixedText(double value, int decimals, bool groupThousands) {
    if (std::isnan(value) || std::isinf(value))
        return QString::number(value);
    QString integer;
    QString fraction;
    roundedDigits(value, decimals, &integer, &fraction);
    QString out = groupThousands ? grouped(integer) : integer;
    if (decimals > 0)
        out += DecimalSeparator + fraction;
    if (value < 0 && !isZeroDigits(integer, fraction))
        out.prepend(QLatin1Char('-'));
    return out;
}

namespace {

QString formatSection(const QString& section, double value, bool negative) {
    // Scan the pattern: integer placeholders before the decimal point, decimal places after.
    int intPlaceholders = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    bool inFraction = false;
    bool quoted = false;
    QChar quote;
    for (QChar c : section) {
        if (quoted) {
            if (c == quote)
                quoted = false;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quoted = true;
            quote = c;
        } else if (c == QLatin1Char('.')) {
            inFraction = true;
        } else if (c == QLatin1Char(',')) {
            if (!inFraction)
                grouping = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (inFraction) {
                ++maxDecimals;
                if (c == QLatin1Char('0'))
                    minDecimals = maxDecimals;
            } else {
                ++intPlaceholders;
            }
        }
    }
    QString integer;
    QString fraction;
    roundedDigits(value, maxDecimals, &integer, &fraction);
    if (integer == QLatin1String("0"))
        integer.clear();
    // Trailing "#" decimals drop their zeros.
    while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    QString out;
    bool signWritten = !negative || (integer.isEmpty() && isZeroDigits(QStringLiteral("0"), fraction));
    int place = intPlaceholders;  // the digit place of the next integer placeholder, from the right
    const int digitCount = static_cast<int>(integer.size());
    int fractionIndex = 0;
    inFraction = false;
    quoted = false;
    auto writeSign = [&] {
        if (!signWritten) {
            out += QLatin1Char('-');
            signWritten = true;
        }
    };
    auto putDigit = [&](int digitPlace, QChar digit) {
        writeSign();  // the minus stands right before the first digit written
        out += digit;
        if (grouping && digitPlace > 1 && (digitPlace - 1) % 3 == 0)
            out += ThousandSeparator;
    };
    auto writeDigit = [&](int p, bool zero) {
        // Digits of the places above every placeholder come out at the first one.
        if (p == intPlaceholders) {
            for (int dp = digitCount; dp > p; --dp)
                putDigit(dp, integer[digitCount - dp]);
        }
        if (p <= digitCount)
            putDigit(p, integer[digitCount - p]);
        else if (zero)
            putDigit(p, QLatin1Char('0'));
    };
    for (QChar c : section) {
        if (quoted) {
            if (c == quote)
                quoted = false;
            else
                out += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quoted = true;
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!inFraction) {
                writeDigit(place, c == QLatin1Char('0'));
                --place;
            } else {
                if (fractionIndex < fraction.size())
                    out += fraction[fractionIndex];
                ++fractionIndex;
            }
        } else if (c == QLatin1Char('.')) {
            inFraction = true;
            writeSign();
            if (!fraction.isEmpty())
                out += DecimalSeparator;
        } else if (c == QLatin1Char(',')) {
            // grouping flag only
        } else {
            out += c;
        }
    }
    if (!signWritten)
        out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace

QString FormatFloat(const QString& pattern, double value) {
    if (pattern.isEmpty())
        return FloatToStr(value);
    const QStringList sections = pattern.split(QLatin1Char(';'));
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(sections[1], -value, false);
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(sections[2], 0, false);
    return formatSection(sections[0], value, value < 0);
}

namespace {

QString pad(const QString& text, int width, bool left) {
    if (width <= text.size())
        return text;
    const QString fill(width - text.size(), QLatin1Char(' '));
    return left ? text + fill : fill + text;
}

double numberOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        TryStrToFloat(v.toString(), &d);
        return d;
    }
    return v.toDouble();
}

QString textOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(v.toDouble());
    case QMetaType::QDateTime:
        return DateTimeToStr(v.toDateTime());
    case QMetaType::QDate:
        return DateToStr(v.toDate());
    default:
        return v.toString();
    }
}

} // namespace

QString Format(const QString& pattern, const QVariantList& args) {
    QString out;
    int argIndex = 0;
    auto nextArg = [&]() -> QVariant { return argIndex < args.size() ? args[argIndex++] : QVariant(); };
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = pattern[i];
        if (c != QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i < n && pattern[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        bool left = false;
        if (i < n && pattern[i] == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        int width = -1;
        if (i < n && pattern[i] == QLatin1Char('*')) {
            width = nextArg().toInt();
            ++i;
        } else {
            int w = 0;
            bool any = false;
            while (i < n && pattern[i].isDigit()) {
                w = w * 10 + pattern[i].digitValue();
                any = true;
                ++i;
            }
            if (any)
                width = w;
        }
        int precision = -1;
        if (i < n && pattern[i] == QLatin1Char('.')) {
            ++i;
            if (i < n && pattern[i] == QLatin1Char('*')) {
                precision = nextArg().toInt();
                ++i;
            } else {
                int p = 0;
                while (i < n && pattern[i].isDigit()) {
                    p = p * 10 + pattern[i].digitValue();
                    ++i;
                }
                precision = p;
            }
        }
        if (i >= n)
            break;
        const QChar conv = pattern[i].toLower();
        ++i;
        QString text;
        const QVariant arg = nextArg();
        if (conv == QLatin1Char('d')) {
            const qlonglong v = arg.toLongLong();
            QString digits = QString::number(v < 0 ? -v : v);
            if (precision > digits.size())
                digits = QString(precision - digits.size(), QLatin1Char('0')) + digits;
            text = v < 0 ? QLatin1Char('-') + digits : digits;
        } else if (conv == QLatin1Char('s')) {
            text = textOf(arg);
            if (precision >= 0 && precision < text.size())
                text = text.left(precision);
        } else if (conv == QLatin1Char('f')) {
            text = FixedText(numberOf(arg), precision < 0 ? 2 : precision, false);
        } else if (conv == QLatin1Char('n')) {
            text = FixedText(numberOf(arg), precision < 0 ? 2 : precision, true);
        } else {
            text = textOf(arg);
        }
        out += pad(text, width, left);
    }
    return out;
}

} // namespace Formats
