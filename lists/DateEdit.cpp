#include "lists/DateEdit.h"

#include <QDateEdit>

QDateEdit* NewDateEdit(QWidget* parent, const char* name, const QDate& date) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    if (date.isValid())
        edit->setDate(date);
    return edit;
}
