#pragma once

#include <QString>
#include <QStringList>

class Dataset;
class QDate;

// What the report statements and their columns share, without windows.
namespace reports {

// The display format of the reports' money columns.
QString MoneyFormat();

// A report's heading over a period: "TITLE od dd/mm/yyyy do dd/mm/yyyy".
QString PeriodHeading(const QString& title, const QDate& from, const QDate& to);

// A date as a quoted SQL literal: '2024-05-01'.
QString SqlDateLiteral(const QDate& date);

// A period condition on a date column: "(COLUMN between '2024-05-01' and '2024-05-31')".
QString PeriodCondition(const QString& column, const QDate& from, const QDate& to);

// Adds " and (dokh.kmfirm_id=ID)" to a statement for one customer's rows; nothing for every
// customer (0).
void AddCustomerCondition(QStringList& sql, int customerId);

// The display settings of one column of a report query: its title (null keeps the field's
// own), width in characters (0 keeps it), display format (empty keeps none) and visibility.
void SetColumn(Dataset& query, const char* name, const char* title, int width = 0,
               const QString& format = {}, bool visible = true);

} // namespace reports
