// The hosted repository against replies that break their promised shape: wrong JSON types,
// missing keys, mistyped values, cut-off JSON, HTML under a success status and huge bodies.
// Each must end as the contract's "unexpected reply" failure (or, where the reply is a sound
// answer for that operation, its own failure), never a crash, a hang or an untranslated
// exception.
#include "support/failure_text.h"
#include "support/hosted_conformance_subject.h"

#include <QJsonArray>
#include <QTest>
#include <functional>

namespace {

// Crosses a list of repository operations with a list of malformed replies and compares the text
// in which each call ends. operations() names the calls and the routes they read, hostileReplies()
// the answers; the _data slot turns the pairs into rows, and the test slot puts the row's reply on
// the operation's routes before making the call. Because failureText turns the outcome into a
// string, one comparison covers both type and wording. This constant is the expected text unless
// an operation lists its own answer for a reply. A separate test sends one very large reply.
const QString kUnexpected = QStringLiteral(
    "RepositoryException: Tandrel sent something we did not expect. Please try again.");
const QString kSession = QStringLiteral("5e550000-0000-4000-8000-000000000001");
const QString kCohort = QStringLiteral("0a200000-0000-4000-8000-000000000001");

using Call = std::function<QString(HostedSubject &)>;

// One operation: who calls it, the routes it reads (each answered with the hostile reply),
// and the call itself.
struct Operation
{
    // Becomes the first half of the row name, as in "signIn, a bare text".
    const char *name;
    // Empty for operations that start signed out, which are the two sign-in entries.
    std::optional<Persona> persona;
    // Method and path pairs. One hostile reply goes to all of them, so a route left out of this
    // list would not be tested.
    QList<std::pair<QByteArray, QString>> routes;
    Call call;
    // Replies that this operation reads as a sound answer of its own, with that answer.
    QList<std::pair<QString, QString>> ownAnswers = {};
};

// Builds the list anew on each call. The rows refer to an entry by its index, so the order must be
// the same each time.
QList<Operation> operations()
{
    // The getMentor lambda captures this by value because it runs after this function has
    // returned.
    const QString mentor = HostedSubject::personaId(Persona::mentor);
    return {
        { "signIn", std::nullopt, { { "POST", "/auth/v1/token" } },
            [](HostedSubject &s) {
                return failureText(s.hosted().signIn(
                    QStringLiteral("ada@example.org"), QStringLiteral("correct horse")));
            },
            // A reply without a token signs nobody in.
            { { "an object of unknown keys",
                QStringLiteral("AuthFailure: Invalid email or password.") } } },
        { "signIn profile", std::nullopt, { { "GET", "/rest/v1/profiles" } },
            [](HostedSubject &s) {
                // The token reply has to be sound, with an expiry 3600 seconds ahead of the
                // fixture's clock, so that sign-in gets past it to the profile read, which is the
                // hostile one. The two use different routes, so scripting this one inside the call
                // leaves the hostile reply in place.
                s.standIn()
                    .on("POST", "/auth/v1/token",
                        StandInReply::json(200,
                            HostedFixture::sessionJson("access-x", "refresh-x",
                                s.fixture().nowSeconds() + 3600,
                                HostedSubject::authUser(
                                    HostedSubject::personaId(Persona::mentee), "ada@example.org"))))
                    .times(1);
                return failureText(s.hosted().signIn(
                    QStringLiteral("ada@example.org"), QStringLiteral("correct horse")));
            } },
        { "listDomains", Persona::mentee, { { "GET", "/rest/v1/domains" } },
            [](HostedSubject &s) { return failureText(s.hosted().listDomains()); } },
        { "listMentors", Persona::mentee, { { "GET", "/rest/v1/public_mentors" } },
            [](HostedSubject &s) {
                return failureText(s.hosted().listMentors({}, false, 1, QStringLiteral("C++")));
            } },
        { "getMentor", Persona::mentee, { { "GET", "/rest/v1/public_mentors" } },
            [mentor](HostedSubject &s) {
                // The reads that follow the mentor's row answer soundly.
                for (const char *table : { "availability_slots", "availability_overrides" })
                    s.standIn().on("GET", QStringLiteral("/rest/v1/") + QLatin1String(table),
                        StandInReply::json(200, QJsonArray {}));
                s.standIn().on(
                    "POST", "/rest/v1/rpc/mentor_calendar", StandInReply::json(200, QJsonArray {}));
                // A sound answer for a mentor without reviews: a null average beside a count of 0.
                // With it, a failure has to come from the mentor's row.
                s.standIn().on("POST", "/rest/v1/rpc/mentor_reviews",
                    StandInReply::json(200,
                        QJsonObject { { "average_rating", QJsonValue::Null }, { "rating_count", 0 },
                            { "comments", QJsonArray {} } }));
                return failureText(s.hosted().getMentor(mentor));
            } },
        { "messages", Persona::mentee, { { "GET", "/rest/v1/messages" } },
            [](HostedSubject &s) { return failureText(s.hosted().messages(kSession)); } },
        { "sendMessage", Persona::mentee, { { "POST", "/rest/v1/messages" } },
            [](HostedSubject &s) {
                return failureText(s.hosted().sendMessage(kSession, QStringLiteral("Hallo")));
            } },
        { "myNotifications", Persona::mentee, { { "GET", "/rest/v1/notifications" } },
            [](HostedSubject &s) { return failureText(s.hosted().myNotifications()); } },
        { "getSession", Persona::mentee,
            { { "POST", "/rest/v1/rpc/session_detail" }, { "POST", "/rest/v1/rpc/my_chat_summary" },
                { "GET", "/rest/v1/feedback" } },
            [](HostedSubject &s) { return failureText(s.hosted().getSession(kSession)); } },
        { "mySessions", Persona::mentee,
            { { "POST", "/rest/v1/rpc/my_sessions" }, { "POST", "/rest/v1/rpc/my_chat_summary" },
                { "GET", "/rest/v1/feedback" } },
            [](HostedSubject &s) { return failureText(s.hosted().mySessions(std::nullopt)); } },
        { "approveSession", Persona::mentor,
            { { "POST", "/rest/v1/rpc/approve_session" }, { "POST", "/rest/v1/rpc/session_detail" },
                { "POST", "/rest/v1/rpc/my_chat_summary" }, { "GET", "/rest/v1/feedback" } },
            [](HostedSubject &s) { return failureText(s.hosted().approveSession(kSession)); } },
        { "sessionLog", Persona::mentee, { { "POST", "/rest/v1/rpc/session_log" } },
            [](HostedSubject &s) { return failureText(s.hosted().sessionLog(kSession)); } },
        { "myMenteeAnalytics", Persona::mentor, { { "POST", "/rest/v1/rpc/mentor_analytics" } },
            [](HostedSubject &s) { return failureText(s.hosted().myMenteeAnalytics()); } },
        { "myOrganisations", Persona::mentee, { { "GET", "/rest/v1/organisations" } },
            [](HostedSubject &s) { return failureText(s.hosted().myOrganisations()); } },
        { "myCohorts", Persona::mentee,
            { { "GET", "/rest/v1/cohort_members" }, { "GET", "/rest/v1/cohorts" } },
            [](HostedSubject &s) { return failureText(s.hosted().myCohorts()); } },
        { "getCohort", Persona::mentee, { { "GET", "/rest/v1/cohorts" } },
            [](HostedSubject &s) { return failureText(s.hosted().getCohort(kCohort)); } },
        { "cohortStats", Persona::mentee, { { "POST", "/rest/v1/rpc/cohort_stats" } },
            [](HostedSubject &s) { return failureText(s.hosted().cohortStats(kCohort)); } },
        { "cohortAtRisk", Persona::mentee, { { "POST", "/rest/v1/rpc/cohort_at_risk" } },
            [](HostedSubject &s) { return failureText(s.hosted().cohortAtRisk(kCohort)); } },
        { "cohortMembers", Persona::mentee,
            { { "GET", "/rest/v1/cohort_members" }, { "POST", "/rest/v1/rpc/visible_profiles" } },
            [](HostedSubject &s) { return failureText(s.hosted().cohortMembers(kCohort)); } },
        { "adminStats", Persona::admin, { { "POST", "/rest/v1/rpc/admin_stats" } },
            [](HostedSubject &s) { return failureText(s.hosted().adminStats()); } },
    };
}

// The replies all come under status 200, so the failure has to be found in the content. They range
// from a wrong top-level type, through the right type with missing or mistyped fields, to text
// that does not parse as JSON.
QList<std::pair<const char *, StandInReply>> hostileReplies()
{
    // Uses familiar keys with the wrong types, such as a number for id and a word for sent_at. It
    // is sent both inside a list and bare, because some operations read rows and others a single
    // object; access_token and user aim at the sign-in reply.
    const QJsonObject mistyped { { "id", 7 }, { "name", false }, { "session_id", QJsonArray {} },
        { "sent_at", "yesterday" }, { "status", 42 }, { "role", QJsonValue::Null },
        { "access_token", 12 }, { "user", "nobody" } };
    // The names are more than labels: ownAnswers looks replies up by them, so renaming one here
    // means renaming it there.
    return {
        { "a bare text", StandInReply::json(200, QJsonValue(QStringLiteral("surprise"))) },
        { "a list of numbers", StandInReply::json(200, QJsonArray { 1, 2, 3 }) },
        { "rows without keys", StandInReply::json(200, QJsonArray { QJsonObject {} }) },
        { "an object of unknown keys",
            StandInReply::json(200, QJsonObject { { "unexpected", true } }) },
        { "mistyped values", StandInReply::json(200, QJsonArray { mistyped }) },
        { "mistyped object", StandInReply::json(200, mistyped) },
        { "cut-off JSON", StandInReply::raw(200, "application/json", "[{\"id\":\"a") },
        { "HTML under 200",
            StandInReply::raw(200, "text/html", "<html><body>Welcome!</body></html>") },
    };
}

} // namespace

// Lets StandInReply travel through a test table, whose columns are stored by meta-type. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(StandInReply)

class SupabaseHostileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }

    void malformedRepliesAreUnexpectedReplies_data();
    void malformedRepliesAreUnexpectedReplies();
    void hugeGarbageReplyIsAnUnexpectedReply();
};

// Twenty operations times eight replies give 160 rows.
void SupabaseHostileTest::malformedRepliesAreUnexpectedReplies_data()
{
    // The table holds just the index; the test slot looks the operation up again.
    QTest::addColumn<int>("operation");
    QTest::addColumn<StandInReply>("reply");
    QTest::addColumn<QString>("expected");
    const QList<Operation> all = operations();
    for (int i = 0; i < all.size(); ++i)
        for (const auto &[replyName, reply] : hostileReplies()) {
            // The general failure is the default, and an exact match in ownAnswers replaces it.
            // For "an object of unknown keys", signIn therefore expects the AuthFailure text,
            // while "signIn profile", which lists no answers, keeps the default.
            QString expected = kUnexpected;
            for (const auto &[name, answer] : all.at(i).ownAnswers)
                if (name == QLatin1String(replyName)) expected = answer;
            QTest::addRow("%s, %s", all.at(i).name, replyName) << i << reply << expected;
        }
}

// The order matters: sign in first, note the user, and only then script the hostile routes, so
// that the bad reply meets the operation and not its preparation.
void SupabaseHostileTest::malformedRepliesAreUnexpectedReplies()
{
    QFETCH(int, operation);
    QFETCH(StandInReply, reply);
    QFETCH(QString, expected);
    // Taken as a copy, because the list returned by operations() is gone at the end of this
    // statement.
    const Operation op = operations().at(operation);
    HostedSubject s;
    if (op.persona) s.signInAs(*op.persona);
    // Empty for the sign-in operations, so there the last comparison proves that a failed sign-in
    // leaves nobody signed in.
    const std::optional<Profile> before = s.repo().currentUser();
    // With several routes, whichever read comes first meets the bad reply, so a passing row does
    // not show that the later reads were reached.
    for (const auto &[method, path] : op.routes)
        s.standIn().on(method, path, reply);

    QCOMPARE(op.call(s), expected);
    // Nothing the hostile reply said reaches the signed-in state.
    QCOMPARE(s.repo().currentUser(), before);
}

// Checks that size does not change the outcome: the call must end in the same failure as the short
// cut-off JSON.
void SupabaseHostileTest::hugeGarbageReplyIsAnUnexpectedReply()
{
    HostedSubject s;
    s.signInAs(Persona::mentee);
    // About 8 MB that opens like a list of rows and never becomes one.
    QByteArray body = "[{\"id\":\"";
    // Adds 8 x 1024 x 1024 = 8,388,608 letters to the 8 opening bytes. The quoted text is not
    // closed, so the reply stays invalid to its last byte.
    body += QByteArray(8 * 1024 * 1024, 'x');
    s.standIn().on("GET", "/rest/v1/messages", StandInReply::raw(200, "application/json", body));
    QCOMPARE(failureText(s.hosted().messages(kSession)), kUnexpected);
}

QTEST_GUILESS_MAIN(SupabaseHostileTest)
#include "tst_supabase_hostile.moc"
