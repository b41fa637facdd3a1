/*
 * Holds the single server membership that several channels share, as a small state machine. The
 * first listener starts a join, the last one to stop sends the leave, and replies, errors,
 * time-outs and socket losses move the state and are reported to the listeners. m_joinRef names
 * the latest join, while m_pendingJoinRef is set just as long as its reply may still be accepted.
 * A topic in error keeps its listeners, and that is what makes it join again when the socket
 * reopens. State is changed before channels are told, since their slots may call back into the
 * topic.
 */
#include "supabase/client/realtime_topic.h"

#include "ordered_json.h"
#include "supabase/client/realtime_client.h"
#include "supabase/client/realtime_frame.h"

#include <QJsonValue>
#include <QPointer>
#include <utility>

namespace {

// The pointers turn null when a slot deletes a channel, and the copy keeps the loop steady while
// m_listeners changes.
QList<QPointer<RealtimeChannel>> guarded(const QList<RealtimeChannel *> &channels)
{
    QList<QPointer<RealtimeChannel>> copy;
    copy.reserve(channels.size());
    for (RealtimeChannel *channel : channels)
        copy.append(channel);
    return copy;
}

} // namespace

RealtimeTopic::RealtimeTopic(const QString &topic, RealtimeClient *client)
    : QObject(client)
    , m_client(client)
    , m_topic(topic)
{
    m_joinTimer.setSingleShot(true);
    connect(&m_joinTimer, &QTimer::timeout, this, &RealtimeTopic::joinTimedOut);
}

bool RealtimeTopic::isListening(const RealtimeChannel *channel) const
{
    return m_listeners.contains(channel);
}

bool RealtimeTopic::release(RealtimeChannel *channel)
{
    // Must run while the channel can still be found among the listeners; if it was the last one,
    // this sends the leave.
    stopListening(channel);
    if (m_channels > 0) --m_channels;
    if (m_channels == 0) m_joinTimer.stop();
    // True tells the client to drop the topic, as no channel refers to it any more.
    return m_channels == 0;
}

void RealtimeTopic::listen(RealtimeChannel *channel)
{
    const bool added = !m_listeners.contains(channel);
    if (added) m_listeners.append(channel);
    if (m_state == State::joined) {
        // The server already holds the topic: a second join would close the first.
        if (added) confirmLater(channel);
        return;
    }
    // The join under way will report to every listener, this one included.
    if (m_state == State::joining) return;
    m_state = State::joining;
    // The time-out runs from the request, so a connection that never opens is reported too.
    m_joinTimer.start(m_client->timings().joinTimeout);
    // With no open socket the join waits: the joining state makes wantsJoin() true, so
    // socketOpened() sends it.
    if (m_client->isConnected())
        sendJoin();
    else
        m_client->ensureConnected();
}

bool RealtimeTopic::stopListening(RealtimeChannel *channel)
{
    // False for a channel that was not listening, which keeps unsubscribe() from reporting closed
    // twice.
    if (!m_listeners.removeOne(channel)) return false;
    if (m_listeners.isEmpty()) leave();
    return true;
}

bool RealtimeTopic::wantsJoin() const
{
    // Idle and closed topics stay out, and so does one whose listeners have all stopped.
    return !m_listeners.isEmpty()
        && (m_state == State::joining || m_state == State::joined || m_state == State::errored);
}

void RealtimeTopic::leave()
{
    if (m_state == State::idle || m_state == State::closed) return;
    sendLeave();
    m_state = State::closed;
}

void RealtimeTopic::sendJoin()
{
    m_joinRef = m_client->nextRef();
    // The same ref serves twice: as the message ref that the reply must match, and as the join ref
    // by which the client discards frames of earlier joins.
    m_pendingJoinRef = m_joinRef;
    // Remembered so that handleReply() can tell whether the token changed while the join was under
    // way.
    m_joinToken = m_client->accessToken();
    m_joinSent = true;
    // A timer started by listen() keeps running. With a time-out of 10 s and a socket that opens
    // after 4 s, the server has 6 s left to answer.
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

void RealtimeTopic::sendLeave()
{
    m_joinTimer.stop();
    // An answer to the abandoned join must not turn the topic joined after it was left.
    m_pendingJoinRef.clear();
    // After a refusal or a lost socket there is no membership to leave. After a time-out
    // m_joinSent is still true, so the leave is sent in case the server accepts the join late.
    if (m_joinSent && m_client->isConnected())
        m_client->push(m_topic, QStringLiteral("phx_leave"), OrderedJsonObject(),
            m_client->nextRef(), m_joinRef);
    m_joinSent = false;
}

void RealtimeTopic::socketOpened()
{
    // Covers first joins and rejoins alike; each gets a new ref, as the old membership ended with
    // the old socket.
    if (wantsJoin()) {
        m_state = State::joining;
        sendJoin();
    }
}

void RealtimeTopic::socketLost()
{
    m_joinSent = false;
    m_pendingJoinRef.clear();
    m_joinTimer.stop();
    // A topic already in error has reported it, so the loss is not reported again, yet it still
    // rejoins on the next socket.
    if (m_state == State::joining || m_state == State::joined) {
        m_state = State::errored;
        report(RealtimeChannel::Status::channelError);
    }
}

void RealtimeTopic::accessTokenChanged()
{
    // Offline there is nothing to send: the next sendJoin() reads the current token itself.
    if (m_listeners.isEmpty() || !m_client->isConnected()) return;
    // A join refused (say for an expired token) or unanswered is tried again with the new
    // token; otherwise the channels would stay silent until the socket happens to reopen.
    if (m_state == State::errored) {
        m_state = State::joining;
        sendJoin();
        return;
    }
    // While joining, nothing is sent; handleReply() compares the tokens once the join is accepted.
    if (m_state != State::joined) return;
    m_joinToken = m_client->accessToken();
    OrderedJsonObject payload;
    payload.insert(QStringLiteral("access_token"), m_joinToken);
    m_client->push(
        m_topic, QStringLiteral("access_token"), payload, m_client->nextRef(), m_joinRef);
}

void RealtimeTopic::handleFrame(
    const QString &event, const QJsonObject &payload, const QString &ref)
{
    if (event == QLatin1String("phx_reply")) {
        handleReply(payload, ref);
    } else if (event == QLatin1String("broadcast")) {
        handleBroadcast(payload);
    } else if (event == QLatin1String("phx_close")) {
        if (m_state == State::idle || m_state == State::closed) return;
        // The server ended the membership: every channel hears it once and listens no more,
        // as a channel that was left; a channel that subscribes again makes a new join.
        m_joinSent = false;
        m_pendingJoinRef.clear();
        m_joinTimer.stop();
        m_state = State::closed;
        // The list is emptied before anyone is told, so a channel that subscribes again from its
        // status slot is added to the new list and starts a new join.
        const QList<QPointer<RealtimeChannel>> closed = guarded(std::exchange(m_listeners, {}));
        for (const QPointer<RealtimeChannel> &channel : closed)
            if (channel) channel->report(RealtimeChannel::Status::closed);
    } else if (event == QLatin1String("phx_error")) {
        // A repeated error, or one after the topic was left, changes nothing and is not reported.
        if (m_state != State::joining && m_state != State::joined) return;
        m_joinSent = false;
        m_pendingJoinRef.clear();
        m_joinTimer.stop();
        m_state = State::errored;
        report(RealtimeChannel::Status::channelError);
    }
}

void RealtimeTopic::handleReply(const QJsonObject &payload, const QString &ref)
{
    // Replies to leaves and token updates carry other refs and end here. A timed-out join keeps
    // its pending ref, so a late "ok" still makes the topic joined unless a newer join or a leave
    // has replaced it.
    if (ref.isEmpty() || ref != m_pendingJoinRef) return;
    const QJsonValue status = payload.value(QLatin1String("status"));
    if (status == QJsonValue(QStringLiteral("ok"))) {
        m_pendingJoinRef.clear();
        m_joinTimer.stop();
        m_state = State::joined;
        // Resets the back-off before any slot runs, so a slot that causes a loss already starts
        // from the first step.
        m_client->channelJoined();
        // The slots may leave, remove channels or lose the socket, hence the state and listeners
        // are tested again below.
        report(RealtimeChannel::Status::subscribed);
        // The token may have changed while the join was on its way.
        if (m_state == State::joined && !m_listeners.isEmpty()
            && m_joinToken != m_client->accessToken())
            accessTokenChanged();
    } else if (status == QJsonValue(QStringLiteral("error"))) {
        m_pendingJoinRef.clear();
        m_joinSent = false;
        m_joinTimer.stop();
        m_state = State::errored;
        // A missing or non-object response reads as an empty object, so the reason simply becomes
        // empty.
        const QJsonValue reason
            = payload.value(QLatin1String("response")).toObject().value(QLatin1String("reason"));
        report(RealtimeChannel::Status::channelError,
            reason.isString() ? reason.toString() : QString());
    }
}

void RealtimeTopic::handleBroadcast(const QJsonObject &payload)
{
    if (m_state != State::joined) return;
    const std::optional<RealtimeBroadcast> broadcast = readRealtimeBroadcast(payload);
    if (!broadcast) return;
    // A handler may remove channels or add new ones: those that joined since wait for the next.
    for (const QPointer<RealtimeChannel> &channel : guarded(m_listeners)) {
        // An earlier handler may have left the topic or lost the connection; the remaining
        // channels then get nothing.
        if (m_state != State::joined) return;
        if (channel && isListening(channel))
            channel->deliver(broadcast->event, broadcast->delivered);
    }
}

void RealtimeTopic::joinTimedOut()
{
    // The listeners and the pending ref stay, so the join can still be answered late or be tried
    // again.
    if (m_state != State::joining) return;
    m_state = State::errored;
    report(RealtimeChannel::Status::timedOut);
}

void RealtimeTopic::confirmLater(RealtimeChannel *channel)
{
    // Not from inside subscribe(): its caller may not be ready for a status slot yet.
    const QPointer<RealtimeTopic> self(this);
    const QPointer<RealtimeChannel> target(channel);
    // Marks the join being confirmed. If the topic was rejoined before the timer fires, the refs
    // differ and the channel is not told twice.
    const QString joinRef = m_joinRef;
    // Runs on the next pass of the event loop; with the channel as context, the call is dropped if
    // the channel is destroyed first.
    QTimer::singleShot(0, channel, [self, target, joinRef] {
        // A rejoin since then reports subscribed to every listener itself.
        if (!self || !target || !self->isListening(target) || !self->isJoined()
            || self->m_joinRef != joinRef)
            return;
        target->report(RealtimeChannel::Status::subscribed);
    });
}

void RealtimeTopic::report(RealtimeChannel::Status status, const QString &reason)
{
    // The listener test is repeated for each channel, because an earlier slot may have made a
    // later one stop listening.
    for (const QPointer<RealtimeChannel> &channel : guarded(m_listeners))
        if (channel && isListening(channel)) channel->report(status, reason);
}
