#include "lists/NamedAction.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

QAction* NewAction(QWidget* owner, const char* name, const QString& caption,
                   const QList<QKeySequence>& keys, const QString& hint) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    owner->addAction(action);
    return action;
}

QPushButton* NewActionButton(QWidget* parent, QAction* action, const QString& caption, const QString& name) {
    auto* button = new QPushButton(caption.isEmpty() ? action->text() : caption, parent);
    button->setObjectName(name.isEmpty() ? QStringLiteral("btn") + action->objectName().mid(3) : name);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // A button whose action is off is off too, so it does not look like it would do something.
    button->setEnabled(action->isEnabled());
    QObject::connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    return button;
}

QToolBar* NewToolBar(QWidget* owner) {
    auto* toolBar = new QToolBar(owner);
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The toolbar's button for the actions that do not fit has no caption of its own.
    if (auto* more = toolBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("Więcej akcji"));
    return toolBar;
}

QIcon StandardIcon(QStyle::StandardPixmap which) {
    static QHash<int, QIcon> icons;
    auto found = icons.constFind(which);
    if (found == icons.constEnd())
        found = icons.insert(which, QApplication::style()->standardIcon(which));
    return *found;
}

void SetEditIcons(QAction* add, QAction* change, QAction* remove) {
    add->setIcon(StandardIcon(QStyle::SP_FileDialogNewFolder));
    change->setIcon(StandardIcon(QStyle::SP_FileDialogDetailedView));
    remove->setIcon(StandardIcon(QStyle::SP_TrashIcon));
}

QLineEdit* NewLineEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}
