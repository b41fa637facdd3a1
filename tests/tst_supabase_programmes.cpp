// The hosted organisation and programme operations over the HTTP stand-in: organisations and
// their admins, cohorts, rosters and matches with the person fallback, the member import with
// its local check, outcomes and the evidence report.
#include "support/failure_text.h"
#include "support/hosted_conformance_subject.h"

#include "csv_import.h"

#include <QJsonArray>
#include <QTest>
#include <functional>

namespace {

// Drives a hosted repository through a scripted HTTP server and checks both ends of each exchange:
// the value or failure the caller gets, and the requests the server recorded. A test makes its own
// HostedSubject, signs a persona in where the call needs one, registers replies by method and
// path, runs the call to its end, and then reads the recorded requests. The row builders below
// supply replies in the server's JSON shape, with ids made from small numbers so that an expected
// line can name a row by its last two digits. Operations that post to one procedure share a
// table-driven test, which finds the call by name in runOperation.
const QString kSignIn = QStringLiteral("AuthFailure: You need to sign in.");
// The expected failure texts have the form "exception type: message", so a comparison checks which
// exception was thrown as well as its wording.
const QString kUnreachable = QStringLiteral(
    "ConnectionFailure: We could not reach Tandrel. Check your connection and try again.");
const QString kUnexpected = QStringLiteral(
    "RepositoryException: Tandrel sent something we did not expect. Please try again.");
const QString kServerSide
    = QStringLiteral("RepositoryException: Something went wrong on our side. Please try again.");
const QString kCohortNotFound = QStringLiteral("RuleViolation: Cohort not found.");

// Ids are UUID-shaped because the repository answers some calls locally when an id has another
// form, as the "1 or 1=1" row and the "not-an-id" removal show. A short made-up id here would stop
// requests from being sent.
const QString kOrg = QStringLiteral("0a100000-0000-4000-8000-000000000001");
const QString kCohort = QStringLiteral("0a200000-0000-4000-8000-000000000001");
const QString kOtherCohort = QStringLiteral("0a200000-0000-4000-8000-000000000002");
const QString kOutcome = QStringLiteral("0c000000-0000-4000-8000-000000000001");

// Pads n with zeros to the twelve digits of the last UUID group, so personId(5) ends in
// 000000000005 and right(2) gives "05". Keep n between 0 and 99 where a test prints two digits, or
// two people could look the same.
QString personId(int n)
{
    return QStringLiteral("b1000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}
// The prefix differs from personId's, so a membership id sent where a profile id belongs fails the
// comparison even when both were made from the same number.
QString memberId(int n)
{
    return QStringLiteral("3e000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}
QString assignmentId(int n)
{
    return QStringLiteral("a5000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}
// The id of the persona that most tests sign in as, so a created_by in an expected request body
// matches the signed-in user.
QString adminId()
{
    return HostedSubject::personaId(Persona::admin);
}

// The plus signs in the contact address would turn into spaces if the text were ever form-decoded,
// so comparing it shows that it came through intact. unreadableOrganisationIsTranslated relies on
// slug being a field the reader can't do without.
QJsonObject orgRow(const QString &id, const QString &name, const QString &slug)
{
    return QJsonObject { { "id", id }, { "name", name }, { "slug", slug },
        { "contact_email", "hello+c++@example.org" }, { "is_active", true },
        { "logo_url", QJsonValue::Null }, { "created_by", adminId() },
        { "created_at", "2024-01-05T08:00:00+00:00" },
        { "updated_at", "2024-01-05T08:00:00+00:00" } };
}

// The description is a QJsonValue, not a QString, so that a caller can give either text or JSON
// null. Both timestamps are fixed, so two cohort rows can't be told apart by age.
QJsonObject cohortRow(
    const QString &id, const QString &name, const QJsonValue &description = QJsonValue::Null)
{
    return QJsonObject { { "id", id }, { "org_id", kOrg }, { "name", name },
        { "description", description }, { "start_date", "2024-02-01" },
        { "end_date", "2024-11-30" }, { "is_active", true },
        { "created_at", "2024-01-20T08:00:00+00:00" }, { "created_by", adminId() },
        { "updated_at", "2024-01-20T08:00:00+00:00" } };
}

// The row number and the person number are separate because one person can hold two memberships:
// the roster test has rows 1 and 6 both for person 1. A mentor gets a limit of 3 mentees and any
// other role gets null; both branches are wrapped in QJsonValue so that the conditional has one
// type.
QJsonObject memberRow(int n, int person, const QString &role)
{
    return QJsonObject { { "id", memberId(n) }, { "cohort_id", kCohort },
        { "profile_id", personId(person) }, { "member_role", role },
        { "max_mentees", role == "MENTOR" ? QJsonValue(3) : QJsonValue(QJsonValue::Null) },
        { "added_at", "2024-02-01T08:00:00+00:00" }, { "added_by", adminId() } };
}

// One number serves for a side's membership id and its profile id. assignmentRow(6, 1, 2) has
// mentor member 1 and mentor person 1, which only the id prefixes keep apart.
QJsonObject assignmentRow(int n, int mentor, int mentee)
{
    return QJsonObject { { "id", assignmentId(n) }, { "cohort_id", kCohort },
        { "mentor_member_id", memberId(mentor) }, { "mentee_member_id", memberId(mentee) },
        { "mentor_id", personId(mentor) }, { "mentee_id", personId(mentee) },
        { "created_at", "2024-02-02T08:00:00+00:00" }, { "assigned_by", adminId() } };
}

QJsonObject outcomeRow(const QString &id, const QString &title, const QJsonValue &description,
    int position, bool active)
{
    return QJsonObject { { "id", id }, { "cohort_id", kCohort }, { "title", title },
        { "description", description }, { "position", position }, { "is_active", active },
        { "created_by", adminId() }, { "created_at", "2024-02-01T08:00:00+00:00" },
        { "updated_at", "2024-02-03T08:00:00+00:00" } };
}

// The shape of a profile wherever one appears in a reply: in the visible_profiles list, as the
// mentee and mentors of the evidence report, and among the mentees without sessions.
QJsonObject person(int n, const QString &name)
{
    return QJsonObject { { "id", personId(n) }, { "name", name }, { "photo_url", QJsonValue::Null },
        { "job_title", "Engineer" }, { "company", QJsonValue::Null },
        { "institution", QJsonValue::Null } };
}

// The error body that PostgREST sends: a database or PGRST code, the message, and two optional
// texts. The message matters as much as the code, since constraint names and refusal texts travel
// in it.
QJsonObject dbError(
    const QString &code, const QString &message, const QJsonValue &hint = QJsonValue::Null)
{
    return QJsonObject { { "code", code }, { "message", message }, { "details", QJsonValue::Null },
        { "hint", hint } };
}

QString rpc(const char *name)
{
    return QStringLiteral("/rest/v1/rpc/") + QLatin1String(name);
}

// Builds a PostgREST list filter with each id in double quotes: ids a and b become in.("a","b").
// The order of the ids is kept, so the caller has to list them in the order the request is
// expected to use.
QString quotedList(const QStringList &ids)
{
    QStringList quoted;
    for (const QString &id : ids)
        quoted << QLatin1Char('"') + id + QLatin1Char('"');
    return "in.(" + quoted.join(QLatin1Char(',')) + ")";
}

// Flattens each entry to role, name and the last two digits of the person's id, such as "MENTOR
// Zanele 02". One list comparison then covers order, role and name fallback together, and the
// digits tell which person stands behind a repeated or unknown name.
QStringList roster(const QList<CohortRosterEntry> &entries)
{
    QStringList out;
    for (const CohortRosterEntry &e : entries)
        out << dbValue(e.member.memberRole) + QLatin1Char(' ') + e.person.name + QLatin1Char(' ')
                + e.person.id.right(2);
    return out;
}

// One procedure-backed operation: its call and a line describing what it returned.
using Run = std::function<QString(SupabaseTandrelRepository &)>;

// Looks up a call by the name in the test table. The lambdas capture nothing, so the table can be
// built once and shared by all rows. An unknown name gives an empty function, and calling that
// throws std::bad_function_call, so a new table row needs an entry here with exactly the same
// name.
Run runOperation(const QString &name)
{
    static const QHash<QString, Run> runs {
        { "orgOverview",
            [](SupabaseTandrelRepository &r) {
                // first() needs at least one cohort in the reply; an empty list would stop the
                // test instead of failing a comparison. The placeholders are filled from the
                // lowest number up, so the order of the arg() calls has to follow the text: 31
                // completed before 40 in total gives "sessions=31/40".
                const OrgOverview o = runTask(r.orgOverview(kOrg));
                return QStringLiteral("%1 admins=%2 cohorts=%3:%4/%5 sessions=%6/%7")
                    .arg(o.organisation.name)
                    .arg(o.admins.size())
                    .arg(o.cohorts.first().cohort.orgId == kOrg ? "own" : "other")
                    .arg(o.cohorts.first().memberCount)
                    .arg(o.cohorts.first().assignmentCount)
                    .arg(o.stats.completedSessions)
                    .arg(o.stats.totalSessions);
            } },
        { "cohortStats",
            [](SupabaseTandrelRepository &r) {
                const CohortStats st = runTask(r.cohortStats(kCohort));
                // The mentees without sessions are reduced to a count, so "idle=1" shows that the
                // nested person was read from the list.
                return QStringLiteral("mentors=%1 mentees=%2 matches=%3 rate=%4 idle=%5")
                    .arg(st.mentorCount)
                    .arg(st.menteeCount)
                    .arg(st.totalAssignments)
                    .arg(st.completionRate)
                    .arg(st.menteesWithNoSessions.size());
            } },
        { "cohortAtRisk",
            [](SupabaseTandrelRepository &r) {
                // The names are joined in the order the repository returns them. Sorting here
                // would hide a change of order.
                QStringList names;
                for (const AtRiskMentee &m : runTask(r.cohortAtRisk(kCohort)))
                    names << m.name;
                return names.join(QLatin1Char(','));
            } },
        { "addCohortMemberByEmail",
            [](SupabaseTandrelRepository &r) {
                // The address has spaces in front and a space and a line break behind. The
                // expected request has them removed but keeps the capitals and the plus signs.
                const CohortMember m = runTask(r.addCohortMemberByEmail(
                    kCohort, "  Sipho+C++@Example.org \n", CohortRole::mentor));
                // enumName gives "mentor", while the request and the row carry "MENTOR", so the
                // line shows that the role was converted in both directions.
                return m.id.right(2) + QLatin1Char(' ') + enumName(m.memberRole);
            } },
        { "createAssignment",
            [](SupabaseTandrelRepository &r) {
                // The membership ids go in and the profile ids come out: the line "06 01>02" is
                // built from the mentor_id and mentee_id of the returned row, not from the input.
                const CohortAssignment a
                    = runTask(r.createAssignment(AssignmentInput { .cohortId = kCohort,
                        .mentorMemberId = memberId(1),
                        .menteeMemberId = memberId(2) }));
                return a.id.right(2) + QLatin1Char(' ') + a.mentorId.right(2) + QLatin1Char('>')
                    + a.menteeId.right(2);
            } },
        { "createCohortOutcome",
            [](SupabaseTandrelRepository &r) {
                // Unlike an e-mail address, a title keeps its outer spaces on the way out. The
                // missing description is expected as an explicit null in the body, not as a
                // left-out key.
                const CohortOutcome o = runTask(
                    r.createCohortOutcome(kCohort, "  Ships C++ \"safely\" ", std::nullopt));
                return o.title;
            } },
        { "moveCohortOutcome",
            [](SupabaseTandrelRepository &r) {
                // The printed position is the one in the reply. The request carries only the
                // direction -1, and the client is not expected to work out the new place itself.
                return QString::number(runTask(r.moveCohortOutcome(kOutcome, -1)).position);
            } },
        { "menteeEvidence",
            [](SupabaseTandrelRepository &r) {
                // The two names go through a single arg() call, which replaces both placeholders
                // in one pass, so a percent sign in the first name couldn't be taken for a
                // placeholder of the second.
                const MenteeEvidence e = runTask(r.menteeEvidence(kCohort, personId(2)));
                return QStringLiteral("%1 for %2: %3 sessions, %4 logged")
                    .arg(e.cohort.name, e.mentee.name)
                    .arg(e.sessions.size())
                    .arg(e.totals.loggedSessions);
            } },
        { "addOrgAdmin",
            [](SupabaseTandrelRepository &r) {
                // This operation has no row in the procedure table because it makes two requests
                // where that test expects exactly one. orgAdminWhoseRowIsHiddenIsAnUnknownPerson
                // runs it instead.
                const OrgAdminEntry e = runTask(r.addOrgAdmin(
                    OrgAdminInput { .orgId = kOrg, .email = " Thandi@Example.org\t" }));
                return e.person.id.right(2) + QLatin1Char(' ') + e.person.name;
            } },
    };
    return runs.value(name);
}

// A report whose numbers agree with each other: the one completed session runs from 08:00 to
// 09:00, which gives 60 minutes, one completed and one logged session. The cohort's null end date
// and the outcome without a description have to be readable too.
QJsonObject evidenceReply()
{
    return QJsonObject {
        { "generated_at", "2024-03-01T10:00:00Z" },
        { "cohort",
            QJsonObject { { "id", kCohort }, { "name", "Cape Town 2024" },
                { "start_date", "2024-02-01" }, { "end_date", QJsonValue::Null },
                { "org_name", "Quorvane" } } },
        { "mentee", person(2, "Zoë") },
        { "mentors", QJsonArray { person(1, "Sipho") } },
        { "totals",
            QJsonObject { { "completed_sessions", 1 }, { "logged_sessions", 1 },
                { "confirmed_sessions", 0 }, { "completed_minutes", 60 } } },
        { "outcomes",
            QJsonArray { QJsonObject {
                { "id", kOutcome }, { "title", "CV" }, { "confirmed_sessions", 0 } } } },
        { "sessions",
            QJsonArray { QJsonObject { { "id", "5e550000-0000-4000-8000-000000000001" },
                { "status", "completed" }, { "scheduled_at", "2024-02-10T08:00:00Z" },
                { "ends_at", "2024-02-10T09:00:00Z" }, { "minutes", 60 },
                { "mentor_name", "Sipho" },
                { "log",
                    QJsonObject { { "summary", "Planned the first C++ project." },
                        { "mentor_signed_at", "2024-02-10T10:00:00Z" } } } } } },
    };
}

} // namespace

// QTest keeps column values in QVariant, so a type used with addColumn and QFETCH has to be known
// to Qt's meta-type system. The declarations stand outside the unnamed namespace because the macro
// specialises a Qt template, and ahead of the first use.
Q_DECLARE_METATYPE(StandInReply)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<bool>)

class SupabaseProgrammesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs these private slots in the order declared and treats a slot ending in _data as
    // the row source of the test with the same name. The pair has to keep matching names, or the
    // test runs without its columns and QFETCH fails. No state passes between tests, since each
    // one, and each data row, builds a new HostedSubject.
    void activeOrganisationsByName();
    void unreadableOrganisationIsTranslated();
    void creatingNeedsTheCurrentProfile_data();
    void creatingNeedsTheCurrentProfile();
    void createOrganisationSendsTheFieldsAsGiven();
    void createOrganisationRefusalsAreTranslated_data();
    void createOrganisationRefusalsAreTranslated();
    void createCohortSendsADescriptionOnlyWhenGiven_data();
    void createCohortSendsADescriptionOnlyWhenGiven();

    void proceduresSendTheirParametersAndReadTheReply_data();
    void proceduresSendTheirParametersAndReadTheReply();
    void atRiskListOfNullIsEmpty();
    void orgAdminWhoseRowIsHiddenIsAnUnknownPerson();

    void ownCohortsWithoutMembershipsCostOneRequest();
    void ownCohortsNewestFirst();
    void ownCohortsNeedTheAuthUser();
    void cohortIsReadOrNotFound_data();
    void cohortIsReadOrNotFound();

    void emptyRosterMakesNoPersonLookup();
    void rosterSortsMentorsFirstThenByCharacterCodes();
    void matchesKeepTheirOrderWithUnknownPeople();
    void removalsDeleteByIdWithoutChecking_data();
    void removalsDeleteByIdWithoutChecking();

    void importWithProblemRowsSendsNothing();
    void importOfAnUnreadableFileIsARuleViolation();
    void cleanImportSendsTheTextUnchanged();
    void importFunctionFailuresAreTranslated_data();
    void importFunctionFailuresAreTranslated();

    void outcomesByPositionThenTitle_data();
    void outcomesByPositionThenTitle();
    void outcomeUpdateSendsOnlyWhatIsGiven_data();
    void outcomeUpdateSendsOnlyWhatIsGiven();

    void failuresAreTranslated_data();
    void failuresAreTranslated();
};

// --- organisations and creation ------------------------------------------------------------------

void SupabaseProgrammesTest::activeOrganisationsByName()
{
    // The name holds brackets, a comma and quotes, characters that mean something in a PostgREST
    // filter, and still has to come back unchanged.
    HostedSubject s;
    s.signInAs(Persona::admin);
    s.standIn().on("GET", "/rest/v1/organisations",
        StandInReply::json(
            200, QJsonArray { orgRow(kOrg, "Quorvane (Cape Town), \"North\"", "quorvane-north") }));
    const QList<Organisation> orgs = runTask(s.hosted().myOrganisations());
    QCOMPARE(orgs.size(), 1);
    QCOMPARE(orgs.first().name, QStringLiteral("Quorvane (Cape Town), \"North\""));
    QCOMPARE(orgs.first().contactEmail, QStringLiteral("hello+c++@example.org"));
    const StandInRequest &read = s.standIn().requests().first();
    // One returned row can't show filtering or sorting, so the test checks that the request asks
    // the server for both.
    QCOMPARE(read.queryValue("select"), QStringLiteral("*"));
    QCOMPARE(read.queryValue("is_active"), QStringLiteral("eq.true"));
    QCOMPARE(read.queryValue("order"), QStringLiteral("name.asc.nullslast"));
}

void SupabaseProgrammesTest::unreadableOrganisationIsTranslated()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    QJsonObject broken = orgRow(kOrg, "Quorvane", "quorvane");
    // The reply stays valid JSON with status 200, so the failure can come only from reading the
    // row, not from the transport or the status.
    broken.remove("slug");
    s.standIn().on("GET", "/rest/v1/organisations", StandInReply::json(200, QJsonArray { broken }));
    // Read inside the guarded request, so translated like any other failure of it.
    QCOMPARE(failureText(s.hosted().myOrganisations()), kUnexpected);
}

void SupabaseProgrammesTest::creatingNeedsTheCurrentProfile_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("organisation") << "organisation";
    QTest::newRow("cohort") << "cohort";
}

void SupabaseProgrammesTest::creatingNeedsTheCurrentProfile()
{
    QFETCH(QString, operation);
    // No persona is signed in and no reply is registered. The empty request list at the end shows
    // that the call is refused before anything is sent, so a missing profile can't leave a
    // half-made record behind.
    HostedSubject s;
    SupabaseTandrelRepository &r = s.hosted();
    const QString text = operation == "organisation"
        ? failureText(r.createOrganisation(OrganisationInput {
            .name = "Quorvane", .slug = "quorvane", .contactEmail = "a@b.org" }))
        : failureText(r.createCohort(
            CohortInput { .orgId = kOrg, .name = "Cape Town 2024", .description = std::nullopt }));
    QCOMPARE(text, kSignIn);
    QCOMPARE(s.standIn().requestLines(), QStringList());
}

void SupabaseProgrammesTest::createOrganisationSendsTheFieldsAsGiven()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    s.standIn().on("POST", "/rest/v1/organisations",
        StandInReply::json(201, orgRow(kOrg, "Quorvane", "quorvane")));
    // The outer spaces and the capital Q are deliberate: the body has to carry them as typed. The
    // scripted reply has the slug in lower case, so the check on org.slug proves that the result
    // comes from the stored row and not from the input.
    const Organisation org
        = runTask(s.hosted().createOrganisation(OrganisationInput { .name = " Quorvane, C++ (Pty) ",
            .slug = "Quorvane",
            .contactEmail = " hello+c++@example.org " }));
    QCOMPARE(org.id, kOrg);
    QCOMPARE(org.slug, QStringLiteral("quorvane"));
    const StandInRequest &insert = s.standIn().requests().first();
    // Comparing the whole object also fails on an extra key, so a new field in the request has to
    // be added here. created_by isn't part of the input; the repository takes it from the
    // signed-in user.
    QCOMPARE(insert.jsonObject(),
        (QJsonObject { { "name", " Quorvane, C++ (Pty) " }, { "slug", "Quorvane" },
            { "contact_email", " hello+c++@example.org " }, { "created_by", adminId() } }));
    // The two headers belong together: Prefer asks PostgREST to return the inserted row, which it
    // leaves out by default, and Accept asks for it as a single object instead of an array with
    // one element. The reply above has that single-object shape.
    QCOMPARE(insert.header("Accept"), QByteArray("application/vnd.pgrst.object+json"));
    QCOMPARE(insert.header("Prefer"), QByteArray("return=representation"));
}

void SupabaseProgrammesTest::createOrganisationRefusalsAreTranslated_data()
{
    QTest::addColumn<StandInReply>("reply");
    QTest::addColumn<QString>("expected");
    // The code alone doesn't decide the sentence. 23505 means a taken short name here but a double
    // membership in failuresAreTranslated_data, so the constraint name inside the message has to
    // be told apart as well.
    QTest::newRow("taken slug")
        << StandInReply::json(409,
               dbError("23505",
                   "duplicate key value violates unique constraint \"organisations_slug_key\""))
        << "RuleViolation: That short name is already used by another organisation.";
    QTest::newRow("bad slug") << StandInReply::json(400,
        dbError("23514",
            "new row for relation \"organisations\" violates check constraint \"chk_orgs_slug\""))
                              << "RuleViolation: The short name must be 2 to 60 characters: "
                                 "lowercase letters, numbers and hyphens.";
    QTest::newRow("not an administrator")
        << StandInReply::json(403, dbError("42501", "new row violates row-level security policy"))
        << "RuleViolation: You do not have permission to do that.";
}

void SupabaseProgrammesTest::createOrganisationRefusalsAreTranslated()
{
    QFETCH(StandInReply, reply);
    QFETCH(QString, expected);
    HostedSubject s;
    s.signInAs(Persona::admin);
    // The same input is sent for each row, and only the reply changes the outcome. The slug "Q!"
    // therefore has to reach the server: a local check would give the "taken slug" row the wrong
    // text.
    s.standIn().on("POST", "/rest/v1/organisations", reply);
    QCOMPARE(failureText(s.hosted().createOrganisation(
                 OrganisationInput { .name = "Q", .slug = "Q!", .contactEmail = "x" })),
        expected);
}

void SupabaseProgrammesTest::createCohortSendsADescriptionOnlyWhenGiven_data()
{
    QTest::addColumn<bool>("given");
    QTest::newRow("with a description") << true;
    QTest::newRow("without one") << false;
}

void SupabaseProgrammesTest::createCohortSendsADescriptionOnlyWhenGiven()
{
    QFETCH(bool, given);
    HostedSubject s;
    s.signInAs(Persona::admin);
    // The reply has a description in both rows, so it says nothing about what was sent. The body
    // comparison at the end decides that.
    s.standIn().on("POST", "/rest/v1/cohorts",
        StandInReply::json(201, cohortRow(kCohort, "Cape Town 2024", "Ten months")));
    CohortInput input { .orgId = kOrg, .name = "Cape Town 2024", .description = std::nullopt };
    // The ampersand, plus signs and quotes would show up any wrong escaping of the text in the
    // JSON body.
    if (given) input.description = QStringLiteral("Ten months, C++ & \"soft\" skills");
    const Cohort cohort = runTask(s.hosted().createCohort(input));
    QCOMPARE(cohort.id, kCohort);
    QCOMPARE(cohort.startDate, std::optional<QDate>(QDate(2024, 2, 1)));
    // Without a description the key has to be absent, which QJsonObject's comparison tells apart
    // from a null value. The dates weren't given either and so are missing too. This differs from
    // createCohortOutcome, which sends null for a missing description.
    QJsonObject expected { { "org_id", kOrg }, { "name", "Cape Town 2024" },
        { "created_by", adminId() } };
    if (given) expected.insert("description", "Ten months, C++ & \"soft\" skills");
    QCOMPARE(s.standIn().requests().first().jsonObject(), expected);
}

// --- single procedures
// -----------------------------------------------------------------------------

void SupabaseProgrammesTest::proceduresSendTheirParametersAndReadTheReply_data()
{
    // The operation picks the lambda in runOperation, the procedure is the last part of the path,
    // params is the complete request body, and expected is the line the lambda prints.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QJsonObject>("params");
    // A QJsonValue column can hold both objects and arrays. QTest requires the streamed type to
    // match the column exactly, so the rows below wrap their replies explicitly.
    QTest::addColumn<QJsonValue>("reply");
    QTest::addColumn<QString>("expected");

    QJsonObject overview = orgRow(kOrg, "Quorvane", "quorvane");
    QJsonObject nested = cohortRow(kCohort, "Cape Town 2024");
    // The nested cohort arrives without its organisation id. The expected "own" shows that the
    // repository fills it in from the organisation around it; without that step the line would say
    // "other".
    nested.remove("org_id");
    nested.insert("member_count", 12);
    nested.insert("assignment_count", 5);
    // The organisation's own columns and the three additions lie on one level of the reply, so the
    // same object has to be readable both as an organisation and as an overview.
    overview.insert("admins",
        QJsonArray {
            QJsonObject { { "id", adminId() }, { "name", "Ayesha" }, { "role", "ADMIN" } } });
    overview.insert("cohorts", QJsonArray { nested });
    overview.insert("stats",
        QJsonObject { { "total_sessions", 40 }, { "completed_sessions", 31 }, { "mentor_count", 4 },
            { "mentee_count", 8 } });
    QTest::newRow("orgOverview") << "orgOverview"
                                 << "org_overview" << QJsonObject { { "p_org_id", kOrg } }
                                 << QJsonValue(overview)
                                 << "Quorvane admins=1 cohorts=own:12/5 sessions=31/40";

    // 31 of 40 sessions is 77.5 percent, which the reply gives as the whole number 78, the value
    // expected in the printed line.
    const QJsonObject stats { { "total_members", 12 }, { "mentor_count", 4 }, { "mentee_count", 8 },
        { "total_assignments", 5 }, { "unassigned_mentees", 3 }, { "total_sessions", 40 },
        { "completed_sessions", 31 }, { "pending_sessions", 2 }, { "completion_rate", 78 },
        { "mentees_with_no_sessions", QJsonArray { person(7, "Lwazi") } } };
    QTest::newRow("cohortStats") << "cohortStats"
                                 << "cohort_stats" << QJsonObject { { "p_cohort_id", kCohort } }
                                 << QJsonValue(stats)
                                 << "mentors=4 mentees=8 matches=5 rate=78 idle=1";

    // Both mentees get the same id on purpose or not, it makes no difference here: the printed
    // line holds names only, so the names have to differ.
    const auto atRisk = [](const QString &name, const char *joined) {
        return QJsonObject { { "id", personId(9) }, { "name", name }, { "joined_at", joined },
            { "reasons", QJsonArray { "no_session" } } };
    };
    // Zanele comes before Anele, which is not alphabetical, so sorting by name on the client would
    // fail this row.
    QTest::newRow("cohortAtRisk, reply order")
        << "cohortAtRisk"
        << "cohort_at_risk" << QJsonObject { { "p_cohort_id", kCohort } }
        << QJsonValue(QJsonArray {
               atRisk("Zanele", "2024-02-01T08:00:00Z"), atRisk("Anele", "2024-02-02T08:00:00Z") })
        << "Zanele,Anele";

    QTest::newRow("addCohortMemberByEmail, trimmed")
        << "addCohortMemberByEmail"
        << "add_cohort_member_by_email"
        << QJsonObject { { "p_cohort_id", kCohort }, { "p_email", "Sipho+C++@Example.org" },
               { "p_member_role", "MENTOR" } }
        << QJsonValue(memberRow(4, 1, "MENTOR")) << "04 mentor";
    QTest::newRow("createAssignment")
        << "createAssignment"
        << "create_assignment"
        << QJsonObject { { "p_cohort_id", kCohort }, { "p_mentor_member_id", memberId(1) },
               { "p_mentee_member_id", memberId(2) } }
        << QJsonValue(assignmentRow(6, 1, 2)) << "06 01>02";
    // The title begins with two spaces and ends with one, and appears with them in the body, the
    // reply and the result. Trimming at any of these points would fail the row.
    QTest::newRow("createCohortOutcome, values as given")
        << "createCohortOutcome"
        << "create_cohort_outcome"
        << QJsonObject { { "p_cohort_id", kCohort }, { "p_title", "  Ships C++ \"safely\" " },
               { "p_description", QJsonValue::Null } }
        << QJsonValue(outcomeRow(kOutcome, "  Ships C++ \"safely\" ", QJsonValue::Null, 0, true))
        << "  Ships C++ \"safely\" ";
    QTest::newRow("moveCohortOutcome")
        << "moveCohortOutcome"
        << "move_cohort_outcome"
        << QJsonObject { { "p_outcome_id", kOutcome }, { "p_direction", -1 } }
        << QJsonValue(outcomeRow(kOutcome, "CV", QJsonValue::Null, 1, true)) << "1";
    QTest::newRow("menteeEvidence")
        << "menteeEvidence"
        << "mentee_evidence"
        << QJsonObject { { "p_cohort_id", kCohort }, { "p_mentee_id", personId(2) } }
        << QJsonValue(evidenceReply()) << "Cape Town 2024 for Zoë: 1 sessions, 1 logged";
}

void SupabaseProgrammesTest::proceduresSendTheirParametersAndReadTheReply()
{
    QFETCH(QString, operation);
    QFETCH(QString, procedure);
    QFETCH(QJsonObject, params);
    QFETCH(QJsonValue, reply);
    QFETCH(QString, expected);
    HostedSubject s;
    s.signInAs(Persona::admin);
    s.standIn().on("POST", "/rest/v1/rpc/" + procedure, StandInReply::json(200, reply));
    // The lookup and the call happen in one expression, with the reply already registered above.
    // The operation has finished when the line is compared, so the recorded requests are complete
    // for the two checks that follow.
    QCOMPARE(runOperation(operation)(s.hosted()), expected);
    // The list has exactly one element, so an additional lookup or a repeated request fails the
    // test even when the result is right.
    QCOMPARE(s.standIn().requestLines(), QStringList { "POST /rest/v1/rpc/" + procedure });
    QCOMPARE(s.standIn().requests().first().jsonObject(), params);
}

void SupabaseProgrammesTest::atRiskListOfNullIsEmpty()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    // The body is the bare JSON value null with a success status. It has to be read as an empty
    // list, not reported as an unexpected reply.
    s.standIn().on(
        "POST", rpc("cohort_at_risk"), StandInReply::raw(200, "application/json", "null"));
    QCOMPARE(runTask(s.hosted().cohortAtRisk(kCohort)).size(), 0);
}

void SupabaseProgrammesTest::orgAdminWhoseRowIsHiddenIsAnUnknownPerson()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    HostedStandIn &in = s.standIn();
    // The reply names the new admin only by user_id, so the repository needs a second request to
    // find the name.
    in.on("POST", rpc("add_org_admin_by_email"),
        StandInReply::json(200,
            QJsonObject { { "id", "0ad00000-0000-4000-8000-000000000001" }, { "org_id", kOrg },
                { "user_id", personId(5) }, { "created_at", "2024-03-01T09:00:00Z" } }));
    in.on("POST", rpc("visible_profiles"), StandInReply::json(200, QJsonArray {}));
    QCOMPARE(runOperation("addOrgAdmin")(s.hosted()), QStringLiteral("05 Unknown person"));
    QCOMPARE(in.requestLines(),
        (QStringList {
            "POST /rest/v1/rpc/add_org_admin_by_email", "POST /rest/v1/rpc/visible_profiles" }));
    // The body shows the address without its leading space and trailing tab, and with its capital
    // T kept.
    QCOMPARE(in.requests()[0].jsonObject(),
        (QJsonObject { { "p_org_id", kOrg }, { "p_email", "Thandi@Example.org" } }));
    QCOMPARE(
        in.requests()[1].jsonObject(), (QJsonObject { { "p_ids", QJsonArray { personId(5) } } }));
}

// --- cohorts
// ---------------------------------------------------------------------------------------

void SupabaseProgrammesTest::ownCohortsWithoutMembershipsCostOneRequest()
{
    HostedSubject s;
    s.signInAs(Persona::mentee);
    // No reply is registered for the cohorts table. With no memberships there is nothing to ask
    // for, and a second request with an empty id list would be wasted.
    s.standIn().on("GET", "/rest/v1/cohort_members", StandInReply::json(200, QJsonArray {}));
    QCOMPARE(runTask(s.hosted().myCohorts()).size(), 0);
    QCOMPARE(s.standIn().requestLines(), QStringList { "GET /rest/v1/cohort_members" });
    const StandInRequest &read = s.standIn().requests().first();
    QCOMPARE(read.queryValue("select"), QStringLiteral("cohort_id"));
    QCOMPARE(read.queryValue("profile_id"), "eq." + HostedSubject::personaId(Persona::mentee));
}

void SupabaseProgrammesTest::ownCohortsNewestFirst()
{
    HostedSubject s;
    s.signInAs(Persona::mentee);
    // The memberships come as Cape Town, then Durban, and the cohorts below come the other way
    // round. Expecting Durban first shows that the result follows the second reply and not the
    // membership order.
    s.standIn().on("GET", "/rest/v1/cohort_members",
        StandInReply::json(200,
            QJsonArray { QJsonObject { { "cohort_id", kCohort } },
                QJsonObject { { "cohort_id", kOtherCohort } } }));
    s.standIn().on("GET", "/rest/v1/cohorts",
        StandInReply::json(200,
            QJsonArray {
                cohortRow(kOtherCohort, "Durban (pilot)"), cohortRow(kCohort, "Cape Town") }));
    const QList<Cohort> cohorts = runTask(s.hosted().myCohorts());
    QCOMPARE(cohorts.size(), 2);
    QCOMPARE(cohorts.first().name, QStringLiteral("Durban (pilot)"));
    const StandInRequest &read = s.standIn().requests()[1];
    QCOMPARE(read.path, QStringLiteral("/rest/v1/cohorts"));
    // The filter lists the ids in membership order. Newest first is left to the server through the
    // order parameter, since the two rows here have the same created_at.
    QCOMPARE(read.queryValue("id"), quotedList({ kCohort, kOtherCohort }));
    QCOMPARE(read.queryValue("order"), QStringLiteral("created_at.desc.nullslast"));
}

void SupabaseProgrammesTest::ownCohortsNeedTheAuthUser()
{
    // Without a signed-in user there is no profile id to filter memberships by, so the call fails
    // before its first request.
    HostedSubject s;
    QCOMPARE(failureText(s.hosted().myCohorts()), kSignIn);
    QCOMPARE(s.standIn().requestLines(), QStringList());
}

void SupabaseProgrammesTest::cohortIsReadOrNotFound_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QJsonArray>("rows");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("requests");
    QTest::newRow("found") << kCohort
                           << QJsonArray { cohortRow(kCohort, "Cape Town 2024", "Ten months") }
                           << "Cape Town 2024" << 1;
    // A row the user may not see and a row that doesn't exist both arrive as an empty array, so
    // they share one text and the caller can't tell them apart.
    QTest::newRow("hidden or missing") << kCohort << QJsonArray {} << kCohortNotFound << 1;
    // This id isn't a UUID and so can't name a cohort. The answer is the same not-found failure,
    // given without a request, hence the count of 0.
    QTest::newRow("an id that is not one") << "1 or 1=1" << QJsonArray {} << kCohortNotFound << 0;
}

void SupabaseProgrammesTest::cohortIsReadOrNotFound()
{
    QFETCH(QString, id);
    QFETCH(QJsonArray, rows);
    QFETCH(QString, expected);
    QFETCH(int, requests);
    HostedSubject s;
    s.signInAs(Persona::mentee);
    s.standIn().on("GET", "/rest/v1/cohorts", StandInReply::json(200, rows));
    // One row of the table succeeds, so the test catches the failure itself and ends up with one
    // string for both cases. The task is moved because QCoro tasks can't be copied. Any exception
    // other than RuleViolation leaves the test function and fails it.
    QCoro::Task<Cohort> read = s.hosted().getCohort(id);
    QString got;
    try {
        got = runTask(std::move(read)).name;
    } catch (const RuleViolation &f) {
        got = QStringLiteral("RuleViolation: ") + f.message();
    }
    QCOMPARE(got, expected);
    QCOMPARE(s.standIn().requests().size(), requests);
    // Calling first() on an empty list isn't allowed, so the filter is checked only for rows that
    // expect a request.
    if (requests) QCOMPARE(s.standIn().requests().first().queryValue("id"), "eq." + id);
}

// --- rosters and matches
// -----------------------------------------------------------------------------

void SupabaseProgrammesTest::emptyRosterMakesNoPersonLookup()
{
    // With no members there are no ids to look up, so the exact request list must not contain a
    // visible_profiles call.
    HostedSubject s;
    s.signInAs(Persona::mentor);
    s.standIn().on("GET", "/rest/v1/cohort_members", StandInReply::json(200, QJsonArray {}));
    QCOMPARE(runTask(s.hosted().cohortMembers(kCohort)).size(), 0);
    QCOMPARE(s.standIn().requestLines(), QStringList { "GET /rest/v1/cohort_members" });
    QCOMPARE(s.standIn().requests().first().queryValue("cohort_id"), "eq." + kCohort);
    // Ordered only so that the pages of a long roster neither repeat nor skip a member.
    QCOMPARE(
        s.standIn().requests().first().queryValue("order"), QStringLiteral("id.asc.nullslast"));
    QCOMPARE(s.standIn().requests().first().queryValue("limit"), QStringLiteral("1000"));
}

void SupabaseProgrammesTest::rosterSortsMentorsFirstThenByCharacterCodes()
{
    HostedSubject s;
    s.signInAs(Persona::mentor);
    HostedStandIn &in = s.standIn();
    // Person 1 is both a mentee in row 1 and a mentor in row 6, and person 5 is missing from the
    // profiles below. The rows come in id order, so any grouping by role has to be done by the
    // client.
    in.on("GET", "/rest/v1/cohort_members",
        StandInReply::json(200,
            QJsonArray { memberRow(1, 1, "MENTEE"), memberRow(2, 2, "MENTOR"),
                memberRow(3, 3, "MENTEE"), memberRow(4, 4, "MENTOR"), memberRow(5, 5, "MENTEE"),
                memberRow(6, 1, "MENTOR") }));
    in.on("POST", rpc("visible_profiles"),
        StandInReply::json(200,
            QJsonArray {
                person(1, "abigail"), person(2, "Zanele"), person(3, "Zoë"), person(4, "Ébo") }));

    const QList<CohortRosterEntry> entries = runTask(s.hosted().cohortMembers(kCohort));
    // Upper case before lower case, "Unknown person" among the U's, "É" after every ASCII letter.
    QCOMPARE(roster(entries),
        (QStringList { "MENTOR Zanele 02", "MENTOR abigail 01", "MENTOR Ébo 04",
            "MENTEE Unknown person 05", "MENTEE Zoë 03", "MENTEE abigail 01" }));
    // Index 3 is the first entry after the three mentors. Its membership row is kept whole
    // although the person is unknown, so the member can still be removed by id.
    QCOMPARE(entries[3].member.id, memberId(5));
    QCOMPARE(in.requestLines(),
        (QStringList { "GET /rest/v1/cohort_members", "POST /rest/v1/rpc/visible_profiles" }));
    // Six rows lead to five ids: person 1 is asked for once, at the place of the first appearance.
    // JSON arrays compare in order, so a lookup that collects ids through an unordered set would
    // fail here.
    QCOMPARE(in.requests()[1].jsonObject(),
        (QJsonObject { { "p_ids",
            QJsonArray { personId(1), personId(2), personId(3), personId(4), personId(5) } } }));
}

void SupabaseProgrammesTest::matchesKeepTheirOrderWithUnknownPeople()
{
    HostedSubject s;
    s.signInAs(Persona::mentor);
    HostedStandIn &in = s.standIn();
    // The first match lacks its mentee's profile and the second its mentor's, so the fallback is
    // checked on both sides. The matches have to stay in the order of this reply, not be sorted by
    // name.
    in.on("GET", "/rest/v1/cohort_assignments",
        StandInReply::json(200, QJsonArray { assignmentRow(1, 4, 2), assignmentRow(2, 1, 3) }));
    in.on("POST", rpc("visible_profiles"),
        StandInReply::json(200, QJsonArray { person(4, "Sipho"), person(3, "Lwazi") }));

    const QList<CohortAssignmentView> views = runTask(s.hosted().cohortAssignments(kCohort));
    QCOMPARE(views.size(), 2);
    QCOMPARE(views[0].assignment.id, assignmentId(1));
    QCOMPARE(views[0].mentor.name, QStringLiteral("Sipho"));
    QCOMPARE(views[0].mentee.name, QStringLiteral("Unknown person"));
    QCOMPARE(views[0].mentee.id, personId(2));
    QCOMPARE(views[1].mentor.name, QStringLiteral("Unknown person"));
    QCOMPARE(views[1].mentor.id, personId(1));
    QCOMPARE(views[1].mentee.name, QStringLiteral("Lwazi"));
    // The id is the second sort key because matches can share a created_at, as these two do.
    // Without it, equal times could change places between pages of 1000 and a match could be
    // repeated or skipped.
    QCOMPARE(in.requests()[0].queryValue("order"),
        QStringLiteral("created_at.asc.nullslast,id.asc.nullslast"));
    QCOMPARE(in.requests()[0].queryValue("limit"), QStringLiteral("1000"));
    QCOMPARE(in.requests()[0].queryValue("cohort_id"), "eq." + kCohort);
    // The ids are collected row by row, mentor before mentee: 4 and 2 from the first match, then 1
    // and 3 from the second.
    QCOMPARE(in.requests()[1].jsonObject(),
        (QJsonObject {
            { "p_ids", QJsonArray { personId(4), personId(2), personId(1), personId(3) } } }));
}

void SupabaseProgrammesTest::removalsDeleteByIdWithoutChecking_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("member") << "cohort_members";
    QTest::newRow("pairing") << "cohort_assignments";
}

void SupabaseProgrammesTest::removalsDeleteByIdWithoutChecking()
{
    QFETCH(QString, table);
    HostedSubject s;
    s.signInAs(Persona::admin);
    s.standIn().on("DELETE", "/rest/v1/" + table, StandInReply::empty(204));
    // Both removals take one id and return nothing to compare, so the lambda only picks the call
    // and the checks below serve both tables.
    const auto remove = [&](const QString &id) {
        if (table == "cohort_members")
            runTask(s.hosted().removeCohortMember(id));
        else
            runTask(s.hosted().removeAssignment(id));
    };
    // A membership id serves for the pairing too, since the repository can only judge the form of
    // an id and not the table it belongs to.
    remove(memberId(9)); // gone already or never there: still a success
    QCOMPARE(s.standIn().requestLines(), QStringList { "DELETE /rest/v1/" + table });
    QCOMPARE(s.standIn().requests().first().queryValue("id"), "eq." + memberId(9));
    // The deleted row isn't asked for, which fits the empty 204 reply. The caller therefore can't
    // learn whether a row was there.
    QCOMPARE(s.standIn().requests().first().header("Prefer"), QByteArray("return=minimal"));
    remove("not-an-id"); // names nothing: nothing is sent
    // The count is still the 1 from the first removal. An id of the wrong form ends quietly,
    // without a failure, unlike getCohort, which reports not found.
    QCOMPARE(s.standIn().requests().size(), 1);
}

// --- member import
// -----------------------------------------------------------------------------------

void SupabaseProgrammesTest::importWithProblemRowsSendsNothing()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    // Four data rows, two of them with a problem: row 2 has no valid address and row 3 a role that
    // doesn't exist.
    const QString csv
        = QStringLiteral("name,email,role\nAda,ada@example.org,mentee\nBob,not-an-address,mentee\n"
                         "Cleo,cleo@example.org,coach\nDumi,dumi@example.org,mentor\n");
    // The expected rows come from the same parser the repository uses, so the test checks that
    // problems are passed on unchanged without fixing the wording of each one.
    const CsvParseOutcome local = parseCohortCsv(csv);
    QCOMPARE(local.problems.size(), 2);

    const CsvImportResult result = runTask(s.hosted().importCohortCsv(kCohort, csv));
    QCOMPARE(result.imported, false);
    // The total counts all four data rows, while the list below holds only the two with problems.
    QCOMPARE(result.totalRows, 4);
    QCOMPARE(result.rows.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(result.rows[i].row, local.problems[i].row);
        QCOMPARE(result.rows[i].email, local.problems[i].email);
        QCOMPARE(result.rows[i].status, CsvRowStatus::invalid);
        QCOMPARE(result.rows[i].errors, local.problems[i].errors);
        QVERIFY(!result.rows[i].errors.isEmpty());
    }
    // Rows are numbered from 1 without the header, so Bob, on the third line of the text, is row
    // 2.
    QCOMPARE(result.rows[0].row, 2);
    QCOMPARE(result.rows[1].row, 3);
    // Ada and Dumi were fine, yet they aren't sent either: one problem row holds back the whole
    // file, so an import can't end up half done.
    QCOMPARE(s.standIn().requestLines(), QStringList());
}

void SupabaseProgrammesTest::importOfAnUnreadableFileIsARuleViolation()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    QStringList lines { QStringLiteral("name,email,role") };
    // 501 data rows are one over the limit of 500. The marker %1 occurs twice in the text and one
    // arg() call fills both, so each row gets its own address. A file over the limit is a failure,
    // not a result with problem rows.
    for (int i = 1; i <= 501; ++i)
        lines << QStringLiteral("Person %1,p%1@example.org,mentee").arg(i);
    QCOMPARE(failureText(s.hosted().importCohortCsv(kCohort, lines.join('\n'))),
        QStringLiteral(
            "RuleViolation: The file has more than 500 rows. Split it into smaller files."));
    QCOMPARE(s.standIn().requestLines(), QStringList());
}

void SupabaseProgrammesTest::cleanImportSendsTheTextUnchanged()
{
    HostedSubject s;
    s.signInAs(Persona::admin);
    // The text packs in what the local check has to accept: a byte order mark, Windows line ends,
    // an empty line, an apostrophe and a quoted comma. It still counts as two clean rows.
    const QString csv
        = QStringLiteral("\uFEFFname,email,role\r\nZoë O'Neil,zoe+c++@example.org,mentee\r\n\r\n"
                         "\"Dlamini, Sipho\",sipho@example.org,mentor\r\n");
    // The second row has no email key, which has to be read as empty text and not fail the whole
    // reply. One row is "created" and one "added", so the two counts can't be mixed up unnoticed
    // only if both stay at one each.
    const QJsonObject reply { { "imported", true }, { "total_rows", 2 },
        { "rows",
            QJsonArray { QJsonObject { { "row", 1 }, { "email", "zoe+c++@example.org" },
                             { "status", "created" } },
                QJsonObject { { "row", 2 }, { "status", "added" } } } } };
    s.standIn().on("POST", "/functions/v1/cohort-import", StandInReply::json(200, reply));

    const CsvImportResult result = runTask(s.hosted().importCohortCsv(kCohort, csv));
    QCOMPARE(result.imported, true);
    QCOMPARE(result.totalRows, 2);
    QCOMPARE(result.createdCount(), 1);
    QCOMPARE(result.addedCount(), 1);
    QCOMPARE(result.rows[1].email, QString());
    QCOMPARE(s.standIn().requestLines(), QStringList { "POST /functions/v1/cohort-import" });
    const StandInRequest &call = s.standIn().requests().first();
    // The file goes out exactly as it came in, byte order mark, line ends and empty line included.
    // The local parse only decides whether to send, and its result isn't used to rebuild the text.
    QCOMPARE(call.jsonObject(), (QJsonObject { { "cohort_id", kCohort }, { "csv", csv } }));
    // The call goes to a function path and not to /rest/v1, so the test makes sure that the user's
    // access token is sent there as well.
    QCOMPARE(call.header("Authorization"), "Bearer access-" + adminId().toUtf8());
}

void SupabaseProgrammesTest::importFunctionFailuresAreTranslated_data()
{
    QTest::addColumn<StandInReply>("reply");
    QTest::addColumn<QString>("expected");
    // A 404 here concerns the function itself, not a cohort, so it gets a sentence of its own
    // instead of a not-found text.
    QTest::newRow("404, no import function yet")
        << StandInReply::json(404, QJsonObject { { "message", "Function not found" } })
        << "RepositoryException: CSV import is not available yet.";
    // Text under the "error" key is shown to the user word for word, quotes included. The 422 row
    // below has no body, so a general sentence takes its place.
    QTest::newRow("409 with its own text")
        << StandInReply::json(409, QJsonObject { { "error", "This cohort is closed, \"sorry\"." } })
        << "RuleViolation: This cohort is closed, \"sorry\".";
    QTest::newRow("422 without a body")
        << StandInReply::empty(422) << "RuleViolation: That could not be done.";
    // For 401 and 500 the server's own words, "Invalid JWT" and "boom", are dropped in favour of
    // the fixed texts.
    QTest::newRow("401") << StandInReply::json(401, QJsonObject { { "message", "Invalid JWT" } })
                         << kSignIn;
    QTest::newRow("500") << StandInReply::raw(500, "text/plain", "boom") << kServerSide;
    QTest::newRow("no reply") << StandInReply::dropped() << kUnreachable;
}

void SupabaseProgrammesTest::importFunctionFailuresAreTranslated()
{
    QFETCH(StandInReply, reply);
    QFETCH(QString, expected);
    HostedSubject s;
    s.signInAs(Persona::admin);
    s.standIn().on("POST", "/functions/v1/cohort-import", reply);
    // The file has to pass the local check, or the call would return its problem rows without ever
    // reaching the scripted reply.
    QCOMPARE(failureText(s.hosted().importCohortCsv(
                 kCohort, "name,email,role\nAda,ada@example.org,mentee\n")),
        expected);
}

// --- outcomes
// --------------------------------------------------------------------------------------

void SupabaseProgrammesTest::outcomesByPositionThenTitle_data()
{
    QTest::addColumn<bool>("includeArchived");
    QTest::newRow("active only") << false;
    QTest::newRow("with archived") << true;
}

void SupabaseProgrammesTest::outcomesByPositionThenTitle()
{
    QFETCH(bool, includeArchived);
    HostedSubject s;
    s.signInAs(Persona::mentor);
    QJsonArray rows { outcomeRow(kOutcome, "CV", "One page", 0, true) };
    // The server does the filtering, so the scripted reply contains the archived outcome only when
    // the request would have asked for it.
    if (includeArchived)
        rows.append(outcomeRow(
            "0c000000-0000-4000-8000-000000000002", "Panel", QJsonValue::Null, 1, false));
    s.standIn().on("GET", "/rest/v1/cohort_outcomes", StandInReply::json(200, rows));

    const QList<CohortOutcome> outcomes
        = runTask(s.hosted().cohortOutcomes(kCohort, includeArchived));
    QCOMPARE(outcomes.size(), rows.size());
    QCOMPARE(outcomes.first().description, std::optional<QString>(QStringLiteral("One page")));
    const StandInRequest &read = s.standIn().requests().first();
    QCOMPARE(read.queryValue("cohort_id"), "eq." + kCohort);
    // With archived outcomes included there must be no is_active filter at all, which reads as an
    // empty value. A filter of eq.false would return the archived ones alone.
    QCOMPARE(read.queryValue("is_active"), includeArchived ? QString() : QStringLiteral("eq.true"));
    // The title settles the order of outcomes that share a position.
    QCOMPARE(
        read.queryValue("order"), QStringLiteral("position.asc.nullslast,title.asc.nullslast"));
}

void SupabaseProgrammesTest::outcomeUpdateSendsOnlyWhatIsGiven_data()
{
    // The optionals separate "leave as it is" from "set to this value", a difference a plain
    // QString or bool can't carry.
    QTest::addColumn<std::optional<QString>>("title");
    QTest::addColumn<std::optional<QString>>("description");
    QTest::addColumn<std::optional<bool>>("isActive");
    QTest::addColumn<QJsonObject>("params");
    // All five parameters are in every body, with null for what stays unchanged. p_position is
    // null in each row because this update doesn't set a position; moveCohortOutcome does that.
    const auto params
        = [](const QJsonValue &title, const QJsonValue &description, const QJsonValue &active) {
              return QJsonObject { { "p_outcome_id", kOutcome }, { "p_title", title },
                  { "p_description", description }, { "p_position", QJsonValue::Null },
                  { "p_is_active", active } };
          };
    QTest::newRow("archiving only")
        << std::optional<QString>() << std::optional<QString>() << std::optional<bool>(false)
        << params(QJsonValue::Null, QJsonValue::Null, false);
    // The optional holds a value, and that value is an empty string. It has to be sent as "" and
    // not as null, since null would leave the old description in place.
    QTest::newRow("an emptied description goes as empty text, which clears it")
        << std::optional<QString>("CV, \"one page\"") << std::optional<QString>(QString())
        << std::optional<bool>() << params("CV, \"one page\"", "", QJsonValue::Null);
    QTest::newRow("every field") << std::optional<QString>("Panel")
                                 << std::optional<QString>("Présente à C++")
                                 << std::optional<bool>(true)
                                 << params("Panel", "Présente à C++", true);
}

void SupabaseProgrammesTest::outcomeUpdateSendsOnlyWhatIsGiven()
{
    QFETCH(std::optional<QString>, title);
    QFETCH(std::optional<QString>, description);
    QFETCH(std::optional<bool>, isActive);
    QFETCH(QJsonObject, params);
    HostedSubject s;
    s.signInAs(Persona::admin);
    // The reply has a fixed title, no description and position 2, whatever was sent.
    s.standIn().on("POST", rpc("update_cohort_outcome"),
        StandInReply::json(
            200, outcomeRow(kOutcome, "CV", QJsonValue::Null, 2, isActive.value_or(true))));
    const CohortOutcome outcome = runTask(s.hosted().updateCohortOutcome(CohortOutcomeUpdate {
        .outcomeId = kOutcome, .title = title, .description = description, .isActive = isActive }));
    // Even the row that sends a new description expects none here, which shows that the result is
    // read from the reply and not pieced together from the input.
    QCOMPARE(outcome.description, std::optional<QString>());
    QCOMPARE(outcome.position, 2);
    QCOMPARE(s.standIn().requests().first().jsonObject(), params);
}

// --- failure translation -------------------------------------------------------------------------

void SupabaseProgrammesTest::failuresAreTranslated_data()
{
    QTest::addColumn<StandInReply>("reply");
    QTest::addColumn<QString>("expected");
    // These gateway statuses count as not reaching the service, unlike the plain 500 of the import
    // test, which is reported as a fault on the server side. The HTML page is not shown to the
    // user.
    for (int gateway : { 502, 503, 504, 522, 524 })
        QTest::addRow("%d gateway page", gateway)
            << StandInReply::html(gateway, "<html><body>Gateway</body></html>") << kUnreachable;
    // The message has the form "code: text", and only the part after the code reaches the user,
    // with details such as the name and the limit. The next row has a code and no text, so there
    // the client supplies the sentence.
    QTest::newRow("refusal code with its own text") << StandInReply::json(400,
        dbError("P0001", "mentor_at_capacity: Sipho already has 3 mentees.",
            "mentor_at_capacity")) << "RuleViolation: Sipho already has 3 mentees.";
    QTest::newRow("bare refusal code")
        << StandInReply::json(400, dbError("P0001", "already_assigned", "already_assigned"))
        << "RuleViolation: Mentee is already assigned a mentor in this cohort.";
    // The same code as a taken short name, told apart by the name of the constraint.
    QTest::newRow("member twice") << StandInReply::json(409,
        dbError("23505",
            "duplicate key value violates unique constraint "
            "\"cohort_members_cohort_id_profile_id_key\""))
                                  << "RuleViolation: User is already a member of this cohort.";
    QTest::newRow("401 expired") << StandInReply::json(401, dbError("PGRST301", "JWT expired"))
                                 << "AuthFailure: Your session has expired. Please sign in again.";
    // The status is a success but the body breaks off, so this gives the same text as a readable
    // reply with a missing field.
    QTest::newRow("malformed JSON")
        << StandInReply::raw(200, "application/json", "{\"id\": ") << kUnexpected;
    // The client has to give up before the 2500 ms are over to end with the unreachable text. If
    // its waiting time in this fixture were raised above that, it would read the empty object
    // instead and the row would fail.
    QTest::newRow("slow reply")
        << StandInReply::json(200, QJsonObject {}).delayedBy(std::chrono::milliseconds(2500))
        << kUnreachable;
    QTest::newRow("dropped connection") << StandInReply::dropped() << kUnreachable;
}

void SupabaseProgrammesTest::failuresAreTranslated()
{
    QFETCH(StandInReply, reply);
    QFETCH(QString, expected);
    HostedSubject s;
    s.signInAs(Persona::admin);
    // Set for all rows, although only the 401 row deals with an expired token; that row still has
    // to end in the expired-session text.
    s.fixture().renewWheneverAsked();
    // One operation carries every row, including the membership constraint, which belongs to
    // another call. The translation therefore has to depend on the reply and not on which
    // operation was running.
    s.standIn().on("POST", rpc("create_assignment"), reply);
    QCOMPARE(
        failureText(s.hosted().createAssignment(AssignmentInput {
            .cohortId = kCohort, .mentorMemberId = memberId(1), .menteeMemberId = memberId(2) })),
        expected);
}

// Creates a QCoreApplication, which gives the network code and the tasks an event loop without
// needing a display. The include below it brings in the generated meta-object code, which a
// Q_OBJECT class defined in a .cpp file needs in order to link.
QTEST_GUILESS_MAIN(SupabaseProgrammesTest)
#include "tst_supabase_programmes.moc"
