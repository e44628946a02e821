#pragma once

#include "data/Dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>

// A grid's view of a dataset: one column per visible field, rows fetched as the grid scrolls,
// display formats, rows striped by record number and yes/no flags given as marks.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // A cell whose text is exactly "T" or "N" gives its mark under this role (the text then
    // stays empty); the grid's delegate draws a green check or a red cross.
    static constexpr int MarkRole = Qt::UserRole + 1;
    enum Mark { NoMark = 0, YesMark = 1, NoFlagMark = 2 };
    // Rows fetched each time the grid reaches the last fetched row: a little more than a
    // screen, so a list shows its first screen after reading only what it shows.
    static constexpr int FetchBatch = 64;

    explicit DatasetModel(Dataset* dataset, QObject* parent = nullptr);

    Dataset* dataset() const { return m_dataset; }
    // The field shown in a column, and the column of a field (-1 when hidden).
    Field* fieldAt(int column) const;
    int columnOf(const Field* field) const;
    // Re-reads which fields are visible (after a window changed their settings).
    void refreshColumns();
    // Lists of plain texts (a dictionary) show "T" and "N" as the letters they are.
    void setMarksShown(bool shown) { m_marksShown = shown; }

    // An editable grid: the cells of `fields` take typed values, which `writer` stores (it
    // moves the dataset to the row, edits and posts); false refuses the value.
    using CellWriter = std::function<bool(int row, Field* field, const QVariant& value)>;
    void setCellWriter(CellWriter writer, const QStringList& fields);

    // The column whose title stands out (white on the window colour of the others); -1 none.
    void setHighlightedColumn(int column);
    int highlightedColumn() const { return m_highlighted; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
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
    CellWriter m_writer;
    QStringList m_editableFields;
    int m_rows = 0;
};
