// The sessions list as a user meets it on the offscreen platform, over the demo backend: the
// grouped view, the compact chips and the expanded "At a glance" panel filtering it, the
// filtered view without sessions, a tile opening its session and the empty view by role.
#include "mock/mock_tandrel_repository.h"
#include "screens/shared/sessions_screen.h"
#include "support/mock_fixtures.h"
#include "support/qml_harness.h"
#include "support/screen_scope.h"
#include "theme/theme.h"

#include <QPointer>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Drives the sessions screen in one harness window, with an application scope that is built once
// and kept for the whole run. Each test hands show() a person and a set of fixtures, which replace
// the repository's data before the screen loads, so sessions added by one test do not reach the
// next. Results are read back by visible text, by object name and by counting the tiles in the
// grids. Waits surround the changes that may take some turns of the event loop, and the checks
// after them read the settled screen.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Fixed, so that dates relative to it come out the same on every run: addDays(-2) is 4 January
// 2026, addDays(8) is 14 January.
const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);

} // namespace

class SessionsScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    ScreenScope m_screen;
    // Borrowed from m_screen; null until initTestCase() has run.
    MockTandrelRepository *m_repository = nullptr;
    QmlHarness m_qml;

    // Data, user and route are set before the load, so the new screen starts from them. Returns
    // null when the load fails, which the callers check.
    QQuickItem *show(const QString &personId, FixtureSet data)
    {
        m_repository->data() = std::move(data);
        m_repository->signInAs(personId);
        m_screen.router->go(QStringLiteral("/sessions"));
        QQuickItem *screen = m_qml.load(QStringLiteral("SessionsScreen { }"));
        // Set once rather than bound: a test that wants another window size resizes before it
        // calls show().
        if (screen) screen->setHeight(m_qml.window().height());
        return screen;
    }
    // The session tiles a grid holds, at any depth.
    static QList<QQuickItem *> tilesIn(QQuickItem *item)
    {
        QList<QQuickItem *> tiles;
        for (QQuickItem *child : item->childItems()) {
            if (child->objectName() == QStringLiteral("sessionTile")) tiles.append(child);
            // Searches below a match as well. The item passed in is not tested itself and must not
            // be null.
            tiles.append(tilesIn(child));
        }
        return tiles;
    }

    // Counts over the grouped and the filtered grids alike, so one number describes either view. A
    // grid that is absent or hidden adds nothing. isVisible() is also false below a hidden parent,
    // but a tile merely scrolled out of view still counts.
    int shownTiles()
    {
        int count = 0;
        for (QQuickItem *grid : { m_qml.findByName(QStringLiteral("upcomingGrid")),
                 m_qml.findByName(QStringLiteral("historyGrid")),
                 m_qml.findByName(QStringLiteral("filteredGrid")) }) {
            if (!grid || !grid->isVisible()) continue;
            for (QQuickItem *tile : tilesIn(grid))
                if (tile->isVisible()) ++count;
        }
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_screen.at(kNow);
        m_repository = &m_screen.own<MockTandrelRepository>(MockScenario::normal,
            MockFixtures::withSessionsInEachStatus(kNow), m_screen.mockOptions());
        m_screen.fakes(ScreenScope::Fake::messages | ScreenScope::Fake::clock)
            .signedIn(MockFixtures::menteeId())
            .on(QStringLiteral("/sessions"))
            .start();
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    // Undoes the narrow window of the compact test, so the order of the tests does not matter.
    void init() { m_qml.resizeWindow(QSize(1440, 900)); }
    void cleanup()
    {
        // Cleared first, so that warnings raised while the screen is torn down are checked too.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void expandedListGroupsAndThePanelFilters();
    void compactChipsFilterAndNameAnEmptyStatus();
    void tileOpensItsSession();
    void reloadKeepsTheTilesOfTheSessionsThatStay();
    void emptyListOffersTheNextStep_data();
    void emptyListOffersTheNextStep();
};

void SessionsScreenUiTest::expandedListGroupsAndThePanelFilters()
{
    QVERIFY(show(MockFixtures::menteeId(), MockFixtures::withSessionsInEachStatus(kNow)));
    QVERIFY(m_qml.waitForText(QStringLiteral("Upcoming")));
    QVERIFY(m_qml.findByText(QStringLiteral("Sessions")));
    QVERIFY(m_qml.findByText(QStringLiteral("Pending, confirmed and in progress")));
    QVERIFY(m_qml.findByText(QStringLiteral("History")));
    QVERIFY(m_qml.findByText(QStringLiteral("Completed, cancelled and missed")));
    QVERIFY(m_qml.findByText(QStringLiteral("At a glance")));
    // The chips' wording, with two blanks before the count: its absence shows that the wide layout
    // has no chips.
    QVERIFY(!m_qml.findByText(QStringLiteral("All  6")));
    QVERIFY(QmlHarness::waitUntil([&] { return shownTiles() == 6; }));
    // The tiles name the mentor for the mentee.
    QVERIFY(m_qml.findByText(QStringLiteral("Thandi Mokoena")));

    // The search for the label is limited to the panel, so the same words elsewhere on the screen
    // are not clicked.
    QQuickItem *panel = m_qml.findByName(QStringLiteral("atAGlance"));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("No-show"), panel)));
    QVERIFY(QmlHarness::waitUntil([&] { return !m_qml.findByText(QStringLiteral("Upcoming")); }));
    QVERIFY(QmlHarness::waitUntil([&] { return shownTiles() == 1; }));

    // A second click on the chosen status lifts the filter, and the groups return with all six
    // tiles.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("No-show"), panel)));
    QVERIFY(m_qml.waitForText(QStringLiteral("Upcoming")));
    QVERIFY(QmlHarness::waitUntil([&] { return shownTiles() == 6; }));
}

void SessionsScreenUiTest::compactChipsFilterAndNameAnEmptyStatus()
{
    m_qml.resizeWindow(QSize(390, 844));
    FixtureSet data = MockFixtures::withSessionsInEachStatus(kNow);
    // Takes away the one confirmed session, which leaves five of six: hence "All  5" and
    // "Confirmed  0" below.
    data.sessions.removeIf([](const Session &s) { return s.status == SessionStatus::confirmed; });
    QVERIFY(show(MockFixtures::menteeId(), data));
    QVERIFY(m_qml.waitForText(QStringLiteral("All  5")));
    QVERIFY(m_qml.findByText(QStringLiteral("Pending  1")));
    QVERIFY(m_qml.findByText(QStringLiteral("Confirmed  0")));
    QVERIFY(!m_qml.findByText(QStringLiteral("At a glance")));

    // A status with a count of zero can still be chosen, and leads to a message of its own.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Confirmed  0"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("No confirmed sessions")));
    QVERIFY(m_qml.findByText(QStringLiteral("Sessions with this status will show up here.")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Upcoming")));

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Show all sessions"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Upcoming")));
    QVERIFY(QmlHarness::waitUntil([&] { return shownTiles() == 5; }));
}

void SessionsScreenUiTest::tileOpensItsSession()
{
    // Starts from people without sessions and adds one that was completed two days ago, so the
    // upcoming group is empty and there is a single tile to click.
    FixtureSet data = MockFixtures::people();
    data.sessions.append(MockFixtures::session(MockFixtures::sessionIdFor(SessionStatus::completed),
        SessionStatus::completed, kNow.addDays(-2)));
    QVERIFY(show(MockFixtures::mentorId(), data));
    QVERIFY(m_qml.waitForText(QStringLiteral("Nothing on the calendar right now.")));
    QVERIFY(m_qml.findByText(QStringLiteral("Lerato Nkosi")));

    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("sessionTileCard"))));
    QCOMPARE(m_screen.router->location(),
        QStringLiteral("/sessions/") + MockFixtures::sessionIdFor(SessionStatus::completed));
    // Opening a session leaves something to go back to.
    QVERIFY(m_screen.router->canPop());
}

void SessionsScreenUiTest::reloadKeepsTheTilesOfTheSessionsThatStay()
{
    QQuickItem *screen
        = show(MockFixtures::menteeId(), MockFixtures::withSessionsInEachStatus(kNow));
    QVERIFY(screen);
    QVERIFY(QmlHarness::waitUntil([&] { return shownTiles() == 6; }));
    const auto tilesBySession = [&] {
        // QPointer turns null when its item is destroyed, so a tile that was thrown away and
        // rebuilt shows up below instead of dangling.
        QHash<QString, QPointer<QQuickItem>> tiles;
        for (const char *name : { "upcomingGrid", "historyGrid" })
            for (QQuickItem *tile : tilesIn(m_qml.findByName(QString::fromLatin1(name))))
                tiles.insert(tile->property("sessionId").toString(), tile);
        return tiles;
    };
    const QHash<QString, QPointer<QQuickItem>> before = tilesBySession();
    QCOMPARE(before.size(), 6);

    // Goes straight into the repository's data; the reload below brings it to the screen. Its own
    // id keeps it apart from the six.
    m_repository->data().sessions.append(
        MockFixtures::session(QStringLiteral("c9000000-7000-4000-8000-000000000104"),
            SessionStatus::pending, kNow.addDays(8), MockFixtures::otherMentorId()));
    auto *state = screen->findChild<SessionsScreenState *>();
    QVERIFY(state);
    state->view()->reload();
    // The seventh tile proves that the reload has arrived; comparing earlier could pass on the old
    // list.
    QVERIFY(QmlHarness::waitUntil([&] { return shownTiles() == 7; }));

    // The six tiles are the same items, still showing their sessions.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // A null pointer means the tile was rebuilt; a different id means it was reused for
        // another session.
        QVERIFY2(it.value(), qPrintable(it.key()));
        QCOMPARE(it.value()->property("sessionId").toString(), it.key());
    }
}

void SessionsScreenUiTest::emptyListOffersTheNextStep_data()
{
    QTest::addColumn<QString>("personId");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("location");

    QTest::newRow("mentee") << MockFixtures::menteeId() << "Find a mentor"
                            << "/mentors";
    QTest::newRow("mentor") << MockFixtures::mentorId() << "Set availability"
                            << "/availability";
}

// Both rows load people without sessions, so only the role decides which button is offered and
// where it leads.
void SessionsScreenUiTest::emptyListOffersTheNextStep()
{
    QFETCH(QString, personId);
    QFETCH(QString, button);
    QFETCH(QString, location);
    QVERIFY(show(personId, MockFixtures::people()));
    QVERIFY(m_qml.waitForText(QStringLiteral("No sessions yet")));
    QVERIFY(m_qml.click(m_qml.findByText(button)));
    QCOMPARE(m_screen.router->location(), location);
}

QTEST_MAIN(SessionsScreenUiTest)
#include "tst_sessions_screen_ui.moc"
