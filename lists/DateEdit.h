#pragma once

#include <QDate>

class QDateEdit;
class QWidget;

// A date field as every window of the program shows it: "dd/MM/yyyy" with a calendar to pick
// the day from, named `name`, showing `date` when that is a valid date.
QDateEdit* NewDateEdit(QWidget* parent, const char* name, const QDate& date = {});
