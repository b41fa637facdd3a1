// Ticker: publishes the current time again every period, so that bindings on it (join
// buttons, their captions) change by themselves as time passes.
#pragma once

#include "clock.h"
#include "instant.h"

#include <QDateTime>
#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// Content binds to `now`; every tick of the timer, and every start, reads the clock afresh
// and announces `now` again even when the clock stood still, so each tick is a rebuild. The
// timer starts when the ticker is first complete and running, stops while it is not running,
// and goes with the ticker: a tick can never arrive after it.
class Ticker : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Milliseconds between rebuilds.
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY periodChanged)
    // False while its content is not shown: no ticks.
    Q_PROPERTY(bool running READ isRunning WRITE setRunning NOTIFY runningChanged)
    // The clock's time at the last rebuild, in UTC.
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)

public:
    static constexpr int kDefaultPeriodMs = 15'000;

    explicit Ticker(QObject *parent = nullptr);

    int period() const { return m_timer.interval(); }
    void setPeriod(int milliseconds);
    bool isRunning() const { return m_running; }
    void setRunning(bool running);
    QDateTime now() const { return m_now.toDateTime(); }
    Instant nowInstant() const { return m_now; }
    bool isTicking() const { return m_timer.isActive(); }

    // The clock to read; null (the default) reads the clock of the run's AppScope.
    void setClock(const Clock *clock);
    // The clock of the run's AppScope, or the system clock before one exists.
    static const Clock &scopeClock();

    // Reads the clock and announces the time (a rebuild outside the timer).
    Q_INVOKABLE void refresh();

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void periodChanged();
    void runningChanged();
    void nowChanged();

private:
    void follow();
    void tick();

    QTimer m_timer;
    const Clock *m_clock = nullptr;
    Instant m_now;
    bool m_running = true;
    bool m_complete = false;
};
