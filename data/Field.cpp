#include "data/Field.h"

#include "data/Dataset.h"
#include "data/Formats.h"

Field::Field(Dataset* dataset, int index, FieldDef def)
    : m_dataset(dataset), m_index(index), m_def(std::move(def)) {}

int Field::DisplayWidth() const {
    if (m_displayWidth >= 0)
        return m_displayWidth;
    switch (m_def.type) {
    case FieldType::Text:
        return std::max<int>(m_def.size, DisplayLabel().size());
    case FieldType::Date:
        return std::max<int>(10, DisplayLabel().size());
    default:
        return std::max<int>(10, DisplayLabel().size());
    }
}

QVariant Field::Value() const {
    return m_dataset ? m_dataset->CurrentValue(m_index) : QVariant();
}

bool Field::IsNull() const {
    const QVariant v = Value();
    return !v.isValid() || v.isNull();
}

QString Field::TextOf(const QVariant& v) const {
    if (!v.isValid() || v.isNull())
        return {};
    switch (m_def.type) {
    case FieldType::Integer:
        return QString::number(v.toLongLong());
    case FieldType::Float:
        return Formats::FloatToStr(v.toDouble());
    case FieldType::Date:
        if (v.typeId() == QMetaType::QDate)
            return Formats::DateToStr(v.toDate());
        return Formats::DateTimeToStr(v.toDateTime());
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        if (v.typeId() == QMetaType::Double)
            return Formats::FloatToStr(v.toDouble());
        return v.toString();
    }
}

QString Field::DisplayTextOf(const QVariant& v) const {
    if (!v.isValid() || v.isNull())
        return {};
    if (!m_displayFormat.isEmpty() && IsNumeric())
        return Formats::FormatFloat(m_displayFormat, v.toDouble());
    return TextOf(v);
}

QString Field::AsString() const {
    return TextOf(Value());
}

QString Field::DisplayText() const {
    return DisplayTextOf(Value());
}

int Field::AsInteger() const {
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        return Formats::TryStrToFloat(v.toString(), &d) ? static_cast<int>(d) : 0;
    }
    if (v.typeId() == QMetaType::Double)
        return static_cast<int>(v.toDouble());
    return v.toInt();
}

double Field::AsFloat() const {
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        return Formats::TryStrToFloat(v.toString(), &d) ? d : 0.0;
    }
    return v.toDouble();
}

QDateTime Field::AsDateTime() const {
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QString)
        return Formats::StrToDate(v.toString()).startOfDay();
    return v.toDateTime();
}

void Field::SetValue(const QVariant& value) {
    if (!m_dataset)
        return;
    QVariant stored = value;
    if (value.isValid() && !value.isNull()) {
        switch (m_def.type) {
        case FieldType::Integer:
            if (value.typeId() == QMetaType::QString) {
                double d = 0;
                if (!Formats::TryStrToFloat(value.toString(), &d))
                    throw DatasetError(QStringLiteral("'%1' nie jest poprawną liczbą całkowitą").arg(value.toString()));
                stored = static_cast<int>(d);
            } else {
                stored = value.toInt();
            }
            break;
        case FieldType::Float:
            if (value.typeId() == QMetaType::QString) {
                double d = 0;
                if (!Formats::TryStrToFloat(value.toString(), &d))
                    throw DatasetError(QStringLiteral("'%1' nie jest poprawną liczbą").arg(value.toString()));
                stored = d;
            } else {
                stored = value.toDouble();
            }
            break;
        case FieldType::Date:
            if (value.typeId() == QMetaType::QDate)
                stored = value.toDate().startOfDay();
            else if (value.typeId() == QMetaType::QString)
                stored = Formats::StrToDate(value.toString()).startOfDay();
            break;
        case FieldType::Text:
        case FieldType::Memo:
            stored = value.typeId() == QMetaType::Double ? Formats::FloatToStr(value.toDouble())
                                                          : value.toString();
            break;
        default:
            break;
        }
    }
    m_dataset->SetCurrentValue(m_index, stored);
}
