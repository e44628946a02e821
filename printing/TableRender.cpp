#include "printing/TableRender.h"

#include "data/Dataset.h"
#include "data/Formats.h"
#include "printing/TemplateSyntax.h"

#include <optional>

namespace printing {

namespace {

// A decimal integer made of digits only; nothing when the text is not one.
std::optional<int> parseCount(const QString& text) {
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Writes `value` into `s` from `start`, stopping before the line's last character.
void writeInto(QString& s, qsizetype start, const QString& value) {
    const qsizetype limit = s.size() - 1;
    for (qsizetype k = 0; k < value.size() && start + k < limit; ++k)
        s[start + k] = value[k];
}

void blank(QString& s, qsizetype from, qsizetype to) {
    for (qsizetype k = from; k <= to; ++k)
        s[k] = QLatin1Char(' ');
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Sums are written with a decimal point.
QString sumText(const QVariant& sum) {
    if (!sum.isValid())
        return QStringLiteral("0");
    if (sum.typeId() == QMetaType::Double)
        return Formats::FloatToStr(sum.toDouble()).replace(Formats::DecimalSeparator, QLatin1Char('.'));
    return sum.toString();
}

} // namespace

RenderedLine renderTableLine(const QString& line, const PlaceholderContext& context) {
    RenderedLine result;
    QString s = line;
    const qsizetype start = lineTag(line).length + 1;
    qsizetype open = -1;
    for (qsizetype i = start; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('[')) {
            open = i;
            continue;
        }
        if (c != QLatin1Char(']') || open < 0)
            continue;
        const qsizetype at = open;
        open = -1;
        QString p = s.mid(at + 1, i - at - 1);

        if (!p.isEmpty() && p[0].isDigit() && context.aliases) {
            const std::optional<int> index = parseCount(p);
            if (index && *index < context.aliases->size())
                p = context.aliases->at(*index);
        }
        std::optional<int> width;
        std::optional<int> decimals;
        if (p.contains(QLatin1Char(':'))) {
            const QStringList parts = p.split(QLatin1Char(':'));
            p = parts[0];
            width = parseCount(parts.value(1));
            decimals = parseCount(parts.value(2));
        }

        const bool isLp = p.compare(QLatin1String("LP"), Qt::CaseInsensitive) == 0;
        Field* field = isLp || !context.dataset ? nullptr : context.dataset->FindFieldByLabel(p);
        if (!isLp && !field) {
            if (!context.keepUnmatchedColumns)
                blank(s, at, i);
            continue;
        }

        QString value;
        if (context.sums) {
            const QVariant sum = context.sums->Value(p);
            value = sumText(sum);
            if (width && decimals) {
                if (sum.isValid() ? isNumber(sum) : true) {
                    const double number = sum.isValid() ? sum.toDouble() : 0.0;
                    value = Formats::Format(QStringLiteral("%*.*f"), {*width, *decimals, number})
                                .replace(Formats::DecimalSeparator, QLatin1Char('.'));
                } else {
                    value = value.left(*width);
                }
            } else if (width) {
                value = value.left(*width);
            }
        } else {
            if (isLp) {
                value = Formats::Format(QStringLiteral("%4d"), {context.rowNumber});
            } else {
                value = field->AsString();
                if (field->IsNumeric()) {
                    if (context.pageSums)
                        context.pageSums->Add(p, field->Value());
                    if (context.runningSums)
                        context.runningSums->Add(p, field->Value());
                }
            }
            if (width && decimals) {
                double number = 0;
                if (Formats::TryStrToFloat(value, &number))
                    value = Formats::Format(QStringLiteral("%*.*f"), {*width, *decimals, number});
            } else if (width) {
                value = value.left(*width);
            }
        }

        blank(s, at, i);
        if (width && *width > 255) {
            // A multi-line column prints the line once per line of its value, and not at all
            // when the value is empty.
            result.single = false;
            for (const QString& part : splitLines(value.trimmed())) {
                QString copy = s;
                writeInto(copy, at, part);
                result.lines << copy;
            }
            return result;
        }
        writeInto(s, at, value);
    }
    result.lines << s;
    return result;
}

QString writeSumLabel(const QString& line, const QString& longLabel, const QString& shortLabel) {
    QString s = line;
    const qsizetype start = lineTag(line).length + 1;
    bool digit = false;
    for (qsizetype k = start; k < start + longLabel.size() && k < s.size(); ++k)
        digit = digit || s[k].isDigit();
    const QString& label = digit ? shortLabel : longLabel;
    for (qsizetype k = 0; k < label.size() && start + k < s.size(); ++k)
        s[start + k] = label[k];
    return s;
}

} // namespace printing
