/*
 * Checks how JSON report replies are read into typed values and how a malformed reply is refused.
 * Replies come from fixture files or short inline texts; both pass through one strict parser, and
 * the resulting object goes to a fromJson reader whose fields are then compared. The tests share
 * no mutable state, so their order does not matter. Missing optional lists and counts read as
 * empty or zero, while a missing required object or a count of the wrong type must throw
 * FormatError. At-risk mentees are also written back to JSON, to check the exact text and the
 * round trip.
 */
#include "enums.h"
#include "failures.h"
#include "instant.h"
#include "models_reports.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Accepts only text whose top level is an object; an array fails even when its syntax is valid. A
// bad input is a mistake in the test itself, so qFatal ends the whole program instead of failing
// one test. QCOMPARE and QVERIFY would not compile here, because they leave the function with a
// bare return.
QJsonObject parsed(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("Broken fixture: %s", qPrintable(error.errorString()));
    return document.object();
}

// A canned backend reply from fixtures/reports next to this file.
QJsonObject fixture(const char *name)
{
    // QFINDTESTDATA searches near the source and build directories, so the test does not depend on
    // the directory it is started from. It gives an empty string when nothing is found, which the
    // next check turns into a fatal error naming the fixture.
    const QString path = QFINDTESTDATA(QStringLiteral("fixtures/reports/") + QLatin1String(name));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) qFatal("Missing fixture %s", name);
    return parsed(file.readAll());
}

// Gives an absent time the text "none", which no ISO time can equal. One text comparison then
// covers both cases, and a failure prints readable values.
QString isoOf(const std::optional<Instant> &instant)
{
    return instant ? instant->toIso() : QStringLiteral("none");
}

// Lists the declared enumerator names, such as requestWaiting, not the stored JSON texts, such as
// request_waiting. Order and repeats are kept, so comparisons on the result also check those.
template<typename E> QStringList namesOf(const QList<E> &values)
{
    QStringList names;
    for (const E value : values)
        names.append(enumName(value));
    return names;
}

// A reply that MenteeProgress::fromJson must accept although its sections are empty. It leaves out
// "scope" and "reasons" on purpose: tests insert those keys into their own parsed copy to vary one
// thing at a time.
const QByteArray kMinimalProgress = R"({"mentee": {"id": "m1", "name": "Lerato"},
  "sessions": {}, "attendance": {}, "north_star": {}, "chat": {}, "help": {}})";

} // namespace

// Qt Test finds the tests through the meta-object, so each must stay a private slot. A slot named
// like another plus _data is not a test itself: it runs first and supplies the rows. Renaming one
// of such a pair without the other breaks the link.
class ModelsReportsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void platformEngagementReadsEveryPart();
    void platformEngagementIgnoresCompletedInWindow();
    void minimalPlatformReplyReadsAsZerosAndEmptyLists();
    void mentorAnalyticsReadsSummaryAndMenteesInOrder();
    void needsAttentionFollowsReasons();
    void menteeProgressReadsEveryPart();
    void platformScopeOnlyForExactText_data();
    void platformScopeOnlyForExactText();
    void countsAreCutTowardZero_data();
    void countsAreCutTowardZero();
    void attentionReasonsSkipUnknownKeepOrder_data();
    void attentionReasonsSkipUnknownKeepOrder();
    void brokenReplyFailsWholeRead_data();
    void brokenReplyFailsWholeRead();
    void atRiskMenteeWritesNullsAndEmptyReasons();
    void atRiskMenteeRoundTripsThroughJson();
};

void ModelsReportsTest::platformEngagementReadsEveryPart()
{
    // The fixture's attendance numbers agree with each other: 8 attended and 2 missed make 10
    // held, and 8 of 10 is 80 percent.
    const PlatformEngagement p = PlatformEngagement::fromJson(fixture("platform_engagement.json"));

    QCOMPARE(p.attendance.held, 10);
    QCOMPARE(p.attendance.attended, 8);
    QCOMPARE(p.attendance.missed, 2);
    // The rate is optional so that "no rate" differs from a rate of 0; the minimal reply below
    // expects no value.
    QCOMPARE(p.attendance.rate, std::optional<qint64>(80));
    QCOMPARE(p.attendance.tracked, 7);
    QCOMPARE(p.attendance.menteeAbsent, 1);
    QCOMPARE(p.attendance.mentorAbsent, 2);
    QCOMPARE(p.attendance.minutes, 480);

    QCOMPARE(p.northStar.target, 3);
    QCOMPARE(p.northStar.windowDays, 90);
    QCOMPARE(p.pairs, 6);
    QCOMPARE(p.pairsMet, 2);

    QCOMPARE(p.waitingRequests, 3);
    QCOMPARE(p.waitingTooLong, 1);
    // The size is checked before first() is called. A failed QCOMPARE returns from the test, so an
    // empty list gives a plain failure instead of an invalid access.
    QCOMPARE(p.staleRequests.size(), 1);
    const StaleRequest &stale = p.staleRequests.first();
    QCOMPARE(stale.requestedAt.toIso(), QStringLiteral("2026-02-27T09:15:00.000Z"));
    QCOMPARE(stale.note, std::optional<QString>(QStringLiteral("Help with my CV")));
    QCOMPARE(stale.mentee.id, QStringLiteral("mentee00-0000-4000-8000-000000000001"));
    QCOMPARE(stale.mentee.name, QStringLiteral("Lerato Mokoena"));
    QCOMPARE(stale.mentor.id, QStringLiteral("mentor00-0000-4000-8000-000000000002"));
    QCOMPARE(stale.mentor.name, QStringLiteral("Sipho Dlamini"));
    QCOMPARE(stale.waitingHours, 52);

    QCOMPARE(p.activeMentees, 14);
    // The count and the list are separate fields of the report, so both are checked.
    QCOMPARE(p.driftingCount, 2);
    QCOMPARE(p.driftingMentees.size(), 2);
    const DriftingMentee &thandi = p.driftingMentees.at(0);
    QCOMPARE(thandi.mentee.name, QStringLiteral("Thandi Nkosi"));
    QCOMPARE(thandi.mentee.photoUrl, std::nullopt);
    // Only id, name and photo are taken for a drifting mentee.
    QCOMPARE(thandi.mentee.institution, std::nullopt);
    QCOMPARE(isoOf(thandi.lastCompletedAt), QStringLiteral("2026-01-10T14:00:00.000Z"));
    QCOMPARE(namesOf(thandi.reasons), QStringList({ "inactive", "requestWaiting" }));
    const DriftingMentee &pieter = p.driftingMentees.at(1);
    QCOMPARE(pieter.mentee.photoUrl,
        std::optional<QString>(QStringLiteral("https://example.org/pieter.png")));
    // This mentee has no completed session, which must stay an absent time and not become some
    // default date.
    QCOMPARE(isoOf(pieter.lastCompletedAt), QStringLiteral("none"));
    QCOMPARE(namesOf(pieter.reasons), QStringList({ "neverBooked" }));

    QCOMPARE(p.mentors.size(), 2);
    const MentorEngagement &sipho = p.mentors.at(0);
    QCOMPARE(sipho.id, QStringLiteral("mentor00-0000-4000-8000-000000000002"));
    QCOMPARE(sipho.name, QStringLiteral("Sipho Dlamini"));
    QCOMPARE(sipho.mentees, 4);
    QCOMPARE(sipho.completed, 9);
    QCOMPARE(sipho.noShow, 1);
    QCOMPARE(sipho.pending, 2);
    QCOMPARE(sipho.waitingTooLong, 1);
    QCOMPARE(isoOf(sipho.lastCompletedAt), QStringLiteral("2026-02-28T14:00:00.000Z"));
    QCOMPARE(sipho.averageRating, std::optional<double>(4.5));
    // A mentor without activity: counts read as 0, but the last time and the average rating have
    // no value, since 0 would look like a real rating.
    const MentorEngagement &naledi = p.mentors.at(1);
    QCOMPARE(naledi.mentees, 0);
    QCOMPARE(naledi.completed, 0);
    QCOMPARE(naledi.lastCompletedAt, std::nullopt);
    QCOMPARE(naledi.averageRating, std::nullopt);

    QCOMPARE(p.weekly.size(), 2);
    QCOMPARE(p.weekly.at(0).weekStart.toIso(), QStringLiteral("2026-02-23T00:00:00.000Z"));
    // A week start is sent as a bare date and must become midnight UTC. Read as local time in a
    // zone two hours ahead, 2 March would turn into 22:00 UTC on 1 March and the week would begin
    // on the wrong day.
    QCOMPARE(p.weekly.at(1).weekStart, Instant::fromUtc(2026, 3, 2));
    QVERIFY(p.weekly.at(1).weekStart.isUtc());
    QCOMPARE(p.weekly.at(0).completed, 3);
    QCOMPARE(p.weekly.at(1).noShow, 1);
}

void ModelsReportsTest::platformEngagementIgnoresCompletedInWindow()
{
    // The reply carries completed_in_window 12; the platform goal never shows one person's count.
    const PlatformEngagement p = PlatformEngagement::fromJson(fixture("platform_engagement.json"));
    QCOMPARE(p.northStar.completedInWindow, 0);
}

// The four objects must be present but may be empty. Lists are looser: "stale" and "mentors" are
// null here, "list" inside "mentees" and "weekly" are absent, and all of them must read as empty
// lists.
void ModelsReportsTest::minimalPlatformReplyReadsAsZerosAndEmptyLists()
{
    const PlatformEngagement p = PlatformEngagement::fromJson(
        parsed(R"({"attendance": {}, "north_star": {}, "help": {"stale": null},
                       "mentees": {}, "mentors": null})"));
    QCOMPARE(p.attendance.held, 0);
    // Unlike the counts around it, a missing rate does not fall back to 0.
    QCOMPARE(p.attendance.rate, std::nullopt);
    QCOMPARE(p.northStar.target, 0);
    QCOMPARE(p.pairs, 0);
    QCOMPARE(p.waitingRequests, 0);
    QVERIFY(p.staleRequests.isEmpty());
    QCOMPARE(p.driftingCount, 0);
    QVERIFY(p.driftingMentees.isEmpty());
    QVERIFY(p.mentors.isEmpty());
    QVERIFY(p.weekly.isEmpty());
}

void ModelsReportsTest::mentorAnalyticsReadsSummaryAndMenteesInOrder()
{
    const MentorAnalytics a = MentorAnalytics::fromJson(fixture("mentor_analytics.json"));

    QCOMPARE(a.summary.mentees, 3);
    QCOMPARE(a.summary.needingAttention, 1);
    QCOMPARE(a.summary.completed, 12);
    QCOMPARE(a.summary.noShow, 1);
    QCOMPARE(a.summary.attendanceRate, std::optional<qint64>(92));
    QCOMPARE(a.summary.minutes, 720);
    QCOMPARE(a.summary.pendingRequests, 2);
    QCOMPARE(a.summary.waitingTooLong, 1);
    QCOMPARE(a.summary.northStarMet, 1);
    QCOMPARE(a.summary.northStarTarget, 3);
    // QCOMPARE on an optional uses plain ==, not the fuzzy comparison it has for bare doubles. The
    // rating must therefore arrive exactly as parsed, with no arithmetic or narrowing to float on
    // the way.
    QCOMPARE(a.summary.averageRating, std::optional<double>(4.67));
    QCOMPARE(a.summary.ratingCount, 9);

    QCOMPARE(a.mentees.size(), 3);
    const MentorMenteeStat &lerato = a.mentees.at(0);
    QCOMPARE(lerato.mentee.id, QStringLiteral("mentee00-0000-4000-8000-000000000001"));
    QCOMPARE(lerato.mentee.name, QStringLiteral("Lerato Mokoena"));
    QCOMPARE(lerato.mentee.photoUrl,
        std::optional<QString>(QStringLiteral("https://example.org/lerato.png")));
    QCOMPARE(lerato.mentee.institution,
        std::optional<QString>(QStringLiteral("University of Cape Town")));
    // A job title in the reply is not part of this summary of the mentee.
    QCOMPARE(lerato.mentee.jobTitle, std::nullopt);
    QCOMPARE(lerato.completed, 5);
    QCOMPARE(lerato.attendanceRate, std::optional<qint64>(100));
    QCOMPARE(isoOf(lerato.lastCompletedAt), QStringLiteral("2026-02-20T09:00:00.000Z"));
    QCOMPARE(isoOf(lerato.nextAt), QStringLiteral("2026-03-05T08:00:00.000Z"));
    QCOMPARE(lerato.inWindow, 3);
    QCOMPARE(lerato.lastNote, std::optional<QString>(QStringLiteral("Mock interview, please")));
    QCOMPARE(lerato.cohortId,
        std::optional<QString>(QStringLiteral("cohort00-0000-4000-8000-000000000001")));

    const MentorMenteeStat &thandi = a.mentees.at(1);
    QCOMPARE(thandi.mentee.name, QStringLiteral("Thandi Nkosi"));
    // No value here, where the mentee above has 100: an unknown rate must not be shown as 0
    // percent.
    QCOMPARE(thandi.attendanceRate, std::nullopt);
    // The repeated missedSession stays in the list; reading neither merges duplicates nor sorts
    // the reasons.
    QCOMPARE(
        namesOf(thandi.reasons), QStringList({ "missedSession", "missedSession", "inactive" }));
    QCOMPARE(a.mentees.at(2).mentee.name, QStringLiteral("Pieter van Wyk"));
}

// The answer depends on the reasons left after reading, so an empty list, an absent key and a list
// of unknown texts must all give false.
void ModelsReportsTest::needsAttentionFollowsReasons()
{
    const MentorAnalytics a = MentorAnalytics::fromJson(fixture("mentor_analytics.json"));
    QVERIFY(!a.mentees.at(0).needsAttention()); // empty list
    QVERIFY(a.mentees.at(1).needsAttention());
    QVERIFY(!a.mentees.at(2).needsAttention()); // no "reasons" key

    // Only unknown reasons: nothing is left, so no attention is needed.
    const MentorMenteeStat unknownOnly = MentorMenteeStat::fromJson(
        parsed(R"({"id": "m1", "name": "Lerato", "reasons": ["on_holiday"]})"));
    QVERIFY(!unknownOnly.needsAttention());
}

// Reads one full reply through the nested sections. The reasons and the scope sit at the top level
// of the result, beside the mentee and not inside it.
void ModelsReportsTest::menteeProgressReadsEveryPart()
{
    const MenteeProgress p = MenteeProgress::fromJson(fixture("mentee_progress.json"));

    QVERIFY(p.platformScope);
    QCOMPARE(p.mentee.id, QStringLiteral("mentee00-0000-4000-8000-000000000001"));
    QCOMPARE(p.mentee.name, QStringLiteral("Lerato Mokoena"));
    QCOMPARE(p.mentee.photoUrl, std::nullopt);
    QCOMPARE(p.mentee.jobTitle, std::optional<QString>(QStringLiteral("Student assistant")));
    // The accented letter checks that text beyond ASCII survives; this source has to stay UTF-8
    // for the literal to match.
    QCOMPARE(p.mentee.company, std::optional<QString>(QStringLiteral("Campus Café")));
    QCOMPARE(p.mentee.institution, std::optional<QString>(QStringLiteral("Wits")));
    QCOMPARE(namesOf(p.reasons), QStringList({ "requestWaiting" }));

    QCOMPARE(p.sessions.completed, 4);
    QCOMPARE(p.sessions.cancelled, 1);
    QCOMPARE(p.sessions.minutes, 240);
    QCOMPARE(isoOf(p.sessions.firstAt), QStringLiteral("2025-11-03T09:00:00.000Z"));
    QCOMPARE(isoOf(p.sessions.lastCompletedAt), QStringLiteral("2026-02-20T09:00:00.000Z"));
    QCOMPARE(isoOf(p.sessions.nextAt), QStringLiteral("none"));

    QCOMPARE(p.attendance.held, 3);
    QCOMPARE(p.attendance.rate, std::optional<qint64>(66));
    QCOMPARE(p.attendance.mentorAbsent, 1);
    QCOMPARE(p.attendance.minutes, 120);

    // Unlike the platform report, the mentee's goal keeps the count in the window.
    QCOMPARE(p.northStar.target, 3);
    QCOMPARE(p.northStar.windowDays, 90);
    QCOMPARE(p.northStar.completedInWindow, 2);

    QCOMPARE(p.chat.menteeMessages, 17);
    QCOMPARE(p.chat.mentorMessages, 11);
    // Microseconds must not be cut to milliseconds. The ISO text has six fraction digits here,
    // while times with whole milliseconds print three, as in the next line.
    QCOMPARE(isoOf(p.chat.lastMenteeMessageAt), QStringLiteral("2026-02-28T19:45:12.345678Z"));
    QCOMPARE(isoOf(p.lastActiveAt), QStringLiteral("2026-03-01T06:30:00.000Z"));

    QCOMPARE(p.help.requests, 6);
    QCOMPARE(p.help.waiting, 1);
    QCOMPARE(p.help.recent.size(), 2);
    const HelpRequest &waiting = p.help.recent.at(0);
    QCOMPARE(waiting.sessionId, QStringLiteral("session0-0000-4000-8000-000000000010"));
    QCOMPARE(waiting.requestedAt.toIso(), QStringLiteral("2026-02-26T08:00:00.000Z"));
    QCOMPARE(waiting.note, std::optional<QString>(QStringLiteral("Interview practice")));
    // The stored status becomes an enum value. An unknown status fails the read, as a row of
    // brokenReplyFailsWholeRead shows, whereas unknown attention reasons are skipped.
    QCOMPARE(waiting.status, SessionStatus::pending);
    QCOMPARE(isoOf(waiting.scheduledAt), QStringLiteral("2026-03-04T13:00:00.000Z"));
    QCOMPARE(waiting.mentorName, std::optional<QString>(QStringLiteral("Sipho Dlamini")));
    QCOMPARE(waiting.waitingHours, std::optional<qint64>(49));
    // The second request has no optional details. They must read as absent, and waitingHours in
    // particular must not become 0, which would claim that a wait has just begun.
    const HelpRequest &running = p.help.recent.at(1);
    QCOMPARE(running.status, SessionStatus::inProgress);
    QCOMPARE(running.note, std::nullopt);
    QCOMPARE(running.scheduledAt, std::nullopt);
    QCOMPARE(running.mentorName, std::nullopt);
    QCOMPARE(running.waitingHours, std::nullopt);

    QCOMPARE(p.cohorts.size(), 1);
    const CohortProgress &cohort = p.cohorts.first();
    QCOMPARE(cohort.id, QStringLiteral("cohort00-0000-4000-8000-000000000001"));
    QCOMPARE(cohort.name, QStringLiteral("Future Leaders 2026"));
    QCOMPARE(cohort.outcomesTotal, 5);
    QCOMPARE(cohort.outcomesCovered, 2);
    QCOMPARE(cohort.logsConfirmed, 3);
    QCOMPARE(cohort.logsUnconfirmed, 1);
    QCOMPARE(cohort.unloggedSessions, 1);
}

void ModelsReportsTest::platformScopeOnlyForExactText_data()
{
    QTest::addColumn<QJsonValue>("scope");
    QTest::addColumn<bool>("platformScope");
    QTest::newRow("platform") << QJsonValue(QStringLiteral("platform")) << true;
    QTest::newRow("capital P") << QJsonValue(QStringLiteral("Platform")) << false;
    QTest::newRow("padded") << QJsonValue(QStringLiteral(" platform")) << false;
    QTest::newRow("mentor") << QJsonValue(QStringLiteral("mentor")) << false;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
    // Undefined cannot be stored in a JSON object; it serves as a marker that tells the test to
    // leave the key out.
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
    // A value of the wrong type counts as "not platform" here and does not fail the read, unlike a
    // count of the wrong type.
    QTest::newRow("not a text") << QJsonValue(true) << false;
}

void ModelsReportsTest::platformScopeOnlyForExactText()
{
    QFETCH(QJsonValue, scope);
    QFETCH(bool, platformScope);
    QJsonObject reply = parsed(kMinimalProgress);
    // For the "absent" row the reply stays without "scope", which is a different case from the row
    // that sends null.
    if (!scope.isUndefined()) reply.insert(QStringLiteral("scope"), scope);
    QCOMPARE(MenteeProgress::fromJson(reply).platformScope, platformScope);
}

// The fractions are chosen to tell cutting from other rules: 4.8 would round to 5, and -1.5 would
// become -2 with floor. Cutting toward zero gives 4 and -1.
void ModelsReportsTest::countsAreCutTowardZero_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<qint64>("held");
    // Each value needs exactly the type declared for its column, hence the qint64 casts; a plain
    // int would make Qt Test stop on a type mismatch.
    QTest::newRow("whole") << QByteArray(R"({"held": 7})") << qint64(7);
    QTest::newRow("4.8 gives 4") << QByteArray(R"({"held": 4.8})") << qint64(4);
    QTest::newRow("-1.5 gives -1") << QByteArray(R"({"held": -1.5})") << qint64(-1);
    QTest::newRow("null gives 0") << QByteArray(R"({"held": null})") << qint64(0);
    QTest::newRow("absent gives 0") << QByteArray(R"({})") << qint64(0);
}

void ModelsReportsTest::countsAreCutTowardZero()
{
    QFETCH(QByteArray, reply);
    QFETCH(qint64, held);
    QCOMPARE(AttendanceStats::fromJson(parsed(reply)).held, held);
}

// Rows hold the raw JSON text of the list, so that null can be tried as well as arrays. Expected
// values are declared names, in the form namesOf gives.
void ModelsReportsTest::attentionReasonsSkipUnknownKeepOrder_data()
{
    QTest::addColumn<QByteArray>("reasons");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("unknown in the middle")
        << QByteArray(R"(["inactive", "snoozed", "request_waiting"])")
        << QStringList({ "inactive", "requestWaiting" });
    QTest::newRow("order as sent") << QByteArray(R"(["never_booked", "missed_session"])")
                                   << QStringList({ "neverBooked", "missedSession" });
    QTest::newRow("repeats kept") << QByteArray(R"(["inactive", "inactive"])")
                                  << QStringList({ "inactive", "inactive" });
    // Matching is exact: the stored text is "missed_session", so the enumerator's own name is
    // unknown, and so is "Inactive" with a capital. Both are skipped, which leaves an empty list.
    QTest::newRow("declared name is not a stored text")
        << QByteArray(R"(["missedSession", "Inactive"])") << QStringList();
    QTest::newRow("null") << QByteArray("null") << QStringList();
}

// Runs each row through three readers, because all of them must treat attention reasons alike.
void ModelsReportsTest::attentionReasonsSkipUnknownKeepOrder()
{
    QFETCH(QByteArray, reasons);
    QFETCH(QStringList, expected);
    // The raw list text is spliced in before parsing. One object serves two readers, since both
    // take id and name from the same level as "reasons".
    const QJsonObject map = parsed(R"({"id": "m1", "name": "Lerato", "reasons": )" + reasons + "}");
    QCOMPARE(namesOf(MentorMenteeStat::fromJson(map).reasons), expected);
    QCOMPARE(namesOf(DriftingMentee::fromJson(map).reasons), expected);

    QJsonObject progress = parsed(kMinimalProgress);
    // A progress reply keeps the mentee in a nested object, so the same list value is moved to the
    // top level of the minimal reply.
    progress.insert(QStringLiteral("reasons"), map.value(QStringLiteral("reasons")));
    QCOMPARE(namesOf(MenteeProgress::fromJson(progress).reasons), expected);
}

// Each row breaks one thing in an otherwise acceptable reply. The reader column selects which
// fromJson is called, and the reply must be valid JSON, because parsed() would otherwise end the
// program before the read.
void ModelsReportsTest::brokenReplyFailsWholeRead_data()
{
    // A plain string literal streamed into a row is stored as QString, so the reader and mentions
    // columns must have that type.
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("reply");
    // A piece of the error text, so that a row cannot pass by failing for another reason.
    QTest::addColumn<QString>("mentions");

    // The required objects without the outer braces, so that a row can append one broken key and
    // close the object. The progress parts below lack "help", because their rows supply it
    // themselves.
    const QByteArray platformParts
        = R"("attendance": {}, "north_star": {}, "help": {}, "mentees": {})";
    const QByteArray progressParts = R"("mentee": {"id": "m1", "name": "Lerato"}, "sessions": {},
        "attendance": {}, "north_star": {}, "chat": {})";
    // The expected piece includes the quotes around the key. The text "4" must be refused and not
    // converted to the number 4.
    QTest::newRow("count sent as a text")
        << "platform"
        << QByteArray(
               R"({"attendance": {"held": "4"}, "north_star": {}, "help": {}, "mentees": {}})")
        << R"("held")";
    QTest::newRow("count sent as a boolean")
        << "analytics" << QByteArray(R"({"summary": {"completed": true}})") << R"("completed")";
    QTest::newRow("required object missing")
        << "platform" << QByteArray(R"({"attendance": {}, "north_star": {}, "mentees": {}})")
        << R"("help")";
    QTest::newRow("required object null")
        << "platform"
        << QByteArray(R"({"attendance": {}, "north_star": null, "help": {}, "mentees": {}})")
        << R"("north_star")";
    QTest::newRow("summary missing")
        << "analytics" << QByteArray(R"({"mentees": []})") << R"("summary")";
    QTest::newRow("progress mentee not an object")
        << "progress"
        << QByteArray(R"({"mentee": [], "sessions": {}, "attendance": {}, "north_star": {},
                              "chat": {}, "help": {}})")
        << R"("mentee")";
    QTest::newRow("progress chat missing")
        << "progress" << QByteArray(R"({"mentee": {"id": "m1", "name": "Lerato"}, "sessions": {},
                              "attendance": {}, "north_star": {}, "help": {}})")
        << R"("chat")";
    // The id and time of this request are valid, so the status is the only cause. One bad request
    // deep in a list must fail the whole report.
    QTest::newRow("unknown session status in a help request")
        << "progress"
        << QByteArray("{" + progressParts + R"(, "help": {"recent": [{"session_id": "s1",
                "requested_at": "2026-03-01T10:00:00Z", "status": "rescheduled"}]}})")
        << "rescheduled";
    QTest::newRow("help request without requested_at")
        << "progress"
        << QByteArray("{" + progressParts
               + R"(, "help": {"recent": [{"session_id": "s1", "status": "pending"}]}})")
        << R"("requested_at")";
    // At-risk reasons are stricter than attention reasons: "no_session" is known, but the unknown
    // "dormant" after it fails the read instead of being skipped.
    QTest::newRow("unknown at-risk reason")
        << "atRisk"
        << QByteArray(R"({"id": "m1", "name": "Lerato", "joined_at": "2026-01-12T07:30:00Z",
                              "reasons": ["no_session", "dormant"]})")
        << "dormant";
    QTest::newRow("at-risk mentee without joined_at")
        << "atRisk" << QByteArray(R"({"id": "m1", "name": "Lerato", "reasons": []})")
        << R"("joined_at")";
    // A week start must be a date alone; the date and time form accepted for other fields is
    // refused here, even at midnight UTC.
    QTest::newRow("week_start with a time of day")
        << "platform"
        << QByteArray(
               "{" + platformParts + R"(, "weekly": [{"week_start": "2026-03-02T00:00:00Z"}]})")
        << "2026-03-02T00:00:00Z";
    // The pattern is right but February has no day 30, so checking only the shape of the text
    // would not be enough.
    QTest::newRow("week_start not a real date")
        << "platform"
        << QByteArray("{" + platformParts + R"(, "weekly": [{"week_start": "2026-02-30"}]})")
        << "2026-02-30";
    QTest::newRow("week_start in another pattern")
        << "platform"
        << QByteArray("{" + platformParts + R"(, "weekly": [{"week_start": "02/03/2026"}]})")
        << "02/03/2026";
    QTest::newRow("week_start missing")
        << "platform" << QByteArray("{" + platformParts + R"(, "weekly": [{"completed": 2}]})")
        << R"("week_start")";
    QTest::newRow("malformed time")
        << "platform"
        << QByteArray(R"({"attendance": {}, "north_star": {}, "help": {}, "mentees": {"list":
                [{"id": "m1", "name": "Lerato", "last_completed_at": "yesterday"}]}})")
        << "yesterday";
    QTest::newRow("stale request not an object")
        << "platform"
        << QByteArray(
               R"({"attendance": {}, "north_star": {}, "help": {"stale": ["r1"]}, "mentees": {}})")
        << R"("stale")";
    QTest::newRow("mentor without a name")
        << "platform" << QByteArray("{" + platformParts + R"(, "mentors": [{"id": "x"}]})")
        << R"("name")";
    QTest::newRow("rating sent as a text")
        << "platform"
        << QByteArray("{" + platformParts
               + R"(, "mentors": [{"id": "x", "name": "Sipho", "average_rating": "4.5"}]})")
        << R"("average_rating")";
    // Only unknown texts are skipped in attention reasons; an entry that is a number makes the
    // read fail.
    QTest::newRow("reason that is not a text")
        << "analytics"
        << QByteArray(
               R"({"summary": {}, "mentees": [{"id": "m1", "name": "Lerato", "reasons": [1]}]})")
        << R"("reasons")";
}

// Passes only if the reader throws FormatError with the expected piece in its message. Any other
// exception is not caught here and Qt Test reports it as a failure. friendlyError is called inside
// the handler because std::current_exception is null outside one.
void ModelsReportsTest::brokenReplyFailsWholeRead()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, reply);
    QFETCH(QString, mentions);
    const QJsonObject map = parsed(reply);
    try {
        // The last branch takes any name not matched above, so a row for a new reader needs its
        // own branch here, or it would run AtRiskMentee.
        if (reader == QLatin1String("platform"))
            PlatformEngagement::fromJson(map);
        else if (reader == QLatin1String("analytics"))
            MentorAnalytics::fromJson(map);
        else if (reader == QLatin1String("progress"))
            MenteeProgress::fromJson(map);
        else
            AtRiskMentee::fromJson(map);
        // Reached only when nothing was thrown; it records the failure and returns.
        QFAIL("the read succeeded");
    } catch (const FormatError &error) {
        QVERIFY2(error.message().contains(mentions), qPrintable(error.message()));
        // Not one of the failures: a screen shows it as an unexpected problem.
        QCOMPARE(friendlyError(std::current_exception()),
            QStringLiteral("Something unexpected happened. Please try again."));
    }
}

void ModelsReportsTest::atRiskMenteeWritesNullsAndEmptyReasons()
{
    // Designated initializers must follow the order in which the members are declared, so
    // reordering the struct means reordering these lines too.
    const AtRiskMentee quiet { .id = QStringLiteral("mentee00-0000-4000-8000-000000000001"),
        .name = QStringLiteral("Lerato Mokoena"),
        .photoUrl = std::nullopt,
        .mentorName = std::nullopt,
        .joinedAt = Instant::fromUtc(2026, 1, 12, 7, 30),
        .lastSessionAt = std::nullopt,
        .lastConfirmedLogAt = std::nullopt,
        .reasons = {} };
    const OrderedJsonObject json = quiet.toJson();
    // Compares the bytes, which fixes the key order and requires absent values to be written as
    // null instead of being left out. A plain QJsonObject would sort its keys and put "id" after
    // "joined_at"'s place in no way that matches this text.
    QCOMPARE(json.toJson(),
        QByteArray(R"({"id":"mentee00-0000-4000-8000-000000000001","name":"Lerato Mokoena",)"
                   R"("photo_url":null,"mentor_name":null,"joined_at":"2026-01-12T07:30:00.000Z",)"
                   R"("last_session_at":null,"last_confirmed_log_at":null,"reasons":[]})"));
}

void ModelsReportsTest::atRiskMenteeRoundTripsThroughJson()
{
    // Two times are chosen to be easily damaged: "joined_at" has a +02:00 offset, and
    // "last_session_at" has 250 microseconds, which vanish if only milliseconds are kept.
    const QByteArray reply
        = R"({"id": "mentee00-0000-4000-8000-000000000003", "name": "Thandi Nkosi",
        "photo_url": "https://example.org/thandi.png", "mentor_name": "Sipho Dlamini",
        "joined_at": "2026-01-12T09:30:00+02:00", "last_session_at": "2026-01-20T10:00:00.000250Z",
        "last_confirmed_log_at": null, "reasons": ["no_confirmed_log", "no_session"]})";
    const AtRiskMentee read = AtRiskMentee::fromJson(parsed(reply));
    QCOMPARE(
        read.photoUrl, std::optional<QString>(QStringLiteral("https://example.org/thandi.png")));
    QCOMPARE(read.mentorName, std::optional<QString>(QStringLiteral("Sipho Dlamini")));
    QCOMPARE(read.lastConfirmedLogAt, std::nullopt);
    QCOMPARE(namesOf(read.reasons), QStringList({ "noConfirmedLog", "noSession" }));

    const OrderedJsonObject written = read.toJson();
    QCOMPARE(written.keys(),
        QStringList({ "id", "name", "photo_url", "mentor_name", "joined_at", "last_session_at",
            "last_confirmed_log_at", "reasons" }));
    // The same moment written in UTC: 09:30 at +02:00 is 07:30Z. The offset itself is not kept.
    QCOMPARE(written.value(QStringLiteral("joined_at")).toString(),
        QStringLiteral("2026-01-12T07:30:00.000Z"));
    QCOMPARE(written.value(QStringLiteral("last_session_at")).toString(),
        QStringLiteral("2026-01-20T10:00:00.000250Z"));
    // Writing gives the stored texts back, not the enumerator names checked above, and keeps the
    // order in which they came.
    QCOMPARE(written.value(QStringLiteral("reasons")).toArray(),
        QJsonArray({ "no_confirmed_log", "no_session" }));

    // Key order may be lost in the conversion to a plain object, which does no harm because the
    // reader looks values up by key.
    const AtRiskMentee again = AtRiskMentee::fromJson(written.toObject());
    QCOMPARE(again.id, read.id);
    QCOMPARE(again.name, read.name);
    QCOMPARE(again.photoUrl, read.photoUrl);
    QCOMPARE(again.mentorName, read.mentorName);
    QCOMPARE(again.joinedAt, read.joinedAt);
    QCOMPARE(again.lastSessionAt, read.lastSessionAt);
    QCOMPARE(again.lastConfirmedLogAt, read.lastConfirmedLogAt);
    QCOMPARE(again.reasons, read.reasons);
    // The second writing must match the first byte for byte, so a value is settled after one pass:
    // "joined_at" changes from +02:00 to Z once and then stays the same.
    QCOMPARE(again.toJson().toJson(), written.toJson());
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file; its name must follow the name
// of this file.
QTEST_GUILESS_MAIN(ModelsReportsTest)
#include "tst_models_reports.moc"
