#include "store/ErrorsF.h"

#include "ui/Interaction.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

TErrorsF::TErrorsF(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TErrorsF"));
    setWindowTitle(QStringLiteral("Lista uwag"));
    resize(560, 320);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListaUwag"));
    m_list->setAccessibleName(QStringLiteral("Lista uwag"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    actZatwierdz = new QAction(QStringLiteral("Zatwierdź"), this);
    actZatwierdz->setObjectName(QStringLiteral("actZatwierdz"));
    actZatwierdz->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::Key_Return),
                                QKeySequence(Qt::Key_Enter)});
    actZatwierdz->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actZatwierdz);
    actAnuluj = new QAction(QStringLiteral("Anuluj"), this);
    actAnuluj->setObjectName(QStringLiteral("actAnuluj"));
    actAnuluj->setShortcut(QKeySequence(Qt::Key_Escape));
    actAnuluj->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actAnuluj);

    auto* ok = new QPushButton(actZatwierdz->text(), this);
    ok->setObjectName(QStringLiteral("btnZatwierdz"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(actAnuluj->text(), this);
    cancel->setObjectName(QStringLiteral("btnAnuluj"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, actZatwierdz, &QAction::trigger);
    connect(cancel, &QPushButton::clicked, actAnuluj, &QAction::trigger);

    connect(actZatwierdz, &QAction::triggered, this, [this] {
        goToSelectedControl();
        accept();
    });
    connect(actAnuluj, &QAction::triggered, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        goToSelectedControl();
        reject();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
}

void TErrorsF::Add(int kind, const QString& text, QWidget* page, QTabWidget* pageControl,
                   QWidget* control) {
    if (m_entries.size() >= MaxEntries)
        return;
    static const QStyle::StandardPixmap icons[] = {
        QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
        QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion};
    auto* item = new QListWidgetItem(text, m_list);
    if (kind >= 0 && kind <= 3)
        item->setIcon(style()->standardIcon(icons[kind]));
    m_entries.push_back({kind, page, pageControl, control});
}

QString TErrorsF::Text(int index) const {
    return m_list->item(index)->text();
}

int TErrorsF::ShowModal() {
    const bool worthShowing = std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& e) {
        return e.kind >= 0 && e.kind <= 2;
    });
    if (!worthShowing)
        return QDialog::Accepted;
    m_list->setFocus();
    m_list->setCurrentRow(0);
    return ui::execModal(*this);
}

void TErrorsF::goToSelectedControl() {
    const int row = m_list->currentRow();
    QWidget* owner = parentWidget();
    if (row < 0 || row >= m_entries.size() || !owner)
        return;
    const Entry& entry = m_entries.at(row);
    QWidget* control = entry.control;
    if (!control || !control->isEnabled() || control->focusPolicy() == Qt::NoFocus)
        return;
    if (entry.page && entry.pageControl)
        entry.pageControl->setCurrentWidget(entry.page);
    control->setFocus(Qt::OtherFocusReason);
}
