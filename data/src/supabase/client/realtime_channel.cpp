#include "supabase/client/realtime_channel.h"

#include "ordered_json.h"
#include "supabase/client/realtime_client.h"
#include "supabase/client/realtime_frame.h"

#include <QJsonValue>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRealtime)

RealtimeChannel::RealtimeChannel(const QString &name, RealtimeClient *client)
    : QObject(client)
    , m_client(client)
    , m_name(name)
    , m_topic(QStringLiteral("realtime:") + name)
{
    m_joinTimer.setSingleShot(true);
    connect(&m_joinTimer, &QTimer::timeout, this, &RealtimeChannel::joinTimedOut);
}

void RealtimeChannel::onBroadcast(const QString &event, BroadcastHandler handler)
{
    if (m_removed || !handler) return;
    m_handlers[event].append(std::move(handler));
}

void RealtimeChannel::subscribe()
{
    if (m_removed || m_state == State::joining || m_state == State::joined) return;
    m_state = State::joining;
    // The time-out runs from the request, so a connection that never opens is reported too.
    m_joinTimer.start(m_client->timings().joinTimeout);
    if (m_client->isConnected())
        sendJoin();
    else
        m_client->ensureConnected();
}

void RealtimeChannel::unsubscribe()
{
    if (m_removed || m_state == State::idle || m_state == State::closed) return;
    sendLeave();
    m_state = State::closed;
    report(Status::closed);
}

bool RealtimeChannel::wantsJoin() const
{
    return !m_removed
        && (m_state == State::joining || m_state == State::joined || m_state == State::errored);
}

void RealtimeChannel::sendJoin()
{
    m_joinRef = m_client->nextRef();
    m_pendingJoinRef = m_joinRef;
    m_joinToken = m_client->accessToken();
    m_joinSent = true;
    if (!m_joinTimer.isActive()) m_joinTimer.start(m_client->timings().joinTimeout);

    OrderedJsonObject broadcast;
    broadcast.insert(QStringLiteral("ack"), false).insert(QStringLiteral("self"), false);
    OrderedJsonObject presence;
    presence.insert(QStringLiteral("key"), QString());
    OrderedJsonObject config;
    config.insert(QStringLiteral("broadcast"), broadcast)
        .insert(QStringLiteral("presence"), presence)
        .insert(QStringLiteral("postgres_changes"), QJsonArray())
        .insert(QStringLiteral("private"), true);
    OrderedJsonObject payload;
    payload.insert(QStringLiteral("config"), config)
        .insert(QStringLiteral("access_token"), m_joinToken);
    m_client->push(m_topic, QStringLiteral("phx_join"), payload, m_joinRef, m_joinRef);
}

void RealtimeChannel::sendLeave()
{
    m_joinTimer.stop();
    m_pendingJoinRef.clear();
    if (m_joinSent && m_client->isConnected())
        m_client->push(m_topic, QStringLiteral("phx_leave"), OrderedJsonObject(),
            m_client->nextRef(), m_joinRef);
    m_joinSent = false;
}

void RealtimeChannel::socketOpened()
{
    if (wantsJoin()) {
        m_state = State::joining;
        sendJoin();
    }
}

void RealtimeChannel::socketLost()
{
    m_joinSent = false;
    m_pendingJoinRef.clear();
    m_joinTimer.stop();
    if (m_state == State::joining || m_state == State::joined) {
        m_state = State::errored;
        report(Status::channelError);
    }
}

void RealtimeChannel::accessTokenChanged()
{
    if (m_removed || !m_client->isConnected()) return;
    // A join refused (say for an expired token) or unanswered is tried again with the new
    // token; otherwise the channel would stay silent until the socket happens to reopen.
    if (m_state == State::errored) {
        m_state = State::joining;
        sendJoin();
        return;
    }
    if (m_state != State::joined) return;
    m_joinToken = m_client->accessToken();
    OrderedJsonObject payload;
    payload.insert(QStringLiteral("access_token"), m_joinToken);
    m_client->push(
        m_topic, QStringLiteral("access_token"), payload, m_client->nextRef(), m_joinRef);
}

void RealtimeChannel::detach()
{
    if (m_removed) return;
    if (m_state != State::idle && m_state != State::closed) sendLeave();
    m_state = State::closed;
    m_removed = true;
    m_joinTimer.stop();
    m_handlers.clear();
    blockSignals(true);
}

void RealtimeChannel::handleFrame(
    const QString &event, const QJsonObject &payload, const QString &ref)
{
    if (m_removed) return;
    if (event == QLatin1String("phx_reply")) {
        handleReply(payload, ref);
    } else if (event == QLatin1String("broadcast")) {
        handleBroadcast(payload);
    } else if (event == QLatin1String("phx_close")) {
        if (m_state == State::idle || m_state == State::closed) return;
        m_joinSent = false;
        m_pendingJoinRef.clear();
        m_joinTimer.stop();
        m_state = State::closed;
        report(Status::closed);
    } else if (event == QLatin1String("phx_error")) {
        if (m_state != State::joining && m_state != State::joined) return;
        m_joinSent = false;
        m_pendingJoinRef.clear();
        m_joinTimer.stop();
        m_state = State::errored;
        report(Status::channelError);
    }
}

void RealtimeChannel::handleReply(const QJsonObject &payload, const QString &ref)
{
    if (ref.isEmpty() || ref != m_pendingJoinRef) return;
    const QJsonValue status = payload.value(QLatin1String("status"));
    if (status == QJsonValue(QStringLiteral("ok"))) {
        m_pendingJoinRef.clear();
        m_joinTimer.stop();
        m_state = State::joined;
        m_client->channelJoined();
        report(Status::subscribed);
        // The token may have changed while the join was on its way.
        if (!m_removed && m_state == State::joined && m_joinToken != m_client->accessToken())
            accessTokenChanged();
    } else if (status == QJsonValue(QStringLiteral("error"))) {
        m_pendingJoinRef.clear();
        m_joinSent = false;
        m_joinTimer.stop();
        m_state = State::errored;
        const QJsonValue reason
            = payload.value(QLatin1String("response")).toObject().value(QLatin1String("reason"));
        report(Status::channelError, reason.isString() ? reason.toString() : QString());
    }
}

void RealtimeChannel::handleBroadcast(const QJsonObject &payload)
{
    if (m_state != State::joined) return;
    const std::optional<RealtimeBroadcast> broadcast = readRealtimeBroadcast(payload);
    if (!broadcast) return;
    const auto found = m_handlers.constFind(broadcast->event);
    if (found == m_handlers.constEnd()) return;
    const QJsonObject &delivered = broadcast->delivered;
    // A handler may remove this channel or add handlers: work on a copy, stop once removed.
    const QList<BroadcastHandler> handlers = found.value();
    for (const BroadcastHandler &handler : handlers) {
        if (m_removed) return;
        try {
            handler(delivered);
        } catch (...) {
            // An exception must not unwind through the socket's signal; the text may hold
            // user content, so it is not logged.
            qCWarning(lcRealtime) << "broadcast handler failed on" << m_topic;
        }
    }
}

void RealtimeChannel::joinTimedOut()
{
    if (m_removed || m_state != State::joining) return;
    m_state = State::errored;
    report(Status::timedOut);
}

void RealtimeChannel::report(Status status, const QString &reason)
{
    if (m_removed) return;
    Q_EMIT statusChanged(status, reason);
}
