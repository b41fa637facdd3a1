// A broadcast inside the demo backend: values reach the listeners subscribed at the time of
// the event; nothing is replayed and it is never closed.
#pragma once

#include <QList>
#include <functional>
#include <utility>

template<typename T> class MockBroadcast
{
public:
    using Listener = std::function<void(const T &)>;

    int listen(Listener listener)
    {
        const int id = ++m_lastId;
        m_listeners.append({ id, std::move(listener) });
        return id;
    }
    void unlisten(int id)
    {
        m_listeners.removeIf([id](const auto &entry) { return entry.first == id; });
    }
    // Delivers to a snapshot of the listeners, skipping any that left while delivering.
    void send(const T &value)
    {
        const auto snapshot = m_listeners;
        for (const auto &entry : snapshot) {
            const bool stillThere = std::any_of(m_listeners.cbegin(), m_listeners.cend(),
                [&](const auto &e) { return e.first == entry.first; });
            if (stillThere) entry.second(value);
        }
    }
    bool hasListeners() const { return !m_listeners.isEmpty(); }

private:
    QList<std::pair<int, Listener>> m_listeners;
    int m_lastId = 0;
};
