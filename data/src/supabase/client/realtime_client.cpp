/*
 * Runs one websocket for all topics and routes each incoming frame to its topic by name and join
 * ref. Topics ask for the connection through ensureConnected(); once it opens they are told to
 * send their joins, and when it is lost they are told after the next attempt has been scheduled.
 * m_socket is the shared state: null means no connection is open or opening, and it is cleared
 * before a socket is torn down so that late or repeated signals find nothing to do. Calls that can
 * run foreign slots walk a guarded copy of the topics.
 */
#include "supabase/client/realtime_client.h"

#include "ordered_json.h"
#include "supabase/client/realtime_channel.h"
#include "supabase/client/realtime_frame.h"
#include "supabase/client/realtime_topic.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrlQuery>
#include <QWebSocket>
#include <algorithm>

Q_LOGGING_CATEGORY(lcRealtime, "tandrel.realtime")

namespace {

// Qt drops the connection on a message larger than this rather than buffering it.
constexpr quint64 maxMessageBytes = 16 * 1024 * 1024;
// How long a closing handshake may take before closeSocket() aborts the socket.
constexpr int closeGraceMs = 2000;

// Copies the project address, so host and port stay. A path of "/base//" loses its slashes and
// becomes "/base/realtime/v1/websocket".
QUrl realtimeUrl(const QUrl &projectUrl, const QString &anonKey)
{
    QUrl url = projectUrl;
    url.setScheme(projectUrl.scheme() == QLatin1String("http") ? QStringLiteral("ws")
                                                               : QStringLiteral("wss"));
    QString path = projectUrl.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/realtime/v1/websocket"));
    // The key is percent-encoded first, so a "&" or "+" in it cannot split or alter the query;
    // strict mode then takes the text as already encoded.
    url.setQuery(QStringLiteral("apikey=") + QString::fromLatin1(QUrl::toPercentEncoding(anonKey))
            + QStringLiteral("&vsn=1.0.0"),
        QUrl::StrictMode);
    url.setFragment(QString());
    return url;
}

} // namespace

RealtimeClient::RealtimeClient(
    const SupabaseConfig &config, SupabaseTimings timings, QObject *parent)
    : QObject(parent)
    , m_socketUrl(realtimeUrl(config.projectUrl, config.anonKey))
    , m_anonKey(config.anonKey)
    , m_timings(std::move(timings))
{
    m_heartbeatTimer.setInterval(m_timings.heartbeatPeriod);
    connect(&m_heartbeatTimer, &QTimer::timeout, this, &RealtimeClient::heartbeat);
    m_reconnectTimer.setSingleShot(true);
    // Qt's default coarse timer may be off by about 5%, which would blur the back-off steps.
    m_reconnectTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &RealtimeClient::reconnect);
}

RealtimeClient::~RealtimeClient()
{
    // The socket is a child: without this its last signals would reach a half-destroyed client.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

bool RealtimeClient::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

RealtimeChannel *RealtimeClient::channel(const QString &name)
{
    // The prefixed name is the key that finds the topic here and in textReceived(), so two
    // channels of one name get the same topic object.
    const QString topicName = QStringLiteral("realtime:") + name;
    const auto found = std::find_if(m_topics.cbegin(), m_topics.cend(),
        [&](const RealtimeTopic *topic) { return topic->topic() == topicName; });
    RealtimeTopic *topic = found != m_topics.cend() ? *found : nullptr;
    if (!topic) {
        topic = new RealtimeTopic(topicName, this);
        m_topics.append(topic);
    }
    // Paired with release() in removeChannel(): the topic stays until its last channel is removed,
    // even while none of them listens.
    topic->attach();
    auto *channel = new RealtimeChannel(name, topic, this);
    m_channels.append(channel);
    return channel;
}

QCoro::Task<> RealtimeClient::removeChannel(RealtimeChannel *channel)
{
    // A null, foreign or already removed channel is ignored, so removing twice does no harm.
    // Nothing here suspends, so the whole removal runs within the call.
    if (!channel || !m_channels.contains(channel)) co_return;
    m_channels.removeOne(channel);
    channel->detach();
    // release() may write a leave frame, so it must come before the socket is closed below. When
    // it returns true no channel is left and the topic goes too.
    if (RealtimeTopic *topic = channel->sharedTopic(); topic && topic->release(channel)) {
        m_topics.removeOne(topic);
        topic->deleteLater();
    }
    // Deferred because the removal may come from one of this channel's own handlers or status
    // slots, which is still on the stack.
    channel->deleteLater();
    if (m_channels.isEmpty()) closeSocket();
    co_return;
}

void RealtimeClient::setAccessToken(const QString &token)
{
    // Compares the tokens in effect, not the stored ones: going from an empty token to one equal
    // to the anonymous key changes nothing and sends nothing.
    const QString previous = accessToken();
    m_accessToken = token;
    if (accessToken() == previous) return;
    for (const QPointer<RealtimeTopic> &topic : liveTopics())
        if (topic && !topic->isReleased()) topic->accessTokenChanged();
}

std::chrono::milliseconds RealtimeClient::reconnectDelay(
    const SupabaseTimings &timings, int attempt)
{
    // An empty schedule must not turn into a reconnect loop without pause.
    if (timings.reconnectBackoff.isEmpty()) return std::chrono::milliseconds(10000);
    const qsizetype last = timings.reconnectBackoff.size() - 1;
    // With three steps, attempts 0, 1 and 2 take steps 0, 1 and 2, and attempt 7 is clamped to
    // step 2; a negative attempt takes step 0.
    return timings.reconnectBackoff.at(std::clamp<qsizetype>(attempt, 0, last));
}

QString RealtimeClient::nextRef()
{
    // Refs come from one counter for all topics and heartbeats, starting at "1", and are not reset
    // on a new socket, so a ref never names two messages of this client.
    return QString::number(++m_lastRef);
}

QString RealtimeClient::accessToken() const
{
    return m_accessToken.isEmpty() ? m_anonKey : m_accessToken;
}

void RealtimeClient::push(const QString &topic, const QString &event,
    const OrderedJsonObject &payload, const QString &ref, const QString &joinRef)
{
    // Without a connection the message is dropped, not queued; topics that want a join send a
    // fresh one from socketOpened().
    if (!isConnected()) return;
    OrderedJsonObject frame;
    frame.insert(QStringLiteral("topic"), topic)
        .insert(QStringLiteral("event"), event)
        .insert(QStringLiteral("payload"), payload)
        .insert(QStringLiteral("ref"), ref);
    if (!joinRef.isEmpty()) frame.insert(QStringLiteral("join_ref"), joinRef);
    m_socket->sendTextMessage(QString::fromUtf8(frame.toJson()));
}

void RealtimeClient::ensureConnected()
{
    // A socket that exists may still be connecting, and a running timer means the back-off is
    // being waited out. Either way the topic gets its join sent when the socket opens.
    if (m_socket || m_reconnectTimer.isActive()) return;
    openSocket();
}

void RealtimeClient::openSocket()
{
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket->setMaxAllowedIncomingMessageSize(maxMessageBytes);
    connect(m_socket, &QWebSocket::connected, this, &RealtimeClient::socketConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &RealtimeClient::socketLost);
    // An error and a disconnect both lead to socketLost(); when one failure raises both, the
    // second call finds m_socket null and returns.
    connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
        &RealtimeClient::socketLost);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &RealtimeClient::textReceived);
    m_socket->open(m_socketUrl);
}

void RealtimeClient::closeSocket()
{
    m_reconnectTimer.stop();
    m_heartbeatTimer.stop();
    m_pendingHeartbeatRef.clear();
    m_reconnectAttempt = 0;
    // Cleared at once, so a channel that subscribes while the old socket is still closing gets a
    // new one.
    QWebSocket *socket = std::exchange(m_socket, nullptr);
    if (!socket) return;
    // Removes just the connections to this client, so the old socket can no longer trigger
    // socketLost() and a reconnect. It must precede the connect below, which is meant to stay.
    socket->disconnect(this);
    // A graceful close lets the leave frames already written reach the server.
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    // The socket is the timer's context: if it closes in time and is deleted, this call is dropped
    // rather than run on a dead pointer.
    QTimer::singleShot(closeGraceMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->close();
}

void RealtimeClient::socketConnected()
{
    // The back-off is not reset here but by the first channel that joins: a server that
    // accepts the socket and refuses or drops every join is not retried once a second.
    m_pendingHeartbeatRef.clear();
    m_heartbeatTimer.start();
    for (const QPointer<RealtimeTopic> &topic : liveTopics()) {
        if (!isConnected()) return; // a status slot may have torn the socket down
        if (topic && !topic->isReleased()) topic->socketOpened();
    }
}

void RealtimeClient::socketLost()
{
    // Taken out first, so isConnected() is already false for the slots that run below, and a
    // second loss signal ends at the next line.
    QWebSocket *socket = std::exchange(m_socket, nullptr);
    if (!socket) return;
    // abort() can emit disconnected itself, which must not come back here.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    m_heartbeatTimer.stop();
    m_pendingHeartbeatRef.clear();
    // Scheduled before the channels hear of it, so a slot that joins waits for the back-off.
    if (anyTopicWantsJoin()) {
        const auto delay = reconnectDelay(m_timings, m_reconnectAttempt);
        // Counted per loss, so failures without an accepted join between them climb the schedule:
        // steps 0, 1, 2 and so on.
        ++m_reconnectAttempt;
        qCInfo(lcRealtime) << "realtime socket lost; reconnecting in" << delay.count() << "ms";
        m_reconnectTimer.start(delay);
    }
    for (const QPointer<RealtimeTopic> &topic : liveTopics())
        if (topic && !topic->isReleased()) topic->socketLost();
}

void RealtimeClient::channelJoined()
{
    m_reconnectAttempt = 0;
}

void RealtimeClient::reconnect()
{
    // The channels may have left while the timer ran; then no socket is opened.
    if (!m_socket && anyTopicWantsJoin()) openSocket();
}

void RealtimeClient::heartbeat()
{
    if (!isConnected()) return;
    if (!m_pendingHeartbeatRef.isEmpty()) {
        // The previous heartbeat is still unanswered: the connection is dead.
        qCInfo(lcRealtime) << "realtime heartbeat unanswered; closing the socket";
        // Treated as a loss rather than a graceful close, since the peer no longer answers and the
        // topics need the reconnect. A silent connection is thus dropped one heartbeat period
        // after the first unanswered beat.
        socketLost();
        return;
    }
    m_pendingHeartbeatRef = nextRef();
    OrderedJsonObject frame;
    frame.insert(QStringLiteral("topic"), QStringLiteral("phoenix"))
        .insert(QStringLiteral("event"), QStringLiteral("heartbeat"))
        .insert(QStringLiteral("payload"), OrderedJsonObject())
        .insert(QStringLiteral("ref"), m_pendingHeartbeatRef);
    // Sent directly, as a heartbeat belongs to the connection and carries no join ref.
    m_socket->sendTextMessage(QString::fromUtf8(frame.toJson()));
}

void RealtimeClient::textReceived(const QString &text)
{
    const std::optional<RealtimeFrame> frame = readRealtimeFrame(text);
    if (!frame) return;

    if (frame->topic == QLatin1String("phoenix")) {
        // Just the reply to the latest heartbeat counts; clearing the ref lets the next beat go
        // out instead of ending the connection.
        if (frame->event == QLatin1String("phx_reply") && !frame->ref.isEmpty()
            && frame->ref == m_pendingHeartbeatRef)
            m_pendingHeartbeatRef.clear();
        return;
    }

    const auto found = std::find_if(m_topics.cbegin(), m_topics.cend(),
        [&](const RealtimeTopic *topic) { return topic->topic() == frame->topic; });
    // Late frames for a topic whose last channel was removed end here.
    if (found == m_topics.cend()) return;
    RealtimeTopic *topic = *found;
    // A frame for an earlier join of this topic (say a close after a rejoin) is stale.
    if (!frame->joinRef.isEmpty() && frame->joinRef != topic->joinRef()) return;
    topic->handleFrame(frame->event, frame->payload, frame->ref);
}

bool RealtimeClient::anyTopicWantsJoin() const
{
    // Errored topics with listeners count as well, so a refused or timed-out join still keeps
    // reconnects going after a loss.
    return std::any_of(m_topics.cbegin(), m_topics.cend(),
        [](const RealtimeTopic *topic) { return topic->wantsJoin(); });
}

QList<QPointer<RealtimeTopic>> RealtimeClient::liveTopics() const
{
    // Status slots and handlers may add or remove channels and topics while we walk them.
    QList<QPointer<RealtimeTopic>> live;
    live.reserve(m_topics.size());
    for (RealtimeTopic *topic : m_topics)
        live.append(topic);
    return live;
}
