#pragma once

class QTableView;

// The column search of every list: Ctrl+F asks for a text and searches the selected column
// from the first row; F3 continues from the row after the current one with the text entered
// last anywhere in the program. A case-insensitive substring match; "Kolumna ... nie zawiera:"
// when the end is reached. The grid's model must be a DatasetModel.
void SearchInGrid(QTableView* grid, bool fromFirstRow);
