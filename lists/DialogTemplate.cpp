#include "lists/DialogTemplate.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TDialogTemplateF::TDialogTemplateF(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TDialogTemplateF"));
    setWindowTitle(QStringLiteral("Dialog"));
    actOK = new QAction(QStringLiteral("OK"), this);
    actOK->setObjectName(QStringLiteral("actOK"));
    actAnuluj = new QAction(QStringLiteral("Anuluj"), this);
    actAnuluj->setObjectName(QStringLiteral("actAnuluj"));
    actAnuluj->setShortcut(QKeySequence(Qt::Key_Escape));
    addActions({actOK, actAnuluj});
    connect(actOK, &QAction::triggered, this, [this] { OkExecute(); });
    connect(actAnuluj, &QAction::triggered, this, &QDialog::reject);

    btnOK = new QPushButton(actOK->text(), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, actOK, &QAction::trigger);
    btnAnuluj = new QPushButton(actAnuluj->text(), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    connect(btnAnuluj, &QPushButton::clicked, actAnuluj, &QAction::trigger);

    auto* layout = new QVBoxLayout(this);
    m_body = new QVBoxLayout;
    layout->addLayout(m_body, 1);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    m_buttons->addWidget(btnOK);
    m_buttons->addWidget(btnAnuluj);
    layout->addLayout(m_buttons);
}

void TDialogTemplateF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    if (!m_activated) {
        m_activated = true;
        Activated();
    }
}
