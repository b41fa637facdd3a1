// When a call may be joined, which session the homes feature, and the caption under a join
// button, at fixed instants in SAST.
#include "features/join_window.h"

#include <QTest>

// Feeds hand-built sessions to the join-window functions and compares the answers with literal
// times and captions. The current time comes in as an Instant argument or a FixedClock, so results
// don't depend on when or where the tests run. sast() builds the instants, session() and view()
// build the inputs, and the data functions supply rows to the test bodies of the same name. Those
// rows carry Instant, SessionStatus and SessionView through QVariant-style columns, which is why
// the types are registered as metatypes here.
Q_DECLARE_METATYPE(Instant)
Q_DECLARE_METATYPE(SessionStatus)
Q_DECLARE_METATYPE(SessionView)

namespace {

// An instant given by its SAST wall clock (UTC + 2).
Instant sast(int y, int mo, int d, int h, int mi = 0, int s = 0)
{
    // The wall-clock fields are first read as UTC and then moved back two hours, so 10:00 becomes
    // 08:00 UTC. Subtracting from the instant instead of from h lets early hours cross midnight:
    // 00:00 on 7 March becomes 22:00 UTC on 6 March.
    return Instant::fromUtc(y, mo, d, h, mi, s).addHours(-2);
}

// Friday 6 March 2026, 10:00 SAST.
const Instant kTen = sast(2026, 3, 6, 10);

// By default the call runs from 10:00 to 11:00 SAST. Passing std::nullopt as the start makes an
// unscheduled session, which is not the same as leaving the argument out.
Session session(SessionStatus status, std::optional<Instant> start = kTen,
    qint64 durationMinutes = 60, const QString &id = QStringLiteral("s1"))
{
    Session s;
    s.id = id;
    s.mentorId = QStringLiteral("mentor");
    s.menteeId = QStringLiteral("mentee");
    s.status = status;
    s.scheduledAt = start;
    s.durationMinutes = durationMinutes;
    return s;
}

// The people's ids repeat those session() writes into mentorId and menteeId, so the view stays
// consistent with the session inside it. Change them in both places.
SessionView view(const QString &id, SessionStatus status, std::optional<Instant> start,
    qint64 durationMinutes = 60)
{
    SessionView v;
    v.session = session(status, start, durationMinutes, id);
    v.mentor.id = QStringLiteral("mentor");
    v.mentor.name = QStringLiteral("Thandi Mokoena");
    v.mentee.id = QStringLiteral("mentee");
    v.mentee.name = QStringLiteral("Sipho Dlamini");
    return v;
}

} // namespace

class JoinWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its _data function by name and runs the body once for each row, so
    // the two must be renamed together.
    void windowIsHalfOpenFromTenMinutesBeforeTheStart_data();
    void windowIsHalfOpenFromTenMinutesBeforeTheStart();
    void opensAtIsTenMinutesBeforeTheStart();
    void nextSessionFeaturesTheEarliestJoinableOne_data();
    void nextSessionFeaturesTheEarliestJoinableOne();
    void nextSessionOfEqualStartsIsTheFirstListed();
    void joinCaptionAt_data();
    void joinCaptionAt();
    void onDayNamesTheSastCalendarDay_data();
    void onDayNamesTheSastCalendarDay();
};

// The rows show that being open needs both a confirmed or in-progress status and a time inside the
// window, while being over follows the end time whatever the status. Durations are written as 60LL
// because a row value must have its column's exact type, here qint64.
void JoinWindowTest::windowIsHalfOpenFromTenMinutesBeforeTheStart_data()
{
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<Instant>("now");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("over");

    const auto confirmed = SessionStatus::confirmed;
    QTest::newRow("confirmed, 09:49:59")
        << confirmed << 60LL << sast(2026, 3, 6, 9, 49, 59) << false << false;
    QTest::newRow("confirmed, a microsecond before 09:50")
        << confirmed << 60LL << sast(2026, 3, 6, 9, 50).addMicros(-1) << false << false;
    QTest::newRow("confirmed, 09:50:00")
        << confirmed << 60LL << sast(2026, 3, 6, 9, 50) << true << false;
    QTest::newRow("confirmed, a microsecond before 11:00")
        << confirmed << 60LL << sast(2026, 3, 6, 11).addMicros(-1) << true << false;
    QTest::newRow("confirmed, 11:00:00")
        << confirmed << 60LL << sast(2026, 3, 6, 11) << false << true;
    // At 11:15 a 60-minute call would already have ended, so this row shows that the end is worked
    // out from the session's own duration.
    QTest::newRow("confirmed 90 minutes, 11:15")
        << confirmed << 90LL << sast(2026, 3, 6, 11, 15) << true << false;
    QTest::newRow("confirmed 90 minutes, 11:30")
        << confirmed << 90LL << sast(2026, 3, 6, 11, 30) << false << true;
    QTest::newRow("in progress, 10:30")
        << SessionStatus::inProgress << 60LL << sast(2026, 3, 6, 10, 30) << true << false;
    // The status still says in progress, but 10:00 plus 60 minutes has passed, and the clock wins.
    QTest::newRow("in progress past its end")
        << SessionStatus::inProgress << 60LL << sast(2026, 3, 6, 11, 5) << false << true;
    QTest::newRow("pending, 10:30")
        << SessionStatus::pending << 60LL << sast(2026, 3, 6, 10, 30) << false << false;
    QTest::newRow("completed, 10:30")
        << SessionStatus::completed << 60LL << sast(2026, 3, 6, 10, 30) << false << false;
    QTest::newRow("cancelled, after its end")
        << SessionStatus::cancelled << 60LL << sast(2026, 3, 6, 12) << false << true;
}

void JoinWindowTest::windowIsHalfOpenFromTenMinutesBeforeTheStart()
{
    QFETCH(SessionStatus, status);
    QFETCH(qint64, duration);
    QFETCH(Instant, now);
    const Session s = session(status, kTen, duration);
    QTEST(JoinWindow::isOpen(s, now), "open");
    QTEST(JoinWindow::isOver(s, now), "over");
}

void JoinWindowTest::opensAtIsTenMinutesBeforeTheStart()
{
    QCOMPARE(JoinWindow::opensAt(session(SessionStatus::confirmed)), sast(2026, 3, 6, 9, 50));

    // Without a start there is no window at all.
    const Session unscheduled = session(SessionStatus::confirmed, std::nullopt);
    QCOMPARE(JoinWindow::opensAt(unscheduled), std::nullopt);
    QVERIFY(!JoinWindow::isOpen(unscheduled, kTen));
    QVERIFY(!JoinWindow::isOver(unscheduled, kTen.addDays(400)));
    // QString equality treats null and empty alike, so this asks only that there be no caption
    // text.
    QCOMPARE(joinCaption(unscheduled, kTen), QString());
}

// A session need not be open yet to be featured: at 09:30 the noon one is chosen although its
// window opens at 11:50.
void JoinWindowTest::nextSessionFeaturesTheEarliestJoinableOne_data()
{
    QTest::addColumn<QList<SessionView>>("views");
    QTest::addColumn<QString>("expected"); // null: none

    const Instant nine = sast(2026, 3, 6, 9);
    const Instant noon = sast(2026, 3, 6, 12);
    const Instant tomorrow = sast(2026, 3, 7, 9);
    QTest::newRow("empty list") << QList<SessionView> {} << QString();
    // Four views are ruled out by their status, and the last, though confirmed, by having no
    // start. The completed one would still be running at 09:30 if its times alone counted.
    QTest::newRow("nothing joinable")
        << QList<SessionView> { view("pending", SessionStatus::pending, noon),
               view("completed", SessionStatus::completed, nine),
               view("cancelled", SessionStatus::cancelled, noon),
               view("no-show", SessionStatus::noShow, noon),
               view("unscheduled", SessionStatus::confirmed, std::nullopt) }
        << QString();
    QTest::newRow("live one before a later one") << QList<SessionView> {
        view("later", SessionStatus::confirmed, noon), view("live", SessionStatus::inProgress, nine)
    } << "live";
    QTest::newRow("in progress past its end is left out")
        << QList<SessionView> { view("overrun", SessionStatus::inProgress, sast(2026, 3, 6, 8)),
               view("tomorrow", SessionStatus::confirmed, tomorrow) }
        << "tomorrow";
    // 08:30 plus 60 minutes is 09:30, exactly the test's clock, so an end equal to now already
    // counts as ended.
    QTest::newRow("confirmed whose call ended is left out")
        << QList<SessionView> { view("ended", SessionStatus::confirmed, sast(2026, 3, 6, 8, 30)),
               view("noon", SessionStatus::confirmed, noon) }
        << "noon";
    QTest::newRow("earliest start, whatever the list order")
        << QList<SessionView> { view("tomorrow", SessionStatus::confirmed, tomorrow),
               view("pending earlier", SessionStatus::pending, nine),
               view("noon", SessionStatus::confirmed, noon) }
        << "noon";
}

void JoinWindowTest::nextSessionFeaturesTheEarliestJoinableOne()
{
    QFETCH(QList<SessionView>, views);
    QFETCH(QString, expected);
    // 09:30 SAST: the 09:00 session is live, the 08:00 and 08:30 ones have ended.
    const FixedClock clock(sast(2026, 3, 6, 9, 30));
    const auto next = nextSession(views, clock);
    if (expected.isNull()) {
        // The failure message reads the id only when there is a value, since the expected outcome
        // here is an empty optional.
        QVERIFY2(!next, qPrintable(next ? next->session.id : QString()));
    } else {
        QVERIFY(next);
        QCOMPARE(next->session.id, expected);
    }
}

void JoinWindowTest::nextSessionOfEqualStartsIsTheFirstListed()
{
    const FixedClock clock(sast(2026, 3, 6, 9));
    // Both start at 10:00 and differ in status, so being in progress does not break the tie; a
    // later entry must start strictly earlier to replace the first.
    const auto next = nextSession({ view("first", SessionStatus::confirmed, kTen),
                                      view("second", SessionStatus::inProgress, kTen) },
        clock);
    QVERIFY(next);
    QCOMPARE(next->session.id, QStringLiteral("first"));
    QCOMPARE(next->mentee.name, QStringLiteral("Sipho Dlamini"));
}

void JoinWindowTest::joinCaptionAt_data()
{
    QTest::addColumn<Instant>("start");
    QTest::addColumn<Instant>("now");
    QTest::addColumn<QString>("expected");

    // Minutes are the whole minutes left plus one: 09:00 to 09:50 is 50 and reads 51, and one
    // second left reads 1, so the caption never shows 0 min.
    QTest::newRow("an hour before")
        << kTen << sast(2026, 3, 6, 9) << "Join opens at 09:50 SAST today (in 51 min).";
    QTest::newRow("a second before it opens")
        << kTen << sast(2026, 3, 6, 9, 49, 59) << "Join opens at 09:50 SAST today (in 1 min).";
    QTest::newRow("as it opens") << kTen << sast(2026, 3, 6, 9, 50)
                                 << "Live now. The call closes at 11:00 SAST.";
    QTest::newRow("a microsecond before the end")
        << kTen << sast(2026, 3, 6, 11).addMicros(-1) << "Live now. The call closes at 11:00 SAST.";
    QTest::newRow("at the end") << kTen << sast(2026, 3, 6, 11) << "This call has ended.";
    QTest::newRow("days after") << kTen << sast(2026, 3, 9, 8) << "This call has ended.";

    // Opening tomorrow at 08:50: whole hours below a day, then "1 day".
    const Instant tomorrowNine = sast(2026, 3, 7, 9);
    QTest::newRow("tomorrow, 22 h 50 min ahead")
        << tomorrowNine << sast(2026, 3, 6, 10) << "Join opens at 08:50 SAST tomorrow (in 22 h).";
    QTest::newRow("tomorrow, a second under a day ahead")
        << tomorrowNine << sast(2026, 3, 6, 8, 50, 1)
        << "Join opens at 08:50 SAST tomorrow (in 23 h).";
    QTest::newRow("tomorrow, exactly a day ahead")
        << tomorrowNine << sast(2026, 3, 6, 8, 50)
        << "Join opens at 08:50 SAST tomorrow (in 1 day).";
    // From 01:00 to 08:50 the next day is 31 h 50 min, which rounds down to one day.
    QTest::newRow("tomorrow, more than a day ahead")
        << tomorrowNine << sast(2026, 3, 6, 1) << "Join opens at 08:50 SAST tomorrow (in 1 day).";

    // The opening is 3 days 23 h 50 min away, and days are rounded down as hours are.
    QTest::newRow("later day is named") << sast(2026, 3, 10, 10) << sast(2026, 3, 6, 10)
                                        << "Join opens at 09:50 SAST on Tue 10 Mar (in 3 days).";
    // 00:50 SAST tomorrow is 22:50 UTC today (and 17:50 in New York): the SAST date
    // decides.
    QTest::newRow("tomorrow by SAST date, today by UTC") << sast(
        2026, 3, 7, 1) << sast(2026, 3, 6, 20) << "Join opens at 00:50 SAST tomorrow (in 4 h).";
    // The day is the opening's, not the start's.
    QTest::newRow("opens before midnight, starts after") << sast(
        2026, 3, 7, 0, 5) << sast(2026, 3, 6, 23) << "Join opens at 23:55 SAST today (in 56 min).";
}

void JoinWindowTest::joinCaptionAt()
{
    QFETCH(Instant, start);
    QFETCH(Instant, now);
    QTEST(joinCaption(session(SessionStatus::confirmed, start), now), "expected");
}

void JoinWindowTest::onDayNamesTheSastCalendarDay_data()
{
    QTest::addColumn<Instant>("instant");
    QTest::addColumn<QString>("expected");
    QTest::newRow("today") << sast(2026, 3, 6, 23, 59) << "today";
    // This is one minute after the row above, yet still 22:00 on 6 March in UTC, so a day taken
    // from UTC would wrongly give today.
    QTest::newRow("tomorrow") << sast(2026, 3, 7, 0, 0) << "tomorrow";
    QTest::newRow("in two days") << sast(2026, 3, 8, 12) << "on Sun 8 Mar";
    QTest::newRow("yesterday is named by its date") << sast(2026, 3, 5, 12) << "on Thu 5 Mar";
}

void JoinWindowTest::onDayNamesTheSastCalendarDay()
{
    QFETCH(Instant, instant);
    const FixedClock clock(kTen);
    QTEST(onDayText(instant, clock), "expected");
}

// No window is needed, so the tests run on a QCoreApplication without a display.
QTEST_GUILESS_MAIN(JoinWindowTest)
#include "tst_join_window.moc"
