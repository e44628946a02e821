#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

// One variable of a printout: its name upper-cased and its value.
struct TZmienna {
    QString Name;
    QVariant Value;
};

// The variables of one printout, referenced in a template by "~" and the name. Names are
// compared ignoring letter case and surrounding spaces.
class TZmienne {
public:
    // Replaces the value of a variable of that name, or appends a new one.
    void Set(const QString& name, const QVariant& value);
    // The value as text; an empty text for a name not defined. A defined variable whose value is
    // empty is given one space, so that it still overwrites its reference.
    QString Get(const QString& name);
    bool IsEmpty() const { return m_items.isEmpty(); }
    int Count() const { return static_cast<int>(m_items.size()); }
    const TZmienna& Item(int index) const { return m_items.at(index); }
    void Clear() { m_items.clear(); }

private:
    int IndexOf(const QString& name) const;

    QVector<TZmienna> m_items;
};

namespace printing {

// The text of a variable's value: numbers with the decimal comma, dates "dd/mm/yyyy".
QString variantText(const QVariant& value);

// Substitutes the variable references of a line whose tag is tagLength characters long. A value
// overwrites its reference and the spaces after it; where it would touch the next word it pushes
// that word to the right, keeping one space. References of variables not defined stay as
// written; a "~" inside the tag leaves the whole line as it is.
QString substituteVariables(const QString& line, int tagLength, TZmienne& variables);

// A condition NAME=VALUE or NAME!=VALUE in square brackets after the keyword Warunek.
struct TagCondition {
    QString left;
    QString op;  // "=" or "!="; empty when there is no usable operator
    QString right;
};
// The condition written in an upper-cased tag text, if there is one.
std::optional<TagCondition> tagCondition(const QString& tag);

// Whether a template line with this upper-cased tag text is to be taken: the left operand names
// a variable, the right one is a quoted literal, a "~" variable or a plain literal.
bool lineConditionHolds(const QString& tag, TZmienne& variables);

} // namespace printing
