// The hosted chat and notification operations over the HTTP and realtime stand-ins: the live
// message stream with its private channel, loads, merged broadcasts, rejoins and cancel;
// sending and read marks; the notification list; and the live unread count following sign-in
// and sign-out.
#include "support/failure_text.h"
#include "support/hosted_conformance_subject.h"
#include "support/realtime_stand_in.h"

#include "supabase/client/realtime_auth_link.h"
#include "supabase/client/realtime_channel.h"
#include "supabase/client/realtime_client.h"

#include <QJsonArray>
#include <QTest>
#include <algorithm>
#include <functional>

using namespace std::chrono_literals;

namespace {

// Both ids are well-formed UUIDs, because the repository answers any other id with "Session not
// found" before it asks the service. They differ in the last digit alone, so telling one session's
// messages from the other's takes a comparison of the whole id.
const QString kSession = QStringLiteral("5e550000-0000-4000-8000-000000000001");
const QString kOtherSession = QStringLiteral("5e550000-0000-4000-8000-000000000002");
// The topic as it stands in the frames on the socket. RealtimeChannel::name() gives the same text
// without the leading "realtime:", so checks on channelNames() spell the shorter form out.
const QString kChatTopic
    = QStringLiteral("realtime:session:") + kSession + QStringLiteral(":messages");

// The expected failures are written as failure type, colon, message. One string comparison
// therefore checks both the kind of failure and the words the user reads.
const QString kUnreachable = QStringLiteral(
    "ConnectionFailure: We could not reach Tandrel. Check your connection and try again.");
const QString kSignIn = QStringLiteral("AuthFailure: You need to sign in.");
const QString kBodyLength
    = QStringLiteral("RuleViolation: A message must be between 1 and 2000 characters.");

QString menteeId()
{
    return HostedSubject::personaId(Persona::mentee);
}
QString mentorId()
{
    return HostedSubject::personaId(Persona::mentor);
}
// The user's id is part of the topic, so a change of user means leaving one channel and joining
// another; a running channel cannot be reused.
QString inboxTopic(const QString &userId)
{
    return QStringLiteral("realtime:user:") + userId + QStringLiteral(":notifications");
}

// Runs the event loop while it waits, which the sockets and timers need to make progress, and
// returns as soon as the condition holds. After the timeout it returns false, so callers wrap it
// in QVERIFY to end the test there.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// A "messages" row; times are minutes after 09:00 UTC on 1 March 2024.
QJsonObject messageRow(
    const QString &id, int minute, const QString &body, const QString &sessionId = kSession)
{
    // The sender is the mentor in every row. A test that needs the mentee as sender replaces
    // "sender_id" afterwards, as sendMessageSendsTheBodyUnchanged does. Minute 5, for example,
    // gives a "sent_at" of 09:05.
    return QJsonObject { { "id", id }, { "session_id", sessionId }, { "sender_id", mentorId() },
        { "body", body },
        { "sent_at", Instant::fromUtc(2024, 3, 1, 9).addMinutes(minute).toIso() } };
}

// The same message as the backend broadcasts it (camel case keys).
QJsonObject broadcastOf(
    const QString &id, int minute, const QString &body, const QString &sessionId = kSession)
{
    // Keep the values in step with messageRow: the merge tests rely on a broadcast and a loaded
    // row with the same id and minute being the same message.
    return QJsonObject { { "id", id }, { "sessionId", sessionId }, { "senderId", mentorId() },
        { "body", body },
        { "sentAt", Instant::fromUtc(2024, 3, 1, 9).addMinutes(minute).toIso() } };
}

QJsonObject notificationRow(const QString &id, const char *type, const QString &message, bool read)
{
    return QJsonObject { { "id", id }, { "user_id", menteeId() }, { "type", type },
        { "message", message }, { "is_read", read },
        { "created_at", "2024-03-01T08:00:00+00:00" } };
}

QJsonObject dbError(
    const QString &code, const QString &message, const QJsonValue &hint = QJsonValue::Null)
{
    // The four keys of a PostgREST error body. The access rule and length constraint cases in
    // sendMessageRefusals_data use it to check how a database refusal is turned into a message for
    // the user.
    return QJsonObject { { "code", code }, { "message", message }, { "details", QJsonValue::Null },
        { "hint", hint } };
}

QStringList idsOf(const QList<Message> &messages)
{
    // Keeps order and duplicates, so comparing the result with a literal list checks sorting and
    // merging as well as content.
    QStringList ids;
    for (const Message &m : messages)
        ids << m.id;
    return ids;
}

// A hosted repository whose client also has a realtime client on the realtime stand-in.
struct ChatFixture
{
    HostedSubject subject;
    RealtimeStandIn realtime;
    // Created in the constructor with the SupabaseClient as its last argument; the fixture does
    // not delete it.
    RealtimeClient *realtimeClient = nullptr;

    static SupabaseTimings realtimeTimings()
    {
        SupabaseTimings timings;
        timings.heartbeatPeriod = 60s; // out of the way
        // A join that gets no answer gives up after this long, still inside the 5 seconds that
        // waitUntil allows by default.
        timings.joinTimeout = 3s;
        // A short single step keeps the tests that drop the socket quick. A test that measures the
        // delays passes its own timings to the constructor.
        timings.reconnectBackoff = { 20ms };
        return timings;
    }

    explicit ChatFixture(SupabaseTimings timings = realtimeTimings())
    {
        SupabaseClient &client = *subject.fixture().client;
        // The realtime client is added to a client that already exists, while nobody is signed in
        // yet. Tests sign in after construction, so the token set then is already being followed.
        realtimeClient = new RealtimeClient(
            SupabaseConfig { realtime.projectUrl(), kStandInAnonKey }, timings, &client);
        // Passes the access token of the auth part on to the realtime client. Without this link
        // the joins would not carry the signed-in user's token, nor would a refreshed token reach
        // a channel that is already joined.
        followAccessToken(client.auth(), *realtimeClient);
        client.setRealtime(realtimeClient);
    }

    SupabaseTandrelRepository &repo() { return subject.hosted(); }
    HostedStandIn &http() { return subject.standIn(); }

    // Keeps the frames in the order framesWithEvent gives them, so first() and last() on the
    // result can stand for the earliest and latest join of a topic.
    QList<QJsonObject> framesOn(const QString &event, const QString &topic) const
    {
        QList<QJsonObject> found;
        for (const QJsonObject &frame : realtime.framesWithEvent(event))
            if (frame.value("topic").toString() == topic) found << frame;
        return found;
    }
    // The method matters for notifications: the list is read with GET and the unread count with
    // HEAD on the same path, so count checks must pass "HEAD".
    int requestsTo(const QString &path, const QByteArray &method = "GET")
    {
        int count = 0;
        for (const StandInRequest &r : subject.standIn().requests())
            if (r.path == path && r.method == method) ++count;
        return count;
    }
    // Lists the channels the client holds at this moment, whether joined or not. Two streams on
    // one topic give the same name twice.
    QStringList channelNames() const
    {
        QStringList names;
        for (RealtimeChannel *channel : realtimeClient->channels())
            names << channel->name();
        return names;
    }
    // The route has no limit, so it answers the load on listen and the load after the join alike.
    // To give the first load another answer, register a route with times(1) before calling this;
    // to change the answer later, call clearRoutes() first.
    void answerMessages(const QJsonArray &rows)
    {
        http().on("GET", "/rest/v1/messages", StandInReply::json(200, rows));
    }
    // The next refresh of the signed-in persona's session answers with `accessToken`.
    void answerRefresh(
        Persona persona, const QString &accessToken, std::chrono::milliseconds delay = 0ms)
    {
        // The new expiry is 3600 seconds after the fixture's clock at the time of this call.
        // Advance the clock first: called before a jump of 3601 seconds, the refreshed token would
        // already be expired when it arrived.
        HostedFixture &hosted = subject.fixture();
        http()
            .on("POST", "/auth/v1/token",
                StandInReply::json(200,
                    HostedFixture::sessionJson(accessToken, "refresh-token-2",
                        hosted.nowSeconds() + 3600,
                        HostedSubject::authUser(HostedSubject::personaId(persona),
                            HostedSubject::personaEmail(persona))))
                    .delayedBy(delay))
            .withQuery("grant_type", "refresh_token")
            .times(1);
    }
    // Gives one entry per join sent, refused joins included, in the order of the frames. This
    // shows which token each attempt carried.
    QStringList joinTokens(const QString &topic) const
    {
        QStringList tokens;
        for (const QJsonObject &join : framesOn("phx_join", topic))
            tokens << join.value("payload").toObject().value("access_token").toString();
        return tokens;
    }
    void answerCount(const QString &userId, int count)
    {
        http()
            .on("HEAD", "/rest/v1/notifications",
                StandInReply::empty(200, { { "Content-Range", "*/" + QByteArray::number(count) } }))
            .withQuery("user_id", "eq." + userId);
    }
};

// Everything a message stream delivered.
struct ListLog
{
    // One entry per delivery, kept even when two lists are equal, so an index names a moment in
    // the stream's life: with a working service, 0 is the load on listen and 1 the load after the
    // join.
    QList<QList<Message>> lists;
    QStringList errors;

    // Build the log before calling listen(), or early deliveries are missed. The lambdas hold this
    // object's address, so the log must stay where it is while the stream can still emit.
    explicit ListLog(MessagesSubscription *subscription)
    {
        QObject::connect(subscription, &MessagesSubscription::messagesChanged, subscription,
            [this](const QList<Message> &list) { lists << list; });
        QObject::connect(subscription, &Subscription::errorOccurred, subscription,
            [this](std::exception_ptr error) { errors << describeFailure(error); });
    }
    // Succeeds with at least this many lists. A test that must show nothing more came also waits a
    // while and then compares the exact size.
    bool waitForLists(int count)
    {
        return waitUntil([&] { return lists.size() >= count; });
    }
};

// Everything a count stream delivered.
struct CountLog
{
    QList<int> values;
    QStringList errors;

    // Must be connected before listen(): with nobody signed in, the stream delivers its 0 during
    // that call.
    explicit CountLog(CountSubscription *subscription)
    {
        QObject::connect(subscription, &CountSubscription::valueChanged, subscription,
            [this](int value) { values << value; });
        QObject::connect(subscription, &Subscription::errorOccurred, subscription,
            [this](std::exception_ptr error) { errors << describeFailure(error); });
    }
    // Looks at the latest value alone. It passes at once if that value is already the latest, so
    // it proves a new delivery only where the expected number differs from the one before.
    bool waitForValue(int value)
    {
        return waitUntil([&] { return !values.isEmpty() && values.last() == value; });
    }
};

} // namespace

// Lets a whole reply be a column of test data; sendMessageRefusals_data adds such a column and
// sendMessageRefusals fetches it.
Q_DECLARE_METATYPE(StandInReply)

class SupabaseChatTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this once before the first test. A slot whose name ends in "_data" is not a test:
    // it supplies the rows for the slot of the same name without the ending, which then runs once
    // per row.
    void initTestCase();

    void messagesReadsTheSessionOldestFirst();
    void longChatIsReadInPagesUpToTheNewestMessage();
    void longChatIsReadWholeUnderASmallerRowCap();
    void messagesOfAnIdThatIsNoUuidAreNotFound();

    void watchMessagesStartsOnListenWithAPrivateChannelAndTwoLoads();
    void broadcastsAreMergedByIdAndSentTime();
    void malformedBroadcastLoadsTheWholeList();
    void rejoinAfterADroppedSocketLoadsAgain();
    void rejoinWaitsForTheBackOffWhileTheServiceIsDown();
    void chatChannelFollowsTheRefreshedToken();
    void chatJoinRefusedForAnExpiredTokenRejoinsOnceRefreshed();
    void failedLoadIsAnErrorAndTheStreamStaysOpen();
    void cancelRemovesTheChannelAndDeliversNothingMore();
    void destroyingTheStreamRemovesTheChannel();
    void streamOfAnIdThatIsNoUuidJoinsNothing();

    void sendMessageChecksTheBodyAsWritten_data();
    void sendMessageChecksTheBodyAsWritten();
    void sendMessageSendsTheBodyUnchanged_data();
    void sendMessageSendsTheBodyUnchanged();
    void sendMessageRefusals_data();
    void sendMessageRefusals();
    void markSessionReadCallsItsProcedure();

    void myNotificationsReadsTheNewestFifty();
    void notificationsNeedASession();
    void markAllNotificationsReadRefreshesEveryCount();
    void failedMarkAllNotificationsReadRefreshesNothing();

    void unreadCountFollowsSignInAndSignOut();
    void unreadCountRebindsOnAProfileChange();
    void unreadCountRefreshesOnEachNotification();
    void unreadCountStillCountsAfterPushPushBackBack();
    void unreadCountFailureIsAnErrorAndTheStreamStaysOpen();
    void unreadCountOfAnEarlierUserIsDropped();
    void cancelledUnreadCountStopsEverything();
    void unreadCountGoesToZeroWhenTheServiceEndsTheSession();
};

void SupabaseChatTest::initTestCase()
{
    // A proxy from the environment must not divert loopback traffic.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

// --- reading ---------------------------------------------------------------------------------

void SupabaseChatTest::messagesReadsTheSessionOldestFirst()
{
    ChatFixture f;
    // Signing in leaves the request log empty, which is why requests().first() below is the read
    // of the messages.
    f.subject.signInAs(Persona::mentee);
    f.answerMessages({ messageRow("m1", 0, "Hallo, wie geht's?"),
        messageRow("m2", 5, "C++ \"ranges\" (part 1)") });

    const QList<Message> messages = runTask(f.repo().messages(kSession));
    QCOMPARE(idsOf(messages), (QStringList { "m1", "m2" }));
    QCOMPARE(messages.at(1).body, QStringLiteral("C++ \"ranges\" (part 1)"));
    QCOMPARE(messages.at(1).sentAt, Instant::fromUtc(2024, 3, 1, 9, 5));
    const StandInRequest &read = f.http().requests().first();
    QCOMPARE(read.queryValue("session_id"), "eq." + kSession);
    // The id breaks ties between messages sent at the same time. Without a total order, rows with
    // equal times could change places between two page requests and be read twice or not at all.
    QCOMPARE(read.queryValue("order"), QStringLiteral("sent_at.asc.nullslast,id.asc.nullslast"));
    QCOMPARE(read.queryValue("offset"), QStringLiteral("0"));
    QCOMPARE(read.queryValue("limit"), QStringLiteral("1000"));
    QCOMPARE(read.queryValue("select"), QStringLiteral("*"));
}

void SupabaseChatTest::longChatIsReadInPagesUpToTheNewestMessage()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    // The hosted project answers at most 1000 rows at a time.
    QJsonArray firstPage;
    // The ids are padded to four digits, "m0000" to "m0999", so that sorting them as text gives
    // the numeric order. All rows share one time, which leaves the id to decide.
    for (int i = 0; i < 1000; ++i)
        firstPage.append(messageRow(QStringLiteral("m%1").arg(i, 4, 10, QLatin1Char('0')), 0, "x"));
    // Each page is tied to its offset, so a read that asks for any other offset gets neither of
    // these answers.
    f.http()
        .on("GET", "/rest/v1/messages", StandInReply::json(200, firstPage))
        .withQuery("offset", "0");
    f.http()
        .on("GET", "/rest/v1/messages",
            StandInReply::json(200, QJsonArray { messageRow("newest", 30, "Bis morgen!") }))
        .withQuery("offset", "1000");

    const QList<Message> messages = runTask(f.repo().messages(kSession));
    // 1000 rows of the full first page plus the single row of the second. A reader that stopped
    // after one page would lose the newest message, the one the user most needs to see.
    QCOMPARE(messages.size(), 1001);
    QCOMPARE(messages.last().id, QStringLiteral("newest"));
    QCOMPARE(messages.last().body, QStringLiteral("Bis morgen!"));
    const QList<StandInRequest> reads = f.http().requests();
    QCOMPARE(reads.size(), 2);
    QCOMPARE(reads[1].queryValue("offset"), QStringLiteral("1000"));
    QCOMPARE(reads[1].queryValue("limit"), QStringLiteral("1000"));
    QCOMPARE(
        reads[1].queryValue("order"), QStringLiteral("sent_at.asc.nullslast,id.asc.nullslast"));
}

void SupabaseChatTest::longChatIsReadWholeUnderASmallerRowCap()
{
    // Complements the previous test: there a page comes back as large as requested, here it is
    // half that size although more rows follow.
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    // This project answers at most 500 rows at a time, fewer than a page asks for.
    QList<QJsonObject> chat;
    QStringList ids;
    for (int i = 0; i < 2500; ++i) {
        ids << QStringLiteral("m%1").arg(i, 4, 10, QLatin1Char('0'));
        // Ten messages share each minute, so the order inside a group rests on the id. The last
        // one, i = 2499, falls in minute 249, at 13:09.
        chat << messageRow(ids.last(), i / 10, QStringLiteral("Nachricht %1").arg(i));
    }
    f.http().on("GET", "/rest/v1/messages").replyWith(restTable(chat, 500));

    const QList<Message> messages = runTask(f.repo().messages(kSession));
    // Compares all 2500 ids in order, which catches a gap, a repeat or a swap at a page boundary.
    QCOMPARE(idsOf(messages), ids);
    QCOMPARE(messages.last().body, QStringLiteral("Nachricht 2499"));
    QStringList offsets;
    for (const StandInRequest &read : f.http().requests()) {
        offsets << read.queryValue("offset");
        QCOMPARE(read.queryValue("limit"), QStringLiteral("1000"));
        QCOMPARE(
            read.queryValue("order"), QStringLiteral("sent_at.asc.nullslast,id.asc.nullslast"));
        QCOMPARE(read.queryValue("session_id"), "eq." + kSession);
    }
    // The offset moves on by the rows received, not by the limit asked for. Steps of 1000 would
    // read 0, 1000 and 2000 and lose rows 500 to 999 and 1500 to 1999. After the fifth page, 2000
    // + 500 = 2500 rows are in and no further read is made.
    QCOMPARE(offsets, (QStringList { "0", "500", "1000", "1500", "2000" }));
}

void SupabaseChatTest::messagesOfAnIdThatIsNoUuidAreNotFound()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    // Placed in a query as it stands, this id would add a second filter on the session. It is
    // refused for its form, with the same words as a session that does not exist.
    QCOMPARE(failureText(f.repo().messages(QStringLiteral("x&session_id=neq.0"))),
        QStringLiteral("RuleViolation: Session not found."));
    // An empty log shows that the id is checked before anything is sent.
    QVERIFY(f.http().requests().isEmpty());
}

// --- the live message stream -----------------------------------------------------------------

void SupabaseChatTest::watchMessagesStartsOnListenWithAPrivateChannelAndTwoLoads()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    // A message written between the first load and the join shows in the second load.
    f.http()
        .on("GET", "/rest/v1/messages",
            StandInReply::json(200, QJsonArray { messageRow("m1", 0, "first") }))
        .times(1);
    // Answers once the single-use route above is spent, so the two loads can be told apart by
    // their content.
    f.answerMessages({ messageRow("m1", 0, "first"), messageRow("m2", 1, "between") });

    auto stream = f.repo().watchMessages(kSession);
    ListLog log(stream.get());
    // Kept: nothing more may reach the stand-ins or the log meanwhile.
    QTest::qWait(50);
    QVERIFY(f.http().requests().isEmpty());
    QVERIFY(f.realtime.connectionUrls().isEmpty());

    stream->listen();
    QVERIFY(log.waitForLists(2));
    // The first list comes from the load on listen and gives the page something to show at once.
    // The second load closes the gap between that read and the join: "between" was too late for
    // the first load and was never broadcast to this channel.
    QCOMPARE(idsOf(log.lists.at(0)), QStringList { "m1" });
    QCOMPARE(idsOf(log.lists.at(1)), (QStringList { "m1", "m2" }));
    QVERIFY(log.errors.isEmpty());

    const QList<QJsonObject> joins = f.framesOn("phx_join", kChatTopic);
    QCOMPARE(joins.size(), 1);
    const QJsonObject payload = joins.first().value("payload").toObject();
    // The private flag and the user's token belong together: the service needs the token to decide
    // who may join a private channel.
    QCOMPARE(payload.value("config").toObject().value("private"), QJsonValue(true));
    QCOMPARE(payload.value("access_token").toString(), "access-" + menteeId());
    QCOMPARE(f.channelNames(), QStringList { "session:" + kSession + ":messages" });
}

void SupabaseChatTest::broadcastsAreMergedByIdAndSentTime()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    f.answerMessages({ messageRow("m1", 10, "ten"), messageRow("m2", 20, "twenty") });
    auto stream = f.repo().watchMessages(kSession);
    ListLog log(stream.get());
    stream->listen();
    // The second list follows the join, so from here on a broadcast finds a joined channel. Most
    // of the stream tests below use this wait as their starting point.
    QVERIFY(log.waitForLists(2));

    f.realtime.pushBroadcast(kChatTopic, "new_message", broadcastOf("m3", 30, "thirty"));
    QVERIFY(log.waitForLists(3));
    QCOMPARE(idsOf(log.lists.at(2)), (QStringList { "m1", "m2", "m3" }));

    // Ignored: a message already held, one of another session, another event.
    f.realtime.pushBroadcast(kChatTopic, "new_message", broadcastOf("m2", 20, "twenty"));
    // Minute 25 would put this message between m2 and m3, so it would be plain to see in the next
    // list if the session id were not compared.
    f.realtime.pushBroadcast(
        kChatTopic, "new_message", broadcastOf("x1", 25, "elsewhere", kOtherSession));
    f.realtime.pushBroadcast(kChatTopic, "typing", broadcastOf("x2", 26, "not a message"));
    // An earlier message arriving late, wrapped under "payload", goes to its place.
    f.realtime.pushBroadcast(kChatTopic, "new_message",
        QJsonObject { { "payload", broadcastOf("m0", 5, "five, late") } });
    // m0 was pushed last over the same socket, so its list arriving means the three broadcasts
    // before it have been handled too. Had one of them caused a list, there would be more than
    // four.
    QVERIFY(log.waitForLists(4));
    // Kept: nothing more may reach the stand-ins or the log meanwhile.
    QTest::qWait(30);

    QCOMPARE(log.lists.size(), 4);
    QCOMPARE(idsOf(log.lists.at(3)), (QStringList { "m0", "m1", "m2", "m3" }));
    QCOMPARE(log.lists.at(3).first().body, QStringLiteral("five, late"));
    // A list once delivered stays as it was.
    QCOMPARE(idsOf(log.lists.at(2)), (QStringList { "m1", "m2", "m3" }));
    // Just the two loads of the start: the merges worked on the held list and asked the service
    // nothing.
    QCOMPARE(f.requestsTo("/rest/v1/messages"), 2);
}

void SupabaseChatTest::malformedBroadcastLoadsTheWholeList()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    f.answerMessages({ messageRow("m1", 0, "one") });
    auto stream = f.repo().watchMessages(kSession);
    ListLog log(stream.get());
    stream->listen();
    QVERIFY(log.waitForLists(2));

    // Changing the answer before the push makes the source of the third list visible: m2 with a
    // text body can come from a new load alone.
    f.http().clearRoutes();
    f.answerMessages({ messageRow("m1", 0, "one"), messageRow("m2", 1, "two") });
    // The session id is missing and the body is a number, so no message can be built from it. The
    // stream reads the whole list again instead of dropping the event, since the broadcast still
    // says that something changed.
    f.realtime.pushBroadcast(
        kChatTopic, "new_message", QJsonObject { { "id", "m2" }, { "body", 42 } });
    QVERIFY(log.waitForLists(3));
    QCOMPARE(idsOf(log.lists.at(2)), (QStringList { "m1", "m2" }));
    QCOMPARE(f.requestsTo("/rest/v1/messages"), 3);
    // The bad broadcast is not the user's concern: it leads to a reload, not to a reported error.
    QVERIFY(log.errors.isEmpty());
    QVERIFY(stream->isListening());
}

void SupabaseChatTest::rejoinAfterADroppedSocketLoadsAgain()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    f.answerMessages({ messageRow("m1", 0, "one") });
    auto stream = f.repo().watchMessages(kSession);
    ListLog log(stream.get());
    stream->listen();
    QVERIFY(log.waitForLists(2));

    f.http().clearRoutes();
    f.answerMessages(
        { messageRow("m1", 0, "one"), messageRow("m2", 1, "sent while we were away") });
    // Broadcasts sent while the socket is down are not repeated, so the load after the rejoin is
    // what brings in m2. The drop itself delivers nothing: the third list is already the reloaded
    // one.
    f.realtime.dropConnections();
    QVERIFY(log.waitForLists(3));
    QCOMPARE(idsOf(log.lists.at(2)), (QStringList { "m1", "m2" }));
    QCOMPARE(f.realtime.connectionUrls().size(), 2);
    const QList<QJsonObject> joins = f.framesOn("phx_join", kChatTopic);
    QCOMPARE(joins.size(), 2);
    // The rejoin has to present the token again, because the new connection knows nothing of the
    // earlier join.
    QCOMPARE(joins.last().value("payload").toObject().value("access_token").toString(),
        "access-" + menteeId());

    // Broadcasts after the rejoin are merged into the reloaded list.
    f.realtime.pushBroadcast(kChatTopic, "new_message", broadcastOf("m3", 2, "back"));
    QVERIFY(log.waitForLists(4));
    QCOMPARE(idsOf(log.lists.at(3)), (QStringList { "m1", "m2", "m3" }));
}

void SupabaseChatTest::rejoinWaitsForTheBackOffWhileTheServiceIsDown()
{
    SupabaseTimings timings = ChatFixture::realtimeTimings();
    // Two steps, to show both the advance from the first to the second and the repetition of the
    // last. Counted from the loss, the attempts fall at about 80, 240 and 400 ms.
    timings.reconnectBackoff = { 80ms, 160ms };
    ChatFixture f(timings);
    f.subject.signInAs(Persona::mentee);
    f.answerMessages({ messageRow("m1", 0, "one") });
    auto stream = f.repo().watchMessages(kSession);
    ListLog log(stream.get());
    stream->listen();
    QVERIFY(log.waitForLists(2));

    f.realtime.setRefusesConnections(true);
    const qint64 droppedAt = f.realtime.elapsedMs();
    f.realtime.dropConnections();
    // Three refusals give two gaps after the first delay; the second gap shows that the last step
    // of the list is used again once the list is exhausted.
    QVERIFY(waitUntil([&] { return f.realtime.refusedAt().size() >= 3; }));
    const QList<qint64> attempts = f.realtime.refusedAt();
    // 80 ms after the loss, then 160 ms between the later attempts (timer slack allowed).
    QVERIFY2(
        attempts.at(0) - droppedAt >= 70, qPrintable(QString::number(attempts.at(0) - droppedAt)));
    // The limits are lower bounds alone. A busy machine may fire a timer late, but an attempt
    // clearly before its time would mean that the back-off was ignored.
    QVERIFY2(attempts.at(1) - attempts.at(0) >= 145,
        qPrintable(QString::number(attempts.at(1) - attempts.at(0))));
    QVERIFY2(attempts.at(2) - attempts.at(1) >= 145,
        qPrintable(QString::number(attempts.at(2) - attempts.at(1))));
    // While the service is down the stream reports nothing: the channel only waits.
    QCOMPARE(log.lists.size(), 2);
    QVERIFY(log.errors.isEmpty());

    f.http().clearRoutes();
    // The new answer is in place before connections are accepted again; otherwise the load after
    // the rejoin could still read the old list.
    f.answerMessages({ messageRow("m1", 0, "one"), messageRow("m2", 1, "while down") });
    f.realtime.setRefusesConnections(false);
    QVERIFY(log.waitForLists(3));
    QCOMPARE(idsOf(log.lists.at(2)), (QStringList { "m1", "m2" }));
    // One join at the start and one after the recovery. The refused connections never got as far
    // as a join.
    QCOMPARE(f.framesOn("phx_join", kChatTopic).size(), 2);
    QVERIFY(log.errors.isEmpty());
}

void SupabaseChatTest::chatChannelFollowsTheRefreshedToken()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    f.answerMessages({ messageRow("m1", 0, "one") });
    auto stream = f.repo().watchMessages(kSession);
    ListLog log(stream.get());
    stream->listen();
    QVERIFY(log.waitForLists(2));

    // The next request finds the token expired and refreshes it first.
    f.subject.fixture().clock.advanceSecs(3601);
    // Called after the clock has moved, so the new token is valid for another 3600 seconds.
    f.answerRefresh(Persona::mentee, QStringLiteral("access-refreshed"));
    f.http().on("GET", "/rest/v1/notifications", StandInReply::json(200, QJsonArray {}));
    // The notifications themselves do not matter here. Any request that needs a valid token starts
    // the refresh, and the new token then has to travel from the auth part to the open channel.
    runTask(f.repo().myNotifications());

    QVERIFY(waitUntil([&] { return !f.framesOn("access_token", kChatTopic).isEmpty(); }));
    const QList<QJsonObject> pushed = f.framesOn("access_token", kChatTopic);
    QCOMPARE(pushed.size(), 1);
    QCOMPARE(pushed.first().value("payload").toObject(),
        (QJsonObject { { "access_token", "access-refreshed" } }));
    // The join reference ties the frame to the join now in force; it must equal the "ref" of that
    // join for the token to count for this channel.
    QCOMPARE(
        pushed.first().value("join_ref"), f.framesOn("phx_join", kChatTopic).last().value("ref"));
    // Still the one join with the first token: the channel takes the new token in place, without
    // leaving and joining again.
    QCOMPARE(f.joinTokens(kChatTopic), QStringList { "access-" + menteeId() });

    // Still live: a later broadcast is merged.
    f.realtime.pushBroadcast(kChatTopic, "new_message", broadcastOf("m2", 1, "after refresh"));
    QVERIFY(log.waitForLists(3));
    QCOMPARE(idsOf(log.lists.at(2)), (QStringList { "m1", "m2" }));
}

void SupabaseChatTest::chatJoinRefusedForAnExpiredTokenRejoinsOnceRefreshed()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    const QString expired = "access-" + menteeId();
    // Moved on after signing in, so the stream starts with a token that is already past its
    // expiry.
    f.subject.fixture().clock.advanceSecs(3601);
    f.realtime.refuseToken(expired, QStringLiteral("Token has expired 1 seconds ago"));
    // The refresh answers after the refused join, so the channel sees both tokens.
    f.answerRefresh(Persona::mentee, QStringLiteral("access-refreshed"), 300ms);
    f.answerMessages({ messageRow("m1", 0, "one") });

    auto stream = f.repo().watchMessages(kSession);
    ListLog log(stream.get());
    stream->listen();
    // The reads also need the refreshed token, so they wait for the refresh while the join goes
    // out at once with the old one. One list comes from the load on listen, the other from the
    // load after the join that succeeds.
    QVERIFY(log.waitForLists(2));
    QVERIFY(waitUntil([&] { return f.joinTokens(kChatTopic).size() == 2; }));
    QCOMPARE(f.joinTokens(kChatTopic), (QStringList { expired, "access-refreshed" }));
    // The refused join is a passing state that the channel gets over by itself once the new token
    // arrives, so the stream must not report it.
    QVERIFY(log.errors.isEmpty());

    f.realtime.pushBroadcast(kChatTopic, "new_message", broadcastOf("m2", 1, "live again"));
    QVERIFY(log.waitForLists(3));
    QCOMPARE(idsOf(log.lists.last()), (QStringList { "m1", "m2" }));
}

void SupabaseChatTest::failedLoadIsAnErrorAndTheStreamStaysOpen()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    // Fails the load on listen alone. The HTML page of a gateway must not reach the user, so the
    // expected error is the general connection message.
    f.http()
        .on("GET", "/rest/v1/messages",
            StandInReply::html(503, "<html><h1>503 Service Unavailable</h1></html>"))
        .times(1);
    f.answerMessages({ messageRow("m1", 0, "one") });
    auto stream = f.repo().watchMessages(kSession);
    ListLog log(stream.get());
    stream->listen();

    QVERIFY(log.waitForLists(1));
    QCOMPARE(log.errors, QStringList { kUnreachable });
    // The load after the join is what recovers the stream: the first list delivered is its result,
    // and the failed load delivered no list, not even an empty one.
    QCOMPARE(idsOf(log.lists.at(0)), QStringList { "m1" });
    QVERIFY(stream->isListening());
}

void SupabaseChatTest::cancelRemovesTheChannelAndDeliversNothingMore()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    f.answerMessages({ messageRow("m1", 0, "one") });
    auto stream = f.repo().watchMessages(kSession);
    ListLog log(stream.get());
    stream->listen();
    QVERIFY(log.waitForLists(2));

    // A load still on its way when the stream is cancelled delivers nothing.
    f.http().clearRoutes();
    // The delay leaves room to cancel while the answer is on its way. The row "late" would make
    // the list recognisable if it were delivered after all.
    f.http().on("GET", "/rest/v1/messages",
        StandInReply::json(
            200, QJsonArray { messageRow("m1", 0, "one"), messageRow("m2", 1, "late") })
            .delayedBy(300ms));
    f.realtime.pushBroadcast(kChatTopic, "new_message", QJsonObject { { "garbage", true } });
    // Makes sure the third read has reached the service before the cancel; otherwise the test
    // could pass without any load in flight.
    QVERIFY(waitUntil([&] { return f.requestsTo("/rest/v1/messages") == 3; }));
    stream->cancel();

    // The channel is gone from the client as soon as cancel() returns, so this needs no waiting.
    // The leave frame still has to cross the socket, so the next line waits for it.
    QVERIFY(f.channelNames().isEmpty());
    QVERIFY(waitUntil([&] { return f.framesOn("phx_leave", kChatTopic).size() == 1; }));
    f.realtime.pushBroadcast(kChatTopic, "new_message", broadcastOf("m9", 9, "too late"));
    // Kept: nothing more may reach the stand-ins or the log meanwhile.
    QTest::qWait(500);
    QCOMPARE(log.lists.size(), 2);
    QVERIFY(log.errors.isEmpty());
}

void SupabaseChatTest::destroyingTheStreamRemovesTheChannel()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    // An empty chat is a result like any other: both loads deliver a list with no messages, which
    // the wait for two lists relies on.
    f.answerMessages({});
    auto stream = f.repo().watchMessages(kSession);
    ListLog log(stream.get());
    stream->listen();
    QVERIFY(log.waitForLists(2));

    // Destroys the stream without a cancel() before it. A page that is closed just drops its
    // stream, and the channel must not outlive it.
    stream.reset();
    QVERIFY(f.channelNames().isEmpty());
    QVERIFY(waitUntil([&] { return f.framesOn("phx_leave", kChatTopic).size() == 1; }));
}

void SupabaseChatTest::streamOfAnIdThatIsNoUuidJoinsNothing()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    // Colons separate the parts of a topic, so this id would change which topic is named. It is
    // checked before the topic is built or a load is sent.
    auto stream = f.repo().watchMessages(QStringLiteral("abc:messages,def"));
    ListLog log(stream.get());
    stream->listen();

    // The refusal arrives through the stream's error signal, as other failures do, so a page needs
    // no separate handling around watchMessages().
    QVERIFY(waitUntil([&] { return !log.errors.isEmpty(); }));
    QCOMPARE(log.errors, QStringList { "RuleViolation: Session not found." });
    QVERIFY(f.channelNames().isEmpty());
    QVERIFY(f.http().requests().isEmpty());
    // Kept: nothing more may reach the stand-ins or the log meanwhile.
    QTest::qWait(30);
    QVERIFY(f.realtime.connectionUrls().isEmpty());
}

// --- sending ---------------------------------------------------------------------------------

void SupabaseChatTest::sendMessageChecksTheBodyAsWritten_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    // The body is valid here, so the missing session is the one thing that can be refused.
    QTest::newRow("signed out") << false << "Hello" << kSignIn;
    QTest::newRow("empty") << true << "" << kBodyLength;
    QTest::newRow("2001 characters") << true << QString(2001, QLatin1Char('a')) << kBodyLength;
    // 2000 letters and a blank are 2001 characters. Trimming before the check would bring them
    // back to 2000 and let through a body the user did not write that way.
    QTest::newRow("2000 characters plus a blank are not trimmed")
        << true << QString(2000, QLatin1Char('a')) + QLatin1Char(' ') << kBodyLength;
}

void SupabaseChatTest::sendMessageChecksTheBodyAsWritten()
{
    QFETCH(bool, signedIn);
    QFETCH(QString, body);
    QFETCH(QString, expected);

    ChatFixture f;
    if (signedIn) f.subject.signInAs(Persona::mentee);
    QCOMPARE(failureText(f.repo().sendMessage(kSession, body)), expected);
    // The checks run before sending, so a refused body costs no request.
    QVERIFY(f.http().requests().isEmpty());
}

void SupabaseChatTest::sendMessageSendsTheBodyUnchanged_data()
{
    QTest::addColumn<QString>("body");
    // 1999 letters and one "ü" are 2000 characters but 2001 bytes in UTF-8. The row passes if
    // characters are counted and would be refused if bytes were.
    QTest::newRow("2000 characters") << QString(1999, QLatin1Char('b')) + QStringLiteral("ü");
    // A single blank has length 1 and is therefore a valid message; it shows that blank text is
    // not treated as empty.
    QTest::newRow("one blank") << " ";
    QTest::newRow("quotes, brackets, backslash, emoji")
        << "  C++ \"quoted\" (a, b) \\ Zoë 👍 +00:00  ";
}

void SupabaseChatTest::sendMessageSendsTheBodyUnchanged()
{
    QFETCH(QString, body);

    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    // The row the service would give back. messageRow names the mentor as sender, so the sender is
    // replaced with the signed-in mentee.
    QJsonObject stored = messageRow("5a000000-0000-4000-8000-000000000001", 3, body);
    stored.insert("sender_id", menteeId());
    f.http().on("POST", "/rest/v1/messages", StandInReply::json(201, stored));

    const Message message = runTask(f.repo().sendMessage(kSession, body));
    const StandInRequest &insert = f.http().requests().first();
    // Compares the whole object, so an extra field would fail as well. The id and the time are
    // left out because the database sets them.
    QCOMPARE(insert.jsonObject(),
        (QJsonObject {
            { "session_id", kSession }, { "sender_id", menteeId() }, { "body", body } }));
    // Asks for the inserted row in the reply, and the Accept header below asks for it as a single
    // object instead of an array. Together they give the caller the stored message without a
    // second read.
    QVERIFY(insert.header("Prefer").contains("return=representation"));
    QCOMPARE(insert.header("Accept"), QByteArray("application/vnd.pgrst.object+json"));
    QCOMPARE(message.body, body);
    QCOMPARE(message.senderId, menteeId());
}

void SupabaseChatTest::sendMessageRefusals_data()
{
    QTest::addColumn<StandInReply>("reply");
    QTest::addColumn<QString>("expected");
    // Code 42501 is PostgreSQL's "insufficient privilege". The database does not say why the row
    // was refused; for this table it is put to the user as the rule on when a session's chat is
    // open.
    QTest::newRow("access rule: chat closed")
        << StandInReply::json(403,
               dbError(
                   "42501", "new row violates row-level security policy for table \"messages\""))
        << QStringLiteral("RuleViolation: Messages can only be sent while the session is confirmed "
                          "or in progress.");
    // The same text as the check made before sending, so the user reads one message whichever side
    // finds the length wrong.
    QTest::newRow("length constraint") << StandInReply::json(400,
        dbError("23514",
            "new row for relation \"messages\" violates check constraint "
            "\"chk_messages_body_len\""))
                                       << kBodyLength;
    QTest::newRow("gateway") << StandInReply::html(524, "<html>A timeout occurred</html>")
                             << kUnreachable;
    // The status says success but the JSON breaks off after the key, so the message cannot be read
    // back. That is reported as an unexpected answer, apart from a failure to connect.
    QTest::newRow("malformed reply")
        << StandInReply::raw(201, "application/vnd.pgrst.object+json", "{\"id\":")
        << QStringLiteral(
               "RepositoryException: Tandrel sent something we did not expect. Please try again.");
}

void SupabaseChatTest::sendMessageRefusals()
{
    QFETCH(StandInReply, reply);
    QFETCH(QString, expected);

    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    f.http().on("POST", "/rest/v1/messages", reply);
    // "Hello" passes the checks made before sending, so the failure comes from the reply under
    // test.
    QCOMPARE(failureText(f.repo().sendMessage(kSession, QStringLiteral("Hello"))), expected);
}

void SupabaseChatTest::markSessionReadCallsItsProcedure()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    // The procedure answers with 204 and no body, so the call has to succeed without any JSON to
    // read.
    f.http().on("POST", "/rest/v1/rpc/mark_session_read", StandInReply::empty(204));
    runTask(f.repo().markSessionRead(kSession));
    QCOMPARE(f.http().requests().size(), 1);
    // The key must match the parameter name of the procedure in the database, since PostgREST
    // passes arguments by name.
    QCOMPARE(
        f.http().requests().first().jsonObject(), (QJsonObject { { "p_session_id", kSession } }));
}

// --- notifications ---------------------------------------------------------------------------

void SupabaseChatTest::myNotificationsReadsTheNewestFifty()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    // Both rows have the same creation time, so the list is expected in the order in which the
    // service sent it.
    f.http().on("GET", "/rest/v1/notifications",
        StandInReply::json(200,
            QJsonArray {
                notificationRow("0f000000-0000-4000-8000-000000000002", "session_confirmed",
                    "Sipho confirmed your session (Mon, 4 Mar).", false),
                notificationRow("0f000000-0000-4000-8000-000000000001", "session_request",
                    "<b>Not bold</b> & plain", true) }));

    const QList<AppNotification> notifications = runTask(f.repo().myNotifications());
    const StandInRequest &read = f.http().requests().first();
    QCOMPARE(read.queryValue("user_id"), "eq." + menteeId());
    QCOMPARE(read.queryValue("order"), QStringLiteral("created_at.desc.nullslast"));
    // The limit of fifty is part of the query, together with the newest-first order: the service
    // picks the rows, and older ones are not transferred.
    QCOMPARE(read.queryValue("limit"), QStringLiteral("50"));
    QCOMPARE(read.queryValue("select"), QStringLiteral("*"));
    QCOMPARE(notifications.size(), 2);
    QCOMPARE(notifications.at(0).type, NotificationType::sessionConfirmed);
    // Markup in a message stays as it was sent; nothing is removed or escaped on the way to the
    // caller.
    QCOMPARE(notifications.at(1).message, QStringLiteral("<b>Not bold</b> & plain"));
    QVERIFY(notifications.at(1).isRead);
}

void SupabaseChatTest::notificationsNeedASession()
{
    ChatFixture f;
    // The fixture starts signed out, and both calls fail before a request, as the empty log shows.
    QCOMPARE(failureText(f.repo().myNotifications()), kSignIn);
    QCOMPARE(failureText(f.repo().markAllNotificationsRead()), kSignIn);
    QVERIFY(f.http().requests().isEmpty());
}

void SupabaseChatTest::markAllNotificationsReadRefreshesEveryCount()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    f.answerCount(menteeId(), 3);
    // Two independent streams, as two open pages would have. Both must show the new count, not
    // just one of them.
    auto first = f.repo().watchUnreadCount();
    auto second = f.repo().watchUnreadCount();
    CountLog firstLog(first.get()), secondLog(second.get());
    first->listen();
    second->listen();
    QVERIFY(firstLog.waitForValue(3));
    QVERIFY(secondLog.waitForValue(3));

    f.http().clearRoutes();
    // Set before the update runs, because the recounts follow directly on its success.
    f.answerCount(menteeId(), 0);
    f.http().on("PATCH", "/rest/v1/notifications", StandInReply::empty(204));
    runTask(f.repo().markAllNotificationsRead());

    const StandInRequest *update = nullptr;
    for (const StandInRequest &r : f.http().requests())
        if (r.method == "PATCH") update = &r;
    QVERIFY(update);
    QCOMPARE(update->queryValue("user_id"), "eq." + menteeId());
    // Restricts the update to this user's rows that are still unread, so rows already read are not
    // written again.
    QCOMPARE(update->queryValue("is_read"), QStringLiteral("eq.false"));
    QCOMPARE(update->jsonObject(), (QJsonObject { { "is_read", true } }));
    // No broadcast is pushed in this test, so the recount of both streams comes from the
    // repository's own update.
    QVERIFY(firstLog.waitForValue(0));
    QVERIFY(secondLog.waitForValue(0));
}

void SupabaseChatTest::failedMarkAllNotificationsReadRefreshesNothing()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    f.answerCount(menteeId(), 3);
    auto stream = f.repo().watchUnreadCount();
    CountLog log(stream.get());
    stream->listen();
    QVERIFY(log.waitForValue(3));
    // The join brings a recount of its own. Waiting for it and a little longer lets that settle
    // before the starting numbers are taken below.
    QVERIFY(waitUntil([&] { return !f.framesOn("phx_join", inboxTopic(menteeId())).isEmpty(); }));
    // Kept: nothing more may reach the stand-ins or the log meanwhile.
    QTest::qWait(50);
    const int counted = f.requestsTo("/rest/v1/notifications", "HEAD");
    const qsizetype delivered = log.values.size();

    f.http().on("PATCH", "/rest/v1/notifications",
        StandInReply::html(503, "<html>Service Unavailable</html>"));
    // The update fails, so nothing has changed on the service and a recount would be wasted. The
    // count and the number of deliveries must both stay where they were.
    QCOMPARE(failureText(f.repo().markAllNotificationsRead()), kUnreachable);
    // Kept: nothing more may reach the stand-ins or the log meanwhile.
    QTest::qWait(100);
    QCOMPARE(f.requestsTo("/rest/v1/notifications", "HEAD"), counted);
    QCOMPARE(log.values.size(), delivered);
}

// --- the live unread count -------------------------------------------------------------------

void SupabaseChatTest::unreadCountFollowsSignInAndSignOut()
{
    ChatFixture f;
    f.http().on("POST", "/auth/v1/logout", StandInReply::empty(204));
    f.answerCount(menteeId(), 3);
    f.answerCount(mentorId(), 7);

    auto stream = f.repo().watchUnreadCount();
    CountLog log(stream.get());
    // The 0 is delivered inside this call, before the event loop runs again, so a page has a
    // number to show from the start.
    stream->listen();
    // Nobody signed in: 0 at once, no channel, nothing asked.
    QCOMPARE(log.values, QList<int> { 0 });
    QVERIFY(f.channelNames().isEmpty());
    QVERIFY(f.http().requests().isEmpty());

    // The stream was created while signed out and is not restarted: it notices the sign-in by
    // itself, counts, and joins the user's channel.
    f.subject.signInAs(Persona::mentee);
    QVERIFY(log.waitForValue(3));
    QVERIFY(waitUntil([&] { return !f.framesOn("phx_join", inboxTopic(menteeId())).isEmpty(); }));
    const QJsonObject join
        = f.framesOn("phx_join", inboxTopic(menteeId())).first().value("payload").toObject();
    QCOMPARE(join.value("access_token").toString(), "access-" + menteeId());
    QCOMPARE(join.value("config").toObject().value("private"), QJsonValue(true));
    QCOMPARE(f.channelNames(), QStringList { "user:" + menteeId() + ":notifications" });

    runTask(f.repo().signOut());
    QVERIFY(log.waitForValue(0));
    // The channel is removed by the time the 0 is seen, so notifications of the user who left can
    // no longer prompt a count.
    QVERIFY(f.channelNames().isEmpty());

    // The same stream serves the next user. The different counts, 3 and 7, show whose rows were
    // asked for.
    f.subject.signInAs(Persona::mentor);
    QVERIFY(log.waitForValue(7));
    QVERIFY(waitUntil([&] { return !f.framesOn("phx_join", inboxTopic(mentorId())).isEmpty(); }));
    QCOMPARE(f.channelNames(), QStringList { "user:" + mentorId() + ":notifications" });
    QVERIFY(log.errors.isEmpty());
}

void SupabaseChatTest::unreadCountRebindsOnAProfileChange()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    f.answerCount(menteeId(), 2);
    auto stream = f.repo().watchUnreadCount();
    CountLog log(stream.get());
    stream->listen();
    QVERIFY(waitUntil([&] { return f.framesOn("phx_join", inboxTopic(menteeId())).size() == 1; }));

    // The procedure answers with the updated profile, and taking it over changes the current user
    // although the id stays the same.
    f.http().on("POST", "/rest/v1/rpc/record_popia_consent",
        StandInReply::json(200, HostedSubject::personaRow(Persona::mentee)));
    runTask(f.repo().recordPopiaConsent());

    // The second join on an unchanged topic shows that the stream binds again on a profile change,
    // not just on another id.
    QVERIFY(waitUntil([&] { return f.framesOn("phx_join", inboxTopic(menteeId())).size() == 2; }));
    // The earlier channel has to be let go when binding again; kept, it would make each
    // notification count twice.
    QCOMPARE(f.channelNames().size(), 1);
    QVERIFY(log.waitForValue(2));
}

void SupabaseChatTest::unreadCountRefreshesOnEachNotification()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    f.answerCount(menteeId(), 1);
    auto stream = f.repo().watchUnreadCount();
    CountLog log(stream.get());
    stream->listen();
    QVERIFY(waitUntil([&] { return !f.framesOn("phx_join", inboxTopic(menteeId())).isEmpty(); }));
    QVERIFY(log.waitForValue(1));

    // Swapped before the push, so the 2 can come from the recount alone and not from a reply given
    // earlier.
    f.http().clearRoutes();
    f.answerCount(menteeId(), 2);
    // The payload is not read: the event alone triggers a recount.
    f.realtime.pushBroadcast(
        inboxTopic(menteeId()), "new_notification", QJsonObject { { "unexpected", "shape" } });
    QVERIFY(log.waitForValue(2));
}

void SupabaseChatTest::unreadCountStillCountsAfterPushPushBackBack()
{
    // Every page's bell follows the same topic; the service keeps only the newest join of a
    // topic on a connection, so the bells share one.
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    f.answerCount(menteeId(), 1);
    const QString topic = inboxTopic(menteeId());
    auto first = f.repo().watchUnreadCount();
    CountLog firstLog(first.get());
    first->listen();
    QVERIFY(firstLog.waitForValue(1));

    // Push, push: two more pages, each with its bell.
    auto second = f.repo().watchUnreadCount();
    CountLog secondLog(second.get());
    second->listen();
    auto third = f.repo().watchUnreadCount();
    CountLog thirdLog(third.get());
    third->listen();
    QVERIFY(secondLog.waitForValue(1));
    QVERIFY(thirdLog.waitForValue(1));
    // The client lists one channel object per bell, three in all, though they share a single join
    // on the socket. Waiting until all are joined ensures that no further join is on its way when
    // the frames are counted below.
    QVERIFY(waitUntil([&] {
        const QList<RealtimeChannel *> channels = f.realtimeClient->channels();
        return channels.size() == 3
            && std::all_of(channels.cbegin(), channels.cend(),
                [](const RealtimeChannel *channel) { return channel->isJoined(); });
    }));

    // Back, back: the first page's bell hears the next notification.
    third->cancel();
    // Giving up a bell while another still uses the topic must not leave it, or the first page
    // would go silent without noticing.
    second->cancel();
    QCOMPARE(f.channelNames(), QStringList { "user:" + menteeId() + ":notifications" });
    f.http().clearRoutes();
    f.answerCount(menteeId(), 2);
    f.realtime.pushBroadcast(topic, "new_notification", QJsonObject());
    QVERIFY(firstLog.waitForValue(2));
    // A single join over the whole visit to three pages, no leave so far, and no join closed by a
    // newer one.
    QCOMPARE(f.framesOn("phx_join", topic).size(), 1);
    QVERIFY(f.framesOn("phx_leave", topic).isEmpty());
    QCOMPARE(f.realtime.closedByNewerJoin(), 0);

    // The last bell leaves the topic.
    first->cancel();
    QVERIFY(waitUntil([&] { return f.framesOn("phx_leave", topic).size() == 1; }));
}

void SupabaseChatTest::unreadCountFailureIsAnErrorAndTheStreamStaysOpen()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    // Without a limit on its use, this route also fails the recount after the join, so more than
    // one error may arrive; the check below looks at the first.
    f.http().on("HEAD", "/rest/v1/notifications", StandInReply::empty(503));
    auto stream = f.repo().watchUnreadCount();
    CountLog log(stream.get());
    stream->listen();
    QVERIFY(waitUntil([&] { return !log.errors.isEmpty(); }));
    QCOMPARE(log.errors.first(), kUnreachable);
    // The failed count does not hold up the join. The channel has to be there for the later
    // notification to bring the count back.
    QVERIFY(waitUntil([&] { return !f.framesOn("phx_join", inboxTopic(menteeId())).isEmpty(); }));
    // Kept: nothing more may reach the stand-ins or the log meanwhile.
    QTest::qWait(50);

    f.http().clearRoutes();
    f.answerCount(menteeId(), 5);
    f.realtime.pushBroadcast(inboxTopic(menteeId()), "new_notification", QJsonObject {});
    QVERIFY(log.waitForValue(5));
    QVERIFY(stream->isListening());
}

void SupabaseChatTest::unreadCountOfAnEarlierUserIsDropped()
{
    ChatFixture f;
    f.http().on("POST", "/auth/v1/logout", StandInReply::empty(204));
    f.subject.signInAs(Persona::mentee);
    f.answerCount(menteeId(), 1);
    auto stream = f.repo().watchUnreadCount();
    CountLog log(stream.get());
    stream->listen();
    QVERIFY(waitUntil([&] { return !f.framesOn("phx_join", inboxTopic(menteeId())).isEmpty(); }));
    QVERIFY(log.waitForValue(1));
    // Kept: nothing more may reach the stand-ins or the log meanwhile.
    QTest::qWait(50);

    // A recount still on its way when the user signs out must not overwrite the 0.
    f.http().clearRoutes();
    // clearRoutes() also removed the logout route registered at the start, and signing out below
    // still needs it.
    f.http().on("POST", "/auth/v1/logout", StandInReply::empty(204));
    // The number 9 appears nowhere else in this test, so finding it among the values can mean just
    // one thing: the late answer was delivered.
    f.http().on("HEAD", "/rest/v1/notifications",
        StandInReply::empty(200, { { "Content-Range", "*/9" } }).delayedBy(400ms));
    const int before = f.requestsTo("/rest/v1/notifications", "HEAD");
    f.realtime.pushBroadcast(inboxTopic(menteeId()), "new_notification", QJsonObject {});
    // Confirms that the recount has reached the service before the sign-out, so an answer really
    // is outstanding when the user changes.
    QVERIFY(
        waitUntil([&] { return f.requestsTo("/rest/v1/notifications", "HEAD") == before + 1; }));
    runTask(f.repo().signOut());
    QVERIFY(log.waitForValue(0));
    // Kept: nothing more may reach the stand-ins or the log meanwhile.
    QTest::qWait(700);

    // The pause of 700 ms outlasts the delay of 400 ms, so the late answer has had its chance to
    // arrive.
    QCOMPARE(log.values.last(), 0);
    QVERIFY(!log.values.contains(9));
}

void SupabaseChatTest::cancelledUnreadCountStopsEverything()
{
    ChatFixture f;
    f.http().on("POST", "/auth/v1/logout", StandInReply::empty(204));
    f.subject.signInAs(Persona::mentee);
    f.answerCount(menteeId(), 4);
    // Marking as read must succeed further down: a failed update would refresh nothing anyway and
    // prove nothing about the cancelled stream.
    f.http().on("PATCH", "/rest/v1/notifications", StandInReply::empty(204));
    auto stream = f.repo().watchUnreadCount();
    CountLog log(stream.get());
    stream->listen();
    QVERIFY(waitUntil([&] { return !f.framesOn("phx_join", inboxTopic(menteeId())).isEmpty(); }));
    QVERIFY(log.waitForValue(4));
    // Kept: nothing more may reach the stand-ins or the log meanwhile.
    QTest::qWait(50);
    // Taken once the recount after the join has settled, so any later growth would come from after
    // the cancel.
    const qsizetype delivered = log.values.size();

    stream->cancel();
    QVERIFY(f.channelNames().isEmpty());
    QVERIFY(waitUntil([&] { return f.framesOn("phx_leave", inboxTopic(menteeId())).size() == 1; }));

    // Empties the request log so that the zero below counts requests made after the cancel.
    f.http().clearLog();
    // Together with the sign-out and sign-in that follow, this covers what would wake a live
    // count: an update and a change of user. A cancelled stream must react to none of them.
    runTask(f.repo().markAllNotificationsRead());
    // Kept: nothing more may reach the stand-ins or the log meanwhile.
    QTest::qWait(50);
    QCOMPARE(f.requestsTo("/rest/v1/notifications", "HEAD"), 0);
    runTask(f.repo().signOut());
    f.subject.signInAs(Persona::mentee); // clears the log
    // Kept: nothing more may reach the stand-ins or the log meanwhile.
    QTest::qWait(100);
    QCOMPARE(f.requestsTo("/rest/v1/notifications", "HEAD"), 0);
    QCOMPARE(log.values.size(), delivered);
    QVERIFY(f.channelNames().isEmpty());
}

void SupabaseChatTest::unreadCountGoesToZeroWhenTheServiceEndsTheSession()
{
    ChatFixture f;
    f.subject.signInAs(Persona::mentee);
    f.answerCount(menteeId(), 6);
    auto stream = f.repo().watchUnreadCount();
    CountLog log(stream.get());
    stream->listen();
    QVERIFY(waitUntil([&] { return !f.framesOn("phx_join", inboxTopic(menteeId())).isEmpty(); }));
    QVERIFY(log.waitForValue(6));

    // The recount finds the token expired and the service refuses to renew it.
    f.subject.fixture().clock.advanceSecs(3601);
    // The refusal of the refresh token ends the session for good. Being without a limit, the route
    // gives the same answer if the refresh is tried again.
    f.http().on("POST", "/auth/v1/token",
        StandInReply::json(400,
            QJsonObject { { "code", "refresh_token_not_found" },
                { "message", "Invalid Refresh Token: Refresh Token Not Found" } }));
    // The notification sets off the chain: the recount needs a token, the token needs a refresh,
    // the refresh is refused, and the client signs the user out.
    f.realtime.pushBroadcast(inboxTopic(menteeId()), "new_notification", QJsonObject {});

    QVERIFY(waitUntil([&] { return !f.repo().currentUser().has_value(); }));
    // Handled like an ordinary sign-out: the count drops to 0 and the user's channel is left,
    // although nobody called signOut().
    QVERIFY(log.waitForValue(0));
    QVERIFY(f.channelNames().isEmpty());
    QVERIFY(waitUntil([&] { return f.framesOn("phx_leave", inboxTopic(menteeId())).size() == 1; }));
    // Kept: nothing more may reach the stand-ins or the log meanwhile.
    QTest::qWait(50);
    QCOMPARE(log.values.last(), 0);
    // The recount of the ended session is dropped, not reported as a failure.
    QVERIFY(log.errors.isEmpty());
    // The stream outlives the session, ready to follow the next sign-in.
    QVERIFY(stream->isListening());
}

// Runs the tests with an application object that has an event loop but no window system, so no
// display is needed. The include below brings in the code moc generates for Q_OBJECT, needed
// because the class is defined in a source file.
QTEST_GUILESS_MAIN(SupabaseChatTest)
#include "tst_supabase_chat.moc"
