#pragma once

#include <QDialog>
#include <QPointer>
#include <QVector>

class QAction;
class QListWidget;
class QTabWidget;

// "Lista uwag": a list of messages, each with an icon by its kind (0 information and
// progress, 1 warning, 2 error, 3 note). Edit dialogs add one entry per invalid field with the
// control to correct; the window can take the operator to that control.
class TErrorsF : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxEntries = 500;

    explicit TErrorsF(QWidget* owner = nullptr);

    // Adds an entry; `page` of `pageControl` is made current before `control` takes the focus.
    // Entries beyond MaxEntries are ignored.
    void Add(int kind, const QString& text, QWidget* page = nullptr,
             QTabWidget* pageControl = nullptr, QWidget* control = nullptr);
    // Shows the list when it holds an entry of kind 0, 1 or 2; otherwise returns Accepted at
    // once without showing anything.
    int ShowModal();

    int Count() const { return m_entries.size(); }
    QString Text(int index) const;
    int Kind(int index) const { return m_entries.at(index).kind; }
    QListWidget* List() const { return m_list; }

    QAction* actZatwierdz = nullptr;
    QAction* actAnuluj = nullptr;

private:
    struct Entry {
        int kind = 0;
        QPointer<QWidget> page;
        QPointer<QTabWidget> pageControl;
        QPointer<QWidget> control;
    };

    void goToSelectedControl();

    QListWidget* m_list = nullptr;
    QVector<Entry> m_entries;
};
