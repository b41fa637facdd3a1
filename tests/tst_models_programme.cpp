/*
 * Checks the programme records: how rows and replies are read, which ones are refused with
 * FormatError, and how outcomes and session logs are written and copied. Good JSON texts at the
 * top go through parse() and, for the failing cases, through with(), which changes one key before
 * fromRow() or fromJson() sees the object. Most rejection tests come in pairs, where a _data slot
 * lists the changes and its namesake runs once per row. Fixtures are constant and parsed anew in
 * each test, so tests share no changing state.
 */
#include "failures.h"
#include "models_programme.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// A broken fixture ends the program at once. If it gave an empty object instead, a rejection test
// would see FormatError for absent keys and pass without testing its own case.
QJsonObject parse(const char *json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("bad test fixture: %s", json);
    return document.object();
}

// Works on the top level only, and on its own copy of the row. A nested change needs two calls,
// the inner one for the nested object and the outer one to put the result back.
QJsonObject with(QJsonObject row, const QString &key, const QJsonValue &value)
{
    // Inserting an undefined value removes the key.
    row.insert(key, value);
    return row;
}

// Stands for a key that is not there, as opposed to QJsonValue::Null, which leaves the key in
// place with a null value. The readers treat the two alike in some places, so tests cover both.
const QJsonValue kAbsent(QJsonValue::Undefined);

// Takes nothing finer than minutes; tests add seconds or microseconds to the result where a
// fixture has them.
Instant utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return Instant::fromUtc(y, mo, d, h, mi);
}

// The flag is false because an absent flag reads as true. With true here, a reader that ignored
// the key would go unnoticed. The same choice is made in the cohort and outcome rows.
const char *const kOrganisationRow = R"({
    "id": "org-1", "name": "Code Bridge", "slug": "code-bridge",
    "contact_email": "hello@codebridge.example", "is_active": false,
    "logo_url": "cdn.example/logo.png", "created_by": "admin-1",
    "created_at": "2025-03-01T08:00:00Z", "updated_at": "2025-03-02T08:00:00Z"
})";

const char *const kCohortRow = R"({
    "id": "coh-1", "org_id": "org-1", "name": "2026 Intake", "description": "First year",
    "start_date": "2026-01-12", "end_date": "2026-06-30", "is_active": false,
    "created_at": "2025-12-01T10:00:00Z", "created_by": "admin-1",
    "updated_at": "2025-12-02T10:00:00Z"
})";

// The organisation has no is_active key and its cohort no org_id, so the reader has to supply
// both. The counts 12.9 and 21.5 have fractions to show whether they are cut or rounded.
const char *const kOverviewReply = R"({
    "id": "org-1", "name": "Code Bridge", "slug": "code-bridge",
    "contact_email": "hello@codebridge.example",
    "admins": [
        {"id": "p-1", "name": "Ayanda Dube", "role": "ADMIN", "photo_url": null},
        {"id": "p-2", "name": "Lerato Mokoena", "role": "MENTOR",
         "photo_url": "cdn.example/p2.png"}
    ],
    "cohorts": [
        {"id": "coh-1", "name": "2026 Intake", "member_count": 12.9, "assignment_count": 4}
    ],
    "stats": {"total_sessions": 30, "completed_sessions": 21.5, "mentor_count": 5,
              "mentee_count": 14}
})";

const char *const kCohortStatsReply = R"({
    "mentor_count": 3, "mentee_count": 9, "total_assignments": 7, "completion_rate": 66.7,
    "total_members": 12, "unassigned_mentees": 2, "total_sessions": 15,
    "completed_sessions": 10, "pending_sessions": 1,
    "mentees_with_no_sessions": [
        {"id": "p-7", "name": "Thabo Nkosi", "institution": "Wits"}
    ]
})";

// Position 2 and an inactive flag differ from the defaults 0 and true. The update time ends in one
// microsecond, which would vanish if times were kept in milliseconds.
const char *const kOutcomeRow = R"({
    "id": "out-1", "cohort_id": "coh-1", "title": "Communicates clearly",
    "description": "Explains technical work.", "position": 2, "is_active": false,
    "created_by": "p-2", "created_at": "2025-10-01T09:00:00Z",
    "updated_at": "2025-10-02T09:00:00.000001Z"
})";

// The signing time carries a +02:00 offset and the second position a fraction, so reading has to
// convert both. The confirmation time is null, the state of a log the mentee has yet to confirm.
const char *const kSessionLogReply = R"({
    "id": "log-1", "session_id": "s-1", "cohort_id": "coh-1", "mentor_id": "p-2",
    "mentee_id": "p-7", "summary": "Mock interview and feedback.",
    "mentor_signed_at": "2026-01-06T11:30:00+02:00", "mentee_confirmed_at": null,
    "outcomes": [
        {"id": "out-1", "title": "Communicates clearly", "position": 0, "is_active": true},
        {"id": "out-4", "title": "Presents to a panel", "position": 3.7, "is_active": false}
    ]
})";

// The two names at the end are not compared when the entry is read, but the rejection table shows
// that their types are checked.
const char *const kAuditRow = R"({
    "id": "aud-1", "admin_id": "p-1", "target_user_id": "p-2", "action": "mentor_rejected",
    "metadata": {"previous_status": "pending", "reason": "Incomplete profile"},
    "created_at": "2026-01-05T12:00:00Z", "admin_name": "Ayanda Dube",
    "target_name": "Lerato Mokoena"
})";

// Parses the row on each call, so a test gets its own outcome to copy and write.
CohortOutcome sampleOutcome()
{
    return CohortOutcome::fromRow(parse(kOutcomeRow));
}

} // namespace

// Private slots run as tests in this order, and a _data slot runs before the slot it is named
// after. A new test needs a declaration here, and a table must keep the exact name of its test
// plus _data, or it is not found.
class ModelsProgrammeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void organisationReadsItsFieldsAndDropsTheLogo();
    void organisationWithoutActiveFlagIsActive();
    void organisationRejectsMistypedKeys_data();
    void organisationRejectsMistypedKeys();

    void orgAdminReadsTheGrant();
    void orgAdminChecksKeysItDoesNotKeep_data();
    void orgAdminChecksKeysItDoesNotKeep();

    void overviewReadsAdminsCohortsAndCountsCutToWholeNumbers();
    void overviewCohortsTakeTheOrganisationsId();
    void overviewWithoutListsHasEmptyLists();
    void overviewRejectsBadReplies_data();
    void overviewRejectsBadReplies();

    void cohortReadsCalendarDates();
    void cohortWithoutOptionalKeysIsActiveAndUndated();
    void cohortRejectsMistypedKeys_data();
    void cohortRejectsMistypedKeys();

    void memberRoleMustBeTheStoredText_data();
    void memberRoleMustBeTheStoredText();
    void memberReadsLimitAndRejectsMistypedKeys();

    void assignmentReadsTheMatch();
    void assignmentRejectsMistypedKeys_data();
    void assignmentRejectsMistypedKeys();

    void cohortStatsCutsTheCompletionRate();
    void cohortStatsNeedsEveryCount_data();
    void cohortStatsNeedsEveryCount();
    void cohortStatsWithoutMenteeListHasNone();

    void outcomeReadsEveryKey();
    void outcomeWithoutPositionAndFlagIsFirstAndActive();
    void outcomeRowHasNineKeysInOrder();
    void outcomeRowReadsBackToTheSameOutcome();
    void outcomeCopyChangesOnlyGivenFields();
    void outcomeCopyKeepsDescriptionUnlessCleared();

    void sessionLogReadsOutcomesInOrder();
    void sessionLogWithoutOutcomesHasNone();
    void sessionLogRejectsBadReplies_data();
    void sessionLogRejectsBadReplies();
    void sessionLogWritesNineKeysInOrder();
    void sessionLogCopyKeepsIds();

    void auditEntryReadsMetadata();
    void auditEntryWithoutMetadataHasEmptyMap();
    void auditEntryRejectsBadRows_data();
    void auditEntryRejectsBadRows();

    void importResultCountsRowsByStatus();
    void rowResultWithoutEmailHasEmptyText();
    void importResultRejectsBadReplies_data();
    void importResultRejectsBadReplies();
};

// The row also holds a logo address, a creator and two times. Reading must accept them, though no
// field is compared for them here.
void ModelsProgrammeTest::organisationReadsItsFieldsAndDropsTheLogo()
{
    const Organisation o = Organisation::fromRow(parse(kOrganisationRow));
    QCOMPARE(o.id, QStringLiteral("org-1"));
    QCOMPARE(o.name, QStringLiteral("Code Bridge"));
    QCOMPARE(o.slug, QStringLiteral("code-bridge"));
    QCOMPARE(o.contactEmail, QStringLiteral("hello@codebridge.example"));
    QCOMPARE(o.isActive, false);
}

// An absent flag and a null flag are both read as active. The second call to with() puts the
// removed key back, this time with null.
void ModelsProgrammeTest::organisationWithoutActiveFlagIsActive()
{
    QJsonObject row = with(parse(kOrganisationRow), QStringLiteral("is_active"), kAbsent);
    QCOMPARE(Organisation::fromRow(row).isActive, true);
    row = with(row, QStringLiteral("is_active"), QJsonValue(QJsonValue::Null));
    QCOMPARE(Organisation::fromRow(row).isActive, true);
}

// The table includes logo_url, created_by and updated_at, so a wrong type in a key whose value is
// not compared elsewhere still refuses the whole row. Null is no substitute for a required text
// such as the name.
void ModelsProgrammeTest::organisationRejectsMistypedKeys_data()
{
    QTest::addColumn<QString>("key");
    // Values must be streamed as QJsonValue to match this column, which is why plain texts and
    // numbers are wrapped in the rows. The keys can stay bare, as Qt Test stores a C string as a
    // QString.
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("id missing") << "id" << kAbsent;
    QTest::newRow("name null") << "name" << QJsonValue(QJsonValue::Null);
    QTest::newRow("slug a number") << "slug" << QJsonValue(3);
    QTest::newRow("contact e-mail missing") << "contact_email" << kAbsent;
    QTest::newRow("active flag a text") << "is_active" << QJsonValue("yes");
    QTest::newRow("logo address a number") << "logo_url" << QJsonValue(1);
    QTest::newRow("creator a flag") << "created_by" << QJsonValue(true);
    QTest::newRow("creation time not a time") << "created_at" << QJsonValue("yesterday");
    QTest::newRow("update time a number") << "updated_at" << QJsonValue(1700000000);
}

void ModelsProgrammeTest::organisationRejectsMistypedKeys()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    // The row is accepted unchanged, as the reading test shows, so an exception here comes from
    // the one key that was replaced.
    QVERIFY_THROWS_EXCEPTION(
        FormatError, Organisation::fromRow(with(parse(kOrganisationRow), key, value)));
}

// Seconds are added separately, since 03:04:05 is finer than utc() can express.
void ModelsProgrammeTest::orgAdminReadsTheGrant()
{
    const OrgAdmin a = OrgAdmin::fromRow(parse(
        R"({"id": "g-1", "org_id": "org-1", "user_id": "p-2", "granted_by": "p-1",
                "created_at": "2026-01-02T03:04:05Z"})"));
    QCOMPARE(a.orgId, QStringLiteral("org-1"));
    QCOMPARE(a.userId, QStringLiteral("p-2"));
    QCOMPARE(a.createdAt, std::optional(utc(2026, 1, 2, 3, 4).addSecs(5)));

    // The granter and the creation time may be left out. The grant's own id may not, as the table
    // below shows.
    const OrgAdmin bare
        = OrgAdmin::fromRow(parse(R"({"id": "g-1", "org_id": "o", "user_id": "u"})"));
    QCOMPARE(bare.createdAt, std::nullopt);
}

// Covers id and granted_by, which the reading test does not compare. The first is required; the
// second may be absent but must be a text when it is there.
void ModelsProgrammeTest::orgAdminChecksKeysItDoesNotKeep_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("grant id missing") << "id" << kAbsent;
    QTest::newRow("grant id a number") << "id" << QJsonValue(7);
    QTest::newRow("granter a number") << "granted_by" << QJsonValue(7);
    QTest::newRow("user missing") << "user_id" << kAbsent;
}

void ModelsProgrammeTest::orgAdminChecksKeysItDoesNotKeep()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    // The base row has no granted_by, so for that case with() adds a key where the others replace
    // or remove one.
    const QJsonObject row = parse(R"({"id": "g-1", "org_id": "org-1", "user_id": "p-2"})");
    QVERIFY_THROWS_EXCEPTION(FormatError, OrgAdmin::fromRow(with(row, key, value)));
}

// Follows one reply into its organisation, admins, cohorts and counts. Fractions are cut, not
// rounded: 12.9 members become 12 and 21.5 sessions become 21, where rounding would give 13 and
// 22.
void ModelsProgrammeTest::overviewReadsAdminsCohortsAndCountsCutToWholeNumbers()
{
    const OrgOverview o = OrgOverview::fromJson(parse(kOverviewReply));
    QCOMPARE(o.organisation.id, QStringLiteral("org-1"));
    QCOMPARE(o.organisation.slug, QStringLiteral("code-bridge"));
    // The reply has no active flag for the organisation, so this is the default.
    QCOMPARE(o.organisation.isActive, true);

    QCOMPARE(o.admins.size(), 2);
    QCOMPARE(o.admins[0].id, QStringLiteral("p-1"));
    QCOMPARE(o.admins[0].name, QStringLiteral("Ayanda Dube"));
    // The stored role is in capitals, ADMIN, and lower case is refused in the rejection table.
    QCOMPARE(o.admins[0].role, UserRole::admin);
    // A photo address of null is the same as none.
    QCOMPARE(o.admins[0].photoUrl, std::nullopt);
    QCOMPARE(o.admins[1].role, UserRole::mentor);
    QCOMPARE(o.admins[1].photoUrl, std::optional(QStringLiteral("cdn.example/p2.png")));

    QCOMPARE(o.cohorts.size(), 1);
    QCOMPARE(o.cohorts[0].cohort.id, QStringLiteral("coh-1"));
    QCOMPARE(o.cohorts[0].memberCount, 12);
    QCOMPARE(o.cohorts[0].assignmentCount, 4);

    QCOMPARE(o.stats.totalSessions, 30);
    QCOMPARE(o.stats.completedSessions, 21);
    QCOMPARE(o.stats.mentorCount, 5);
    QCOMPARE(o.stats.menteeCount, 14);
}

// The fixture's cohort entry has no org_id, so the value must come from the enclosing
// organisation.
void ModelsProgrammeTest::overviewCohortsTakeTheOrganisationsId()
{
    QJsonObject reply = parse(kOverviewReply);
    QCOMPARE(OrgOverview::fromJson(reply).cohorts[0].cohort.orgId, QStringLiteral("org-1"));

    // An entry naming another organisation is still listed under this one.
    QJsonArray cohorts = reply.value(QStringLiteral("cohorts")).toArray();
    // toArray() and toObject() give copies. The changed entry therefore has to go back into the
    // array and the array back into the reply, or the second reading would see the old list.
    QJsonObject entry = cohorts[0].toObject();
    entry.insert(QStringLiteral("org_id"), QStringLiteral("org-9"));
    cohorts[0] = entry;
    reply.insert(QStringLiteral("cohorts"), cohorts);
    QCOMPARE(OrgOverview::fromJson(reply).cohorts[0].cohort.orgId, QStringLiteral("org-1"));
}

// The admins key is removed and the cohorts key is null; both read as an empty list and not as an
// error.
void ModelsProgrammeTest::overviewWithoutListsHasEmptyLists()
{
    QJsonObject reply = parse(kOverviewReply);
    reply.remove(QStringLiteral("admins"));
    reply.insert(QStringLiteral("cohorts"), QJsonValue(QJsonValue::Null));
    const OrgOverview o = OrgOverview::fromJson(reply);
    QVERIFY(o.admins.isEmpty());
    QVERIFY(o.cohorts.isEmpty());
}

// This table holds whole replies and not a key with a value, because several cases lie inside
// stats or inside a list entry.
void ModelsProgrammeTest::overviewRejectsBadReplies_data()
{
    QTest::addColumn<QJsonObject>("reply");
    const QJsonObject good = parse(kOverviewReply);
    // The rows change copies of this object and put them back into good, so neither is altered
    // from one row to the next.
    QJsonObject stats = good.value(QStringLiteral("stats")).toObject();

    QTest::newRow("no stats") << with(good, QStringLiteral("stats"), kAbsent);
    QTest::newRow("stats a list") << with(good, QStringLiteral("stats"), QJsonArray {});
    QTest::newRow("stats count missing") << with(
        good, QStringLiteral("stats"), with(stats, QStringLiteral("mentee_count"), kAbsent));
    QTest::newRow("stats count a text") << with(good, QStringLiteral("stats"),
        with(stats, QStringLiteral("total_sessions"), QJsonValue("30")));
    QTest::newRow("no organisation id") << with(good, QStringLiteral("id"), kAbsent);
    QTest::newRow("admins not a list") << with(good, QStringLiteral("admins"), QJsonValue("x"));
    // The entry is complete apart from the spelling of the role, so nothing else in it can cause
    // the error.
    QTest::newRow("admin role in lower case") << with(good, QStringLiteral("admins"),
        QJsonArray { parse(R"({"id": "p-1", "name": "A", "role": "admin"})") });
    QTest::newRow("admin without role") << with(
        good, QStringLiteral("admins"), QJsonArray { parse(R"({"id": "p-1", "name": "A"})") });
    // The id, name and assignment count are present, which leaves the member count as the one
    // thing lacking. Unlike an outcome's position, a count has no default.
    QTest::newRow("cohort without member count") << with(good, QStringLiteral("cohorts"),
        QJsonArray { parse(R"({"id": "c", "name": "C", "assignment_count": 1})") });
    QTest::newRow("cohort entry not a map")
        << with(good, QStringLiteral("cohorts"), QJsonArray { QJsonValue("c") });
}

// One refused entry in a list refuses the overview as a whole; no partial result is returned.
void ModelsProgrammeTest::overviewRejectsBadReplies()
{
    QFETCH(QJsonObject, reply);
    QVERIFY_THROWS_EXCEPTION(FormatError, OrgOverview::fromJson(reply));
}

// Start and end are calendar dates without a time, while created_at is a moment in UTC.
void ModelsProgrammeTest::cohortReadsCalendarDates()
{
    const Cohort c = Cohort::fromRow(parse(kCohortRow));
    QCOMPARE(c.id, QStringLiteral("coh-1"));
    QCOMPARE(c.orgId, QStringLiteral("org-1"));
    QCOMPARE(c.name, QStringLiteral("2026 Intake"));
    QCOMPARE(c.description, std::optional(QStringLiteral("First year")));
    QCOMPARE(c.startDate, std::optional(QDate(2026, 1, 12)));
    QCOMPARE(c.endDate, std::optional(QDate(2026, 6, 30)));
    QCOMPARE(c.isActive, false);
    QCOMPARE(c.createdAt, std::optional(utc(2025, 12, 1, 10)));

    // A date-time with a zone keeps the calendar date of its own zone's reading.
    const Cohort timed = Cohort::fromRow(
        with(parse(kCohortRow), QStringLiteral("start_date"), "2026-01-12T21:00:00Z"));
    // 21:00 UTC on the 12th is already the 13th at an offset of three hours or more. Converting to
    // local time before taking the date would give the wrong day on a machine in such a zone, and
    // only there.
    QCOMPARE(timed.startDate, std::optional(QDate(2026, 1, 12)));
}

// The start date is null and the end date is left out, so both forms of a missing date are tested
// in one row.
void ModelsProgrammeTest::cohortWithoutOptionalKeysIsActiveAndUndated()
{
    const Cohort c = Cohort::fromRow(parse(R"({"id": "c", "org_id": "o", "name": "N",
                                                "start_date": null})"));
    QCOMPARE(c.isActive, true);
    QCOMPARE(c.description, std::nullopt);
    QCOMPARE(c.startDate, std::nullopt);
    QCOMPARE(c.endDate, std::nullopt);
    QCOMPARE(c.createdAt, std::nullopt);
}

// Optional keys are optional only by absence or null. The number 20260630 looks like a date but is
// refused because dates must be texts, and "12 Jan 2026" is refused for its format.
void ModelsProgrammeTest::cohortRejectsMistypedKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("owner missing") << "org_id" << kAbsent;
    QTest::newRow("description a number") << "description" << QJsonValue(1);
    QTest::newRow("start date not a date") << "start_date" << QJsonValue("12 Jan 2026");
    QTest::newRow("end date a number") << "end_date" << QJsonValue(20260630);
    QTest::newRow("creator a number") << "created_by" << QJsonValue(1);
    QTest::newRow("update time not a time") << "updated_at" << QJsonValue("soon");
}

// An organisation id is required here, in contrast to the cohorts in an overview, which get theirs
// from the enclosing reply.
void ModelsProgrammeTest::cohortRejectsMistypedKeys()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QVERIFY_THROWS_EXCEPTION(FormatError, Cohort::fromRow(with(parse(kCohortRow), key, value)));
}

// The reads column decides whether a row expects a value or an exception. Rows that must fail
// still fill the expected column, since each row needs a value for every column; that value is not
// looked at.
void ModelsProgrammeTest::memberRoleMustBeTheStoredText_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<CohortRole>("expected");
    QTest::newRow("MENTOR") << "MENTOR" << true << CohortRole::mentor;
    QTest::newRow("MENTEE") << "MENTEE" << true << CohortRole::mentee;
    QTest::newRow("lower case mentor") << "mentor" << false << CohortRole::mentor;
    // Role texts are not trimmed, so one leading space is enough to fail.
    QTest::newRow("padded") << " MENTEE" << false << CohortRole::mentee;
    // ADMIN is a valid role for a person in an overview, but not for a cohort member.
    QTest::newRow("ADMIN") << "ADMIN" << false << CohortRole::mentor;
}

void ModelsProgrammeTest::memberRoleMustBeTheStoredText()
{
    QFETCH(QString, role);
    QFETCH(bool, reads);
    QFETCH(CohortRole, expected);
    // The base row has no role, and the table's text is added to it. Everything else the reader
    // needs is present, so success depends on the role alone.
    const QJsonObject row
        = with(parse(R"({"id": "m-1", "cohort_id": "coh-1", "profile_id": "p-2"})"),
            QStringLiteral("member_role"), role);
    // Both macros expand to a single statement, so they can stand in an if and else without
    // braces.
    if (reads)
        QCOMPARE(CohortMember::fromRow(row).memberRole, expected);
    else
        QVERIFY_THROWS_EXCEPTION(FormatError, CohortMember::fromRow(row));
}

// Reads one full row, then varies a single key at a time from that same row, which with() leaves
// unchanged.
void ModelsProgrammeTest::memberReadsLimitAndRejectsMistypedKeys()
{
    const QJsonObject row = parse(R"({"id": "m-1", "cohort_id": "coh-1", "profile_id": "p-2",
        "member_role": "MENTOR", "max_mentees": 3, "added_at": "2026-01-01T00:00:00Z",
        "added_by": "p-1"})");
    const CohortMember m = CohortMember::fromRow(row);
    QCOMPARE(m.id, QStringLiteral("m-1"));
    QCOMPARE(m.cohortId, QStringLiteral("coh-1"));
    QCOMPARE(m.profileId, QStringLiteral("p-2"));
    // The type is spelled out because std::optional(3) would hold an int and not match the field.
    QCOMPARE(m.maxMentees, std::optional<qint64>(3));
    QCOMPARE(m.addedAt, std::optional(utc(2026, 1, 1)));
    QCOMPARE(CohortMember::fromRow(with(row, QStringLiteral("max_mentees"), kAbsent)).maxMentees,
        std::nullopt);

    // The mentee limit is an integer, not any number.
    QVERIFY_THROWS_EXCEPTION(
        FormatError, CohortMember::fromRow(with(row, QStringLiteral("max_mentees"), 2.5)));
    // Who added the member is not compared above, but a number in its place still refuses the row.
    QVERIFY_THROWS_EXCEPTION(
        FormatError, CohortMember::fromRow(with(row, QStringLiteral("added_by"), 5)));
}

// The two member ids and the two person ids are different things. The fixture gives all four
// distinct values, so a mix-up between them would show.
void ModelsProgrammeTest::assignmentReadsTheMatch()
{
    const CohortAssignment a = CohortAssignment::fromRow(parse(R"({"id": "a-1",
        "cohort_id": "coh-1", "mentor_member_id": "m-1", "mentee_member_id": "m-2",
        "mentor_id": "p-2", "mentee_id": "p-7", "assigned_by": "p-1"})"));
    QCOMPARE(a.id, QStringLiteral("a-1"));
    QCOMPARE(a.cohortId, QStringLiteral("coh-1"));
    QCOMPARE(a.mentorMemberId, QStringLiteral("m-1"));
    QCOMPARE(a.menteeMemberId, QStringLiteral("m-2"));
    QCOMPARE(a.mentorId, QStringLiteral("p-2"));
    QCOMPARE(a.menteeId, QStringLiteral("p-7"));
    QCOMPARE(a.createdAt, std::nullopt);
}

// The creation time and the assigner may be left out, yet a wrong type in either is refused. The
// member and person ids are checked as required texts.
void ModelsProgrammeTest::assignmentRejectsMistypedKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("mentee member missing") << "mentee_member_id" << kAbsent;
    QTest::newRow("mentor a number") << "mentor_id" << QJsonValue(2);
    QTest::newRow("assigner a number") << "assigned_by" << QJsonValue(1);
    QTest::newRow("creation time not a time") << "created_at" << QJsonValue("now");
}

void ModelsProgrammeTest::assignmentRejectsMistypedKeys()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    // Leaves out assigned_by and created_at, which shows up in two of the table's rows: there
    // with() adds the mistyped key instead of replacing one.
    const QJsonObject row = parse(R"({"id": "a-1", "cohort_id": "coh-1",
        "mentor_member_id": "m-1", "mentee_member_id": "m-2", "mentor_id": "p-2",
        "mentee_id": "p-7"})");
    QVERIFY_THROWS_EXCEPTION(FormatError, CohortAssignment::fromRow(with(row, key, value)));
}

// The rate 66.7 becomes 66, where rounding would give 67. The remaining counts in the reply are
// covered by the table that follows.
void ModelsProgrammeTest::cohortStatsCutsTheCompletionRate()
{
    const CohortStats s = CohortStats::fromJson(parse(kCohortStatsReply));
    QCOMPARE(s.mentorCount, 3);
    QCOMPARE(s.menteeCount, 9);
    QCOMPARE(s.totalAssignments, 7);
    QCOMPARE(s.completionRate, 66);
    QCOMPARE(s.menteesWithNoSessions.size(), 1);
    QCOMPARE(s.menteesWithNoSessions[0].id, QStringLiteral("p-7"));
    QCOMPARE(s.menteesWithNoSessions[0].name, QStringLiteral("Thabo Nkosi"));
    QCOMPARE(s.menteesWithNoSessions[0].institution, std::optional(QStringLiteral("Wits")));
}

// Builds two rows for each of nine keys, one with the key removed and one with the text "1", which
// makes 18. Together with the person without a name there are 19.
void ModelsProgrammeTest::cohortStatsNeedsEveryCount_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    for (const char *key :
        { "mentor_count", "mentee_count", "total_assignments", "completion_rate", "total_members",
            "unassigned_mentees", "total_sessions", "completed_sessions", "pending_sessions" }) {
        // addRow() formats the name like printf, so a failure reports which key it was. newRow()
        // takes its text as it is.
        QTest::addRow("%s missing", key) << QString::fromLatin1(key) << kAbsent;
        QTest::addRow("%s a text", key) << QString::fromLatin1(key) << QJsonValue("1");
    }
    // The list itself may be absent, but an entry in it must be complete.
    QTest::newRow("person without name")
        << "mentees_with_no_sessions" << QJsonValue(QJsonArray { parse(R"({"id": "p"})") });
}

// A number written as a text is refused and not converted, so "1" fails just as a missing count
// does.
void ModelsProgrammeTest::cohortStatsNeedsEveryCount()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QVERIFY_THROWS_EXCEPTION(
        FormatError, CohortStats::fromJson(with(parse(kCohortStatsReply), key, value)));
}

// Counts are required but this list is not: without it the reply still reads, with no mentees in
// the list.
void ModelsProgrammeTest::cohortStatsWithoutMenteeListHasNone()
{
    const QJsonObject reply
        = with(parse(kCohortStatsReply), QStringLiteral("mentees_with_no_sessions"), kAbsent);
    QVERIFY(CohortStats::fromJson(reply).menteesWithNoSessions.isEmpty());
}

// Compares all nine fields. The update time checks that one microsecond is kept.
void ModelsProgrammeTest::outcomeReadsEveryKey()
{
    const CohortOutcome o = sampleOutcome();
    QCOMPARE(o.id, QStringLiteral("out-1"));
    QCOMPARE(o.cohortId, QStringLiteral("coh-1"));
    QCOMPARE(o.title, QStringLiteral("Communicates clearly"));
    QCOMPARE(o.description, std::optional(QStringLiteral("Explains technical work.")));
    QCOMPARE(o.position, 2);
    QCOMPARE(o.isActive, false);
    QCOMPARE(o.createdBy, std::optional(QStringLiteral("p-2")));
    QCOMPARE(o.createdAt, std::optional(utc(2025, 10, 1, 9)));
    QCOMPARE(o.updatedAt, std::optional(utc(2025, 10, 2, 9).addMicros(1)));

    // A position is any number, cut to its whole part.
    QCOMPARE(
        CohortOutcome::fromRow(with(parse(kOutcomeRow), QStringLiteral("position"), 4.9)).position,
        4);
    // A fraction is cut, but a number in quotes is refused, so the rule accepts any number and no
    // text.
    QVERIFY_THROWS_EXCEPTION(FormatError,
        CohortOutcome::fromRow(with(parse(kOutcomeRow), QStringLiteral("position"), "1")));
}

// The id, cohort and title alone make a valid outcome.
void ModelsProgrammeTest::outcomeWithoutPositionAndFlagIsFirstAndActive()
{
    const CohortOutcome o
        = CohortOutcome::fromRow(parse(R"({"id": "out-9", "cohort_id": "coh-1", "title": "T"})"));
    QCOMPARE(o.position, 0);
    QCOMPARE(o.isActive, true);
    QCOMPARE(o.description, std::nullopt);
    QCOMPARE(o.createdBy, std::nullopt);
}

// Compares bytes, so the order of keys is part of the contract. A QJsonObject would sort them and
// put cohort_id first, so toRow() returns a value that keeps its own order.
void ModelsProgrammeTest::outcomeRowHasNineKeysInOrder()
{
    QCOMPARE(sampleOutcome().toRow().toJson(),
        QByteArray(R"({"id":"out-1","cohort_id":"coh-1","title":"Communicates clearly",)"
                   R"("description":"Explains technical work.","position":2,)"
                   R"("is_active":false,"created_by":"p-2",)"
                   R"("created_at":"2025-10-01T09:00:00.000Z",)"
                   R"("updated_at":"2025-10-02T09:00:00.000001Z"})"));

    // A bare outcome still writes nine keys. Fields without a value become null, while position
    // and flag are written with their defaults 0 and true.
    const CohortOutcome bare
        = CohortOutcome::fromRow(parse(R"({"id": "out-9", "cohort_id": "coh-1", "title": "T"})"));
    QCOMPARE(bare.toRow().toJson(),
        QByteArray(R"({"id":"out-9","cohort_id":"coh-1","title":"T","description":null,)"
                   R"("position":0,"is_active":true,"created_by":null,"created_at":null,)"
                   R"("updated_at":null})"));
}

// Comparing the two written rows covers the nine keys in one step. The order lost in toObject()
// does not matter, as reading goes by key and toRow() restores it.
void ModelsProgrammeTest::outcomeRowReadsBackToTheSameOutcome()
{
    const CohortOutcome o = sampleOutcome();
    const CohortOutcome back = CohortOutcome::fromRow(o.toRow().toObject());
    QCOMPARE(back.toRow().toJson(), o.toRow().toJson());
}

// copyWith() takes a set of changes in which unnamed members mean keep. The position goes from 2
// to 0, which shows that a given zero is told apart from no value given.
void ModelsProgrammeTest::outcomeCopyChangesOnlyGivenFields()
{
    const CohortOutcome o = sampleOutcome();
    const Instant later = utc(2026, 2, 1, 8);
    const CohortOutcome moved = o.copyWith({ .position = 0, .updatedAt = later });
    QCOMPARE(moved.position, 0);
    QCOMPARE(moved.updatedAt, std::optional(later));
    QCOMPARE(moved.title, o.title);
    QCOMPARE(moved.description, o.description);
    // The flag was not named, so it stays false; falling back to the default would turn it to
    // true.
    QCOMPARE(moved.isActive, false);

    // The reverse case: title and flag change, and the position and update time stay. A copy does
    // not move updatedAt by itself, so the caller has to pass a new time.
    const CohortOutcome renamed
        = o.copyWith({ .title = QStringLiteral("Speaks clearly"), .isActive = true });
    QCOMPARE(renamed.title, QStringLiteral("Speaks clearly"));
    QCOMPARE(renamed.isActive, true);
    QCOMPARE(renamed.position, 2);
    QCOMPARE(renamed.id, o.id);
    QCOMPARE(renamed.cohortId, o.cohortId);
    QCOMPARE(renamed.createdBy, o.createdBy);
    QCOMPARE(renamed.createdAt, o.createdAt);
    QCOMPARE(renamed.updatedAt, o.updatedAt);
}

// An absent description in the changes means keep, so it cannot also mean remove. That is why
// there is a separate clearDescription flag.
void ModelsProgrammeTest::outcomeCopyKeepsDescriptionUnlessCleared()
{
    const CohortOutcome o = sampleOutcome();
    QCOMPARE(o.copyWith({}).description, o.description);
    QCOMPARE(o.copyWith({ .description = QStringLiteral("New") }).description,
        std::optional(QStringLiteral("New")));
    // An emptied editor field must really remove the stored text.
    QCOMPARE(o.copyWith({ .clearDescription = true }).description, std::nullopt);
    // When a new text and the flag are both given, the flag wins and the description ends up
    // empty.
    QCOMPARE(
        o.copyWith({ .description = QStringLiteral("New"), .clearDescription = true }).description,
        std::nullopt);
}

// 11:30 at +02:00 is 09:30 in UTC. The outcomes keep the order of the list in the reply, and
// position 3.7 is cut to 3.
void ModelsProgrammeTest::sessionLogReadsOutcomesInOrder()
{
    const SessionLog l = SessionLog::fromJson(parse(kSessionLogReply));
    QCOMPARE(l.id, QStringLiteral("log-1"));
    QCOMPARE(l.sessionId, QStringLiteral("s-1"));
    QCOMPARE(l.cohortId, std::optional(QStringLiteral("coh-1")));
    QCOMPARE(l.mentorId, QStringLiteral("p-2"));
    QCOMPARE(l.menteeId, QStringLiteral("p-7"));
    QCOMPARE(l.summary, QStringLiteral("Mock interview and feedback."));
    QCOMPARE(l.mentorSignedAt, utc(2026, 1, 6, 9, 30));
    // Null is accepted for the confirmation but not for the signing time, which the rejection
    // table tests.
    QCOMPARE(l.menteeConfirmedAt, std::nullopt);
    QCOMPARE(l.outcomes.size(), 2);
    QCOMPARE(l.outcomes[0].id, QStringLiteral("out-1"));
    QCOMPARE(l.outcomes[0].isActive, true);
    QCOMPARE(l.outcomes[1].title, QStringLiteral("Presents to a panel"));
    QCOMPARE(l.outcomes[1].position, 3);
    QCOMPARE(l.outcomes[1].isActive, false);
}

// The cohort id is optional, unlike the session, mentor and mentee ids, so the log still reads
// when it is removed.
void ModelsProgrammeTest::sessionLogWithoutOutcomesHasNone()
{
    QJsonObject reply = with(parse(kSessionLogReply), QStringLiteral("outcomes"), kAbsent);
    reply.remove(QStringLiteral("cohort_id"));
    const SessionLog l = SessionLog::fromJson(reply);
    QVERIFY(l.outcomes.isEmpty());
    QCOMPARE(l.cohortId, std::nullopt);

    // A logged outcome without position and flag is first and active.
    reply.insert(QStringLiteral("outcomes"), QJsonArray { parse(R"({"id": "o", "title": "T"})") });
    // Reads the same changed reply again, now with one minimal outcome, which shows that an
    // outcome needs no more than id and title.
    const SessionLog one = SessionLog::fromJson(reply);
    QCOMPARE(one.outcomes[0].position, 0);
    QCOMPARE(one.outcomes[0].isActive, true);
}

// The signing time gets three rows, absent, null and malformed, because a log without it is not
// valid. The confirmation and the cohort id may be absent, so for them a wrong type is tested.
void ModelsProgrammeTest::sessionLogRejectsBadReplies_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("no signing time") << "mentor_signed_at" << kAbsent;
    QTest::newRow("signing time null") << "mentor_signed_at" << QJsonValue(QJsonValue::Null);
    QTest::newRow("signing time not a time") << "mentor_signed_at" << QJsonValue("06/01/2026");
    QTest::newRow("confirmation a number") << "mentee_confirmed_at" << QJsonValue(1);
    QTest::newRow("no summary") << "summary" << kAbsent;
    QTest::newRow("no session id") << "session_id" << kAbsent;
    QTest::newRow("cohort a number") << "cohort_id" << QJsonValue(1);
    QTest::newRow("outcomes a map") << "outcomes" << QJsonValue(QJsonObject {});
    QTest::newRow("outcome without title")
        << "outcomes" << QJsonValue(QJsonArray { parse(R"({"id": "o"})") });
    // One bad entry refuses the log as a whole, even when its id and title are fine.
    QTest::newRow("outcome flag a text")
        << "outcomes"
        << QJsonValue(QJsonArray { parse(R"({"id": "o", "title": "T", "is_active": "no"})") });
}

void ModelsProgrammeTest::sessionLogRejectsBadReplies()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QVERIFY_THROWS_EXCEPTION(
        FormatError, SessionLog::fromJson(with(parse(kSessionLogReply), key, value)));
}

// Logged outcomes are written here with position and flag, so the values 3 and false survive a
// round trip. The signing time is written in UTC, whatever offset it was read with.
void ModelsProgrammeTest::sessionLogWritesNineKeysInOrder()
{
    const SessionLog l = SessionLog::fromJson(parse(kSessionLogReply));
    QCOMPARE(l.toJson().toJson(),
        QByteArray(R"({"id":"log-1","session_id":"s-1","cohort_id":"coh-1",)"
                   R"("mentor_id":"p-2","mentee_id":"p-7",)"
                   R"("summary":"Mock interview and feedback.",)"
                   R"("mentor_signed_at":"2026-01-06T09:30:00.000Z",)"
                   R"("mentee_confirmed_at":null,"outcomes":[)"
                   R"({"id":"out-1","title":"Communicates clearly","position":0,)"
                   R"("is_active":true},)"
                   R"({"id":"out-4","title":"Presents to a panel","position":3,)"
                   R"("is_active":false}]})"));

    // The first writing already has UTC times and whole positions, so a second round changes
    // nothing.
    const SessionLog back = SessionLog::fromJson(l.toJson().toObject());
    QCOMPARE(back.toJson().toJson(), l.toJson().toJson());
}

// Two copies are made from the same log, and copyWith() leaves that log as it was. The first sets
// the confirmation alone and must keep summary, signing time and both outcomes.
void ModelsProgrammeTest::sessionLogCopyKeepsIds()
{
    const SessionLog l = SessionLog::fromJson(parse(kSessionLogReply));
    const Instant confirmed = utc(2026, 1, 7, 8);
    const SessionLog c = l.copyWith({ .menteeConfirmedAt = confirmed });
    QCOMPARE(c.menteeConfirmedAt, std::optional(confirmed));
    QCOMPARE(c.summary, l.summary);
    QCOMPARE(c.mentorSignedAt, l.mentorSignedAt);
    QCOMPARE(c.outcomes.size(), 2);

    // An empty list that is given replaces the outcomes, which differs from not naming them, as in
    // the first copy.
    const SessionLog e = l.copyWith({ .summary = QStringLiteral("Second pass at the CV."),
        .mentorSignedAt = confirmed,
        .outcomes = QList<LoggedOutcome> {} });
    QCOMPARE(e.summary, QStringLiteral("Second pass at the CV."));
    QCOMPARE(e.mentorSignedAt, confirmed);
    QVERIFY(e.outcomes.isEmpty());
    // This copy comes from l and not from c, so the confirmation set above is not in it.
    QCOMPARE(e.menteeConfirmedAt, std::nullopt);
    QCOMPARE(e.id, l.id);
    QCOMPARE(e.sessionId, l.sessionId);
    QCOMPARE(e.cohortId, l.cohortId);
    QCOMPARE(e.mentorId, l.mentorId);
    QCOMPARE(e.menteeId, l.menteeId);
}

// Metadata is kept as a map of free content. The action is compared as plain text, with no
// conversion to an enumerator.
void ModelsProgrammeTest::auditEntryReadsMetadata()
{
    const AuditLogEntry e = AuditLogEntry::fromRow(parse(kAuditRow));
    QCOMPARE(e.id, QStringLiteral("aud-1"));
    QCOMPARE(e.adminId, std::optional(QStringLiteral("p-1")));
    QCOMPARE(e.targetUserId, std::optional(QStringLiteral("p-2")));
    QCOMPARE(e.action, QStringLiteral("mentor_rejected"));
    QCOMPARE(e.metadata.size(), 2);
    QCOMPARE(
        e.metadata.value(QStringLiteral("previous_status")).toString(), QStringLiteral("pending"));
    QCOMPARE(e.metadata.value(QStringLiteral("reason")).toString(),
        QStringLiteral("Incomplete profile"));
    QCOMPARE(e.createdAt, utc(2026, 1, 5, 12));
}

// The admin and the target may both be absent. Metadata is first left out and then null, and gives
// an empty map both times.
void ModelsProgrammeTest::auditEntryWithoutMetadataHasEmptyMap()
{
    QJsonObject row = parse(R"({"id": "aud-2", "action": "user_suspended",
                               "created_at": "2026-01-05T12:00:00Z"})");
    const AuditLogEntry e = AuditLogEntry::fromRow(row);
    QVERIFY(e.metadata.isEmpty());
    QCOMPARE(e.adminId, std::nullopt);
    QCOMPARE(e.targetUserId, std::nullopt);
    row.insert(QStringLiteral("metadata"), QJsonValue(QJsonValue::Null));
    QVERIFY(AuditLogEntry::fromRow(row).metadata.isEmpty());
}

// Metadata must be an object: the text "{}" is refused although it would parse as one. The two
// names are checked even though the reading test does not compare them.
void ModelsProgrammeTest::auditEntryRejectsBadRows_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("no time") << "created_at" << kAbsent;
    QTest::newRow("time not a time") << "created_at" << QJsonValue("Monday");
    QTest::newRow("no action") << "action" << kAbsent;
    QTest::newRow("metadata a list") << "metadata" << QJsonValue(QJsonArray { "a" });
    QTest::newRow("metadata a text") << "metadata" << QJsonValue("{}");
    QTest::newRow("admin a number") << "admin_id" << QJsonValue(1);
    QTest::newRow("admin name a number") << "admin_name" << QJsonValue(1);
    QTest::newRow("target name a flag") << "target_name" << QJsonValue(false);
}

void ModelsProgrammeTest::auditEntryRejectsBadRows()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    // Id, action and time are required; the other keys in the row may be left out, but a mistyped
    // one stops the reading.
    QVERIFY_THROWS_EXCEPTION(
        FormatError, AuditLogEntry::fromRow(with(parse(kAuditRow), key, value)));
}

// One row for each status. Created and added are counted on their own, while invalid and failed
// together form the problem count of 2. The total 4.0 reads as 4.
void ModelsProgrammeTest::importResultCountsRowsByStatus()
{
    // Errors are left out in the first row and an empty list in the second, and both are accepted.
    // The third row's email "c" reads as well, so the reader checks that it is a text and not its
    // form.
    const CsvImportResult r = CsvImportResult::fromJson(parse(R"({
        "imported": true, "total_rows": 4.0,
        "rows": [
            {"row": 1, "email": "a@example.com", "status": "created"},
            {"row": 2, "email": "b@example.com", "status": "added", "errors": []},
            {"row": 3, "email": "c", "status": "invalid",
             "errors": ["Enter a valid email address."]},
            {"row": 4, "email": "d@example.com", "status": "failed", "errors": ["x", "y"]}
        ]})"));
    QCOMPARE(r.imported, true);
    QCOMPARE(r.totalRows, 4);
    QCOMPARE(r.rows.size(), 4);
    QCOMPARE(r.createdCount(), 1);
    QCOMPARE(r.addedCount(), 1);
    QCOMPARE(r.problemCount(), 2);
    QCOMPARE(r.rows[2].errors, QStringList { QStringLiteral("Enter a valid email address.") });
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // The single-entry list above has no such comma.
    QCOMPARE(r.rows[3].errors, (QStringList { QStringLiteral("x"), QStringLiteral("y") }));
    QCOMPARE(r.rows[3].row, 4);

    // Without a rows key the list is empty and the problem count is 0.
    const CsvImportResult none = CsvImportResult::fromJson(parse(R"({"imported": false,
                                                                     "total_rows": 0})"));
    QVERIFY(none.rows.isEmpty());
    QCOMPARE(none.problemCount(), 0);
}

// The address is a plain text and not an optional, so a row without one is still valid. The row
// number 2.6 is cut to 2.
void ModelsProgrammeTest::rowResultWithoutEmailHasEmptyText()
{
    const CsvRowResult r = CsvRowResult::fromJson(parse(R"({"row": 2.6, "status": "invalid"})"));
    QCOMPARE(r.row, 2);
    QCOMPARE(r.email, QString(""));
    QVERIFY(r.errors.isEmpty());
}

// Whole replies are given as bytes, since most cases lie inside a row. They are wrapped in
// QByteArray because a bare C string would be stored as a QString and not match the column.
void ModelsProgrammeTest::importResultRejectsBadReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("no imported flag") << QByteArray(R"({"total_rows": 0})");
    QTest::newRow("imported a count") << QByteArray(R"({"imported": 3, "total_rows": 3})");
    QTest::newRow("no row total") << QByteArray(R"({"imported": true})");
    // Status texts are compared exactly, so CREATED is refused where created reads.
    QTest::newRow("unknown row status") << QByteArray(R"({"imported": true, "total_rows": 1,
                             "rows": [{"row": 1, "status": "CREATED"}]})");
    QTest::newRow("row without number")
        << QByteArray(R"({"imported": true, "total_rows": 1, "rows": [{"status": "added"}]})");
    // The first error is a valid text and the second is a number, which shows that each entry is
    // checked and not just the first.
    QTest::newRow("error entry not a text") << QByteArray(R"({"imported": false, "total_rows": 1,
                             "rows": [{"row": 1, "status": "invalid", "errors": ["a", 2]}]})");
    QTest::newRow("email a number") << QByteArray(R"({"imported": true, "total_rows": 1,
                             "rows": [{"row": 1, "status": "added", "email": 5}]})");
}

void ModelsProgrammeTest::importResultRejectsBadReplies()
{
    QFETCH(QByteArray, reply);
    // parse() takes a C string here, so the bytes are passed on with constData(). The texts must
    // be valid JSON: a syntax error would end the program and not count as a refusal.
    QVERIFY_THROWS_EXCEPTION(FormatError, CsvImportResult::fromJson(parse(reply.constData())));
}

// A QCoreApplication is enough, as the records need no windows.
QTEST_GUILESS_MAIN(ModelsProgrammeTest)
#include "tst_models_programme.moc"
