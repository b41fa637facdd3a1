// The realtime client against the in-process stand-in: joins, statuses, broadcasts, token
// changes, heartbeat, reconnect, leave, removal and hostile frames.
#include "clock.h"
#include "supabase/client/file_session_store.h"
#include "supabase/client/realtime_auth_link.h"
#include "supabase/client/realtime_channel.h"
#include "supabase/client/realtime_client.h"
#include "supabase/client/supabase_client.h"
#include "support/hosted_stand_in.h"
#include "support/realtime_stand_in.h"
#include "support/run_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QNetworkProxy>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <array>
#include <functional>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

const QString anonKey = QStringLiteral(
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJyb2xlIjoiYW5vbiJ9.c2lnbmF0dXJlLWZvci10ZXN0cw");
const QString chatName = QStringLiteral("session:8d1f6a52-3c1e-4b8e-9a57-2f4c1d9e0b11:messages");
const QString chatTopic = QStringLiteral("realtime:") + chatName;
const QString inboxName = QStringLiteral("user:4b0c7e21-9d3a-4f6b-8e15-7a2d9c3b6f40:notifications");
const QString inboxTopic = QStringLiteral("realtime:") + inboxName;

SupabaseTimings fastTimings()
{
    SupabaseTimings timings;
    timings.heartbeatPeriod = 60s; // out of the way unless a test is about it
    timings.joinTimeout = 3s;
    timings.reconnectBackoff = { 20ms };
    return timings;
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

QString statusName(RealtimeChannel::Status status)
{
    return QString::fromLatin1(
        QMetaEnum::fromType<RealtimeChannel::Status>().valueToKey(int(status)));
}

// Every status a channel reports, by name, with the reason beside it.
struct StatusLog
{
    QStringList statuses;
    QStringList reasons;

    explicit StatusLog(RealtimeChannel *channel)
    {
        QObject::connect(channel, &RealtimeChannel::statusChanged, channel,
            [this](RealtimeChannel::Status status, const QString &reason) {
                statuses.append(statusName(status));
                reasons.append(reason);
            });
    }
    bool waitFor(int count, int timeoutMs = 5000)
    {
        return waitUntil([&] { return statuses.size() >= count; }, timeoutMs);
    }
};

// Every payload one handler received.
struct Received
{
    QList<QJsonObject> payloads;
    RealtimeChannel::BroadcastHandler handler()
    {
        return [this](const QJsonObject &payload) { payloads.append(payload); };
    }
};

struct Realtime
{
    explicit Realtime(SupabaseTimings timings = fastTimings())
        : client(SupabaseConfig { standIn.projectUrl(), anonKey }, std::move(timings))
    {
    }

    QList<QJsonObject> framesFor(const QString &event, const QString &topic) const
    {
        QList<QJsonObject> found;
        for (const QJsonObject &frame : standIn.framesWithEvent(event))
            if (frame.value(QLatin1String("topic")).toString() == topic) found.append(frame);
        return found;
    }

    RealtimeStandIn standIn;
    RealtimeClient client;
};

QJsonObject joinPayload(const QString &accessToken)
{
    return QJsonObject { { QStringLiteral("config"),
                             QJsonObject { { QStringLiteral("broadcast"),
                                               QJsonObject { { QStringLiteral("ack"), false },
                                                   { QStringLiteral("self"), false } } },
                                 { QStringLiteral("presence"),
                                     QJsonObject { { QStringLiteral("key"), QString() } } },
                                 { QStringLiteral("postgres_changes"), QJsonArray() },
                                 { QStringLiteral("private"), true } } },
        { QStringLiteral("access_token"), accessToken } };
}

QJsonObject chatMessage(const QString &id, const QString &body)
{
    return QJsonObject { { QStringLiteral("id"), id },
        { QStringLiteral("session_id"), QStringLiteral("8d1f6a52-3c1e-4b8e-9a57-2f4c1d9e0b11") },
        { QStringLiteral("sender_id"), QStringLiteral("4b0c7e21-9d3a-4f6b-8e15-7a2d9c3b6f40") },
        { QStringLiteral("body"), body },
        { QStringLiteral("sent_at"), QStringLiteral("2025-03-01T09:30:00+00:00") } };
}

QString text(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

int refNumber(const QJsonObject &frame)
{
    return frame.value(QLatin1String("ref")).toString().toInt();
}

} // namespace

class SupabaseRealtimeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void socketAddressFollowsTheProjectAddress_data();
    void socketAddressFollowsTheProjectAddress();
    void nothingIsSentBeforeTheFirstJoin();
    void joinFrameIsPrivateWithTheAccessToken_data();
    void joinFrameIsPrivateWithTheAccessToken();
    void joinAnswerDecidesTheStatus_data();
    void joinAnswerDecidesTheStatus();
    void socketDyingMidJoinReportsChannelErrorThenRejoins();
    void destroyingTheClientMidJoinIsSafe();

    void broadcastsReachTheHandlerOfTheirEventWithTheInnerPayload();
    void broadcastWithoutInnerPayloadIsPassedWhole();

    void tokenChangeIsSentToEveryJoinedChannel();
    void tokenChangedDuringAJoinFollowsTheJoinReply();
    void refusedJoinIsTriedAgainWithTheNextToken_data();
    void refusedJoinIsTriedAgainWithTheNextToken();

    void heartbeatsCountUpAndKeepAnAnsweredSocket();
    void unansweredHeartbeatClosesTheSocketAndRejoins();
    void droppedSocketReconnectsAndRejoinsWithTheCurrentToken();
    void reconnectDelayFollowsTheSchedule_data();
    void reconnectDelayFollowsTheSchedule();
    void reconnectWaitsLongerAfterEachFailedAttempt();
    void socketThatDropsEveryJoinKeepsTheBackoffGrowing();

    void leaveSendsPhxLeaveAndReportsClosedOnce();
    void serverEventOnAChannel_data();
    void serverEventOnAChannel();
    void removedChannelHearsNothingMore();
    void removingAChannelInsideItsHandlerStopsTheRemainingHandlers();
    void removingTheLastChannelClosesTheSocket();

    void channelsOfOneTopicShareOneJoin_data();
    void channelsOfOneTopicShareOneJoin();
    void sharedJoinEndsAlikeForEveryChannel_data();
    void sharedJoinEndsAlikeForEveryChannel();

    void garbageFramesAreIgnored_data();
    void garbageFramesAreIgnored();

    void signInAndSignOutReachTheJoinedChannels();
    void attachedRealtimeBelongsToTheServiceAndFollowsItsToken();
};

void SupabaseRealtimeTest::initTestCase()
{
    // A proxy from the environment must not divert loopback traffic.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

void SupabaseRealtimeTest::socketAddressFollowsTheProjectAddress_data()
{
    QTest::addColumn<QString>("projectUrl");
    QTest::addColumn<QString>("expected");
    const QString query
        = QStringLiteral("/realtime/v1/websocket?apikey=") + anonKey + QStringLiteral("&vsn=1.0.0");
    QTest::newRow("https becomes wss")
        << "https://abcdefgh.supabase.co" << QStringLiteral("wss://abcdefgh.supabase.co") + query;
    QTest::newRow("trailing slash")
        << "https://abcdefgh.supabase.co/" << QStringLiteral("wss://abcdefgh.supabase.co") + query;
    QTest::newRow("http becomes ws with its port")
        << "http://127.0.0.1:54321" << QStringLiteral("ws://127.0.0.1:54321") + query;
}

void SupabaseRealtimeTest::socketAddressFollowsTheProjectAddress()
{
    QFETCH(QString, projectUrl);
    QFETCH(QString, expected);
    RealtimeClient client(SupabaseConfig { QUrl(projectUrl), anonKey });
    QCOMPARE(client.socketUrl().toString(QUrl::FullyEncoded), expected);
}

void SupabaseRealtimeTest::nothingIsSentBeforeTheFirstJoin()
{
    Realtime realtime;
    RealtimeChannel *channel = realtime.client.channel(chatName);
    Received received;
    channel->onBroadcast(QStringLiteral("new_message"), received.handler());
    realtime.client.setAccessToken(QStringLiteral("user-access-token"));
    // Kept: nothing more may reach the stand-in or the log meanwhile.
    QTest::qWait(100);
    QVERIFY(realtime.standIn.connectionUrls().isEmpty());
    QVERIFY(realtime.standIn.refusedAt().isEmpty());

    channel->subscribe();
    QVERIFY(waitUntil([&] { return realtime.standIn.connectionUrls().size() == 1; }));
    const QUrl url = realtime.standIn.connectionUrls().first();
    QCOMPARE(url.path(), QStringLiteral("/realtime/v1/websocket"));
    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue(QStringLiteral("apikey"), QUrl::FullyDecoded), anonKey);
    QCOMPARE(query.queryItemValue(QStringLiteral("vsn")), QStringLiteral("1.0.0"));
    QCOMPARE(query.queryItems().size(), 2);
}

void SupabaseRealtimeTest::joinFrameIsPrivateWithTheAccessToken_data()
{
    QTest::addColumn<QString>("userToken");
    QTest::addColumn<QString>("sentToken");
    QTest::newRow("signed in: the user's token") << "user-access-token"
                                                 << "user-access-token";
    QTest::newRow("nobody signed in: the anonymous key") << "" << anonKey;
}

void SupabaseRealtimeTest::joinFrameIsPrivateWithTheAccessToken()
{
    QFETCH(QString, userToken);
    QFETCH(QString, sentToken);
    Realtime realtime;
    realtime.client.setAccessToken(userToken);
    RealtimeChannel *channel = realtime.client.channel(chatName);
    QCOMPARE(channel->topic(), chatTopic);
    StatusLog log(channel);
    channel->subscribe();
    QVERIFY(log.waitFor(1));

    const QJsonObject expected { { QStringLiteral("topic"), chatTopic },
        { QStringLiteral("event"), QStringLiteral("phx_join") },
        { QStringLiteral("payload"), joinPayload(sentToken) },
        { QStringLiteral("ref"), QStringLiteral("1") },
        { QStringLiteral("join_ref"), QStringLiteral("1") } };
    QCOMPARE(realtime.standIn.frames().size(), 1);
    QCOMPARE(realtime.standIn.frames().first(), expected);
    QCOMPARE(log.statuses, QStringList { QStringLiteral("subscribed") });
    QVERIFY(channel->isJoined());
}

void SupabaseRealtimeTest::joinAnswerDecidesTheStatus_data()
{
    QTest::addColumn<RealtimeStandIn::JoinAnswer>("answer");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("joined");
    const QString refusal
        = QStringLiteral(
              "Unauthorized: You do not have permissions to read from this Channel topic: ")
        + chatName;
    QTest::newRow("ok reply: subscribed")
        << RealtimeStandIn::JoinAnswer::ok << QString() << "subscribed" << true;
    QTest::newRow("error reply: channel error with the reason")
        << RealtimeStandIn::JoinAnswer::error << refusal << "channelError" << false;
    QTest::newRow("no reply: timed out")
        << RealtimeStandIn::JoinAnswer::none << QString() << "timedOut" << false;
}

void SupabaseRealtimeTest::joinAnswerDecidesTheStatus()
{
    QFETCH(RealtimeStandIn::JoinAnswer, answer);
    QFETCH(QString, reason);
    QFETCH(QString, status);
    QFETCH(bool, joined);
    SupabaseTimings timings = fastTimings();
    // Short where the time-out is the answer; long enough elsewhere that a reply slowed by a
    // loaded machine still comes before it.
    const bool timesOut = status == QLatin1String("timedOut");
    timings.joinTimeout = timesOut ? 150ms : 1000ms;
    Realtime realtime(timings);
    realtime.standIn.setJoinAnswer(answer, reason);
    RealtimeChannel *channel = realtime.client.channel(chatName);
    StatusLog log(channel);
    QElapsedTimer clock;
    clock.start();
    channel->subscribe();
    QVERIFY(log.waitFor(1));
    if (timesOut) QVERIFY(clock.elapsed() >= 140);

    // A reply stops the join clock: nothing more is reported once the time-out has passed.
    QTest::qWait(int(timings.joinTimeout.count()) + 150);
    QCOMPARE(log.statuses, QStringList { status });
    QCOMPARE(log.reasons, QStringList { reason });
    QCOMPARE(channel->isJoined(), joined);
    QCOMPARE(realtime.standIn.framesWithEvent(QStringLiteral("phx_join")).size(), 1);
}

void SupabaseRealtimeTest::socketDyingMidJoinReportsChannelErrorThenRejoins()
{
    Realtime realtime;
    realtime.standIn.setJoinAnswer(RealtimeStandIn::JoinAnswer::dropSocket);
    RealtimeChannel *channel = realtime.client.channel(chatName);
    StatusLog log(channel);
    channel->subscribe();
    QVERIFY(log.waitFor(1));
    QCOMPARE(log.statuses.first(), QStringLiteral("channelError"));
    QCOMPARE(log.reasons.first(), QString());

    realtime.standIn.setJoinAnswer(RealtimeStandIn::JoinAnswer::ok);
    QVERIFY(waitUntil([&] { return channel->isJoined(); }));
    QCOMPARE(log.statuses.last(), QStringLiteral("subscribed"));
    QVERIFY(log.statuses.size() >= 2);
    QVERIFY(!log.statuses.contains(QStringLiteral("timedOut")));
}

void SupabaseRealtimeTest::destroyingTheClientMidJoinIsSafe()
{
    RealtimeStandIn standIn;
    standIn.setJoinAnswer(RealtimeStandIn::JoinAnswer::none);
    auto client = std::make_unique<RealtimeClient>(
        SupabaseConfig { standIn.projectUrl(), anonKey }, fastTimings());
    QPointer<RealtimeChannel> channel = client->channel(chatName);
    channel->subscribe();
    QVERIFY(
        waitUntil([&] { return !standIn.framesWithEvent(QStringLiteral("phx_join")).isEmpty(); }));
    client.reset();
    QVERIFY(channel.isNull());
    QVERIFY(waitUntil([&] { return standIn.openConnections() == 0; }));
}

void SupabaseRealtimeTest::broadcastsReachTheHandlerOfTheirEventWithTheInnerPayload()
{
    Realtime realtime;
    RealtimeChannel *chat = realtime.client.channel(chatName);
    RealtimeChannel *inbox = realtime.client.channel(inboxName);
    Received messages, secondMessages, notifications, chatNotifications;
    chat->onBroadcast(QStringLiteral("new_message"), messages.handler());
    chat->onBroadcast(QStringLiteral("new_message"), secondMessages.handler());
    chat->onBroadcast(QStringLiteral("new_notification"), chatNotifications.handler());
    inbox->onBroadcast(QStringLiteral("new_notification"), notifications.handler());
    chat->subscribe();
    inbox->subscribe();
    QVERIFY(waitUntil([&] { return chat->isJoined() && inbox->isJoined(); }));

    const QJsonObject first = chatMessage(
        QStringLiteral("m-1"), QStringLiteral("C++ \"quoted\", (a,b) \\ Grüße — 12+00:00"));
    const QJsonObject second = chatMessage(QStringLiteral("m-2"), QStringLiteral("second"));
    const QJsonObject notification { { QStringLiteral("id"), QStringLiteral("n-1") } };
    realtime.standIn.pushBroadcast(chatTopic, QStringLiteral("new_message"), first);
    realtime.standIn.pushBroadcast(chatTopic, QStringLiteral("typing"), first);
    realtime.standIn.pushBroadcast(
        QStringLiteral("realtime:session:other:messages"), QStringLiteral("new_message"), first);
    realtime.standIn.pushBroadcast(inboxTopic, QStringLiteral("new_notification"), notification);
    realtime.standIn.pushBroadcast(chatTopic, QStringLiteral("new_message"), second);
    QVERIFY(waitUntil([&] { return messages.payloads.size() == 2; }));

    QCOMPARE(messages.payloads, (QList<QJsonObject> { first, second }));
    QCOMPARE(secondMessages.payloads, (QList<QJsonObject> { first, second }));
    QCOMPARE(notifications.payloads, QList<QJsonObject> { notification });
    QVERIFY(chatNotifications.payloads.isEmpty());
}

void SupabaseRealtimeTest::broadcastWithoutInnerPayloadIsPassedWhole()
{
    // The message reader then sees a malformed message and reloads instead of losing it.
    Realtime realtime;
    RealtimeChannel *chat = realtime.client.channel(chatName);
    Received messages;
    chat->onBroadcast(QStringLiteral("new_message"), messages.handler());
    chat->subscribe();
    QVERIFY(waitUntil([&] { return chat->isJoined(); }));

    const QJsonObject outer { { QStringLiteral("type"), QStringLiteral("broadcast") },
        { QStringLiteral("event"), QStringLiteral("new_message") },
        { QStringLiteral("payload"), QStringLiteral("not an object") } };
    realtime.standIn.pushFrame({ { QStringLiteral("topic"), chatTopic },
        { QStringLiteral("event"), QStringLiteral("broadcast") },
        { QStringLiteral("payload"), outer }, { QStringLiteral("ref"), QJsonValue::Null } });
    QVERIFY(waitUntil([&] { return messages.payloads.size() == 1; }));
    QCOMPARE(messages.payloads.first(), outer);
}

void SupabaseRealtimeTest::tokenChangeIsSentToEveryJoinedChannel()
{
    Realtime realtime;
    realtime.client.setAccessToken(QStringLiteral("token-1"));
    RealtimeChannel *chat = realtime.client.channel(chatName);
    RealtimeChannel *inbox = realtime.client.channel(inboxName);
    RealtimeChannel *neverJoined = realtime.client.channel(QStringLiteral("session:idle:messages"));
    RealtimeChannel *left = realtime.client.channel(QStringLiteral("session:left:messages"));
    chat->subscribe();
    inbox->subscribe();
    left->subscribe();
    QVERIFY(waitUntil([&] { return chat->isJoined() && inbox->isJoined() && left->isJoined(); }));
    left->unsubscribe();

    realtime.client.setAccessToken(QStringLiteral("token-2"));
    realtime.client.setAccessToken(QStringLiteral("token-2")); // unchanged: nothing more
    QVERIFY(waitUntil([&] {
        return realtime.standIn.framesWithEvent(QStringLiteral("access_token")).size() >= 2;
    }));
    // Sign-out: the channels go on with the anonymous key.
    realtime.client.setAccessToken(QString());
    QVERIFY(waitUntil([&] {
        return realtime.standIn.framesWithEvent(QStringLiteral("access_token")).size() >= 4;
    }));
    // A later join carries the current token (and flushes the log behind it).
    neverJoined->subscribe();
    QVERIFY(waitUntil([&] { return neverJoined->isJoined(); }));

    const QList<QJsonObject> sent
        = realtime.standIn.framesWithEvent(QStringLiteral("access_token"));
    QCOMPARE(sent.size(), 4);
    const QList<std::pair<RealtimeChannel *, QString>> expected { { chat,
                                                                      QStringLiteral("token-2") },
        { inbox, QStringLiteral("token-2") }, { chat, anonKey }, { inbox, anonKey } };
    int previousRef = 0;
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const QJsonObject &frame = sent.at(i);
        QCOMPARE(frame.value(QLatin1String("topic")).toString(), expected.at(i).first->topic());
        QCOMPARE(frame.value(QLatin1String("payload")).toObject(),
            (QJsonObject { { QStringLiteral("access_token"), expected.at(i).second } }));
        QCOMPARE(
            frame.value(QLatin1String("join_ref")).toString(), expected.at(i).first->joinRef());
        QVERIFY(refNumber(frame) > previousRef);
        previousRef = refNumber(frame);
    }
    const QList<QJsonObject> lateJoin
        = realtime.framesFor(QStringLiteral("phx_join"), neverJoined->topic());
    QCOMPARE(lateJoin.size(), 1);
    QCOMPARE(lateJoin.first().value(QLatin1String("payload")).toObject(), joinPayload(anonKey));
}

void SupabaseRealtimeTest::tokenChangedDuringAJoinFollowsTheJoinReply()
{
    // The join went out with the old token; the server must hear the new one once joined.
    Realtime realtime;
    realtime.standIn.setJoinAnswer(RealtimeStandIn::JoinAnswer::none);
    realtime.client.setAccessToken(QStringLiteral("old-token"));
    RealtimeChannel *chat = realtime.client.channel(chatName);
    StatusLog log(chat);
    chat->subscribe();
    QVERIFY(waitUntil(
        [&] { return !realtime.standIn.framesWithEvent(QStringLiteral("phx_join")).isEmpty(); }));
    realtime.client.setAccessToken(QStringLiteral("new-token"));
    const QJsonObject join = realtime.standIn.framesWithEvent(QStringLiteral("phx_join")).first();
    realtime.standIn.pushFrame({ { QStringLiteral("topic"), chatTopic },
        { QStringLiteral("event"), QStringLiteral("phx_reply") },
        { QStringLiteral("payload"),
            QJsonObject { { QStringLiteral("status"), QStringLiteral("ok") },
                { QStringLiteral("response"), QJsonObject() } } },
        { QStringLiteral("ref"), join.value(QLatin1String("ref")) },
        { QStringLiteral("join_ref"), join.value(QLatin1String("join_ref")) } });
    QVERIFY(waitUntil([&] {
        return !realtime.standIn.framesWithEvent(QStringLiteral("access_token")).isEmpty();
    }));
    QCOMPARE(log.statuses, QStringList { QStringLiteral("subscribed") });
    QCOMPARE(realtime.standIn.framesWithEvent(QStringLiteral("access_token")).size(), 1);
    QCOMPARE(realtime.standIn.framesWithEvent(QStringLiteral("access_token"))
                 .first()
                 .value(QLatin1String("payload"))
                 .toObject(),
        (QJsonObject { { QStringLiteral("access_token"), QStringLiteral("new-token") } }));
}

void SupabaseRealtimeTest::refusedJoinIsTriedAgainWithTheNextToken_data()
{
    QTest::addColumn<RealtimeStandIn::JoinAnswer>("firstAnswer");
    QTest::addColumn<QString>("firstStatus");
    QTest::newRow("refused for an expired token")
        << RealtimeStandIn::JoinAnswer::error << "channelError";
    QTest::newRow("never answered") << RealtimeStandIn::JoinAnswer::none << "timedOut";
}

void SupabaseRealtimeTest::refusedJoinIsTriedAgainWithTheNextToken()
{
    QFETCH(RealtimeStandIn::JoinAnswer, firstAnswer);
    QFETCH(QString, firstStatus);
    SupabaseTimings timings = fastTimings();
    timings.joinTimeout = 400ms; // the socket must open within it, even on a busy machine
    Realtime realtime(timings);
    realtime.client.setAccessToken(QStringLiteral("expired-token"));
    realtime.standIn.setJoinAnswer(firstAnswer, QStringLiteral("Token has expired"));
    RealtimeChannel *channel = realtime.client.channel(chatName);
    StatusLog log(channel);
    channel->subscribe();
    QVERIFY(log.waitFor(1));
    QCOMPARE(log.statuses, QStringList { firstStatus });
    // Nothing is retried on its own: the same token would only be refused again.
    QTest::qWait(450);
    QCOMPARE(realtime.framesFor(QStringLiteral("phx_join"), chatTopic).size(), 1);

    realtime.standIn.setJoinAnswer(RealtimeStandIn::JoinAnswer::ok);
    realtime.client.setAccessToken(QStringLiteral("fresh-token"));
    QVERIFY(log.waitFor(2));
    QCOMPARE(log.statuses, (QStringList { firstStatus, "subscribed" }));
    QVERIFY(channel->isJoined());
    const QList<QJsonObject> joins = realtime.framesFor(QStringLiteral("phx_join"), chatTopic);
    QCOMPARE(joins.size(), 2);
    QCOMPARE(joins.last().value(QLatin1String("payload")).toObject(),
        joinPayload(QStringLiteral("fresh-token")));
    // The rejoin is a new join, not a token push on a channel the server does not hold.
    QVERIFY(realtime.framesFor(QStringLiteral("access_token"), chatTopic).isEmpty());
    QCOMPARE(realtime.standIn.connectionUrls().size(), 1);
}

void SupabaseRealtimeTest::heartbeatsCountUpAndKeepAnAnsweredSocket()
{
    SupabaseTimings timings = fastTimings();
    timings.heartbeatPeriod = 150ms;
    Realtime realtime(timings);
    RealtimeChannel *chat = realtime.client.channel(chatName);
    StatusLog log(chat);
    chat->subscribe();
    QVERIFY(waitUntil(
        [&] { return realtime.standIn.framesWithEvent(QStringLiteral("heartbeat")).size() >= 4; }));

    const QList<QJsonObject> beats = realtime.standIn.framesWithEvent(QStringLiteral("heartbeat"));
    int previousRef = 1; // the join took ref 1
    for (const QJsonObject &beat : beats) {
        const QJsonObject expected { { QStringLiteral("topic"), QStringLiteral("phoenix") },
            { QStringLiteral("event"), QStringLiteral("heartbeat") },
            { QStringLiteral("payload"), QJsonObject() },
            { QStringLiteral("ref"), QString::number(previousRef + 1) } };
        QCOMPARE(beat, expected);
        previousRef = refNumber(beat);
    }
    QCOMPARE(realtime.standIn.connectionUrls().size(), 1);
    QCOMPARE(log.statuses, QStringList { QStringLiteral("subscribed") });
}

void SupabaseRealtimeTest::unansweredHeartbeatClosesTheSocketAndRejoins()
{
    SupabaseTimings timings = fastTimings();
    timings.heartbeatPeriod = 150ms;
    Realtime realtime(timings);
    realtime.standIn.setAnswersHeartbeats(false);
    RealtimeChannel *chat = realtime.client.channel(chatName);
    StatusLog log(chat);
    chat->subscribe();
    QVERIFY(waitUntil([&] { return realtime.standIn.connectionUrls().size() == 2; }));
    realtime.standIn.setAnswersHeartbeats(true);
    QVERIFY(log.waitFor(3));

    // One unanswered heartbeat, then at the next tick the socket is given up.
    QStringList events;
    for (const QJsonObject &frame : realtime.standIn.frames())
        events.append(frame.value(QLatin1String("event")).toString());
    QCOMPARE(events.mid(0, 3),
        (QStringList {
            QStringLiteral("phx_join"), QStringLiteral("heartbeat"), QStringLiteral("phx_join") }));
    QCOMPARE(log.statuses,
        (QStringList { QStringLiteral("subscribed"), QStringLiteral("channelError"),
            QStringLiteral("subscribed") }));

    // The new socket starts with a clean slate: answered heartbeats keep it.
    const qsizetype beatsBefore
        = realtime.standIn.framesWithEvent(QStringLiteral("heartbeat")).size();
    QVERIFY(waitUntil([&] {
        return realtime.standIn.framesWithEvent(QStringLiteral("heartbeat")).size()
            >= beatsBefore + 3;
    }));
    QCOMPARE(realtime.standIn.connectionUrls().size(), 2);
}

void SupabaseRealtimeTest::droppedSocketReconnectsAndRejoinsWithTheCurrentToken()
{
    SupabaseTimings timings = fastTimings();
    timings.reconnectBackoff = { 250ms };
    Realtime realtime(timings);
    realtime.client.setAccessToken(QStringLiteral("token-before"));
    RealtimeChannel *chat = realtime.client.channel(chatName);
    RealtimeChannel *idle = realtime.client.channel(inboxName);
    StatusLog log(chat);
    StatusLog idleLog(idle);
    chat->subscribe();
    QVERIFY(log.waitFor(1));
    const QString firstJoinRef = chat->joinRef();

    realtime.standIn.dropConnections();
    QVERIFY(log.waitFor(2));
    QCOMPARE(log.statuses.last(), QStringLiteral("channelError"));
    // While the socket is down a new token is kept for the rejoin, not sent.
    realtime.client.setAccessToken(QStringLiteral("token-after"));
    QVERIFY(log.waitFor(3));

    QCOMPARE(log.statuses,
        (QStringList { QStringLiteral("subscribed"), QStringLiteral("channelError"),
            QStringLiteral("subscribed") }));
    QCOMPARE(realtime.standIn.connectionUrls().size(), 2);
    QVERIFY(realtime.standIn.framesWithEvent(QStringLiteral("access_token")).isEmpty());
    const QList<QJsonObject> joins = realtime.framesFor(QStringLiteral("phx_join"), chatTopic);
    QCOMPARE(joins.size(), 2);
    const QJsonObject rejoin = joins.last();
    QCOMPARE(rejoin.value(QLatin1String("join_ref")), rejoin.value(QLatin1String("ref")));
    QVERIFY(refNumber(rejoin) > firstJoinRef.toInt());
    QCOMPARE(chat->joinRef(), rejoin.value(QLatin1String("ref")).toString());
    QCOMPARE(rejoin.value(QLatin1String("payload")).toObject(),
        joinPayload(QStringLiteral("token-after")));
    // A channel never joined does not join on reconnect and hears nothing.
    QVERIFY(realtime.framesFor(QStringLiteral("phx_join"), inboxTopic).isEmpty());
    QVERIFY(idleLog.statuses.isEmpty());
}

void SupabaseRealtimeTest::reconnectDelayFollowsTheSchedule_data()
{
    QTest::addColumn<int>("attempt");
    QTest::addColumn<qint64>("expectedMs");
    QTest::newRow("first") << 0 << 1000LL;
    QTest::newRow("second") << 1 << 2000LL;
    QTest::newRow("third") << 2 << 5000LL;
    QTest::newRow("fourth") << 3 << 10000LL;
    QTest::newRow("fifth stays at ten seconds") << 4 << 10000LL;
    QTest::newRow("much later") << 50 << 10000LL;
}

void SupabaseRealtimeTest::reconnectDelayFollowsTheSchedule()
{
    QFETCH(int, attempt);
    QFETCH(qint64, expectedMs);
    QCOMPARE(
        qint64(RealtimeClient::reconnectDelay(SupabaseTimings(), attempt).count()), expectedMs);
}

void SupabaseRealtimeTest::reconnectWaitsLongerAfterEachFailedAttempt()
{
    SupabaseTimings timings = fastTimings();
    timings.reconnectBackoff = { 60ms, 300ms, 600ms };
    Realtime realtime(timings);
    realtime.standIn.setRefusesConnections(true);
    RealtimeChannel *chat = realtime.client.channel(chatName);
    StatusLog log(chat);
    chat->subscribe();
    QVERIFY(waitUntil([&] { return realtime.standIn.refusedAt().size() >= 5; }, 10000));

    const QList<qint64> at = realtime.standIn.refusedAt();
    const qint64 gap1 = at[1] - at[0], gap2 = at[2] - at[1], gap3 = at[3] - at[2],
                 gap4 = at[4] - at[3];
    QVERIFY2(gap1 >= 55 && gap1 < 300, qPrintable(QString::number(gap1)));
    QVERIFY2(gap2 >= 290 && gap2 < 600, qPrintable(QString::number(gap2)));
    QVERIFY2(gap3 >= 580, qPrintable(QString::number(gap3)));
    QVERIFY2(gap4 >= 580 && gap4 < 1200, qPrintable(QString::number(gap4)));
    // The failures after the first are not news to the channel.
    QCOMPARE(log.statuses, QStringList { QStringLiteral("channelError") });

    realtime.standIn.setRefusesConnections(false);
    QVERIFY(log.waitFor(2, 5000));
    QCOMPARE(log.statuses.last(), QStringLiteral("subscribed"));

    // After a successful connection the back-off starts again from its first step.
    realtime.standIn.setRefusesConnections(true);
    const qint64 droppedAt = realtime.standIn.elapsedMs();
    realtime.standIn.dropConnections();
    QVERIFY(waitUntil([&] { return realtime.standIn.refusedAt().size() >= 6; }));
    const qint64 restart = realtime.standIn.refusedAt().at(5) - droppedAt;
    QVERIFY2(restart >= 55 && restart < 300, qPrintable(QString::number(restart)));
}

void SupabaseRealtimeTest::socketThatDropsEveryJoinKeepsTheBackoffGrowing()
{
    SupabaseTimings timings = fastTimings();
    timings.reconnectBackoff = { 60ms, 300ms, 600ms };
    Realtime realtime(timings);
    realtime.standIn.setJoinAnswer(RealtimeStandIn::JoinAnswer::dropSocket);
    RealtimeChannel *chat = realtime.client.channel(chatName);
    StatusLog log(chat);
    chat->subscribe();
    QVERIFY(waitUntil([&] { return realtime.standIn.connectedAt().size() >= 4; }, 10000));

    // Each socket opened, yet no join came through: the waits still grow.
    const QList<qint64> at = realtime.standIn.connectedAt();
    const qint64 gap1 = at[1] - at[0], gap2 = at[2] - at[1], gap3 = at[3] - at[2];
    QVERIFY2(gap1 >= 55 && gap1 < 300, qPrintable(QString::number(gap1)));
    QVERIFY2(gap2 >= 290 && gap2 < 600, qPrintable(QString::number(gap2)));
    QVERIFY2(gap3 >= 580, qPrintable(QString::number(gap3)));
    QVERIFY(!log.statuses.contains(QStringLiteral("subscribed")));

    // Once a join is accepted, the next loss starts again from the first step.
    realtime.standIn.setJoinAnswer(RealtimeStandIn::JoinAnswer::ok);
    QVERIFY(waitUntil([&] { return log.statuses.contains(QStringLiteral("subscribed")); }, 5000));
    const int connections = realtime.standIn.connectedAt().size();
    const qint64 droppedAt = realtime.standIn.elapsedMs();
    realtime.standIn.dropConnections();
    QVERIFY(waitUntil([&] { return realtime.standIn.connectedAt().size() > connections; }));
    const qint64 restart = realtime.standIn.connectedAt().at(connections) - droppedAt;
    QVERIFY2(restart >= 55 && restart < 300, qPrintable(QString::number(restart)));
}

void SupabaseRealtimeTest::leaveSendsPhxLeaveAndReportsClosedOnce()
{
    Realtime realtime;
    RealtimeChannel *chat = realtime.client.channel(chatName);
    RealtimeChannel *inbox = realtime.client.channel(inboxName);
    StatusLog log(chat);
    Received messages, notifications;
    chat->onBroadcast(QStringLiteral("new_message"), messages.handler());
    inbox->onBroadcast(QStringLiteral("new_notification"), notifications.handler());
    chat->subscribe();
    inbox->subscribe();
    QVERIFY(waitUntil([&] { return chat->isJoined() && inbox->isJoined(); }));
    const QString joinRef = chat->joinRef();

    chat->unsubscribe();
    QVERIFY(waitUntil(
        [&] { return !realtime.standIn.framesWithEvent(QStringLiteral("phx_leave")).isEmpty(); }));
    const QJsonObject leave = realtime.standIn.framesWithEvent(QStringLiteral("phx_leave")).first();
    QCOMPARE(leave.value(QLatin1String("topic")).toString(), chatTopic);
    QCOMPARE(leave.value(QLatin1String("payload")).toObject(), QJsonObject());
    QCOMPARE(leave.value(QLatin1String("join_ref")).toString(), joinRef);
    QVERIFY(refNumber(leave) > joinRef.toInt());

    // The stand-in confirms the leave and closes the channel, as the service does; broadcasts
    // that still come stay undelivered, and a reconnect does not bring the channel back.
    realtime.standIn.pushBroadcast(chatTopic, QStringLiteral("new_message"),
        chatMessage(QStringLiteral("m-1"), QStringLiteral("late")));
    realtime.standIn.pushBroadcast(inboxTopic, QStringLiteral("new_notification"), {});
    QVERIFY(waitUntil([&] { return notifications.payloads.size() == 1; }));
    realtime.standIn.dropConnections();
    QVERIFY(waitUntil(
        [&] { return realtime.framesFor(QStringLiteral("phx_join"), inboxTopic).size() == 2; }));
    QVERIFY(waitUntil([&] { return inbox->isJoined(); }));

    QCOMPARE(
        log.statuses, (QStringList { QStringLiteral("subscribed"), QStringLiteral("closed") }));
    QVERIFY(messages.payloads.isEmpty());
    QCOMPARE(realtime.framesFor(QStringLiteral("phx_join"), chatTopic).size(), 1);
}

void SupabaseRealtimeTest::serverEventOnAChannel_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("joinsAfterReconnect");
    QTest::newRow("phx_close closes it for good") << "phx_close"
                                                  << "closed" << 1;
    QTest::newRow("phx_error is a channel error, rejoined with the socket") << "phx_error"
                                                                            << "channelError" << 2;
}

void SupabaseRealtimeTest::serverEventOnAChannel()
{
    QFETCH(QString, event);
    QFETCH(QString, status);
    QFETCH(int, joinsAfterReconnect);
    Realtime realtime;
    RealtimeChannel *chat = realtime.client.channel(chatName);
    RealtimeChannel *inbox = realtime.client.channel(inboxName);
    StatusLog log(chat);
    StatusLog inboxLog(inbox);
    Received messages;
    chat->onBroadcast(QStringLiteral("new_message"), messages.handler());
    chat->subscribe();
    inbox->subscribe();
    QVERIFY(waitUntil([&] { return chat->isJoined() && inbox->isJoined(); }));

    const auto push = [&](const QString &joinRef) {
        if (event == QLatin1String("phx_close"))
            realtime.standIn.pushClose(chatTopic, joinRef);
        else
            realtime.standIn.pushError(chatTopic, joinRef);
    };
    push(QStringLiteral("999")); // meant for an earlier join of the topic: ignored
    push(chat->joinRef());
    QVERIFY(log.waitFor(2));
    realtime.standIn.pushBroadcast(chatTopic, QStringLiteral("new_message"),
        chatMessage(QStringLiteral("m-1"), QStringLiteral("after")));

    realtime.standIn.dropConnections();
    QVERIFY(waitUntil([&] { return inboxLog.statuses.size() == 3; }));
    if (joinsAfterReconnect == 2) QVERIFY(waitUntil([&] { return chat->isJoined(); }));
    // Kept: nothing more may reach the stand-in or the log meanwhile.
    QTest::qWait(50);

    QCOMPARE(log.statuses.mid(0, 2), (QStringList { QStringLiteral("subscribed"), status }));
    QCOMPARE(realtime.framesFor(QStringLiteral("phx_join"), chatTopic).size(), joinsAfterReconnect);
    if (joinsAfterReconnect == 2)
        QCOMPARE(log.statuses,
            (QStringList { QStringLiteral("subscribed"), status, QStringLiteral("subscribed") }));
    else
        QCOMPARE(log.statuses.size(), 2);
    QVERIFY(messages.payloads.isEmpty());
    QCOMPARE(inboxLog.statuses,
        (QStringList { QStringLiteral("subscribed"), QStringLiteral("channelError"),
            QStringLiteral("subscribed") }));
}

void SupabaseRealtimeTest::removedChannelHearsNothingMore()
{
    Realtime realtime;
    QPointer<RealtimeChannel> chat = realtime.client.channel(chatName);
    RealtimeChannel *inbox = realtime.client.channel(inboxName);
    StatusLog log(chat);
    Received messages, notifications;
    chat->onBroadcast(QStringLiteral("new_message"), messages.handler());
    inbox->onBroadcast(QStringLiteral("new_notification"), notifications.handler());
    chat->subscribe();
    inbox->subscribe();
    QVERIFY(waitUntil([&] { return chat->isJoined() && inbox->isJoined(); }));
    const QString joinRef = chat->joinRef();

    runTask(realtime.client.removeChannel(chat));
    QVERIFY(!realtime.client.channels().contains(chat.data()));
    QVERIFY(waitUntil(
        [&] { return realtime.framesFor(QStringLiteral("phx_leave"), chatTopic).size() == 1; }));
    QCOMPARE(realtime.framesFor(QStringLiteral("phx_leave"), chatTopic)
                 .first()
                 .value(QLatin1String("join_ref"))
                 .toString(),
        joinRef);

    // Whatever still arrives for it — a broadcast, a close, an error, a lost socket — is dropped.
    realtime.standIn.pushBroadcast(chatTopic, QStringLiteral("new_message"),
        chatMessage(QStringLiteral("m-1"), QStringLiteral("late")));
    realtime.standIn.pushClose(chatTopic, joinRef);
    realtime.standIn.pushError(chatTopic, joinRef);
    realtime.standIn.pushBroadcast(inboxTopic, QStringLiteral("new_notification"), {});
    QVERIFY(waitUntil([&] { return notifications.payloads.size() == 1; }));
    realtime.client.setAccessToken(QStringLiteral("token-2"));
    realtime.standIn.dropConnections();
    QVERIFY(waitUntil(
        [&] { return realtime.framesFor(QStringLiteral("phx_join"), inboxTopic).size() == 2; }));
    QVERIFY(waitUntil([&] { return chat.isNull(); }));

    QCOMPARE(log.statuses, QStringList { QStringLiteral("subscribed") });
    QVERIFY(messages.payloads.isEmpty());
    QCOMPARE(realtime.framesFor(QStringLiteral("phx_join"), chatTopic).size(), 1);
    QVERIFY(realtime.framesFor(QStringLiteral("access_token"), chatTopic).isEmpty());
    QCOMPARE(realtime.client.channels(), QList<RealtimeChannel *> { inbox });
}

void SupabaseRealtimeTest::removingAChannelInsideItsHandlerStopsTheRemainingHandlers()
{
    Realtime realtime;
    QPointer<RealtimeChannel> chat = realtime.client.channel(chatName);
    Received later;
    int removals = 0;
    chat->onBroadcast(QStringLiteral("new_message"), [&](const QJsonObject &) {
        ++removals;
        runTask(realtime.client.removeChannel(chat));
    });
    chat->onBroadcast(QStringLiteral("new_message"), later.handler());
    chat->subscribe();
    QVERIFY(waitUntil([&] { return chat->isJoined(); }));

    realtime.standIn.pushBroadcast(chatTopic, QStringLiteral("new_message"),
        chatMessage(QStringLiteral("m-1"), QStringLiteral("one")));
    realtime.standIn.pushBroadcast(chatTopic, QStringLiteral("new_message"),
        chatMessage(QStringLiteral("m-2"), QStringLiteral("two")));
    QVERIFY(waitUntil([&] { return chat.isNull(); }));
    // Kept: nothing more may reach the stand-in or the log meanwhile.
    QTest::qWait(50);
    QCOMPARE(removals, 1);
    QVERIFY(later.payloads.isEmpty());
}

void SupabaseRealtimeTest::removingTheLastChannelClosesTheSocket()
{
    Realtime realtime;
    RealtimeChannel *chat = realtime.client.channel(chatName);
    chat->subscribe();
    QVERIFY(waitUntil([&] { return chat->isJoined(); }));
    runTask(realtime.client.removeChannel(chat));
    QVERIFY(waitUntil([&] { return realtime.standIn.openConnections() == 0; }));
    QCOMPARE(realtime.framesFor(QStringLiteral("phx_leave"), chatTopic).size(), 1);
    QTest::qWait(150); // several back-off steps: no reconnect follows
    QCOMPARE(realtime.standIn.connectionUrls().size(), 1);

    // A new channel opens a new socket.
    RealtimeChannel *inbox = realtime.client.channel(inboxName);
    StatusLog log(inbox);
    inbox->subscribe();
    QVERIFY(log.waitFor(1));
    QCOMPARE(log.statuses, QStringList { QStringLiteral("subscribed") });
    QCOMPARE(realtime.standIn.connectionUrls().size(), 2);
}

void SupabaseRealtimeTest::channelsOfOneTopicShareOneJoin_data()
{
    QTest::addColumn<bool>("removed");
    QTest::newRow("views removed from the client") << true;
    QTest::newRow("views unsubscribed") << false;
}

void SupabaseRealtimeTest::channelsOfOneTopicShareOneJoin()
{
    // Three views of one topic, as the bells of three pages stacked over each other: the
    // service closes an older join of a topic when a newer one comes on the same connection.
    QFETCH(bool, removed);
    Realtime realtime;
    QList<QPointer<RealtimeChannel>> views;
    std::array<Received, 3> received;
    std::vector<std::unique_ptr<StatusLog>> logs;
    for (int i = 0; i < 3; ++i) {
        views << realtime.client.channel(inboxName);
        logs.push_back(std::make_unique<StatusLog>(views.last()));
        views.last()->onBroadcast(QStringLiteral("new_notification"), received[i].handler());
    }
    // Two subscribe while the join is on its way, the third once it is held.
    views[0]->subscribe();
    views[1]->subscribe();
    QVERIFY(logs[0]->waitFor(1));
    views[2]->subscribe();
    QVERIFY(logs[2]->waitFor(1));
    for (const QPointer<RealtimeChannel> &view : views)
        QVERIFY(view->isJoined());
    QCOMPARE(realtime.framesFor(QStringLiteral("phx_join"), inboxTopic).size(), 1);
    QCOMPARE(views[2]->joinRef(), views[0]->joinRef());
    const QString joinRef = views[0]->joinRef();

    // Back, back: the two newest views go, the first still hears its topic.
    const auto leave = [&](RealtimeChannel *view) {
        if (removed)
            runTask(realtime.client.removeChannel(view));
        else
            view->unsubscribe();
    };
    leave(views[2]);
    leave(views[1]);
    const QJsonObject notification { { QStringLiteral("id"), QStringLiteral("n-1") } };
    realtime.standIn.pushBroadcast(inboxTopic, QStringLiteral("new_notification"), notification);
    QVERIFY(waitUntil([&] { return received[0].payloads.size() == 1; }));
    QCOMPARE(received[0].payloads.first(), notification);
    QVERIFY(received[1].payloads.isEmpty());
    QVERIFY(received[2].payloads.isEmpty());
    QVERIFY(views[0]->isJoined());
    QCOMPARE(logs[0]->statuses, QStringList { QStringLiteral("subscribed") });
    const QStringList gone = removed
        ? QStringList { QStringLiteral("subscribed") }
        : QStringList { QStringLiteral("subscribed"), QStringLiteral("closed") };
    QCOMPARE(logs[1]->statuses, gone);
    QCOMPARE(logs[2]->statuses, gone);
    QVERIFY(realtime.framesFor(QStringLiteral("phx_leave"), inboxTopic).isEmpty());
    QCOMPARE(realtime.standIn.closedByNewerJoin(), 0);

    // The last view leaves the topic, once.
    leave(views[0]);
    QVERIFY(waitUntil(
        [&] { return realtime.framesFor(QStringLiteral("phx_leave"), inboxTopic).size() == 1; }));
    QCOMPARE(realtime.framesFor(QStringLiteral("phx_leave"), inboxTopic)
                 .first()
                 .value(QLatin1String("join_ref"))
                 .toString(),
        joinRef);
    QCOMPARE(realtime.framesFor(QStringLiteral("phx_join"), inboxTopic).size(), 1);

    // A view made after that joins the topic anew.
    RealtimeChannel *next = realtime.client.channel(inboxName);
    StatusLog nextLog(next);
    next->subscribe();
    QVERIFY(nextLog.waitFor(1));
    QCOMPARE(nextLog.statuses, QStringList { QStringLiteral("subscribed") });
    QCOMPARE(realtime.framesFor(QStringLiteral("phx_join"), inboxTopic).size(), 2);
    QCOMPARE(realtime.standIn.closedByNewerJoin(), 0);
}

void SupabaseRealtimeTest::sharedJoinEndsAlikeForEveryChannel_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<int>("joins");
    QTest::addColumn<bool>("joined");
    // The service's close is final, as for a channel of its own: a server that ends a
    // membership is not answered with a join loop; a view that subscribes again joins anew.
    QTest::newRow("the service closes the topic")
        << "close" << QStringList { QStringLiteral("subscribed"), QStringLiteral("closed") } << 1
        << false;
    QTest::newRow("the socket is lost: one rejoin for both")
        << "drop"
        << QStringList { QStringLiteral("subscribed"), QStringLiteral("channelError"),
               QStringLiteral("subscribed") }
        << 2 << true;
}

void SupabaseRealtimeTest::sharedJoinEndsAlikeForEveryChannel()
{
    QFETCH(QString, end);
    QFETCH(QStringList, statuses);
    QFETCH(int, joins);
    QFETCH(bool, joined);
    Realtime realtime;
    RealtimeChannel *first = realtime.client.channel(inboxName);
    RealtimeChannel *second = realtime.client.channel(inboxName);
    StatusLog firstLog(first), secondLog(second);
    Received firstReceived, secondReceived;
    first->onBroadcast(QStringLiteral("new_notification"), firstReceived.handler());
    second->onBroadcast(QStringLiteral("new_notification"), secondReceived.handler());
    // A channel of another topic: once its broadcast is heard, the one before it was handled.
    RealtimeChannel *chat = realtime.client.channel(chatName);
    Received chatReceived;
    chat->onBroadcast(QStringLiteral("new_message"), chatReceived.handler());
    first->subscribe();
    second->subscribe();
    chat->subscribe();
    QVERIFY(firstLog.waitFor(1) && secondLog.waitFor(1));
    QVERIFY(waitUntil([&] { return chat->isJoined(); }));

    if (end == QLatin1String("close"))
        realtime.standIn.pushClose(inboxTopic, first->joinRef());
    else
        realtime.standIn.dropConnections();
    QVERIFY(firstLog.waitFor(statuses.size()) && secondLog.waitFor(statuses.size()));
    QVERIFY(waitUntil([&] { return chat->isJoined(); }));
    realtime.standIn.pushBroadcast(inboxTopic, QStringLiteral("new_notification"), {});
    realtime.standIn.pushBroadcast(chatTopic, QStringLiteral("new_message"), {});
    QVERIFY(waitUntil([&] { return chatReceived.payloads.size() == 1; }));

    QCOMPARE(firstLog.statuses, statuses);
    QCOMPARE(secondLog.statuses, statuses);
    QCOMPARE(realtime.framesFor(QStringLiteral("phx_join"), inboxTopic).size(), joins);
    QCOMPARE(first->isJoined(), joined);
    QCOMPARE(second->isJoined(), joined);
    QCOMPARE(firstReceived.payloads.size(), joined ? 1 : 0);
    QCOMPARE(secondReceived.payloads.size(), joined ? 1 : 0);
    QCOMPARE(realtime.standIn.closedByNewerJoin(), 0);
}

void SupabaseRealtimeTest::garbageFramesAreIgnored_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("binary");
    const auto broadcastWith = [](const QJsonValue &inner) {
        return text({ { QStringLiteral("topic"), chatTopic },
            { QStringLiteral("event"), QStringLiteral("broadcast") },
            { QStringLiteral("payload"), inner }, { QStringLiteral("ref"), QJsonValue::Null } });
    };
    const QJsonObject hugeInner { { QStringLiteral("type"), QStringLiteral("broadcast") },
        { QStringLiteral("event"), QStringLiteral("new_message") },
        { QStringLiteral("payload"),
            chatMessage(QStringLiteral("m-huge"), QString(1100 * 1024, QLatin1Char('x'))) } };

    QTest::newRow("not JSON") << "hello {" << false;
    QTest::newRow("JSON array") << "[1,2,3]" << false;
    QTest::newRow("JSON number") << "42" << false;
    QTest::newRow("empty object") << "{}" << false;
    QTest::newRow("deeply nested") << QString(5000, QLatin1Char('[')) << false;
    QTest::newRow("topic not text")
        << R"({"topic":5,"event":"broadcast","payload":{"type":"broadcast","event":"new_message","payload":{}}})"
        << false;
    QTest::newRow("event not text")
        << QStringLiteral(R"({"topic":"%1","event":null,"payload":{}})").arg(chatTopic) << false;
    QTest::newRow("payload not an object") << broadcastWith(QStringLiteral("x")) << false;
    QTest::newRow("inner event not text")
        << broadcastWith(QJsonObject { { QStringLiteral("type"), QStringLiteral("broadcast") },
               { QStringLiteral("event"), 42 }, { QStringLiteral("payload"), QJsonObject() } })
        << false;
    QTest::newRow("unknown topic")
        << text({ { QStringLiteral("topic"), QStringLiteral("realtime:nobody") },
               { QStringLiteral("event"), QStringLiteral("broadcast") },
               { QStringLiteral("payload"),
                   QJsonObject { { QStringLiteral("type"), QStringLiteral("broadcast") },
                       { QStringLiteral("event"), QStringLiteral("new_message") },
                       { QStringLiteral("payload"), QJsonObject() } } } })
        << false;
    QTest::newRow("error reply with a numeric ref") << QStringLiteral(
        R"({"topic":"%1","event":"phx_reply","payload":{"status":"error","response":{"reason":"x"}},"ref":1,"join_ref":1})")
                                                           .arg(chatTopic)
                                                    << false;
    QTest::newRow("error reply to an unknown ref") << QStringLiteral(
        R"({"topic":"%1","event":"phx_reply","payload":{"status":"error","response":{"reason":"x"}},"ref":"999"})")
                                                          .arg(chatTopic)
                                                   << false;
    QTest::newRow("service's system message") << QStringLiteral(
        R"({"topic":"%1","event":"system","payload":{"status":"ok","message":"Subscribed to PostgreSQL","extension":"postgres_changes"},"ref":null})")
                                                     .arg(chatTopic)
                                              << false;
    QTest::newRow("close with a wrong join ref type") << QStringLiteral(
        R"({"topic":"%1","event":"phx_close","payload":[],"ref":null,"join_ref":[1]})")
                                                             .arg(chatTopic)
                                                      << false;
    QTest::newRow("huge broadcast") << broadcastWith(hugeInner) << false;
    QTest::newRow("binary frame") << broadcastWith(QJsonObject {
        { QStringLiteral("type"), QStringLiteral("broadcast") },
        { QStringLiteral("event"), QStringLiteral("new_message") },
        { QStringLiteral("payload"), chatMessage(QStringLiteral("m-bin"), QStringLiteral("b")) } })
                                  << true;
}

void SupabaseRealtimeTest::garbageFramesAreIgnored()
{
    QFETCH(QString, frame);
    QFETCH(bool, binary);
    Realtime realtime;
    RealtimeChannel *chat = realtime.client.channel(chatName);
    StatusLog log(chat);
    Received messages;
    chat->onBroadcast(QStringLiteral("new_message"), messages.handler());
    chat->subscribe();
    QVERIFY(log.waitFor(1));

    if (binary)
        realtime.standIn.pushBinary(frame.toUtf8());
    else
        realtime.standIn.pushText(frame);
    const QJsonObject after = chatMessage(QStringLiteral("m-after"), QStringLiteral("still here"));
    realtime.standIn.pushBroadcast(chatTopic, QStringLiteral("new_message"), after);
    QVERIFY(waitUntil([&] { return !messages.payloads.isEmpty(); }));
    // Kept: nothing more may reach the stand-in or the log meanwhile.
    QTest::qWait(20);

    QCOMPARE(messages.payloads, QList<QJsonObject> { after });
    QCOMPARE(log.statuses, QStringList { QStringLiteral("subscribed") });
    QCOMPARE(realtime.standIn.connectionUrls().size(), 1);
    QVERIFY(chat->isJoined());
}

void SupabaseRealtimeTest::signInAndSignOutReachTheJoinedChannels()
{
    const Instant now = Instant::fromUtc(2025, 3, 1, 9, 0);
    FixedClock clock(now);
    QTemporaryDir storeDir;
    QVERIFY(storeDir.isValid());
    HostedStandIn http;
    const QJsonObject session { { QStringLiteral("access_token"),
                                    QStringLiteral("signed-in-access-token") },
        { QStringLiteral("token_type"), QStringLiteral("bearer") },
        { QStringLiteral("expires_in"), 3600 },
        { QStringLiteral("expires_at"), now.micros() / Instant::kMicrosPerSecond + 3600 },
        { QStringLiteral("refresh_token"), QStringLiteral("refresh-1") },
        { QStringLiteral("user"),
            QJsonObject {
                { QStringLiteral("id"), QStringLiteral("4b0c7e21-9d3a-4f6b-8e15-7a2d9c3b6f40") },
                { QStringLiteral("email"), QStringLiteral("zoë@example.org") } } } };
    http.on("POST", QStringLiteral("/auth/v1/token"), StandInReply::json(200, session))
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("password"));
    http.on("POST", QStringLiteral("/auth/v1/logout"), StandInReply::empty(204));
    SupabaseClient supabase(SupabaseConfig { http.url(), anonKey },
        std::make_unique<FileSessionStore>(storeDir.path()), clock, fastTimings());

    Realtime realtime;
    followAccessToken(supabase.auth(), realtime.client);
    RealtimeChannel *chat = realtime.client.channel(chatName);
    chat->subscribe();
    QVERIFY(waitUntil([&] { return chat->isJoined(); }));
    QCOMPARE(realtime.framesFor(QStringLiteral("phx_join"), chatTopic)
                 .first()
                 .value(QLatin1String("payload"))
                 .toObject(),
        joinPayload(anonKey));

    runTask(supabase.auth().signInWithPassword(
        QStringLiteral("zoë@example.org"), QStringLiteral("pa\"ss+word")));
    QVERIFY(waitUntil(
        [&] { return realtime.framesFor(QStringLiteral("access_token"), chatTopic).size() == 1; }));
    runTask(supabase.auth().signOut());
    QVERIFY(waitUntil(
        [&] { return realtime.framesFor(QStringLiteral("access_token"), chatTopic).size() == 2; }));

    const QList<QJsonObject> sent = realtime.framesFor(QStringLiteral("access_token"), chatTopic);
    QCOMPARE(sent.at(0).value(QLatin1String("payload")).toObject(),
        (QJsonObject {
            { QStringLiteral("access_token"), QStringLiteral("signed-in-access-token") } }));
    QCOMPARE(sent.at(1).value(QLatin1String("payload")).toObject(),
        (QJsonObject { { QStringLiteral("access_token"), anonKey } }));
}

void SupabaseRealtimeTest::attachedRealtimeBelongsToTheServiceAndFollowsItsToken()
{
    FixedClock clock(Instant::fromUtc(2025, 3, 1, 9, 0));
    QTemporaryDir storeDir;
    QVERIFY(storeDir.isValid());
    RealtimeStandIn standIn;
    auto supabase
        = std::make_unique<SupabaseClient>(SupabaseConfig { standIn.projectUrl(), anonKey },
            std::make_unique<FileSessionStore>(storeDir.path()), clock, fastTimings());

    QPointer<RealtimeClient> realtime = attachRealtime(*supabase);
    QCOMPARE(supabase->realtime(), realtime.data());
    QCOMPARE(realtime->parent(), supabase.get());
    QCOMPARE(realtime->socketUrl().port(), standIn.projectUrl().port());
    QCOMPARE(realtime->timings().joinTimeout, fastTimings().joinTimeout);
    // Kept: nothing more may reach the stand-in or the log meanwhile.
    QTest::qWait(50);
    QVERIFY(standIn.connectionUrls().isEmpty()); // nothing before the first join

    RealtimeChannel *chat = realtime->channel(chatName);
    chat->subscribe();
    QVERIFY(waitUntil([&] { return chat->isJoined(); }));
    Q_EMIT supabase->auth().accessTokenChanged(QStringLiteral("refreshed-token"));
    QVERIFY(waitUntil(
        [&] { return !standIn.framesWithEvent(QStringLiteral("access_token")).isEmpty(); }));
    QCOMPARE(standIn.framesWithEvent(QStringLiteral("access_token"))
                 .first()
                 .value(QLatin1String("payload"))
                 .toObject(),
        (QJsonObject { { QStringLiteral("access_token"), QStringLiteral("refreshed-token") } }));

    supabase.reset();
    QVERIFY(realtime.isNull());
}

QTEST_GUILESS_MAIN(SupabaseRealtimeTest)
#include "tst_supabase_realtime.moc"
