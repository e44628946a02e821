#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// Rules of the master data editors that do not depend on their windows.

// One invalid field of an editor: the message and the objectName of the control to correct.
struct ValidationIssue {
    QString text;
    QString control;
    bool operator==(const ValidationIssue&) const = default;
};

QVector<ValidationIssue> ValidateCustomer(const QString& symbol, const QString& nazwa);
// `autoSymbol`: configuration 506 fills an empty symbol in the database.
QVector<ValidationIssue> ValidateStockItem(const QString& symbol, const QString& nazwa,
                                           int warehouseId, bool autoSymbol);

// The customer's default price level (TYPCENY 1 to 3) as a position of the editor's list:
// anything else loads as the first level.
int PriceLevelIndex(const QVariant& typCeny);
// Back from the position: level 1 when nothing is selected.
int PriceLevelFromIndex(int index);

// The customer's kind (RODZAJ): "F" company, "O" natural person; the editor's list positions
// 0 and 1, -1 (unselected) for anything else and null when nothing is selected.
int CustomerKindIndex(const QVariant& rodzaj);
QVariant CustomerKindFromIndex(int index);

// "T" when ticked, "N" otherwise, and a flag read back ("T" only).
inline QString Flag(bool on) {
    return on ? QStringLiteral("T") : QStringLiteral("N");
}
inline bool IsFlagSet(const QVariant& value) {
    return value.toString() == QLatin1String("T");
}

// The dictionaries' numbers and the names stored with their entries (TYP): 1 "Imię",
// 2 "Miejscowość", 3 "Forma platnosci", 4 "Kod pocztowy", 5 "Ulica", 6 "JM", 7 "Waluta".
QString DictionaryName(int tag);

