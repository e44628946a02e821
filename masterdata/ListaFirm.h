#pragma once

#include "lists/ListTemplate.h"

class WaitStrip;

// "Lista firm": the customers (km_firm rows with an id above 0), also the customer chooser of
// other windows: in selection mode it opens on the data module's ListCustomerId and "Wybierz"
// puts the chosen row's id there; the opener then reads the row's fields from ibqLista.
// Customers can be imported from "adresaci.dbf" and the list exported to a text file.
class TListaFirmF : public TListTemplateF {
    Q_OBJECT
public:
    explicit TListaFirmF(QWidget* owner = nullptr);

    QAction* actImport = nullptr;
    QAction* actEksportTXT = nullptr;
    QMenu* menuEksport = nullptr;
    WaitStrip* pnlWait = nullptr;

    // The actions' behaviour, callable by tests.
    void Add();
    void Change();
    void Remove();
    void Import();
    void ExportTxt();

    // Where the import looks for "adresaci.dbf": the working directory, else the program folder.
    static QString ImportFilePath();

protected:
    int PreselectedId() const override;
    void StoreChosenId(int id) override;

private:
    void UpdateActions();
};
