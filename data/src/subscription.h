// Single-listener stream subscriptions. The producer installs a start hook (run once, when
// the listener calls listen()) and a stop hook (run once, on cancel or destruction). Values
// and errors arrive as signals while the subscription is active; after cancel() nothing
// more is delivered, whatever the producer still tries to push.
#pragma once

#include <QList>
#include <QObject>
#include <exception>
#include <functional>

class Subscription : public QObject
{
    Q_OBJECT
public:
    using Hook = std::function<void()>;

    ~Subscription() override;

    // Producer side.
    void setStartHook(Hook hook) { m_start = std::move(hook); }
    void setStopHook(Hook hook) { m_stop = std::move(hook); }
    void deliverError(std::exception_ptr error);

    // Listener side.
    void listen();
    void cancel();
    bool isListening() const { return m_state == State::listening; }
    bool isCancelled() const { return m_state == State::cancelled; }

Q_SIGNALS:
    void errorOccurred(std::exception_ptr error);

protected:
    explicit Subscription(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    bool canDeliver() const { return m_state == State::listening; }

private:
    enum class State { idle, listening, cancelled };
    State m_state = State::idle;
    Hook m_start;
    Hook m_stop;
};

// A stream of integers (the unread notification count).
class CountSubscription : public Subscription
{
    Q_OBJECT
public:
    explicit CountSubscription(QObject *parent = nullptr)
        : Subscription(parent)
    {
    }
    void deliver(int value)
    {
        if (canDeliver()) Q_EMIT valueChanged(value);
    }

Q_SIGNALS:
    void valueChanged(int value);
};
