#include "printing/Zmienne.h"

#include "data/Formats.h"

#include <optional>

int TZmienne::IndexOf(const QString& name) const {
    const QString key = name.trimmed().toUpper();
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].Name.trimmed() == key)
            return i;
    }
    return -1;
}

void TZmienne::Set(const QString& name, const QVariant& value) {
    const int index = IndexOf(name);
    if (index >= 0)
        m_items[index].Value = value;
    else
        m_items.push_back({name.toUpper(), value});
}

QString TZmienne::Get(const QString& name) {
    const int index = IndexOf(name);
    if (index < 0)
        return {};
    TZmienna& item = m_items[index];
    QString text = printing::variantText(item.Value);
    if (text.isEmpty()) {
        item.Value = QStringLiteral(" ");
        text = QStringLiteral(" ");
    }
    return text;
}

namespace printing {

QString variantText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Formats::FloatToStr(value.toDouble());
    case QMetaType::QDate:
        return Formats::DateToStr(value.toDate());
    case QMetaType::QDateTime:
        return Formats::DateTimeToStr(value.toDateTime());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

QString substituteVariables(const QString& line, int tagLength, TZmienne& variables) {
    const QChar mark = QLatin1Char('~');
    const QChar space = QLatin1Char(' ');
    if (variables.IsEmpty())
        return line;
    const qsizetype first = line.indexOf(mark);
    if (first < 0 || first < tagLength)
        return line;
    QString s = line;
    qsizetype i = first;
    while (i < s.size()) {
        i = s.indexOf(mark, i);
        if (i < 0)
            break;
        // The reference runs up to and including the next space, or to the end of the line.
        const qsizetype nextSpace = s.indexOf(space, i);
        const qsizetype nameEnd = nextSpace < 0 ? s.size() : nextSpace;
        const qsizetype end = nextSpace < 0 ? s.size() : nextSpace + 1;
        const QString value = variables.Get(s.mid(i + 1, nameEnd - i - 1).trimmed());
        if (value.isEmpty()) {
            i = end;
            continue;
        }
        for (qsizetype k = i; k < end; ++k)
            s[k] = space;
        qsizetype p = i;
        for (QChar c : value) {
            if (p >= s.size() - 1)
                s.append(space);
            else if (s[p + 1] != space)
                s.insert(p, space);
            s[p] = c;
            ++p;
        }
        i = p;
    }
    return s;
}

std::optional<TagCondition> tagCondition(const QString& tag) {
    static const QString opening = QStringLiteral("WARUNEK[");
    const qsizetype at = tag.indexOf(opening);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + opening.size();
    const qsizetype close = tag.indexOf(QLatin1Char(']'), start);
    const QString inner = close < 0 ? tag.mid(start) : tag.mid(start, close - start);
    TagCondition condition;
    qsizetype op = -1;
    for (qsizetype k = 0; k < inner.size(); ++k) {
        if (inner[k] == QLatin1Char('=') || inner[k] == QLatin1Char('!')) {
            op = k;
            break;
        }
    }
    if (op < 0) {
        condition.left = inner;
        return condition;
    }
    condition.left = inner.left(op);
    qsizetype rightStart = -1;
    if (inner[op] == QLatin1Char('=')) {
        condition.op = QStringLiteral("=");
        rightStart = op + 1;
    } else if (op + 1 < inner.size() && inner[op + 1] == QLatin1Char('=')) {
        condition.op = QStringLiteral("!=");
        rightStart = op + 2;
    } else {
        return condition;
    }
    qsizetype rightEnd = inner.size();
    for (qsizetype k = rightStart; k < inner.size(); ++k) {
        if (inner[k] == QLatin1Char('=') || inner[k] == QLatin1Char('!')) {
            rightEnd = k;
            break;
        }
    }
    condition.right = inner.mid(rightStart, rightEnd - rightStart);
    return condition;
}

bool lineConditionHolds(const QString& tag, TZmienne& variables) {
    const std::optional<TagCondition> condition = tagCondition(tag);
    if (!condition || condition->op.isEmpty())
        return true;
    const QString left =
        substituteVariables(QStringLiteral("~") + condition->left, 0, variables).trimmed();
    QString right = condition->right;
    if (right.startsWith(QLatin1Char('\''))) {
        right.remove(0, 1);
        if (right.endsWith(QLatin1Char('\'')))
            right.chop(1);
    } else if (right.startsWith(QLatin1Char('~'))) {
        const QString value = variables.Get(right.mid(1).trimmed());
        if (!value.isEmpty())
            right = value;
    }
    return condition->op == QLatin1String("=") ? left == right : left != right;
}

} // namespace printing
