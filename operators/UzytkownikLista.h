#pragma once

#include "lists/ListTemplate.h"

class QLabel;

// "Użytkownicy": the operators of the program, for administrators.
class TUzytkownikListaF : public TListTemplateF {
    Q_OBJECT
public:
    explicit TUzytkownikListaF(QWidget* owner = nullptr);

    // "Użytkownicy" of the main window: opens the list for an administrator; anybody else is
    // told "Nie posiadasz praw administratora." and nothing opens. True when the list opened.
    static bool Open(QWidget* owner);

    QLabel* lblNaglowek = nullptr;

    void Dopisz();
    void Popraw();
    void Usun();

private:
    void Edit(int mode, int id);
};
