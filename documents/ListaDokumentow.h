#pragma once

#include "documents/DocumentListQuery.h"
#include "lists/ListTemplate.h"

#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

// "Lista dokumentów": the issued documents of a period, narrowed by a tree of kinds and
// payment states, with the totals of what is shown (internal documents left out), overdue
// payment dates in red, and the commands that add, reopen, delete, renumber, copy, preview a
// document and export it as an e-invoice.
class TListaDokumentowF : public TListTemplateF {
    Q_OBJECT
public:
    explicit TListaDokumentowF(QWidget* owner = nullptr);

    // The payments window of a document, which lives above this library; set by the
    // application. Without it "Płatności" says it is not available.
    static inline std::function<void(int docId, QWidget* owner)> OpenPayments;

    QComboBox* cbRok = nullptr;
    QComboBox* cbMiesiac = nullptr;
    QTreeWidget* tvFiltr = nullptr;
    QPlainTextEdit* mePodglad = nullptr;
    QLabel* lblNetto = nullptr;
    QLabel* lblVat = nullptr;
    QLabel* lblBrutto = nullptr;
    QLabel* lblDoZaplaty = nullptr;

    QAction* actWydruk = nullptr;
    QAction* actPlatnosci = nullptr;
    QAction* actZmianaNumeru = nullptr;
    QAction* actKopiuj = nullptr;
    QAction* actFiltr = nullptr;
    QAction* actPodglad = nullptr;
    QAction* actEksportXml = nullptr;
    QAction* actEksportXmlMiesiac = nullptr;

    // How a cell of the grid is painted besides the shared row colours.
    struct CellPaint {
        bool overdue = false;  // white on red
        bool bold = false;
        bool hidden = false;   // text in the grid's own colour
    };
    CellPaint CellPaintAt(int row, int column) const;

    // Rebuilds the query and the totals; the tree's condition only for a click on the tree.
    // The totals read every document of the period, so they follow once the first screen of
    // rows has been shown (the panel stays empty until then).
    void Refresh(bool fromTree = false);
    // The totals a refresh left to follow, computed now (nothing when none are due).
    void ShowTotals();
    // A click on the tree node with this code (tests and the tree itself).
    void ClickTreeNode(int code);
    // The tree node carrying a code (the first one with it).
    QTreeWidgetItem* TreeNode(int code) const;

    // The actions' behaviour, callable by tests.
    void AddDocument();
    void EditDocument();
    // The selected document, or every invoice of the chosen year and month, as FA(3) files.
    void ExportEInvoice();
    void ExportMonthEInvoices();
    void Remove();
    void ChangeNumber();
    void Copy();
    void Payments();
    void Print();
    void SortDocuments();
    void TogglePreview(bool on);
    void ToggleFilter(bool on);
    void UpdatePreview();

protected:
    void Activated() override;

private:
    void BuildControls();
    void BuildTree();
    void BuildActions();
    void SetColumns();
    void UpdateTotals();
    void TotalsFollow();
    // The selected row becomes the data module's current document (and what it corrects).
    void TakeRowAsCurrentDocument();
    bool HasRow() const;
    QVariant RowValue(int row, const char* field) const;
    QString CurrentText(const char* field) const;

    DocumentListFilter m_filter;
    QString m_sortDirection;
    bool m_totalsDue = false;
    QSplitter* m_previewSplitter = nullptr;
};
