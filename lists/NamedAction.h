#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QStyle>

class QLineEdit;
class QPushButton;
class QToolBar;

// An action of a window as the program names them: objectName, caption, hint, and shortcuts
// that work anywhere in the window. It is added to the window.
QAction* NewAction(QWidget* owner, const char* name, const QString& caption,
                   const QList<QKeySequence>& keys = {}, const QString& hint = {});

// A push button that runs the action: its caption, named "btn" + the action's name without
// "act" (or `name` when given); it is enabled while the action is.
QPushButton* NewActionButton(QWidget* parent, QAction* action, const QString& caption = {},
                             const QString& name = {});

// A window's tool bar ("ToolBar"): captions under the icons, and the button for the actions
// that do not fit named for screen readers.
QToolBar* NewToolBar(QWidget* owner);
// The style's standard icon, read once for the whole program: the style decodes its images
// again at every request, which made building a window slow.
QIcon StandardIcon(QStyle::StandardPixmap which);
// The icons of the edit actions every list shows: "Dopisz", "Popraw", "Usuń".
void SetEditIcons(QAction* add, QAction* change, QAction* remove);

// A captioned control of a window (button, check box, radio button) with its name.
template <typename Control>
Control* NewNamedControl(QWidget* parent, const char* name, const QString& caption) {
    auto* control = new Control(caption, parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A one-line text field of a window with its name, taking at most `maxLength` characters when
// that is above 0.
QLineEdit* NewLineEdit(QWidget* parent, const char* name, int maxLength = 0);
