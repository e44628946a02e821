#pragma once

#include "lists/QuickFind.h"

#include <QDialog>

class DatasetModel;
class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class QToolBar;
class TListaKartotekF;
class TWIbQuery;
class TWupdateSQL;

// The items editor of the document in the data module's CurrentDoc (its caption is the type's
// name): the items with their database-computed prices and values, the totals and the amount
// to pay, adding (from the stock items chooser, or for a correction from the corrected item),
// editing, deleting and renumbering items, full payment, printing and fiscalization. For a
// correction the corrected document's items are shown beside, aligned with the items.
// Every change is committed when its item editor closes; nothing stays pending.
class TEdycjaDokPozF : public QDialog {
    Q_OBJECT
public:
    explicit TEdycjaDokPozF(QWidget* owner = nullptr);
    ~TEdycjaDokPozF() override;

    TWIbQuery* ibqDokh = nullptr;
    TWIbQuery* ibqDokp = nullptr;
    TWupdateSQL* IBUpdateDokp = nullptr;
    TWIbQuery* ibqDokpK = nullptr;
    TWIbQuery* ibqdokhK = nullptr;
    TWIbQuery* ibqPlatnosc = nullptr;
    DatasetModel* DSDokp = nullptr;
    DatasetModel* DSDokpK = nullptr;

    QTableView* Grid = nullptr;
    QTableView* GridK = nullptr;
    QToolBar* ToolBar = nullptr;
    QLabel* lblNumer = nullptr;
    QCheckBox* cbDrukuj = nullptr;
    QCheckBox* cbDuplikat = nullptr;
    QLabel* lblSaldo = nullptr;
    QPushButton* btnZaplacono = nullptr;
    QWidget* pnlKorekta = nullptr;
    QWidget* pnlPodsumowanie = nullptr;
    QLabel* lblNetto = nullptr;
    QLabel* lblVat = nullptr;
    QLabel* lblBrutto = nullptr;
    QWidget* pnlRachunek = nullptr;
    QLabel* lblWartosc = nullptr;
    QuickFindPanel* QuickFind = nullptr;
    QLabel* TextToFind = nullptr;
    QTimer* KeyTimer = nullptr;
    // The stock items chooser, created when the editor opens and reused by every "Dopisz".
    TListaKartotekF* StockList = nullptr;

    QAction* actDopisz = nullptr;
    QAction* actPopraw = nullptr;
    QAction* actUsun = nullptr;
    QAction* actPrzenumeruj = nullptr;
    QAction* actZaplacono = nullptr;
    QAction* actDrukuj = nullptr;
    QAction* actFiskalizuj = nullptr;
    QAction* actFiskSerw = nullptr;
    QAction* actOK = nullptr;

    // The actions' behaviour, callable by tests and by other windows.
    void Add();
    void Change();
    void Remove();
    void Renumber();
    void PayInFull();
    void Print();
    // 0: "Fiskalizuj"; any other: "Fisk serwis" (again, after a question).
    void Fiscalize(int flag);
    // Typing in the grid: the quick search and the Enter lock.
    void TypedKey(const QString& text, int key);

    // Loads the header, the bill layout, the items and a correction's corrected document.
    void LoadAll();
    void LoadHeader(bool full);
    void LoadItems();
    // The header's value of a column (after a load).
    QVariant HeaderValue(const char* column) const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildActions();
    void BuildLayout();
    void SetItemColumns();
    void ApplyBillLayout();
    void LoadCorrected();
    void CopyColumnsToCorrected();
    void PlaceCalculatedColumn(QTableView* grid, DatasetModel* model);
    void AlignGrids(QTableView* leader);
    void UpdateActions();
    void ShowTotals();
    // Inserts an item of `stockItemId` (from the corrected item when `corrected`), posts it and
    // reads it back; false (shown and reloaded) when the database refused it.
    bool InsertItem(int stockItemId, bool corrected);
    void RunItemEditor(bool newItem);
    void AddCorrective();
    void ClosingSteps();

    bool m_shown = false;
    bool m_closed = false;
    int m_lastItemCount = 0;
};
