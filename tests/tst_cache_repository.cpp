// The caching repository over the hosted repository and the HTTP stand-in: fresh reads are
// saved, an unreachable backend is answered from the device or with the needs-connection
// texts, other failures pass unchanged, the signed-in user's records come and go with them,
// and the start-up restore works with and without a connection.
#include "support/cached_subject.h"
#include "support/failure_text.h"

#include "supabase/mappers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <functional>

namespace {

// The id of the persona most tests sign in as. Keys and rows built from it therefore belong to the
// signed-in user unless a test names somebody else.
const QString kMenteeId = HostedSubject::personaId(Persona::mentee);
const QString kMentorId = HostedSubject::personaId(Persona::mentor);
const QString kSession = QStringLiteral("5e550000-0000-4000-8000-000000000001");
const QString kOtherSession = QStringLiteral("5e550000-0000-4000-8000-000000000002");
const QString kCohort = QStringLiteral("0a200000-0000-4000-8000-000000000001");
const QString kRoom = QStringLiteral("tandrel-3f9a1c77e2b04d15");

// The fixture's clock, and an earlier saving time.
const Instant kNow = Instant::fromUtc(2024, 3, 1, 10);
// Seeded records carry this time. A record that still shows it afterwards was not saved again,
// while one saved during a test shows the fixture's clock, kNow unless the test moves it.
const Instant kEarlier = Instant::fromUtc(2024, 2, 28, 8, 15, 0, 250000);

// The text for operations that the device cannot answer. The prefix names the general kind even
// when the exception is a NeedsConnection, so writesNeedAConnection() checks the exact type as
// well.
const QString kNeedsConnection = QStringLiteral(
    "ConnectionFailure: This needs a connection. Connect to the internet and try again.");
// The text for reads that could be answered from the device but find no usable record there.
const QString kNotSaved = QStringLiteral("ConnectionFailure: This has not been saved on this "
                                         "device yet. Connect to the internet to load it.");

// Per-user keys have the form "u:<user id>:<suffix>"; records shared by all users start with
// "dir:" instead. The form is spelled out here, not taken from CacheScopes, so that
// everyPerUserScopeGoesWithItsUser() can hold the two against each other.
QString userKey(const QString &suffix, const QString &user = kMenteeId)
{
    return QStringLiteral("u:") + user + QLatin1Char(':') + suffix;
}

// The photo and the institution are null, so rows with missing details pass through the mapping as
// well.
QJsonObject person(const QString &id, const QString &name)
{
    return QJsonObject { { "id", id }, { "name", name }, { "photo_url", QJsonValue::Null },
        { "job_title", "Software engineer" }, { "company", "Quorvane (Pty) Ltd" },
        { "institution", QJsonValue::Null } };
}

// A "sessions" row as the procedures return it, with both people embedded.
QJsonObject sessionRow(const QString &id, const QString &status = QStringLiteral("confirmed"))
{
    return QJsonObject { { "id", id }, { "mentor_id", kMentorId }, { "mentee_id", kMenteeId },
        { "slot_id", QJsonValue::Null }, { "status", status }, { "jitsi_room_id", kRoom },
        { "request_note", "Help with C++, please." },
        { "scheduled_at", "2024-03-04T08:00:00+00:00" }, { "ended_at", QJsonValue::Null },
        { "decline_reason", QJsonValue::Null }, { "duration_minutes", 60 },
        { "created_at", "2024-02-20T07:00:00+00:00" },
        { "updated_at", "2024-02-21T07:00:00+00:00" }, { "cohort_id", QJsonValue::Null },
        { "mentor", person(kMentorId, QStringLiteral("Sipho Nkosi")) },
        { "mentee", person(kMenteeId, QStringLiteral("Zoë Dlamini-Nkosi")) },
        { "has_feedback", false } };
}

SessionView viewOf(
    const QString &id, const QString &status = QStringLiteral("confirmed"), qint64 unread = 0)
{
    return mappers::sessionViewFromJson(sessionRow(id, status), std::nullopt).copyWith(unread);
}

// The body of a database refusal. Sent with a 4xx or 500 status, it counts as an answer from the
// backend, unlike a gateway's HTML page, which counts as the backend being out of reach.
QJsonObject dbError(
    const QString &code, const QString &message, const QJsonValue &hint = QJsonValue::Null)
{
    return QJsonObject { { "code", code }, { "message", message }, { "details", QJsonValue::Null },
        { "hint", hint } };
}

// The chat summary is answered too, and empty, so the views get neither a last message nor unread
// messages from it.
void answerSessions(HostedStandIn &standIn, const QJsonArray &rows)
{
    standIn.on("POST", "/rest/v1/rpc/my_sessions", StandInReply::json(200, rows));
    standIn.on("POST", "/rest/v1/rpc/my_chat_summary", StandInReply::json(200, QJsonArray {}));
}

// The counterpart of answerSessions() for a single session, again with an empty chat summary.
void answerSessionRead(HostedStandIn &standIn, const QJsonObject &row)
{
    standIn.on("POST", "/rest/v1/rpc/session_detail", StandInReply::json(200, row));
    standIn.on("POST", "/rest/v1/rpc/my_chat_summary", StandInReply::json(200, QJsonArray {}));
}

QJsonObject domainRow(const QString &id, const QString &name)
{
    return QJsonObject { { "id", id }, { "name", name },
        { "created_at", "2023-12-01T00:00:00+00:00" } };
}

// The form of a saved record: when it was saved under "at" and the encoded payload under "data".
// The tests read records back by these two names.
QJsonObject envelope(Instant at, const OrderedJsonObject &payload)
{
    return QJsonObject { { "at", at.toIso() }, { "data", payload.toObject() } };
}

// Writes straight into the store's map and replaces what is there. The caching repository is not
// told, so statusOf() knows nothing of the record until a read uses it.
void seed(
    MemoryKeyValueStore &store, const QString &key, Instant at, const OrderedJsonObject &payload)
{
    store.records[key] = envelope(at, payload);
}

// Signs the mentee in through the cache, where most tests here start; the cache's store, for
// the test to seed and read.
MemoryKeyValueStore &signedInMentee(CachedSubject &subject)
{
    // Signing in saves the "me" record, so the store is not empty when the test gets it.
    subject.signInAs(Persona::mentee);
    return subject.store();
}

// The keys come in the order in which the store's map holds them, and the expected lists have to
// follow that order.
QStringList keysOf(const MemoryKeyValueStore &store)
{
    QStringList keys;
    for (const auto &[key, value] : store.records)
        keys << key;
    return keys;
}

// A call's result in its saved form, so that every kind compares the same way.
template<typename T, typename Encode>
QCoro::Task<OrderedJsonObject> encoded(QCoro::Task<T> task, Encode encode)
{
    // The task is moved because it cannot be copied. As a by-value parameter it lives in this
    // coroutine's frame until the result is there.
    const T value = co_await std::move(task);
    co_return encode(value);
}

using Read = std::function<QCoro::Task<OrderedJsonObject>(TandrelRepository &)>;
using Setup = std::function<void(HostedStandIn &)>;
using Call = std::function<QCoro::Task<>(TandrelRepository &)>;

// Gives calls with different results one type, so that they fit the same table column. Only
// success or failure is left.
template<typename T> QCoro::Task<> dropped(QCoro::Task<T> task)
{
    co_await std::move(task);
}
// For a call without a result this overload is an equally good match, and a plain function then
// wins over a template.
inline QCoro::Task<> dropped(QCoro::Task<> task)
{
    co_await std::move(task);
}

// What the caching repository announced.
struct Heard
{
    // Each announcement in the order heard: true for online, false for offline. An empty list
    // means that the state did not change, not that the repository is offline.
    QList<bool> online;
    // An empty optional in this list is the announcement that nobody is signed in any more.
    QList<std::optional<Profile>> auth;

    // Hears only what is announced after it was built, so tests settle() first when an earlier
    // announcement could still be on its way. The connected functions hold this, so the object
    // must stay where it was made.
    explicit Heard(CachedTandrelRepository &repo)
    {
        QObject::connect(&repo, &CachedTandrelRepository::onlineChanges, &repo,
            [this](bool online) { this->online.append(online); });
        QObject::connect(&repo, &TandrelRepository::authChanges, &repo,
            [this](const std::optional<Profile> &profile) { auth.append(profile); });
    }
};

// The address is set apart from the row. The result equals the profile that a sign-in gives, which
// signingInSavesTheProfile() relies on.
Profile profileOf(Persona persona)
{
    Profile profile = Profile::fromRow(HostedSubject::personaRow(persona));
    profile.email = HostedSubject::personaEmail(persona);
    return profile;
}

Profile menteeProfile()
{
    return profileOf(Persona::mentee);
}

// Starts the caching repository offline with the persona's saved profile: the kept hosted
// sign-in is there, but the backend cannot be reached to restore it.
void startOffline(CachedSubject &subject, Persona persona)
{
    // The order matters: the hosted sign-in must be kept and the profile saved before connections
    // are refused, and all of that must precede the restore that uses them.
    subject.hosted().fixture().signIn();
    seed(subject.store(), "me", kEarlier, encodeProfile(profileOf(persona)));
    subject.standIn().refuseConnections();
    QVERIFY(runTask(subject.cached().restoreSession()));
    // The state that the offline start tests depend on: the caching repository has a user while
    // the hosted repository has none.
    QCOMPARE(subject.inner().currentUser(), std::nullopt);
    // Lets the announcements of the start go out now, so that a Heard built afterwards hears only
    // what the test itself causes.
    subject.settle();
}

} // namespace

// These are the column types of the tables below; QFETCH can take out only types that the
// meta-type system knows.
Q_DECLARE_METATYPE(Read)
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(StandInReply)

class CacheRepositoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scopeTexts_data();
    void scopeTexts();
    void freshReadsSaveTheirRecord_data();
    void freshReadsSaveTheirRecord();
    void unreachableReadsServeTheSavedCopy_data();
    void unreachableReadsServeTheSavedCopy();
    void unreachableReadsWithNothingSavedNeedAConnection_data();
    void unreachableReadsWithNothingSavedNeedAConnection();
    void everyUnreachableKindIsAConnectionFailure_data();
    void everyUnreachableKindIsAConnectionFailure();
    void aReadCutOffAndSentAgainByTheNetworkStackIsNeverAFormatFault();
    void unreadableEnvelopesCountAsNothingSaved_data();
    void unreadableEnvelopesCountAsNothingSaved();
    void aDamagedPayloadFailsWithItsDecodingError();
    void aFailingStoreNeverFailsARead();
    void writesNeedAConnection_data();
    void writesNeedAConnection();
    void twoWritesInARowAnnounceOfflineOnce();
    void otherFailuresPassUnchanged_data();
    void otherFailuresPassUnchanged();
    void aSucceedingReadAfterAFailedOneGoesOnline();
    void statusOfAScopeNeverReadHasNoTime();

    void signingInSavesTheProfile();
    void forgettingTheUserDeletesOnlyTheirRecords_data();
    void forgettingTheUserDeletesOnlyTheirRecords();
    void everyPerUserScopeGoesWithItsUser_data();
    void everyPerUserScopeGoesWithItsUser();
    void aRefusedSignOutStillSignsOut_data();
    void aRefusedSignOutStillSignsOut();
    void nobodySignedInUsesTheAnonymousKeys();
    void recordsOfAUserWhoLeftDuringTheReadAreNotSaved();

    void restoreSessionOnlineAdoptsTheProfile();
    void restoreSessionWithoutStoredSignInLeavesMeAlone();
    void restoreSessionOfflineUsesTheSavedProfile();
    void restoreSessionOfflineWithoutSavedProfileNeedsAConnection();
    void restoreSessionPassesOtherFailures();
    void backOnlineAfterAnOfflineStartRestoresTheSignIn();
    void backOnlineAfterAnOfflineStartWithARefusedSignInForgetsTheUser();
    void signOutAfterAnOfflineStartAnnouncesNone();
    void writesAfterAnOfflineStartNeedAConnection_data();
    void writesAfterAnOfflineStartNeedAConnection();
    void markSessionReadAfterAnOfflineStartClearsTheSavedCount();
    void aWriteAfterAnOfflineStartRestoresTheSignInFirst();

    void mySessionsOfflineFiltersTheSavedListAndFillsMissingViews();
    void mySessionsOnlineSavesTheCompleteList();
    void aSessionListCutOffMidBodyServesTheSavedList();
    void getSessionOfflineFallsBackToTheSavedList();
    void sessionWritesKeepTheSavedListCurrent_data();
    void sessionWritesKeepTheSavedListCurrent();
    void openSlotsOfflineServeOnlyThisRangeInTheFuture();
    void openSlotsOnlineReplaceTheMentorsRecord();
    void mentorListsDifferingInBlanksShareARecord();
    void sessionLogOfflineServesASavedNone();
    void markSessionReadOfflineClearsTheSavedUnreadCounts();
    void submitFeedbackUpdatesOnlyASavedView_data();
    void submitFeedbackUpdatesOnlyASavedView();
    void unreadCountDropsConnectionFailures();
};

// --- scopes --------------------------------------------------------------------------------

void CacheRepositoryTest::scopeTexts_data()
{
    // The scope text is part of the key a record is saved under. If a builder's text changed,
    // records saved under the earlier text would no longer be found.
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("expected");
    // No search becomes an empty text, not null. The parts are the search, the areas, the flag,
    // the page and last the page size, 12.
    QTest::newRow("empty mentor list, page 2")
        << CacheScopes::mentorList({}, false, 2, std::nullopt) << R"(mentors:["",[],false,2,12])";
    // Areas are sorted so that the order of selection makes no difference. Capitals sort before
    // small letters, hence D3, d1, d2. The search is trimmed at both ends and its quotes are
    // escaped as JSON.
    QTest::newRow("mentor list trimmed and sorted")
        << CacheScopes::mentorList({ "d2", "D3", "d1" }, true, 1, QStringLiteral("  C++ \"ai\" "))
        << R"(mentors:["C++ \"ai\"",["D3","d1","d2"],true,1,12])";
    // The flag that asks for archived outcomes too becomes a word at the end, so the short and the
    // complete list never share a record.
    QTest::newRow("outcomes, active")
        << CacheScopes::cohortOutcomes("c1", false) << "outcomes:c1:active";
    QTest::newRow("outcomes, all") << CacheScopes::cohortOutcomes("c1", true) << "outcomes:c1:all";
    QTest::newRow("own sessions") << CacheScopes::sessions() << "sessions";
    QTest::newRow("interest areas") << CacheScopes::domains() << "domains";
    QTest::newRow("session") << CacheScopes::session("s1") << "session:s1";
    QTest::newRow("chat") << CacheScopes::chat("s1") << "chat:s1";
    QTest::newRow("slots") << CacheScopes::openSlots("m1") << "slots:m1";
    QTest::newRow("mentor") << CacheScopes::mentor("m1") << "mentor:m1";
    QTest::newRow("session log") << CacheScopes::sessionLog("s1") << "sessionlog:s1";
    QTest::newRow("status, stale") << CacheStatus { kEarlier, true }.toString()
                                   << "CacheStatus(2024-02-28T08:15:00.250Z, stale: true)";
    // A scope that was never read has no time and is not stale, so a missing time must be checked
    // before the stale flag says anything.
    QTest::newRow("status, never read")
        << CacheStatus {}.toString() << "CacheStatus(null, stale: false)";
}

void CacheRepositoryTest::scopeTexts()
{
    QFETCH(QString, scope);
    QFETCH(QString, expected);
    QCOMPARE(scope, expected);
}

// --- read-through --------------------------------------------------------------------------

void CacheRepositoryTest::freshReadsSaveTheirRecord_data()
{
    // Each row gives the routes, the call, the key of the record it should leave and the scope to
    // ask statusOf() about. The key is the scope with "dir:" or the user's prefix before it.
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Read>("read");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("scope");

    // Made signed out: the areas belong to the shared directory, so neither the read nor its key
    // needs a user.
    QTest::newRow("interest areas") << false << Setup([](HostedStandIn &in) {
        in.on("GET", "/rest/v1/domains",
            StandInReply::json(
                200, QJsonArray { domainRow("d1", "C++"), domainRow("d2", "Zoë's área") }));
    }) << Read([](TandrelRepository &r) { return encoded(r.listDomains(), encodeDomains); })
                                    << "dir:domains"
                                    << "domains";
    QTest::newRow("own sessions") << true << Setup([](HostedStandIn &in) {
        answerSessions(in, { sessionRow(kSession), sessionRow(kOtherSession, "pending") });
    }) << Read([](TandrelRepository &r) {
        return encoded(r.mySessions(std::nullopt), encodeSessionViews);
    }) << userKey("sessions") << "sessions";
    QTest::newRow("one session") << true << Setup([](HostedStandIn &in) {
        answerSessionRead(in, sessionRow(kSession));
    }) << Read([](TandrelRepository &r) {
        return encoded(r.getSession(kSession), encodeSessionView);
    }) << userKey("session:" + kSession)
                                 << "session:" + kSession;
    // The procedure answers with a bare JSON null. That answer is saved as well, so that offline
    // "there is no log" can be told from "nothing was saved".
    QTest::newRow("a session without a record") << true << Setup([](HostedStandIn &in) {
        in.on(
            "POST", "/rest/v1/rpc/session_log", StandInReply::raw(200, "application/json", "null"));
    }) << Read([](TandrelRepository &r) {
        return encoded(r.sessionLog(kSession), encodeSessionLog);
    }) << userKey("sessionlog:" + kSession) << "sessionlog:" + kSession;
    // The answer holds an archived outcome, and the call asks for those too, so the record goes
    // under the key ending in ":all".
    QTest::newRow("cohort outcomes, archived too") << true << Setup([](HostedStandIn &in) {
        in.on("GET", "/rest/v1/cohort_outcomes",
            StandInReply::json(200,
                QJsonArray { QJsonObject { { "id", "0c000000-0000-4000-8000-000000000001" },
                    { "cohort_id", kCohort }, { "title", "Portfolio, (first) draft" },
                    { "description", QJsonValue::Null }, { "position", 0 }, { "is_active", false },
                    { "created_by", QJsonValue::Null },
                    { "created_at", "2024-01-05T10:00:00+00:00" },
                    { "updated_at", QJsonValue::Null } } }));
    }) << Read([](TandrelRepository &r) {
        return encoded(r.cohortOutcomes(kCohort, true), encodeCohortOutcomes);
    }) << userKey("outcomes:" + kCohort + ":all") << "outcomes:" + kCohort + ":all";
}

void CacheRepositoryTest::freshReadsSaveTheirRecord()
{
    QFETCH(bool, signedIn);
    QFETCH(Setup, setup);
    QFETCH(Read, read);
    QFETCH(QString, key);
    QFETCH(QString, scope);

    CachedSubject subject;
    if (signedIn) subject.signInAs(Persona::mentee);
    // Routes added later are tried later: start from a clean table.
    subject.standIn().clearRoutes();
    // After the sign-in, so that the routes it needed are already used and cleared.
    setup(subject.standIn());
    Heard heard(subject.cached());

    const OrderedJsonObject result = runTask(read(subject.repo()));
    // Checked first, because at() below has nothing to return for a missing key.
    QVERIFY(subject.store().has(key));
    const QJsonObject record = subject.store().records.at(key);
    // QJsonObject gives its keys sorted, so this also proves that the record holds nothing besides
    // the two.
    QCOMPARE(record.keys(), QStringList({ "at", "data" }));
    QCOMPARE(record.value("at").toString(), QStringLiteral("2024-03-01T10:00:00.000Z"));
    // What the caller got and what was saved must be the same data. Both go through QJsonDocument
    // so that key order plays no part.
    QCOMPARE(QJsonDocument(record.value("data").toObject()).toJson(),
        QJsonDocument(result.toObject()).toJson());
    // A fresh read is stamped with the fixture's clock and is not stale.
    QCOMPARE(subject.cached().statusOf(scope), (CacheStatus { kNow, false }));
    subject.settle();
    QCOMPARE(heard.online, QList<bool>()); // it was online already
}

void CacheRepositoryTest::unreachableReadsServeTheSavedCopy_data()
{
    // The payload is saved JSON text, so the test can compare the served copy with it without
    // knowing its kind. Each row's scope and key must be the ones its call uses.
    QTest::addColumn<Read>("read");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QByteArray>("payload");

    const QList<Domain> domains { Domain { "d1", "C++", std::nullopt } };
    QTest::newRow("interest areas")
        << Read([](TandrelRepository &r) { return encoded(r.listDomains(), encodeDomains); })
        << "dir:domains"
        << "domains" << encodeDomains(domains).toJson();
    // The numbers fit together: with 13 mentors at 12 to a page, page 2 holds the single one
    // listed.
    Page<MentorSummary> page;
    page.page = 2;
    page.pageSize = 12;
    page.total = 13;
    MentorSummary summary;
    summary.profile = Profile::fromRow(HostedSubject::personaRow(Persona::mentor));
    summary.ratingCount = 2;
    page.items = { summary };
    // The call below passes the areas as d2, d1 and the search with blanks around it. It finds the
    // record only if it builds this sorted and trimmed scope.
    const QString listScope = R"(mentors:["ai",["d1","d2"],true,2,12])";
    QTest::newRow("mentor list") << Read([](TandrelRepository &r) {
        return encoded(
            r.listMentors({ "d2", "d1" }, true, 2, QStringLiteral(" ai ")), encodeMentorPage);
    }) << "dir:" + listScope << listScope
                                 << encodeMentorPage(page).toJson();
    // Apart from the summary the lists stay empty, which is a valid saved mentor.
    MentorDetail detail;
    detail.summary = summary;
    QTest::newRow("mentor") << Read([](TandrelRepository &r) {
        return encoded(r.getMentor(kMentorId), encodeMentorDetail);
    }) << "dir:mentor:" + kMentorId
                            << "mentor:" + kMentorId << encodeMentorDetail(detail).toJson();
    QTest::newRow("own sessions")
        << Read([](TandrelRepository &r) {
               return encoded(r.mySessions(std::nullopt), encodeSessionViews);
           })
        << userKey("sessions") << "sessions"
        << encodeSessionViews({ viewOf(kSession), viewOf(kOtherSession, "completed", 3) }).toJson();
    QTest::newRow("one session") << Read(
        [](TandrelRepository &r) { return encoded(r.getSession(kSession), encodeSessionView); })
                                 << userKey("session:" + kSession) << "session:" + kSession
                                 << encodeSessionView(viewOf(kSession, "in_progress", 1)).toJson();
    // The saved payload says that there is no log. Serving it must give that answer and not the
    // not-saved failure.
    QTest::newRow("a session without a record") << Read([](TandrelRepository &r) {
        return encoded(r.sessionLog(kSession), encodeSessionLog);
    }) << userKey("sessionlog:" + kSession) << "sessionlog:" + kSession
                                                << encodeSessionLog(std::nullopt).toJson();
    // The call leaves out its second argument and finds the ":active" record, so leaving it out
    // means without archived outcomes.
    QTest::newRow("active cohort outcomes") << Read([](TandrelRepository &r) {
        return encoded(r.cohortOutcomes(kCohort), encodeCohortOutcomes);
    }) << userKey("outcomes:" + kCohort + ":active")
                                            << "outcomes:" + kCohort + ":active"
                                            << encodeCohortOutcomes({}).toJson();
}

void CacheRepositoryTest::unreachableReadsServeTheSavedCopy()
{
    QFETCH(Read, read);
    QFETCH(QString, key);
    QFETCH(QString, scope);
    QFETCH(QByteArray, payload);

    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    // Written after the sign-in and before connections are refused, so the record is the one
    // source left for an answer.
    subject.store().records[key] = QJsonObject { { "at", kEarlier.toIso() },
        { "data", QJsonDocument::fromJson(payload).object() } };
    subject.standIn().refuseConnections();
    Heard heard(subject.cached());

    const OrderedJsonObject served = runTask(read(subject.repo()));
    QCOMPARE(QJsonDocument(served.toObject()).toJson(), QJsonDocument::fromJson(payload).toJson());
    // The status gives the time of the saved copy, not of the attempt, and marks it as stale.
    QCOMPARE(subject.cached().statusOf(scope), (CacheStatus { kEarlier, true }));
    // The served copy itself is not rewritten.
    QCOMPARE(subject.store().records.at(key).value("at").toString(), kEarlier.toIso());
    subject.settle();
    // One failed read while online turns the repository offline, and that is announced once.
    QCOMPARE(heard.online, QList<bool>({ false }));
}

void CacheRepositoryTest::unreachableReadsWithNothingSavedNeedAConnection_data()
{
    // The same reads, but the payloads are not stored this time; only the call and the scope are
    // used.
    unreachableReadsServeTheSavedCopy_data();
}

// With nothing saved, a read fails instead of returning an empty result, which could be taken for
// a real answer.
void CacheRepositoryTest::unreachableReadsWithNothingSavedNeedAConnection()
{
    QFETCH(Read, read);
    QFETCH(QString, scope);

    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    subject.standIn().refuseConnections();

    // The call is made twice, once for the type of the failure and once for its text. The second
    // attempt, made when already offline, must end the same way.
    QVERIFY(failureOf<NeedsConnection>(read(subject.repo())));
    QCOMPARE(failureText(read(subject.repo())), kNotSaved);
    // A failed read without a saved copy leaves the scope as if it had never been read: no time
    // and not stale.
    QCOMPARE(subject.cached().statusOf(scope), CacheStatus {});
}

void CacheRepositoryTest::everyUnreachableKindIsAConnectionFailure_data()
{
    QTest::addColumn<StandInReply>("reply");
    // A gateway's HTML page means that the backend itself was not reached. A 500 with a JSON error
    // is an answer from the backend and is passed on, as otherFailuresPassUnchanged() shows.
    for (const int status : { 502, 503, 504, 522, 524 })
        QTest::addRow("gateway page %d", status)
            << StandInReply::html(status, "<html><body><h1>Bad gateway</h1></body></html>");
    QTest::newRow("dropped connection") << StandInReply::dropped();
    // The whole length announced, half the body sent, then the connection closed.
    QJsonArray domains;
    // 200 areas make a body long enough to arrive in part before the connection closes. The last
    // row cuts off a reply with a single area, where little or nothing usable arrives.
    for (int i = 0; i < 200; ++i)
        domains.append(QJsonObject { { "id", QStringLiteral("d%1").arg(i) },
            { "name", QStringLiteral("Area %1").arg(i) },
            { "created_at", "2023-12-01T00:00:00+00:00" } });
    QTest::newRow("reply cut off mid-body") << StandInReply::json(200, domains).truncated();
    QTest::newRow("short reply cut off mid-body")
        << StandInReply::json(200, QJsonArray { domains.first() }).truncated();
}

// No sign-in is needed, since the areas are shared. Every row must end with the saved copy being
// served and marked stale, whatever went wrong on the wire.
void CacheRepositoryTest::everyUnreachableKindIsAConnectionFailure()
{
    QFETCH(StandInReply, reply);
    CachedSubject subject;
    seed(subject.store(), "dir:domains", kEarlier,
        encodeDomains({ Domain { "d1", "C++", std::nullopt } }));
    subject.standIn().on("GET", "/rest/v1/domains", reply);

    const QList<Domain> served = runTask(subject.repo().listDomains());
    QCOMPARE(served.size(), 1);
    // The name decides where the area came from. The short cut-off reply also has one area, but it
    // is called "Area 0", so the count alone would not show that the saved copy was served.
    QCOMPARE(served[0].name, QStringLiteral("C++"));
    QCOMPARE(subject.cached().statusOf("domains"), (CacheStatus { kEarlier, true }));
}

void CacheRepositoryTest::aReadCutOffAndSentAgainByTheNetworkStackIsNeverAFormatFault()
{
    CachedSubject subject;
    seed(subject.store(), "dir:domains", kEarlier,
        encodeDomains({ Domain { "d1", "C++", std::nullopt } }));
    QJsonArray domains;
    for (int i = 0; i < 200; ++i)
        domains.append(domainRow(QStringLiteral("d%1").arg(i), QStringLiteral("Area %1").arg(i)));
    // The network stack may send a read again on a new connection after the first was cut
    // off: what came on the first must not be taken as part of the second.
    subject.standIn()
        .on("GET", "/rest/v1/domains", StandInReply::json(200, domains).truncated())
        .times(1);
    // Routes are tried in the order they were added. The cut-off one answers a single request, so
    // a second attempt falls through to this whole reply.
    subject.standIn().on("GET", "/rest/v1/domains", StandInReply::json(200, domains));

    const QList<Domain> served = runTask(subject.repo().listDomains());
    const CacheStatus status = subject.cached().statusOf("domains");
    // Whether the network stack sends the read again is outside the test's control, so both
    // endings are accepted: 1 saved area marked stale, or all 200 fresh ones. A mixture or a
    // format error is not.
    if (status.stale) {
        QCOMPARE(served.size(), 1); // the saved copy, as for any connection fault
        QCOMPARE(status, (CacheStatus { kEarlier, true }));
    } else {
        QCOMPARE(served.size(), 200); // the whole reply that came second
    }
}

void CacheRepositoryTest::unreadableEnvelopesCountAsNothingSaved_data()
{
    // The data is sound in the first three rows, so the faulty time alone must make the record
    // unusable. In the last two the time is sound and the data is at fault.
    QTest::addColumn<QJsonObject>("record");
    const QJsonObject data = encodeDomains({ Domain { "d1", "C++", std::nullopt } }).toObject();
    QTest::newRow("no time") << QJsonObject { { "data", data } };
    QTest::newRow("time not an instant")
        << QJsonObject { { "at", "last Tuesday" }, { "data", data } };
    // A time has to be a text; a number is not converted.
    QTest::newRow("time a number") << QJsonObject { { "at", 1709287200 }, { "data", data } };
    QTest::newRow("data a list") << QJsonObject { { "at", kEarlier.toIso() },
        { "data", QJsonArray {} } };
    QTest::newRow("no data") << QJsonObject { { "at", kEarlier.toIso() } };
}

// A record whose envelope cannot be read counts as absent, so the caller sees the ordinary
// not-saved failure. Compare the next test, where the envelope is sound.
void CacheRepositoryTest::unreadableEnvelopesCountAsNothingSaved()
{
    QFETCH(QJsonObject, record);
    CachedSubject subject;
    subject.store().records["dir:domains"] = record;
    subject.standIn().refuseConnections();
    QCOMPARE(failureText(subject.repo().listDomains()), kNotSaved);
}

// The envelope has a valid time and an object as data, but "items" is a number. The failure then
// comes from the decoder and reaches the caller as a FormatError, not as a missing record.
void CacheRepositoryTest::aDamagedPayloadFailsWithItsDecodingError()
{
    CachedSubject subject;
    subject.store().records["dir:domains"]
        = QJsonObject { { "at", kEarlier.toIso() }, { "data", QJsonObject { { "items", 3 } } } };
    subject.standIn().refuseConnections();
    QVERIFY(failureOf<FormatError>(subject.repo().listDomains()));
}

// A store that cannot write must not spoil a read that the backend answered. The status is kept
// apart from the store, so it still reports the fresh read.
void CacheRepositoryTest::aFailingStoreNeverFailsARead()
{
    CachedSubject subject;
    subject.store().failing = true;
    subject.standIn().on(
        "GET", "/rest/v1/domains", StandInReply::json(200, QJsonArray { domainRow("d1", "C++") }));
    QCOMPARE(runTask(subject.repo().listDomains()).size(), 1);
    QCOMPARE(subject.cached().statusOf("domains"), (CacheStatus { kNow, false }));

    // Offline, the failing store reads as nothing saved.
    subject.standIn().refuseConnections();
    // The areas were fetched a moment ago, yet they are not served: no copy is kept outside the
    // store.
    QCOMPARE(failureText(subject.repo().listDomains()), kNotSaved);
}

// --- needs-connection ----------------------------------------------------------------------

void CacheRepositoryTest::writesNeedAConnection_data()
{
    // The persona matters because some operations are refused for the wrong role before the
    // backend is asked. Each row uses a role that may make the call, so the missing connection is
    // what stops it.
    QTest::addColumn<Persona>("persona");
    QTest::addColumn<Call>("call");
    QTest::newRow("sign-in") << Persona::mentee << Call([](TandrelRepository &r) {
        return dropped(r.signIn("lerato.mentee@example.org", "correct horse battery"));
    });
    QTest::newRow("profile update") << Persona::mentee << Call([](TandrelRepository &r) {
        ProfileUpdate update;
        update.name = QStringLiteral("Lerato D.");
        return dropped(r.updateMyProfile(update));
    });
    QTest::newRow("consent") << Persona::mentee << Call([](TandrelRepository &r) {
        return dropped(r.recordPopiaConsent());
    });
    QTest::newRow("session approval")
        << Persona::mentor
        << Call([](TandrelRepository &r) { return dropped(r.approveSession(kSession)); });
    QTest::newRow("joining a call")
        << Persona::mentee
        << Call([](TandrelRepository &r) { return dropped(r.joinCall(kSession)); });
    QTest::newRow("rating") << Persona::mentee << Call([](TandrelRepository &r) {
        return dropped(r.submitFeedback({ kSession, 5, QStringLiteral("Great") }));
    });
    QTest::newRow("session record") << Persona::mentor << Call([](TandrelRepository &r) {
        return dropped(r.recordSessionLog({ kSession, "We planned the next steps.", {} }));
    });
    QTest::newRow("weekly slot") << Persona::mentor << Call([](TandrelRepository &r) {
        return dropped(r.addRecurringSlot({ 2, LocalTime(9, 0), LocalTime(10, 0) }));
    });
    // This row, the audit log and the areas of a person are reads, but the device keeps no copy
    // for them, so they end with the same text as a write.
    QTest::newRow("notifications")
        << Persona::mentee
        << Call([](TandrelRepository &r) { return dropped(r.myNotifications()); });
    QTest::newRow("audit log") << Persona::admin << Call([](TandrelRepository &r) {
        return dropped(r.adminAuditLog(kMenteeId));
    });
    QTest::newRow("new outcome") << Persona::mentor << Call([](TandrelRepository &r) {
        return dropped(r.createCohortOutcome(kCohort, "CV ready", std::nullopt));
    });
    QTest::newRow("interest areas of a person")
        << Persona::mentee
        << Call([](TandrelRepository &r) { return dropped(r.domainsOf(kMentorId)); });
}

void CacheRepositoryTest::writesNeedAConnection()
{
    QFETCH(Persona, persona);
    QFETCH(Call, call);
    CachedSubject subject;
    subject.signInAs(persona);
    // Both session records exist beforehand, so the comparison at the end can show that a failed
    // write leaves saved sessions as they were.
    seed(subject.store(), userKey("sessions", HostedSubject::personaId(persona)), kEarlier,
        encodeSessionViews({ viewOf(kSession) }));
    seed(subject.store(), userKey("session:" + kSession, HostedSubject::personaId(persona)),
        kEarlier, encodeSessionView(viewOf(kSession)));
    // A copy of the whole map, not a reference, since the store goes on changing underneath.
    const auto before = subject.store().records;
    subject.standIn().refuseConnections();
    Heard heard(subject.cached());

    const std::exception_ptr error = taskError(call(subject.repo()));
    QCOMPARE(describeFailure(error), kNeedsConnection);
    // The text above would be the same for a more general connection failure of equal wording, so
    // the exact type is checked by throwing the error again. The empty handler is the passing
    // case.
    try {
        std::rethrow_exception(error);
    } catch (const NeedsConnection &) {
    } catch (...) {
        QFAIL("not a NeedsConnection");
    }
    subject.settle();
    QCOMPARE(subject.store().records, before);
    // A failed write turns the repository offline just as a failed read does.
    QCOMPARE(heard.online, QList<bool>({ false }));
}

// Only the change of state is announced. The second call fails while the repository is already
// offline and adds nothing.
void CacheRepositoryTest::twoWritesInARowAnnounceOfflineOnce()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentor);
    subject.standIn().refuseConnections();
    Heard heard(subject.cached());
    QCOMPARE(failureText(subject.repo().approveSession(kSession)), kNeedsConnection);
    QCOMPARE(failureText(subject.repo().myAvailability()), kNeedsConnection);
    subject.settle();
    QCOMPARE(heard.online, QList<bool>({ false }));
}

void CacheRepositoryTest::otherFailuresPassUnchanged_data()
{
    // The expected text is the hosted repository's own. The setup runs after the test has gone
    // offline, so its routes serve only the call under test.
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("expected");
    QTest::newRow("refused write") << Setup([](HostedStandIn &in) {
        in.on("POST", "/rest/v1/rpc/approve_session",
            StandInReply::json(400, dbError("P0001", "invalid status", "invalid_status")));
    }) << Call([](TandrelRepository &r) { return dropped(r.approveSession(kSession)); })
                                   << "RuleViolation: That is not possible in the current status.";
    QTest::newRow("refused read") << Setup([](HostedStandIn &in) {
        in.on("POST", "/rest/v1/rpc/session_detail",
            StandInReply::json(400, dbError("P0001", "session not found", "session_not_found")));
    }) << Call([](TandrelRepository &r) { return dropped(r.getSession(kSession)); })
                                  << "RuleViolation: Session not found.";
    // A 500 with a JSON body came from the backend, so it is neither answered from the device nor
    // reworded as a missing connection.
    QTest::newRow("server error on a read") << Setup([](HostedStandIn &in) {
        in.on(
            "GET", "/rest/v1/domains", StandInReply::json(500, dbError("XX000", "internal error")));
    }) << Call([](TandrelRepository &r) {
        return dropped(r.listDomains());
    }) << "RepositoryException: Something went wrong on our side. Please try again.";
    QTest::newRow("refused open slots") << Setup([](HostedStandIn &in) {
        in.on("POST", "/rest/v1/rpc/mentor_calendar",
            StandInReply::json(400, dbError("P0001", "range too large", "range_too_large")));
    }) << Call([](TandrelRepository &r) {
        return dropped(r.openSlots(kMentorId, kNow, kNow.addDays(7)));
    }) << "RuleViolation: That date range is too large.";
    // Unlike an unreachable backend, which markSessionRead() accepts quietly, a refusal does reach
    // the caller.
    QTest::newRow("refused read mark") << Setup([](HostedStandIn &in) {
        in.on("POST", "/rest/v1/rpc/mark_session_read",
            StandInReply::json(400, dbError("P0001", "session not found", "session_not_found")));
    }) << Call([](TandrelRepository &r) { return dropped(r.markSessionRead(kSession)); })
                                       << "RuleViolation: Session not found.";
    // No route is set: a mentee is turned away for the role, and the request does not matter.
    QTest::newRow("client-side refusal")
        << Setup([](HostedStandIn &) {})
        << Call([](TandrelRepository &r) { return dropped(r.adminStats()); })
        << "RuleViolation: Only administrators can do this.";
}

void CacheRepositoryTest::otherFailuresPassUnchanged()
{
    QFETCH(Setup, setup);
    QFETCH(Call, call);
    QFETCH(QString, expected);

    CachedSubject subject;
    // The 503 answers one request only. It takes the repository offline and is then used up, so
    // that a row's own route for the areas can answer next.
    subject.signInAs(Persona::mentee);
    // Offline first, to see that a refusal does not switch back online.
    subject.standIn()
        .on("GET", "/rest/v1/domains", StandInReply::html(503, "<html>down</html>"))
        .times(1);
    QCOMPARE(failureText(subject.repo().listDomains()), kNotSaved);
    setup(subject.standIn());
    // A usable copy lies ready with 4 unread messages. A refused read must not be answered from
    // it, and a refused read mark must not clear its count.
    seed(subject.store(), userKey("session:" + kSession), kEarlier,
        encodeSessionView(viewOf(kSession, "confirmed", 4)));
    const auto before = subject.store().records;
    // Lets the offline announcement from the first failed read pass before the listener is
    // attached.
    subject.settle();
    Heard heard(subject.cached());

    QCOMPARE(failureText(call(subject.repo())), expected);
    subject.settle();
    QCOMPARE(subject.store().records, before);
    QCOMPARE(heard.online, QList<bool>());
}

// The first route fails once and the second then answers. One success is enough to switch back,
// without a separate check of the connection.
void CacheRepositoryTest::aSucceedingReadAfterAFailedOneGoesOnline()
{
    CachedSubject subject;
    subject.standIn()
        .on("GET", "/rest/v1/domains", StandInReply::html(503, "<html>down</html>"))
        .times(1);
    subject.standIn().on(
        "GET", "/rest/v1/domains", StandInReply::json(200, QJsonArray { domainRow("d1", "C++") }));
    Heard heard(subject.cached());
    QCOMPARE(failureText(subject.repo().listDomains()), kNotSaved);
    QCOMPARE(runTask(subject.repo().listDomains()).size(), 1);
    subject.settle();
    QCOMPARE(heard.online, QList<bool>({ false, true }));
}

// Asks about one per-user scope and one directory scope; neither needs a record or a request to
// get an answer.
void CacheRepositoryTest::statusOfAScopeNeverReadHasNoTime()
{
    CachedSubject subject;
    QCOMPARE(subject.cached().statusOf("sessions"), CacheStatus {});
    QCOMPARE(subject.cached().statusOf("mentor:" + kMentorId), CacheStatus {});
}

// --- the signed-in user --------------------------------------------------------------------

void CacheRepositoryTest::signingInSavesTheProfile()
{
    // The listener is attached before the sign-in so that the count of one includes everything the
    // sign-in announces.
    CachedSubject subject;
    Heard heard(subject.cached());
    subject.signInAs(Persona::mentee);
    QVERIFY(subject.store().has("me"));
    const QJsonObject record = subject.store().records.at("me");
    QCOMPARE(record.value("at").toString(), kNow.toIso());
    // Reads the saved profile back with its address, which restoreSession() later depends on when
    // the backend is out of reach.
    QCOMPARE(decodeProfile(record.value("data")), menteeProfile());
    QCOMPARE(heard.auth.size(), 1);
    QCOMPARE(heard.auth[0], std::optional<Profile>(menteeProfile()));
    QCOMPARE(subject.repo().currentUser(), std::optional<Profile>(menteeProfile()));
}

void CacheRepositoryTest::forgettingTheUserDeletesOnlyTheirRecords_data()
{
    // The three ways reach the caching repository differently: a sign-out it carries out, the same
    // one without a backend, and one made on the hosted repository behind its back, which it has
    // to notice from there.
    QTest::addColumn<QString>("how");
    QTest::newRow("sign-out") << "signOut";
    QTest::newRow("sign-out while unreachable") << "offline";
    QTest::newRow("the hosted repository's own sign-out") << "inner";
}

void CacheRepositoryTest::forgettingTheUserDeletesOnlyTheirRecords()
{
    QFETCH(QString, how);
    const QString other = HostedSubject::personaId(Persona::mentor);
    CachedSubject subject;
    MemoryKeyValueStore &store = signedInMentee(subject);
    // Besides the user's own records there are shared ones, another user's and the anonymous ones.
    // The last key starts with the same id followed by an "x", so deletion by prefix has to
    // include the colon after the id or it would take this record too.
    for (const QString &key :
        { QString("dir:domains"), QString("dir:mentor:" + kMentorId), userKey("sessions"),
            userKey("chat:" + kSession), userKey("queue"), userKey("sessions", other),
            userKey("sessions", "anonymous"), QString("u:" + kMenteeId + "x:sessions") })
        seed(store, key, kEarlier, encodeSessionViews({}));
    // Gives the areas a fresh status. The failing session read below gives "sessions" a stale one,
    // so the end of the test can check that one status goes and the other stays.
    subject.standIn().on("GET", "/rest/v1/domains", StandInReply::json(200, QJsonArray {}));
    runTask(subject.repo().listDomains());
    seed(store, userKey("sessions"), kEarlier, encodeSessionViews({ viewOf(kSession) }));
    subject.standIn().on(
        "POST", "/rest/v1/rpc/my_sessions", StandInReply::html(503, "<html>down</html>"));
    runTask(subject.repo().mySessions(std::nullopt));
    QVERIFY(subject.cached().statusOf("sessions").stale);
    Heard heard(subject.cached());

    // The first and last way need the backend to accept the sign-out. The middle one must work
    // without any answer.
    if (how == "signOut") {
        subject.standIn().on("POST", "/auth/v1/logout", StandInReply::empty(204));
        runTask(subject.repo().signOut());
    } else if (how == "offline") {
        subject.standIn().refuseConnections();
        runTask(subject.repo().signOut());
    } else {
        subject.standIn().on("POST", "/auth/v1/logout", StandInReply::empty(204));
        runTask(subject.inner().signOut());
    }
    subject.settle();

    // Gone are "me" and all records under the mentee's prefix, the queue among them. What remains
    // belongs to the directory or to other keys.
    QCOMPARE(keysOf(store),
        QStringList({ "dir:domains", "dir:mentor:" + kMentorId, "u:" + kMenteeId + "x:sessions",
            userKey("sessions", other), userKey("sessions", "anonymous") }));
    QCOMPARE(subject.repo().currentUser(), std::nullopt);
    // Exactly one announcement, also when the hosted repository was signed out first and the
    // caching one only followed.
    QCOMPARE(heard.auth, QList<std::optional<Profile>>({ std::nullopt }));
    QCOMPARE(subject.cached().statusOf("sessions"), CacheStatus {});
    // The directory is the same for every user, so its status outlives the sign-out along with its
    // record.
    QCOMPARE(subject.cached().statusOf("domains"), (CacheStatus { kNow, false }));
}

namespace {

// Every scope each builder makes: those of one user's data, and the shared directory.
QStringList perUserScopes()
{
    // The outcomes appear twice because their flag gives two scopes. A scope that is in neither of
    // these two lists is not covered by the test below.
    return { CacheScopes::sessions(), CacheScopes::session(kSession), CacheScopes::chat(kSession),
        CacheScopes::sessionLog(kSession), CacheScopes::cohortOutcomes(kCohort, false),
        CacheScopes::cohortOutcomes(kCohort, true) };
}

// These keep their records when the user leaves, so nothing that depends on the user may be in
// them.
QStringList directoryScopes()
{
    return { CacheScopes::domains(), CacheScopes::mentor(kMentorId),
        CacheScopes::openSlots(kMentorId),
        CacheScopes::mentorList({ "d1" }, true, 1, QStringLiteral("C++")) };
}

} // namespace

void CacheRepositoryTest::everyPerUserScopeGoesWithItsUser_data()
{
    // The last way has no sign-out call at all: the sign-in service refuses to renew the kept
    // sign-in, and the records must go all the same.
    QTest::addColumn<QString>("how");
    QTest::newRow("sign-out") << "signOut";
    QTest::newRow("sign-out while unreachable") << "offline";
    QTest::newRow("a refused refresh") << "refused";
}

void CacheRepositoryTest::everyPerUserScopeGoesWithItsUser()
{
    QFETCH(QString, how);
    CachedSubject subject;
    MemoryKeyValueStore &store = signedInMentee(subject);
    QStringList directoryKeys;
    for (const QString &scope : perUserScopes()) {
        // Both the classification and the key are checked. A scope wrongly taken for shared would
        // be saved under "dir:" and stay on the device after its user left.
        QVERIFY2(CacheScopes::isPerUser(scope), qPrintable(scope));
        const QString key = CacheScopes::keyFor(kMenteeId, scope);
        QCOMPARE(key, userKey(scope));
        seed(store, key, kEarlier, encodeSessionViews({}));
    }
    for (const QString &scope : directoryScopes()) {
        QVERIFY2(!CacheScopes::isPerUser(scope), qPrintable(scope));
        // The user's id is passed in here as well and must not show in the key.
        const QString key = CacheScopes::keyFor(kMenteeId, scope);
        QCOMPARE(key, "dir:" + scope);
        seed(store, key, kEarlier, encodeSessionViews({}));
        directoryKeys << key;
    }
    // A per-user record without a scope builder; it has to go with the prefix.
    seed(store, userKey("queue"), kEarlier, encodeSessionViews({}));
    // Sorted to match the order in which keysOf() returns the store's keys.
    directoryKeys.sort();

    // The per-user reads made while unreachable, so that their scopes have a status to lose
    // (the saved payloads are not theirs: only the saving time is read before they fail).
    subject.standIn().refuseConnections();
    // An empty list is a valid payload for this read, so it must succeed. The calls below go
    // through taskError() because a payload of another kind may make them fail.
    runTask(subject.repo().mySessions(std::nullopt));
    taskError(subject.repo().getSession(kSession));
    taskError(subject.repo().sessionLog(kSession));
    taskError(subject.repo().cohortOutcomes(kCohort, false));
    taskError(subject.repo().cohortOutcomes(kCohort, true));
    taskError(subject.repo().listDomains());
    // The chat scope is left out since none of the reads above touches it, so it has no status
    // yet.
    for (const QString &scope : perUserScopes())
        if (scope != CacheScopes::chat(kSession))
            QVERIFY2(subject.cached().statusOf(scope).stale, qPrintable(scope));
    // Two of the three ways need the backend again. The statuses stay stale, because no read
    // succeeds in between.
    QVERIFY(subject.standIn().acceptConnections());
    subject.settle();

    if (how == "signOut") {
        subject.standIn().on("POST", "/auth/v1/logout", StandInReply::empty(204));
        runTask(subject.repo().signOut());
    } else if (how == "offline") {
        subject.standIn().refuseConnections();
        runTask(subject.repo().signOut());
    } else {
        // A refusal with a clear reason, not an unreachable server: only such an answer shows that
        // the sign-in is no longer valid.
        subject.standIn().on("POST", "/auth/v1/token",
            StandInReply::json(400,
                QJsonObject { { "code", "refresh_token_not_found" },
                    { "message", "Invalid Refresh Token: Refresh Token Not Found" } }));
        // Goes straight to the hosted client, so the caching repository learns of the lost sign-in
        // only through the hosted repository.
        QVERIFY(taskError(subject.hosted().fixture().client->auth().refreshSession()));
    }
    // The refresh does not wait for the records to be deleted, so the test has to. Equality with
    // the directory keys also means that "me" is gone.
    QVERIFY(subject.waitUntil([&] { return keysOf(store) == directoryKeys; }));
    QCOMPARE(subject.repo().currentUser(), std::nullopt);
    for (const QString &scope : perUserScopes())
        QCOMPARE(subject.cached().statusOf(scope), CacheStatus {});
    // Still the time and stale mark from the unreachable read, since the shared areas are not
    // touched by a sign-out.
    QCOMPARE(subject.cached().statusOf(CacheScopes::domains()), (CacheStatus { kEarlier, true }));
}

void CacheRepositoryTest::aRefusedSignOutStillSignsOut_data()
{
    // Two refusals from the sign-in service and one gateway page: the device must sign out
    // whichever of them comes back.
    QTest::addColumn<StandInReply>("answer");
    QTest::newRow("refused") << StandInReply::json(
        422, QJsonObject { { "code", "unexpected_failure" }, { "message", "Sign-out refused" } });
    QTest::newRow("server failure")
        << StandInReply::json(500, QJsonObject { { "msg", "Database error" } });
    QTest::newRow("gateway page") << StandInReply::html(502, "<html>Bad gateway</html>");
}

// A sign-out that depended on the answer would leave the user's data on the device, so the local
// part is done regardless of the reply.
void CacheRepositoryTest::aRefusedSignOutStillSignsOut()
{
    QFETCH(StandInReply, answer);
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    seed(subject.store(), userKey("sessions"), kEarlier, encodeSessionViews({}));
    subject.standIn().on("POST", "/auth/v1/logout", answer);
    Heard heard(subject.cached());

    // "<returned>" is how failureText() reports a call that ended without an exception.
    QCOMPARE(failureText(subject.repo().signOut()), QStringLiteral("<returned>"));
    subject.settle();
    QCOMPARE(subject.repo().currentUser(), std::nullopt);
    QCOMPARE(heard.auth, QList<std::optional<Profile>>({ std::nullopt }));
    // The "me" record went too, so a later start finds no saved profile to fall back on.
    QCOMPARE(keysOf(subject.store()), QStringList());
}

// Without a user the word "anonymous" takes the place of the id, so per-user records can be saved
// without mixing with those of a signed-in user.
void CacheRepositoryTest::nobodySignedInUsesTheAnonymousKeys()
{
    CachedSubject subject;
    subject.standIn().on("GET", "/rest/v1/cohort_outcomes", StandInReply::json(200, QJsonArray {}));
    runTask(subject.repo().cohortOutcomes(kCohort));
    QCOMPARE(
        keysOf(subject.store()), QStringList({ "u:anonymous:outcomes:" + kCohort + ":active" }));
}

void CacheRepositoryTest::recordsOfAUserWhoLeftDuringTheReadAreNotSaved()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    // The delay keeps the list on its way while the sign-out, answered at once, runs to its end.
    subject.standIn().on("POST", "/rest/v1/rpc/my_sessions",
        StandInReply::json(200, QJsonArray { sessionRow(kSession) })
            .delayedBy(std::chrono::milliseconds(300)));
    subject.standIn().on(
        "POST", "/rest/v1/rpc/my_chat_summary", StandInReply::json(200, QJsonArray {}));
    subject.standIn().on("POST", "/auth/v1/logout", StandInReply::empty(204));

    // Not awaited yet: the task starts when it is called, so the request is sent before the
    // sign-out begins.
    auto reading = subject.repo().mySessions(std::nullopt);
    runTask(subject.repo().signOut());
    const QList<SessionView> views = runTask(std::move(reading));
    // The caller still gets the answer it asked for. It is saving the answer that must not happen,
    // because the user it belongs to has left.
    QCOMPARE(views.size(), 1);
    subject.settle();
    QCOMPARE(keysOf(subject.store()), QStringList());
    // No status may appear either, or "sessions" would look freshly read to whoever comes next.
    QCOMPARE(subject.cached().statusOf("sessions"), CacheStatus {});
}

// --- start-up ------------------------------------------------------------------------------

void CacheRepositoryTest::restoreSessionOnlineAdoptsTheProfile()
{
    // This signs in beneath the caching repository, which knows nothing of it until
    // restoreSession(). It stands for a sign-in kept from an earlier run.
    CachedSubject subject;
    subject.hosted().fixture().signIn();
    subject.standIn().on("GET", "/rest/v1/profiles",
        StandInReply::json(200, QJsonArray { HostedSubject::personaRow(Persona::mentee) }));
    Heard heard(subject.cached());
    const std::optional<Profile> restored = runTask(subject.cached().restoreSession());
    QVERIFY(restored);
    QCOMPARE(restored->id, kMenteeId);
    QCOMPARE(subject.repo().currentUser(), restored);
    // Restoring saves the profile again, so the next start without a connection has the current
    // one.
    QCOMPARE(decodeProfile(subject.store().records.at("me").value("data")), *restored);
    subject.settle();
    QCOMPARE(heard.auth, QList<std::optional<Profile>>({ restored }));
}

// Without a kept sign-in the saved profile gives access to nothing and is not adopted. It is not
// deleted either, and the empty request log shows that the backend is not asked.
void CacheRepositoryTest::restoreSessionWithoutStoredSignInLeavesMeAlone()
{
    CachedSubject subject;
    seed(subject.store(), "me", kEarlier, encodeProfile(menteeProfile()));
    const auto before = subject.store().records;
    Heard heard(subject.cached());
    QCOMPARE(runTask(subject.cached().restoreSession()), std::nullopt);
    subject.settle();
    QCOMPARE(subject.store().records, before);
    QCOMPARE(subject.repo().currentUser(), std::nullopt);
    QCOMPARE(heard.auth.size(), 0);
    QCOMPARE(subject.standIn().requests().size(), 0);
}

// The kept sign-in cannot be checked without a backend, so the saved profile stands in for it.
void CacheRepositoryTest::restoreSessionOfflineUsesTheSavedProfile()
{
    CachedSubject subject;
    subject.hosted().fixture().signIn();
    seed(subject.store(), "me", kEarlier, encodeProfile(menteeProfile()));
    subject.standIn().refuseConnections();
    Heard heard(subject.cached());

    const std::optional<Profile> restored = runTask(subject.cached().restoreSession());
    QCOMPARE(restored, std::optional<Profile>(menteeProfile()));
    QCOMPARE(subject.repo().currentUser(), restored);
    // The hosted repository stays without a user, which is why writes made in this state need the
    // sign-in restored first.
    QCOMPARE(subject.inner().currentUser(), std::nullopt);
    // The saved record is not rewritten.
    QCOMPARE(subject.store().records.at("me").value("at").toString(), kEarlier.toIso());
    subject.settle();
    QCOMPARE(heard.auth, QList<std::optional<Profile>>({ restored }));
    // The failed restore is also what tells the repository that it is offline.
    QCOMPARE(heard.online, QList<bool>({ false }));
}

// A kept sign-in alone is not enough to name the user. The failure uses the general
// needs-connection text and not the not-saved one, and nobody is announced.
void CacheRepositoryTest::restoreSessionOfflineWithoutSavedProfileNeedsAConnection()
{
    CachedSubject subject;
    subject.hosted().fixture().signIn();
    subject.standIn().refuseConnections();
    Heard heard(subject.cached());
    const std::exception_ptr error = taskError(subject.cached().restoreSession());
    QCOMPARE(describeFailure(error), kNeedsConnection);
    QCOMPARE(subject.repo().currentUser(), std::nullopt);
    subject.settle();
    QCOMPARE(heard.auth.size(), 0);
}

// The backend was reached and answered with an error, so the saved profile must not be used even
// though it is there.
void CacheRepositoryTest::restoreSessionPassesOtherFailures()
{
    CachedSubject subject;
    subject.hosted().fixture().signIn();
    seed(subject.store(), "me", kEarlier, encodeProfile(menteeProfile()));
    subject.standIn().on(
        "GET", "/rest/v1/profiles", StandInReply::json(500, dbError("XX000", "internal error")));
    QCOMPARE(failureText(subject.cached().restoreSession()),
        QStringLiteral("RepositoryException: Something went wrong on our side. Please try again."));
    QCOMPARE(subject.repo().currentUser(), std::nullopt);
}

void CacheRepositoryTest::backOnlineAfterAnOfflineStartRestoresTheSignIn()
{
    CachedSubject subject;
    subject.hosted().fixture().signIn();
    seed(subject.store(), "me", kEarlier, encodeProfile(menteeProfile()));
    HostedStandIn &in = subject.standIn();
    // One failing answer makes the start offline; the route is then used up and the renamed
    // profile below takes over.
    in.on("GET", "/rest/v1/profiles", StandInReply::html(503, "<html>down</html>")).times(1);
    QVERIFY(runTask(subject.cached().restoreSession()));
    QCOMPARE(subject.inner().currentUser(), std::nullopt);

    // The new name tells the restored profile from the saved one in each check below.
    QJsonObject renamed = HostedSubject::personaRow(Persona::mentee);
    renamed.insert("name", "Lerato Dlamini-Mokoena");
    in.on("GET", "/rest/v1/profiles", StandInReply::json(200, QJsonArray { renamed }));
    in.on("GET", "/rest/v1/domains", StandInReply::json(200, QJsonArray {}));
    subject.settle();
    Heard heard(subject.cached());
    // Any read that succeeds will do. It turns the repository online, and that in turn restores
    // the hosted sign-in.
    runTask(subject.repo().listDomains());
    // The restore runs beside the read and is not part of it, so the test waits for the hosted
    // repository to have its user.
    QVERIFY(subject.waitUntil([&] { return subject.inner().currentUser().has_value(); }));
    subject.settle();

    QCOMPARE(subject.inner().currentUser()->name, QStringLiteral("Lerato Dlamini-Mokoena"));
    QCOMPARE(subject.repo().currentUser()->name, QStringLiteral("Lerato Dlamini-Mokoena"));
    QCOMPARE(heard.auth.size(), 1);
    // The profile is announced again because it changed from the saved one, and the single entry
    // shows that it was not announced twice.
    QCOMPARE(heard.auth[0]->name, QStringLiteral("Lerato Dlamini-Mokoena"));
    QCOMPARE(decodeProfile(subject.store().records.at("me").value("data")).name,
        QStringLiteral("Lerato Dlamini-Mokoena"));

    // Once: a later return of the connection does not restore again.
    in.on("GET", "/rest/v1/cohort_outcomes", StandInReply::html(503, "<html>down</html>")).times(1);
    in.on("GET", "/rest/v1/cohort_outcomes", StandInReply::json(200, QJsonArray {}));
    // Takes the repository offline a second time, now with the hosted sign-in in place.
    QCOMPARE(failureText(subject.repo().cohortOutcomes(kCohort)), kNotSaved);
    // From here on the log shows only what the second return causes. A further restore would add a
    // profile request to it.
    in.clearLog();
    runTask(subject.repo().cohortOutcomes(kCohort));
    subject.settle();
    QCOMPARE(in.requestLines(), QStringList({ "GET /rest/v1/cohort_outcomes" }));
}

void CacheRepositoryTest::backOnlineAfterAnOfflineStartWithARefusedSignInForgetsTheUser()
{
    CachedSubject subject;
    subject.hosted().fixture().signIn();
    seed(subject.store(), "me", kEarlier, encodeProfile(menteeProfile()));
    // A per-user record that must disappear once the sign-in turns out to be refused.
    seed(subject.store(), userKey("sessions"), kEarlier, encodeSessionViews({}));
    HostedStandIn &in = subject.standIn();
    in.on("GET", "/rest/v1/profiles", StandInReply::html(503, "<html>down</html>")).times(1);
    QVERIFY(runTask(subject.cached().restoreSession()));

    // Renewing the sign-in succeeds, so the 401 that follows on the profile cannot be put down to
    // an expired token and has to end the sign-in.
    subject.hosted().fixture().renewWheneverAsked();
    in.on("GET", "/rest/v1/profiles", StandInReply::json(401, dbError("PGRST301", "JWT expired")));
    in.on("GET", "/rest/v1/domains", StandInReply::json(200, QJsonArray {}));
    subject.settle();
    Heard heard(subject.cached());
    runTask(subject.repo().listDomains());
    // As in the test before, the restore runs beside the read, so its outcome has to be waited
    // for.
    QVERIFY(subject.waitUntil([&] { return !subject.repo().currentUser().has_value(); }));
    subject.settle();
    QCOMPARE(heard.auth, QList<std::optional<Profile>>({ std::nullopt }));
    // The areas were saved by the read that brought the connection back. "me" and the sessions
    // went with the user.
    QCOMPARE(keysOf(subject.store()), QStringList({ "dir:domains" }));
}

// After an offline start the hosted repository has no user to sign out, so the caching repository
// must delete the records and announce the change itself.
void CacheRepositoryTest::signOutAfterAnOfflineStartAnnouncesNone()
{
    CachedSubject subject;
    subject.hosted().fixture().signIn();
    seed(subject.store(), "me", kEarlier, encodeProfile(menteeProfile()));
    seed(subject.store(), userKey("chat:" + kSession), kEarlier, encodeMessages({}));
    subject.standIn().refuseConnections();
    QVERIFY(runTask(subject.cached().restoreSession()));
    subject.settle();
    Heard heard(subject.cached());

    runTask(subject.repo().signOut());
    subject.settle();
    QCOMPARE(heard.auth, QList<std::optional<Profile>>({ std::nullopt }));
    QCOMPARE(subject.repo().currentUser(), std::nullopt);
    QCOMPARE(keysOf(subject.store()), QStringList());
}

// --- operations with their own steps -------------------------------------------------------

// The hosted repository holds nobody after an offline start: a write made before its sign-in
// is back asks for a connection, as any unreachable write does, instead of failing as signed
// out.
void CacheRepositoryTest::writesAfterAnOfflineStartNeedAConnection_data()
{
    // The same calls as for an ordinary lost connection, because the caller should see no
    // difference.
    writesNeedAConnection_data();
}

void CacheRepositoryTest::writesAfterAnOfflineStartNeedAConnection()
{
    QFETCH(Persona, persona);
    QFETCH(Call, call);
    CachedSubject subject;
    startOffline(subject, persona);
    const auto before = subject.store().records;
    Heard heard(subject.cached());

    QCOMPARE(describeFailure(taskError(call(subject.repo()))), kNeedsConnection);
    subject.settle();
    QCOMPARE(subject.store().records, before);
    // The failed write must not cost the user the offline sign-in either: the saved profile stays
    // current and no change is announced.
    QCOMPARE(subject.repo().currentUser()->id, HostedSubject::personaId(persona));
    QVERIFY(heard.auth.isEmpty());
}

// Marking as read succeeds although the hosted repository has no user. Only the session's own
// record is saved here, so this also shows that a missing list does no harm.
void CacheRepositoryTest::markSessionReadAfterAnOfflineStartClearsTheSavedCount()
{
    CachedSubject subject;
    seed(subject.store(), userKey("session:" + kSession), kEarlier,
        encodeSessionView(viewOf(kSession, "confirmed", 3)));
    startOffline(subject, Persona::mentee);

    runTask(subject.repo().markSessionRead(kSession));
    const QJsonObject view = subject.store().records.at(userKey("session:" + kSession));
    QCOMPARE(decodeSessionView(view.value("data")).unreadMessages, 0);
}

void CacheRepositoryTest::aWriteAfterAnOfflineStartRestoresTheSignInFirst()
{
    CachedSubject subject;
    startOffline(subject, Persona::mentor);
    HostedStandIn &in = subject.standIn();
    // The backend is back, but nothing has been read since, so the hosted repository still has no
    // user when the write begins.
    QVERIFY(in.acceptConnections());
    in.on("GET", "/rest/v1/profiles",
        StandInReply::json(200, QJsonArray { HostedSubject::personaRow(Persona::mentor) }));
    in.on("POST", "/rest/v1/rpc/approve_session",
        StandInReply::json(200, QJsonObject { { "id", kSession } }));
    answerSessionRead(in, sessionRow(kSession, "confirmed"));
    in.clearLog();

    // The write cannot rely on an earlier read to bring the sign-in back; it has to do that itself
    // before it is sent.
    const SessionView approved = runTask(subject.repo().approveSession(kSession));
    QCOMPARE(approved.session.status, SessionStatus::confirmed);
    const QStringList lines = in.requestLines();
    QVERIFY2(lines.size() >= 2, qPrintable(lines.join(", ")));
    QCOMPARE(lines.first(), QStringLiteral("GET /rest/v1/profiles"));
    // indexOf() gives -1 for a missing line and 0 for the first, so a result above 0 proves both
    // that the approval was sent and that it came after the profile.
    QVERIFY2(lines.indexOf("POST /rest/v1/rpc/approve_session") > 0, qPrintable(lines.join(", ")));
    QCOMPARE(subject.inner().currentUser()->id, HostedSubject::personaId(Persona::mentor));
}

void CacheRepositoryTest::mySessionsOfflineFiltersTheSavedListAndFillsMissingViews()
{
    CachedSubject subject;
    MemoryKeyValueStore &store = signedInMentee(subject);
    seed(store, userKey("sessions"), kEarlier,
        encodeSessionViews(
            { viewOf(kSession, "confirmed", 2), viewOf(kOtherSession, "completed") }));
    // Already saved on its own: left as it is, however it differs from the list's view.
    seed(store, userKey("session:" + kSession), kEarlier,
        encodeSessionView(viewOf(kSession, "pending")));
    // Moves the clock on so that records written from now on can be told both from the seeded ones
    // and from the time of the sign-in.
    subject.clock().advanceSecs(60);
    subject.standIn().refuseConnections();

    // The filter is applied to the saved list on the device, so one record serves every choice of
    // statuses.
    const QList<SessionView> completed
        = runTask(subject.repo().mySessions(QSet<SessionStatus> { SessionStatus::completed }));
    QCOMPARE(completed.size(), 1);
    QCOMPARE(completed[0].session.id, kOtherSession);
    // An empty set means that no status matches and gives no sessions. Asking for all is done with
    // std::nullopt.
    QCOMPARE(runTask(subject.repo().mySessions(QSet<SessionStatus> {})).size(), 0);

    QCOMPARE(decodeSessionView(store.records.at(userKey("session:" + kSession)).value("data"))
                 .session.status,
        SessionStatus::pending);
    // The list's view was copied into a record of its own, because none was there. It carries the
    // time of copying, 10:01, not the list's earlier time.
    const QJsonObject filled = store.records.at(userKey("session:" + kOtherSession));
    QCOMPARE(filled.value("at").toString(), kNow.addSecs(60).toIso());
    QCOMPARE(decodeSessionView(filled.value("data")).session.status, SessionStatus::completed);
}

void CacheRepositoryTest::mySessionsOnlineSavesTheCompleteList()
{
    CachedSubject subject;
    MemoryKeyValueStore &store = signedInMentee(subject);
    // An older view that differs in status, so it is visible whether the fetched list replaces it.
    seed(store, userKey("session:" + kSession), kEarlier,
        encodeSessionView(viewOf(kSession, "pending")));
    answerSessions(
        subject.standIn(), { sessionRow(kSession), sessionRow(kOtherSession, "completed") });

    const QList<SessionView> confirmed
        = runTask(subject.repo().mySessions(QSet<SessionStatus> { SessionStatus::confirmed }));
    // The caller gets the filtered list, while the record checked below holds both sessions.
    // Saving the filtered one would leave gaps in the list served offline.
    QCOMPARE(confirmed.size(), 1);
    QCOMPARE(confirmed[0].session.id, kSession);
    // All sessions were asked for, whatever the filter.
    QCOMPARE(subject.standIn().requests().first().jsonObject(),
        QJsonObject({ { "p_status", QJsonValue::Null } }));
    QCOMPARE(decodeSessionViews(store.records.at(userKey("sessions")).value("data")).size(), 2);
    // A fetched list overwrites every per-session record.
    QCOMPARE(decodeSessionView(store.records.at(userKey("session:" + kSession)).value("data"))
                 .session.status,
        SessionStatus::confirmed);
    // The session that the filter held back from the caller got its record all the same.
    QVERIFY(store.has(userKey("session:" + kOtherSession)));
}

void CacheRepositoryTest::aSessionListCutOffMidBodyServesTheSavedList()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    seed(subject.store(), userKey("sessions"), kEarlier, encodeSessionViews({ viewOf(kSession) }));
    QJsonArray rows;
    // The number is padded to 12 digits, so 7 becomes 000000000007 and each id stays well formed.
    // Twenty rows make a body long enough to be cut in the middle.
    for (int i = 0; i < 20; ++i)
        rows.append(
            sessionRow(QStringLiteral("5e550000-0000-4000-8000-%1").arg(i, 12, 10, QChar('0'))));
    subject.standIn().on(
        "POST", "/rest/v1/rpc/my_sessions", StandInReply::json(200, rows).truncated());
    subject.standIn().on(
        "POST", "/rest/v1/rpc/my_chat_summary", StandInReply::json(200, QJsonArray {}));

    // Nothing of the partial reply is used: the result is the one saved session and not some of
    // the twenty.
    const QList<SessionView> shown = runTask(subject.repo().mySessions(std::nullopt));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].session.id, kSession);
    QCOMPARE(subject.cached().statusOf("sessions"), (CacheStatus { kEarlier, true }));
}

// The session has no record of its own, so it is looked up in the saved list. Its status takes the
// list's saving time, since that is how old the data is.
void CacheRepositoryTest::getSessionOfflineFallsBackToTheSavedList()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    seed(subject.store(), userKey("sessions"), kEarlier,
        encodeSessionViews({ viewOf(kOtherSession), viewOf(kSession, "in_progress") }));
    subject.standIn().refuseConnections();

    const SessionView view = runTask(subject.repo().getSession(kSession));
    QCOMPARE(view.session.status, SessionStatus::inProgress);
    QCOMPARE(subject.cached().statusOf("session:" + kSession), (CacheStatus { kEarlier, true }));
    // An id that is in neither place gives the usual not-saved failure.
    QCOMPARE(
        failureText(subject.repo().getSession("5e550000-0000-4000-8000-0000000000ff")), kNotSaved);
}

void CacheRepositoryTest::sessionWritesKeepTheSavedListCurrent_data()
{
    // The fourth combination does not exist, as a session cannot be in a list that was not saved.
    QTest::addColumn<bool>("listSaved");
    QTest::addColumn<bool>("inList");
    QTest::newRow("session in the saved list") << true << true;
    QTest::newRow("session not in the saved list") << true << false;
    QTest::newRow("no saved list") << false << false;
}

void CacheRepositoryTest::sessionWritesKeepTheSavedListCurrent()
{
    QFETCH(bool, listSaved);
    QFETCH(bool, inList);
    CachedSubject subject;
    // Approving is the mentor's step, so all the keys here use the mentor's id and not the default
    // of userKey().
    subject.signInAs(Persona::mentor);
    const QString mentor = HostedSubject::personaId(Persona::mentor);
    MemoryKeyValueStore &store = subject.store();
    const QList<SessionView> saved = inList
        ? QList<SessionView> { viewOf(kOtherSession), viewOf(kSession, "pending") }
        : QList<SessionView> { viewOf(kOtherSession) };
    if (listSaved) seed(store, userKey("sessions", mentor), kEarlier, encodeSessionViews(saved));
    subject.standIn().on("POST", "/rest/v1/rpc/approve_session",
        StandInReply::json(200, QJsonObject { { "id", kSession } }));
    // The approval answers with no more than the id. The complete view comes from reading the
    // session afterwards, and that view is what gets saved.
    answerSessionRead(subject.standIn(), sessionRow(kSession, "confirmed"));

    const SessionView approved = runTask(subject.repo().approveSession(kSession));
    QCOMPARE(approved.session.status, SessionStatus::confirmed);
    const QJsonObject own = store.records.at(userKey("session:" + kSession, mentor));
    QCOMPARE(own.value("at").toString(), kNow.toIso());
    QCOMPARE(decodeSessionView(own.value("data")).session.status, SessionStatus::confirmed);
    QCOMPARE(subject.cached().statusOf("session:" + kSession), (CacheStatus { kNow, false }));
    // Without a saved list none is started: a list with this one session would be served offline
    // as if it were complete.
    if (!listSaved) {
        QVERIFY(!store.has(userKey("sessions", mentor)));
        return;
    }
    const QJsonObject list = store.records.at(userKey("sessions", mentor));
    // The list keeps its old time even though one entry changed, because the other sessions in it
    // were not read again.
    QCOMPARE(list.value("at").toString(), kEarlier.toIso());
    QStringList order;
    for (const SessionView &view : decodeSessionViews(list.value("data")))
        order << view.session.id + "/" + dbValue(view.session.status);
    // A session already in the list is replaced where it stands, here in second place. One that is
    // missing is put at the front.
    if (inList)
        QCOMPARE(order, QStringList({ kOtherSession + "/confirmed", kSession + "/confirmed" }));
    else
        QCOMPARE(order, QStringList({ kSession + "/confirmed", kOtherSession + "/confirmed" }));
}

void CacheRepositoryTest::openSlotsOfflineServeOnlyThisRangeInTheFuture()
{
    CachedSubject subject;
    const auto slotAt = [](Instant start) {
        OpenSlot slot;
        slot.mentorId = kMentorId;
        slot.startsAt = start;
        slot.endsAt = start.addHours(1);
        slot.slotId = QStringLiteral("b1000000-0000-4000-8000-000000001001");
        return slot;
    };
    // With the clock at 1 March 10:00 the range runs from 2 March 10:00 to 4 March 10:00.
    const Instant from = kNow.addDays(1);
    const Instant to = kNow.addDays(3);
    // The slots lie on both sides of each limit, down to a microsecond: one before the range
    // starts, one on the start, one on the end and one past it.
    const QList<OpenSlot> saved { slotAt(kNow.addDays(-1)), slotAt(kNow),
        slotAt(from.addMicros(-1)), slotAt(from), slotAt(kNow.addDays(2)), slotAt(to),
        slotAt(to.addMicros(1)) };
    // Saved for a wider range; this call's range decides.
    seed(subject.store(), "dir:slots:" + kMentorId, kEarlier,
        encodeOpenSlots(saved, kNow.addDays(-7), kNow.addDays(30)));
    subject.standIn().refuseConnections();

    const QList<OpenSlot> served = runTask(subject.repo().openSlots(kMentorId, from, to));
    // Both ends belong to the range, and the slots a microsecond outside do not.
    QCOMPARE(served, QList<OpenSlot>({ slotAt(from), slotAt(kNow.addDays(2)), slotAt(to) }));
    QCOMPARE(subject.cached().statusOf("slots:" + kMentorId), (CacheStatus { kEarlier, true }));
    // A range that starts in the past still serves only future slots.
    QCOMPARE(runTask(subject.repo().openSlots(kMentorId, kNow.addDays(-2), from)),
        QList<OpenSlot>({ slotAt(from.addMicros(-1)), slotAt(from) }));
    // The last character of the id is replaced to name another mentor. Records are kept per
    // mentor, so there is nothing for this one.
    QCOMPARE(failureText(subject.repo().openSlots(kMentorId.left(35) + "9", from, to)), kNotSaved);
}

void CacheRepositoryTest::openSlotsOnlineReplaceTheMentorsRecord()
{
    CachedSubject subject;
    // An empty record for thirty days. The read below covers seven, and its answer must replace
    // the record instead of being merged into it.
    seed(subject.store(), "dir:slots:" + kMentorId, kEarlier,
        encodeOpenSlots({}, kNow, kNow.addDays(30)));
    subject.standIn().on("POST", "/rest/v1/rpc/mentor_calendar",
        StandInReply::json(200,
            QJsonArray { QJsonObject { { "slot_date", "2024-03-04" }, { "kind", "weekly" },
                { "slot_id", "b1000000-0000-4000-8000-000000001001" }, { "start_time", "10:00" },
                { "end_time", "11:00" } } }));
    const QList<OpenSlot> slots
        = runTask(subject.repo().openSlots(kMentorId, kNow, kNow.addDays(7)));
    QCOMPARE(slots.size(), 1);
    const QJsonObject record = subject.store().records.at("dir:slots:" + kMentorId);
    QCOMPARE(record.value("at").toString(), kNow.toIso());
    // The saved range is that of the latest call, not of the record before it.
    QCOMPARE(record.value("data").toObject().value("from").toString(), kNow.toIso());
    QCOMPARE(record.value("data").toObject().value("to").toString(), kNow.addDays(7).toIso());
    QCOMPARE(decodeOpenSlots(record.value("data")), slots);
    QCOMPARE(subject.cached().statusOf("slots:" + kMentorId), (CacheStatus { kNow, false }));
}

// The blanks around the search are removed before the key is built, so the second answer
// overwrites the first instead of adding another record.
void CacheRepositoryTest::mentorListsDifferingInBlanksShareARecord()
{
    CachedSubject subject;
    subject.hosted().answerEmptyReads();
    runTask(subject.repo().listMentors({ "d1" }, false, 1, QStringLiteral(" ai ")));
    runTask(subject.repo().listMentors({ "d1" }, false, 1, QStringLiteral("ai")));
    QCOMPARE(keysOf(subject.store()), QStringList({ R"(dir:mentors:["ai",["d1"],false,1,12])" }));
    // Each call asked the backend.
    QCOMPARE(subject.standIn().requestLines(),
        QStringList({ "GET /rest/v1/user_domains", "GET /rest/v1/user_domains" }));
}

void CacheRepositoryTest::sessionLogOfflineServesASavedNone()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    // The first read gets the empty answer and uses up this route; the second runs into the
    // gateway page.
    subject.standIn()
        .on("POST", "/rest/v1/rpc/session_log", StandInReply::raw(200, "application/json", "null"))
        .times(1);
    subject.standIn().on(
        "POST", "/rest/v1/rpc/session_log", StandInReply::html(504, "<html>timeout</html>"));
    QCOMPARE(runTask(subject.repo().sessionLog(kSession)), std::nullopt);
    QCOMPARE(runTask(subject.repo().sessionLog(kSession)), std::nullopt);
    // The saved "none" is served as a stale answer with the time of the first read, which proves
    // that it came from the record.
    QCOMPARE(subject.cached().statusOf("sessionlog:" + kSession), (CacheStatus { kNow, true }));
}

void CacheRepositoryTest::markSessionReadOfflineClearsTheSavedUnreadCounts()
{
    CachedSubject subject;
    MemoryKeyValueStore &store = signedInMentee(subject);
    seed(store, userKey("session:" + kSession), kEarlier,
        encodeSessionView(viewOf(kSession, "confirmed", 3)));
    seed(store, userKey("sessions"), kEarlier,
        encodeSessionViews(
            { viewOf(kOtherSession, "confirmed", 5), viewOf(kSession, "confirmed", 3) }));
    // Ten minutes later, so that a record stamped again would show another time than kEarlier.
    subject.clock().advanceSecs(600);
    subject.standIn().refuseConnections();

    runTask(subject.repo().markSessionRead(kSession));
    const QJsonObject view = store.records.at(userKey("session:" + kSession));
    // Clearing the count is a local change and not a fresh read, so the saving time stays and the
    // record does not look newer than it is.
    QCOMPARE(view.value("at").toString(), kEarlier.toIso());
    QCOMPARE(decodeSessionView(view.value("data")).unreadMessages, 0);
    const QJsonObject list = store.records.at(userKey("sessions"));
    QCOMPARE(list.value("at").toString(), kEarlier.toIso());
    const QList<SessionView> views = decodeSessionViews(list.value("data"));
    // Only the session that was marked loses its count; the other one in the list keeps its 5.
    QCOMPARE(views[0].unreadMessages, 5);
    QCOMPARE(views[1].unreadMessages, 0);
}

void CacheRepositoryTest::submitFeedbackUpdatesOnlyASavedView_data()
{
    QTest::addColumn<QString>("saved");
    QTest::newRow("no saved view") << "none";
    QTest::newRow("a saved view") << "view";
    QTest::newRow("a saved view that cannot be read") << "damaged";
}

void CacheRepositoryTest::submitFeedbackUpdatesOnlyASavedView()
{
    QFETCH(QString, saved);
    CachedSubject subject;
    MemoryKeyValueStore &store = signedInMentee(subject);
    const QString key = userKey("session:" + kSession);
    // The list holds the session in every row, so it is there to be changed by mistake or to be
    // taken as the source for a new record.
    seed(store, userKey("sessions"), kEarlier,
        encodeSessionViews({ viewOf(kSession, "completed", 2) }));
    if (saved == "view")
        seed(store, key, kEarlier, encodeSessionView(viewOf(kSession, "completed", 2)));
    // A readable envelope around a payload that cannot be decoded.
    if (saved == "damaged")
        store.records[key] = QJsonObject { { "at", kEarlier.toIso() },
            { "data", QJsonObject { { "session", 1 } } } };
    const auto listBefore = store.records.at(userKey("sessions"));
    // With no record there is nothing to compare; the empty object is just a placeholder for that
    // row.
    const auto viewBefore = store.has(key) ? store.records.at(key) : QJsonObject();
    subject.standIn().on("POST", "/rest/v1/feedback",
        StandInReply::json(201,
            QJsonObject { { "id", "fb000000-0000-4000-8000-000000000001" },
                { "session_id", kSession }, { "reviewer_id", kMenteeId }, { "rating", 5 },
                { "comment", "Clear (and kind)." },
                { "created_at", "2024-03-01T09:59:00+00:00" } }));

    const Feedback feedback = runTask(
        subject.repo().submitFeedback({ kSession, 5, QStringLiteral("Clear (and kind).") }));
    // The rating was accepted by the backend, so the call must succeed in every row, the damaged
    // one included.
    QCOMPARE(feedback.rating, 5);
    QCOMPARE(store.records.at(userKey("sessions")), listBefore);
    if (saved == "none") {
        // No record is made from the list's view, although it has the session.
        QVERIFY(!store.has(key));
    } else if (saved == "damaged") {
        // What cannot be decoded cannot be updated, so the record is left exactly as it was.
        QCOMPARE(store.records.at(key), viewBefore);
    } else {
        const QJsonObject view = store.records.at(key);
        // A view that could be read gets the new rating and the current time, while its other
        // values, such as the 2 unread messages, carry over.
        QCOMPARE(view.value("at").toString(), kNow.toIso());
        const SessionView read = decodeSessionView(view.value("data"));
        QCOMPARE(read.myFeedback, std::optional<Feedback>(feedback));
        QCOMPARE(read.unreadMessages, 2);
    }
}

void CacheRepositoryTest::unreadCountDropsConnectionFailures()
{
    CachedSubject subject;
    subject.signInAs(Persona::mentee);
    HostedStandIn &in = subject.standIn();
    // The first count meets a gateway page, later ones a plain server error, so one stream sees
    // both kinds of failure in turn.
    in.on("HEAD", "/rest/v1/notifications", StandInReply::html(503, "<html>down</html>")).times(1);
    in.on("HEAD", "/rest/v1/notifications", StandInReply::empty(500));
    in.on("PATCH", "/rest/v1/notifications", StandInReply::empty(204));
    Heard heard(subject.cached());

    auto stream = subject.repo().watchUnreadCount();
    QStringList seen;
    // Values and errors go into one list, and both are connected before listen(), so nothing the
    // first count reports can be missed.
    connect(stream.get(), &CountSubscription::valueChanged, this,
        [&](int value) { seen << QString::number(value); });
    connect(stream.get(), &Subscription::errorOccurred, this,
        [&](std::exception_ptr error) { seen << describeFailure(error); });
    stream->listen();
    // Waits until the count was really asked for. Without this the empty list below would prove
    // nothing.
    QVERIFY(subject.waitUntil([&] { return !in.requests().isEmpty(); }));
    subject.settle();
    QCOMPARE(seen, QStringList());

    // A later refusal does reach the listener.
    runTask(subject.inner().markAllNotificationsRead());
    QVERIFY(subject.waitUntil([&] { return !seen.isEmpty(); }));
    QCOMPARE(seen,
        QStringList(
            { "RepositoryException: Something went wrong on our side. Please try again." }));
    stream->cancel();
    // The dropped failure is silent in both directions: the listener saw no error, and the
    // repository was not announced as offline.
    QCOMPARE(heard.online, QList<bool>());
}

QTEST_GUILESS_MAIN(CacheRepositoryTest)
#include "tst_cache_repository.moc"
