#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;

// "Proszę czekać...": a strip a list shows while it works through all its rows, with a
// progress bar when the work counts its steps.
class WaitStrip : public QFrame {
    Q_OBJECT
public:
    explicit WaitStrip(bool withProgress, QWidget* parent = nullptr);

    // Shows the strip (and paints it at once: the work that follows keeps the loop busy).
    void Begin(int steps = 0);
    void Step();
    void End();

    QLabel* Text = nullptr;
    QProgressBar* Progress = nullptr;
};
