#pragma once

#include "lists/ListTemplate.h"

class QComboBox;
class QToolButton;
class WaitStrip;

// "Lista kartotek": the stock items of the current warehouse (all warehouses for 0), hidden items
// only on demand. Also the item chooser of the document items editor: in selection mode it
// opens on the data module's StockItemId and "Wybierz" puts the chosen item's id there.
class TListaKartotekF : public TListTemplateF {
    Q_OBJECT
public:
    explicit TListaKartotekF(QWidget* owner = nullptr);

    QWidget* pnlMagazyn = nullptr;
    QComboBox* cbMagazyn = nullptr;
    QToolButton* btnMagazyn = nullptr;
    WaitStrip* pnlWait = nullptr;
    TWIbQuery* ibqMaga = nullptr;
    QMenu* menuKartoteki = nullptr;

    QAction* actKopiuj = nullptr;
    QAction* actWklej = nullptr;
    QAction* actUkryte = nullptr;
    QAction* actMagazyn = nullptr;
    QAction* actVat = nullptr;
    QAction* actImport = nullptr;

    bool HiddenShown() const { return m_hiddenShown; }

    // The actions' behaviour, callable by tests.
    void RefreshList();
    void ApplyWarehouse();
    void ToggleHidden();
    void Add();
    void Paste();
    void Copy();
    void Change();
    void Remove();
    void ChangeVatRates();

protected:
    void Activated() override;
    int PreselectedId() const override;
    void StoreChosenId(int id) override;

private:
    void OpenEditor(int mode, int stockItemId, bool refreshAlways);
    void FillWarehouseSelector();
    void SelectWarehouse(int id);

    bool m_hiddenShown = false;
};
