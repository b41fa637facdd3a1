/*
 * Plays the server side of a Phoenix channel connection on the local machine, for tests of a
 * realtime client. A socket arrives at the TCP listener, where it can be refused, and goes on to
 * the websocket server for the handshake. From then on textReceived() records each frame and
 * answers heartbeats, joins and leaves as the test has configured. The push methods send to every
 * open connection, whatever topics it has joined. Everything runs on the event loop, so a test has
 * to process events for anything to happen.
 */
#include "support/realtime_stand_in.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QWebSocket>

RealtimeStandIn::RealtimeStandIn(QObject *parent)
    : QObject(parent)
    , m_server(QStringLiteral("realtime stand-in"), QWebSocketServer::NonSecureMode)
{
    // Connection and refusal times are milliseconds on this one clock, so they can be compared
    // with each other.
    m_clock.start();
    // Our own TCP listener hands sockets to the websocket server, so that a refusal can happen
    // before the handshake (the client then never counts as connected).
    connect(&m_tcp, &QTcpServer::newConnection, this, &RealtimeStandIn::acceptTcp);
    connect(&m_server, &QWebSocketServer::newConnection, this, &RealtimeStandIn::acceptWebSocket);
    // Port 0 lets the system choose a free port, which projectUrl() reads back; tests running side
    // by side do not collide.
    m_tcp.listen(QHostAddress::LocalHost, 0);
}

RealtimeStandIn::~RealtimeStandIn()
{
    for (const QPointer<QWebSocket> &socket : std::as_const(m_sockets))
        if (socket) {
            // Cuts the signals to this object first, so that closing the sockets does not call
            // back into it during destruction.
            socket->disconnect(this);
            socket->abort();
        }
}

QUrl RealtimeStandIn::projectUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_tcp.serverPort()));
}

void RealtimeStandIn::setJoinAnswer(JoinAnswer answer, const QString &reason)
{
    // Takes effect for joins that arrive from now on. The reason is used only with
    // JoinAnswer::error, and a refused token overrides the answer chosen here.
    m_joinAnswer = answer;
    m_joinErrorReason = reason;
}

QList<QJsonObject> RealtimeStandIn::framesWithEvent(const QString &event) const
{
    QList<QJsonObject> found;
    for (const QJsonObject &frame : m_frames)
        if (frame.value(QLatin1String("event")).toString() == event) found.append(frame);
    return found;
}

int RealtimeStandIn::openConnections() const
{
    int open = 0;
    // Closed sockets stay in the list: the pointer turns null once the socket is deleted, and
    // until then its state tells.
    for (const QPointer<QWebSocket> &socket : m_sockets)
        if (socket && socket->state() == QAbstractSocket::ConnectedState) ++open;
    return open;
}

void RealtimeStandIn::acceptTcp()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket *socket = m_tcp.nextPendingConnection()) {
        if (m_refuses) {
            m_refusedAt.append(m_clock.elapsed());
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_server.handleConnection(socket);
    }
}

void RealtimeStandIn::acceptWebSocket()
{
    while (QWebSocket *socket = m_server.nextPendingConnection()) {
        // The websocket server owns the sockets it hands out; from here they belong to this
        // object.
        socket->setParent(this);
        // The socket, its address and its time are appended together, so one index means the same
        // connection in all three lists.
        m_sockets.append(socket);
        m_connectionUrls.append(socket->requestUrl());
        m_connectedAt.append(m_clock.elapsed());
        connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString &text) { textReceived(socket, text); });
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        // The pointer serves only as a key here, as the socket is already being destroyed. Without
        // the removal, a new socket at the same memory address would inherit the old one's topics.
        connect(socket, &QObject::destroyed, this, [this, socket] { m_joined.remove(socket); });
    }
}

void RealtimeStandIn::textReceived(QWebSocket *socket, const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Text that is not a JSON object is still recorded, under "unparsed". It has no event, so it
    // gets no answer.
    const QJsonObject frame = document.isObject()
        ? document.object()
        : QJsonObject { { QStringLiteral("unparsed"), text } };
    m_frames.append(frame);
    // Emitted before the answer is chosen, so a directly connected slot can still change how this
    // very frame is answered.
    Q_EMIT frameReceived(frame);

    const QString event = frame.value(QLatin1String("event")).toString();
    if (event == QLatin1String("heartbeat")) {
        if (m_answersHeartbeats)
            reply(socket, frame,
                { { QStringLiteral("status"), QStringLiteral("ok") },
                    { QStringLiteral("response"), QJsonObject() } });
    } else if (event == QLatin1String("phx_join")) {
        const QString topic = frame.value(QLatin1String("topic")).toString();
        QHash<QString, QJsonValue> &joined = m_joined[socket];
        // A second join on a topic closes the first. With "1" joined and "5" arriving, the close
        // for "1" goes out before any reply to "5". This comes before the token check, so even a
        // join that is then refused ends the older one.
        if (const auto older = joined.constFind(topic); older != joined.constEnd()) {
            const QJsonValue olderRef = older.value();
            joined.erase(older);
            ++m_closedByNewerJoin;
            sendClose(socket, frame.value(QLatin1String("topic")), olderRef);
        }
        const QString token = frame.value(QLatin1String("payload"))
                                  .toObject()
                                  .value(QLatin1String("access_token"))
                                  .toString();
        if (m_refusedTokens.contains(token)) {
            reply(socket, frame,
                { { QStringLiteral("status"), QStringLiteral("error") },
                    { QStringLiteral("response"),
                        QJsonObject {
                            { QStringLiteral("reason"), m_refusedTokens.value(token) } } } });
            return;
        }
        switch (m_joinAnswer) {
        case JoinAnswer::ok:
            // Only an accepted join is remembered. Its join_ref is kept so that a newer join can
            // close it and a leave can be matched to it.
            joined.insert(topic, frame.value(QLatin1String("join_ref")));
            reply(socket, frame,
                { { QStringLiteral("status"), QStringLiteral("ok") },
                    { QStringLiteral("response"),
                        QJsonObject { { QStringLiteral("postgres_changes"), QJsonArray() } } } });
            break;
        case JoinAnswer::error:
            reply(socket, frame,
                { { QStringLiteral("status"), QStringLiteral("error") },
                    { QStringLiteral("response"),
                        QJsonObject { { QStringLiteral("reason"), m_joinErrorReason } } } });
            break;
        // The client gets no reply at all, as when a server hangs.
        case JoinAnswer::none:
            break;
        case JoinAnswer::dropSocket:
            // The connection ends without a reply or a closing handshake.
            socket->abort();
            break;
        }
    } else if (event == QLatin1String("phx_leave")) {
        // As the real service does: the leave is confirmed, then the channel is closed.
        const QString topic = frame.value(QLatin1String("topic")).toString();
        QHash<QString, QJsonValue> &joined = m_joined[socket];
        // A late leave must not end a newer join: if "5" has replaced "1", a leave for "1" is
        // confirmed and closed as "1" while "5" stays joined.
        if (joined.value(topic) == frame.value(QLatin1String("join_ref"))) joined.remove(topic);
        reply(socket, frame,
            { { QStringLiteral("status"), QStringLiteral("ok") },
                { QStringLiteral("response"), QJsonObject() } });
        sendClose(
            socket, frame.value(QLatin1String("topic")), frame.value(QLatin1String("join_ref")));
    }
}

void RealtimeStandIn::sendClose(
    QWebSocket *socket, const QJsonValue &topic, const QJsonValue &joinRef)
{
    // Both refs carry the join's own ref, which tells the client which of its joins on the topic
    // has ended.
    const QJsonObject close { { QStringLiteral("topic"), topic },
        { QStringLiteral("event"), QStringLiteral("phx_close") },
        { QStringLiteral("payload"), QJsonObject() }, { QStringLiteral("ref"), joinRef },
        { QStringLiteral("join_ref"), joinRef } };
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(close).toJson(QJsonDocument::Compact)));
}

void RealtimeStandIn::reply(
    QWebSocket *socket, const QJsonObject &frame, const QJsonObject &payload)
{
    // The ref is echoed so that the client can match the answer to its request. The join_ref is
    // added below only when the request had one.
    QJsonObject answer { { QStringLiteral("topic"), frame.value(QLatin1String("topic")) },
        { QStringLiteral("event"), QStringLiteral("phx_reply") },
        { QStringLiteral("payload"), payload },
        { QStringLiteral("ref"), frame.value(QLatin1String("ref")) } };
    if (frame.contains(QLatin1String("join_ref")))
        answer.insert(QStringLiteral("join_ref"), frame.value(QLatin1String("join_ref")));
    socket->sendTextMessage(
        QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
}

void RealtimeStandIn::pushBroadcast(
    const QString &topic, const QString &event, const QJsonObject &payload)
{
    // The frame's own event is "broadcast"; the event name and data given by the caller sit one
    // level deeper, inside the payload. The ref is null because this answers no request.
    pushFrame({ { QStringLiteral("topic"), topic },
        { QStringLiteral("event"), QStringLiteral("broadcast") },
        { QStringLiteral("payload"),
            QJsonObject { { QStringLiteral("type"), QStringLiteral("broadcast") },
                { QStringLiteral("event"), event }, { QStringLiteral("payload"), payload } } },
        { QStringLiteral("ref"), QJsonValue::Null } });
}

void RealtimeStandIn::pushFrame(const QJsonObject &frame)
{
    pushText(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

// The text goes out unchecked, so a test can also send malformed JSON.
void RealtimeStandIn::pushText(const QString &text)
{
    for (const QPointer<QWebSocket> &socket : std::as_const(m_sockets))
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            socket->sendTextMessage(text);
}

void RealtimeStandIn::pushBinary(const QByteArray &data)
{
    for (const QPointer<QWebSocket> &socket : std::as_const(m_sockets))
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            socket->sendBinaryMessage(data);
}

void RealtimeStandIn::pushClose(const QString &topic, const QString &joinRef)
{
    // Unlike sendClose(), this reaches every open connection. It leaves m_joined as it is, so a
    // later join on the topic still counts as replacing the older one.
    pushFrame({ { QStringLiteral("topic"), topic },
        { QStringLiteral("event"), QStringLiteral("phx_close") },
        { QStringLiteral("payload"), QJsonObject() }, { QStringLiteral("ref"), joinRef },
        { QStringLiteral("join_ref"), joinRef } });
}

void RealtimeStandIn::pushError(const QString &topic, const QString &joinRef)
{
    pushFrame({ { QStringLiteral("topic"), topic },
        { QStringLiteral("event"), QStringLiteral("phx_error") },
        { QStringLiteral("payload"), QJsonObject() }, { QStringLiteral("ref"), joinRef },
        { QStringLiteral("join_ref"), joinRef } });
}

void RealtimeStandIn::dropConnections()
{
    // The listener stays open, so a client can connect again at once unless refusals are switched
    // on.
    for (const QPointer<QWebSocket> &socket : std::as_const(m_sockets))
        if (socket) socket->abort();
}
