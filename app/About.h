#pragma once

#include <QDialog>

class QAction;
class QLabel;

// "Informacja o programie": the product, its version and its maker.
class TAboutF : public QDialog {
    Q_OBJECT
public:
    explicit TAboutF(QWidget* owner = nullptr);

    QLabel* lblVersion = nullptr;
    QAction* actZamknij = nullptr;
};
