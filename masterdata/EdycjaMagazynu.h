#pragma once

#include "lists/DialogTemplate.h"

class Dataset;
class QLineEdit;

// "Magazyn": the warehouse row the list has put into insert or edit state, edited in place.
// OK hands the texts to the row; the list posts or cancels it.
class TEdycjaMagazynuF : public TDialogTemplateF {
    Q_OBJECT
public:
    TEdycjaMagazynuF(Dataset* row, QWidget* owner = nullptr);

    QLineEdit* edLogo = nullptr;
    QLineEdit* edNazwa = nullptr;

protected:
    void OkExecute() override;
    void showEvent(QShowEvent* event) override;

private:
    Dataset* m_row;
};
