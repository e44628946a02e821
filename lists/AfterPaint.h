#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs a job after a widget has been painted: queued from the paint event, so it runs once the
// painted widget is on the screen. Lives as long as the widget (or until deleted).
class AfterPaint : public QObject {
public:
    enum class Times { Every, Once };

    AfterPaint(QWidget* watched, std::function<void()> job, Times times = Times::Every);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_job;
    Times m_times;
};
