// The chat outbox of the caching repository over the HTTP stand-in: messages written while
// the backend is unreachable are queued, shown at once in the chat, saved for their user and
// sent in order exactly once when the connection returns; the merged message stream.
#include "support/cached_subject.h"
#include "support/failure_text.h"

#include <QJsonArray>
#include <QTest>
#include <QTimer>

namespace {

using namespace std::chrono_literals;

// The tests sign in as this user, so it is both the sender of what they queue and the prefix of
// the storage keys below. A record seeded under another id would not belong to the signed-in user.
const QString kMenteeId = HostedSubject::personaId(Persona::mentee);
const QString kSession = QStringLiteral("5e550000-0000-4000-8000-000000000001");
const QString kOtherSession = QStringLiteral("5e550000-0000-4000-8000-000000000002");
// The expected ids, queue times and cache times all build on this instant. In microseconds since
// the epoch it is 1709287200000000, the number that ends the local ids in the tests below.
const Instant kNow = Instant::fromUtc(2024, 3, 1, 10);
// The outbox is one record per user, so the key holds the user id. The tests read its absence as
// "nothing is waiting": the key goes away when the last message is sent.
const QString kQueueKey = QStringLiteral("u:") + kMenteeId + QStringLiteral(":queue");
// The text before the colon is the kind of failure as failureText prints it. A refused outbox item
// stores the sentence alone, without that prefix.
const QString kChatClosed = QStringLiteral(
    "RuleViolation: Messages can only be sent while the session is confirmed or in progress.");

QString chatKey(const QString &sessionId)
{
    return QStringLiteral("u:") + kMenteeId + QStringLiteral(":chat:") + sessionId;
}

// The sender defaults to the signed-in mentee here, while message() below defaults to the mentor.
// Rows play replies to the user's own messages, and messages fill the saved chat with the other
// side's words.
QJsonObject messageRow(const QString &id, const QString &sessionId, const QString &body,
    Instant sentAt, const QString &sender = kMenteeId)
{
    return QJsonObject { { "id", id }, { "session_id", sessionId }, { "sender_id", sender },
        { "body", body }, { "sent_at", sentAt.toIso() } };
}

Message message(const QString &id, const QString &body, Instant sentAt,
    const QString &sender = HostedSubject::personaId(Persona::mentor))
{
    return Message { id, kSession, sender, body, sentAt };
}

StandInReply gatewayDown()
{
    // The HTML body matters along with the 503: this is a gateway answering in place of the
    // backend. sendMessage treats it as unreachable and queues, whereas a JSON refusal such as the
    // 403 further down is an answer of the backend itself.
    return StandInReply::html(503, "<html><body>Service unavailable</body></html>");
}

// The bodies of the messages sent to the backend, in the order they were sent.
QStringList sentBodies(const HostedStandIn &standIn)
{
    // Requests count whatever the reply was, so an attempt that got a 503 is listed as well. Tests
    // that care about one phase call clearLog() before it.
    QStringList bodies;
    for (const StandInRequest &request : standIn.requests())
        if (request.method == "POST" && request.path == "/rest/v1/messages")
            bodies << request.jsonObject().value("body").toString();
    return bodies;
}

QStringList idsOf(const QList<Message> &messages)
{
    QStringList ids;
    for (const Message &m : messages)
        ids << m.id;
    return ids;
}

// Writes straight into the records, in the same shape the repository saves: "at" for the time of
// saving and "data" for the payload. The default time lies two days and two hours before kNow, so
// a record that was refreshed during a test can be told from a seeded one.
void seedRecord(MemoryKeyValueStore &store, const QString &key, const OrderedJsonObject &payload,
    Instant at = Instant::fromUtc(2024, 2, 28, 8))
{
    store.records[key] = QJsonObject { { "at", at.toIso() }, { "data", payload.toObject() } };
}

// Everything a message stream delivered.
struct StreamLog
{
    QList<QList<Message>> lists;
    QStringList errors;

    // Connect before calling listen(), or the first list could be missed. Both lambdas hold this
    // object's address, so a log must stay where it was built and must not be copied or moved
    // while the subscription can still emit.
    explicit StreamLog(MessagesSubscription *subscription)
    {
        QObject::connect(subscription, &MessagesSubscription::messagesChanged, subscription,
            [this](const QList<Message> &list) { lists << list; });
        QObject::connect(subscription, &Subscription::errorOccurred, subscription,
            [this](std::exception_ptr error) { errors << describeFailure(error); });
    }
};

// The ids in the session and in the two people agree, so the view is consistent whatever the
// status. The status is the one thing the tests vary, since it decides whether sendMessage lets a
// message through.
SessionView savedView(const QString &status)
{
    SessionView view;
    view.session.id = kSession;
    view.session.mentorId = HostedSubject::personaId(Persona::mentor);
    view.session.menteeId = kMenteeId;
    view.session.status = parseEnum<SessionStatus>(status);
    view.mentor.id = view.session.mentorId;
    view.mentor.name = QStringLiteral("Sipho Nkosi");
    view.mentee.id = kMenteeId;
    view.mentee.name = QStringLiteral("Lerato Dlamini");
    return view;
}

bool hasRunningTimer(const QObject &owner)
{
    // findChildren searches the whole tree below the owner, so a timer held by a helper object is
    // found too. A running timer is taken as the sign that the outbox still means to try again.
    for (const QTimer *timer : owner.findChildren<QTimer *>())
        if (timer->isActive()) return true;
    return false;
}

} // namespace

class ChatOutboxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aMessageSentWhileUnreachableIsQueued();
    void localIdsCountUpPerRun();
    void queuedMessagesAppearAtOnceInTheChat();
    void aChatMessageComesBeforeAQueuedOneOfTheSameTime();
    // The rule covers one session at a time: a message to a session with nothing waiting is sent
    // directly, as the "three" of the in-order test shows.
    void aSecondMessageWaitsBehindTheFirst();
    void theOutboxIsOnTheDiskBeforeAMessageShowsAsQueued();
    void queuedMessagesAreSentInOrderOnceWhenBackOnline();
    void aRunCutOffByAKillSendsOnlyTheMessageInFlightAgain_data();
    void aRunCutOffByAKillSendsOnlyTheMessageInFlightAgain();
    void aRefusedMessageIsMarkedAndTheRestAreSent();
    void unreadableOutboxItemsAreSkipped();
    void theTimerRetriesEverySyncPeriodAndStops();
    void aServerErrorEndsTheRunAndKeepsTheRest();
    void twoFlushesAtOnceMakeOneRun();
    void sendMessageChecksBeforeSending_data();
    void sendMessageChecksBeforeSending();
    void otherRefusalsOfTheBackendQueueNothing();
    void aSentMessageJoinsTheSavedChat();
    void signingOutEmptiesTheOutbox();
    void anOfflineStartSendsTheOutboxOnceBackOnline();

    void theSavedChatComesBeforeTheLiveList();
    void anEmptySavedChatShowsNothingBeforeTheLiveList();
    void anUnreachableChatWithNothingSavedRecoversWhenOnline();
    void anUnreachableChatServesTheSavedCopy();
    void aQueuedMessageThatWasSentStaysInTheOpenChat();
    void nothingArrivesAfterCancel();
};

// --- queuing -------------------------------------------------------------------------------

void ChatOutboxTest::aMessageSentWhileUnreachableIsQueued()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    subject.standIn().on("POST", "/rest/v1/messages", gatewayDown());
    QList<bool> online;
    connect(&subject.cached(), &CachedTandrelRepository::onlineChanges, this,
        [&](bool v) { online << v; });

    // Outer spaces, quotes, a plus sign and a letter outside ASCII are all there to be kept.
    // Trimming or escaping the body on its way to the outbox would change it and fail the
    // comparisons below.
    const QString body = QStringLiteral("  Zoë's \"C++\" question, (later)  ");
    const Message queued = runTask(subject.repo().sendMessage(kSession, body));
    // The local id is "pending-", the counter of this run, and the clock in microseconds: here 1
    // and 1709287200000000 for kNow.
    QCOMPARE(queued.id, QStringLiteral("pending-1-1709287200000000"));
    QCOMPARE(queued.sessionId, kSession);
    QCOMPARE(queued.senderId, kMenteeId);
    QCOMPARE(queued.body, body);
    QCOMPARE(queued.sentAt, kNow);

    // The message must be saved as well as returned, since the outbox has to survive the end of
    // the application. If the record were absent, at() would throw and the test would fail here.
    const QJsonObject record = subject.store().records.at(kQueueKey);
    QCOMPARE(record.value("at").toString(), kNow.toIso());
    const QJsonArray items = record.value("data").toObject().value("items").toArray();
    QCOMPARE(items.size(), 1);
    const QJsonObject item = items[0].toObject();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical. It is also exact:
    // a field added to or dropped from the saved item fails here, which guards the format that a
    // later start has to read back.
    QCOMPARE(item.keys(),
        QStringList(
            { "body", "failed_reason", "local_id", "queued_at", "sender_id", "session_id" }));
    QCOMPARE(item.value("local_id").toString(), queued.id);
    QCOMPARE(item.value("body").toString(), body);
    QCOMPARE(item.value("queued_at").toString(), QStringLiteral("2024-03-01T10:00:00.000Z"));
    // The field is present but null while the message waits. A reason in it marks a message the
    // backend refused, which is kept but not sent again.
    QVERIFY(item.value("failed_reason").isNull());
    subject.settle();
    // One failed send reports the change to offline once, not once for each step that noticed it.
    QCOMPARE(online, QList<bool>({ false }));
}

void ChatOutboxTest::localIdsCountUpPerRun()
{
    // Declared outside the inner block because the first subject, and its store with it, is gone
    // when the block ends. The copy of the records is all that passes from one run to the next.
    MemoryKeyValueStore kept;
    {
        CachedSubject subject;
        subject.signInAs(Persona::mentee);
        subject.standIn().on("POST", "/rest/v1/messages", gatewayDown());
        QCOMPARE(runTask(subject.repo().sendMessage(kOtherSession, "one")).id,
            QStringLiteral("pending-1-1709287200000000"));
        // The clock moves by 1500 microseconds, so the second id ends in 1709287200001500. Both
        // parts of the id change here: the counter goes from 1 to 2 although the message is for
        // another session.
        subject.clock().advanceMicros(1500);
        QCOMPARE(runTask(subject.repo().sendMessage(kSession, "two")).id,
            QStringLiteral("pending-2-1709287200001500"));
        kept.records = subject.store().records;
    }
    // A new run of the application counts from 1 again, with the outbox it saved.
    CachedSubject restarted;
    // The records go in before signing in, because adopting the user is what loads the outbox. Set
    // afterwards, "one" and "two" would not be known when "three" is queued.
    restarted.store().records = kept.records;
    restarted.signInAs(Persona::mentee);
    restarted.standIn().clearRoutes();
    restarted.standIn().refuseConnections();
    // Counter and clock both start over, so "three" gets the very id that "one" got in the first
    // run. The bodies are compared below for that reason: the new item must be appended and must
    // not replace the one with the equal id.
    QCOMPARE(runTask(restarted.repo().sendMessage(kSession, "three")).id,
        QStringLiteral("pending-1-1709287200000000"));
    const QJsonArray items
        = restarted.store().records.at(kQueueKey).value("data").toObject().value("items").toArray();
    QStringList bodies;
    for (const QJsonValue &item : items)
        bodies << item.toObject().value("body").toString();
    QCOMPARE(bodies, QStringList({ "one", "two", "three" }));
}

void ChatOutboxTest::queuedMessagesAppearAtOnceInTheChat()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    // The saved messages lie at 09:00 and 10:30 and the clock stands at 10:00, so a message queued
    // now belongs between them. Appending it at the end would give m1, m2, queued and fail.
    seedRecord(subject.store(), chatKey(kSession),
        encodeMessages({ message("m1", "Morning", kNow.addSecs(-3600)),
            message("m2", "Later", kNow.addSecs(1800)) }));
    subject.standIn().on("GET", "/rest/v1/messages", gatewayDown());
    subject.standIn().on("POST", "/rest/v1/messages", gatewayDown());

    auto stream = subject.repo().watchMessages(kSession);
    StreamLog log(stream.get());
    stream->listen();
    // Two lists come before anything is queued: the saved chat at once, and the same chat again
    // when the live read has failed. Waiting for both makes sure the third list is the one caused
    // by the queued message.
    QVERIFY(subject.waitUntil([&] { return log.lists.size() >= 2; }));
    QCOMPARE(idsOf(log.lists.last()), QStringList({ "m1", "m2" }));

    const Message queued = runTask(subject.repo().sendMessage(kSession, "In between"));
    QVERIFY(subject.waitUntil([&] { return log.lists.size() >= 3; }));
    QCOMPARE(idsOf(log.lists.last()), QStringList({ "m1", queued.id, "m2" }));
    // The whole message is compared, so the chat shows the same body, sender and time that
    // sendMessage returned, not just the same id.
    QCOMPARE(log.lists.last()[1], queued);
    QCOMPARE(log.errors, QStringList());
}

void ChatOutboxTest::aChatMessageComesBeforeAQueuedOneOfTheSameTime()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    // Saved at exactly kNow, the time the queued message will get as well. With equal times the
    // order rests on the rule alone: the chat's own message first, then the queued one.
    seedRecord(
        subject.store(), chatKey(kSession), encodeMessages({ message("m1", "Same time", kNow) }));
    subject.standIn().on("GET", "/rest/v1/messages", gatewayDown());
    subject.standIn().on("POST", "/rest/v1/messages", gatewayDown());
    const Message queued = runTask(subject.repo().sendMessage(kSession, "Also now"));

    auto stream = subject.repo().watchMessages(kSession);
    StreamLog log(stream.get());
    stream->listen();
    QVERIFY(subject.waitUntil([&] { return !log.lists.isEmpty(); }));
    // The order is checked in the list built from the saved copy and again in the one after the
    // failed read, since a tie broken differently in one of them would make the messages swap
    // places on the screen.
    QCOMPARE(idsOf(log.lists.first()), QStringList({ "m1", queued.id }));
    // The saved copy again, once the live read failed.
    QVERIFY(subject.waitUntil([&] { return log.lists.size() >= 2; }));
    QCOMPARE(idsOf(log.lists.last()), QStringList({ "m1", queued.id }));
}

void ChatOutboxTest::aSecondMessageWaitsBehindTheFirst()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    subject.standIn().on("POST", "/rest/v1/messages", gatewayDown());
    runTask(subject.repo().sendMessage(kSession, "first"));
    // Drops the first attempt of "first", so the list below holds just what the second sendMessage
    // caused.
    subject.standIn().clearLog();

    // Sending "second" first starts a run for the waiting "first". That run gets a 503, so
    // "second" is queued without a request of its own; sent directly, it could overtake the
    // earlier message.
    const Message second = runTask(subject.repo().sendMessage(kSession, "second"));
    QVERIFY(second.id.startsWith("pending-2-"));
    // One run was tried for the waiting message; the second never went out on its own.
    QCOMPARE(sentBodies(subject.standIn()), QStringList({ "first" }));
}

void ChatOutboxTest::theOutboxIsOnTheDiskBeforeAMessageShowsAsQueued()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    HostedStandIn &in = subject.standIn();
    // One 503 and no more, so that the same path can get a 201 later in the test.
    in.on("POST", "/rest/v1/messages", gatewayDown()).times(1);
    // The local ids of the outbox as a crash of the system would leave it.
    const auto onDisk = [&] {
        QStringList ids;
        // Reads synced and not records: records is what the store holds now, synced is what has
        // been written through to the disk. No entry and an entry without items both give an empty
        // list.
        const auto found = subject.store().synced.find(kQueueKey);
        if (found == subject.store().synced.end()) return ids;
        const QJsonArray items = found->second.value("data").toObject().value("items").toArray();
        for (const QJsonValue &item : items)
            ids << item.toObject().value("local_id").toString();
        return ids;
    };
    QList<QStringList> onDiskWhenShown;
    // Goes before the lambdas it reaches, so no later change can call them.
    QObject listener;
    // The disk is read inside the signal handler, at the moment listeners learn of the message.
    // Looking after sendMessage has returned could not tell whether the write came before or after
    // the signal.
    connect(&subject.cached(), &CachedTandrelRepository::sessionChanges, &listener,
        [&](const QString &) { onDiskWhenShown << onDisk(); });

    const Message queued = runTask(subject.repo().sendMessage(kSession, "one"));
    QCOMPARE(onDisk(), QStringList { queued.id });
    subject.settle();
    // One signal, and the id was already on the disk when it came. An inner list that is empty
    // would mean the chat showed a message that a crash could still lose.
    QCOMPARE(onDiskWhenShown, QList<QStringList> { QStringList { queued.id } });

    // Sent once the backend answers: the emptied outbox is on the disk as well.
    in.on("POST", "/rest/v1/messages",
          StandInReply::json(201,
              messageRow(
                  QStringLiteral("8e550000-0000-4000-8000-000000000011"), kSession, "one", kNow)))
        .times(1);
    runTask(subject.cached().flushPending());
    QCOMPARE(sentBodies(in), QStringList({ "one", "one" }));
    QCOMPARE(onDisk(), QStringList());
}

void ChatOutboxTest::queuedMessagesAreSentInOrderOnceWhenBackOnline()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    HostedStandIn &in = subject.standIn();
    // Three failures are used up in this order: "one" directly, "one" again in the run that
    // sending "two" starts, and "three" directly, because its session has nothing waiting. The
    // check of the sent bodies below spells out the same three.
    in.on("POST", "/rest/v1/messages", gatewayDown()).times(3);
    runTask(subject.repo().sendMessage(kSession, "one"));
    runTask(subject.repo().sendMessage(kSession, "two")); // a run first, then queued
    runTask(subject.repo().sendMessage(kOtherSession, "three"));
    QCOMPARE(sentBodies(in), QStringList({ "one", "one", "three" }));
    in.clearLog();

    // Three single replies with ids ending in 11, 12 and 13, one for each waiting message. There
    // is no fourth, and a message sent twice would also show in the list of bodies.
    for (const char *id : { "11", "12", "13" })
        in.on("POST", "/rest/v1/messages",
              StandInReply::json(201,
                  messageRow(QStringLiteral("8e550000-0000-4000-8000-0000000000") + id, kSession,
                      "stored", kNow)))
            .times(1);
    in.on("GET", "/rest/v1/domains", StandInReply::json(200, QJsonArray {}));
    // Nobody asks for a flush here. Any successful request shows that the backend is back, and
    // that change starts the run, so reading the domains is enough to send the outbox.
    runTask(subject.repo().listDomains());
    QVERIFY(subject.waitUntil([&] { return !subject.store().has(kQueueKey); }));
    subject.settle();
    // The order is that of queuing across both sessions, not session by session.
    QCOMPARE(sentBodies(in), QStringList({ "one", "two", "three" }));
    QVERIFY(!hasRunningTimer(subject.cached()));
}

void ChatOutboxTest::aRunCutOffByAKillSendsOnlyTheMessageInFlightAgain_data()
{
    // Where the kill lands: the outbox as the run had saved it when the backend received the
    // n-th message ("after the run": when it was over), how many of the messages the backend
    // had stored by then, and every message the backend got over both starts.
    QTest::addColumn<int>("savedAt");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("received");
    const QString one = QStringLiteral("1 of 3");
    const QString two = QStringLiteral("2 of 3");
    const QString three = QStringLiteral("3 of 3");
    QTest::newRow("before the first send") << 0 << 0 << QStringList { one, two, three };
    // The backend chooses a message's id, so the next start cannot tell that the message it
    // was sending when killed had arrived: that one message goes out again.
    QTest::newRow("after the first reply") << 0 << 1 << QStringList { one, one, two, three };
    QTest::newRow("after the first save") << 1 << 1 << QStringList { one, two, three };
    QTest::newRow("after the second reply") << 1 << 2 << QStringList { one, two, two, three };
    QTest::newRow("after the second save") << 2 << 2 << QStringList { one, two, three };
    QTest::newRow("after the last reply") << 2 << 3 << QStringList { one, two, three, three };
    QTest::newRow("after the run") << 3 << 3 << QStringList { one, two, three };
}

void ChatOutboxTest::aRunCutOffByAKillSendsOnlyTheMessageInFlightAgain()
{
    QFETCH(int, savedAt);
    QFETCH(int, stored);
    QFETCH(QStringList, received);
    // Declared before both starts and filled by both, so one list shows what a backend would have
    // received in total.
    QStringList backend; // the bodies the backend received, over both starts
    // What a kill leaves of the outbox at each message the backend receives, and at the end.
    QList<std::map<QString, QJsonObject>> leftByKill;
    int replies = 0;
    // Builds the reply function for one start. It copies first, because that parameter is gone by
    // the time a request arrives, while the store and the shared lists are reached by reference.
    const auto storing = [&](MemoryKeyValueStore &store, bool first) {
        return [&, first](const StandInRequest &request) {
            const QString body = request.jsonObject().value("body").toString();
            // Taken when a message arrives and before its reply exists, so the snapshot at index n
            // holds the outbox with n messages already removed: 3 waiting at index 0, 2 at index
            // 1, 1 at index 2.
            if (first) leftByKill << store.records;
            // The first start is killed once the backend has stored `stored` messages.
            if (!first || backend.size() < stored) backend << body;
            // The counter runs on over both starts and is padded to two digits, so the ids end in
            // 01, 02 and so on and no two stored messages share one.
            const QString id = QStringLiteral("8e550000-0000-4000-8000-0000000001%1")
                                   .arg(++replies, 2, 10, QLatin1Char('0'));
            return StandInReply::json(201, messageRow(id, kSession, body, kNow));
        };
    };
    {
        CachedSubject subject;
        subject.signInAs(Persona::mentee);
        HostedStandIn &in = subject.standIn();
        // All attempts fail while the outbox is filled, including the runs that sending the second
        // and third message start. They are not in backend, because the recording reply is set up
        // only afterwards.
        in.on("POST", "/rest/v1/messages", gatewayDown());
        for (const char *body : { "1 of 3", "2 of 3", "3 of 3" })
            runTask(subject.repo().sendMessage(kSession, body));
        in.clearRoutes();
        in.on("POST", "/rest/v1/messages").replyWith(storing(subject.store(), true));
        // The run is not really stopped: it goes through all three messages, and the kill is
        // played by choosing a snapshot and cutting backend short. For savedAt 1 and stored 2,
        // backend holds 1 and 2, the snapshot still holds 2 and 3, and together they give 1, 2, 2,
        // 3.
        runTask(subject.cached().flushPending());
        leftByKill << subject.store().records;
        // Three snapshots from the three messages and one after the run. A different count would
        // mean savedAt no longer points at the moment its row names.
        QCOMPARE(leftByKill.size(), 4);
    }

    // The next start sends what its saved outbox still holds.
    CachedSubject restarted;
    // Store and route are ready before signing in, because signing in already loads the outbox and
    // starts sending. The flush below covers whatever is still waiting then.
    restarted.store().records = leftByKill.at(savedAt);
    restarted.standIn()
        .on("POST", "/rest/v1/messages")
        .replyWith(storing(restarted.store(), false));
    restarted.signInAs(Persona::mentee);
    runTask(restarted.cached().flushPending());
    QVERIFY(restarted.waitUntil([&] { return !restarted.store().has(kQueueKey); }));
    QCOMPARE(backend, received);
}

void ChatOutboxTest::aRefusedMessageIsMarkedAndTheRestAreSent()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    HostedStandIn &in = subject.standIn();
    // One failure for each message: they go to different sessions, so the second is tried directly
    // and does not start a run for the first.
    in.on("POST", "/rest/v1/messages", gatewayDown()).times(2);
    runTask(subject.repo().sendMessage(kSession, "to a cancelled session"));
    runTask(subject.repo().sendMessage(kOtherSession, "still fine"));

    auto stream = subject.repo().watchMessages(kSession);
    StreamLog log(stream.get());
    // The chat is opened while the backend is away: the first read fails and, with nothing saved,
    // ends in an error. The second reply is for the read that follows once the connection is back.
    in.on("GET", "/rest/v1/messages", gatewayDown()).times(1);
    in.on("GET", "/rest/v1/messages", StandInReply::json(200, QJsonArray {}));
    stream->listen();
    QVERIFY(subject.waitUntil([&] { return !log.errors.isEmpty(); }));

    // The first waiting message is refused by the backend with 42501, the PostgreSQL code for
    // missing permission. It must not hold up the second one, which gets the 201 set up next.
    in.on("POST", "/rest/v1/messages",
          StandInReply::json(403,
              QJsonObject { { "code", "42501" },
                  { "message", "new row violates row-level security policy" },
                  { "details", QJsonValue::Null }, { "hint", QJsonValue::Null } }))
        .times(1);
    in.on("POST", "/rest/v1/messages",
        StandInReply::json(201,
            messageRow("8e550000-0000-4000-8000-000000000021", kOtherSession, "still fine", kNow)));
    in.on("GET", "/rest/v1/domains", StandInReply::json(200, QJsonArray {}));
    in.clearLog();
    runTask(subject.repo().listDomains());
    // Gives an empty array when the record is gone. The wait below asks again and again, and at()
    // would throw on a missing key.
    const auto queued = [&] {
        if (!subject.store().has(kQueueKey)) return QJsonArray {};
        return subject.store()
            .records.at(kQueueKey)
            .value("data")
            .toObject()
            .value("items")
            .toArray();
    };
    // The run saves the outbox after its last reply, which can come after the request is seen.
    QVERIFY(subject.waitUntil([&] { return sentBodies(in).size() == 2 && queued().size() == 1; }));
    subject.settle();
    QCOMPARE(sentBodies(in), QStringList({ "to a cancelled session", "still fine" }));

    const QJsonArray items = queued();
    QCOMPARE(items.size(), 1);
    // The stored reason is the sentence meant for the user, not the text about row-level security
    // that the backend sent.
    QCOMPARE(items[0].toObject().value("failed_reason").toString(),
        QStringLiteral("Messages can only be sent while the session is confirmed or in progress."));
    // One item is left, but a refused message is not tried again, so it gives no reason to keep
    // the timer going.
    QVERIFY(!hasRunningTimer(subject.cached()));
    // Back online the chat was read again; the refused message is no longer shown.
    QVERIFY(subject.waitUntil([&] { return !log.lists.isEmpty(); }));
    subject.settle();
    QCOMPARE(log.lists.last(), QList<Message>());
}

void ChatOutboxTest::unreadableOutboxItemsAreSkipped()
{
    CachedSubject subject;
    const QJsonObject valid { { "local_id", "pending-1-1709280000000000" },
        { "session_id", kSession }, { "sender_id", kMenteeId }, { "body", "kept" },
        { "queued_at", "2024-03-01T08:00:00.000Z" }, { "failed_reason", QJsonValue::Null } };
    // A copy of the valid item with one field missing, so the absent time is the sole cause of its
    // being skipped.
    QJsonObject noTime = valid;
    noTime.remove("queued_at");
    // The good item stands third, behind a bare number and an item without a time, and before one
    // whose id is a number. Loading therefore has to step over bad items on both sides; stopping
    // at the first would lose "kept".
    subject.store().records[kQueueKey] = QJsonObject { { "at", "2024-03-01T08:00:00.000Z" },
        { "data",
            QJsonObject { { "items",
                QJsonArray { 17, noTime, valid, QJsonObject { { "local_id", 3 } } } } } } };
    subject.standIn().on("POST", "/rest/v1/messages",
        StandInReply::json(
            201, messageRow("8e550000-0000-4000-8000-000000000031", kSession, "kept", kNow)));
    // Adopting the user loads the outbox and sends what waits in it.
    subject.hosted().scriptSignIn(
        HostedSubject::authUser(kMenteeId, HostedSubject::personaEmail(Persona::mentee)),
        HostedSubject::personaRow(Persona::mentee));
    runTask(subject.repo().signIn(
        HostedSubject::personaEmail(Persona::mentee), "correct horse battery"));
    // The key goes away completely, so the skipped items are not written back either. Otherwise
    // they would keep the outbox from ever being empty.
    QVERIFY(subject.waitUntil([&] { return !subject.store().has(kQueueKey); }));
    QCOMPARE(sentBodies(subject.standIn()), QStringList({ "kept" }));
}

void ChatOutboxTest::theTimerRetriesEverySyncPeriodAndStops()
{
    // The period is short so that several retries fit into the test.
    CachedSubject subject(40ms);
    subject.signInAs(Persona::mentee);
    HostedStandIn &in = subject.standIn();
    in.on("POST", "/rest/v1/messages", gatewayDown());
    runTask(subject.repo().sendMessage(kSession, "retry me"));
    QVERIFY(hasRunningTimer(subject.cached()));
    // The first of the four attempts is sendMessage itself, so at least three more came from the
    // timer without any call from the test.
    QVERIFY(subject.waitUntil([&] { return sentBodies(in).size() >= 4; }));

    // The 503 route has no limit and has to go before the 201 can answer. Nothing else is called:
    // the next tick of the timer sends the message.
    in.clearRoutes();
    in.on("POST", "/rest/v1/messages",
        StandInReply::json(
            201, messageRow("8e550000-0000-4000-8000-000000000041", kSession, "retry me", kNow)));
    QVERIFY(subject.waitUntil([&] { return !subject.store().has(kQueueKey); }));
    subject.settle();
    QVERIFY(!hasRunningTimer(subject.cached()));
    // Counted once the outbox is empty and the subject has settled. The wait below lasts five
    // periods of 40 ms, enough for a timer left running to show up as a further attempt.
    const qsizetype attempts = sentBodies(in).size();
    // Kept: the outbox runs on a timer of its own, and nothing may come of it meanwhile.
    QTest::qWait(200);
    QCOMPARE(sentBodies(in).size(), attempts);
}

void ChatOutboxTest::aServerErrorEndsTheRunAndKeepsTheRest()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    HostedStandIn &in = subject.standIn();
    in.on("POST", "/rest/v1/messages", gatewayDown()).times(2);
    runTask(subject.repo().sendMessage(kSession, "a"));
    runTask(subject.repo().sendMessage(kOtherSession, "b"));
    // Unlike the 403, a 500 says nothing about the message itself, so the run stops and marks
    // nothing as refused.
    in.on("POST", "/rest/v1/messages",
        StandInReply::json(500,
            QJsonObject { { "code", "XX000" }, { "message", "internal error" },
                { "details", QJsonValue::Null }, { "hint", QJsonValue::Null } }));
    in.clearLog();
    runTask(subject.cached().flushPending());
    // "b" is not tried although it belongs to another session. A run that went on would have
    // listed both.
    QCOMPARE(sentBodies(in), QStringList({ "a" }));
    QCOMPARE(subject.store()
                 .records.at(kQueueKey)
                 .value("data")
                 .toObject()
                 .value("items")
                 .toArray()
                 .size(),
        2);
    // Both messages still wait to be sent, so the timer must run, in contrast to an outbox that
    // holds a refused message alone.
    QVERIFY(hasRunningTimer(subject.cached()));
}

void ChatOutboxTest::twoFlushesAtOnceMakeOneRun()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    HostedStandIn &in = subject.standIn();
    in.on("POST", "/rest/v1/messages", gatewayDown()).times(1);
    runTask(subject.repo().sendMessage(kSession, "once"));
    // The delay keeps the request open long enough for the two flushes to overlap. The route is
    // not limited to one reply, so a second run would be answered too and show up as a second
    // "once".
    in.on("POST", "/rest/v1/messages",
        StandInReply::json(
            201, messageRow("8e550000-0000-4000-8000-000000000051", kSession, "once", kNow))
            .delayedBy(100ms));
    in.clearLog();
    auto first = subject.cached().flushPending();
    auto second = subject.cached().flushPending();
    // The second is awaited before the first, so both must finish even when the caller does not
    // wait for them in the order they were made.
    runTask(std::move(second));
    runTask(std::move(first));
    subject.settle();
    QCOMPARE(sentBodies(in), QStringList({ "once" }));
    QVERIFY(!subject.store().has(kQueueKey));
}

void ChatOutboxTest::sendMessageChecksBeforeSending_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("savedStatus");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    const QString length
        = QStringLiteral("RuleViolation: A message must be between 1 and 2000 characters.");
    QTest::newRow("nobody signed in") << false << ""
                                      << "Hello"
                                      << "AuthFailure: You need to sign in.";
    QTest::newRow("empty") << true << ""
                           << "" << length;
    // The emoji takes two UTF-16 code units, so 1999 + 2 = 2001, although a reader counts 2000
    // characters. The limit goes by code units, the size of a QString, and this row fails if the
    // count changes to characters.
    QTest::newRow("2001 code units")
        << true << "" << QString(1999, 'x') + QStringLiteral("😀") << length;
    // The statuses in which the chat is closed. The other rows leave the status empty, which means
    // that no session is saved on the device.
    for (const char *status : { "pending", "completed", "cancelled", "no_show" })
        QTest::addRow("saved as %s", status) << true << status << "Hello" << kChatClosed;
}

void ChatOutboxTest::sendMessageChecksBeforeSending()
{
    QFETCH(bool, signedIn);
    QFETCH(QString, savedStatus);
    QFETCH(QString, body);
    QFETCH(QString, expected);
    CachedSubject subject;
    if (signedIn) subject.signInAs(Persona::mentee);
    if (!savedStatus.isEmpty())
        seedRecord(subject.store(), "u:" + kMenteeId + ":session:" + kSession,
            encodeSessionView(savedView(savedStatus)));
    // With the backend away, a message that passed the checks would be queued and no failure would
    // come back. The expected failure, together with the absent outbox, shows that the checks run
    // before the message is sent or queued.
    subject.standIn().refuseConnections();
    QCOMPARE(failureText(subject.repo().sendMessage(kSession, body)), expected);
    QVERIFY(!subject.store().has(kQueueKey));
}

void ChatOutboxTest::otherRefusalsOfTheBackendQueueNothing()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    // Saved as in progress: the backend decides.
    seedRecord(subject.store(), "u:" + kMenteeId + ":session:" + kSession,
        encodeSessionView(savedView("in_progress")));
    subject.standIn().on("POST", "/rest/v1/messages",
        StandInReply::json(403,
            QJsonObject { { "code", "42501" }, { "message", "row-level security" },
                { "details", QJsonValue::Null }, { "hint", QJsonValue::Null } }));
    // 2000 characters is the longest body allowed, so this also covers the upper edge of the
    // length check: the message reaches the backend, and the failure is the backend's refusal in
    // the user's words.
    QCOMPARE(failureText(subject.repo().sendMessage(kSession, QString(2000, 'x'))), kChatClosed);
    QCOMPARE(sentBodies(subject.standIn()).size(), 1);
    // A refusal at the first attempt goes back to the caller, who still has the text. Queuing is
    // for an unreachable backend; a refused message is kept only if it was already waiting.
    QVERIFY(!subject.store().has(kQueueKey));
}

void ChatOutboxTest::aSentMessageJoinsTheSavedChat()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    const Instant savedAt = Instant::fromUtc(2024, 2, 28, 8);
    // The saved message is a minute later than the one about to be sent, so that appending gives
    // m1 first and sorting by time would give it last.
    seedRecord(subject.store(), chatKey(kSession),
        encodeMessages({ message("m1", "Later", kNow.addSecs(60)) }), savedAt);
    const QJsonObject row
        = messageRow("8e550000-0000-4000-8000-000000000061", kSession, "Now", kNow);
    // Both sends get the same row and so the same id. That is how the test reaches the case in
    // which a message is already in the saved chat and must not be added twice.
    subject.standIn().on("POST", "/rest/v1/messages", StandInReply::json(201, row)).times(2);

    const Message sent = runTask(subject.repo().sendMessage(kSession, "Now"));
    QCOMPARE(sent.id, row.value("id").toString());
    const QJsonObject record = subject.store().records.at(chatKey(kSession));
    // The time of the record stays that of the last full read. Moving it forward would make the
    // saved chat look fresher than it is, since the rest of it was not read again.
    QCOMPARE(record.value("at").toString(), savedAt.toIso());
    // Appended at the end, not sorted; once only.
    QCOMPARE(idsOf(decodeMessages(record.value("data"))), QStringList({ "m1", sent.id }));
    runTask(subject.repo().sendMessage(kSession, "Now"));
    QCOMPARE(idsOf(decodeMessages(subject.store().records.at(chatKey(kSession)).value("data"))),
        QStringList({ "m1", sent.id }));
    // No chat is started on the device for a session without a saved one.
    subject.standIn().on("POST", "/rest/v1/messages",
        StandInReply::json(
            201, messageRow("8e550000-0000-4000-8000-000000000062", kOtherSession, "Hi", kNow)));
    runTask(subject.repo().sendMessage(kOtherSession, "Hi"));
    // A record holding just this message would pass for the whole chat the next time it is opened
    // offline.
    QVERIFY(!subject.store().has(chatKey(kOtherSession)));
}

void ChatOutboxTest::signingOutEmptiesTheOutbox()
{
    CachedSubject subject(40ms);
    subject.signInAs(Persona::mentee);
    HostedStandIn &in = subject.standIn();
    in.on("POST", "/rest/v1/messages", gatewayDown());
    in.on("POST", "/auth/v1/logout", StandInReply::empty(204));
    runTask(subject.repo().sendMessage(kSession, "never sent"));
    // Makes sure there is something to remove; without it the checks after signing out could pass
    // on an outbox that was empty all along.
    QVERIFY(subject.store().has(kQueueKey));

    runTask(subject.repo().signOut());
    subject.settle();
    QVERIFY(!subject.store().has(kQueueKey));
    QVERIFY(!hasRunningTimer(subject.cached()));
    in.clearLog();
    // Kept: the outbox runs on a timer of its own, and nothing may come of it meanwhile.
    QTest::qWait(150);
    // The wait covers more than three periods of 40 ms, and the log was cleared after signing out,
    // so one attempt by a leftover timer would be seen.
    QCOMPARE(sentBodies(in), QStringList());
}

void ChatOutboxTest::anOfflineStartSendsTheOutboxOnceBackOnline()
{
    CachedSubject subject(40ms);
    subject.hosted().fixture().signIn();
    Profile me = Profile::fromRow(HostedSubject::personaRow(Persona::mentee));
    // The saved profile lies under "me" without a user prefix, as it has to be found before it is
    // known who the user is.
    seedRecord(subject.store(), "me", encodeProfile(me));
    const QJsonObject waiting { { "local_id", "pending-3-1709280000000000" },
        { "session_id", kSession }, { "sender_id", kMenteeId }, { "body", "written offline" },
        { "queued_at", "2024-03-01T08:00:00.000Z" }, { "failed_reason", QJsonValue::Null } };
    subject.store().records[kQueueKey] = QJsonObject { { "at", "2024-03-01T08:00:00.000Z" },
        { "data", QJsonObject { { "items", QJsonArray { waiting } } } } };
    HostedStandIn &in = subject.standIn();
    in.refuseConnections();
    // The start succeeds with connections refused, on the saved profile alone. It also loads the
    // outbox, which is why the timer runs in the next check.
    QVERIFY(runTask(subject.cached().restoreSession()));
    QVERIFY(hasRunningTimer(subject.cached()));
    // The outbox timer tries to restore the hosted sign-in; nothing can be sent without it.
    QTest::qWait(100);
    QCOMPARE(sentBodies(in), QStringList());
    QVERIFY(subject.repo().currentUser().has_value());

    // The routes are set up after connections are accepted again, and the profile is among them
    // because the hosted sign-in has to be restored before the message can go out.
    QVERIFY(in.acceptConnections());
    in.on("GET", "/rest/v1/profiles",
        StandInReply::json(200, QJsonArray { HostedSubject::personaRow(Persona::mentee) }));
    in.on("POST", "/rest/v1/messages",
        StandInReply::json(201,
            messageRow("8e550000-0000-4000-8000-000000000071", kSession, "written offline", kNow)));
    in.on("GET", "/rest/v1/domains", StandInReply::json(200, QJsonArray {}));
    runTask(subject.repo().listDomains());
    QVERIFY(subject.waitUntil([&] { return !subject.store().has(kQueueKey); }));
    // The timer and the successful read can both set off sending here, and the message must still
    // go out once.
    QCOMPARE(sentBodies(in), QStringList({ "written offline" }));
}

// --- the merged message stream -------------------------------------------------------------

void ChatOutboxTest::theSavedChatComesBeforeTheLiveList()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    seedRecord(subject.store(), chatKey(kSession),
        encodeMessages({ message("m1", "Saved", kNow.addSecs(-60)) }));
    const QJsonArray live { messageRow("m1", kSession, "Saved", kNow.addSecs(-60)),
        messageRow("m2", kSession, "Live", kNow.addSecs(-30)) };
    // The delay leaves time for the saved chat to be shown by itself, so the first list can be
    // checked separately from the live one.
    subject.standIn().on("GET", "/rest/v1/messages", StandInReply::json(200, live).delayedBy(50ms));

    auto stream = subject.repo().watchMessages(kSession);
    StreamLog log(stream.get());
    stream->listen();
    QVERIFY(subject.waitUntil([&] { return log.lists.size() >= 2; }));
    QCOMPARE(idsOf(log.lists[0]), QStringList({ "m1" }));
    QCOMPARE(idsOf(log.lists[1]), QStringList({ "m1", "m2" }));
    // The live list replaced the saved chat.
    const QJsonObject record = subject.store().records.at(chatKey(kSession));
    QCOMPARE(record.value("at").toString(), kNow.toIso());
    QCOMPARE(idsOf(decodeMessages(record.value("data"))), QStringList({ "m1", "m2" }));
    // The flag tells whether the data shown is the saved copy because the backend could not be
    // reached. After a live read it is false and the time is now; in the unreachable case below it
    // is true with the time of the old save.
    QCOMPARE(subject.cached().statusOf("chat:" + kSession), (CacheStatus { kNow, false }));
}

void ChatOutboxTest::anEmptySavedChatShowsNothingBeforeTheLiveList()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    // A record exists but holds no messages. Showing it would flash an empty chat before the real
    // list, so the first and only list has to be the live one.
    seedRecord(subject.store(), chatKey(kSession), encodeMessages({}));
    subject.standIn().on("GET", "/rest/v1/messages",
        StandInReply::json(200, QJsonArray { messageRow("m1", kSession, "Live", kNow) }));
    auto stream = subject.repo().watchMessages(kSession);
    StreamLog log(stream.get());
    stream->listen();
    QVERIFY(subject.waitUntil([&] { return !log.lists.isEmpty(); }));
    subject.settle();
    QCOMPARE(log.lists.size(), 1);
    QCOMPARE(idsOf(log.lists[0]), QStringList({ "m1" }));
}

void ChatOutboxTest::anUnreachableChatWithNothingSavedRecoversWhenOnline()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    HostedStandIn &in = subject.standIn();
    // The first read fails and later ones succeed, so the same open stream meets both states.
    in.on("GET", "/rest/v1/messages", gatewayDown()).times(1);
    in.on("GET", "/rest/v1/messages",
        StandInReply::json(200, QJsonArray { messageRow("m1", kSession, "Back", kNow) }));
    in.on("GET", "/rest/v1/domains", StandInReply::json(200, QJsonArray {}));

    auto stream = subject.repo().watchMessages(kSession);
    StreamLog log(stream.get());
    stream->listen();
    QVERIFY(subject.waitUntil([&] { return !log.errors.isEmpty(); }));
    QCOMPARE(log.errors,
        QStringList({ "ConnectionFailure: This chat has not been saved on this device yet. "
                      "Connect to the internet to load it." }));
    QCOMPARE(log.lists.size(), 0);

    // A success elsewhere in the repository makes the open chat read again. The test does not call
    // listen() a second time, so a user need not reopen the chat.
    runTask(subject.repo().listDomains());
    QVERIFY(subject.waitUntil([&] { return !log.lists.isEmpty(); }));
    QCOMPARE(idsOf(log.lists[0]), QStringList({ "m1" }));
    QCOMPARE(log.errors.size(), 1);
}

void ChatOutboxTest::anUnreachableChatServesTheSavedCopy()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    const Instant savedAt = Instant::fromUtc(2024, 2, 28, 8);
    seedRecord(subject.store(), chatKey(kSession),
        encodeMessages({ message("m1", "Saved", kNow.addSecs(-60)) }), savedAt);
    subject.standIn().refuseConnections();
    auto stream = subject.repo().watchMessages(kSession);
    StreamLog log(stream.get());
    stream->listen();
    QVERIFY(subject.waitUntil([&] { return log.lists.size() >= 2; }));
    // The second list is the saved copy served in place of the failed read. With something to
    // show, the failure is not reported as an error, and the status carries the news instead.
    QCOMPARE(idsOf(log.lists[1]), QStringList({ "m1" }));
    QCOMPARE(log.errors, QStringList());
    QCOMPARE(subject.cached().statusOf("chat:" + kSession), (CacheStatus { savedAt, true }));
}

void ChatOutboxTest::aQueuedMessageThatWasSentStaysInTheOpenChat()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    HostedStandIn &in = subject.standIn();
    // One live list, and no realtime to bring the sent message later.
    in.on("GET", "/rest/v1/messages",
        StandInReply::json(
            200, QJsonArray { messageRow("m1", kSession, "Earlier", kNow.addSecs(-60)) }));
    auto stream = subject.repo().watchMessages(kSession);
    StreamLog log(stream.get());
    stream->listen();
    QVERIFY(subject.waitUntil([&] { return !log.lists.isEmpty(); }));

    in.on("POST", "/rest/v1/messages", gatewayDown()).times(1);
    const Message queued = runTask(subject.repo().sendMessage(kSession, "queued"));
    QVERIFY(subject.waitUntil([&] { return idsOf(log.lists.last()).contains(queued.id); }));

    const QString serverId = QStringLiteral("8e550000-0000-4000-8000-000000000081");
    in.on("POST", "/rest/v1/messages",
        StandInReply::json(201, messageRow(serverId, kSession, "queued", kNow)));
    runTask(subject.cached().flushPending());
    QVERIFY(subject.waitUntil([&] { return idsOf(log.lists.last()).contains(serverId); }));
    subject.settle();
    // The local id has given way to the one from the backend. A list with both would show the
    // message twice, and one with m1 alone would make it vanish after it was sent.
    QCOMPARE(idsOf(log.lists.last()), QStringList({ "m1", serverId }));
}

void ChatOutboxTest::nothingArrivesAfterCancel()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    seedRecord(
        subject.store(), chatKey(kSession), encodeMessages({ message("m1", "Saved", kNow) }));
    // The read is still open when the stream is cancelled. Its failure would otherwise bring the
    // saved copy once more, and the message queued below would bring another list.
    subject.standIn().on("GET", "/rest/v1/messages", gatewayDown().delayedBy(100ms));
    subject.standIn().on("POST", "/rest/v1/messages", gatewayDown());
    auto stream = subject.repo().watchMessages(kSession);
    StreamLog log(stream.get());
    stream->listen();
    QVERIFY(subject.waitUntil([&] { return !log.lists.isEmpty(); }));
    stream->cancel();
    const qsizetype seen = log.lists.size();
    runTask(subject.repo().sendMessage(kSession, "after cancel"));
    // Kept: the outbox runs on a timer of its own, and nothing may come of it meanwhile.
    QTest::qWait(250);
    // The wait of 250 ms outlasts the reply delayed by 100 ms, so both late causes have come and
    // gone before the counts are compared.
    QCOMPARE(log.lists.size(), seen);
    QCOMPARE(log.errors, QStringList());
}

// Runs the tests on a QCoreApplication: timers and network replies need its event loop, but no
// display is required. The include below it brings in the generated code for the Q_OBJECT class,
// needed here because the class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(ChatOutboxTest)
#include "tst_chat_outbox.moc"
