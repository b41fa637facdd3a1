// Debounce: a single-shot wait on the run's clock that each start() begins again, so that
// only the last of a burst of changes (keystrokes in a search box) is acted on.
#pragma once

#include <QObject>

class Clock;

// timeout() comes once `interval` has passed on the clock since the last start(), with no
// stop() since. The clock is the run's (the screen context's), read at each start(): under
// test it moves only when told, and the wait ends as the test moves it past. The wait goes
// with the object: a timeout never arrives after it.
class Debounce : public QObject
{
    Q_OBJECT

public:
    explicit Debounce(QObject *parent = nullptr);

    int interval() const { return m_intervalMs; }
    void setInterval(int milliseconds) { m_intervalMs = milliseconds; }
    bool isActive() const { return m_active; }

    // Begins the wait again from the clock's time now; one pending before is dropped.
    void start();
    // Drops the pending wait.
    void stop();

Q_SIGNALS:
    void timeout();

private:
    int m_intervalMs = 0;
    // Counts the starts and stops: a wake from an earlier start finds it moved on.
    quint64 m_generation = 0;
    bool m_active = false;
};
