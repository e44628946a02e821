#pragma once

#include "data/Field.h"

#include <QObject>
#include <QVector>

#include <functional>
#include <memory>
#include <stdexcept>

// Failures of a dataset that are not the database's (a field that does not exist, an edit in
// the wrong state). Database errors keep their own type.
class DatasetError : public std::runtime_error {
public:
    explicit DatasetError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// A dataset: named fields, a cursor over records fetched as they are needed, edit states and
// calculated fields. Windows, the print engine, the grids and the reports work with this
// interface; a database query (TWIbQuery) and an in-memory table (MemoryDataset) implement it.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class DsState { Inactive, Browse, Edit, Insert, CalcFields };
    enum LocateOption { LoPartialKey = 1, LoCaseInsensitive = 2 };
    using LocateOptions = int;
    using Row = QVector<QVariant>;
    using Bookmark = qint64;

    explicit Dataset(QObject* parent = nullptr);
    ~Dataset() override;

    // The component name by which printouts find the dataset.
    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }

    void Open();
    void Close();
    bool Active() const { return m_state != DsState::Inactive; }
    DsState State() const { return m_state; }

    // Fields.
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    Field* Fields(int index) const { return m_fields.at(static_cast<size_t>(index)).get(); }
    Field* FindField(const QString& fieldName) const;
    Field* FieldByName(const QString& fieldName) const;  // throws DatasetError when absent
    Field* FindFieldByLabel(const QString& displayLabel) const;
    // Calculated fields are declared before opening and filled by the calc callback, which
    // runs for each record as it is fetched and after each post.
    void AddCalculatedField(const QString& fieldName, FieldType type, int size = 0);
    void SetOnCalcFields(std::function<void(Dataset&)> callback) { m_onCalcFields = std::move(callback); }
    // Display settings kept for fields by name, applied whenever the dataset opens.
    Field* FieldSettings(const QString& fieldName);

    // Cursor.
    void First();
    void Next();
    void Prior();
    void Last();
    int MoveBy(int distance);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const;
    int RecNo() const { return m_current < 0 ? 0 : m_current + 1; }  // 1-based
    void SetRecNo(int recNo);
    // Records fetched so far (all of them after Last).
    int RecordCount() const { return static_cast<int>(m_rows.size()); }
    Bookmark GetBookmark() const { return m_current; }
    void GotoBookmark(Bookmark bookmark);
    bool BookmarkValid(Bookmark bookmark) const;
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }
    // Moves to the first record whose fields (names separated by ";") equal the values
    // (a list for several fields); false and no move when there is none.
    bool Locate(const QString& keyFields, const QVariant& keyValues, LocateOptions options = 0);

    // Buffered rows, for grids: what has been fetched and fetching more.
    bool AllFetched() const { return m_allFetched; }
    int FetchMore(int count);
    void FetchAll();
    const Row& RowAt(int row) const { return m_rows.at(row); }
    QVariant ValueAt(int row, int field) const;
    int CurrentRow() const { return m_current; }
    void SetCurrentRow(int row);

    // Editing through the concrete dataset's statements.
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Re-reads the current record (or the whole dataset when it cannot re-read one record).
    void Refresh();

    // Field access of the current record, for Field.
    QVariant CurrentValue(int field) const;
    void SetCurrentValue(int field, const QVariant& value);

Q_SIGNALS:
    void DatasetReset();
    void RowsFetched(int first, int last);
    void RowChanged(int row);
    void RowInserted(int row);
    void RowAboutToBeRemoved(int row);
    void RowRemoved(int row);
    void CurrentChanged(int row);

protected:
    // Runs the source and describes its (non-calculated) fields.
    virtual QVector<FieldDef> DoOpen() = 0;
    // The next record of the source, its values in field order; false at the end.
    virtual bool DoFetch(Row& row) = 0;
    virtual void DoClose() = 0;
    // Writes a new record; may complete `row` (values assigned by the source).
    virtual void DoInsert(Row& row);
    virtual void DoUpdate(const Row& oldRow, Row& newRow);
    virtual void DoDelete(const Row& row);
    // Re-reads one record from the source; false when the source cannot.
    virtual bool DoRefreshRow(Row& row);

    int DataFieldCount() const { return m_dataFieldCount; }

private:
    bool FetchOne();
    void Calculate(Row& row);
    void CheckActive() const;
    void CheckBrowse(const char* operation) const;
    void NotifyCurrent();
    void ApplyFieldSettings();
    bool Matches(const Row& row, const QVector<int>& fields, const QVariantList& values,
                 LocateOptions options) const;

    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<std::unique_ptr<Field>> m_settings;  // display settings by field name
    QVector<FieldDef> m_calculated;
    std::function<void(Dataset&)> m_onCalcFields;
    QVector<Row> m_rows;
    Row m_editRow;
    Row* m_calcRow = nullptr;
    DsState m_state = DsState::Inactive;
    int m_dataFieldCount = 0;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_allFetched = false;
    int m_disableCount = 0;
    int m_fetchedWhileDisabled = -1;  // first row fetched while controls were disabled
    bool m_changedWhileDisabled = false;
};
