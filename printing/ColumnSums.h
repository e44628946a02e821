#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

// Column sums of a table, by column name (trimmed and upper-cased). Integer columns add up as
// integers, any other number as a floating-point sum.
class ColumnSums {
public:
    void Add(const QString& column, const QVariant& value);
    // The sum of a column; invalid when the column has none.
    QVariant Value(const QString& column) const;
    void Clear() { m_sums.clear(); }
    bool IsEmpty() const { return m_sums.isEmpty(); }

private:
    static QString Key(const QString& column) { return column.trimmed().toUpper(); }
    QHash<QString, QVariant> m_sums;
};
