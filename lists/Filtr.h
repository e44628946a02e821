#pragma once

#include "lists/DialogTemplate.h"

#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <variant>

class Dataset;
class Field;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// One condition of a report filter: the SQL fragment (" and (...)" or " or (...)") and the text
// the person reads ("i NIP równe '123'").
struct FilterCondition {
    QString sql;
    QString description;
};

// The conditions of one report filter, in the order they were added.
class TWarunkiFiltra {
public:
    static constexpr int MaxLength = 255;

    void Add(const FilterCondition& condition);
    void RemoveLast();
    void Clear() { m_conditions.clear(); }
    int Count() const { return m_conditions.size(); }
    bool IsEmpty() const { return m_conditions.isEmpty(); }
    const FilterCondition& At(int index) const { return m_conditions.at(index); }

    // Every condition in one bracketed group, its first joining word dropped:
    // "((A) or (B) and (C))"; empty without conditions.
    QString SqlGroup() const;
    QStringList Descriptions() const;

    // The statement with the group ANDed to its whole WHERE clause: "where (<report's own
    // clause>) and (<group>)", so an "or" never widens the report beyond its own conditions. A
    // statement without WHERE gets one before its "group by" or "order by" line.
    QStringList ApplyTo(const QStringList& sql) const;

private:
    QVector<FilterCondition> m_conditions;
};

namespace filter {

enum class ColumnKind { Text, Number, Date, Other };

// The comparisons of the list, in its order, with their SQL operators.
inline constexpr int ComparisonCount = 8;
QString ComparisonText(int index);
QString ComparisonOperator(int index);
inline constexpr int Contains = 0;
inline constexpr int NotContains = 1;
inline constexpr int Equal = 2;
inline constexpr int NotEqual = 7;

ColumnKind KindOf(const Field& field);
// Numbers and dates cannot be "contained": such comparisons become "równe" and "większe lub
// mniejsze od".
int ComparisonFor(ColumnKind kind, int comparison);

// The name under which a statement can compare or sort a field of its result: qualified by the
// alias (or the table) the field comes from, so columns of the same name in joined tables are
// never mixed up; the plain field name when the field is not a table column.
QString SqlColumnName(const Field& field, const QStringList& sql);

// What the filter window offers: the visible fields with a title of their own, not technical
// (tag 1) and not computed.
bool Offered(const Field& field);

struct Column {
    QString displayName;
    QString sqlName;
    ColumnKind kind = ColumnKind::Text;
};

// Builds a condition, or returns the message that refuses the value: numbers must parse (decimal
// comma or point) and are written in SQL form, texts and dates become quoted literals, an empty
// or over-long value is refused.
std::variant<FilterCondition, QString> BuildCondition(const Column& column, int comparison,
                                                      const QString& value, const QDate& date,
                                                      bool orJoin, bool hasPrevious);

} // namespace filter

// "Filtr": builds the conditions of a report one at a time; OK adds the condition.
class TFiltrF : public TDialogTemplateF {
    Q_OBJECT
public:
    explicit TFiltrF(QWidget* owner = nullptr);

    // The fields that may be filtered, and the statement their names are qualified against.
    // Refills the column list; called before every showing.
    void SetDataset(Dataset* dataset, const QStringList& sql = {});

    TWarunkiFiltra Warunki;

    QComboBox* Pole1 = nullptr;
    QComboBox* Warunek1 = nullptr;
    QLineEdit* Tekst1 = nullptr;
    QDateEdit* Data = nullptr;
    QCheckBox* cbLub = nullptr;
    QPushButton* btnUsunOstatni = nullptr;

    // OK: adds the condition and closes, or says why the value cannot be used.
    void AddCondition();
    // "Usuń ostatni poziom".
    void RemoveLast();

protected:
    void OkExecute() override { AddCondition(); }
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Field* ChosenField() const;
    void AdjustToColumn();

    QPointer<Dataset> m_dataset;
    QStringList m_sql;
    filter::ColumnKind m_kind = filter::ColumnKind::Text;
};
