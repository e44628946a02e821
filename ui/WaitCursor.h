#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace ui {

// The wait cursor for as long as the object lives (or until restore()), whatever happens in
// between; nothing where the program has no screen (the tools).
class WaitCursor {
public:
    WaitCursor() : m_on(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_on)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor() { restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void restore() {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on;
};

} // namespace ui
