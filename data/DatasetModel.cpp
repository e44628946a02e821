#include "data/DatasetModel.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent)
    : QAbstractTableModel(parent), m_dataset(dataset) {
    rebuildColumns();
    connect(dataset, &Dataset::DatasetReset, this, [this] {
        beginResetModel();
        rebuildColumns();
        endResetModel();
    });
    connect(dataset, &Dataset::RowsFetched, this, [this](int first, int last) {
        // Rows the grid has not seen yet come in at the end, including any the dataset
        // fetched on its own before (a locate, a cursor move).
        Q_UNUSED(first);
        if (last < m_rows)
            return;
        Busy busy(m_busy);
        beginInsertRows({}, m_rows, last);
        m_rows = last + 1;
        endInsertRows();
    });
    connect(dataset, &Dataset::RowChanged, this, [this](int row) {
        if (row < m_rows && !m_columns.isEmpty())
            Q_EMIT dataChanged(index(row, 0), index(row, m_columns.size() - 1));
    });
    connect(dataset, &Dataset::RowInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
        ++m_rows;
        endInsertRows();
    });
    connect(dataset, &Dataset::RowAboutToBeRemoved, this, [this](int row) {
        m_removing = row < m_rows;
        if (m_removing)
            beginRemoveRows({}, row, row);
    });
    connect(dataset, &Dataset::RowRemoved, this, [this](int) {
        if (!m_removing)
            return;
        m_removing = false;
        --m_rows;
        endRemoveRows();
    });
}

void DatasetModel::rebuildColumns() {
    m_columns.clear();
    m_rows = 0;
    if (!m_dataset || !m_dataset->Active())
        return;
    for (int i = 0; i < m_dataset->FieldCount(); ++i)
        if (m_dataset->Fields(i)->Visible())
            m_columns << i;
    m_rows = m_dataset->RecordCount();
}

void DatasetModel::refreshColumns() {
    beginResetModel();
    rebuildColumns();
    endResetModel();
}

Field* DatasetModel::fieldAt(int column) const {
    if (!m_dataset || column < 0 || column >= m_columns.size())
        return nullptr;
    return m_dataset->Fields(m_columns[column]);
}

int DatasetModel::columnOf(const Field* field) const {
    if (!field)
        return -1;
    return static_cast<int>(m_columns.indexOf(field->Index()));
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_dataset || index.row() >= m_rows)
        return {};
    Field* field = fieldAt(index.column());
    if (!field)
        return {};
    const QVariant value = m_dataset->ValueAt(index.row(), field->Index());
    switch (role) {
    case Qt::DisplayRole: {
        const QString text = field->DisplayTextOf(value);
        if (m_marksShown && (text == QLatin1String("T") || text == QLatin1String("N")))
            return QString();
        return text;
    }
    case MarkRole: {
        // Flags are one-letter texts; numbers and dates are never formatted for it.
        if (!m_marksShown || field->DataType() != FieldType::Text)
            return NoMark;
        const QString text = field->DisplayTextOf(value);
        if (text == QLatin1String("T"))
            return YesMark;
        if (text == QLatin1String("N"))
            return NoFlagMark;
        return NoMark;
    }
    case Qt::AccessibleTextRole: {
        // A screen reader says what the mark shows.
        const QString text = field->DisplayTextOf(value);
        if (m_marksShown && text == QLatin1String("T"))
            return QStringLiteral("Tak");
        if (m_marksShown && text == QLatin1String("N"))
            return QStringLiteral("Nie");
        return text;
    }
    case Qt::EditRole:
        return value;
    case Qt::TextAlignmentRole:
        if (field->IsNumeric())
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        // Stripes follow the record number (row + 1): odd white, even the tooltip colour.
        const bool even = (index.row() + 1) % 2 == 0;
        if (!even)
            return QBrush(Qt::white);
        return QGuiApplication::palette().brush(QPalette::ToolTipBase);
    }
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    default:
        return {};
    }
}

void DatasetModel::setCellWriter(CellWriter writer, const QStringList& fields) {
    m_writer = std::move(writer);
    m_editableFields = fields;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const Field* field = index.isValid() ? fieldAt(index.column()) : nullptr;
    if (field && m_writer && m_editableFields.contains(field->FieldName(), Qt::CaseInsensitive))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || index.row() >= m_rows)
        return false;
    return m_writer(index.row(), fieldAt(index.column()), value);
}

void DatasetModel::setHighlightedColumn(int column) {
    m_highlighted = column;
    if (!m_columns.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_columns.size() - 1);
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::BackgroundRole && orientation == Qt::Horizontal && m_highlighted >= 0)
        return section == m_highlighted ? QBrush(Qt::white)
                                        : QGuiApplication::palette().brush(QPalette::Window);
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    Field* field = fieldAt(section);
    return field ? field->DisplayLabel() : QVariant();
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const {
    if (parent.isValid() || !m_dataset || !m_dataset->Active() || m_busy)
        return false;
    return m_rows < m_dataset->RecordCount() || !m_dataset->AllFetched();
}

void DatasetModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !m_dataset || m_busy)
        return;
    if (m_rows < m_dataset->RecordCount()) {
        // Rows the dataset fetched on its own (a locate, a cursor move) while nobody asked.
        const int last = m_dataset->RecordCount() - 1;
        Busy busy(m_busy);
        beginInsertRows({}, m_rows, last);
        m_rows = last + 1;
        endInsertRows();
        return;
    }
    m_dataset->FetchMore(FetchBatch);
}
