// The realtime connection: one websocket shared by every broadcast channel, with heartbeat,
// reconnect back-off and the access token the channels join with.
#pragma once

#include "supabase/client/supabase_config.h"
#include "supabase/client/supabase_timings.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class OrderedJsonObject;
class QWebSocket;
class RealtimeChannel;
class RealtimeTopic;

class RealtimeClient : public QObject
{
    Q_OBJECT
public:
    // Nothing is sent until the first channel joins. An http:// project address gives ws://.
    explicit RealtimeClient(
        const SupabaseConfig &config, SupabaseTimings timings = {}, QObject *parent = nullptr);
    ~RealtimeClient() override;

    // wss://<host>/realtime/v1/websocket?apikey=<anonymous key>&vsn=1.0.0
    QUrl socketUrl() const { return m_socketUrl; }
    const SupabaseTimings &timings() const { return m_timings; }
    bool isConnected() const;

    // A new channel with the topic "realtime:" + name, owned by this client. Channels of one
    // topic share one join of it: the server keeps only the newest join of a topic.
    RealtimeChannel *channel(const QString &name);
    QList<RealtimeChannel *> channels() const { return m_channels; }
    // Forgets the channel, leaving its topic when no other channel listens to it: none of its
    // handlers or statuses run afterwards, and it is deleted once control returns to the
    // event loop. The socket closes with the last channel.
    QCoro::Task<> removeChannel(RealtimeChannel *channel);

    // The token channels join with; an empty one means nobody is signed in (the anonymous key
    // is used). A change is sent to every joined channel.
    void setAccessToken(const QString &token);

    // The wait before reconnect attempt `attempt` (0 = the first after a loss): the back-off
    // steps in order, then the last step again. The count restarts only once a channel has
    // joined, not when the socket merely opens.
    static std::chrono::milliseconds reconnectDelay(const SupabaseTimings &timings, int attempt);

private:
    friend class RealtimeTopic;

    QString nextRef();
    QString accessToken() const;
    void push(const QString &topic, const QString &event, const OrderedJsonObject &payload,
        const QString &ref, const QString &joinRef);
    void ensureConnected();
    // A channel's join was accepted: the connection works, so the back-off starts again.
    void channelJoined();

    void openSocket();
    void closeSocket();
    void socketConnected();
    void socketLost();
    void reconnect();
    void heartbeat();
    void textReceived(const QString &text);
    bool anyTopicWantsJoin() const;
    QList<QPointer<RealtimeTopic>> liveTopics() const;

    QUrl m_socketUrl;
    QString m_anonKey;
    QString m_accessToken;
    SupabaseTimings m_timings;
    QList<RealtimeChannel *> m_channels;
    // One for each topic that has channels, in the order first made.
    QList<RealtimeTopic *> m_topics;
    QWebSocket *m_socket = nullptr;
    qint64 m_lastRef = 0;
    QString m_pendingHeartbeatRef;
    int m_reconnectAttempt = 0;
    QTimer m_heartbeatTimer;
    QTimer m_reconnectTimer;
};
