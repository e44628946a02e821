#pragma once

#include "store/WIbQuery.h"

#include <QDialog>

#include <memory>

class DatasetModel;
class QAction;
class QComboBox;
class QMenuBar;
class QTableView;
class QToolBar;

// A drop-down list is bound to dictionary n by giving it the tag n (a dynamic property "tag").
void SetDictionaryTag(QComboBox* list, int tag);
int DictionaryTag(const QObject* object);
// The drop-down lists of a form bound to a dictionary (tag 1 or more), in component order.
QList<QComboBox*> DictionaryLists(QWidget* form);

// "Słownik": one dictionary of ready texts (km_slow) at a time, kept on a transaction of its
// own so that its changes stay whatever happens to the editor that opened it. An editor
// creates one with itself as owner and uses the three operations below on its drop-down lists.
class TSlownikF : public QDialog {
    Q_OBJECT
public:
    explicit TSlownikF(QWidget* owner = nullptr);
    ~TSlownikF() override;

    // Fills every drop-down list of the form bound to a dictionary from that dictionary,
    // alphabetically. A list that fails is left as it is.
    void FillDictionaryLists(QWidget* form);
    // Shows dictionary `tag` for the form's list bound to it; an entry chosen with "Wybierz"
    // goes into the form's focused control. The lists of that tag get the dictionary's entries
    // again when it was changed. Returns the window's result.
    int ChooseFromDictionary(int tag, QWidget* form);
    // Adds the text of every bound list of the form to its dictionary unless it is there.
    void SaveTypedTexts(QWidget* form);

    int CurrentTag() const { return m_tag; }
    int MaxLength() const { return m_maxLength; }
    bool Modified() const { return m_modified; }

    // The actions' behaviour, callable by tests.
    void Add();
    void Change();
    void Remove();

    std::unique_ptr<fb::Transaction> IBTSlownik;
    TWIbQuery* ibqSlownik = nullptr;
    TWupdateSQL* IBUpdateSlownik = nullptr;
    TWIbQuery* ibq = nullptr;
    DatasetModel* DSSlownik = nullptr;
    QTableView* Grid = nullptr;
    QToolBar* ToolBar = nullptr;
    QMenuBar* MainMenu = nullptr;

    QAction* actZamknij = nullptr;
    QAction* actDopisz = nullptr;
    QAction* actPopraw = nullptr;
    QAction* actUsun = nullptr;
    QAction* actSzukaj = nullptr;
    QAction* actSzukajDalej = nullptr;
    QAction* actWybierz = nullptr;

private:
    void OpenDictionary(int tag);
    QStringList Entries();

    int m_tag = 0;
    int m_maxLength = 100;
    bool m_modified = false;
};
