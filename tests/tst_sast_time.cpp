/*
 * Checks the conversion between UTC instants and the South African wall clock, which runs two
 * hours ahead of UTC all year. Three data-driven tests cover it: instant to wall clock, wall clock
 * to instant, and a round trip through both, which would expose a disagreement between the two
 * directions. The rows crowd around the places where a two-hour shift changes the date: midnight,
 * year ends, a leap day and the 1970 epoch.
 */
#include "sast_time.h"

#include <QTest>

namespace {

// Shortens the table rows. The arguments are UTC fields, not SAST ones, so a row's expected wall
// clock reads two hours later than its input.
Instant utc(
    int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int micro = 0)
{
    return Instant::fromUtc(year, month, day, hour, minute, second, micro);
}

} // namespace

// The class is declared in a source file, so the moc output has to be included at the end of this
// file for Q_OBJECT to link.
class SastTimeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wallShowsTheSastClock_data();
    void wallShowsTheSastClock();
    void instantAtGoesBackTwoHours_data();
    void instantAtGoesBackTwoHours();
    void instantAtAndWallAgree_data();
    void instantAtAndWallAgree();
};

void SastTimeTest::wallShowsTheSastClock_data()
{
    QTest::addColumn<Instant>("instant");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<LocalTime>("time");
    QTest::addColumn<int>("weekday");

    QTest::newRow("00:00 UTC") << utc(2026, 1, 6) << QDate(2026, 1, 6) << LocalTime(2, 0) << 2;
    // 21:59:59.999999 plus two hours is 23:59:59.999999. The expected time is 23:59 on the same
    // date, so seconds are dropped and not rounded up into the next day.
    QTest::newRow("last microsecond before SAST midnight")
        << utc(2026, 1, 5, 21, 59, 59, 999999) << QDate(2026, 1, 5) << LocalTime(23, 59) << 1;
    QTest::newRow("22:00 UTC is SAST midnight of the next date")
        << utc(2026, 1, 5, 22) << QDate(2026, 1, 6) << LocalTime(0, 0) << 2;
    QTest::newRow("22:30 UTC on New Year's Eve")
        << utc(2024, 12, 31, 22, 30) << QDate(2025, 1, 1) << LocalTime(0, 30) << 3;
    QTest::newRow("22:00 UTC on New Year's Eve")
        << utc(2024, 12, 31, 22) << QDate(2025, 1, 1) << LocalTime(0, 0) << 3;
    QTest::newRow("21:59 UTC on New Year's Eve")
        << utc(2024, 12, 31, 21, 59) << QDate(2024, 12, 31) << LocalTime(23, 59) << 2;
    // 23:00 on 28 February plus two hours is 01:00 on 29 February, since 2024 is a leap year.
    QTest::newRow("leap day evening")
        << utc(2024, 2, 28, 23) << QDate(2024, 2, 29) << LocalTime(1, 0) << 4;
    // New York changes its clocks that night; SAST does not.
    QTest::newRow("across a daylight-saving change elsewhere")
        << utc(2024, 3, 10, 7) << QDate(2024, 3, 10) << LocalTime(9, 0) << 7;
    // Before the epoch the microseconds are negative: days and times must still floor.
    QTest::newRow("one microsecond before the epoch")
        << Instant::fromMicros(-1) << QDate(1970, 1, 1) << LocalTime(1, 59) << 4;
    QTest::newRow("SAST midnight of 1 January 1970")
        << utc(1969, 12, 31, 22) << QDate(1970, 1, 1) << LocalTime(0, 0) << 4;
    QTest::newRow("just before SAST midnight of 1 January 1970")
        << utc(1969, 12, 31, 21, 59, 59) << QDate(1969, 12, 31) << LocalTime(23, 59) << 3;
    QTest::newRow("1 January 1900, a Monday")
        << utc(1900, 1, 1, 10, 15) << QDate(1900, 1, 1) << LocalTime(12, 15) << 1;
}

void SastTimeTest::wallShowsTheSastClock()
{
    QFETCH(Instant, instant);
    QFETCH(QDate, date);
    QFETCH(LocalTime, time);
    QFETCH(int, weekday);

    const Sast::Wall wall = Sast::wallOf(instant);
    QCOMPARE(wall.date, date);
    QCOMPARE(wall.time, time);
    QCOMPARE(wall.weekday, weekday);
    // Weekdays count from Monday as 1 to Sunday as 7, as in QDate. This line also guards the table
    // itself against a weekday that does not fit its date.
    QCOMPARE(wall.weekday, date.dayOfWeek());
    QCOMPARE(Sast::dateOf(instant), date);
}

void SastTimeTest::instantAtGoesBackTwoHours_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<LocalTime>("time");
    QTest::addColumn<Instant>("expected");
    QTest::newRow("1 March 00:30, leap year")
        << QDate(2024, 3, 1) << LocalTime(0, 30) << utc(2024, 2, 29, 22, 30);
    QTest::newRow("1 March 00:30")
        << QDate(2025, 3, 1) << LocalTime(0, 30) << utc(2025, 2, 28, 22, 30);
    // New York changes its clocks on 10 March 2024; South African time does not.
    QTest::newRow("across a daylight-saving change elsewhere")
        << QDate(2024, 3, 10) << LocalTime(9, 0) << utc(2024, 3, 10, 7, 0);
    // Midnight SAST is 22:00 UTC on 31 December 1969, two hours before zero, so the expected count
    // of microseconds is negative.
    QTest::newRow("SAST midnight of 1 January 1970 is before the epoch") << QDate(
        1970, 1, 1) << LocalTime(0, 0) << Instant::fromMicros(-2 * Instant::kMicrosPerHour);
}

void SastTimeTest::instantAtGoesBackTwoHours()
{
    QFETCH(QDate, date);
    QFETCH(LocalTime, time);
    QFETCH(Instant, expected);
    QCOMPARE(Sast::instantAt(date, time), expected);
    QVERIFY(Sast::instantAt(date, time).isUtc());
}

void SastTimeTest::instantAtAndWallAgree_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<LocalTime>("time");
    QTest::newRow("SAST midnight") << QDate(2026, 1, 6) << LocalTime(0, 0);
    // 01:59 goes back to 23:59 UTC on 5 January, and one minute later 02:00 gives 00:00 UTC on 6
    // January. The pair straddles the change of UTC date.
    QTest::newRow("01:59, still the previous UTC date") << QDate(2026, 1, 6) << LocalTime(1, 59);
    QTest::newRow("02:00, the same UTC date") << QDate(2026, 1, 6) << LocalTime(2, 0);
    QTest::newRow("23:59") << QDate(2026, 1, 6) << LocalTime(23, 59);
    QTest::newRow("before the epoch") << QDate(1969, 12, 31) << LocalTime(23, 30);
}

void SastTimeTest::instantAtAndWallAgree()
{
    QFETCH(QDate, date);
    QFETCH(LocalTime, time);
    // There and back must lose nothing. The table times are whole minutes, which is as fine as the
    // wall times compared here.
    const Sast::Wall wall = Sast::wallOf(Sast::instantAt(date, time));
    QCOMPARE(wall.date, date);
    QCOMPARE(wall.time, time);
}

// Nothing here opens a window, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(SastTimeTest)
#include "tst_sast_time.moc"
