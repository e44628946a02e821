#pragma once

#include <QString>

class QComboBox;
class QGridLayout;
class QLabel;
class QToolButton;
class QWidget;

// Small helpers the master data editors build their forms with.

// A labelled row: the label (buddy of the field, so its text names the field for screen readers
// and its "&" mnemonic works), the field, and an optional button after it.
QLabel* AddFormRow(QGridLayout* grid, int row, const QString& label, QWidget* field,
                   QWidget* button = nullptr);

// An editable drop-down list bound to dictionary `tag`, taking at most `maxLength` characters.
QComboBox* NewDictionaryList(QWidget* parent, const char* name, int tag, int maxLength);
// The small "Słownik" button beside a dictionary list; its tag is the dictionary number.
QToolButton* NewDictionaryButton(QWidget* parent, int tag, const QString& name);
