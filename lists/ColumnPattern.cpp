#include "lists/ColumnPattern.h"

#include "data/Dataset.h"

#include <QRegularExpression>

namespace columns {

namespace {

bool printable(const Field& field) {
    return field.Visible() && field.Tag() != 1;
}

QString fieldEntry(const Field& field) {
    if (field.DataType() == FieldType::Float)
        return EntryText(field.DisplayLabel(), 10, 2, true);
    if (field.DataType() == FieldType::Integer)
        return EntryText(field.DisplayLabel(), 10, 0, true);
    return EntryText(field.DisplayLabel(), field.DisplayWidth(), std::nullopt, false);
}

QString pad(const QString& text, int width) {
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

} // namespace

Entry ParseEntry(const QString& text) {
    static const QRegularExpression groups(QStringLiteral("\\([^)]*\\)"));
    Entry entry;
    entry.title = QString(text).remove(groups).trimmed();
    const qsizetype open = text.indexOf(QLatin1String("(:"));
    if (open >= 0) {
        const qsizetype close = text.indexOf(QLatin1Char(')'), open);
        entry.format = text.mid(open + 2, close < 0 ? -1 : close - open - 2);
    }
    const QStringList parts = entry.format.split(QLatin1Char(':'));
    entry.width = std::max(0, parts.value(0).trimmed().toInt());
    if (parts.size() > 1) {
        bool ok = false;
        const int decimals = parts[1].trimmed().toInt(&ok);
        if (ok)
            entry.decimals = decimals;
    }
    entry.summed = text.trimmed().endsWith(QLatin1String("(suma)"));
    return entry;
}

QString EntryText(const QString& title, int width, std::optional<int> decimals, bool summed) {
    QString text = title + QStringLiteral(" (:") + QString::number(width);
    if (decimals)
        text += QLatin1Char(':') + QString::number(*decimals);
    text += QLatin1Char(')');
    if (summed)
        text += QStringLiteral("(suma)");
    return text;
}

QString RowNumberEntry() {
    return QStringLiteral("Lp (:4:0)");
}

QString SpacerEntry() {
    return QStringLiteral("Spacje (:10)");
}

QStringList DefaultPrinted(const Dataset& dataset) {
    QStringList printed{RowNumberEntry()};
    for (int i = 0; i < dataset.FieldCount(); ++i)
        if (printable(*dataset.Fields(i)))
            printed << fieldEntry(*dataset.Fields(i));
    return printed;
}

QStringList Reconciled(const Dataset& dataset, const QStringList& printed) {
    QStringList kept;
    for (const QString& text : printed) {
        const QString title = ParseEntry(text).title;
        bool known = title == QLatin1String("Lp") || title == QLatin1String("Spacje");
        for (int i = 0; i < dataset.FieldCount() && !known; ++i) {
            const Field& field = *dataset.Fields(i);
            known = printable(field) && field.DisplayLabel() == title;
        }
        if (known)
            kept << text;
    }
    return kept;
}

QStringList Omitted(const Dataset& dataset, const QStringList& printed) {
    QStringList titles;
    for (const QString& text : printed)
        titles << ParseEntry(text).title;
    QStringList omitted;
    for (int i = 0; i < dataset.FieldCount(); ++i) {
        const Field& field = *dataset.Fields(i);
        if (titles.contains(field.DisplayLabel()))
            continue;
        if (!field.Visible() && field.Tag() == 1 && field.FieldName() == field.DisplayLabel())
            continue;
        omitted << fieldEntry(field);
    }
    for (int i = 0; i < 4; ++i)
        omitted << SpacerEntry();
    return omitted;
}

QStringList SplitLine(const QString& line, int width) {
    QStringList pieces;
    QString rest = line;
    while (rest.size() > width) {
        qsizetype cut = rest.lastIndexOf(QLatin1Char('|'), width - 1);
        if (cut <= 0) {
            // A column wider than the split width: cut it hard so the split always moves on.
            pieces << rest.left(width);
            rest = QLatin1Char('|') + rest.mid(width);
            continue;
        }
        pieces << rest.left(cut + 1);
        rest = rest.mid(cut);
    }
    pieces << rest;
    return pieces;
}

TableLines Compose(const QStringList& printed) {
    TableLines out;
    QString header;
    QString row;
    QString sum;
    QString rule;
    for (int k = 0; k < printed.size(); ++k) {
        const Entry entry = ParseEntry(printed[k]);
        const QString placeholder = QLatin1Char('[') + QString::number(k) + QLatin1Char(']');
        const int w = entry.width;
        const int m = static_cast<int>(placeholder.size());
        const int span = std::max(w, m);
        out.aliases += entry.title + QLatin1Char(':') + entry.format + QLatin1Char(',');
        const QString cell = QLatin1Char('|') + placeholder + QString(std::max(0, w - m), QLatin1Char(' '));
        row += cell;
        header += QLatin1Char('|') + pad(entry.title, span);
        sum += entry.summed ? cell : QLatin1Char('|') + QString(span, QLatin1Char(' '));
        rule += QString(span + 1, QLatin1Char('-'));
    }
    header += QLatin1Char('|');
    row += QLatin1Char('|');
    sum += QLatin1Char('|');
    rule += QLatin1Char('|');
    rule[0] = QLatin1Char('|');

    out.header = SplitLine(header);
    out.rows = SplitLine(row);
    out.sums = SplitLine(sum);
    int widest = 0;
    for (const QString& piece : out.header)
        widest = std::max(widest, static_cast<int>(piece.size()));
    out.rule = rule.left(widest);
    if (widest <= 73) {
        out.sizeTag = QStringLiteral("H2");
        out.previewPoints = 9;
    } else if (widest <= 86) {
        out.sizeTag = QStringLiteral("H3");
        out.previewPoints = 8;
    } else if (widest <= 129) {
        out.sizeTag = QStringLiteral("H4");
        out.previewPoints = 7;
    } else {
        out.sizeTag = QStringLiteral("H5");
        out.previewPoints = 6;
    }
    return out;
}

} // namespace columns
