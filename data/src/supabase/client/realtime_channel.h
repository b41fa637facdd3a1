// One realtime broadcast channel: its private join, status reports, broadcast handlers and leave.
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class RealtimeClient;

// Made by RealtimeClient::channel(); owned by the client and deleted after removeChannel().
// Hold it through a QPointer when it may outlive its removal.
class RealtimeChannel : public QObject
{
    Q_OBJECT
public:
    enum class Status { subscribed, channelError, timedOut, closed };
    Q_ENUM(Status)

    // Receives the broadcast's own payload (the object under the message's "payload").
    using BroadcastHandler = std::function<void(const QJsonObject &payload)>;

    QString name() const { return m_name; }
    QString topic() const { return m_topic; }
    bool isJoined() const { return m_state == State::joined; }
    // The ref of the latest join (empty before the first one); later pushes carry it.
    QString joinRef() const { return m_joinRef; }

    // Handlers for one event name run in the order they were added.
    void onBroadcast(const QString &event, BroadcastHandler handler);

    // Joins as a private channel with the client's current access token; the socket opens on
    // the first join. Each successful join, rejoins included, reports subscribed. A refused
    // or timed-out join is tried again when the socket reopens or the access token changes.
    void subscribe();
    // Sends phx_leave and reports closed; the channel no longer rejoins.
    void unsubscribe();

Q_SIGNALS:
    // `reason` is the server's reason for a refused join, otherwise empty.
    void statusChanged(RealtimeChannel::Status status, const QString &reason);

private:
    friend class RealtimeClient;

    enum class State { idle, joining, joined, errored, closed };

    RealtimeChannel(const QString &name, RealtimeClient *client);

    // Called by the client.
    void handleFrame(const QString &event, const QJsonObject &payload, const QString &ref);
    void socketOpened();
    void socketLost();
    void accessTokenChanged();
    void detach();
    bool wantsJoin() const;
    bool isRemoved() const { return m_removed; }

    void sendJoin();
    void sendLeave();
    void handleReply(const QJsonObject &payload, const QString &ref);
    void handleBroadcast(const QJsonObject &payload);
    void joinTimedOut();
    void report(Status status, const QString &reason = {});

    RealtimeClient *m_client;
    QString m_name;
    QString m_topic;
    State m_state = State::idle;
    QString m_joinRef;
    // The join still awaiting its reply; a late ok after a time-out still counts.
    QString m_pendingJoinRef;
    // The server may hold our membership (a join went out on the current socket).
    bool m_joinSent = false;
    QString m_joinToken;
    bool m_removed = false;
    QTimer m_joinTimer;
    QHash<QString, QList<BroadcastHandler>> m_handlers;
};
