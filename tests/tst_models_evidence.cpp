/*
 * Checks how MenteeEvidence and the records nested in it are read, rejected and written. The text
 * in kEvidenceReply goes through parse() into a QJsonObject, and the tests hand that to fromJson()
 * either unchanged or after with() or a direct edit has altered it. Accepted replies are compared
 * field by field, broken ones must end in FormatError, and written ones are compared byte for
 * byte. Every test that needs the reply parses it afresh, so no test depends on what another one
 * did.
 */
#include "failures.h"
#include "models_evidence.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Undefined is not the same as JSON null. Rows that use kAbsent test a key that is not there,
// while rows that use QJsonValue::Null test a key that is there and holds null.
const QJsonValue kAbsent(QJsonValue::Undefined);

// Stops the whole program on a fixture that is malformed or whose top level is not an object.
// Otherwise object() would give an empty object, and tests that expect FormatError would pass
// because of absent keys and not because of the rule they name.
QJsonObject parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("bad test fixture: %s", json.constData());
    return document.object();
}

// Replaces the value at a path of keys; an undefined value removes the last key.
QJsonObject with(const QJsonObject &object, QStringList path, const QJsonValue &value)
{
    // The caller's object stays as it was, since insert() detaches this copy. The path is also
    // taken by value, because takeFirst() shortens it at each level. It must hold at least one
    // key.
    QJsonObject out = object;
    const QString key = path.takeFirst();
    if (path.isEmpty()) {
        out.insert(key, value);
        return out;
    }
    // A key that is not there gives an undefined value, which falls into the object branch as an
    // empty object. A misspelt key in the middle of a path therefore creates a new object and
    // leaves the intended one untouched.
    const QJsonValue inner = out.value(key);
    if (inner.isArray()) {
        // The next key is a list index.
        QJsonArray array = inner.toArray();
        // For the path sessions, 0, log, summary, this call has taken "sessions" and now takes
        // "0"; log and summary are left for the next call on that session. The index must exist in
        // the list, and text that is not a number would read as 0.
        const int index = path.takeFirst().toInt();
        // A path that ends at an index replaces the whole entry, as mentors, 0 does with the text
        // "p-2".
        array[index]
            = path.isEmpty() ? value : QJsonValue(with(array[index].toObject(), path, value));
        // toArray() gave a copy, so the changed array has to be put back under its key.
        out.insert(key, array);
    } else {
        out.insert(key, with(inner.toObject(), path, value));
    }
    return out;
}

// Resolution ends at minutes; a finer expected time is built by adding to the result.
Instant utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return Instant::fromUtc(y, mo, d, h, mi);
}

// Two sessions: a completed one with a confirmed record, and a no-show without one.
const char *const kEvidenceReply = R"({
    "generated_at": "2026-01-10T08:00:00+02:00",
    "cohort": {"id": "coh-1", "name": "2026 Intake", "start_date": "2026-01-05",
               "end_date": null, "org_name": "Code Bridge"},
    "mentee": {"id": "p-7", "name": "Thabo Nkosi", "institution": "Wits"},
    "mentors": [{"id": "p-2", "name": "Lerato Mokoena", "company": "Acme"}],
    "totals": {"completed_sessions": 1, "logged_sessions": 1, "confirmed_sessions": 1,
               "completed_minutes": 60.9},
    "outcomes": [
        {"id": "out-1", "title": "Communicates clearly", "position": 0, "is_active": true,
         "confirmed_sessions": 1},
        {"id": "out-4", "title": "Presents to a panel", "position": 3, "is_active": false,
         "confirmed_sessions": 0}
    ],
    "sessions": [
        {"id": "s-1", "status": "completed", "scheduled_at": "2026-01-06T07:00:00Z",
         "ends_at": "2026-01-06T08:00:00Z", "ended_at": "2026-01-06T08:02:00.000001Z",
         "minutes": 60, "mentor_name": "Lerato Mokoena",
         "log": {"summary": "Mock interview", "mentor_signed_at": "2026-01-06T09:30:00Z",
                 "mentee_confirmed_at": "2026-01-07T06:00:00Z",
                 "outcomes": [{"id": "out-1", "title": "Communicates clearly",
                               "position": 0, "is_active": true},
                              {"id": "out-4", "title": "Presents to a panel",
                               "position": 3, "is_active": false}]}},
        {"id": "s-2", "status": "no_show", "scheduled_at": "2026-01-08T07:00:00Z",
         "ends_at": "2026-01-08T07:45:00Z", "minutes": 45, "mentor_name": "Lerato Mokoena",
         "log": null}
    ]
})";

} // namespace

// Qt Test runs the private slots in the order declared here and calls a slot ending in _data
// first, to fill the table for its namesake. Because Q_OBJECT stands in a .cpp file, the .moc file
// must be included at the end, or linking fails.
class ModelsEvidenceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsTheWholeReply();
    void missingListsReadAsEmpty();
    void outcomeWithoutPositionAndFlagIsFirstAndActive();
    void sessionWithoutLogOrEndHasNone();
    void rejectsRepliesThatBreakARule_data();
    void rejectsRepliesThatBreakARule();
    void writesEveryRecordInTableOrder();
    void writesAbsentValuesAsNull();
    void readingWrittenEvidenceKeepsOnlyWhatWasWritten();
};

// Goes through the reply from the outside in. A failed check leaves the function, so the size and
// has_value() checks placed first keep the later indexing and log access from running on a short
// list or an empty optional.
void ModelsEvidenceTest::readsTheWholeReply()
{
    const MenteeEvidence e = MenteeEvidence::fromJson(parse(kEvidenceReply));
    // The reply says 08:00 at +02:00, which is 06:00 in UTC, so this fails if the offset is
    // dropped.
    QCOMPARE(e.generatedAt, utc(2026, 1, 10, 6));

    QCOMPARE(e.cohort.id, QStringLiteral("coh-1"));
    QCOMPARE(e.cohort.name, QStringLiteral("2026 Intake"));
    // The expected date is wrapped in std::optional to match the type of the field.
    QCOMPARE(e.cohort.startDate, std::optional(QDate(2026, 1, 5)));
    QCOMPARE(e.cohort.endDate, std::nullopt);
    QCOMPARE(e.cohort.orgName, QStringLiteral("Code Bridge"));

    QCOMPARE(e.mentee.id, QStringLiteral("p-7"));
    QCOMPARE(e.mentee.name, QStringLiteral("Thabo Nkosi"));
    QCOMPARE(e.mentee.institution, std::optional(QStringLiteral("Wits")));
    QCOMPARE(e.mentors.size(), 1);
    QCOMPARE(e.mentors[0].company, std::optional(QStringLiteral("Acme")));

    QCOMPARE(e.totals.completedSessions, 1);
    QCOMPARE(e.totals.loggedSessions, 1);
    QCOMPARE(e.totals.confirmedSessions, 1);
    QCOMPARE(e.totals.completedMinutes, 60); // cut to its whole part

    QCOMPARE(e.outcomes.size(), 2);
    // The second outcome is checked because its position 3 and inactive flag differ from the 0 and
    // true that are filled in for absent keys. Had they been ignored while reading, the comparison
    // would fail.
    QCOMPARE(e.outcomes[1].id, QStringLiteral("out-4"));
    QCOMPARE(e.outcomes[1].title, QStringLiteral("Presents to a panel"));
    QCOMPARE(e.outcomes[1].position, 3);
    QCOMPARE(e.outcomes[1].isActive, false);
    QCOMPARE(e.outcomes[1].confirmedSessions, 0);

    QCOMPARE(e.sessions.size(), 2);
    const EvidenceSession &s = e.sessions[0];
    QCOMPARE(s.id, QStringLiteral("s-1"));
    QCOMPARE(s.status, SessionStatus::completed);
    QCOMPARE(s.scheduledAt, utc(2026, 1, 6, 7));
    QCOMPARE(s.endsAt, utc(2026, 1, 6, 8));
    // The expected value is 08:02 plus one microsecond, which shows that the sixth decimal of
    // ended_at survives reading.
    QCOMPARE(s.endedAt, std::optional(utc(2026, 1, 6, 8, 2).addMicros(1)));
    QCOMPARE(s.minutes, 60);
    QCOMPARE(s.mentorName, QStringLiteral("Lerato Mokoena"));
    QVERIFY(s.log.has_value());
    QCOMPARE(s.log->summary, QStringLiteral("Mock interview"));
    QCOMPARE(s.log->mentorSignedAt, utc(2026, 1, 6, 9, 30));
    QCOMPARE(s.log->menteeConfirmedAt, std::optional(utc(2026, 1, 7, 6)));
    QCOMPARE(s.log->outcomes.size(), 2);
    QCOMPARE(s.log->outcomes[1].title, QStringLiteral("Presents to a panel"));
    QCOMPARE(s.log->outcomes[1].position, 3);
    QCOMPARE(s.log->outcomes[1].isActive, false);

    // The stored text no_show maps to the enumerator noShow, and a log of null gives an empty
    // optional without an error.
    QCOMPARE(e.sessions[1].status, SessionStatus::noShow);
    QCOMPARE(e.sessions[1].log.has_value(), false);
}

// Covers both ways a list can be lacking: outcomes and sessions are taken out, while mentors is
// present but null.
void ModelsEvidenceTest::missingListsReadAsEmpty()
{
    QJsonObject reply = parse(kEvidenceReply);
    reply.remove(QStringLiteral("outcomes"));
    reply.remove(QStringLiteral("sessions"));
    reply.insert(QStringLiteral("mentors"), QJsonValue(QJsonValue::Null));
    const MenteeEvidence e = MenteeEvidence::fromJson(reply);
    QVERIFY(e.outcomes.isEmpty());
    QVERIFY(e.sessions.isEmpty());
    QVERIFY(e.mentors.isEmpty());

    // A log can be read on its own, and its summary and signing time are enough.
    const EvidenceLog log = EvidenceLog::fromJson(
        parse(R"({"summary": "S", "mentor_signed_at": "2026-01-06T09:30:00Z"})"));
    QVERIFY(log.outcomes.isEmpty());
    QCOMPARE(log.menteeConfirmedAt, std::nullopt);
}

// Position is null and is_active is left out, so null and absence both lead to a default. The
// count 2.5 is cut to 2.
void ModelsEvidenceTest::outcomeWithoutPositionAndFlagIsFirstAndActive()
{
    const EvidenceOutcome o = EvidenceOutcome::fromJson(
        parse(R"({"id": "o", "title": "T", "position": null, "confirmed_sessions": 2.5})"));
    QCOMPARE(o.position, 0);
    QCOMPARE(o.isActive, true);
    QCOMPARE(o.confirmedSessions, 2);
}

// The no-show in the main fixture has a log of null; here the key itself is left out, along with
// ended_at.
void ModelsEvidenceTest::sessionWithoutLogOrEndHasNone()
{
    const EvidenceSession s = EvidenceSession::fromJson(parse(
        R"({"id": "s", "status": "cancelled", "scheduled_at": "2026-01-08T07:00:00Z",
                "ends_at": "2026-01-08T08:00:00Z", "minutes": 60, "mentor_name": "M"})"));
    QCOMPARE(s.status, SessionStatus::cancelled);
    QCOMPARE(s.endedAt, std::nullopt);
    QCOMPARE(s.log.has_value(), false);
}

// Each row names one place in the good reply and the value to put there. The unchanged reply is
// accepted, so the error must come from that one change. Keys before the last one in a path have
// to exist in kEvidenceReply.
void ModelsEvidenceTest::rejectsRepliesThatBreakARule_data()
{
    // QFETCH looks the columns up by name and expects the same type, so a change here must be
    // repeated in the test.
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QJsonValue>("value");
    using L = QStringList;
    QTest::newRow("no totals") << L { "totals" } << kAbsent;
    QTest::newRow("totals a list") << L { "totals" } << QJsonValue(QJsonArray {});
    QTest::newRow("total missing") << L { "totals", "completed_minutes" } << kAbsent;
    QTest::newRow("total a text") << L { "totals", "logged_sessions" } << QJsonValue("1");
    QTest::newRow("no generation time") << L { "generated_at" } << kAbsent;
    QTest::newRow("generation time malformed") << L { "generated_at" } << QJsonValue("10/01/2026");
    QTest::newRow("no cohort") << L { "cohort" } << kAbsent;
    QTest::newRow("cohort without organisation") << L { "cohort", "org_name" } << kAbsent;
    QTest::newRow("cohort start not a date") << L { "cohort", "start_date" } << QJsonValue(5);
    QTest::newRow("no mentee") << L { "mentee" } << kAbsent;
    QTest::newRow("mentee without name") << L { "mentee", "name" } << kAbsent;
    QTest::newRow("mentor entry not a map") << L { "mentors", "0" } << QJsonValue("p-2");
    QTest::newRow("outcome count missing")
        << L { "outcomes", "0", "confirmed_sessions" } << kAbsent;
    QTest::newRow("outcome flag a text")
        << L { "outcomes", "0", "is_active" } << QJsonValue("true");
    QTest::newRow("sessions a map") << L { "sessions" } << QJsonValue(QJsonObject {});
    QTest::newRow("unknown status") << L { "sessions", "0", "status" } << QJsonValue("done");
    // The enumerator's own spelling is refused: noShow fails where no_show reads.
    QTest::newRow("status by name") << L { "sessions", "1", "status" } << QJsonValue("noShow");
    QTest::newRow("no start") << L { "sessions", "0", "scheduled_at" } << kAbsent;
    // Null does not stand in for a required time. An optional time may be absent, but one that is
    // present must still be valid, as the next row shows.
    QTest::newRow("end null") << L { "sessions", "0", "ends_at" } << QJsonValue(QJsonValue::Null);
    QTest::newRow("ended time malformed")
        << L { "sessions", "0", "ended_at" } << QJsonValue("late");
    QTest::newRow("minutes missing") << L { "sessions", "0", "minutes" } << kAbsent;
    QTest::newRow("mentor name missing") << L { "sessions", "0", "mentor_name" } << kAbsent;
    QTest::newRow("log a text") << L { "sessions", "0", "log" } << QJsonValue("none");
    QTest::newRow("log without summary") << L { "sessions", "0", "log", "summary" } << kAbsent;
    QTest::newRow("log without signature")
        << L { "sessions", "0", "log", "mentor_signed_at" } << kAbsent;
    QTest::newRow("log confirmation a number")
        << L { "sessions", "0", "log", "mentee_confirmed_at" } << QJsonValue(1);
    // The deepest path: with() calls itself for the session, the log and the outcome, and each
    // level puts its changed copy back into the one above.
    QTest::newRow("logged outcome without title")
        << L { "sessions", "0", "log", "outcomes", "0", "title" } << kAbsent;
}

void ModelsEvidenceTest::rejectsRepliesThatBreakARule()
{
    QFETCH(QStringList, path);
    QFETCH(QJsonValue, value);
    // Passes when FormatError is thrown; a normal return or an unrelated exception type fails the
    // row. A bad fixture cannot be mistaken for a pass, since parse() ends the program and throws
    // nothing.
    QVERIFY_THROWS_EXCEPTION(
        FormatError, MenteeEvidence::fromJson(with(parse(kEvidenceReply), path, value)));
}

// The comparison is by bytes, so the order of keys counts. A QJsonObject sorts its keys and would
// put cohort before generated_at, so the value returned by e.toJson() has to carry an order of its
// own.
void ModelsEvidenceTest::writesEveryRecordInTableOrder()
{
    const MenteeEvidence e = MenteeEvidence::fromJson(parse(kEvidenceReply));
    // Institution, company, and the position and flag of logged outcomes are read but do not
    // appear here. Times are in UTC with three decimals, or six when microseconds are set, as in
    // 08:02:00.000001Z.
    QCOMPARE(e.toJson().toJson(),
        QByteArray(R"({"generated_at":"2026-01-10T06:00:00.000Z",)"
                   R"("cohort":{"id":"coh-1","name":"2026 Intake","start_date":"2026-01-05",)"
                   R"("end_date":null,"org_name":"Code Bridge"},)"
                   R"("mentee":{"id":"p-7","name":"Thabo Nkosi"},)"
                   R"("mentors":[{"id":"p-2","name":"Lerato Mokoena"}],)"
                   R"("totals":{"completed_sessions":1,"logged_sessions":1,)"
                   R"("confirmed_sessions":1,"completed_minutes":60},)"
                   R"("outcomes":[{"id":"out-1","title":"Communicates clearly","position":0,)"
                   R"("is_active":true,"confirmed_sessions":1},)"
                   R"({"id":"out-4","title":"Presents to a panel","position":3,)"
                   R"("is_active":false,"confirmed_sessions":0}],)"
                   R"("sessions":[{"id":"s-1","status":"completed",)"
                   R"("scheduled_at":"2026-01-06T07:00:00.000Z",)"
                   R"("ends_at":"2026-01-06T08:00:00.000Z",)"
                   R"("ended_at":"2026-01-06T08:02:00.000001Z","minutes":60,)"
                   R"("mentor_name":"Lerato Mokoena",)"
                   R"("log":{"summary":"Mock interview",)"
                   R"("mentor_signed_at":"2026-01-06T09:30:00.000Z",)"
                   R"("mentee_confirmed_at":"2026-01-07T06:00:00.000Z",)"
                   R"("outcomes":[{"id":"out-1","title":"Communicates clearly"},)"
                   R"({"id":"out-4","title":"Presents to a panel"}]}},)"
                   R"({"id":"s-2","status":"no_show",)"
                   R"("scheduled_at":"2026-01-08T07:00:00.000Z",)"
                   R"("ends_at":"2026-01-08T07:45:00.000Z","ended_at":null,"minutes":45,)"
                   R"("mentor_name":"Lerato Mokoena","log":null}]})"));
}

void ModelsEvidenceTest::writesAbsentValuesAsNull()
{
    // The records are built directly, so writing is tested without reading. Designated
    // initialisers must follow the order in which the members are declared; reordering the struct
    // breaks this build.
    const EvidenceCohort undated { .id = QStringLiteral("c"),
        .name = QStringLiteral("N"),
        .startDate = std::nullopt,
        .endDate = std::nullopt,
        .orgName = QStringLiteral("O") };
    QCOMPARE(undated.toJson().toJson(),
        QByteArray(R"({"id":"c","name":"N","start_date":null,"end_date":null,)"
                   R"("org_name":"O"})"));

    // An empty list is written as [] and not as null, unlike the absent confirmation time.
    const EvidenceLog unconfirmed { .summary = QStringLiteral("S"),
        .mentorSignedAt = utc(2026, 1, 6, 9, 30),
        .menteeConfirmedAt = std::nullopt,
        .outcomes = {} };
    QCOMPARE(unconfirmed.toJson().toJson(),
        QByteArray(R"({"summary":"S","mentor_signed_at":"2026-01-06T09:30:00.000Z",)"
                   R"("mentee_confirmed_at":null,"outcomes":[]})"));

    // A year below 1000 keeps four digits.
    const EvidenceCohort early { .id = QStringLiteral("c"),
        .name = QStringLiteral("N"),
        .startDate = QDate(987, 3, 4),
        .endDate = std::nullopt,
        .orgName = QStringLiteral("O") };
    QCOMPARE(early.toJson().value(QStringLiteral("start_date")).toString(),
        QStringLiteral("0987-03-04"));
}

// Writing loses some values on purpose, and this test fixes which ones. Reading goes by key, so
// the order lost in toObject() does no harm.
void ModelsEvidenceTest::readingWrittenEvidenceKeepsOnlyWhatWasWritten()
{
    const MenteeEvidence original = MenteeEvidence::fromJson(parse(kEvidenceReply));
    const MenteeEvidence back = MenteeEvidence::fromJson(original.toJson().toObject());

    QCOMPARE(back.mentee.id, QStringLiteral("p-7"));
    QCOMPARE(back.mentee.name, QStringLiteral("Thabo Nkosi"));
    QCOMPARE(back.mentee.institution, std::nullopt);
    QCOMPARE(back.mentors[0].company, std::nullopt);

    // This outcome had position 3 and was inactive. Neither key is written for a logged outcome,
    // so reading falls back to 0 and true.
    const LoggedOutcome &archived = back.sessions[0].log->outcomes[1];
    QCOMPARE(archived.title, QStringLiteral("Presents to a panel"));
    QCOMPARE(archived.position, 0);
    QCOMPARE(archived.isActive, true);

    // The programme's outcomes keep their full form.
    QCOMPARE(back.outcomes[1].position, 3);
    QCOMPARE(back.outcomes[1].isActive, false);
    // A second writing gives the same bytes, because the values that were lost are ones the writer
    // leaves out anyway.
    QCOMPARE(back.toJson().toJson(), original.toJson().toJson());
}

// Makes a main() with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(ModelsEvidenceTest)
#include "tst_models_evidence.moc"
