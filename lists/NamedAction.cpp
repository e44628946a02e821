#include "lists/NamedAction.h"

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
