#pragma once

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;

// The column search window: one line of text to look for.
class TSzukajF : public QDialog {
    Q_OBJECT
public:
    explicit TSzukajF(QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* Edsz;
    QAction* OnEnter;
    QAction* OnEsc;
    QAction* actNastepne;
};
