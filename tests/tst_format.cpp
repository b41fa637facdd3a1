/*
 * Checks the texts the application shows for instants, dates, durations, counts, ratings, audit
 * codes and web links. Most tests are tables: a "_data" slot lists inputs with the exact text
 * expected, and the slot of the same name runs the formatter on each row. Instants are built in
 * UTC and expected in SAST, two hours ahead, so many rows sit just before or on a SAST boundary.
 * Texts relative to now get a FixedClock, which keeps them independent of the day the tests run.
 * The last group calls the same kinds of formatter through Format, which takes loosely typed
 * QVariant values and must answer unusable ones with an empty or fallback text.
 */
#include "format/display_texts.h"
#include "format/format_bindings.h"
#include "format/formatters.h"
#include "format/labels.h"
#include "format/meeting_embed.h"
#include "format/record_dates.h"
#include "format/safe_link.h"

#include <QTest>

// Lets Instant be stored in a QVariant, which addColumn<Instant>() and QFETCH need. It has to
// stand at global scope and before the first such use.
Q_DECLARE_METATYPE(Instant)

namespace {

// Builds an instant from UTC fields, with months counted from 1. Time parts left out are zero, so
// utc(2026, 1, 5, 22) is 22:00:00 UTC, which is midnight in SAST.
Instant utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return Instant::fromUtc(y, mo, d, h, mi, s);
}

// Tuesday 6 January 2026, 00:30 SAST.
const Instant kJustAfterSastMidnight = utc(2026, 1, 5, 22, 30);

} // namespace

// Keeps no state between tests: each one builds the clock and the Format it needs. Several slots
// carry the name of the free function they test, which matters for how that function is called
// inside them.
class FormatTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsSastWallClockWhateverTheMachineZone_data();
    void showsSastWallClockWhateverTheMachineZone();
    void wallIsUtcPlusTwoHours();
    void rangeJoinsTimesWithAnEnDash();
    void calendarDateTakesTheFieldsAsTheyStand();
    void todayIsTheSastCalendarDate_data();
    void todayIsTheSastCalendarDate();
    void dayLabelComparesSastCalendarDays_data();
    void dayLabelComparesSastCalendarDays();
    void agoText_data();
    void agoText();
    void untilText_data();
    void untilText();
    void pluralCountsOnlyOneAsSingular_data();
    void pluralCountsOnlyOneAsSingular();
    void auditActionLabel_data();
    void auditActionLabel();
    void safeWebLinkAcceptsOnlyWebAddressesWithAHost_data();
    void safeWebLinkAcceptsOnlyWebAddressesWithAHost();
    void greetingChangesAtSastHours_data();
    void greetingChangesAtSastHours();
    void hoursText_data();
    void hoursText();
    void rateTextWithoutARateSaysNoneYet();
    void ratingShowsOneDecimalOrNew_data();
    void ratingShowsOneDecimalOrNew();
    void agoTextWithoutAnInstantGivesTheFallback();
    void desktopOpensMeetingsOutside();
    void qmlFormatReadsDatesAndIsoTexts();
    void qmlFormatGivesEmptyTextsForNonInstants();
    void qmlFormatUsesItsClockForRelativeTexts();
    void qmlFormatPluralAndLinks();
};

void FormatTest::showsSastWallClockWhateverTheMachineZone_data()
{
    // One instant per row with seven renderings of it. The date comes in several spellings, with
    // and without year, comma and full names, so a change to one formatter fails its own column
    // only.
    QTest::addColumn<Instant>("instant");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateLong");
    QTest::addColumn<QString>("dateWithYear");
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QString>("sastDate");
    QTest::addColumn<QString>("sastStamp");

    QTest::newRow("22:30 UTC is half past midnight the next SAST day")
        << kJustAfterSastMidnight << "00:30"
        << "Tue 6 Jan"
        << "Tuesday 6 January"
        << "6 Jan 2026"
        << "Tue 6 Jan, 00:30"
        << "Tue, 6 Jan 2026"
        << "Tue, 6 Jan 2026 00:30";
    // 21:59 plus two hours is 23:59, the last minute of the 5th; together with the row above this
    // brackets the change of day.
    QTest::newRow("21:59 UTC is still the same SAST day") << utc(2026, 1, 5, 21, 59) << "23:59"
                                                          << "Mon 5 Jan"
                                                          << "Monday 5 January"
                                                          << "5 Jan 2026"
                                                          << "Mon 5 Jan, 23:59"
                                                          << "Mon, 5 Jan 2026"
                                                          << "Mon, 5 Jan 2026 23:59";
    // New York would be on summer time here; SAST has no daylight saving.
    QTest::newRow("summer in the machine zone changes nothing") << utc(2025, 7, 15, 8, 5) << "10:05"
                                                                << "Tue 15 Jul"
                                                                << "Tuesday 15 July"
                                                                << "15 Jul 2025"
                                                                << "Tue 15 Jul, 10:05"
                                                                << "Tue, 15 Jul 2025"
                                                                << "Tue, 15 Jul 2025 10:05";
    // 23:00 on 31 December becomes 01:00 on 1 January, so day, month, year and weekday must all be
    // taken after the shift, not before.
    QTest::newRow("the year turns in SAST first") << utc(2025, 12, 31, 23, 0) << "01:00"
                                                  << "Thu 1 Jan"
                                                  << "Thursday 1 January"
                                                  << "1 Jan 2026"
                                                  << "Thu 1 Jan, 01:00"
                                                  << "Thu, 1 Jan 2026"
                                                  << "Thu, 1 Jan 2026 01:00";
    // 10:00:59 shows as 12:00: the seconds are cut off, not rounded up to 12:01.
    QTest::newRow("leap day, seconds dropped") << utc(2024, 2, 29, 10, 0, 59) << "12:00"
                                               << "Thu 29 Feb"
                                               << "Thursday 29 February"
                                               << "29 Feb 2024"
                                               << "Thu 29 Feb, 12:00"
                                               << "Thu, 29 Feb 2024"
                                               << "Thu, 29 Feb 2024 12:00";
    // An instant counted from 1970 is negative here. In SAST it lies one hour before the epoch's
    // midnight, so a day number cut toward zero would give 1 January 1970; it has to be rounded
    // down to reach 31 December.
    QTest::newRow("before the epoch") << utc(1969, 12, 31, 21, 0) << "23:00"
                                      << "Wed 31 Dec"
                                      << "Wednesday 31 December"
                                      << "31 Dec 1969"
                                      << "Wed 31 Dec, 23:00"
                                      << "Wed, 31 Dec 1969"
                                      << "Wed, 31 Dec 1969 23:00";
    // The text has no offset, so it is read in the zone of the machine. The row holds only where
    // that zone is five hours behind UTC in January, as New York is: 17:30 becomes 22:30 UTC and
    // then 00:30 SAST. The test process has to run in such a zone. The star takes for granted that
    // the text parses.
    QTest::newRow("an instant read in the machine zone shows the same SAST")
        << *Instant::tryParse(QStringLiteral("2026-01-05T17:30:00")) << "00:30"
        << "Tue 6 Jan"
        << "Tuesday 6 January"
        << "6 Jan 2026"
        << "Tue 6 Jan, 00:30"
        << "Tue, 6 Jan 2026"
        << "Tue, 6 Jan 2026 00:30";
}

void FormatTest::showsSastWallClockWhateverTheMachineZone()
{
    QFETCH(Instant, instant);
    // QTEST compares with the column named in quotes. The last two columns, "sastDate" and
    // "sastStamp", belong to recordDate() and recordStamp().
    QTEST(Sast::time(instant), "time");
    QTEST(Sast::date(instant), "date");
    QTEST(Sast::dateLong(instant), "dateLong");
    QTEST(Sast::dateWithYear(instant), "dateWithYear");
    QTEST(Sast::dateTime(instant), "dateTime");
    QTEST(Sast::recordDate(instant), "sastDate");
    QTEST(Sast::recordStamp(instant), "sastStamp");
}

void FormatTest::wallIsUtcPlusTwoHours()
{
    // Checks the split into date and time on its own, without any text: 22:30 on the 5th plus two
    // hours carries into the 6th at 00:30.
    const Sast::Wall wall = Sast::wallOf(kJustAfterSastMidnight);
    QCOMPARE(wall.date, QDate(2026, 1, 6));
    QCOMPARE(wall.time, LocalTime(0, 30));
}

void FormatTest::rangeJoinsTimesWithAnEnDash()
{
    const Instant start = utc(2026, 1, 6, 7);
    const Instant end = utc(2026, 1, 6, 8, 15);
    // The same two instants, 07:00 and 08:15 UTC, joined in two ways: an en dash without blanks in
    // range(), the word "to" in recordRange().
    QCOMPARE(Sast::range(start, end), QStringLiteral("09:00\u201310:15"));
    QCOMPARE(Sast::recordRange(start, end), QStringLiteral("09:00 to 10:15"));
}

void FormatTest::calendarDateTakesTheFieldsAsTheyStand()
{
    // A QDate has no time and no zone, so nothing is shifted and the 6th stays the 6th. An invalid
    // date gives an empty text.
    QCOMPARE(Sast::calendarDate(QDate(2026, 1, 6)), QStringLiteral("Tue 6 Jan"));
    QCOMPARE(Sast::calendarDate(QDate(2026, 3, 1)), QStringLiteral("Sun 1 Mar"));
    QCOMPARE(Sast::calendarDate(QDate()), QString());
}

void FormatTest::todayIsTheSastCalendarDate_data()
{
    QTest::addColumn<Instant>("now");
    QTest::addColumn<QDate>("today");
    // One second apart, these rows fall on either side of SAST midnight: 23:59:59 on the 5th and
    // 00:00 on the 6th.
    QTest::newRow("21:59:59 UTC") << utc(2026, 1, 5, 21, 59, 59) << QDate(2026, 1, 5);
    QTest::newRow("22:00 UTC is SAST midnight") << utc(2026, 1, 5, 22) << QDate(2026, 1, 6);
}

void FormatTest::todayIsTheSastCalendarDate()
{
    QFETCH(Instant, now);
    // The clock is handed in, so today() answers for the row's instant and not for the time of the
    // machine.
    const FixedClock clock(now);
    QTEST(Sast::today(clock), "today");
}

void FormatTest::dayLabelComparesSastCalendarDays_data()
{
    QTest::addColumn<Instant>("now");
    QTest::addColumn<Instant>("instant");
    QTest::addColumn<QString>("expected");
    // SAST day Tuesday 6 January 2026 runs from 22:00 UTC on the 5th to 22:00 UTC on the 6th.
    const Instant morning = utc(2026, 1, 6, 6);
    // Now is 08:00 SAST on the 6th and the instant is 01:30 SAST on the same day, although the two
    // UTC dates differ.
    QTest::newRow("23:30 UTC the day before is today in SAST")
        << morning << utc(2026, 1, 5, 23, 30) << "Today";
    // Now is 23:59:59 SAST, more than 22 hours after the instant at 01:30, and the label is still
    // "Today".
    QTest::newRow("seen at the last moment of the SAST day")
        << utc(2026, 1, 6, 21, 59, 59) << utc(2026, 1, 5, 23, 30) << "Today";
    // Only about eight hours before now, but 23:59 SAST on the 5th. The label follows the calendar
    // day and not the time gone by.
    QTest::newRow("21:59 UTC the day before is yesterday")
        << morning << utc(2026, 1, 5, 21, 59) << "Yesterday";
    // Sixteen hours ahead, at 00:00 SAST on the 7th, the first instant that counts as tomorrow.
    QTest::newRow("22:00 UTC is tomorrow") << morning << utc(2026, 1, 6, 22) << "Tomorrow";
    // Words are used for one day either way only; from two days on, ahead or back, the label is
    // the date itself.
    QTest::newRow("two days on shows the date") << morning << utc(2026, 1, 8, 9) << "Thu 8 Jan";
    QTest::newRow("two days back shows the date") << morning << utc(2026, 1, 4, 9) << "Sun 4 Jan";
}

void FormatTest::dayLabelComparesSastCalendarDays()
{
    QFETCH(Instant, now);
    QFETCH(Instant, instant);
    const FixedClock clock(now);
    QTEST(Sast::dayLabel(instant, clock), "expected");
}

void FormatTest::agoText_data()
{
    // How far the instant lies behind now, in microseconds; a negative number puts it in the
    // future.
    QTest::addColumn<qint64>("microsAgo");
    QTest::addColumn<QString>("expected");
    const qint64 second = Instant::kMicrosPerSecond;
    const qint64 minute = Instant::kMicrosPerMinute;
    const qint64 hour = Instant::kMicrosPerHour;
    const qint64 day = Instant::kMicrosPerDay;
    QTest::newRow("now") << 0LL << "Just now";
    // Five minutes ahead still reads "Just now", so a stamp slightly in front of this clock never
    // shows a negative age.
    QTest::newRow("in the future") << -5 * minute << "Just now";
    QTest::newRow("one microsecond short of a minute") << minute - 1 << "Just now";
    QTest::newRow("one minute") << minute << "1 min ago";
    // The age is cut down to whole units: 59 min 59 s is 59 minutes, 23 h 59 min is 23 hours, and
    // 6 days 23 hours is 6 days. The larger unit begins only at its exact length.
    QTest::newRow("59 min 59 s") << 60 * minute - second << "59 min ago";
    QTest::newRow("one hour") << hour << "1 h ago";
    QTest::newRow("23 h 59 min") << 24 * hour - minute << "23 h ago";
    QTest::newRow("one day") << day << "1 d ago";
    QTest::newRow("6 days 23 hours") << 7 * day - hour << "6 d ago";
    // now is Tue 6 Jan 2026 10:00 SAST; seven days before is Tue 30 Dec 2025.
    QTest::newRow("seven days shows the date") << 7 * day << "Tue 30 Dec";
}

void FormatTest::agoText()
{
    QFETCH(qint64, microsAgo);
    const Instant now = utc(2026, 1, 6, 8);
    const FixedClock clock(now);
    // The sign is turned here, so the row with minus five minutes adds five minutes to now.
    QTEST(Sast::ago(now.addMicros(-microsAgo), clock), "expected");
}

void FormatTest::untilText_data()
{
    // How far the instant lies ahead of now, in microseconds; a negative number is in the past.
    QTest::addColumn<qint64>("microsAhead");
    QTest::addColumn<QString>("expected");
    const qint64 second = Instant::kMicrosPerSecond;
    const qint64 minute = Instant::kMicrosPerMinute;
    const qint64 hour = Instant::kMicrosPerHour;
    const qint64 day = Instant::kMicrosPerDay;
    QTest::newRow("past") << -5 * second << "now";
    // The wait is taken in whole seconds, so anything short of one full second is already "now".
    QTest::newRow("one microsecond short of a second") << second - 1 << "now";
    // Below an hour the text is the whole minutes plus one: 1 s gives 0 + 1, 4 min 30 s gives 4 +
    // 1, and exactly 5 minutes gives 5 + 1 = 6. That is why 59 minutes reads "in 60 min" and not
    // "in 1 h".
    QTest::newRow("one second") << second << "in 1 min";
    QTest::newRow("half a minute") << 30 * second << "in 1 min";
    QTest::newRow("4 min 30 s") << 4 * minute + 30 * second << "in 5 min";
    QTest::newRow("exactly 5 minutes counts one more") << 5 * minute << "in 6 min";
    QTest::newRow("59 minutes") << 59 * minute << "in 60 min";
    QTest::newRow("59 min 59 s") << 60 * minute - second << "in 60 min";
    QTest::newRow("one hour") << hour << "in 1 h";
    // From one hour on nothing is added and the count is cut down: 23 h 59 min is 23 hours, and 47
    // hours is 1 day.
    QTest::newRow("23 h 59 min") << 24 * hour - minute << "in 23 h";
    QTest::newRow("exactly 24 hours") << day << "in 1 day";
    QTest::newRow("47 hours") << 2 * day - hour << "in 1 day";
    // Only here, at 48 full hours, does the noun become "days".
    QTest::newRow("exactly 48 hours") << 2 * day << "in 2 days";
    QTest::newRow("ten days") << 10 * day << "in 10 days";
}

void FormatTest::untilText()
{
    QFETCH(qint64, microsAhead);
    const Instant now = utc(2026, 1, 6, 8);
    const FixedClock clock(now);
    QTEST(Sast::until(now.addMicros(microsAhead), clock), "expected");
}

void FormatTest::pluralCountsOnlyOneAsSingular_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("noun");
    QTest::addColumn<QString>("pluralForm"); // null: none given
    QTest::addColumn<QString>("expected");
    QTest::newRow("one") << 1LL << "session" << QString() << "1 session";
    // Zero takes the plural, as does minus one further down: the count is compared with exactly 1,
    // without regard to its size apart from the sign.
    QTest::newRow("zero") << 0LL << "session" << QString() << "0 sessions";
    QTest::newRow("two") << 2LL << "mentee" << QString() << "2 mentees";
    QTest::newRow("negative") << -1LL << "domain" << QString() << "-1 domains";
    // A given plural replaces the noun as a whole; without one an "s" is added to the noun.
    QTest::newRow("own plural form") << 3LL << "person"
                                     << "people"
                                     << "3 people";
    QTest::newRow("own plural form unused for one") << 1LL << "person"
                                                    << "people"
                                                    << "1 person";
}

void FormatTest::pluralCountsOnlyOneAsSingular()
{
    QFETCH(qint64, count);
    QFETCH(QString, noun);
    QFETCH(QString, pluralForm);
    // The table can't leave a cell out, so a null QString stands for "no plural form" and is
    // turned into an empty optional here. isNull() tells it apart from an empty but given text.
    const std::optional<QString> form
        = pluralForm.isNull() ? std::nullopt : std::optional<QString>(pluralForm);
    QTEST(plural(count, noun, form), "expected");
}

void FormatTest::auditActionLabel_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("approved") << "mentor_approved"
                              << "Mentor application approved";
    QTest::newRow("rejected") << "mentor_rejected"
                              << "Mentor application rejected";
    QTest::newRow("suspended") << "user_suspended"
                               << "Account suspended";
    QTest::newRow("reactivated") << "user_reactivated"
                                 << "Account reactivated";
    // The label can't be derived from the code, as the word order and spelling differ, so this
    // text must come from a list of known codes.
    QTest::newRow("org admin") << "org_admin_granted"
                               << "Granted organisation admin";
    // A code that isn't listed is shown with blanks for its underscores and its letters otherwise
    // as they are.
    QTest::newRow("unlisted keeps its case") << "Cohort_member_ADDED"
                                             << "Cohort member ADDED";
    // The lookup minds the case, so this code misses the listed "user_suspended" and gets the
    // general treatment.
    QTest::newRow("listed code in other case falls through") << "USER_SUSPENDED"
                                                             << "USER SUSPENDED";
    QTest::newRow("empty") << ""
                           << "";
}

void FormatTest::auditActionLabel()
{
    QFETCH(QString, code);
    // The leading colons are needed: inside the class the plain name means this slot, which hides
    // the free function.
    QTEST(::auditActionLabel(code), "expected");
}

void FormatTest::safeWebLinkAcceptsOnlyWebAddressesWithAHost_data()
{
    QTest::addColumn<QString>("text"); // null: nothing given
    QTest::addColumn<QString>("expected"); // null: refused
    QTest::newRow("nothing") << QString() << QString();
    QTest::newRow("blanks only") << "   " << QString();
    // A blank within the address refuses it; it is not encoded as %20. Blanks at the ends are
    // another matter and are trimmed, as the last row shows.
    QTest::newRow("blank inside") << "https://linkedin.com/in/jane doe" << QString();
    QTest::newRow("tab inside") << "https://example.org/a\tb" << QString();
    QTest::newRow("no scheme") << "linkedin.com/in/jane" << QString();
    QTest::newRow("file transfer") << "ftp://example.org/file" << QString();
    QTest::newRow("mail") << "mailto:jane@example.org" << QString();
    QTest::newRow("script") << "javascript:alert(1)" << QString();
    // The right scheme is not enough, since no host follows it.
    QTest::newRow("scheme alone") << "https://" << QString();
    QTest::newRow("does not parse") << "http://exa mple" << QString();
    QTest::newRow("plain https") << "https://www.linkedin.com/in/jane"
                                 << "https://www.linkedin.com/in/jane";
    QTest::newRow("http") << "http://example.org"
                          << "http://example.org";
    // The accepted address comes back normalised, with scheme and host in small letters, so the
    // result may differ from the text that was typed.
    QTest::newRow("capital scheme") << "HTTPS://Example.org/x"
                                    << "https://example.org/x";
    QTest::newRow("blanks at the ends trimmed") << "  https://example.org/a  "
                                                << "https://example.org/a";
}

void FormatTest::safeWebLinkAcceptsOnlyWebAddressesWithAHost()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // A null text in the table means that no address was given at all, which the function takes as
    // an empty optional.
    const std::optional<QString> given = text.isNull() ? std::nullopt : std::optional(text);
    const std::optional<QUrl> link = safeWebLink(given);
    if (expected.isNull()) {
        // A null expectation means the address must be refused. If one is accepted after all, the
        // message shows it; the condition keeps an empty optional from being read.
        QVERIFY2(!link, qPrintable(link ? link->toString() : QString()));
    } else {
        QVERIFY(link);
        QCOMPARE(link->toString(), expected);
    }
}

void FormatTest::greetingChangesAtSastHours_data()
{
    QTest::addColumn<Instant>("now");
    QTest::addColumn<QString>("expected");
    // SAST is UTC + 2.
    QTest::newRow("00:00") << utc(2026, 1, 5, 22, 0) << "Good morning, Thandi";
    // Rows are named by SAST time and the instant is two hours earlier: 09:59 UTC is 11:59, the
    // last minute of the morning, and the next row, 10:00 UTC, is noon.
    QTest::newRow("11:59") << utc(2026, 1, 6, 9, 59) << "Good morning, Thandi";
    QTest::newRow("12:00") << utc(2026, 1, 6, 10, 0) << "Good afternoon, Thandi";
    QTest::newRow("16:59") << utc(2026, 1, 6, 14, 59) << "Good afternoon, Thandi";
    // Evening begins at 17:00 and runs to midnight, where the first row is back at "Good morning";
    // there is no greeting for the night.
    QTest::newRow("17:00") << utc(2026, 1, 6, 15, 0) << "Good evening, Thandi";
    QTest::newRow("23:59") << utc(2026, 1, 6, 21, 59) << "Good evening, Thandi";
}

void FormatTest::greetingChangesAtSastHours()
{
    QFETCH(Instant, now);
    const FixedClock clock(now);
    QTEST(greeting(QStringLiteral("Thandi"), clock), "expected");
}

void FormatTest::hoursText_data()
{
    // Minutes in, hours out. Whole hours show without a decimal, anything else with one.
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << 0LL << "0";
    QTest::newRow("one hour") << 60LL << "1";
    QTest::newRow("two hours") << 120LL << "2";
    QTest::newRow("half") << 30LL << "0.5";
    QTest::newRow("40 minutes") << 40LL << "0.7";
    QTest::newRow("20 minutes") << 20LL << "0.3";
    QTest::newRow("90 minutes") << 90LL << "1.5";
    QTest::newRow("100 minutes") << 100LL << "1.7";
    QTest::newRow("150 minutes") << 150LL << "2.5";
    // 59 / 60 is 0.983, which rounds to 1.0. The decimal stays because the minutes aren't a
    // multiple of 60, so "1.0" and "1" are different amounts.
    QTest::newRow("59 minutes keeps its decimal") << 59LL << "1.0";
    QTest::newRow("0.05 h rounds up") << 3LL << "0.1";
    // 9 / 60 is 0.15, exactly half way, and must go up to 0.2. As a double 0.15 is stored slightly
    // below that value, so formatting the quotient directly could give 0.1; 3 and 147 minutes are
    // half way cases as well.
    QTest::newRow("0.15 h rounds up") << 9LL << "0.2";
    QTest::newRow("2.45 h rounds up") << 147LL << "2.5";
    // 2 / 60 is 0.033 and rounds down to 0.0, which again keeps its decimal, unlike the plain "0"
    // for no minutes.
    QTest::newRow("just under a half") << 2LL << "0.0";
}

void FormatTest::hoursText()
{
    QFETCH(qint64, minutes);
    QTEST(::hoursText(minutes), "expected");
}

void FormatTest::rateTextWithoutARateSaysNoneYet()
{
    // No rate and a rate of zero are different answers: the empty optional gives words, 0 gives
    // "0%".
    QCOMPARE(rateText(std::nullopt), QStringLiteral("None yet"));
    QCOMPARE(rateText(0), QStringLiteral("0%"));
    QCOMPARE(rateText(75), QStringLiteral("75%"));
}

void FormatTest::agoTextWithoutAnInstantGivesTheFallback()
{
    const FixedClock clock(utc(2026, 1, 6, 8));
    // The fallback is used only when there is no instant. With one, two hours before the clock,
    // the text is that of Sast::ago().
    QCOMPARE(::agoText(std::nullopt, QStringLiteral("Never"), clock), QStringLiteral("Never"));
    QCOMPARE(
        ::agoText(utc(2026, 1, 6, 6), QStringLiteral("Never"), clock), QStringLiteral("2 h ago"));
}

void FormatTest::desktopOpensMeetingsOutside()
{
    // On the desktop there is no view to embed for a meeting address, and the note tells the user
    // where it opens instead. The note is compared in full, so new wording has to be changed here
    // too.
    QVERIFY(!meetingEmbed().meetingView(QUrl(QStringLiteral("https://meet.jit.si/room"))));
    QCOMPARE(meetingEmbed().note(),
        QStringLiteral("It opens in the Jitsi Meet app if you have it, otherwise in your "
                       "browser."));
}

void FormatTest::qmlFormatReadsDatesAndIsoTexts()
{
    const FixedClock clock(utc(2026, 1, 6, 8));
    // Format is given the address of the clock, so the clock is declared first and thereby
    // outlives it.
    const Format format(&clock);
    // The same instant, 22:30 UTC on the 5th, goes in as an ISO text here and as a QDateTime
    // below; both must come out as 00:30 on the 6th.
    QCOMPARE(format.time(QStringLiteral("2026-01-05T22:30:00Z")), QStringLiteral("00:30"));
    QCOMPARE(format.dateTime(QDateTime(QDate(2026, 1, 5), QTime(22, 30), Qt::UTC)),
        QStringLiteral("Tue 6 Jan, 00:30"));
    QCOMPARE(format.sastStamp(QStringLiteral("2026-01-05T22:30:00Z")),
        QStringLiteral("Tue, 6 Jan 2026 00:30"));
    QCOMPARE(format.range(
                 QStringLiteral("2026-01-06T07:00:00Z"), QStringLiteral("2026-01-06T08:00:00Z")),
        QStringLiteral("09:00\u201310:00"));
    QCOMPARE(format.calendarDate(QStringLiteral("2026-01-06")), QStringLiteral("Tue 6 Jan"));
}

void FormatTest::qmlFormatGivesEmptyTextsForNonInstants()
{
    // Made without a clock, which is enough for texts that don't depend on now.
    const Format format;
    // Nothing, a null pointer, a text that is no time and a bare number all give an empty text
    // rather than an error. The number 42 is not taken for a count of seconds or the like.
    QCOMPARE(format.time(QVariant()), QString());
    QCOMPARE(format.date(QVariant::fromValue(nullptr)), QString());
    QCOMPARE(format.dateLong(QStringLiteral("not a time")), QString());
    QCOMPARE(format.dateWithYear(42), QString());
    // One missing end empties the whole range; the valid start isn't shown alone.
    QCOMPARE(format.range(QStringLiteral("2026-01-06T07:00:00Z"), QVariant()), QString());
    // Only the ISO form of a date is read, not the form that calendarDate() itself writes.
    QCOMPARE(format.calendarDate(QStringLiteral("6 Jan")), QString());
}

void FormatTest::qmlFormatUsesItsClockForRelativeTexts()
{
    const FixedClock clock(utc(2026, 1, 6, 8));
    const Format format(&clock);
    // Five minutes before the clock's 08:00 UTC. The next line looks 30 seconds ahead, which is no
    // whole minute plus one, hence "in 1 min".
    QCOMPARE(format.ago(QStringLiteral("2026-01-06T07:55:00Z")), QStringLiteral("5 min ago"));
    QCOMPARE(format.until(QStringLiteral("2026-01-06T08:00:30Z")), QStringLiteral("in 1 min"));
    QCOMPARE(format.dayLabel(QStringLiteral("2026-01-05T23:30:00Z")), QStringLiteral("Today"));
    // 08:00 UTC is 10:00 in SAST, so it is morning.
    QCOMPARE(format.greeting(QStringLiteral("Sipho")), QStringLiteral("Good morning, Sipho"));
    // An empty QVariant plays the part of the missing instant, and in rateText() that of the
    // missing rate.
    QCOMPARE(
        format.agoText(QVariant(), QStringLiteral("No activity")), QStringLiteral("No activity"));
    QCOMPARE(format.rateText(QVariant()), QStringLiteral("None yet"));
    QCOMPARE(format.rateText(40), QStringLiteral("40%"));
}

void FormatTest::qmlFormatPluralAndLinks()
{
    const Format format;
    QCOMPARE(format.plural(2, QStringLiteral("session")), QStringLiteral("2 sessions"));
    QCOMPARE(format.plural(2, QStringLiteral("person"), QStringLiteral("people")),
        QStringLiteral("2 people"));
    // An accepted address arrives as a QVariant holding a URL, a refused one as a null QVariant,
    // which the calling side can test for.
    QCOMPARE(format.safeWebLink(QStringLiteral("https://example.org")).toUrl(),
        QUrl(QStringLiteral("https://example.org")));
    QVERIFY(format.safeWebLink(QStringLiteral("ftp://example.org")).isNull());
    QVERIFY(format.safeWebLink(QVariant()).isNull());
    QCOMPARE(format.csvSaverNote(),
        QStringLiteral("On this device the file is saved to the app documents folder, and "
                       "its path is shown here once it is saved."));
}

void FormatTest::ratingShowsOneDecimalOrNew_data()
{
    // A rating counts only with both a number and at least one review. The rows without an
    // average, without reviews and with NaN all end in the same two texts: an empty "shown" and
    // the "New mentor" sentence.
    QTest::addColumn<QVariant>("average"); // null: none
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("described");
    QTest::newRow("one review") << QVariant(5.0) << 1 << "5.0"
                                << "Rated 5.0 out of 5 from 1 review";
    // 4.25 has an exact binary form, so it is a true half way case: it must go up to 4.3, where
    // rounding to the even digit would give 4.2.
    QTest::newRow("a half rounds up") << QVariant(4.25) << 4 << "4.3"
                                      << "Rated 4.3 out of 5 from 4 reviews";
    // Rounded once, straight to one decimal. Going through 4.35 first would wrongly end at 4.4.
    QTest::newRow("below a half") << QVariant(4.349) << 12 << "4.3"
                                  << "Rated 4.3 out of 5 from 12 reviews";
    QTest::newRow("no average") << QVariant() << 3 << ""
                                << "New mentor, no ratings yet";
    // The average alone looks usable, but with a count of 0 it must not be shown.
    QTest::newRow("no reviews") << QVariant(4.0) << 0 << ""
                                << "New mentor, no ratings yet";
    QTest::newRow("not a number") << QVariant(qQNaN()) << 2 << ""
                                  << "New mentor, no ratings yet";
}

void FormatTest::ratingShowsOneDecimalOrNew()
{
    QFETCH(QVariant, average);
    QFETCH(int, count);
    Format format;
    // Both texts come from the same pair of values, so the short number and the spoken sentence
    // can't disagree on whether there is a rating.
    QTEST(format.ratingAverage(average, count), "shown");
    QTEST(format.ratingDescription(average, count), "described");
}

// Runs with a core application only, as nothing here opens a window, so the tests need no display.
QTEST_GUILESS_MAIN(FormatTest)
#include "tst_format.moc"
