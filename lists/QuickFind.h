#pragma once

#include <QWidget>

class QLabel;
class QTableView;
class QTimer;

// The quick search by typing shared by the list windows and the items editor: the panel
// "Znajdź" with a magnifier and the typed text in bold (`TextToFind`), and `KeyTimer`
// (2000 ms, single shot), whose firing ends the run: the text is cleared and the panel hidden.
// When a run's timer starts is the owner's rule.
class QuickFindPanel : public QWidget {
    Q_OBJECT
public:
    explicit QuickFindPanel(QWidget* parent);

    QLabel* TextToFind = nullptr;
    QTimer* KeyTimer = nullptr;

    // Appends a typed character: a blank only while the panel is shown, other characters from
    // code 33 on. False when nothing was appended.
    bool Append(const QString& text);
    void RemoveLast();
    // Moves the grid's dataset to the first row whose value in the selected column starts with
    // the text, ignoring case; a failed search (a column that is not text) leaves it in place.
    void LocateIn(QTableView* grid) const;
    // Ends the run now.
    void End();

Q_SIGNALS:
    void Ended();
};
