#include "masterdata/WaitStrip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

WaitStrip::WaitStrip(bool withProgress, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlWait"));
    setFrameShape(QFrame::StyledPanel);
    Text = new QLabel(QStringLiteral("Proszę czekać..."), this);
    QFont bold = Text->font();
    bold.setBold(true);
    Text->setFont(bold);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Text);
    if (withProgress) {
        Progress = new QProgressBar(this);
        Progress->setObjectName(QStringLiteral("ProgressBar"));
        layout->addWidget(Progress, 1);
    } else {
        layout->addStretch();
    }
    hide();
}

void WaitStrip::Begin(int steps) {
    if (Progress) {
        Progress->setRange(0, std::max(0, steps - 1));
        Progress->setValue(0);
    }
    show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitStrip::Step() {
    if (!Progress)
        return;
    Progress->setValue(std::min(Progress->value() + 1, Progress->maximum()));
    // Repaint now and then, not for every row.
    if (Progress->value() % 200 == 0)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitStrip::End() {
    hide();
}
