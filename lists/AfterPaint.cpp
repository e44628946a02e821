#include "lists/AfterPaint.h"

#include <QEvent>
#include <QWidget>

AfterPaint::AfterPaint(QWidget* watched, std::function<void()> job, Times times)
    : QObject(watched), m_job(std::move(job)), m_times(times) {
    watched->installEventFilter(this);
}

bool AfterPaint::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint && m_job) {
        QMetaObject::invokeMethod(this, m_job, Qt::QueuedConnection);
        if (m_times == Times::Once)
            m_job = nullptr;
    }
    return false;
}
