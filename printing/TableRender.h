#pragma once

#include "printing/ColumnSums.h"

#include <QStringList>

class Dataset;

namespace printing {

// What a table of a template has collected so far, and the row filter of its rows.
struct TableState {
    Dataset* dataset = nullptr;
    QStringList aliases;
    QStringList headerLines;  // the tabela line, then the tn lines
    QStringList rowLines;     // tl lines (and the tagless rule text after each row, when asked)
    QStringList sumLines;     // ts lines
    QString ruleLine;         // the tr line with its tag
    QString ruleText;         // the same line without its tag
    bool open = false;        // rows are being printed
    QString conditionField;
    QString conditionOp;      // "=" or "<>"
    QString conditionValue;
};

// The data that fills the placeholders of one row or sum line.
struct PlaceholderContext {
    Dataset* dataset = nullptr;
    const QStringList* aliases = nullptr;
    bool keepUnmatchedColumns = true;
    // Row lines: the row number and the sums the numeric fields add to.
    int rowNumber = 0;
    ColumnSums* pageSums = nullptr;
    ColumnSums* runningSums = nullptr;
    // Sum lines: the sums written instead of the fields' values.
    const ColumnSums* sums = nullptr;
};

// A rendered row or sum line: one line, or the lines of a multi-line column (none when its value
// is empty). `single` is false for a multi-line column.
struct RenderedLine {
    QStringList lines;
    bool single = true;
};

// Fills the placeholders "[...]" of a row or sum line: a field by its display name (directly or
// through the alias list, by index), "LP" for the row number, optionally with ":WIDTH" or
// ":WIDTH:DECIMALS". Values overwrite the line from the placeholder's "[" and never lengthen it.
RenderedLine renderTableLine(const QString& line, const PlaceholderContext& context);

// Writes the label of a sum pass over the start of a sum line's text: the long form unless the
// place it needs already holds a digit.
QString writeSumLabel(const QString& line, const QString& longLabel, const QString& shortLabel);

} // namespace printing
