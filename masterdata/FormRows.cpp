#include "masterdata/FormRows.h"

#include "masterdata/Slownik.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

QLabel* AddFormRow(QGridLayout* grid, int row, const QString& label, QWidget* field,
                   QWidget* button) {
    auto* caption = new QLabel(label, grid->parentWidget());
    caption->setBuddy(field);
    grid->addWidget(caption, row, 0);
    grid->addWidget(field, row, 1);
    if (button)
        grid->addWidget(button, row, 2);
    return caption;
}

QComboBox* NewDictionaryList(QWidget* parent, const char* name, int tag, int maxLength) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->lineEdit()->setMaxLength(maxLength);
    SetDictionaryTag(list, tag);
    return list;
}

QToolButton* NewDictionaryButton(QWidget* parent, int tag, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Słownik"));
    button->setAccessibleName(QStringLiteral("Słownik"));
    button->setProperty("tag", tag);
    button->setFocusPolicy(Qt::NoFocus); // the list keeps the focus the entry goes to
    return button;
}
