// The administration overview as an administrator meets it on the offscreen platform, over a
// scripted repository: the tiles and the bars drawn to their share, the empty charts, one
// column on a compact window, the pending tile and the link cards leading on, and a refused
// load.
#include "failures.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/qml_harness.h"
#include "support/screen_scope.h"
#include "theme/theme.h"

#include <QMap>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Renders the screen through QmlHarness and checks texts, item sizes and navigation against
// scripted PlatformStats. One scope and one engine harness serve the whole run, so each test sets
// its window size if the default will not do, scripts the repository's answer, loads the screen
// and waits for a text that needs the loaded data before it reads any item. cleanup() then clears
// the screen and fails the test on QML warnings. The import below refers to the plugin by name, so
// a static link keeps it and its QML types.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Fixed in March, because the screen names the current month in "Sessions in March" and "Completed
// in March".
const Instant kNow = Instant::fromUtc(2026, 3, 10, 9, 30);

Domain domain(const QString &id, const QString &name)
{
    Domain d;
    d.id = id;
    d.name = name;
    return d;
}

// The counts are picked for the bars: 8 confirmed is the largest, so its bar is full, and 2
// completed gives 2 / 8 = 0.25 of the track.
PlatformStats busyPlatform()
{
    PlatformStats s;
    s.totalUsers = 42;
    s.activeMentors = 7;
    s.activeMentees = 30;
    s.pendingMentors = 2;
    s.sessionsThisMonth = 12;
    s.completedThisMonth = 5;
    // Gives each status an entry of zero first, so that the four statuses not set below still
    // reach the chart as known and empty.
    for (const SessionStatus status : enumValues<SessionStatus>())
        s.sessionsByStatus.insert(status, 0);
    s.sessionsByStatus[SessionStatus::confirmed] = 8;
    s.sessionsByStatus[SessionStatus::completed] = 2;
    s.popularDomains = { { domain("d1", "Data science"), 6 }, { domain("d2", "Design"), 3 } };
    return s;
}

// Nothing to draw, though the lists are not empty: the statuses are present with zero and one
// domain is present with zero. The empty texts must therefore follow from the counts, not from
// missing entries.
PlatformStats quietPlatform()
{
    PlatformStats s;
    s.totalUsers = 3;
    for (const SessionStatus status : enumValues<SessionStatus>())
        s.sessionsByStatus.insert(status, 0);
    s.popularDomains = { { domain("d1", "Data science"), 0 } };
    return s;
}

} // namespace

class AdminOverviewScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    ScreenScope m_screen;
    // Borrowed from m_screen and null until initTestCase() sets it.
    FakeRepository *m_repository = nullptr;
    QmlHarness m_qml;

    // Scripts the answer before loading, as the screen asks for its stats once it is up. The
    // router goes back to /admin because an earlier test may have left it elsewhere. Returns null
    // when the QML does not load, so callers verify the result.
    QQuickItem *show(const PlatformStats &stats)
    {
        m_repository->scripts.adminStats.answer(stats);
        m_screen.router->go(QStringLiteral("/admin"));
        QQuickItem *screen = m_qml.load(QStringLiteral("AdminOverviewScreen { }"));
        // The height is copied once and not bound, so a test resizes the window before it calls
        // show().
        if (screen) screen->setHeight(m_qml.window().height());
        return screen;
    }
    // Walks the item tree breadth first from root, which must not be null and may itself match.
    // Items on one level come out in child order, which is what lets the tests pick a tile or a
    // track by index. Hidden items are left out of the result.
    QList<QQuickItem *> named(const QString &name, QQuickItem *root)
    {
        QList<QQuickItem *> found;
        QList<QQuickItem *> todo { root };
        while (!todo.isEmpty()) {
            QQuickItem *item = todo.takeFirst();
            if (item->objectName() == name && item->isVisible()) found.append(item);
            todo.append(item->childItems());
        }
        return found;
    }

private Q_SLOTS:
    // Runs once. The clock, the repository and the signed-in administrator are set before start(),
    // and the QML harness starts only after the scope has.
    void initTestCase()
    {
        m_screen.at(kNow);
        m_repository = &m_screen.own<FakeRepository>();
        m_screen.fakes(ScreenScope::Fake::messages | ScreenScope::Fake::clock)
            .signedIn(MockFixtures::admin())
            .on(QStringLiteral("/admin"))
            .start();
        QVERIFY(m_qml.start());
        // Widths and positions are compared below, and a running animation would still be changing
        // them.
        m_qml.theme()->setReducedMotion(true);
    }
    // Runs before each test and each data row, so a size chosen by one test does not reach the
    // next.
    void init() { m_qml.resizeWindow(QSize(1280, 800)); }
    void cleanup()
    {
        // Clearing comes first, so that the check on the next line also covers what tearing the
        // screen down reports.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void tilesAndBarsShowTheLoad();
    void chartsWithoutCountsSayTheirEmptyText();
    void compactWindowStacksTheCharts();
    void tilesFillRowsAsTheirWidthAllows_data();
    void tilesFillRowsAsTheirWidthAllows();
    void pendingTileAndLinkCardsLeadOn_data();
    void pendingTileAndLinkCardsLeadOn();
    void refusedLoadOffersRetry();
};

void AdminOverviewScreenUiTest::tilesAndBarsShowTheLoad()
{
    m_qml.resizeWindow(QSize(1440, 900)); // wide enough for the six tiles in one row
    QQuickItem *screen = show(busyPlatform());
    QVERIFY(screen);
    QVERIFY(m_qml.waitForText(QStringLiteral("Sessions in March")));
    // The wait above shows that the stats have arrived, so these texts are looked up without
    // waiting; the message names the one that is missing.
    for (const QString &text :
        QStringList { "How Tandrel is doing this month.", "Total users", "42", "Completed in March",
            "Review now", "Sessions by status", "All time", "Most popular domains", "Data science",
            "View sessions", "Manage domains", "Engagement", "Organisations & cohorts" })
        QVERIFY2(m_qml.findByText(text), qPrintable(text));

    QQuickItem *grid = m_qml.findByName(QStringLiteral("kpiGrid"));
    QVERIFY(grid);
    QCOMPARE(grid->property("columns").toInt(), 6);
    const QList<QQuickItem *> tiles = named(QStringLiteral("kpiTile"), grid);
    QCOMPARE(tiles.size(), 6);
    // The fourth tile is the pending one, and its label joins title, count and action for
    // assistive technology.
    QCOMPARE(tiles.at(3)->property("accessibleLabel").toString(),
        QStringLiteral("Pending applications: 2. Review now"));
    // Equal heights in one row.
    QCOMPARE(tiles.at(0)->height(), tiles.at(3)->height());

    // Each bar fills its track by its share of the largest count.
    QQuickItem *statusChart = m_qml.findByName(QStringLiteral("statusChart"));
    const QList<QQuickItem *> meters = named(QStringLiteral("meterTrack"), statusChart);
    QCOMPARE(meters.size(), 6);
    const QList<QQuickItem *> fills = named(QStringLiteral("meterFill"), statusChart);
    QCOMPARE(fills.size(), 2); // confirmed and completed; the empty tracks draw no fill
    // Rules out tracks that have no width yet, since the comparisons below would also hold for 0
    // and 0.
    QVERIFY(meters.at(1)->width() > 100);
    // Only non-empty tracks have a fill, so the indexes differ: fill 0 lies in track 1 (confirmed,
    // 8 / 8) and fill 1 in track 3 (completed, 2 / 8).
    QCOMPARE(fills.at(0)->width(), meters.at(1)->width());
    QCOMPARE(fills.at(1)->width(), meters.at(3)->width() * 0.25);
    QVERIFY(!named(QStringLiteral("chartEmpty"), statusChart).size());
}

void AdminOverviewScreenUiTest::chartsWithoutCountsSayTheirEmptyText()
{
    QVERIFY(show(quietPlatform()));
    QVERIFY(m_qml.waitForText(QStringLiteral("No sessions yet.")));
    QVERIFY(m_qml.findByText(QStringLiteral("No domain activity yet.")));
    // Checked after the wait, so the name is absent because its count is zero and not because the
    // load is still running.
    QVERIFY(!m_qml.findByText(QStringLiteral("Data science")));
    QVERIFY(m_qml.findByText(QStringLiteral("All reviewed")));
}

void AdminOverviewScreenUiTest::compactWindowStacksTheCharts()
{
    m_qml.resizeWindow(QSize(390, 844));
    QVERIFY(show(busyPlatform()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Total users")));
    // The column counts can change after the text appears, so both grids are looked up and read
    // again until they match. Three tiles would need 3 x 160 = 480, more than the 390 of the
    // window.
    QVERIFY(QmlHarness::waitUntil([&] {
        QQuickItem *tiles = m_qml.findByName(QStringLiteral("kpiGrid"));
        QQuickItem *charts = m_qml.findByName(QStringLiteral("chartGrid"));
        // Two tiles of at least 160 still fit side by side; the charts stack.
        return tiles && charts && tiles->property("columns").toInt() == 2
            && charts->property("columns").toInt() == 1;
    }));
}

void AdminOverviewScreenUiTest::tilesFillRowsAsTheirWidthAllows_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<QList<int>>("rows"); // tiles in each row, top to bottom
    QTest::newRow("390 px") << 390 << QList<int> { 2, 2, 2 };
    // 960 px of grid: five tiles of at least 160 with their gaps.
    QTest::newRow("1024 px") << 1024 << QList<int> { 5, 1 };
    // Six tiles take 6 x 160 = 960 before any gap, which is why they need more than the 1024 px
    // window gives.
    QTest::newRow("1440 px") << 1440 << QList<int> { 6 };
}

void AdminOverviewScreenUiTest::tilesFillRowsAsTheirWidthAllows()
{
    QFETCH(int, windowWidth);
    QFETCH(QList<int>, rows);
    m_qml.resizeWindow(QSize(windowWidth, 900));
    QVERIFY(show(busyPlatform()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Total users")));
    QQuickItem *grid = m_qml.findByName(QStringLiteral("kpiGrid"));
    QVERIFY(grid);
    m_qml.settle();
    const QList<QQuickItem *> tiles = named(QStringLiteral("kpiTile"), grid);
    QCOMPARE(tiles.size(), 6);
    // The map is sorted by key, so its values list the rows from top to bottom: five tiles at one
    // top and one at a lower top give 5, 1. Rounding puts tops that differ by a fraction of a
    // pixel in one row.
    QMap<int, int> perRow; // top -> tiles
    for (QQuickItem *tile : tiles) {
        ++perRow[qRound(tile->y())];
        // Within the grid, whatever the rows.
        QVERIFY(tile->x() + tile->width() <= grid->width() + 0.5);
    }
    QCOMPARE(perRow.values(), rows);
}

void AdminOverviewScreenUiTest::pendingTileAndLinkCardsLeadOn_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("location");
    // Whether the router can go back afterwards: true where the target is stacked on the overview,
    // false where it takes its place.
    QTest::addColumn<bool>("pushed");
    QTest::newRow("pending tile") << "Pending applications"
                                  << "/admin/pending" << false;
    QTest::newRow("engagement card") << "Attendance, requests waiting for a mentor, mentees "
                                        "drifting away and how each mentor is doing."
                                     << "/admin/engagement" << true;
    QTest::newRow("organisations card") << "Organisations & cohorts"
                                        << "/organisations" << true;
    QTest::newRow("view sessions") << "View sessions"
                                   << "/admin/sessions" << false;
}

void AdminOverviewScreenUiTest::pendingTileAndLinkCardsLeadOn()
{
    QFETCH(QString, control);
    QFETCH(QString, location);
    QFETCH(bool, pushed);
    m_qml.resizeWindow(QSize(1280, 1600)); // the link cards in view
    QVERIFY(show(busyPlatform()));
    QVERIFY(m_qml.waitForText(control));
    QVERIFY(m_qml.click(m_qml.findByText(control)));
    // Retried, as the location may change only after the click has been handled.
    QTRY_COMPARE(m_screen.router->location(), location);
    QCOMPARE(m_screen.router->canPop(), pushed);
}

void AdminOverviewScreenUiTest::refusedLoadOffersRetry()
{
    // show() is not used here because it would script a successful answer.
    m_repository->scripts.adminStats.failWith(
        RuleViolation(Refusal::forbiddenRole, QStringLiteral("Only administrators can do this.")));
    QVERIFY(m_qml.load(QStringLiteral("AdminOverviewScreen { }")));
    QVERIFY(m_qml.waitForText(QStringLiteral("Only administrators can do this.")));
    // The script is shared by the whole run, so the count is compared with this value and not with
    // a fixed number.
    const int calls = m_repository->scripts.adminStats.calls();
    // The failure is replaced before Retry is pressed, because the press starts the next load.
    m_repository->scripts.adminStats.answer(busyPlatform());
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Retry"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Total users")));
    QCOMPARE(m_repository->scripts.adminStats.calls(), calls + 1);
}

QTEST_MAIN(AdminOverviewScreenUiTest)
#include "tst_admin_overview_screen_ui.moc"
