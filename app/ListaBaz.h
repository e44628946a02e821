#pragma once

#include "lists/DialogTemplate.h"

class QTableWidget;

// "Lokalizacje": the databases this workstation knows, from "dblok.ini" beside the program.
// Choosing one sets the data module's connection file and location label; the opener then runs
// the login again against it.
class TListaBazF : public TDialogTemplateF {
    Q_OBJECT
public:
    explicit TListaBazF(QWidget* owner = nullptr);

    // Runs the window; true when a usable location was chosen.
    static bool Choose(QWidget* owner);

    QTableWidget* grdLokalizacje = nullptr;

    // Fills the list from "dblok.ini"; with no location it warns and hides the list.
    void Load();
    // "&OK": takes the current location when its connection file names a database.
    void Ok();

protected:
    void OkExecute() override { Ok(); }
    void showEvent(QShowEvent* event) override;

private:
    bool m_chosen = false;
};
