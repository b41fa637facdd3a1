/*
 * Keeps one listener's view of a shared topic: its handlers by event name, plus a removed flag
 * that silences it for good. Joining and leaving are passed to the topic, which calls back through
 * deliver() and report().
 */
#include "supabase/client/realtime_channel.h"

#include "supabase/client/realtime_client.h"
#include "supabase/client/realtime_topic.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRealtime)

RealtimeChannel::RealtimeChannel(const QString &name, RealtimeTopic *topic, RealtimeClient *client)
    : QObject(client)
    , m_topic(topic)
    , m_name(name)
    , m_topicName(topic->topic())
{
}

bool RealtimeChannel::isJoined() const
{
    // The topic may be joined for another channel's sake, so this one must be listening too.
    return !m_removed && m_topic && m_topic->isJoined() && m_topic->isListening(this);
}

QString RealtimeChannel::joinRef() const
{
    return m_topic ? m_topic->joinRef() : QString();
}

RealtimeTopic *RealtimeChannel::sharedTopic() const
{
    return m_topic;
}

void RealtimeChannel::onBroadcast(const QString &event, BroadcastHandler handler)
{
    // An empty std::function would throw when called, so it is never stored.
    if (m_removed || !handler) return;
    m_handlers[event].append(std::move(handler));
}

void RealtimeChannel::subscribe()
{
    if (m_removed || !m_topic) return;
    m_topic->listen(this);
}

void RealtimeChannel::unsubscribe()
{
    // A channel that was not listening reports nothing. One that was has just left the topic's
    // listeners, so it reports closed itself.
    if (m_removed || !m_topic || !m_topic->stopListening(this)) return;
    report(Status::closed);
}

void RealtimeChannel::detach()
{
    if (m_removed) return;
    m_removed = true;
    m_handlers.clear();
    // The client detaches before releasing the topic, so a removal emits no closed status.
    blockSignals(true);
}

void RealtimeChannel::deliver(const QString &event, const QJsonObject &payload)
{
    if (m_removed) return;
    const auto found = m_handlers.constFind(event);
    if (found == m_handlers.constEnd()) return;
    // A handler may remove this channel or add handlers: work on a copy, stop once removed.
    const QList<BroadcastHandler> handlers = found.value();
    // The copy also keeps the running handler alive if it removes its own channel and so clears
    // m_handlers.
    for (const BroadcastHandler &handler : handlers) {
        if (m_removed) return;
        try {
            handler(payload);
        } catch (...) {
            // An exception must not unwind through the socket's signal; the text may hold
            // user content, so it is not logged.
            qCWarning(lcRealtime) << "broadcast handler failed on" << topic();
        }
    }
}

void RealtimeChannel::report(Status status, const QString &reason)
{
    if (m_removed) return;
    Q_EMIT statusChanged(status, reason);
}
