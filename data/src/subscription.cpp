#include "subscription.h"

#include <QPointer>

Subscription::~Subscription()
{
    // Stop the producer's work without announcing anything to a listener that is going away.
    if (m_state == State::listening) {
        m_state = State::cancelled;
        if (m_stop) m_stop();
    }
}

void Subscription::listen()
{
    if (m_state != State::idle) return;
    m_state = State::listening;
    if (m_start) {
        // The hook may deliver at once; the listener's slots may cancel or delete us.
        Hook start = m_start;
        start();
    }
}

void Subscription::cancel()
{
    if (m_state == State::cancelled) return;
    const bool wasListening = m_state == State::listening;
    m_state = State::cancelled;
    if (wasListening && m_stop) {
        Hook stop = std::move(m_stop);
        stop();
    }
}

void Subscription::deliverError(std::exception_ptr error)
{
    if (canDeliver()) Q_EMIT errorOccurred(error);
}
