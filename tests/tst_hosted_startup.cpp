// The hosted build's start-up over the HTTP stand-in, run after run as a user would live it:
// a kept sign-in restored before the first frame, an offline restart from the saved profile
// with chat messages queued and then sent once in order, sign-out emptying the user's records,
// and the starts that cannot finish (refused session, offline with nothing saved, a cache
// file that cannot be opened, a recovery link); a renewal of the sign-in that fails, during a
// run and at start, ends the session only when the service refuses it.
#include "app.h"
#include "core/backend_choice.h"
#include "support/failure_text.h"
#include "support/hosted_conformance_subject.h"
#include "support/hosted_fixture.h"
#include "support/hosted_session_row.h"
#include "support/memory_session_store.h"
#include "support/refresh_reply_cases.h"
#include "support/run_task.h"

#include "cache/cache_store_io.h"
#include "cache/cached_tandrel_repository.h"
#include "cache/file_key_value_store.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace std::chrono_literals;

// Both ids come from the shared personas, so the rows scripted here, the filters in the requests
// and the keys looked for in the cache name the same people.
const QString kMenteeId = HostedSubject::personaId(Persona::mentee);
const QString kMentorId = HostedSubject::personaId(Persona::mentor);
// The one session that the scripted rows describe. Reads, chat and sends must name it too, because
// messageRow() ties its messages to this id.
const QString kSession = QStringLiteral("5e550000-0000-4000-8000-000000000001");
const QString kPassword = QStringLiteral("correct horse battery");
// Compared whole, both with sessionEndedText() and, behind the prefix "AuthFailure: ", with the
// failure of a call. A change of wording in the application must be made here too.
const QString kExpired = QStringLiteral("Your session has expired. Please sign in again.");

// One row serves two replies: wrapped in an array it answers my_sessions, and as a bare object it
// answers session_detail.
QJsonObject sessionRow()
{
    return hostedSessionRow(kSession, kMentorId, kMenteeId);
}

// The sender is the mentor in each row, even where the row answers a message the mentee sent. The
// tests compare only ids and bodies, so the sender plays no part in them.
QJsonObject messageRow(const QString &id, const QString &body, const QString &sentAt)
{
    return QJsonObject { { "id", id }, { "session_id", kSession }, { "sender_id", kMentorId },
        { "body", body }, { "sent_at", sentAt } };
}

// The list order is kept, so comparing the result with an expected list checks order and
// duplicates as well as content.
QStringList idsOf(const QList<Message> &messages)
{
    QStringList ids;
    for (const Message &m : messages)
        ids << m.id;
    return ids;
}

QStringList bodiesOf(const QList<Message> &messages)
{
    QStringList bodies;
    for (const Message &m : messages)
        bodies << m.body;
    return bodies;
}

// The bodies of the messages that reached the backend, in the order they came.
QStringList sentBodies(const HostedStandIn &standIn)
{
    QStringList bodies;
    for (const StandInRequest &request : standIn.requests())
        if (request.method == "POST" && request.path == "/rest/v1/messages")
            bodies << request.jsonObject().value("body").toString();
    return bodies;
}

// Opens the cache file itself, so a repository of the test that uses the file must be gone first:
// a file held by one copy is not opened by a second. The store is closed again on return, and the
// keys are handed back as a plain list.
QStringList keysIn(const QString &directory)
{
    std::unique_ptr<FileKeyValueStore> store = runTask(openCacheStoreIo(directory));
    return store->keys();
}

// Matches the path alone, not the method or the query. On /auth/v1/token it therefore counts
// password, refresh and recovery requests together, and a test that wants only the later ones
// clears the log after signing in.
QList<StandInRequest> requestsTo(const HostedStandIn &standIn, const QString &path)
{
    QList<StandInRequest> found;
    for (const StandInRequest &request : standIn.requests())
        if (request.path == path) found << request;
    return found;
}

// Runs the event loop while it polls, so network replies, timers and queued signals get their
// turn. It returns false when the time is up, which is why callers wrap it in QVERIFY.
bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout = 3000ms)
{
    return QTest::qWaitFor(done, int(timeout.count()));
}

} // namespace

class HostedStartupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void aFirstStartIsSignedOutAndSendsNothing();
    void theKeptSignInIsTheUserOfTheFirstFrame();
    void anOfflineRestartQueuesChatAndSendsItOnceInOrder();
    void aRefusedKeptSessionStartsOnTheSignInPageThatSaysSo();
    void offlineWithNothingSavedStartsSignedOutWithAMessage();
    void aCacheFileThatCannotBeOpenedRunsWithoutOne();
    void aRecoveryLinkStartsInTheRecoverySession();
    void aCacheFileHeldByAnotherCopyRunsWithoutOneAndStaysUntouched();
    void aRecoveryLinkHandedToTheRunningCopyStartsTheRecoverySession();
    // Qt Test calls the function with the _data suffix first and then runs the test once per row,
    // with init() and cleanup() around each. The rows must supply the columns "reply" and "ends",
    // which the test fetches by name.
    void aFailedRenewalDuringARunEndsTheSessionOnlyWhenRefused_data() { addRefreshReplyRows(); }
    void aFailedRenewalDuringARunEndsTheSessionOnlyWhenRefused();
    void aFailedRenewalAtStartEndsTheSessionOnlyWhenRefused_data() { addRefreshReplyRows(); }
    void aFailedRenewalAtStartEndsTheSessionOnlyWhenRefused();
    void aRefusedSessionEndsAlikeAtStartAndDuringARun_data();
    void aRefusedSessionEndsAlikeAtStartAndDuringARun();

private:
    // Without a code this is an ordinary start. With one, the start trades the code for a recovery
    // session.
    StartupRepository start(std::optional<QString> recoveryCode = std::nullopt);
    void scriptSignIn();
    void scriptProfileRead();
    // The mentee's sessions, one session and the interest areas, answered by the service.
    void scriptUserReads();
    // The run says it keeps nothing on this device, and a sign-in still works.
    bool runsWithoutOfflineCopy(StartupRepository &startup);
    void scriptRecoveryExchange();

    // Token lifetimes are measured against this clock, so a test lets a token run out with
    // advanceSecs() instead of waiting. init() does not set it back: after one test has moved it
    // by 3601 seconds, the next begins at that later time.
    FixedClock m_clock { Instant::fromUtc(2024, 3, 1, 10) };
    std::unique_ptr<HostedStandIn> m_standIn;
    std::unique_ptr<QTemporaryDir> m_home;
    // Stands for the device's storage of the sign-in. It belongs to the test object and not to the
    // repository, so what one run keeps is there for the next start, and a test can fill it to
    // pretend an earlier run.
    MemorySessionStore m_kept;
};

void HostedStartupTest::initTestCase()
{
    // A proxy from the environment must not divert loopback traffic.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

void HostedStartupTest::init()
{
    m_standIn = std::make_unique<HostedStandIn>();
    m_home = std::make_unique<QTemporaryDir>();
    // The map is emptied rather than replaced, since m_kept is a plain member that lives through
    // all the tests.
    m_kept.entries.clear();
    qputenv("TANDREL_SUPABASE_URL", m_standIn->url().toString().toUtf8());
    qputenv("TANDREL_SUPABASE_ANON_KEY", kStandInAnonKey.toUtf8());
}

// The repositories are local to the test functions, so they are already destroyed here, also after
// a check that failed and returned early. Only then do the server and the folder go.
void HostedStartupTest::cleanup()
{
    qunsetenv("TANDREL_SUPABASE_URL");
    qunsetenv("TANDREL_SUPABASE_ANON_KEY");
    m_standIn.reset();
    m_home.reset();
}

StartupRepository HostedStartupTest::start(std::optional<QString> recoveryCode)
{
    BackendSettings settings;
    settings.clock = &m_clock;
    // The store made here wraps m_kept, so a sign-in kept by one start is found by the next, and
    // the test can look at it directly.
    settings.sessionStore = [this] { return std::make_unique<KeptSessionStore>(m_kept); };
    // The trailing slash is deliberate input: the tests look for the same file under "/support"
    // without it, so both spellings must lead to one place.
    settings.cacheDirectory = m_home->path() + QStringLiteral("/support/");
    SupabaseTimings timings;
    // Shorter than the three seconds waitUntil() allows by default, so a request that hangs has
    // failed before the wait gives up.
    timings.requestTimeout = 2000ms;
    timings.refreshTick = 3600s; // no refresh runs on its own during a test
    settings.hostedTimings = timings;
    // Short enough that a queued message is tried again well within waitUntil(). The 300 ms pause
    // in the offline test is measured against this period, so the two must change together.
    settings.syncPeriod = 100ms;
    return runTask(createHostedRepository(recoveryCode, settings));
}

// Answers one password sign-in and the profile read that goes with it. The token lasts 3600
// seconds from the clock's present time: moving the clock by 3601 leaves it one second past its
// end, and moving it by 3540 leaves 60 seconds.
void HostedStartupTest::scriptSignIn()
{
    // The clock counts in microseconds and the session reply carries whole seconds, hence the
    // division.
    const qint64 expiresAt = m_clock.now().micros() / Instant::kMicrosPerSecond + 3600;
    m_standIn
        ->on("POST", QStringLiteral("/auth/v1/token"),
            StandInReply::json(200,
                HostedFixture::sessionJson(QStringLiteral("access-mentee"),
                    QStringLiteral("refresh-mentee"), expiresAt,
                    HostedSubject::authUser(
                        kMenteeId, HostedSubject::personaEmail(Persona::mentee)))))
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("password"))
        .times(1);
    scriptProfileRead();
}

// Answers only a read filtered by the mentee's id, so a request for another profile would find no
// reply here. There is no limit on the number of reads. Starts that restore a sign-in call this
// without scriptSignIn(), because no password is sent then.
void HostedStartupTest::scriptProfileRead()
{
    m_standIn
        ->on("GET", QStringLiteral("/rest/v1/profiles"),
            StandInReply::json(200, QJsonArray { HostedSubject::personaRow(Persona::mentee) }))
        .withQuery(QStringLiteral("id"), QStringLiteral("eq.") + kMenteeId);
}

void HostedStartupTest::aFirstStartIsSignedOutAndSendsNothing()
{
    StartupRepository startup = start();
    QVERIFY(startup.repository);
    QCOMPARE(startup.repository->currentUser(), std::nullopt);
    QCOMPARE(startup.message, std::nullopt);
    // An empty log shows that a start with no kept sign-in makes no request at all, not even one
    // that fails.
    QCOMPARE(m_standIn->requestLines(), QStringList());
    // The cache file exists from the start, readable by its owner only.
    const QString file = cacheStorePath(m_home->path() + QStringLiteral("/support"));
    QVERIFY(QFile::exists(file));
    // A mask of the rights of group and others. Combined with the file's own permissions it must
    // come out empty, so a single stray bit, such as read for the group, fails the test.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    QCOMPARE(QFile::permissions(file) & others, QFileDevice::Permissions());
    QVERIFY(QFile::permissions(file).testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

void HostedStartupTest::theKeptSignInIsTheUserOfTheFirstFrame()
{
    {
        // The inner scope ends the first run. Its repository has to let go of the cache file
        // before the second start opens it, or that start would run without its offline copy.
        StartupRepository first = start();
        scriptSignIn();
        const Profile me = runTask(
            first.repository->signIn(HostedSubject::personaEmail(Persona::mentee), kPassword));
        QCOMPARE(me.id, kMenteeId);
    }
    // Empties the log and leaves the scripted routes alone, so the request lines checked at the
    // end belong to the second start only.
    m_standIn->clearLog();
    scriptProfileRead();

    StartupRepository second = start();
    QCOMPARE(second.message, std::nullopt);
    QVERIFY(second.repository->currentUser());
    QCOMPARE(second.repository->currentUser()->id, kMenteeId);
    QCOMPARE(second.repository->currentUser()->name, QStringLiteral("Lerato Dlamini"));
    QVERIFY(!second.repository->hasRecoverySession());
    // Only the profile was read: the kept token was still good.
    QCOMPARE(m_standIn->requestLines(), QStringList { "GET /rest/v1/profiles" });
}

// Follows one user through three states of the service: reachable, gone and back. The first run
// has to read everything that is expected later, since the offline run can show only what was
// saved.
void HostedStartupTest::anOfflineRestartQueuesChatAndSendsItOnceInOrder()
{
    // First run, online: sign in, look at the sessions and the chat.
    {
        StartupRepository first = start();
        scriptSignIn();
        runTask(first.repository->signIn(HostedSubject::personaEmail(Persona::mentee), kPassword));
        m_standIn->on("POST", QStringLiteral("/rest/v1/rpc/my_sessions"),
            StandInReply::json(200, QJsonArray { sessionRow() }));
        m_standIn->on("POST", QStringLiteral("/rest/v1/rpc/session_detail"),
            StandInReply::json(200, sessionRow()));
        m_standIn->on("POST", QStringLiteral("/rest/v1/rpc/my_chat_summary"),
            StandInReply::json(200, QJsonArray {}));
        m_standIn->on("GET", QStringLiteral("/rest/v1/messages"),
            StandInReply::json(200,
                QJsonArray { messageRow(QStringLiteral("8e550000-0000-4000-8000-000000000001"),
                    QStringLiteral("See you on Monday."), "2024-03-01T08:00:00+00:00") }));
        m_standIn->on("GET", QStringLiteral("/rest/v1/domains"),
            StandInReply::json(200,
                QJsonArray { QJsonObject { { "id", "d0000000-0000-4000-8000-000000000001" },
                    { "name", "Software engineering" },
                    { "created_at", "2023-12-01T00:00:00+00:00" } } }));
        // These reads are here for what they leave in the cache. The sessions are shown again
        // offline, and the domains must still be there after sign-out.
        QCOMPARE(runTask(first.repository->listDomains()).size(), 1);
        QCOMPARE(runTask(first.repository->mySessions(std::nullopt)).size(), 1);
        QCOMPARE(runTask(first.repository->getSession(kSession)).session.id, kSession);
        auto chat = first.repository->watchMessages(kSession);
        QList<QList<Message>> seen;
        // Connected before listen(), so the first list cannot be missed. Waiting for it also makes
        // sure the message has arrived before the run ends and the offline run looks for it.
        connect(chat.get(), &MessagesSubscription::messagesChanged, chat.get(),
            [&](const QList<Message> &list) { seen << list; });
        chat->listen();
        QVERIFY(waitUntil([&] { return !seen.isEmpty(); }));
    }

    // Second run, with the service gone: the saved profile and the saved screens.
    m_standIn->refuseConnections();
    m_standIn->clearLog();
    StartupRepository second = start();
    QCOMPARE(second.message, std::nullopt);
    QVERIFY(second.repository->currentUser());
    QCOMPARE(second.repository->currentUser()->id, kMenteeId);
    // Answered from the saved copy, as no connection is possible. The mentor's name shows that the
    // whole row was kept and not just the id.
    const QList<SessionView> sessions = runTask(second.repository->mySessions(std::nullopt));
    QCOMPARE(sessions.size(), 1);
    QCOMPARE(sessions[0].mentor.name, QStringLiteral("Sipho Nkosi"));

    auto chat = second.repository->watchMessages(kSession);
    QList<QList<Message>> seen;
    connect(chat.get(), &MessagesSubscription::messagesChanged, chat.get(),
        [&](const QList<Message> &list) { seen << list; });
    chat->listen();
    QVERIFY(waitUntil([&] { return !seen.isEmpty(); }));
    QCOMPARE(bodiesOf(seen.last()), QStringList { "See you on Monday." });

    // Written offline: queued, and in the chat at once.
    const Message one = runTask(second.repository->sendMessage(kSession, "First, offline"));
    const Message two = runTask(second.repository->sendMessage(kSession, "Second, offline"));
    QVERIFY(one.id.startsWith(QStringLiteral("pending-")));
    QVERIFY(two.id.startsWith(QStringLiteral("pending-")));
    QVERIFY(waitUntil([&] { return bodiesOf(seen.last()).size() == 3; }));
    QCOMPARE(bodiesOf(seen.last()),
        QStringList({ "See you on Monday.", "First, offline", "Second, offline" }));
    // mid(1) skips the message saved online. The ids left must be those sendMessage() returned, so
    // the caller and the chat list speak of the same two messages.
    QCOMPARE(idsOf(seen.last()).mid(1), QStringList({ one.id, two.id }));

    // The service comes back: each queued message goes once, in order.
    QVERIFY(m_standIn->acceptConnections());
    scriptProfileRead();
    // Two routes that answer once each give the replies in turn: the first post gets the row
    // ending in 2, the second the row ending in 3. A repeated post would still be noticed, because
    // sentBodies() counts requests and not replies.
    m_standIn
        ->on("POST", QStringLiteral("/rest/v1/messages"),
            StandInReply::json(201,
                messageRow(QStringLiteral("8e550000-0000-4000-8000-000000000002"), "First, offline",
                    "2024-03-01T10:00:01+00:00")))
        .times(1);
    m_standIn
        ->on("POST", QStringLiteral("/rest/v1/messages"),
            StandInReply::json(201,
                messageRow(QStringLiteral("8e550000-0000-4000-8000-000000000003"),
                    "Second, offline", "2024-03-01T10:00:02+00:00")))
        .times(1);
    m_standIn->on("POST", QStringLiteral("/rest/v1/rpc/my_sessions"),
        StandInReply::json(200, QJsonArray { sessionRow() }));
    m_standIn->on("POST", QStringLiteral("/rest/v1/rpc/my_chat_summary"),
        StandInReply::json(200, QJsonArray {}));
    runTask(second.repository->mySessions(std::nullopt)); // any answered call shows the way back
    QVERIFY(waitUntil([&] { return sentBodies(*m_standIn).size() == 2; }));
    QTest::qWait(300); // more than two retry periods: nothing is sent again
    QCOMPARE(sentBodies(*m_standIn), QStringList({ "First, offline", "Second, offline" }));

    // Sign-out: the user's records go, the shared directory stays.
    m_standIn->on("POST", QStringLiteral("/auth/v1/logout"), StandInReply::empty(204));
    // Comes after the queue has been sent, so the messages are no longer waiting when the user's
    // records are removed.
    runTask(second.repository->signOut());
    QCOMPARE(second.repository->currentUser(), std::nullopt);
    // The subscription and then the repository are dropped so that the cache file is free for
    // keysIn() below.
    chat.reset();
    second.repository.reset();
    const QStringList keys = keysIn(m_home->path() + QStringLiteral("/support"));
    for (const QString &key : keys)
        QVERIFY2(!key.contains(kMenteeId), qPrintable(key));
    QVERIFY2(keys.contains(QStringLiteral("dir:domains")), qPrintable(keys.join(u' ')));
    QVERIFY(!m_kept.has(SessionStore::Entry::Session));
}

void HostedStartupTest::aRefusedKeptSessionStartsOnTheSignInPageThatSaysSo()
{
    // A kept session that has expired; the service refuses its refresh token.
    const qint64 expired = m_clock.now().micros() / Instant::kMicrosPerSecond - 60;
    m_kept.entries[SessionStore::Entry::Session] = QJsonDocument(
        HostedFixture::sessionJson(QStringLiteral("old-access"), QStringLiteral("old-refresh"),
            expired,
            HostedSubject::authUser(kMenteeId, HostedSubject::personaEmail(Persona::mentee))))
                                                       .toJson(QJsonDocument::Compact);
    // Only the refresh grant is scripted. A 400 with "invalid_grant" is the service's own refusal,
    // which ends the session, unlike a lost connection.
    m_standIn
        ->on("POST", QStringLiteral("/auth/v1/token"),
            StandInReply::json(400,
                QJsonObject { { "error", "invalid_grant" },
                    { "error_description", "Invalid Refresh Token: Already Used" } }))
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));

    StartupRepository startup = start();
    QCOMPARE(startup.repository->currentUser(), std::nullopt);
    // The sign-in page says why, as after a refusal during a run; no note of its own.
    QCOMPARE(startup.message, std::nullopt);
    QCOMPARE(startup.repository->sessionEndedText(), kExpired);
    // With an empty URI the page is chosen from the state of the repository. Without a user that
    // is the sign-in page.
    QCOMPARE(TandrelApp::startLocation(QUrl(), *startup.repository), QStringLiteral("/login"));
    // A start URI that names a page keeps it (the router's guard leads to the sign-in page).
    QCOMPARE(TandrelApp::startLocation(
                 QUrl(QStringLiteral("tandrel://start/sessions")), *startup.repository),
        QStringLiteral("/sessions"));
    QVERIFY(!m_kept.has(SessionStore::Entry::Session));
}

void HostedStartupTest::offlineWithNothingSavedStartsSignedOutWithAMessage()
{
    // The token still has an hour to live, so expiry is not the reason for the outcome. What is
    // lacking is a profile: none was saved on this device, and the service cannot be asked.
    const qint64 expiresAt = m_clock.now().micros() / Instant::kMicrosPerSecond + 3600;
    m_kept.entries[SessionStore::Entry::Session] = QJsonDocument(
        HostedFixture::sessionJson(QStringLiteral("access"), QStringLiteral("refresh"), expiresAt,
            HostedSubject::authUser(kMenteeId, HostedSubject::personaEmail(Persona::mentee))))
                                                       .toJson(QJsonDocument::Compact);
    m_standIn->refuseConnections();

    StartupRepository startup = start();
    // Signed out for this run only. A failed connection says nothing about whether the sign-in is
    // still valid, so it is not thrown away, in contrast to a refusal.
    QCOMPARE(startup.repository->currentUser(), std::nullopt);
    QCOMPARE(startup.message,
        std::optional(QStringLiteral("We could not sign you in at start, so you are signed out.")));
    // The kept sign-in stays for a later start with the service back.
    QVERIFY(m_kept.has(SessionStore::Entry::Session));
}

// Scripts the replies for mySessions(), getSession() and listDomains(). The summary of chats goes
// with my_sessions wherever that call is scripted in these tests.
void HostedStartupTest::scriptUserReads()
{
    m_standIn->on("POST", QStringLiteral("/rest/v1/rpc/my_sessions"),
        StandInReply::json(200, QJsonArray { sessionRow() }));
    m_standIn->on("POST", QStringLiteral("/rest/v1/rpc/my_chat_summary"),
        StandInReply::json(200, QJsonArray {}));
    m_standIn->on("POST", QStringLiteral("/rest/v1/rpc/session_detail"),
        StandInReply::json(200, sessionRow()));
    m_standIn->on("GET", QStringLiteral("/rest/v1/domains"),
        StandInReply::json(200,
            QJsonArray { QJsonObject { { "id", "d0000000-0000-4000-8000-000000000001" },
                { "name", "Software engineering" },
                { "created_at", "2023-12-01T00:00:00+00:00" } } }));
}

// Scripts its own sign-in, so the caller must not do so first. The caller has to check the result
// with QVERIFY, since a failed check in here does not stop the calling test.
bool HostedStartupTest::runsWithoutOfflineCopy(StartupRepository &startup)
{
    // A failed QCOMPARE returns from the function it is in without a value, which a function
    // returning bool does not allow. The lambda returns nothing and is called at once; whether a
    // check failed is read from Qt Test afterwards.
    [&] {
        QCOMPARE(startup.message,
            std::optional(QStringLiteral("Tandrel could not open its offline copy, so nothing is "
                                         "kept on this device this time.")));
        scriptSignIn();
        const Profile me = runTask(
            startup.repository->signIn(HostedSubject::personaEmail(Persona::mentee), kPassword));
        QCOMPARE(me.id, kMenteeId);
    }();
    return !QTest::currentTestFailed();
}

void HostedStartupTest::aCacheFileThatCannotBeOpenedRunsWithoutOne()
{
    // The cache folder's place is taken by a plain file.
    QFile blocker(m_home->path() + QStringLiteral("/support"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    StartupRepository startup = start();
    // The run works all the same: a sign-in and a read.
    QVERIFY(runsWithoutOfflineCopy(startup));
    // With no cache behind it, this read has to be answered by the service.
    m_standIn->on("POST", QStringLiteral("/rest/v1/rpc/my_sessions"),
        StandInReply::json(200, QJsonArray { sessionRow() }));
    m_standIn->on("POST", QStringLiteral("/rest/v1/rpc/my_chat_summary"),
        StandInReply::json(200, QJsonArray {}));
    QCOMPARE(runTask(startup.repository->mySessions(std::nullopt)).size(), 1);
}

// Prepares both halves of a recovery: the verifier on the device and the service's reply to the
// exchange. It must run before the code is used, but it may run after start(), because a running
// repository reads the same m_kept.
void HostedStartupTest::scriptRecoveryExchange()
{
    // The verifier the reset request kept in an earlier run.
    m_kept.entries[SessionStore::Entry::PkceVerifier] = QJsonDocument(
        QJsonObject { { "verifier", "v3r1f13r-kept-by-the-reset-request-000000000000" },
            { "recovery", true } }).toJson(QJsonDocument::Compact);
    const qint64 expiresAt = m_clock.now().micros() / Instant::kMicrosPerSecond + 3600;
    // The route matches the grant type and not the code, so the tests check the code themselves in
    // the logged request.
    m_standIn
        ->on("POST", QStringLiteral("/auth/v1/token"),
            StandInReply::json(200,
                HostedFixture::sessionJson(QStringLiteral("recovery-access"),
                    QStringLiteral("recovery-refresh"), expiresAt,
                    HostedSubject::authUser(
                        kMenteeId, HostedSubject::personaEmail(Persona::mentee)))))
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("pkce"))
        .times(1);
    scriptProfileRead();
}

// A start given a code signs in through the exchange, with no password and no kept session.
// hasRecoverySession() is what sets it apart from an ordinary sign-in, for which the same check is
// false.
void HostedStartupTest::aRecoveryLinkStartsInTheRecoverySession()
{
    scriptRecoveryExchange();

    StartupRepository startup = start(QStringLiteral("4e1c7b2a-code"));
    QCOMPARE(startup.message, std::nullopt);
    QVERIFY(startup.repository->currentUser());
    QCOMPARE(startup.repository->currentUser()->id, kMenteeId);
    QVERIFY(startup.repository->hasRecoverySession());
    const StandInRequest &exchange = m_standIn->requests().at(0);
    QCOMPARE(exchange.jsonObject().value("auth_code").toString(), QStringLiteral("4e1c7b2a-code"));
}

void HostedStartupTest::aCacheFileHeldByAnotherCopyRunsWithoutOneAndStaysUntouched()
{
    // Another copy of the application has the cache file open.
    const QString folder = m_home->path() + QStringLiteral("/support");
    // Held until the end of the test, so the file stays taken during the whole run below and can
    // be read through this store at the end.
    std::unique_ptr<FileKeyValueStore> other = runTask(openCacheStoreIo(folder));
    // "me" is also the key under which the application keeps its own user, so a write by the other
    // run would replace this record and be seen.
    runTask(other->write(QStringLiteral("me"), QJsonObject { { "id", "someone" } }));
    const QString path = cacheStorePath(folder);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    StartupRepository startup = start();
    QVERIFY(runsWithoutOfflineCopy(startup));
    // Sign-out is the step that removes records when a run has a cache, so it is included to show
    // that it leaves a file held by another copy alone.
    runTask(startup.repository->signOut());
    // Dropped before the file is compared, so that something written only on closing would show up
    // too.
    startup.repository.reset();

    // Nothing of this run reached the file, and the other copy's records are as it left them.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(runTask(other->read(QStringLiteral("me"))), QJsonObject({ { "id", "someone" } }));
}

void HostedStartupTest::aRecoveryLinkHandedToTheRunningCopyStartsTheRecoverySession()
{
    StartupRepository startup = start();
    QCOMPARE(startup.repository->currentUser(), std::nullopt);
    QVERIFY(!startup.repository->hasRecoverySession());
    // One entry per announcement: a profile when somebody is signed in, nullopt when nobody is.
    QList<std::optional<Profile>> announced;
    connect(startup.repository.get(), &TandrelRepository::authChanges, this,
        [&](const std::optional<Profile> &profile) { announced << profile; });

    // The reset link opened from the mail program while the application runs.
    scriptRecoveryExchange();
    runTask(takeHostedStartUri(*startup.repository,
        LaunchOptions::fromUri(QStringLiteral("tandrel://start/reset-password?code=9d0f-code"))));
    QVERIFY(startup.repository->hasRecoverySession());
    QVERIFY(startup.repository->currentUser());
    QCOMPARE(startup.repository->currentUser()->id, kMenteeId);
    // The announcement may arrive after the task has finished, so it is waited for rather than
    // checked at once.
    QVERIFY(waitUntil([&] { return !announced.isEmpty(); }));
    QCOMPARE(announced.last()->id, kMenteeId);
    const QList<StandInRequest> exchanges
        = requestsTo(*m_standIn, QStringLiteral("/auth/v1/token"));
    QCOMPARE(exchanges.size(), 1);
    QCOMPARE(
        exchanges.at(0).jsonObject().value("auth_code").toString(), QStringLiteral("9d0f-code"));

    // Any other handed-over URI leaves the sign-in alone.
    runTask(takeHostedStartUri(*startup.repository,
        LaunchOptions::fromUri(QStringLiteral("tandrel://start/sessions?code=x"))));
    QCOMPARE(requestsTo(*m_standIn, QStringLiteral("/auth/v1/token")).size(), 1);
}

// Signs in, lets the token run out and answers the renewal with the reply of the row. "ends" says
// whether that reply is a refusal. If so, the user is signed out and the records go; if not, the
// run carries on from its saved copies until a renewal succeeds.
void HostedStartupTest::aFailedRenewalDuringARunEndsTheSessionOnlyWhenRefused()
{
    QFETCH(StandInReply, reply);
    QFETCH(bool, ends);
    const QString folder = m_home->path() + QStringLiteral("/support");
    {
        // The repository lives in this inner scope so that it has released the cache file when the
        // keys are read at the end.
        StartupRepository run = start();
        TandrelRepository &repo = *run.repository;
        scriptSignIn();
        runTask(repo.signIn(HostedSubject::personaEmail(Persona::mentee), kPassword));
        m_standIn->on("POST", QStringLiteral("/rest/v1/rpc/my_sessions"),
            StandInReply::json(200, QJsonArray { sessionRow() }));
        m_standIn->on("POST", QStringLiteral("/rest/v1/rpc/my_chat_summary"),
            StandInReply::json(200, QJsonArray {}));
        m_standIn->on("POST", QStringLiteral("/rest/v1/rpc/session_detail"),
            StandInReply::json(200, sessionRow()));
        // Fills the cache while the service still answers, so that there is a saved list to fall
        // back on and there are user records whose fate can be checked.
        QCOMPARE(runTask(repo.mySessions(std::nullopt)).size(), 1);
        QCOMPARE(runTask(repo.getSession(kSession)).session.id, kSession);
        // Connected after the sign-in, so the list shows what the failed renewal brings about and
        // not the sign-in itself.
        QList<std::optional<Profile>> announced;
        connect(&repo, &TandrelRepository::authChanges, this,
            [&](const std::optional<Profile> &profile) { announced << profile; });

        // The access token runs out while the service turns renewals away.
        m_clock.advanceSecs(3601);
        // Limited to one answer, so that the later renewal is met by the second route, which
        // grants it.
        m_standIn->on("POST", QStringLiteral("/auth/v1/token"), reply)
            .withQuery(QStringLiteral("grant_type"), QStringLiteral("refresh_token"))
            .times(1);
        // Takes the sign-in's own token request out of the count. The route just scripted is kept.
        m_standIn->clearLog();

        if (ends) {
            // The call that needs a token is the one that finds the session over, so it reports
            // the ended session and not a lost connection. Exactly one announcement of "nobody"
            // must follow.
            QCOMPARE(failureText(repo.mySessions(std::nullopt)),
                QStringLiteral("AuthFailure: ") + kExpired);
            QCOMPARE(repo.currentUser(), std::nullopt);
            QCOMPARE(repo.sessionEndedText(), kExpired);
            QVERIFY(waitUntil([&] { return !announced.isEmpty(); }));
            QCOMPARE(announced, QList<std::optional<Profile>> { std::nullopt });
            QVERIFY(!m_kept.has(SessionStore::Entry::Session));
        } else {
            // The screens keep their saved copies; a chat message waits in the outbox.
            const QList<SessionView> shown = runTask(repo.mySessions(std::nullopt));
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].mentor.name, QStringLiteral("Sipho Nkosi"));
            const Message queued = runTask(repo.sendMessage(kSession, "Still here"));
            QVERIFY(queued.id.startsWith(QStringLiteral("pending-")));
            // Cancelling is not queued as a chat message is. Without a usable token it fails at
            // once, and it does so as a connection problem, because the session itself has not
            // ended.
            QCOMPARE(failureText(repo.cancelSession(kSession)),
                QStringLiteral("ConnectionFailure: This needs a connection. Connect to the "
                               "internet and try again."));
            // Asked once: the wait before the next try is not over.
            QCOMPARE(requestsTo(*m_standIn, QStringLiteral("/auth/v1/token")).size(), 1);
            QCOMPARE(repo.currentUser()->id, kMenteeId);
            QCOMPARE(repo.sessionEndedText(), QString());
            QVERIFY(announced.isEmpty());
            QVERIFY(m_kept.has(SessionStore::Entry::Session));

            // The service takes renewals again: the next try renews, and the outbox goes out.
            const qint64 expiresAt = m_clock.now().micros() / Instant::kMicrosPerSecond + 3600;
            m_standIn
                ->on("POST", QStringLiteral("/auth/v1/token"),
                    StandInReply::json(200,
                        HostedFixture::sessionJson(QStringLiteral("access-renewed"),
                            QStringLiteral("refresh-renewed"), expiresAt,
                            HostedSubject::authUser(
                                kMenteeId, HostedSubject::personaEmail(Persona::mentee)))))
                .withQuery(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
            m_standIn->on("POST", QStringLiteral("/rest/v1/messages"),
                StandInReply::json(201,
                    messageRow(QStringLiteral("8e550000-0000-4000-8000-000000000009"), "Still here",
                        "2024-03-01T11:00:06+00:00")));
            // Moves past the wait before the next try. The replies for the renewal and the message
            // are scripted beforehand, so the next pass of the outbox finds both.
            m_clock.advanceSecs(5);
            QVERIFY(waitUntil([&] { return sentBodies(*m_standIn).size() == 1; }));
            QCOMPARE(sentBodies(*m_standIn), QStringList { "Still here" });
            const QList<StandInRequest> sends
                = requestsTo(*m_standIn, QStringLiteral("/rest/v1/messages"));
            // The message must go out with the renewed token; the old one had already run out.
            QCOMPARE(sends.last().header("authorization"), QByteArray("Bearer access-renewed"));
            QCOMPARE(repo.currentUser()->id, kMenteeId);
        }
    }
    // What the device keeps of the user: everything while the session lives, nothing after.
    bool userRecords = false;
    for (const QString &key : keysIn(folder))
        userRecords = userRecords || key.contains(kMenteeId);
    // A key that contains the user's id counts as a user record. The two outcomes are exact
    // opposites, so one comparison covers both.
    QCOMPARE(userRecords, !ends);
}

// The same replies as in the test during a run, but met before there is a user on screen. The kept
// token has 60 seconds left: near enough to its end to be renewed, yet still usable if the renewal
// fails without a refusal.
void HostedStartupTest::aFailedRenewalAtStartEndsTheSessionOnlyWhenRefused()
{
    QFETCH(StandInReply, reply);
    QFETCH(bool, ends);
    // Kept from an earlier run, about a minute to live: renewed before the first frame.
    const qint64 expiresAt = m_clock.now().micros() / Instant::kMicrosPerSecond + 60;
    m_kept.entries[SessionStore::Entry::Session] = QJsonDocument(
        HostedFixture::sessionJson(QStringLiteral("kept-access"), QStringLiteral("kept-refresh"),
            expiresAt,
            HostedSubject::authUser(kMenteeId, HostedSubject::personaEmail(Persona::mentee))))
                                                       .toJson(QJsonDocument::Compact);
    m_standIn->on("POST", QStringLiteral("/auth/v1/token"), reply)
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    scriptProfileRead();

    StartupRepository startup = start();

    // One attempt only: a start does not hold up the first frame by asking again.
    QCOMPARE(requestsTo(*m_standIn, QStringLiteral("/auth/v1/token")).size(), 1);
    QCOMPARE(m_kept.has(SessionStore::Entry::Session), !ends);
    if (ends) {
        QCOMPARE(startup.repository->currentUser(), std::nullopt);
        QCOMPARE(startup.repository->sessionEndedText(), kExpired);
        QCOMPARE(startup.message, std::nullopt); // the sign-in page says it
        // The checks below are for a session that lives on.
        return;
    }
    QVERIFY(startup.repository->currentUser());
    QCOMPARE(startup.repository->currentUser()->id, kMenteeId);
    QCOMPARE(startup.repository->sessionEndedText(), QString());
    QCOMPARE(startup.message, std::nullopt);
    // The profile was read with the kept token, which was still good.
    const QList<StandInRequest> reads = requestsTo(*m_standIn, QStringLiteral("/rest/v1/profiles"));
    QCOMPARE(reads.size(), 1);
    QCOMPARE(reads.at(0).header("authorization"), QByteArray("Bearer kept-access"));
}

// Crosses three moments with two replies, six rows in all. The moment must not change the outcome;
// only the kind of reply does.
void HostedStartupTest::aRefusedSessionEndsAlikeAtStartAndDuringARun_data()
{
    QTest::addColumn<QString>("when"); // start, run (the token ran out), read (refused as expired)
    QTest::addColumn<StandInReply>("reply"); // to the refresh
    QTest::addColumn<bool>("ends");
    // The service's own refusal: JSON with an error code that speaks of the refresh token.
    const StandInReply refusal = StandInReply::json(400,
        QJsonObject { { "code", "refresh_token_not_found" },
            { "message", "Invalid Refresh Token: Refresh Token Not Found" } });
    const StandInReply gatewayPage
        = StandInReply::html(403, "<html><body><h1>403 Forbidden</h1></body></html>");
    QTest::newRow("at start: the service's refusal") << "start" << refusal << true;
    QTest::newRow("during a run: the service's refusal") << "run" << refusal << true;
    QTest::newRow("a read refused as expired, then the refresh") << "read" << refusal << true;
    QTest::newRow("at start: a gateway's page") << "start" << gatewayPage << false;
    QTest::newRow("during a run: a gateway's page") << "run" << gatewayPage << false;
    QTest::newRow("a read refused as expired, then a gateway's page")
        << "read" << gatewayPage << false;
}

// Each row begins with the same signed-in run and filled cache, then takes one of three ways to a
// refresh. The checks after the branches are shared, which is what holds the three ways to one
// result.
void HostedStartupTest::aRefusedSessionEndsAlikeAtStartAndDuringARun()
{
    QFETCH(QString, when);
    QFETCH(StandInReply, reply);
    QFETCH(bool, ends);
    const QString folder = m_home->path() + QStringLiteral("/support");
    // A run that signs in and keeps the user's data on the device.
    StartupRepository run = start();
    scriptSignIn();
    runTask(run.repository->signIn(HostedSubject::personaEmail(Persona::mentee), kPassword));
    scriptUserReads();
    QCOMPARE(runTask(run.repository->mySessions(std::nullopt)).size(), 1);
    QCOMPARE(runTask(run.repository->getSession(kSession)).session.id, kSession);
    // Not the user's data, but the source of the "dir:domains" record that must outlast the
    // session.
    QCOMPARE(runTask(run.repository->listDomains()).size(), 1);
    // From here on the earlier replies are gone, so a list of sessions that still appears can only
    // come from the saved copy.
    m_standIn->clearRoutes();
    m_standIn->on("POST", QStringLiteral("/auth/v1/token"), reply)
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));

    // Set only by the row group that starts again. The other rows have no start page to compare
    // and skip that check.
    std::optional<QString> location;
    if (when == QLatin1String("start")) {
        // Closed, then started a while later: the kept session is renewed before the first
        // frame.
        run.repository.reset();
        // 3540 of the token's 3600 seconds pass, which leaves 60: not yet run out, but due for
        // renewal.
        m_clock.advanceSecs(3600 - 60);
        // Scripted again because clearRoutes() removed the reply that came with the sign-in.
        scriptProfileRead();
        // start() is carried out before its result replaces the old value, so the reset above is
        // what frees the cache file in time for it.
        run = start();
        QCOMPARE(run.message, std::nullopt);
        location = TandrelApp::startLocation(QUrl(), *run.repository);
    } else {
        QList<std::optional<Profile>> announced;
        connect(run.repository.get(), &TandrelRepository::authChanges, this,
            [&](const std::optional<Profile> &profile) { announced << profile; });
        if (when == QLatin1String("run")) {
            // One second past the hour, so the device itself sees that a refresh is needed before
            // it sends a read.
            m_clock.advanceSecs(3601); // the token ran out
        } else {
            // The device's clock says the token is good; the service's clock says it expired.
            for (const char *procedure : { "my_sessions", "my_chat_summary" })
                m_standIn->on("POST", QStringLiteral("/rest/v1/rpc/") + QLatin1String(procedure),
                    StandInReply::json(401,
                        QJsonObject { { "code", "PGRST301" }, { "message", "JWT expired" },
                            { "details", QJsonValue() }, { "hint", QJsonValue() } }));
        }
        if (ends) {
            // In the "read" rows the 401 leads to a refresh, and it is the refusal of that refresh
            // that the caller gets to see.
            QCOMPARE(failureText(run.repository->mySessions(std::nullopt)),
                QStringLiteral("AuthFailure: ") + kExpired);
            QVERIFY(waitUntil([&] { return !announced.isEmpty(); }));
            QCOMPARE(announced, QList<std::optional<Profile>> { std::nullopt });
        } else {
            // The saved copy.
            QCOMPARE(runTask(run.repository->mySessions(std::nullopt)).size(), 1);
            QVERIFY(announced.isEmpty());
        }
    }
    // A single refresh, whichever way it came about: neither the failed read nor the start repeats
    // it.
    QCOMPARE(refreshRequests(*m_standIn), 1);
    QCOMPARE(run.repository->sessionEndedText(), ends ? kExpired : QString());
    QCOMPARE(run.repository->currentUser().has_value(), !ends);
    // A session that lives on leads to the home page, an ended one to the sign-in page.
    if (location) QCOMPARE(*location, ends ? QStringLiteral("/login") : QStringLiteral("/"));
    QCOMPARE(m_kept.has(SessionStore::Entry::Session), !ends);
    // Frees the cache file for keysIn().
    run.repository.reset();

    // What the device keeps: the user's records while the session lives, none after it; the
    // shared directory in both cases.
    const QStringList keys = keysIn(folder);
    // "me" does not contain the user's id, so the search by prefix below would miss it, and it is
    // checked by name.
    QCOMPARE(keys.contains(QStringLiteral("me")), !ends);
    bool userRecords = false;
    for (const QString &key : keys)
        userRecords = userRecords || key.startsWith(QStringLiteral("u:") + kMenteeId);
    QCOMPARE(userRecords, !ends);
    QVERIFY2(keys.contains(QStringLiteral("dir:domains")), qPrintable(keys.join(u' ')));
}

// Supplies a main() with a core application and no GUI, which is enough for the event loop that
// the requests, timers and waits depend on.
QTEST_GUILESS_MAIN(HostedStartupTest)
#include "tst_hosted_startup.moc"
