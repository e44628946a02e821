#pragma once

#include <QObject>

class DatasetModel;
class QTableView;
class QWidget;

// Keeps a grid's current row and its dataset's cursor together, both ways: moving in the grid
// moves the cursor, and a cursor moved by code (locate, search, reopening) shows in the grid,
// with the rows the grid has not shown yet brought in first.
class GridLink : public QObject {
    Q_OBJECT
public:
    GridLink(QTableView* grid, DatasetModel* model);

    // Shows the dataset's row in the grid, keeping the selected column.
    void ShowRow(int row);

private:
    void FollowGrid();
    // Reads the rows the grid's screen shows, so that its first paint after a reopening is a
    // full screen (the grid itself would ask for them only after a first paint).
    void FillScreen();

    QTableView* m_grid;
    DatasetModel* m_model;
    bool m_syncing = false;
};

// Columns as wide as their fields' display widths in characters (very long texts are cut at 40;
// the person can widen them).
void FitColumnsToFields(QTableView* grid, DatasetModel* model);

// A read-only grid over a dataset with the shared striped rows and yes/no marks, one cell
// selected at a time, its current row linked to the dataset's cursor.
QTableView* NewDatasetGrid(QWidget* parent, const char* name, DatasetModel* model);
