// The membership of one topic on the realtime connection, shared by every channel of that
// topic: the server keeps only the newest join of a topic on a connection and closes the older
// one, so however many channels listen, one join is held and it is left with the last of them.
#pragma once

#include "supabase/client/realtime_channel.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class RealtimeClient;

// Made and owned by RealtimeClient, one per topic that has channels; reached only from the
// client and its channels.
class RealtimeTopic : public QObject
{
public:
    RealtimeTopic(const QString &topic, RealtimeClient *client);

    QString topic() const { return m_topic; }
    QString joinRef() const { return m_joinRef; }
    bool isJoined() const { return m_state == State::joined; }
    bool isListening(const RealtimeChannel *channel) const;

    // A channel of this topic was made, or removed; true once none is left.
    void attach() { ++m_channels; }
    bool release(RealtimeChannel *channel);
    bool isReleased() const { return m_channels == 0; }

    // The channel wants the membership: joins unless a join is held or on its way. A channel
    // that comes to a joined topic is told subscribed once control returns to the event loop.
    void listen(RealtimeChannel *channel);
    // The channel no longer listens; the last one to go leaves the topic. False when it did
    // not listen.
    bool stopListening(RealtimeChannel *channel);

    // Called by the client.
    void handleFrame(const QString &event, const QJsonObject &payload, const QString &ref);
    void socketOpened();
    void socketLost();
    void accessTokenChanged();
    bool wantsJoin() const;

private:
    enum class State { idle, joining, joined, errored, closed };

    void sendJoin();
    void sendLeave();
    void leave();
    void handleReply(const QJsonObject &payload, const QString &ref);
    void handleBroadcast(const QJsonObject &payload);
    void joinTimedOut();
    void confirmLater(RealtimeChannel *channel);
    // To every channel still listening when its turn comes (a status slot may remove others).
    void report(RealtimeChannel::Status status, const QString &reason = {});

    RealtimeClient *m_client;
    QString m_topic;
    State m_state = State::idle;
    QString m_joinRef;
    // The join still awaiting its reply; a late ok after a time-out still counts.
    QString m_pendingJoinRef;
    // The server may hold our membership (a join went out on the current socket).
    bool m_joinSent = false;
    QString m_joinToken;
    QTimer m_joinTimer;
    int m_channels = 0;
    // In the order they first listened; broadcasts and statuses reach them in that order.
    QList<RealtimeChannel *> m_listeners;
};
