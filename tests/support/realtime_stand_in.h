// An in-process realtime service for tests: a plain websocket server on 127.0.0.1 that answers
// joins and heartbeats as scripted, records every frame, pushes frames and drops sockets. As
// the service does, it keeps only the newest join of a topic on a connection: a join of a
// topic already joined there first closes the older channel with phx_close.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QWebSocketServer>

class QWebSocket;

class RealtimeStandIn : public QObject
{
    Q_OBJECT
public:
    enum class JoinAnswer { ok, error, none, dropSocket };
    Q_ENUM(JoinAnswer)

    // Listens at once on a free port of 127.0.0.1.
    explicit RealtimeStandIn(QObject *parent = nullptr);
    ~RealtimeStandIn() override;

    // The project address to give the client: http://127.0.0.1:<port>
    QUrl projectUrl() const;

    // How joins are answered from now on: an ok reply, an error reply with `reason`, no reply,
    // or the socket dropped as soon as the join arrives.
    void setJoinAnswer(JoinAnswer answer, const QString &reason = {});
    // Joins carrying this access token are refused with `reason`, whatever the join answer
    // (as the service refuses an expired token).
    void refuseToken(const QString &token, const QString &reason)
    {
        m_refusedTokens.insert(token, reason);
    }
    void setAnswersHeartbeats(bool answers) { m_answersHeartbeats = answers; }
    // Refused attempts are accepted and closed at once, before the websocket handshake.
    void setRefusesConnections(bool refuses) { m_refuses = refuses; }

    // Every text frame received, in order; a frame that is not a JSON object is kept as
    // {"unparsed": <text>}.
    QList<QJsonObject> frames() const { return m_frames; }
    QList<QJsonObject> framesWithEvent(const QString &event) const;
    void clearFrames() { m_frames.clear(); }
    // The request address of every websocket accepted, in order.
    QList<QUrl> connectionUrls() const { return m_connectionUrls; }
    int openConnections() const;
    // When each refused attempt came in, in ms since the stand-in started.
    QList<qint64> refusedAt() const { return m_refusedAt; }
    // When each websocket was accepted, in ms since the stand-in started.
    QList<qint64> connectedAt() const { return m_connectedAt; }
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    // How many channels a newer join of their topic on the same connection has closed.
    int closedByNewerJoin() const { return m_closedByNewerJoin; }

    // Sent to every open connection.
    void pushBroadcast(const QString &topic, const QString &event, const QJsonObject &payload);
    void pushFrame(const QJsonObject &frame);
    void pushText(const QString &text);
    void pushBinary(const QByteArray &data);
    void pushClose(const QString &topic, const QString &joinRef);
    void pushError(const QString &topic, const QString &joinRef);
    // Aborts every open connection without a closing handshake.
    void dropConnections();

Q_SIGNALS:
    void frameReceived(const QJsonObject &frame);

private:
    void acceptTcp();
    void acceptWebSocket();
    void textReceived(QWebSocket *socket, const QString &text);
    void reply(QWebSocket *socket, const QJsonObject &frame, const QJsonObject &payload);
    void sendClose(QWebSocket *socket, const QJsonValue &topic, const QJsonValue &joinRef);

    QTcpServer m_tcp;
    QWebSocketServer m_server;
    QList<QPointer<QWebSocket>> m_sockets;
    // Per connection, the join ref of each topic joined there.
    QHash<QWebSocket *, QHash<QString, QJsonValue>> m_joined;
    int m_closedByNewerJoin = 0;
    QList<QJsonObject> m_frames;
    QList<QUrl> m_connectionUrls;
    QList<qint64> m_refusedAt;
    QList<qint64> m_connectedAt;
    QElapsedTimer m_clock;
    JoinAnswer m_joinAnswer = JoinAnswer::ok;
    QString m_joinErrorReason;
    QHash<QString, QString> m_refusedTokens;
    bool m_answersHeartbeats = true;
    bool m_refuses = false;
};
