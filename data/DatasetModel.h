#pragma once

#include "data/Dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

// A grid's view of a dataset: one column per visible field, rows fetched as the grid scrolls,
// display formats, rows striped by record number and yes/no flags given as marks.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // A cell whose text is exactly "T" or "N" gives its mark under this role (the text then
    // stays empty); the grid's delegate draws a green check or a red cross.
    static constexpr int MarkRole = Qt::UserRole + 1;
    enum Mark { NoMark = 0, YesMark = 1, NoFlagMark = 2 };
    static constexpr int FetchBatch = 256;

    explicit DatasetModel(Dataset* dataset, QObject* parent = nullptr);

    Dataset* dataset() const { return m_dataset; }
    // The field shown in a column, and the column of a field (-1 when hidden).
    Field* fieldAt(int column) const;
    int columnOf(const Field* field) const;
    // Re-reads which fields are visible (after a window changed their settings).
    void refreshColumns();
    // Lists of plain texts (a dictionary) show "T" and "N" as the letters they are.
    void setMarksShown(bool shown) { m_marksShown = shown; }

    // The column whose title stands out (white on the window colour of the others); -1 none.
    void setHighlightedColumn(int column);
    int highlightedColumn() const { return m_highlighted; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void rebuildColumns();

    // Inserting rows: views and testers that react by asking for more must wait.
    struct Busy {
        explicit Busy(bool& flag) : m_flag(flag) { m_flag = true; }
        ~Busy() { m_flag = false; }
        bool& m_flag;
    };

    QPointer<Dataset> m_dataset;
    bool m_busy = false;
    bool m_removing = false;
    int m_highlighted = -1;
    bool m_marksShown = true;
    QVector<int> m_columns;  // field index per column
    int m_rows = 0;
};
