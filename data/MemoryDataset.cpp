#include "data/MemoryDataset.h"

MemoryDataset::MemoryDataset(QObject* parent) : Dataset(parent) {}

void MemoryDataset::AddField(const QString& fieldName, FieldType type, int size,
                             const QString& displayLabel) {
    FieldDef def;
    def.fieldName = fieldName;
    def.type = type;
    def.size = size;
    m_defs.push_back(def);
    m_labels.push_back(displayLabel);
    if (!displayLabel.isEmpty())
        FieldSettings(fieldName)->SetDisplayLabel(displayLabel);
}

void MemoryDataset::AddRow(const QVector<QVariant>& values) {
    Row row = values;
    row.resize(m_defs.size());
    m_source.push_back(row);
}

QVector<FieldDef> MemoryDataset::DoOpen() {
    m_next = 0;
    return m_defs;
}

bool MemoryDataset::DoFetch(Row& row) {
    if (m_next >= m_source.size())
        return false;
    row = m_source[m_next++];
    return true;
}

int MemoryDataset::SourceIndexOf(const Row& row) const {
    for (int i = 0; i < m_source.size(); ++i) {
        bool same = true;
        for (int f = 0; f < m_defs.size() && same; ++f)
            same = m_source[i].value(f) == row.value(f);
        if (same)
            return i;
    }
    return -1;
}

void MemoryDataset::DoInsert(Row& row) {
    Row stored = row.mid(0, m_defs.size());
    // The buffer appends it after the rows fetched so far; keep the same order here and do
    // not fetch it a second time.
    m_source.insert(m_next, stored);
    ++m_next;
}

void MemoryDataset::DoUpdate(const Row& oldRow, Row& newRow) {
    const int index = SourceIndexOf(oldRow);
    if (index >= 0)
        m_source[index] = newRow.mid(0, m_defs.size());
}

void MemoryDataset::DoDelete(const Row& row) {
    const int index = SourceIndexOf(row);
    if (index >= 0) {
        m_source.removeAt(index);
        if (index < m_next)
            --m_next;
    }
}
