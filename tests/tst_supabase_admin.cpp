// The hosted administration operations over the HTTP stand-in: the dashboard counts with the
// South African month and the popular interest areas, the engagement report, the user list,
// search and one user, review and suspension, the audit log, the platform's sessions and
// chats, and the interest-area list.
#include "support/failure_text.h"
#include "support/hosted_conformance_subject.h"

#include <QJsonArray>
#include <QTest>
#include <functional>

namespace {

// The expected texts have the shape failureText gives back, the failure's type, a colon and the
// message shown to the user. The tests compare whole strings, so a change of either the exception
// type or the wording breaks them.
const QString kAdminsOnly = QStringLiteral("RuleViolation: Only administrators can do this.");
const QString kSignIn = QStringLiteral("AuthFailure: You need to sign in.");
const QString kUnreachable = QStringLiteral(
    "ConnectionFailure: We could not reach Tandrel. Check your connection and try again.");
const QString kUnexpected = QStringLiteral(
    "RepositoryException: Tandrel sent something we did not expect. Please try again.");
const QString kServerSide
    = QStringLiteral("RepositoryException: Something went wrong on our side. Please try again.");
const QString kShortQuery = QStringLiteral("RuleViolation: Type at least 2 characters to search.");
const QString kUserNotFound = QStringLiteral("RuleViolation: User not found.");
const QString kDomainLength
    = QStringLiteral("RuleViolation: A domain name must be between 1 and 100 characters.");
// A PostgREST select that returns the profile's own columns and, nested inside, its user_domains
// rows with the domain of each. userRow and link build replies of that same shape, so this text
// and those two helpers have to change together.
const QString kWithDomains = QStringLiteral("*, user_domains(domains(id,name,created_at))");
const QString kSession = QStringLiteral("5e550000-0000-4000-8000-000000000001");
const QString kDomainOne = QStringLiteral("d0000000-0000-4000-8000-000000000001");

// Builds a well-formed UUID from a small number by padding it to twelve digits, so userId(47) ends
// in 000000000047. The fixed start differs from domainId's, which keeps user and area ids apart
// when they show up in a failed comparison.
QString userId(int n)
{
    return QStringLiteral("b1000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}
// domainId(1) gives the same text as kDomainOne, so the two can stand for one area.
QString domainId(int n)
{
    return QStringLiteral("d0000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// A "domains" row with the columns that kWithDomains asks for. The creation time is the same for
// each row, so no test here can rely on it to order areas.
QJsonObject domainRow(const QString &id, const QString &name)
{
    return QJsonObject { { "id", id }, { "name", name },
        { "created_at", "2024-01-02T08:00:00+00:00" } };
}

// A "profiles" row with its embedded interest areas.
QJsonObject userRow(const QString &id, const QString &role, const QString &status,
    const QString &name, const QJsonArray &links = {})
{
    // Takes the plain profile row of HostedSubject and adds the nested links under the name
    // PostgREST gives the embedded table. Without links the key is still there with an empty
    // array, as the server sends it for a user who has no areas.
    QJsonObject row = HostedSubject::profileRow(id, role, status, name);
    row.insert("user_domains", links);
    return row;
}

// One user_domains row as nested in a profile. It takes a QJsonValue and not an object so that a
// test can pass null, which is how a link arrives when its area cannot be embedded.
QJsonObject link(const QJsonValue &domain)
{
    return QJsonObject { { "domains", domain } };
}

// A complete "sessions" row with the nullable columns set to null. Callers vary the ids and the
// status, and a row is "completed" when no status is given.
QJsonObject sessionRow(const QString &id, const QString &mentor, const QString &mentee,
    const QString &status = QStringLiteral("completed"))
{
    return QJsonObject { { "id", id }, { "mentor_id", mentor }, { "mentee_id", mentee },
        { "slot_id", QJsonValue::Null }, { "status", status },
        { "jitsi_room_id", QJsonValue::Null },
        { "request_note", "Help with my C++ portfolio, please." },
        { "scheduled_at", "2024-03-04T08:00:00+00:00" }, { "ended_at", QJsonValue::Null },
        { "decline_reason", QJsonValue::Null }, { "duration_minutes", 60 },
        { "created_at", "2024-02-20T07:00:00+00:00" },
        { "updated_at", "2024-02-21T07:00:00+00:00" }, { "cohort_id", QJsonValue::Null } };
}

// The two columns the session counts need. The popular-area test feeds the same rows to a read
// that selects mentor_id alone, so there the mentee is extra data that must not add weight.
QJsonObject pair(const QString &mentor, const QString &mentee)
{
    return QJsonObject { { "mentor_id", mentor }, { "mentee_id", mentee } };
}

// The short profile used to name the two sides of a session. The optional columns are null, so a
// reader of these rows must accept a person with no photo, job or institution.
QJsonObject person(const QString &id, const QString &name)
{
    return QJsonObject { { "id", id }, { "name", name }, { "photo_url", QJsonValue::Null },
        { "job_title", QJsonValue::Null }, { "company", QJsonValue::Null },
        { "institution", QJsonValue::Null } };
}

// The four-key error body of PostgREST. Details stay null, and the hint is null unless a caller
// gives one, as the review refusals do.
QJsonObject dbError(
    const QString &code, const QString &message, const QJsonValue &hint = QJsonValue::Null)
{
    return QJsonObject { { "code", code }, { "message", message }, { "details", QJsonValue::Null },
        { "hint", hint } };
}

// The totals differ on purpose from the counts served beside them. The summary says 30 mentors
// while the dashboard test counts 27 active ones, and 200 completed sessions against 190, so a
// figure taken from the wrong source fails the comparison.
QJsonObject statsReply()
{
    return QJsonObject { { "total_users", 120 }, { "total_mentors", 30 }, { "total_mentees", 85 },
        { "pending_mentors", 4 }, { "total_sessions", 300 }, { "active_users", 90 },
        { "completed_sessions", 200 } };
}

// The count of a HEAD request as the REST server reports it.
StandInReply counted(qint64 total)
{
    return StandInReply::empty(200, { { "Content-Range", "*/" + QByteArray::number(total) } });
}

// Picks the logged requests with this exact method and path, in the order they were sent. Tests
// use it where reads of different tables may be interleaved and a position in the whole log would
// say little.
QList<StandInRequest> requestsTo(
    const HostedStandIn &standIn, const QByteArray &method, const QString &path)
{
    QList<StandInRequest> out;
    for (const StandInRequest &r : standIn.requests())
        if (r.method == method && r.path == path) out.append(r);
    return out;
}

QString rpc(const char *name)
{
    return QStringLiteral("/rest/v1/rpc/") + QLatin1String(name);
}

// The whole-table reads behind the session counts and the popular interest areas.
void answerSessionCounts(HostedStandIn &standIn, const QJsonArray &pairs)
{
    // The select is part of the match, which keeps this route apart from the dashboard's read of
    // the same table, where mentor_id alone is selected.
    standIn.on("GET", "/rest/v1/sessions", StandInReply::json(200, pairs))
        .withQuery("select", "mentor_id,mentee_id");
}

void answerEmails(HostedStandIn &standIn, const QJsonArray &emails)
{
    standIn.on("POST", rpc("admin_user_emails"), StandInReply::json(200, emails));
}

// Every count of the dashboard answered with `total`, the popular-area reads with the rows.
void answerDashboard(HostedStandIn &standIn, const QJsonArray &sessions = {},
    const QJsonArray &links = {}, const QJsonArray &domains = {}, qint64 total = 0)
{
    // None of these routes limits how often it may answer, so the single HEAD route for sessions
    // serves the month counts and the status counts alike. A test that wants one count to differ
    // registers its narrower route before calling this helper, because the earlier matching route
    // wins.
    standIn.on("POST", rpc("admin_stats"), StandInReply::json(200, statsReply()));
    standIn.on("HEAD", "/rest/v1/profiles", counted(total));
    standIn.on("HEAD", "/rest/v1/sessions", counted(total));
    standIn.on("GET", "/rest/v1/sessions", StandInReply::json(200, sessions))
        .withQuery("select", "mentor_id");
    standIn.on("GET", "/rest/v1/user_domains", StandInReply::json(200, links));
    standIn.on("GET", "/rest/v1/domains", StandInReply::json(200, domains));
}

// Turns the list into one line such as "Area 2=4; Area 1=3", keeping its order. A single string
// comparison then checks names, counts and ranking together, and a mismatch prints in readable
// form.
QString describeFailure(const QList<DomainCount> &counts)
{
    QStringList parts;
    for (const DomainCount &c : counts)
        parts << c.domain.name + QLatin1Char('=') + QString::number(c.count);
    return parts.join(QStringLiteral("; "));
}

// Writes a user as name, address, areas and session count, for example "Aziz <-> [] 1001". A
// missing address shows as a dash, so "<->" in an expected text means that no e-mail was found.
QString describeFailure(const UserAdminView &view)
{
    QStringList domains;
    for (const Domain &d : view.domains)
        domains << d.name;
    return QStringLiteral("%1 <%2> [%3] %4")
        .arg(view.profile.name, view.profile.email.value_or(QStringLiteral("-")),
            domains.join(QLatin1Char(',')))
        .arg(view.sessionCount);
}

// Calls the overload for a single view, so it has to stay below it. The order of the views is
// kept, which lets callers check sorting too.
QStringList describeFailure(const QList<UserAdminView> &views)
{
    QStringList out;
    for (const UserAdminView &v : views)
        out << describeFailure(v);
    return out;
}

using Attempt = std::function<QString(SupabaseTandrelRepository &)>;

// Looks up a call by the name used in the data table, because a table row can carry a string more
// easily than a repository call. The text that comes back is the failure as failureText words it.
Attempt attempt(const QString &name)
{
    // The keys repeat the row names of localChecksComeBeforeAnyRequest_data. The first eight
    // entries use well-formed arguments, so for a signed-out or non-admin caller the refusal can
    // come from the role check alone. The other four have one bad argument each and are run as an
    // administrator.
    static const QHash<QString, Attempt> attempts {
        { "adminStats", [](SupabaseTandrelRepository &r) { return failureText(r.adminStats()); } },
        { "platformEngagement",
            [](SupabaseTandrelRepository &r) { return failureText(r.platformEngagement()); } },
        { "adminPendingMentors",
            [](SupabaseTandrelRepository &r) { return failureText(r.adminPendingMentors()); } },
        { "adminListUsers",
            [](SupabaseTandrelRepository &r) {
                return failureText(r.adminListUsers({}, {}, {}));
            } },
        { "adminGetUser",
            [](SupabaseTandrelRepository &r) { return failureText(r.adminGetUser(userId(1))); } },
        { "adminListSessions",
            [](SupabaseTandrelRepository &r) { return failureText(r.adminListSessions()); } },
        { "adminSessionChat",
            [](SupabaseTandrelRepository &r) {
                return failureText(r.adminSessionChat(kSession));
            } },
        { "adminAddDomain",
            [](SupabaseTandrelRepository &r) {
                return failureText(r.adminAddDomain("Robotics"));
            } },
        { "one letter with blanks around it",
            [](SupabaseTandrelRepository &r) {
                return failureText(r.adminListUsers(" Z \t", {}, {}));
            } },
        { "blank domain name",
            [](SupabaseTandrelRepository &r) { return failureText(r.adminAddDomain(" \n ")); } },
        { "101 characters after trimming",
            [](SupabaseTandrelRepository &r) {
                return failureText(
                    r.adminAddDomain(QStringLiteral("  ") + QString(101, QLatin1Char('x')) + "  "));
            } },
        { "user id that is not one",
            [](SupabaseTandrelRepository &r) { return failureText(r.adminGetUser("42")); } },
    };
    // A name that is not in the table gives an empty std::function, and calling that throws
    // std::bad_function_call. A new row in the data slot therefore needs its entry here as well.
    return attempts.value(name);
}

} // namespace

// QTest::addColumn and QFETCH carry values through QVariant, which needs these types registered.
// The macro specialises a Qt template, so the lines stand outside the unnamed namespace and before
// the first slot that uses the types.
Q_DECLARE_METATYPE(Instant)
Q_DECLARE_METATYPE(StandInReply)
Q_DECLARE_METATYPE(std::optional<UserRole>)
Q_DECLARE_METATYPE(std::optional<ProfileStatus>)

class SupabaseAdminTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots in the order declared here. A slot whose name ends in _data
    // is not a test itself, it fills the table for the slot with the same name, which then runs
    // once per row. Renaming one of a pair without the other leaves the test with no data to
    // fetch.
    void localChecksComeBeforeAnyRequest_data();
    void localChecksComeBeforeAnyRequest();

    void dashboardCountsTheSouthAfricanMonth_data();
    void dashboardCountsTheSouthAfricanMonth();
    void dashboardFailsWhenAnyReadFails();
    void dashboardNeedsEveryCountOfTheSummary();
    void popularAreasWeighSessionsByTheirMentorsAreas_data();
    void popularAreasWeighSessionsByTheirMentorsAreas();
    void wholeTableReadsPageUntilAShortPage();
    void engagementReportIsRead();

    void plainListLeavesTheFiltersToTheServer_data();
    void plainListLeavesTheFiltersToTheServer();
    void plainListCarriesEmailsAreasAndSessionCounts();
    void pendingMentorsComeOldestFirst();
    void searchReadsPagesOfAHundredUpToThree_data();
    void searchReadsPagesOfAHundredUpToThree();
    void searchKeepsMatchingRowsInSearchOrder();
    void searchWithoutMatchesStopsAfterTheSearch();

    void oneUserWithSessionsOnEitherSide();
    void unknownUserIsNotFoundBeforeAnyCount();

    void reviewAndSuspensionSendTheirParameters_data();
    void reviewAndSuspensionSendTheirParameters();
    void reviewRefusalsAreTranslated_data();
    void reviewRefusalsAreTranslated();
    void auditLogAsksForFiftyEntriesBeforeNothing();

    void platformSessionsShowUnknownPeople();
    void sessionChatReadsTheMessagesOldestFirst();

    void addDomainSendsTheTrimmedName();
    void duplicateDomainIsRefused();
    void removeDomainDeletesByItsId();

    void failuresAreTranslated_data();
    void failuresAreTranslated();
};

// --- local checks ----------------------------------------------------------------------------

void SupabaseAdminTest::localChecksComeBeforeAnyRequest_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("persona"); // -1: nobody signed in
    QTest::addColumn<QString>("expected");
    // Eight operations for three callers make 24 rows. The signed-out rows expect the sign-in
    // message and not the administrators-only one, so the check for a session must come before the
    // check of the role.
    for (const char *op :
        { "adminStats", "platformEngagement", "adminPendingMentors", "adminListUsers",
            "adminGetUser", "adminListSessions", "adminSessionChat", "adminAddDomain" }) {
        QTest::addRow("%s, signed out", op) << QString::fromLatin1(op) << -1 << kSignIn;
        QTest::addRow("%s, mentor", op)
            << QString::fromLatin1(op) << int(Persona::mentor) << kAdminsOnly;
        QTest::addRow("%s, mentee", op)
            << QString::fromLatin1(op) << int(Persona::mentee) << kAdminsOnly;
    }
    // These rows get past the role check, so it is the argument that must be refused. The raw
    // inputs are longer than what counts: the query \" Z \\t\" trims to one character, below the
    // minimum of 2, and the 105-character name trims to 101, one above the limit of 100.
    const int admin = int(Persona::admin);
    QTest::newRow("one letter with blanks around it")
        << "one letter with blanks around it" << admin << kShortQuery;
    QTest::newRow("blank domain name") << "blank domain name" << admin << kDomainLength;
    QTest::newRow("101 characters after trimming")
        << "101 characters after trimming" << admin << kDomainLength;
    QTest::newRow("user id that is not one") << "user id that is not one" << admin << kUserNotFound;
}

void SupabaseAdminTest::localChecksComeBeforeAnyRequest()
{
    QFETCH(QString, operation);
    QFETCH(int, persona);
    QFETCH(QString, expected);
    // A new subject for each row means the request log starts empty. signInAs adds nothing to that
    // log either, since the signed-in rows also expect it to be empty at the end.
    HostedSubject s;
    // Minus one is not a Persona, so the cast is made only for rows that name one.
    if (persona >= 0) s.signInAs(Persona(persona));
    QCOMPARE(attempt(operation)(s.hosted()), expected);
    QCOMPARE(s.standIn().requestLines(), QStringList());
}

// --- dashboard ---------------------------------------------------------------------------------

void SupabaseAdminTest::dashboardCountsTheSouthAfricanMonth_data()
{
    // Month limits are midnight in South Africa, two hours ahead of UTC and without daylight
    // saving, so in UTC they fall at 22:00 on the day before. March 2024 runs from 29 February
    // 22:00 up to 31 March 22:00.
    QTest::addColumn<Instant>("now");
    QTest::addColumn<QString>("monthStart");
    QTest::addColumn<QString>("nextMonthStart");
    QTest::newRow("1 March, noon in Johannesburg")
        << Instant::fromUtc(2024, 3, 1, 10) << "2024-02-29T22:00:00.000Z"
        << "2024-03-31T22:00:00.000Z";
    // 23:30 UTC is 01:30 on 1 April in Johannesburg. A month taken from the UTC date would give
    // March here and fail.
    QTest::newRow("31 March 23:30 UTC is already April")
        << Instant::fromUtc(2024, 3, 31, 23, 30) << "2024-03-31T22:00:00.000Z"
        << "2024-04-30T22:00:00.000Z";
    // One minute before the month changes: 21:59 UTC is 23:59 local time on 29 February, the leap
    // day, so the range is still that of February.
    QTest::newRow("29 February 21:59 UTC is still February")
        << Instant::fromUtc(2024, 2, 29, 21, 59) << "2024-01-31T22:00:00.000Z"
        << "2024-02-29T22:00:00.000Z";
    // The next month after December has to carry into the next year. The end of the range is 1
    // January 2025 in local time, which is still 31 December in UTC.
    QTest::newRow("December runs into January")
        << Instant::fromUtc(2024, 12, 15, 12) << "2024-11-30T22:00:00.000Z"
        << "2024-12-31T22:00:00.000Z";
}

void SupabaseAdminTest::dashboardCountsTheSouthAfricanMonth()
{
    QFETCH(Instant, now);
    QFETCH(QString, monthStart);
    QFETCH(QString, nextMonthStart);
    HostedSubject s;
    s.fixture().clock.set(now); // before signing in, so the token is fresh at that time
    s.signInAs(Persona::admin);
    HostedStandIn &in = s.standIn();
    in.on("POST", rpc("admin_stats"), StandInReply::json(200, statsReply()));
    in.on("HEAD", "/rest/v1/profiles", counted(27)).withQuery("role", "eq.MENTOR");
    in.on("HEAD", "/rest/v1/profiles", counted(80)).withQuery("role", "eq.MENTEE");
    // Route order matters here. The count of this month's completed sessions matches this route,
    // the month route below and the later one for the completed status, and the first of them
    // answers. If the broader routes came first, completedThisMonth would read 31 or 190 in place
    // of 12.
    in.on("HEAD", "/rest/v1/sessions", counted(12))
        .withQuery("status", "eq.completed")
        .withQuery("scheduled_at", "gte." + monthStart);
    in.on("HEAD", "/rest/v1/sessions", counted(31)).withQuery("scheduled_at", "gte." + monthStart);
    // Six different totals, so a count stored under the wrong status shows up in the map
    // comparison below.
    const QList<std::pair<const char *, qint64>> perStatus { { "pending", 5 }, { "confirmed", 6 },
        { "in_progress", 1 }, { "completed", 190 }, { "cancelled", 9 }, { "no_show", 3 } };
    for (const auto &[status, total] : perStatus)
        in.on("HEAD", "/rest/v1/sessions", counted(total))
            .withQuery("status", QStringLiteral("eq.") + status);
    // There are no sessions and no links, yet one area exists. The popular list must still name it
    // with a weight of zero, which is what the expected \"C++ & Rust=0\" checks.
    in.on("GET", "/rest/v1/sessions", StandInReply::json(200, QJsonArray {}))
        .withQuery("select", "mentor_id");
    in.on("GET", "/rest/v1/user_domains", StandInReply::json(200, QJsonArray {}));
    in.on("GET", "/rest/v1/domains",
        StandInReply::json(200, QJsonArray { domainRow(kDomainOne, "C++ & Rust") }));

    const PlatformStats stats = runTask(s.hosted().adminStats());

    // Total users and pending mentors come from the summary, the active mentors and mentees from
    // the two profile counts. The month figures and the status map come from the session counts.
    QCOMPARE(stats.totalUsers, 120);
    QCOMPARE(stats.activeMentors, 27);
    QCOMPARE(stats.activeMentees, 80);
    QCOMPARE(stats.pendingMentors, 4);
    QCOMPARE(stats.sessionsThisMonth, 31);
    QCOMPARE(stats.completedThisMonth, 12);
    QCOMPARE(describeFailure(stats.popularDomains), QStringLiteral("C++ & Rust=0"));
    const QMap<SessionStatus, qint64> expectedByStatus { { SessionStatus::pending, 5 },
        { SessionStatus::confirmed, 6 }, { SessionStatus::inProgress, 1 },
        { SessionStatus::completed, 190 }, { SessionStatus::cancelled, 9 },
        { SessionStatus::noShow, 3 } };
    QCOMPARE(stats.sessionsByStatus, expectedByStatus);

    // The summary first, then the ten counts and the three popular-area reads.
    QCOMPARE(in.unmatched().size(), 0);
    // The summary is checked by position because it must come first. The later requests are
    // checked by their number and content, which leaves their order among themselves free.
    QCOMPARE(in.requestLines().first(), QStringLiteral("POST /rest/v1/rpc/admin_stats"));
    QCOMPARE(in.requests().first().jsonObject(), QJsonObject());
    QCOMPARE(in.requests().size(), 14);
    const QList<StandInRequest> profileCounts = requestsTo(in, "HEAD", "/rest/v1/profiles");
    QCOMPARE(profileCounts.size(), 2);
    for (const StandInRequest &count : profileCounts) {
        // A verified profile is an active one too.
        QCOMPARE(count.queryValue("status"), QStringLiteral("in.(\"active\",\"verified\")"));
        QCOMPARE(count.header("Prefer"), QByteArray("count=exact"));
    }
    int monthReads = 0;
    for (const StandInRequest &count : requestsTo(in, "HEAD", "/rest/v1/sessions")) {
        // Skips the six counts per status, which cover the whole history and have no date limit.
        if (!count.hasQuery("scheduled_at")) continue;
        ++monthReads;
        // From the month's first instant up to, not including, the next month's.
        QCOMPARE(count.queryValues("scheduled_at"),
            (QStringList { "gte." + monthStart, "lt." + nextMonthStart }));
        // Both limits are sent as two values of the same parameter, and PostgREST joins repeated
        // filters with "and". An "or" here would let in sessions from outside the month.
        QVERIFY(!count.hasQuery("or"));
    }
    QCOMPARE(monthReads, 2);
}

void SupabaseAdminTest::dashboardFailsWhenAnyReadFails()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    // Registered before answerDashboard, whose HEAD route for sessions would match this request
    // too. The other reads succeed, so the test shows that a single failed count fails the whole
    // dashboard, and no partial or zero figures are returned.
    s.standIn()
        .on("HEAD", "/rest/v1/sessions",
            StandInReply::html(503, "<html><body>Service Unavailable</body></html>"))
        .withQuery("status", "eq.cancelled");
    answerDashboard(s.standIn(), {}, {}, { domainRow(kDomainOne, "Data") }, 7);
    QCOMPARE(failureText(s.hosted().adminStats()), kUnreachable);
}

void SupabaseAdminTest::dashboardNeedsEveryCountOfTheSummary()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    QJsonObject summary = statsReply();
    // One missing field is enough to make the summary unreadable. It must not pass as zero,
    // because a dashboard saying that no mentor is waiting would look correct.
    summary.remove("pending_mentors");
    s.standIn().on("POST", rpc("admin_stats"), StandInReply::json(200, summary));
    // A summary that cannot be read is an unexpected reply, and no count is asked.
    QCOMPARE(failureText(s.hosted().adminStats()),
        QStringLiteral(
            "RepositoryException: Tandrel sent something we did not expect. Please try again."));
    QCOMPARE(s.standIn().requestLines(), QStringList { "POST /rest/v1/rpc/admin_stats" });
}

void SupabaseAdminTest::popularAreasWeighSessionsByTheirMentorsAreas_data()
{
    QTest::addColumn<int>("domainCount");
    QTest::addColumn<QString>("expected");
    // Mentor 1 has three sessions in areas 1 and 2; mentor 2 one session in area 2; user 3 is
    // only ever a mentee, so area 3 weighs nothing.
    QTest::newRow("eight areas, the top six")
        << 8 << "Area 2=4; Area 1=3; Area 3=0; Area 4=0; Area 5=0; Area 6=0";
    QTest::newRow("fewer than six areas, all of them") << 3 << "Area 2=4; Area 1=3; Area 3=0";
}

void SupabaseAdminTest::popularAreasWeighSessionsByTheirMentorsAreas()
{
    QFETCH(int, domainCount);
    QFETCH(QString, expected);
    HostedSubject s;
    s.signInAs(Persona::admin);
    // The weight of an area is the number of sessions held by its mentors. Area 2 gets three from
    // mentor 1 and one from mentor 2, so 4, and area 1 gets the three of mentor 1. User 3 appears
    // in three rows as mentee, so counting mentees would give area 3 a weight of 3.
    const QJsonArray sessions { pair(userId(1), userId(3)), pair(userId(1), userId(3)),
        pair(userId(1), userId(4)), pair(userId(2), userId(3)) };
    const auto links = [](int user, int domain) {
        return QJsonObject { { "user_id", userId(user) }, { "domain_id", domainId(domain) } };
    };
    const QJsonArray userDomains { links(1, 1), links(1, 2), links(2, 2), links(3, 3) };
    QJsonArray domains;
    // Areas from number 4 upwards have no links at all, and they still fill the list up to its
    // limit of six.
    for (int d = 1; d <= domainCount; ++d)
        domains.append(domainRow(domainId(d), QStringLiteral("Area %1").arg(d)));
    answerDashboard(s.standIn(), sessions, userDomains, domains);

    const PlatformStats stats = runTask(s.hosted().adminStats());
    // Equal counts may come in any order; the leaders and the zeros are what count.
    const QStringList got = describeFailure(stats.popularDomains).split(QStringLiteral("; "));
    const QStringList want = expected.split(QStringLiteral("; "));
    QCOMPARE(got.mid(0, 2), want.mid(0, 2));
    QCOMPARE(got.size(), want.size());
    // Whichever areas of equal weight are chosen, from the third place on they must have a count
    // of zero.
    for (const QString &zero : got.mid(2))
        QVERIFY2(zero.endsWith("=0"), qPrintable(zero));
    // With three areas a single zero is left, so there is no tie and the full order can be
    // compared.
    if (domainCount == 3) QCOMPARE(got, want);
    const QList<StandInRequest> links_ = requestsTo(s.standIn(), "GET", "/rest/v1/user_domains");
    QCOMPARE(links_.size(), 1);
    QCOMPARE(links_.first().queryValue("select"), QStringLiteral("user_id,domain_id"));
}

void SupabaseAdminTest::wholeTableReadsPageUntilAShortPage()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    HostedStandIn &in = s.standIn();
    QJsonArray fullPage;
    // Exactly 1000 rows fill the page limit, so the reader cannot know whether more follow and
    // must ask again. The second page holds one row, which is short of the limit and ends the
    // reading.
    for (int i = 0; i < 1000; ++i)
        fullPage.append(pair(userId(1), userId(2)));
    in.on("GET", "/rest/v1/sessions", StandInReply::json(200, fullPage))
        .withQuery("select", "mentor_id,mentee_id")
        .withQuery("offset", "0");
    in.on("GET", "/rest/v1/sessions",
          StandInReply::json(200, QJsonArray { pair(userId(1), userId(3)) }))
        .withQuery("select", "mentor_id,mentee_id")
        .withQuery("offset", "1000");
    in.on("GET", "/rest/v1/profiles",
        StandInReply::json(200, QJsonArray { userRow(userId(1), "MENTOR", "pending", "Aziz") }));
    answerEmails(in, {});

    const QList<UserAdminView> pending = runTask(s.hosted().adminPendingMentors());
    // Mentor 1 is in all 1000 rows of the first page and in the one row of the second, hence 1001.
    // Reading just the first page would give 1000. The e-mail lookup returned nothing, so the
    // address shows as a dash.
    QCOMPARE(describeFailure(pending), QStringList { "Aziz <-> [] 1001" });
    const QList<StandInRequest> reads = requestsTo(in, "GET", "/rest/v1/sessions");
    QCOMPARE(reads.size(), 2);
    // Paging by offset needs a fixed order, and the id gives one without ties. Without it the
    // server could return a row on two pages or leave it out, and the counts would drift.
    QCOMPARE(reads[0].queryValue("order"), QStringLiteral("id.asc.nullslast"));
    QCOMPARE(reads[0].queryValue("limit"), QStringLiteral("1000"));
    QCOMPARE(reads[1].queryValue("offset"), QStringLiteral("1000"));
    QCOMPARE(reads[1].queryValue("limit"), QStringLiteral("1000"));
}

void SupabaseAdminTest::engagementReportIsRead()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    // The report arrives in nested groups, and the test reads values from four of them. The pair
    // figures sit under north_star but become direct members of the report, and the attendance
    // rate is optional, so it is compared as a filled optional.
    const QJsonObject reply {
        { "generated_at", "2024-03-01T10:00:00Z" },
        { "attendance",
            QJsonObject { { "held", 10 }, { "attended", 8 }, { "missed", 2 }, { "rate", 80 } } },
        { "north_star",
            QJsonObject {
                { "target", 3 }, { "window_days", 90 }, { "pairs", 6 }, { "pairs_met", 2 } } },
        { "help", QJsonObject { { "waiting", 3 }, { "waiting_too_long", 1 } } },
        { "mentees", QJsonObject { { "active", 14 }, { "drifting", 0 } } },
    };
    s.standIn().on("POST", rpc("platform_engagement"), StandInReply::json(200, reply));
    const PlatformEngagement report = runTask(s.hosted().platformEngagement());
    QCOMPARE(report.attendance.held, 10);
    QCOMPARE(report.attendance.rate, std::optional<qint64>(80));
    QCOMPARE(report.pairs, 6);
    QCOMPARE(report.pairsMet, 2);
    QCOMPARE(report.waitingRequests, 3);
    QCOMPARE(report.activeMentees, 14);
    QCOMPARE(s.standIn().requests().first().jsonObject(), QJsonObject());
}

// --- users -------------------------------------------------------------------------------------

void SupabaseAdminTest::plainListLeavesTheFiltersToTheServer_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<std::optional<UserRole>>("role");
    QTest::addColumn<std::optional<ProfileStatus>>("status");
    QTest::addColumn<QString>("roleFilter");
    QTest::addColumn<QString>("statusFilter");
    QTest::newRow("empty, no filters") << QString() << std::optional<UserRole>()
                                       << std::optional<ProfileStatus>() << QString() << QString();
    // A query of blanks counts as no query. The list is then read from the table with the filters
    // in the request, and neither the search procedure nor its two-character minimum comes into
    // play.
    QTest::newRow("blank, mentors") << "  \t " << std::optional<UserRole>(UserRole::mentor)
                                    << std::optional<ProfileStatus>() << "eq.MENTOR" << QString();
    QTest::newRow("empty, suspended mentees")
        << QString() << std::optional<UserRole>(UserRole::mentee)
        << std::optional<ProfileStatus>(ProfileStatus::suspended) << "eq.MENTEE"
        << "eq.suspended";
    QTest::newRow("empty, verified anyone")
        << QString() << std::optional<UserRole>()
        << std::optional<ProfileStatus>(ProfileStatus::verified) << QString() << "eq.verified";
}

void SupabaseAdminTest::plainListLeavesTheFiltersToTheServer()
{
    QFETCH(QString, query);
    QFETCH(std::optional<UserRole>, role);
    QFETCH(std::optional<ProfileStatus>, status);
    QFETCH(QString, roleFilter);
    QFETCH(QString, statusFilter);
    HostedSubject s;
    s.signInAs(Persona::admin);
    // An empty list is enough here, since the test looks at the request and not at the users. The
    // expected empty strings for role and status stand for filters that must not be sent.
    s.standIn().on("GET", "/rest/v1/profiles", StandInReply::json(200, QJsonArray {}));
    answerSessionCounts(s.standIn(), {});

    QCOMPARE(runTask(s.hosted().adminListUsers(query, role, status)).size(), 0);
    // No e-mail lookup for no users; the session counts are read all the same.
    QCOMPARE(s.standIn().requestLines(),
        (QStringList { "GET /rest/v1/profiles", "GET /rest/v1/sessions" }));
    const StandInRequest &read = s.standIn().requests().first();
    QCOMPARE(read.queryValue("select"), kWithDomains);
    QCOMPARE(read.queryValue("role"), roleFilter);
    QCOMPARE(read.queryValue("status"), statusFilter);
    // Names can repeat, so the id settles ties. The order stays the same from one read to the
    // next, which the paging of 1000 rows depends on.
    QCOMPARE(read.queryValue("order"), QStringLiteral("name.asc.nullslast,id.asc.nullslast"));
    QCOMPARE(read.queryValue("limit"), QStringLiteral("1000"));
}

void SupabaseAdminTest::plainListCarriesEmailsAreasAndSessionCounts()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    HostedStandIn &in = s.standIn();
    // The nested area of this user is null, and such a link must be skipped and not shown as an
    // area without a name.
    QJsonObject stale
        = userRow(userId(2), "MENTEE", "active", "Zoë Ndlovu-Smith", { link(QJsonValue::Null) });
    stale.insert("email", "old@example.org"); // replaced: only the lookup's addresses count
    // User 1 appears twice in the reply, once with areas and once without. The list keeps both
    // rows as they came, while the lookup further down must name the id once.
    in.on("GET", "/rest/v1/profiles",
        StandInReply::json(200,
            QJsonArray { userRow(userId(1), "MENTOR", "active", "Ayanda O'Neil",
                             { link(domainRow(domainId(1), "C++")),
                                 link(domainRow(domainId(2), "Data, AI")) }),
                stale, userRow(userId(1), "MENTOR", "active", "Ayanda O'Neil") }));
    // User 2 is in the lookup with a null address. The result must then have no address, even
    // though the profile row carried one.
    answerEmails(in,
        { QJsonObject { { "id", userId(1) }, { "email", "ayanda+c++@example.org" } },
            QJsonObject { { "id", userId(2) }, { "email", QJsonValue::Null } } });
    // Sessions count on either side. User 1 is the mentor of the first two pairs, user 2 the
    // mentee of the first and third, so both reach 2. Users 3 and 4 are not in the list and their
    // sessions are left out.
    answerSessionCounts(
        in, { pair(userId(1), userId(2)), pair(userId(1), userId(3)), pair(userId(4), userId(2)) });

    const QList<UserAdminView> users = runTask(s.hosted().adminListUsers({}, {}, {}));
    QCOMPARE(describeFailure(users),
        (QStringList { "Ayanda O'Neil <ayanda+c++@example.org> [C++,Data, AI] 2",
            "Zoë Ndlovu-Smith <-> [] 2", "Ayanda O'Neil <ayanda+c++@example.org> [] 2" }));
    const QList<StandInRequest> lookups = requestsTo(in, "POST", rpc("admin_user_emails"));
    // The addresses are fetched in one request for the whole list, with each id once and in the
    // order of first appearance. One lookup per user would make this size grow with the list.
    QCOMPARE(lookups.size(), 1);
    QCOMPARE(lookups.first().jsonObject(),
        (QJsonObject { { "p_ids", QJsonArray { userId(1), userId(2) } } }));
    QCOMPARE(in.requestLines(),
        (QStringList { "GET /rest/v1/profiles", "POST /rest/v1/rpc/admin_user_emails",
            "GET /rest/v1/sessions" }));
}

void SupabaseAdminTest::pendingMentorsComeOldestFirst()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    s.standIn().on("GET", "/rest/v1/profiles",
        StandInReply::json(200, QJsonArray { userRow(userId(5), "MENTOR", "pending", "Thabo") }));
    answerEmails(
        s.standIn(), { QJsonObject { { "id", userId(5) }, { "email", "thabo@example.org" } } });
    answerSessionCounts(s.standIn(), {});
    QCOMPARE(describeFailure(runTask(s.hosted().adminPendingMentors())),
        QStringList { "Thabo <thabo@example.org> [] 0" });
    const StandInRequest &read = s.standIn().requests().first();
    QCOMPARE(read.queryValue("select"), kWithDomains);
    QCOMPARE(read.queryValue("role"), QStringLiteral("eq.MENTOR"));
    QCOMPARE(read.queryValue("status"), QStringLiteral("eq.pending"));
    // Oldest first by creation time, so the mentor who has waited longest is at the top. The id
    // decides between equal times.
    QCOMPARE(read.queryValue("order"), QStringLiteral("created_at.asc.nullslast,id.asc.nullslast"));
    QCOMPARE(read.queryValue("limit"), QStringLiteral("1000"));
}

void SupabaseAdminTest::searchReadsPagesOfAHundredUpToThree_data()
{
    // The tables list more pages than should be read. With sizes 7 and 100 the second page must
    // stay untouched because the first was short, and in the last row the fourth full page must
    // not be asked for.
    QTest::addColumn<QList<int>>("pageSizes");
    QTest::addColumn<int>("pagesRead");
    QTest::newRow("a short first page") << QList<int> { 7, 100 } << 1;
    QTest::newRow("exactly a hundred reads the next page") << QList<int> { 100, 0, 100 } << 2;
    QTest::newRow("three full pages stop at 300 rows") << QList<int> { 100, 100, 100, 100 } << 3;
}

void SupabaseAdminTest::searchReadsPagesOfAHundredUpToThree()
{
    QFETCH(QList<int>, pageSizes);
    QFETCH(int, pagesRead);
    HostedSubject s;
    s.signInAs(Persona::admin);
    HostedStandIn &in = s.standIn();
    int next = 1;
    for (int page = 0; page < pageSizes.size(); ++page) {
        QJsonArray rows;
        // The numbering runs on across pages, so with two full pages the second starts at user 101
        // and no id repeats.
        for (int i = 0; i < pageSizes[page]; ++i, ++next)
            rows.append(QJsonObject { { "id", userId(next) }, { "role", "MENTEE" },
                { "status", "active" }, { "name", "x" } });
        // The page routes match the same request, so times(1) uses each one up and the next call
        // gets the next page. They are served in the order they were added.
        in.on("POST", rpc("admin_search_profiles"), StandInReply::json(200, rows)).times(1);
    }
    // The role filter keeps nobody, so the search pages are all that is read.
    const QString query = QStringLiteral("  C++ (Zoë), \"O'Neil\" \\ 100% & co=1 ");
    QCOMPARE(runTask(s.hosted().adminListUsers(query, UserRole::mentor, {})).size(), 0);

    // The query is sent trimmed, with the blanks inside it kept. Quotes, the backslash, the
    // percent sign and the ampersand must arrive unchanged, because they travel in a JSON body and
    // need no URL or filter escaping. The offset is the page number times 100, so 0, 100 and 200.
    const QList<StandInRequest> pages = s.standIn().requests();
    QCOMPARE(pages.size(), pagesRead);
    for (int page = 0; page < pagesRead; ++page) {
        QCOMPARE(pages[page].path, rpc("admin_search_profiles"));
        QCOMPARE(pages[page].jsonObject(),
            (QJsonObject { { "p_query", "C++ (Zoë), \"O'Neil\" \\ 100% & co=1" },
                { "p_limit", 100 }, { "p_offset", page * 100 } }));
    }
}

void SupabaseAdminTest::searchKeepsMatchingRowsInSearchOrder()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    HostedStandIn &in = s.standIn();
    // 47 active mentors in the search's order (highest numbers first), plus rows the filters
    // drop; user 30's profile row does not come back.
    QJsonArray found;
    QList<int> kept;
    // 47 is more than the 40 ids sent in one profile read, so the matches need two reads. The even
    // numbers get an address in the search row itself, which is why this path makes no e-mail
    // lookup.
    for (int n = 47; n >= 1; --n) {
        kept.append(n);
        QJsonObject row { { "id", userId(n) }, { "role", "MENTOR" }, { "status", "active" },
            { "name", "ignored" } };
        if (n % 2 == 0) row.insert("email", QStringLiteral("m%1@example.org").arg(n));
        found.append(row);
        // The two rows to be dropped, one for its role and one for its status, stand in the middle
        // of the first 40. If the ids were grouped before filtering, the first profile read would
        // name other users than expected.
        if (n == 40) {
            found.append(QJsonObject {
                { "id", userId(100) }, { "role", "MENTEE" }, { "status", "active" } });
            found.append(QJsonObject {
                { "id", userId(101) }, { "role", "MENTOR" }, { "status", "suspended" } });
        }
    }
    in.on("POST", rpc("admin_search_profiles"), StandInReply::json(200, found)).times(1);
    QJsonArray firstChunk;
    QJsonArray secondChunk;
    for (int i = 0; i < kept.size(); ++i) {
        const int n = kept[i];
        // User 30 matched the search but has no profile row, as when the profile goes away between
        // the two reads. The user must be left out of the result without a failure, so 46 of the
        // 47 remain.
        if (n == 30) continue;
        QJsonObject row
            = userRow(userId(n), "MENTOR", "active", QStringLiteral("Mentor %1").arg(n));
        (i < 40 ? firstChunk : secondChunk).prepend(row); // rows come back in another order
    }
    in.on("GET", "/rest/v1/profiles", StandInReply::json(200, firstChunk)).times(1);
    in.on("GET", "/rest/v1/profiles", StandInReply::json(200, secondChunk)).times(1);
    // User 47 is mentor in one pair and mentee in the other, which makes 2, and user 1 has one
    // session. User 100 was filtered out and its session adds nothing to the list.
    answerSessionCounts(in, { pair(userId(47), userId(100)), pair(userId(1), userId(47)) });

    const QList<UserAdminView> users
        = runTask(s.hosted().adminListUsers("men", UserRole::mentor, ProfileStatus::active));

    // The profile rows came back in reverse, lowest number first in both reads. Finding 47, then
    // 46, and 1 at the end shows that the result follows the order of the search and not that of
    // the table.
    QCOMPARE(users.size(), 46);
    QCOMPARE(describeFailure(users.first()), QStringLiteral("Mentor 47 <-> [] 2"));
    QCOMPARE(describeFailure(users[1]), QStringLiteral("Mentor 46 <m46@example.org> [] 0"));
    QCOMPARE(describeFailure(users.last()), QStringLiteral("Mentor 1 <-> [] 1"));
    for (const UserAdminView &user : users)
        QVERIFY(user.profile.id != userId(30));
    QCOMPARE(in.requestLines(),
        (QStringList { "POST /rest/v1/rpc/admin_search_profiles", "GET /rest/v1/profiles",
            "GET /rest/v1/profiles", "GET /rest/v1/sessions" }));
    QStringList firstIds;
    // The first read asks for users 47 down to 8 and the second for 7 down to 1. User 30 is among
    // the ids asked for, since nobody knows yet that the row is missing.
    for (int i = 0; i < 40; ++i)
        firstIds << QLatin1Char('"') + userId(kept[i]) + QLatin1Char('"');
    QStringList secondIds;
    for (int i = 40; i < kept.size(); ++i)
        secondIds << QLatin1Char('"') + userId(kept[i]) + QLatin1Char('"');
    QCOMPARE(in.requests()[1].queryValue("id"), "in.(" + firstIds.join(',') + ")");
    QCOMPARE(in.requests()[2].queryValue("id"), "in.(" + secondIds.join(',') + ")");
    QCOMPARE(in.requests()[1].queryValue("select"), kWithDomains);
}

void SupabaseAdminTest::searchWithoutMatchesStopsAfterTheSearch()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    s.standIn().on("POST", rpc("admin_search_profiles"),
        StandInReply::json(200,
            QJsonArray { QJsonObject {
                { "id", userId(1) }, { "role", "MENTEE" }, { "status", "pending" } } }));
    // Two characters are the shortest query that is searched. The one match is pending and the
    // filter asks for active, so no id is left and neither the profiles nor the sessions need to
    // be read.
    QCOMPARE(runTask(s.hosted().adminListUsers("ab", {}, ProfileStatus::active)).size(), 0);
    QCOMPARE(s.standIn().requestLines(), QStringList { "POST /rest/v1/rpc/admin_search_profiles" });
}

void SupabaseAdminTest::oneUserWithSessionsOnEitherSide()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    HostedStandIn &in = s.standIn();
    in.on("GET", "/rest/v1/profiles",
        StandInReply::json(200,
            QJsonArray { userRow(userId(9), "MENTEE", "active", "Lindiwe",
                { link(domainRow(domainId(3), "Design")) }) }));
    // For one user the server counts the sessions, where the lists read the pairs and count them
    // locally.
    in.on("HEAD", "/rest/v1/sessions", counted(7));
    answerEmails(in, { QJsonObject { { "id", userId(9) }, { "email", "lindiwe@example.org" } } });

    QCOMPARE(describeFailure(runTask(s.hosted().adminGetUser(userId(9)))),
        QStringLiteral("Lindiwe <lindiwe@example.org> [Design] 7"));
    QCOMPARE(in.requestLines(),
        (QStringList { "GET /rest/v1/profiles", "HEAD /rest/v1/sessions",
            "POST /rest/v1/rpc/admin_user_emails" }));
    QCOMPARE(in.requests()[0].queryValue("id"), "eq." + userId(9));
    QCOMPARE(in.requests()[0].queryValue("select"), kWithDomains);
    // A user may be on either side of a session, so the count joins the two conditions with
    // \"or\". Leaving one out would give zero for people who are only mentors or only mentees.
    QCOMPARE(in.requests()[1].queryValue("or"),
        QStringLiteral("(mentor_id.eq.\"%1\",mentee_id.eq.\"%1\")").arg(userId(9)));
    QCOMPARE(
        in.requests()[2].jsonObject(), (QJsonObject { { "p_ids", QJsonArray { userId(9) } } }));
}

void SupabaseAdminTest::unknownUserIsNotFoundBeforeAnyCount()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    // A well-formed id with no row behind it gives the same message as a malformed one. The
    // difference is that here one request is needed to find out.
    s.standIn().on("GET", "/rest/v1/profiles", StandInReply::json(200, QJsonArray {}));
    QCOMPARE(failureText(s.hosted().adminGetUser(userId(9))), kUserNotFound);
    QCOMPARE(s.standIn().requestLines(), QStringList { "GET /rest/v1/profiles" });
}

// --- review, suspension and audit ----------------------------------------------------------------

void SupabaseAdminTest::reviewAndSuspensionSendTheirParameters_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QJsonObject>("params");
    const QString id = userId(3);
    QTest::newRow("approve") << "approve"
                             << "admin_approve_mentor" << QJsonObject { { "p_user_id", id } };
    // The reason has blanks at both ends and quotes inside. It must reach the server exactly as
    // typed, unlike search queries and area names, which are trimmed.
    QTest::newRow("reject, the reason as given")
        << "reject"
        << "admin_reject_mentor"
        << QJsonObject { { "p_user_id", id },
               { "p_reason", "  Please add your C++ work, \"in detail\". " } };
    QTest::newRow("suspend") << "suspend"
                             << "admin_suspend_user" << QJsonObject { { "p_user_id", id } };
    QTest::newRow("reactivate") << "reactivate"
                                << "admin_reactivate_user" << QJsonObject { { "p_user_id", id } };
}

void SupabaseAdminTest::reviewAndSuspensionSendTheirParameters()
{
    QFETCH(QString, operation);
    QFETCH(QString, procedure);
    QFETCH(QJsonObject, params);
    HostedSubject s;
    // No local role check: the backend's rules decide, so even a mentor's call is sent.
    s.signInAs(Persona::mentor);
    // The reply is an active mentor whatever the operation was. The status check below therefore
    // shows that the returned row is read into the profile, and says nothing about what suspending
    // or rejecting does on the server.
    s.standIn().on("POST", "/rest/v1/rpc/" + procedure,
        StandInReply::json(
            200, HostedSubject::profileRow(userId(3), "MENTOR", "active", "Naledi")));
    SupabaseTandrelRepository &r = s.hosted();
    const QString id = userId(3);
    Profile profile;
    // The table names the operation and one of these branches runs for each row. An operation
    // added to the table needs its branch here, otherwise nothing is sent and the checks below
    // fail.
    if (operation == "approve") profile = runTask(r.adminApproveMentor(id));
    if (operation == "reject")
        profile = runTask(r.adminRejectMentor(id, params.value("p_reason").toString()));
    if (operation == "suspend") profile = runTask(r.adminSuspendUser(id));
    if (operation == "reactivate") profile = runTask(r.adminReactivateUser(id));
    QCOMPARE(profile.id, id);
    QCOMPARE(profile.status, ProfileStatus::active);
    QCOMPARE(s.standIn().requestLines(), QStringList { "POST /rest/v1/rpc/" + procedure });
    QCOMPARE(s.standIn().requests().first().jsonObject(), params);
}

void SupabaseAdminTest::reviewRefusalsAreTranslated_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("not_a_mentor") << "not_a_mentor"
                                  << "RuleViolation: Only mentor profiles can be reviewed.";
    QTest::newRow("cannot_suspend_admin") << "cannot_suspend_admin"
                                          << "RuleViolation: Cannot suspend an ADMIN account.";
    QTest::newRow("not_suspended") << "not_suspended"
                                   << "RuleViolation: Only suspended profiles can do that.";
    QTest::newRow("user_not_found") << "user_not_found" << kUserNotFound;
}

void SupabaseAdminTest::reviewRefusalsAreTranslated()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    HostedSubject s;
    s.signInAs(Persona::admin);
    // P0001 is PostgreSQL's code for an exception raised by a procedure, so it does not tell one
    // refusal from another. The reason is in the text, which this reply gives both as message and
    // as hint.
    s.standIn().on(
        "POST", rpc("admin_suspend_user"), StandInReply::json(400, dbError("P0001", code, code)));
    QCOMPARE(failureText(s.hosted().adminSuspendUser(userId(3))), expected);
}

void SupabaseAdminTest::auditLogAsksForFiftyEntriesBeforeNothing()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    // The first entry is a day older than the second, so sorting by time, newest first, would swap
    // them. The second leaves out the names, the user ids and the metadata, and must still be
    // read, with the metadata as an empty object.
    const QJsonArray entries {
        QJsonObject { { "id", "a2" }, { "admin_id", HostedSubject::personaId(Persona::admin) },
            { "target_user_id", userId(3) }, { "action", "mentor_rejected" },
            { "metadata", QJsonObject { { "reason", "Too short" } } },
            { "created_at", "2024-02-29T09:00:00+00:00" }, { "admin_name", "Ayesha Patel" },
            { "target_name", "Naledi" } },
        QJsonObject { { "id", "a1" }, { "action", "user_suspended" },
            { "created_at", "2024-03-01T09:00:00Z" } },
    };
    s.standIn().on("POST", rpc("admin_audit_log"), StandInReply::json(200, entries));

    const QList<AuditLogEntry> log = runTask(s.hosted().adminAuditLog(userId(3)));
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0].id, QStringLiteral("a2")); // reply order, not re-sorted
    QCOMPARE(log[0].metadata.value("reason").toString(), QStringLiteral("Too short"));
    QCOMPARE(log[1].action, QStringLiteral("user_suspended"));
    QCOMPARE(log[1].metadata, QJsonObject());
    // The call gives a user id and nothing else, so the limit of 50 and the open start are
    // defaults. The open start is sent as an explicit null and not left out.
    QCOMPARE(s.standIn().requests().first().jsonObject(),
        (QJsonObject {
            { "p_user_id", userId(3) }, { "p_limit", 50 }, { "p_before", QJsonValue::Null } }));
}

// --- sessions, chats and areas
// ---------------------------------------------------------------------

void SupabaseAdminTest::platformSessionsShowUnknownPeople()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    HostedStandIn &in = s.standIn();
    const QString other = QStringLiteral("5e550000-0000-4000-8000-000000000002");
    in.on("GET", "/rest/v1/sessions",
        StandInReply::json(200,
            QJsonArray { sessionRow(kSession, userId(1), userId(2), "pending"),
                sessionRow(other, userId(1), userId(3), "no_show") }));
    // The reply names users 1 and 2 but not user 3, who is the mentee of the second session. That
    // session must stay in the list, with the real id and a placeholder name, so that one missing
    // profile does not hide it from the administrator.
    in.on("GET", "/rest/v1/profiles",
        StandInReply::json(
            200, QJsonArray { person(userId(1), "Sipho"), person(userId(2), "Zoë") }));

    const QList<SessionView> sessions = runTask(s.hosted().adminListSessions());
    QCOMPARE(sessions.size(), 2);
    QCOMPARE(sessions[0].session.id, kSession);
    QCOMPARE(sessions[0].mentor.name, QStringLiteral("Sipho"));
    QCOMPARE(sessions[0].mentee.name, QStringLiteral("Zoë"));
    QCOMPARE(sessions[1].session.status, SessionStatus::noShow);
    QCOMPARE(sessions[1].mentee.id, userId(3));
    QCOMPARE(sessions[1].mentee.name, QStringLiteral("Unknown person"));
    // The administrator is not a participant, so the parts of the view that belong to one, unread
    // messages, own feedback and last message, stay empty. The request list below confirms that
    // nothing is read for them.
    QCOMPARE(sessions[1].unreadMessages, 0);
    QVERIFY(!sessions[1].myFeedback);
    QVERIFY(!sessions[1].lastMessage);
    QCOMPARE(in.requestLines(), (QStringList { "GET /rest/v1/sessions", "GET /rest/v1/profiles" }));
    const StandInRequest &read = in.requests().first();
    QCOMPARE(read.queryValue("select"), QStringLiteral("*"));
    QCOMPARE(read.queryValue("order"), QStringLiteral("created_at.desc.nullslast"));
    QCOMPARE(read.queryValue("limit"), QStringLiteral("50"));
}

void SupabaseAdminTest::sessionChatReadsTheMessagesOldestFirst()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    const QJsonObject message { { "id", "m1" }, { "session_id", kSession },
        { "sender_id", userId(1) }, { "body", "Hallo, C++ (again)?" },
        { "sent_at", "2024-03-01T09:00:00+00:00" } };
    s.standIn().on("GET", "/rest/v1/messages", StandInReply::json(200, QJsonArray { message }));
    const QList<Message> chat = runTask(s.hosted().adminSessionChat(kSession));
    QCOMPARE(chat.size(), 1);
    QCOMPARE(chat.first().body, QStringLiteral("Hallo, C++ (again)?"));
    const StandInRequest &read = s.standIn().requests().first();
    QCOMPARE(read.queryValue("session_id"), "eq." + kSession);
    QCOMPARE(read.queryValue("order"), QStringLiteral("sent_at.asc.nullslast,id.asc.nullslast"));
    // A session id that is not a UUID is refused before anything is sent, so the number of
    // requests stays at one.
    QCOMPARE(failureText(s.hosted().adminSessionChat("not-a-session")),
        QStringLiteral("RuleViolation: Session not found."));
    QCOMPARE(s.standIn().requests().size(), 1);
}

void SupabaseAdminTest::addDomainSendsTheTrimmedName()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    // Four characters and 96 accented ones make exactly the longest name allowed. In UTF-8 each
    // accented letter takes two bytes, 196 in all, so a limit measured in bytes would wrongly
    // refuse it. The blanks added around it in the call must not count either.
    const QString hundred = QStringLiteral("C++ ") + QString(96, QChar(0x00e9)); // 100 characters
    s.standIn().on(
        "POST", "/rest/v1/domains", StandInReply::json(201, domainRow(kDomainOne, hundred)));
    const Domain domain = runTask(
        s.hosted().adminAddDomain(QStringLiteral("\t ") + hundred + QStringLiteral("  ")));
    QCOMPARE(domain.id, kDomainOne);
    QCOMPARE(domain.name, hundred);
    const StandInRequest &insert = s.standIn().requests().first();
    QCOMPARE(insert.jsonObject(), (QJsonObject { { "name", hundred } }));
    // PostgREST returns the inserted row only when asked to, and the Accept type makes it a single
    // object in place of an array of one. The id that the server gave the new area is read from
    // that reply.
    QCOMPARE(insert.header("Prefer"), QByteArray("return=representation"));
    QCOMPARE(insert.header("Accept"), QByteArray("application/vnd.pgrst.object+json"));
}

void SupabaseAdminTest::duplicateDomainIsRefused()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    // 23505 is PostgreSQL's code for a broken unique constraint. Whether a name is taken is left
    // to the database, which also covers two administrators adding the same one at once, and its
    // technical message is replaced by one a person can read.
    s.standIn().on("POST", "/rest/v1/domains",
        StandInReply::json(409,
            dbError(
                "23505", "duplicate key value violates unique constraint \"domains_name_key\"")));
    QCOMPARE(failureText(s.hosted().adminAddDomain("Data")),
        QStringLiteral("RuleViolation: That domain already exists."));
}

void SupabaseAdminTest::removeDomainDeletesByItsId()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    s.standIn().on("DELETE", "/rest/v1/domains", StandInReply::empty(204));
    runTask(s.hosted().adminRemoveDomain(kDomainOne));
    QCOMPARE(s.standIn().requestLines(), QStringList { "DELETE /rest/v1/domains" });
    // The filter on the id is what limits the DELETE to one row. PostgREST applies the request to
    // whatever the filters select, so it must not be lost.
    QCOMPARE(s.standIn().requests().first().queryValue("id"), "eq." + kDomainOne);
    QCOMPARE(s.standIn().requests().first().header("Prefer"), QByteArray("return=minimal"));
    runTask(s.hosted().adminRemoveDomain("drop table")); // names no domain: nothing is sent
    QCOMPARE(s.standIn().requests().size(), 1);
}

// --- failure translation -------------------------------------------------------------------------

void SupabaseAdminTest::failuresAreTranslated_data()
{
    QTest::addColumn<StandInReply>("reply");
    QTest::addColumn<QString>("expected");
    // These replies are web pages from something in front of the server and not PostgREST errors.
    // They mean the service was not reached, so they share the text of a dropped connection.
    for (int gateway : { 502, 503, 504, 522, 524 })
        QTest::addRow("%d gateway page", gateway)
            << StandInReply::html(gateway, "<html><body><h1>Bad gateway</h1></body></html>")
            << kUnreachable;
    QTest::newRow("401 expired token")
        << StandInReply::json(401, dbError("PGRST301", "JWT expired"))
        << "AuthFailure: Your session has expired. Please sign in again.";
    QTest::newRow("403 access rule")
        << StandInReply::json(403, dbError("42501", "permission denied for table profiles"))
        << "RuleViolation: You do not have permission to do that.";
    // A procedure the server does not know is a fault in the setup, and the user can do nothing
    // about it. It gets the general message and not a \"not found\" one.
    QTest::newRow("404 unknown procedure")
        << StandInReply::json(404, dbError("PGRST202", "Could not find the function"))
        << kServerSide;
    // The status is 200 but the JSON stops in the middle. Success must not be judged by the status
    // alone.
    QTest::newRow("malformed JSON")
        << StandInReply::raw(200, "application/json", "[{\"id\": ") << kUnexpected;
    QTest::newRow("dropped connection") << StandInReply::dropped() << kUnreachable;
}

void SupabaseAdminTest::failuresAreTranslated()
{
    QFETCH(StandInReply, reply);
    QFETCH(QString, expected);
    HostedSubject s;
    s.signInAs(Persona::admin);
    // Set up before the calls because of the 401 row, where a token renewal may be asked for. The
    // route goes on answering 401 after that, so the expired-session message is still the right
    // result.
    s.fixture().renewWheneverAsked();
    s.standIn().on("POST", rpc("admin_audit_log"), reply);
    QCOMPARE(failureText(s.hosted().adminAuditLog(userId(1))), expected);
    // The same reply now goes to a table read, to show that procedures and tables share one
    // translation. The 401 row expects the expired-session text here again and not the sign-in
    // one, so the first failure must leave the user signed in.
    s.standIn().on("GET", "/rest/v1/profiles", reply);
    QCOMPARE(failureText(s.hosted().adminPendingMentors()), expected);
}

// Provides a main with a QCoreApplication, which gives the tests an event loop without needing a
// display. The moc file is included after it because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_GUILESS_MAIN(SupabaseAdminTest)
#include "tst_supabase_admin.moc"
