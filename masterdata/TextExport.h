#pragma once

#include <QByteArray>
#include <QList>

class Dataset;
class Field;

// A list written to a text file: the first line "|LP|" and the field names of the columns, then
// one line per row from the first: "|", the row number from 1, "|", and each column's value as
// stored followed by "|". Lines separated by CR LF, in Windows-1250. The dataset is left on its
// last row.
QByteArray ExportListText(Dataset& dataset, const QList<Field*>& columns);
