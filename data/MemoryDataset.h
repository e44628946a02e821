#pragma once

#include "data/Dataset.h"

// A dataset over rows kept in memory: the engines' tests, the print tool's CSV data and any
// computed list use it. Edits change the kept rows.
class MemoryDataset : public Dataset {
    Q_OBJECT
public:
    explicit MemoryDataset(QObject* parent = nullptr);

    // Describes a field; labels become the fields' display labels.
    void AddField(const QString& fieldName, FieldType type, int size = 0,
                  const QString& displayLabel = {});
    void AddRow(const QVector<QVariant>& values);
    void ClearRows() { m_source.clear(); }
    int SourceRowCount() const { return m_source.size(); }

protected:
    QVector<FieldDef> DoOpen() override;
    bool DoFetch(Row& row) override;
    void DoClose() override {}
    void DoInsert(Row& row) override;
    void DoUpdate(const Row& oldRow, Row& newRow) override;
    void DoDelete(const Row& row) override;

private:
    int SourceIndexOf(const Row& row) const;

    QVector<FieldDef> m_defs;
    QVector<QString> m_labels;
    QVector<Row> m_source;
    int m_next = 0;
};
