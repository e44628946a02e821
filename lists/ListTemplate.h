#pragma once

#include "lists/QuickFind.h"
#include "store/WIbQuery.h"

#include <QDialog>

#include <functional>
#include <span>

class DatasetModel;
class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTableView;
class QTimer;
class QToolBar;

// The base of every list window: a read-only grid over the query ibqLista with striped rows
// and yes/no marks, the actions Dopisz / Popraw / Usuń / Zamknij / Szukaj / Szukaj cd / Sortuj
// with their menus and toolbar, sorting by the selected column, the column search, the quick
// search by typing and the selection mode of a chooser. Derived windows give the query text,
// the columns and the handlers of the actions they offer; an action without a handler stays
// disabled.
class TListTemplateF : public QDialog {
    Q_OBJECT
public:
    // One grid column of a derived list: the field, its title and whether it shows.
    struct ColumnSpec {
        const char* name;
        const char* title;
        bool visible;
    };

    explicit TListTemplateF(QWidget* owner = nullptr);
    ~TListTemplateF() override;

    QTableView* Grid = nullptr;
    TWIbQuery* ibqLista = nullptr;
    TWupdateSQL* IBUpdateSQL1 = nullptr;
    DatasetModel* DSQLista = nullptr;
    QWidget* pnlFind = nullptr;
    QuickFindPanel* QuickFind = nullptr;
    QLabel* TextToFind = nullptr;
    QTimer* KeyTimer = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QToolBar* ToolBar = nullptr;
    QMenuBar* MainMenu = nullptr;
    QMenu* menuEdycja = nullptr;
    QMenu* menuLista = nullptr;
    QMenu* PopupMenu = nullptr;

    QAction* actDopisz = nullptr;
    QAction* actPopraw = nullptr;
    QAction* actUsun = nullptr;
    QAction* actZamknij = nullptr;
    QAction* actSzukaj = nullptr;
    QAction* actSzukajCd = nullptr;
    QAction* actSort = nullptr;
    QAction* actEnter = nullptr;

    // The select list of the columns, in their order ("A, B, C").
    static QString ColumnNames(std::span<const ColumnSpec> columns);

    // Gives an action its handler, which enables it.
    void SetHandler(QAction* action, std::function<void()> handler);

    // The placement over the main window when shown; the lists that keep their own size clear it.
    bool PositioningFlag = true;
    const QString& SortDirection() const { return m_sortDirection; }

    // Selection mode: "Wybierz" (Enter, double click) hands the current row's id back.
    void SetSelectionMode(bool on);
    bool SelectionMode() const { return m_selectionMode; }

    // Runs the query again and keeps the cursor where it was (by id when possible), or moves
    // it to the row of `id` (the first row for 0). A failure is shown as "Błąd zapytania SQL: "
    // with the server's message; false then.
    bool Reopen();
    bool ReopenAt(int id);
    // Moves the cursor to the row of this id (field ID unless IdFieldName says otherwise).
    bool LocateId(int id);
    int CurrentId() const;
    QString IdFieldName = QStringLiteral("ID");

    // The main window the lists are placed over.
    static void SetMainWindow(QMainWindow* window);

    // The actions' behaviour, callable by tests and derived windows.
    void Sort();
    void Search(bool fromFirstRow);
    void Choose();  // "Wybierz"
    void QuickSearchKey(const QString& text, int key);

protected:
    // Opens the list: called when the window is first shown, and in selection mode each time
    // it is shown. The base opens ibqLista, and in selection mode moves to PreselectedId().
    virtual void Activated();
    // The data module's current id for this kind of record, read and written in selection mode.
    virtual int PreselectedId() const { return 0; }
    // The name F5 sorts a field by in the statement (a joined column may need its table's).
    virtual QString SortName(const Field& field) const { return field.FieldName(); }
    virtual void StoreChosenId(int id) { Q_UNUSED(id); }

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Adds an entry to the "Edycja" menu, the popup menu and the toolbar of a derived window.
    void AddOwnAction(QAction* action, bool toolbar = true);
    // Their titles and visibility given to ibqLista's fields.
    void ApplyColumns(std::span<const ColumnSpec> columns);
    // Deletes the current row after "Usunąć wybraną pozycję?" with the row's identifying text
    // (the field `identifyingField`) is answered "Tak", and commits; a refusal of the database
    // is shown as `failureText` (by default "Błąd usuwania pozycji: ") with its message and the
    // pending change is cancelled (and rolled back when `rollBack`). True when the row was
    // deleted.
    bool DeleteCurrent(const char* identifyingField, bool rollBack,
                       const QString& failureText = QStringLiteral("Błąd usuwania pozycji: "));

private:
    void BuildActions();
    void BuildLayout();
    void PlaceOverMainWindow();
    void FitColumns();

    QString m_sortDirection;
    bool m_selectionMode = false;
    bool m_activated = false;
};
