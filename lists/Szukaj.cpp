#include "lists/Szukaj.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSzukajF::TSzukajF(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TSzukajF"));
    setWindowTitle(QStringLiteral("Wyszukiwanie."));
    Label1 = new QLabel(QStringLiteral("Wyszukaj tekst"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edsz = new QLineEdit(this);
    Edsz->setObjectName(QStringLiteral("Edsz"));
    Label1->setBuddy(Edsz);
    auto* note = new QLabel(QStringLiteral("Kontynuacja szukania klawiszem F3"), this);

    OnEnter = new QAction(QStringLiteral("&OK"), this);
    OnEnter->setObjectName(QStringLiteral("OnEnter"));
    OnEsc = new QAction(QStringLiteral("&Anuluj"), this);
    OnEsc->setObjectName(QStringLiteral("OnEsc"));
    OnEsc->setShortcut(QKeySequence(Qt::Key_Escape));
    actNastepne = new QAction(QStringLiteral("&Następne"), this);
    actNastepne->setObjectName(QStringLiteral("actNastepne"));
    actNastepne->setShortcut(QKeySequence(Qt::Key_F3));
    actNastepne->setEnabled(false);  // the window only starts a search; F3 continues in the list
    addActions({OnEnter, OnEsc, actNastepne});
    connect(OnEnter, &QAction::triggered, this, &QDialog::accept);
    connect(OnEsc, &QAction::triggered, this, &QDialog::reject);

    auto* ok = new QPushButton(OnEnter->text(), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);  // Enter
    connect(ok, &QPushButton::clicked, OnEnter, &QAction::trigger);
    auto* cancel = new QPushButton(OnEsc->text(), this);
    cancel->setObjectName(QStringLiteral("btnAnuluj"));
    connect(cancel, &QPushButton::clicked, OnEsc, &QAction::trigger);
    auto* next = new QPushButton(actNastepne->text(), this);
    next->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(next);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edsz);
    layout->addWidget(note);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
    Edsz->clear();
    Edsz->setFocus();
}
