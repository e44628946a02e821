#include "printing/ColumnSums.h"

namespace {

bool isIntegral(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// An empty field adds nothing: it is summed as zero rather than emptying the total.
QVariant numeric(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QVariant(qlonglong(0));
    if (isIntegral(v))
        return QVariant(v.toLongLong());
    return QVariant(v.toDouble());
}

} // namespace

void ColumnSums::Add(const QString& column, const QVariant& value) {
    const QString key = Key(column);
    const QVariant add = numeric(value);
    auto it = m_sums.find(key);
    if (it == m_sums.end()) {
        m_sums.insert(key, add);
        return;
    }
    if (isIntegral(*it) && isIntegral(add))
        *it = QVariant(it->toLongLong() + add.toLongLong());
    else
        *it = QVariant(it->toDouble() + add.toDouble());
}

QVariant ColumnSums::Value(const QString& column) const {
    return m_sums.value(Key(column));
}
