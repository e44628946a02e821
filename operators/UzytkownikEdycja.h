#pragma once

#include "lists/DialogTemplate.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TWIbQuery;

// The editor of one operator: name, password and the administrator flag. Passwords are never
// shown: in edit mode the password field starts empty, and leaving it empty keeps the stored
// password; whatever is typed there becomes the new password (stored as its hash).
class TUzytkownikEdycjaF : public TDialogTemplateF {
    Q_OBJECT
public:
    explicit TUzytkownikEdycjaF(QWidget* owner = nullptr);

    // Runs the editor in `mode` (0 new, 1 edit of `id`, 2 browse of `id`); returns the ID of
    // the saved operator, or 0 when nothing was saved.
    static int Run(QWidget* owner, int mode, int id = 0);

    // Set by the opener in edit and browse mode; the saved operator's ID after OK.
    int OperatorId = 0;

    QLabel* lblNaglowek = nullptr;
    QLabel* lblNazwa = nullptr;
    QLineEdit* edNazwa = nullptr;
    QLabel* lblHaslo = nullptr;
    QLineEdit* edHaslo = nullptr;
    QCheckBox* chkAdministrator = nullptr;
    TWIbQuery* ibqUzytkownik = nullptr;

protected:
    // The caption of its mode and the operator's row (an error of reading it is shown).
    void Activated() override;
    void OkExecute() override;

private:
    bool m_saved = false;
};
