// One view of a realtime broadcast topic: its handlers, the statuses it hears and its leave.
// Channels of one topic share the topic's single private join on the connection.
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class RealtimeClient;
class RealtimeTopic;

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
    QString topic() const { return m_topicName; }
    // Subscribed, and the topic's join accepted.
    bool isJoined() const;
    // The ref of the topic's latest join (empty before the first one); later pushes carry it.
    QString joinRef() const;

    // Handlers for one event name run in the order they were added.
    void onBroadcast(const QString &event, BroadcastHandler handler);

    // Listens to the topic, joining it as a private channel with the client's current access
    // token unless another channel of the topic already holds or awaits that join; the socket
    // opens on the first join. Each successful join, rejoins included, reports subscribed, and
    // so does subscribing to a topic already joined. A refused or timed-out join is tried again
    // when the socket reopens, the access token changes or a channel subscribes again.
    void subscribe();
    // Stops listening and reports closed; the last channel of the topic to stop sends
    // phx_leave. The channel no longer rejoins.
    void unsubscribe();

Q_SIGNALS:
    // `reason` is the server's reason for a refused join, otherwise empty.
    void statusChanged(RealtimeChannel::Status status, const QString &reason);

private:
    friend class RealtimeClient;
    friend class RealtimeTopic;

    RealtimeChannel(const QString &name, RealtimeTopic *topic, RealtimeClient *client);

    // Called by the client: hears nothing more; the client then releases it from its topic.
    void detach();
    bool isRemoved() const { return m_removed; }
    RealtimeTopic *sharedTopic() const;

    // Called by the topic.
    void deliver(const QString &event, const QJsonObject &payload);
    void report(Status status, const QString &reason = {});

    // Gone once the last channel of the topic is removed.
    QPointer<RealtimeTopic> m_topic;
    QString m_name;
    QString m_topicName;
    bool m_removed = false;
    QHash<QString, QList<BroadcastHandler>> m_handlers;
};
