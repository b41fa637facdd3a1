// The engagement page on the offscreen platform over a scripted report: the figures, meters
// and panels with their exact texts, the three sections' cards and empty cards, cards that
// lead to a mentee's progress or a mentor's account, and plain-text names and notes.
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/qml_harness.h"
#include "support/screen_scope.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Refers to the statically linked QML module by name. Without such a reference the linker may drop
// the plugin, and the screen's component could not be found at run time.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Ages in the report below are set relative to this instant, so moving it also moves the dates and
// "d ago" texts expected in the tests.
const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);

PersonSummary person(const QString &id, const QString &name)
{
    PersonSummary p;
    p.id = id;
    p.name = name;
    return p;
}

// One card in each of the three sections, so every card can be found by its object name without
// ambiguity. The totals still exceed the lists where it matters: 5 requests are waiting, and one
// of them is shown as overdue.
PlatformEngagement busyReport()
{
    PlatformEngagement r;
    // 8 completed minus 6 with a join record gives the "2 earlier sessions" line, and the absences
    // read "1 of 6" and "3 of 6". 90 minutes become 1.5 hours.
    r.attendance = AttendanceStats { 10, 8, 2, 80, 6, 1, 3, 90 };
    r.northStar = NorthStar { 4, 30, 0 };
    r.pairs = 5;
    r.pairsMet = 3;
    r.waitingRequests = 5;
    r.waitingTooLong = 1;
    r.activeMentees = 12;
    r.driftingCount = 1;
    // 50 hours before the clock is 07:30 UTC on 4 January, which is 09:30 that day in South
    // Africa. 50 / 24 rounds down to "2 days".
    r.staleRequests = { StaleRequest { kNow.addHours(-50), QStringLiteral("Help with <b>CV</b>"),
        person(MockFixtures::menteeId(), QStringLiteral("Lerato Nkosi")),
        person(MockFixtures::mentorId(), QStringLiteral("Thandi Mokoena")), 50 } };
    r.driftingMentees
        = { DriftingMentee { person(MockFixtures::otherMenteeId(), QStringLiteral("Ayesha Patel")),
            std::nullopt, { AttentionReason::missedSession } } };
    // One request is pending and has also waited too long, so the card shows "1 waiting 48 h+" and
    // must hide "1 pending".
    r.mentors = { MentorEngagement { MockFixtures::mentorId(), QStringLiteral("Thandi Mokoena"), 2,
        5, 0, 1, 1, kNow.addDays(-2), 4.5 } };
    // The two weeks straddle the new year, and their labels carry no year.
    r.weekly = { WeeklyActivity { Instant::fromUtc(2025, 12, 29, 0, 0), 2, 1 },
        WeeklyActivity { Instant::fromUtc(2026, 1, 5, 0, 0), 4, 0 } };
    return r;
}

PlatformEngagement quietReport()
{
    PlatformEngagement r;
    // No rate and no join records, yet 5 completed sessions. That brings out "None yet" and "5
    // earlier sessions have no join record." at the same time, and 120 minutes read as "2".
    r.attendance = AttendanceStats { 0, 5, 0, std::nullopt, 0, 0, 0, 120 };
    r.northStar = NorthStar { 4, 30, 0 };
    for (int i = 0; i < 8; ++i)
        r.weekly.append(WeeklyActivity { Instant::fromUtc(2025, 11, 17 + 7 * i, 0, 0), 0, 0 });
    return r;
}

struct AdminScope : ScreenScope
{
    AdminScope()
    {
        at(kNow)
            .fakes(Fake::messages | Fake::dialogs | Fake::clock)
            .signedIn(MockFixtures::admin())
            .on(QStringLiteral("/admin/engagement"))
            .start();
    }
    // Initialised before the constructor body, so the repository is in place when start() runs.
    FakeRepository &repository = own<FakeRepository>();
};

} // namespace

// All tests share one scope and one QML engine, created in initTestCase. What would leak between
// them is reset: show() scripts a new report and returns to the page, init() restores the window
// size, and cleanup() removes the loaded screen.
class AdminEngagementScreenUiTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<AdminScope> m_scope;
    // Declared after m_scope and therefore destroyed first, so the QML side goes away while the
    // router and the repository still exist.
    QmlHarness m_qml;

    // The report is scripted before the component is created, so the screen's first load finds it.
    // The route is set again because an earlier click may have left it on another page. Callers
    // check the returned item for null and then wait for a text before they look further.
    QQuickItem *show(const PlatformEngagement &report)
    {
        m_scope->repository.scripts.platformEngagement.answer(report);
        m_scope->router->go(QStringLiteral("/admin/engagement"));
        return m_qml.loadComponent(QStringLiteral("AdminEngagementScreen"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The scope comes before the harness, so the fakes and the signed-in administrator are
        // ready when QML starts.
        m_scope = std::make_unique<AdminScope>();
        QVERIFY(m_qml.start(QSize(1440, 900)));
        // Less animation means that positions settle sooner for the clicks and height checks.
        m_qml.theme()->setReducedMotion(true);
    }
    // Some tests leave the window at 700 wide or 2400 tall, and the next one must not inherit
    // that.
    void init() { m_qml.resizeWindow(QSize(1440, 900)); }
    void cleanup()
    {
        // Cleared before the check, so warnings raised while the screen is torn down count too. Qt
        // Test calls this after each data row as well.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void busyReportShowsFiguresPanelsAndCards();
    void quietReportShowsTheNotesAndEmptyCards();
    void cardsLeadToProgressAndAccounts();
    void rowsHoldTheirWrappedTexts_data();
    void rowsHoldTheirWrappedTexts();
};

void AdminEngagementScreenUiTest::busyReportShowsFiguresPanelsAndCards()
{
    QVERIFY(show(busyReport()));
    QVERIFY(m_qml.waitForText(
        QStringLiteral("How mentoring is going. Tap a mentee for their progress.")));
    QVERIFY(m_qml.shown({ QStringLiteral("Engagement"), QStringLiteral("Attendance"),
        QStringLiteral("80%"), QStringLiteral("10 held, 2 missed"),
        QStringLiteral("4 sessions in 30 days"), QStringLiteral("3 of 5"),
        QStringLiteral("mentor and mentee pairs"), QStringLiteral("Requests waiting 48 h+"),
        QStringLiteral("5 waiting in all"), QStringLiteral("Mentees drifting"),
        QStringLiteral("of 12 active"), QStringLiteral("Hours mentored"), QStringLiteral("1.5"),
        QStringLiteral("8 completed sessions"), QStringLiteral("Last 8 weeks"),
        QStringLiteral("Sessions completed, and missed in brackets"),
        QStringLiteral("Week of 29 Dec"), QStringLiteral("2 (1 missed)"),
        QStringLiteral("Week of 5 Jan"), QStringLiteral("Who joined"),
        QStringLiteral("Mentee did not join"), QStringLiteral("1 of 6"),
        QStringLiteral("Mentor did not join"), QStringLiteral("3 of 6"),
        QStringLiteral("2 earlier sessions have no join record."),
        QStringLiteral("A missed session is one nobody joined: 2 so far."),
        QStringLiteral("Requests waiting for a mentor"), QStringLiteral("Lerato Nkosi"),
        QStringLiteral("2 days"), QStringLiteral("Asked Thandi Mokoena on 4 Jan 2026"),
        QStringLiteral("Help with <b>CV</b>"), QStringLiteral("Mentees drifting away"),
        QStringLiteral("Ayesha Patel"), QStringLiteral("Last session: none yet"),
        QStringLiteral("Missed a session"), QStringLiteral("Mentors"),
        QStringLiteral("2 mentees · 5 sessions completed"), QStringLiteral("1 waiting 48 h+"),
        QStringLiteral("Last session 2 d ago · rated 4.5") }));
    // The first text would be true of the mentor's data but gives way to the waiting pill. The
    // others belong to the empty states.
    QVERIFY(m_qml.hidden({ QStringLiteral("1 pending"), QStringLiteral("Up to date"),
        QStringLiteral("Nothing waiting"), QStringLiteral("Everyone is active"),
        QStringLiteral("No sessions in the last eight weeks.") }));
    // The default format of a QML Text detects markup and would show the note in bold without its
    // tags, so the plain format has to be set explicitly.
    QCOMPARE(
        m_qml.findByText(QStringLiteral("Help with <b>CV</b>"))->property("textFormat").toInt(),
        int(Qt::PlainText));
    // One request has waited too long, which is enough to tone the tile. The quiet report checks
    // the opposite.
    QCOMPARE(m_qml.findByName(QStringLiteral("waitingTile"))->property("toned").toBool(), true);
}

void AdminEngagementScreenUiTest::rowsHoldTheirWrappedTexts_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::newRow("expanded") << QList<int> { 1440 };
    QTest::newRow("narrowed") << QList<int> { 1024 };
    // The sizes are applied in turn to one loaded page, so each layout starts from the previous
    // one. The last row checks that cards made taller by narrow text shrink again at full width.
    QTest::newRow("narrowed in steps") << QList<int> { 1280, 1024, 900, 700 };
    QTest::newRow("narrowed and widened") << QList<int> { 700, 1440 };
}

// The figures and the panels stand in rows of equal height, each as tall as its tallest card
// once the texts have wrapped to the window, and no text runs past its card.
void AdminEngagementScreenUiTest::rowsHoldTheirWrappedTexts()
{
    QFETCH(QList<int>, widths);
    QVERIFY(show(busyReport()));
    // A week's label appears once the report is in, so the heights are measured with the real
    // texts.
    QVERIFY(m_qml.waitForText(QStringLiteral("Week of 5 Jan")));
    for (const int width : widths) {
        m_qml.resizeWindow(QSize(width, 900));
        // One known card from each row is enough to reach its neighbours: the figures through the
        // first name, the panels through the second.
        for (const QString &name :
            { QStringLiteral("waitingTile"), QStringLiteral("weeklyPanel") }) {
            QQuickItem *named = m_qml.findByName(name);
            QVERIFY(named);
            // The card's parent holds all cards of the row, and that holder's own parent carries
            // the equalHeight property. Wrapping a card in another item would break this walk.
            QQuickItem *holder = named->parentItem();
            QVERIFY(holder && holder->parentItem());
            QVERIFY(holder->parentItem()->property("equalHeight").toBool());
            const auto cards = holder->childItems();
            // Evaluated again on each poll and reads the heights live, since wrapping and layout
            // settle some time after the resize.
            const auto laidOut = [&] {
                for (QQuickItem *card : cards) {
                    if (!card->isVisible()) continue;
                    const double inside
                        = card->height() - card->property("bottomPadding").toDouble();
                    // Searches the whole tree under the card. Texts are recognised by class name
                    // because QQuickText is not a public C++ type.
                    for (QQuickItem *text : card->findChildren<QQuickItem *>()) {
                        if (!text->isVisible() || !text->inherits("QQuickText")) continue;
                        // Uses the height the wrapped text needs and not the height it was given,
                        // so a text squeezed into too little room is caught. Half a pixel is
                        // allowed for rounding.
                        if (text->mapToItem(card, QPointF(0, text->implicitHeight())).y()
                            > inside + 0.5)
                            return false;
                    }
                    // Only cards with the same top edge are compared: in a narrow window the row
                    // may break into several lines, each with its own height.
                    for (QQuickItem *other : cards)
                        if (other->isVisible() && other->y() == card->y()
                            && other->height() != card->height())
                            return false;
                }
                return true;
            };
            QVERIFY2(QmlHarness::waitUntil(laidOut),
                qPrintable(QStringLiteral("%1's row at %2 wide").arg(name).arg(width)));
        }
    }
}

void AdminEngagementScreenUiTest::quietReportShowsTheNotesAndEmptyCards()
{
    QVERIFY(show(quietReport()));
    // This text depends on the missing rate, so waiting for it also waits for the report.
    QVERIFY(m_qml.waitForText(QStringLiteral("None yet")));
    QVERIFY(m_qml.shown({ QStringLiteral("2"),
        QStringLiteral("No sessions in the last eight weeks."),
        QStringLiteral("Joins are recorded from now on. As sessions are held, this shows who did "
                       "not come."),
        QStringLiteral("5 earlier sessions have no join record."),
        QStringLiteral("A missed session is one nobody joined: 0 so far."),
        QStringLiteral("Nothing waiting"),
        QStringLiteral("Every request has been answered within 48 hours."),
        QStringLiteral("Everyone is active"), QStringLiteral("No active mentee has gone quiet."),
        QStringLiteral("No active mentors"),
        QStringLiteral("Approved mentors appear here with their numbers.") }));
    // With no tracked joins and no sessions, both sets of meters give way to their notes. The
    // second text is the first week's label.
    QVERIFY(
        m_qml.hidden({ QStringLiteral("Mentee did not join"), QStringLiteral("Week of 17 Nov") }));
    QCOMPARE(m_qml.findByName(QStringLiteral("waitingTile"))->property("toned").toBool(), false);
}

void AdminEngagementScreenUiTest::cardsLeadToProgressAndAccounts()
{
    // Tall enough that every card is on screen without scrolling.
    m_qml.resizeWindow(QSize(1440, 2400));
    QVERIFY(show(busyReport()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Ayesha Patel")));
    // The click leaves the page, which is why the two parts below call show() again before looking
    // for their card.
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("driftingCard"))));
    QCOMPARE(m_scope->router->location(),
        QStringLiteral("/admin/engagement/mentees/") + MockFixtures::otherMenteeId());

    QVERIFY(show(busyReport()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Asked Thandi Mokoena on 4 Jan 2026")));
    // A stale request names two people. The card leads to the mentee who is waiting, not to the
    // mentor who was asked.
    QQuickItem *stale = m_qml.findByName(QStringLiteral("staleCard"));
    QVERIFY(stale);
    QCOMPARE(stale->property("accessibleLabel").toString(),
        QStringLiteral("Lerato Nkosi asked Thandi Mokoena, waiting 2 days"));
    QVERIFY(m_qml.click(stale));
    QCOMPARE(m_scope->router->location(),
        QStringLiteral("/admin/engagement/mentees/") + MockFixtures::menteeId());

    QVERIFY(show(busyReport()));
    QVERIFY(m_qml.waitForText(QStringLiteral("2 mentees · 5 sessions completed")));
    // Mentor cards lead to the account under /admin/users, outside the engagement routes used by
    // the two cards above.
    QQuickItem *mentor = m_qml.findByName(QStringLiteral("mentorCard"));
    QVERIFY(mentor);
    QCOMPARE(mentor->property("accessibleLabel").toString(),
        QStringLiteral("Thandi Mokoena, 5 sessions completed, 0 missed"));
    QVERIFY(m_qml.click(mentor));
    QCOMPARE(
        m_scope->router->location(), QStringLiteral("/admin/users/") + MockFixtures::mentorId());
}

// Loading and clicking QML items needs a GUI application, unlike the state tests that use the
// guiless main.
QTEST_MAIN(AdminEngagementScreenUiTest)
#include "tst_admin_engagement_screen_ui.moc"
