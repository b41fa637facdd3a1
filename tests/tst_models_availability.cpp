// Weekly slots, date exceptions, open slots, wall-clock times and the join-information rule.
#include "failures.h"
#include "local_time.h"
#include "models_availability.h"

#include <QJsonObject>
#include <QSet>
#include <QTest>

namespace {

// Throws FormatError if the text cannot be read, so a mistyped fixture fails loudly. Callers here
// end their texts in "Z", which keeps the result independent of the machine's own time zone.
Instant utc(const char *text)
{
    return Instant::parse(QString::fromLatin1(text));
}

// Turns a missing instant into the word "none", so a comparison can show it in a failure message
// without dereferencing an empty optional.
QString isoOf(const std::optional<Instant> &instant)
{
    return instant ? instant->toIso() : QStringLiteral("none");
}

// A valid row with each slot key present, its times and dates in the very form the writer
// produces, because the round-trip test compares the texts directly. The recurring flag is false
// on purpose: a missing flag reads as true, so false can only come from the row.
QJsonObject slotRow()
{
    return QJsonObject { { "id", "55555555-0000-4000-8000-000000000001" },
        { "mentor_id", "11111111-0000-4000-8000-000000000001" }, { "day_of_week", 2 },
        { "start_time", "18:00:00" }, { "end_time", "19:30:00" }, { "is_recurring", false },
        { "blocked_date", "2026-03-10" }, { "created_at", "2026-01-01T08:00:00.000Z" } };
}

// The counterpart of slotRow() for date exceptions. The cancelled flag is false because a missing
// one reads as true, so a reader that skipped the key would be noticed.
QJsonObject overrideRow()
{
    return QJsonObject { { "id", "66666666-0000-4000-8000-000000000001" },
        { "mentor_id", "11111111-0000-4000-8000-000000000001" }, { "date", "2026-03-12" },
        { "start_time", "09:00:00" }, { "end_time", "10:00:00" }, { "is_cancelled", false },
        { "created_at", "2026-01-02T08:00:00.000Z" } };
}

// Works on its own copy of the row, so calls can be nested to change several keys. An undefined
// value removes the key, while a null value is stored as null; the readers are tested with both.
QJsonObject changed(QJsonObject row, const QString &key, const QJsonValue &value)
{
    if (value.isUndefined())
        row.remove(key);
    else
        row.insert(key, value);
    return row;
}

// A session starting at 16:00 UTC for an hour, with a call room.
Session scheduledSession(SessionStatus status)
{
    // The duration is left at the member's default. The expected closing time of 17:00 in the join
    // tests rests on that default being 60 minutes.
    Session session;
    session.id = "s-1";
    session.mentorId = "m-1";
    session.menteeId = "e-1";
    session.status = status;
    session.jitsiRoomId = "tandrel-5f2a";
    session.scheduledAt = utc("2026-01-06T16:00:00Z");
    return session;
}

} // namespace

// Qt Test runs the private slots in turn. A slot whose name ends in "_data" fills a table first,
// and the slot of the same name without that ending then runs once per row, fetching its columns
// by name. Column names and types must therefore agree between the two.
class ModelsAvailabilityTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void localTimeReadsHourAndMinute_data();
    void localTimeReadsHourAndMinute();
    void localTimeRefusesTextsWithoutMinutes_data();
    void localTimeRefusesTextsWithoutMinutes();
    void localTimesCompareByMinutesOfDay();

    void slotRowRoundTrips();
    void slotWithoutRecurringFlagRepeats();
    void slotBlockedDateKeepsItsCalendarDay_data();
    void slotBlockedDateKeepsItsCalendarDay();
    void slotReaderRefusesBadRows_data();
    void slotReaderRefusesBadRows();

    void overrideRowRoundTrips();
    void overrideWithoutCancelledFlagIsACancellation();
    void overrideReaderNeedsDate_data();
    void overrideReaderNeedsDate();

    void openSlotDurationCutsTowardZero_data();
    void openSlotDurationCutsTowardZero();

    void joinInfoWindowIncludesBothEnds_data();
    void joinInfoWindowIncludesBothEnds();
    void joinInfoWithoutStartDependsOnStatusOnly_data();
    void joinInfoWithoutStartDependsOnStatusOnly();
    void joinInfoWithoutRoomIsRefused();
    void joinWindowEndIsIncludedOnlyWhenAsked();
};

// ---------------------------------------------------------------- LocalTime

void ModelsAvailabilityTest::localTimeReadsHourAndMinute_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    // The stored form carries seconds and the shown form does not, so the two writers need
    // separate columns.
    QTest::addColumn<QString>("db");
    QTest::addColumn<QString>("shown");
    QTest::newRow("with seconds") << "17:00:00" << 17 << 0 << "17:00:00"
                                  << "17:00";
    QTest::newRow("without seconds") << "09:30" << 9 << 30 << "09:30:00"
                                     << "09:30";
    QTest::newRow("one-digit hour") << "9:30" << 9 << 30 << "09:30:00"
                                    << "09:30";
    // Only the first two pieces count: "09:05:59:12" gives hour 9 and minute 5, and the 59 seconds
    // are lost, so the stored form comes back as "09:05:00".
    QTest::newRow("further pieces ignored") << "09:05:59:12" << 9 << 5 << "09:05:00"
                                            << "09:05";
    // Reading does no range check. Code that needs a real time of day cannot rely on parse() to
    // refuse hour 25 or minute 70.
    QTest::newRow("out of range kept as read") << "25:70" << 25 << 70 << "25:70:00"
                                               << "25:70";
}

void ModelsAvailabilityTest::localTimeReadsHourAndMinute()
{
    QFETCH(QString, text);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, db);
    QFETCH(QString, shown);
    const LocalTime time = LocalTime::parse(text);
    QCOMPARE(time.hour(), hour);
    QCOMPARE(time.minute(), minute);
    QCOMPARE(time.toDb(), db);
    QCOMPARE(time.toString(), shown);
}

void ModelsAvailabilityTest::localTimeRefusesTextsWithoutMinutes_data()
{
    QTest::addColumn<QString>("text");
    // Without a colon there is no minute piece, so "0930" is refused rather than split after two
    // digits.
    QTest::newRow("no colon") << "0930";
    QTest::newRow("empty") << "";
    QTest::newRow("letters") << "ab:cd";
    // A colon alone is not enough: the empty minute is refused and not taken as 0.
    QTest::newRow("empty minute") << "09:";
}

void ModelsAvailabilityTest::localTimeRefusesTextsWithoutMinutes()
{
    QFETCH(QString, text);
    // Passes only when a FormatError is thrown; returning a value or throwing an unrelated type
    // fails the row.
    QVERIFY_THROWS_EXCEPTION(FormatError, LocalTime::parse(text));
}

void ModelsAvailabilityTest::localTimesCompareByMinutesOfDay()
{
    const LocalTime padded = LocalTime::parse("09:05");
    const LocalTime bare = LocalTime::parse("9:05");
    // The leading zero is lost in reading, so both texts give the same hour and minute. Equal
    // values must also hash alike, or the set below would hold two entries for one time.
    QVERIFY(padded == bare);
    QCOMPARE(qHash(padded), qHash(bare));
    QCOMPARE((QSet<LocalTime> { padded, bare }).size(), 1);
    // As minutes of the day this is 1439 against 0. For compareTo() only the sign is checked,
    // apart from 0 for equal times.
    QVERIFY(LocalTime(23, 59) > LocalTime(0, 0));
    QVERIFY(LocalTime(23, 59).compareTo(LocalTime(0, 0)) > 0);
    QVERIFY(LocalTime(8, 0).compareTo(LocalTime(9, 0)) < 0);
    QCOMPARE(LocalTime(9, 0).compareTo(LocalTime(9, 0)), 0);
}

// ---------------------------------------------------------------- Weekly slots

void ModelsAvailabilityTest::slotRowRoundTrips()
{
    const QJsonObject fixture = slotRow();
    const AvailabilitySlot slot = AvailabilitySlot::fromRow(fixture);
    QCOMPARE(slot.dayOfWeek, 2);
    QCOMPARE(slot.startTime, LocalTime(18, 0));
    QCOMPARE(slot.endTime, LocalTime(19, 30));
    // False differs from the value used for a missing flag, which shows that the key was really
    // read.
    QVERIFY(!slot.isRecurring);
    QCOMPARE(slot.blockedDate, std::optional<QDate>(QDate(2026, 3, 10)));

    const OrderedJsonObject row = slot.toRow();
    // The list comparison depends on order, so this fixes the sequence in which the writer adds
    // its keys as well as their names.
    QCOMPARE(row.keys(),
        QStringList({ "id", "mentor_id", "day_of_week", "start_time", "end_time", "is_recurring",
            "blocked_date", "created_at" }));
    for (const QString &key : row.keys())
        QCOMPARE(row.value(key), fixture.value(key));
    // Reading the written row again must give an equal slot, so nothing is lost between reader and
    // writer.
    QCOMPARE(AvailabilitySlot::fromRow(row.toObject()), slot);
}

void ModelsAvailabilityTest::slotWithoutRecurringFlagRepeats()
{
    // Two keys are removed and one is set to null, so both ways of saying "no value" go through
    // the reader.
    const AvailabilitySlot slot = AvailabilitySlot::fromRow(
        changed(changed(changed(slotRow(), "is_recurring", QJsonValue::Undefined), "blocked_date",
                    QJsonValue::Undefined),
            "created_at", QJsonValue::Null));
    QVERIFY(slot.isRecurring);
    QVERIFY(!slot.blockedDate);
    QVERIFY(!slot.createdAt);
    // Absent values are written as explicit nulls, and the assumed flag is written out as true. A
    // row read back later no longer depends on the default.
    const OrderedJsonObject row = slot.toRow();
    QCOMPARE(row.value("is_recurring"), QJsonValue(true));
    QVERIFY(row.value("blocked_date").isNull());
    QVERIFY(row.value("created_at").isNull());
    // Times written without seconds come back with them.
    QCOMPARE(AvailabilitySlot::fromRow(changed(slotRow(), "start_time", "8:15"))
                 .toRow()
                 .value("start_time"),
        QJsonValue("08:15:00"));
}

void ModelsAvailabilityTest::slotBlockedDateKeepsItsCalendarDay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain date") << "2026-03-10"
                                << "2026-03-10";
    QTest::newRow("midnight UTC") << "2026-03-10T00:00:00.000Z"
                                  << "2026-03-10";
    // Without a zone the text is local time and its own date stands. Going through UTC would turn
    // this into 11 March in a zone west of Greenwich.
    QTest::newRow("local evening") << "2026-03-10T23:30:00"
                                   << "2026-03-10";
    // 23:30 at five hours behind UTC is 04:30 UTC on the 11th. A text with an offset is moved to
    // UTC first and its date taken afterwards.
    QTest::newRow("offset into the next UTC day") << "2026-03-10T23:30:00-05:00"
                                                  << "2026-03-11";
}

void ModelsAvailabilityTest::slotBlockedDateKeepsItsCalendarDay()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    const AvailabilitySlot slot
        = AvailabilitySlot::fromRow(changed(slotRow(), "blocked_date", text));
    QCOMPARE(slot.toRow().value("blocked_date"), QJsonValue(written));
}

void ModelsAvailabilityTest::slotReaderRefusesBadRows_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value"); // Undefined removes the key
    QTest::newRow("id missing") << "id" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("mentor null") << "mentor_id" << QJsonValue(QJsonValue::Null);
    QTest::newRow("weekday missing") << "day_of_week" << QJsonValue(QJsonValue::Undefined);
    // JSON has a single number type, so the reader has to check for a whole number itself; 1.5 is
    // refused and not cut to 1.
    QTest::newRow("weekday with fraction") << "day_of_week" << QJsonValue(1.5);
    // Texts are not converted to numbers, even when they hold one.
    QTest::newRow("weekday as text") << "day_of_week" << QJsonValue("2");
    QTest::newRow("start without colon") << "start_time" << QJsonValue("1800");
    QTest::newRow("end missing") << "end_time" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("end a number") << "end_time" << QJsonValue(19);
    QTest::newRow("recurring as text") << "is_recurring" << QJsonValue("true");
    QTest::newRow("blocked date not a date") << "blocked_date" << QJsonValue("10 March");
    // A number is refused even when its digits spell a date; the column has to be text.
    QTest::newRow("blocked date a number") << "blocked_date" << QJsonValue(20260310);
}

void ModelsAvailabilityTest::slotReaderRefusesBadRows()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    // Just one key differs from a row that is known to read well, so the exception can be put down
    // to that key.
    QVERIFY_THROWS_EXCEPTION(
        FormatError, AvailabilitySlot::fromRow(changed(slotRow(), key, value)));
}

// ---------------------------------------------------------------- Date exceptions

void ModelsAvailabilityTest::overrideRowRoundTrips()
{
    const QJsonObject fixture = overrideRow();
    // The variable is a date exception in the calendar sense, not a C++ exception.
    const AvailabilityOverride exception = AvailabilityOverride::fromRow(fixture);
    QCOMPARE(exception.date, QDate(2026, 3, 12));
    QVERIFY(!exception.isCancelled);

    const OrderedJsonObject row = exception.toRow();
    QCOMPARE(row.keys(),
        QStringList(
            { "id", "mentor_id", "date", "start_time", "end_time", "is_cancelled", "created_at" }));
    for (const QString &key : row.keys())
        QCOMPARE(row.value(key), fixture.value(key));
    QCOMPARE(AvailabilityOverride::fromRow(row.toObject()), exception);
}

void ModelsAvailabilityTest::overrideWithoutCancelledFlagIsACancellation()
{
    // A row that does not say otherwise blocks the date. Missing and null flags both count as
    // cancelled, which is the opposite of what a plain false default would give.
    QVERIFY(
        AvailabilityOverride::fromRow(changed(overrideRow(), "is_cancelled", QJsonValue::Undefined))
            .isCancelled);
    QVERIFY(AvailabilityOverride::fromRow(changed(overrideRow(), "is_cancelled", QJsonValue::Null))
                .isCancelled);
}

void ModelsAvailabilityTest::overrideReaderNeedsDate_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value"); // Undefined removes the key
    QTest::newRow("date missing") << "date" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("date null") << "date" << QJsonValue(QJsonValue::Null);
    QTest::newRow("date not a date") << "date" << QJsonValue("next Tuesday");
    QTest::newRow("start missing") << "start_time" << QJsonValue(QJsonValue::Undefined);
    // The number 1 is not taken as true; a flag has to be a JSON boolean.
    QTest::newRow("cancelled as number") << "is_cancelled" << QJsonValue(1);
    // The text has the right shape but names no real day. It is refused, not rolled over into
    // March.
    QTest::newRow("created at not a time") << "created_at" << QJsonValue("2026-02-30");
}

void ModelsAvailabilityTest::overrideReaderNeedsDate()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QVERIFY_THROWS_EXCEPTION(
        FormatError, AvailabilityOverride::fromRow(changed(overrideRow(), key, value)));
}

// ---------------------------------------------------------------- Open slots

void ModelsAvailabilityTest::openSlotDurationCutsTowardZero_data()
{
    QTest::addColumn<QString>("startsAt");
    QTest::addColumn<QString>("endsAt");
    QTest::addColumn<qint64>("minutes");
    // The LL suffix is needed: Qt Test checks each value against its column type, and a plain 60
    // would be an int, not a qint64.
    QTest::newRow("one hour") << "2026-01-06T18:00:00Z"
                              << "2026-01-06T19:00:00Z" << 60LL;
    QTest::newRow("one second short of an hour") << "2026-01-06T18:00:00Z"
                                                 << "2026-01-06T18:59:59Z" << 59LL;
    QTest::newRow("one microsecond short of a minute") << "2026-01-06T18:00:00Z"
                                                       << "2026-01-06T18:00:59.999999Z" << 0LL;
    // The end lies 90 seconds before the start, which is -1.5 minutes. Cutting toward zero gives
    // -1, where rounding down would give -2.
    QTest::newRow("end before start cut toward zero") << "2026-01-06T18:00:00Z"
                                                      << "2026-01-06T17:58:30Z" << -1LL;
}

void ModelsAvailabilityTest::openSlotDurationCutsTowardZero()
{
    QFETCH(QString, startsAt);
    QFETCH(QString, endsAt);
    QFETCH(qint64, minutes);
    OpenSlot slot;
    slot.mentorId = "m-1";
    slot.startsAt = Instant::parse(startsAt);
    slot.endsAt = Instant::parse(endsAt);
    QCOMPARE(slot.durationMinutes(), minutes);
}

// ---------------------------------------------------------------- Join information

void ModelsAvailabilityTest::joinInfoWindowIncludesBothEnds_data()
{
    // The session runs from 16:00 to 17:00 and the window opens 10 minutes early, so the rows
    // probe the edges 15:50 and 17:00. Both belong to the window, and a microsecond outside either
    // one is refused.
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<QString>("now");
    QTest::addColumn<bool>("canJoin");

    const auto confirmed = SessionStatus::confirmed;
    QTest::newRow("11 minutes before the start") << confirmed << "2026-01-06T15:49:00Z" << false;
    QTest::newRow("a microsecond before opening")
        << confirmed << "2026-01-06T15:49:59.999999Z" << false;
    QTest::newRow("exactly 10 minutes before the start")
        << confirmed << "2026-01-06T15:50:00Z" << true;
    QTest::newRow("at the start") << confirmed << "2026-01-06T16:00:00Z" << true;
    QTest::newRow("exactly at the end") << confirmed << "2026-01-06T17:00:00Z" << true;
    QTest::newRow("a microsecond after the end")
        << confirmed << "2026-01-06T17:00:00.000001Z" << false;
    QTest::newRow("in progress inside")
        << SessionStatus::inProgress << "2026-01-06T16:30:00Z" << true;
    QTest::newRow("in progress at the end")
        << SessionStatus::inProgress << "2026-01-06T17:00:00Z" << true;
    // The remaining statuses are tried at 16:30, well inside the window, so only the status can
    // explain the refusal.
    QTest::newRow("pending inside") << SessionStatus::pending << "2026-01-06T16:30:00Z" << false;
    QTest::newRow("completed inside")
        << SessionStatus::completed << "2026-01-06T16:30:00Z" << false;
    QTest::newRow("cancelled inside")
        << SessionStatus::cancelled << "2026-01-06T16:30:00Z" << false;
    QTest::newRow("no-show inside") << SessionStatus::noShow << "2026-01-06T16:30:00Z" << false;
}

void ModelsAvailabilityTest::joinInfoWindowIncludesBothEnds()
{
    QFETCH(SessionStatus, status);
    QFETCH(QString, now);
    QFETCH(bool, canJoin);
    // The current time is passed in, not taken from a clock, which makes the edges testable to the
    // microsecond.
    const JoinInfo info = joinInfoFor(scheduledSession(status), Instant::parse(now));
    // The room and both window times are filled in for refused rows too; canJoin alone tells
    // whether entry is allowed.
    QCOMPARE(info.roomId, "tandrel-5f2a");
    QCOMPARE(info.canJoin, canJoin);
    QCOMPARE(isoOf(info.opensAt), "2026-01-06T15:50:00.000Z");
    QCOMPARE(isoOf(info.closesAt), "2026-01-06T17:00:00.000Z");
}

void ModelsAvailabilityTest::joinInfoWithoutStartDependsOnStatusOnly_data()
{
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<bool>("canJoin");
    QTest::newRow("confirmed") << SessionStatus::confirmed << true;
    QTest::newRow("in progress") << SessionStatus::inProgress << true;
    QTest::newRow("pending") << SessionStatus::pending << false;
    QTest::newRow("completed") << SessionStatus::completed << false;
}

void ModelsAvailabilityTest::joinInfoWithoutStartDependsOnStatusOnly()
{
    QFETCH(SessionStatus, status);
    QFETCH(bool, canJoin);
    Session session = scheduledSession(status);
    session.scheduledAt.reset();
    // The year 2030 is far from any fixture time, so a true result shows that the clock plays no
    // part once the start is missing.
    const JoinInfo info = joinInfoFor(session, utc("2030-01-01T00:00:00Z"));
    QCOMPARE(info.roomId, "tandrel-5f2a");
    QCOMPARE(info.canJoin, canJoin);
    QVERIFY(!info.opensAt);
    QVERIFY(!info.closesAt);
}

void ModelsAvailabilityTest::joinInfoWithoutRoomIsRefused()
{
    Session session = scheduledSession(SessionStatus::confirmed);
    session.jitsiRoomId.reset();
    // Caught by hand because the message is checked too, which the exception macro cannot do.
    // QFAIL covers the case where nothing is thrown.
    try {
        joinInfoFor(session, utc("2026-01-06T16:00:00Z"));
        QFAIL("a session without a room gave join information");
    } catch (const RuleViolation &failure) {
        QCOMPARE(failure.message(), "This session has no call room yet.");
    }
    // The missing room is refused even for a pending session without a start. It is an exception
    // there as well, and not an answer with canJoin false.
    session.scheduledAt.reset();
    session.status = SessionStatus::pending;
    QVERIFY_THROWS_EXCEPTION(RuleViolation, joinInfoFor(session, utc("2026-01-06T16:00:00Z")));
}

void ModelsAvailabilityTest::joinWindowEndIsIncludedOnlyWhenAsked()
{
    Session session = scheduledSession(SessionStatus::confirmed);
    // From 16:00, 45 minutes give an end of 16:45, which also shows that the window follows the
    // session's own duration.
    session.durationMinutes = 45;
    const Instant end = utc("2026-01-06T16:45:00Z");
    QVERIFY(insideJoinWindow(session, end, true));
    // The flag affects the closing edge only: at 16:45 exactly the answer changes with it, while
    // the opening edge at 15:50 is inside even with false.
    QVERIFY(!insideJoinWindow(session, end, false));
    QVERIFY(insideJoinWindow(session, end.addMicros(-1), false));
    QVERIFY(insideJoinWindow(session, utc("2026-01-06T15:50:00Z"), false));
    QVERIFY(!insideJoinWindow(session, utc("2026-01-06T15:49:59.999999Z"), true));
    QCOMPARE(isoOf(joinWindowOpensAt(session)), "2026-01-06T15:50:00.000Z");

    // The window itself does not look at the status; that is the callers' part.
    session.status = SessionStatus::pending;
    QVERIFY(insideJoinWindow(session, end, true));

    session.scheduledAt.reset();
    // No start means no window, so this is false although joinInfoFor() lets a confirmed session
    // without a start be joined. The two answers differ on purpose of the rule, and a caller
    // cannot swap one for the other.
    QVERIFY(!insideJoinWindow(session, end, true));
    QVERIFY(!joinWindowOpensAt(session));
}

// Supplies main() with a core application and no GUI. The include after it brings in the
// meta-object code, which is needed because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(ModelsAvailabilityTest)
#include "tst_models_availability.moc"
