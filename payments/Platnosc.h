#pragma once

#include <QDialog>

class DatasetModel;
class QLabel;
class QMenu;
class QTableView;
class QToolBar;
class TDM;
class TWIbQuery;
class TWupdateSQL;

// "Platności": the payments of the current document (CurrentDoc: DocId, DocNumber,
// CustomerName, SaleDate), with what is due, paid and left, and adding, changing, deleting,
// renumbering and printing them. Every change is committed at once. A document with id 0 or an
// internal (W) document gets no new payments.
class TPlatnoscF : public QDialog {
    Q_OBJECT
public:
    explicit TPlatnoscF(QWidget* owner = nullptr);
    ~TPlatnoscF() override;

    // The entry point of the documents list: makes `docId` the current document (its number,
    // customer and sale date read from the database) and runs the window modally.
    static int Open(int docId, QWidget* owner = nullptr);

    QAction* actOK = nullptr;
    QAction* actDopisz = nullptr;
    QAction* actPopraw = nullptr;
    QAction* actUsun = nullptr;
    QAction* actDukuj = nullptr;
    QAction* actZmianaNumeru = nullptr;

    TWIbQuery* ibqRozl = nullptr;
    TWIbQuery* ibqNag = nullptr;
    TWupdateSQL* ibqRozlUpdate = nullptr;
    QTableView* Grid = nullptr;
    QToolBar* ToolBar = nullptr;
    QMenu* PopupMenu = nullptr;
    QLabel* lblDokument = nullptr;
    QLabel* lblDataDokumentu = nullptr;
    QLabel* lblKlient = nullptr;
    QLabel* lblDoZaplaty = nullptr;
    QLabel* lblZaplacono = nullptr;
    QLabel* lblPozostalo = nullptr;

    double ToPay() const { return m_toPay; }
    double Remaining() const { return m_remaining; }
    double Paid() const { return m_paid; }
    bool CanAddPayments() const { return m_canAdd; }

    // Reads the document's payments again, staying on the current one.
    void Reload();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildActions();
    void BuildLayout();
    void RecomputeAmounts();
    void AddPayment();
    void ChangePayment();
    // Shows the editor on the row in insert or edit state, then saves it: post, commit, read
    // back by its id; then, when the confirmation is wanted, the copies and the printout
    // (cancelling the copies skips only the printout). Nothing is saved when the editor is
    // cancelled or the database refuses.
    void EditAndSave();
    void DeletePayment();
    void ChangeNumber();
    void PrintList();
    void PrintConfirmation(int copies);
    void Guarded(const std::function<void()>& work);

    TDM& m_dm;
    DatasetModel* m_model = nullptr;
    double m_toPay = 0;
    double m_remaining = 0;
    double m_paid = 0;
    bool m_canAdd = false;
    bool m_activated = false;
};
