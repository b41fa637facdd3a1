// The administrators' sessions list on the offscreen platform, over the demo backend: the
// table on wide windows (reachable and opened from the keyboard), tiles naming both people
// and a sideways chip row on compact ones, wrapped chips on medium ones, a filter without
// matches and the empty view.
#include "support/programme_fixtures.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Loads the real QML screen into one window over one demo backend, both shared by all the tests,
// and checks what can be seen there. initTestCase() creates the scope and then starts the harness.
// A test may resize the window, then calls show() to replace the data, sign in, set the route and
// load the screen, and finds items by object name or text. cleanup() unloads the screen and fails
// the test on QML warnings. The import is needed because a statically linked QML plugin is
// otherwise not registered in the executable.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

class AdminSessionsScreenUiTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ProgrammeScope> m_scope;
    // Declared after the scope and therefore destroyed before it, so the QML side goes while the
    // scope still exists.
    QmlHarness m_qml;

    // Data, sign-in and route are set before the component is loaded, so the screen starts from
    // them. Since the backend and router outlive a test, this also undoes what the last one left,
    // such as an opened session's route. Callers check the returned pointer with QVERIFY.
    QQuickItem *show(FixtureSet data)
    {
        m_scope->repository->data() = std::move(data);
        m_scope->repository->signInAs(MockFixtures::adminId());
        m_scope->router->go(QStringLiteral("/admin/sessions"));
        return m_qml.loadComponent(QStringLiteral("AdminSessionsScreen"));
    }
    QQuickItem *show()
    {
        return show(MockFixtures::withSessionsInEachStatus(ProgrammeScope::now()));
    }
    // Returns visible items only, parents before their children and siblings in child order, so
    // first() and last() follow the item tree. An empty result means that nothing of that name can
    // be seen.
    QList<QQuickItem *> visibleNamed(const QString &name)
    {
        QList<QQuickItem *> found;
        // The address of element 0 is the content item's own pointer.
        collect(&m_qml.window().contentItem()[0], name, found);
        return found;
    }
    static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
    {
        // Stopping here loses nothing, because in Qt Quick the children of an invisible item are
        // invisible too.
        if (!item->isVisible()) return;
        if (item->objectName() == name) found.append(item);
        for (QQuickItem *child : item->childItems())
            collect(child, name, found);
    }
    // Counted from the backend's current data, so expectations follow whatever show() last put
    // there.
    int sessionCount() const { return int(m_scope->repository->data().sessions.size()); }

private Q_SLOTS:
    void initTestCase()
    {
        m_scope = std::make_unique<ProgrammeScope>(
            MockFixtures::adminId(), MockFixtures::withSessionsInEachStatus(ProgrammeScope::now()));
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    // Runs before every test, so a narrow window from one test does not carry over to the next.
    void init() { m_qml.resizeWindow(QSize(1280, 800)); }
    void cleanup()
    {
        // Unloading comes first, so warnings raised while the screen is torn down are caught as
        // well.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void wideListShowsTheTableAndARowOpensItsSession();
    void tableRowsAreReachedAndOpenedFromTheKeyboard();
    void compactWindowShowsTilesAndAScrollingChipRow();
    void mediumWindowWrapsTheChips();
    void filterWithoutMatchesOffersShowAll();
    void noSessionsShowsTheEmptyViewWithoutChips();
};

void AdminSessionsScreenUiTest::wideListShowsTheTableAndARowOpensItsSession()
{
    QVERIFY(show());
    const QString all = QStringLiteral("All  %1").arg(sessionCount());
    // Waits once for the loaded list; the lookups after it can then search without waiting.
    QVERIFY(m_qml.waitForText(all));
    QVERIFY(m_qml.findByText(QStringLiteral("MENTOR")));
    QVERIFY(m_qml.findByText(QStringLiteral("WHEN (SAST)")));
    QVERIFY(m_qml.findByText(QStringLiteral("%1 sessions, newest first").arg(sessionCount())));
    QVERIFY(m_qml.findByText(QStringLiteral("Pending  1")));
    QVERIFY(m_qml.findByName(QStringLiteral("chipFlow")));
    QVERIFY(visibleNamed(QStringLiteral("sessionTile")).isEmpty());
    const QList<QQuickItem *> rows = visibleNamed(QStringLiteral("calmRow"));
    // One visible row per session, with no tile beside them.
    QCOMPARE(rows.size(), sessionCount());
    // The label ends with the status, which is left open here because it depends on which session
    // comes first.
    QVERIFY(rows.first()->property("label").toString().startsWith(
        QStringLiteral("Thandi Mokoena with Lerato Nkosi, ")));

    QVERIFY(m_qml.click(rows.first()));
    QVERIFY(m_scope->router->location().startsWith(QStringLiteral("/admin/sessions/")));
    QVERIFY(m_scope->router->location() != QStringLiteral("/admin/sessions"));
}

void AdminSessionsScreenUiTest::tableRowsAreReachedAndOpenedFromTheKeyboard()
{
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("MENTOR")));
    const QList<QQuickItem *> rows = visibleNamed(QStringLiteral("calmRow"));
    QVERIFY(!rows.isEmpty());
    // Tab moves through the chips to the first row.
    for (int i = 0; i < 20 && !rows.first()->hasActiveFocus(); ++i)
        m_qml.pressKey(Qt::Key_Tab);
    // The loop gives up after 20 presses, so a row that cannot be reached fails here instead of
    // hanging the test.
    QVERIFY(rows.first()->hasActiveFocus());
    // Searched inside the row, so a ring on another item would not count.
    QQuickItem *ring = m_qml.findByName(QStringLiteral("focusRing"), rows.first());
    QVERIFY(ring && ring->isVisible());

    m_qml.pressKey(Qt::Key_Return);
    QVERIFY(m_scope->router->location().startsWith(QStringLiteral("/admin/sessions/")));
}

void AdminSessionsScreenUiTest::compactWindowShowsTilesAndAScrollingChipRow()
{
    // Resized before show(), so the screen is loaded at the compact size.
    m_qml.resizeWindow(QSize(390, 844));
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("Thandi Mokoena with Lerato Nkosi")));
    QVERIFY(!visibleNamed(QStringLiteral("sessionTile")).isEmpty());
    QVERIFY(visibleNamed(QStringLiteral("calmRow")).isEmpty());
    QVERIFY(!visibleNamed(QStringLiteral("chipScroller")).isEmpty());
    QVERIFY(visibleNamed(QStringLiteral("chipFlow")).isEmpty());
    auto *scroller = visibleNamed(QStringLiteral("chipScroller")).first();
    // Content wider than the scroller is what makes the row scroll sideways; chips that all fitted
    // would fail here.
    QVERIFY(scroller->property("contentWidth").toReal() > scroller->width());
    // The tiles leave the request note out.
    QVERIFY(!m_qml.findByText(QStringLiteral("I would like to talk about my first year.")));
}

void AdminSessionsScreenUiTest::mediumWindowWrapsTheChips()
{
    m_qml.resizeWindow(QSize(700, 900));
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("All  %1").arg(sessionCount())));
    QList<QQuickItem *> flows = visibleNamed(QStringLiteral("chipFlow"));
    QCOMPARE(flows.size(), 1);
    QVERIFY(visibleNamed(QStringLiteral("chipScroller")).isEmpty());
    const QList<QQuickItem *> chips = visibleNamed(QStringLiteral("statusChip"));
    // All and the six statuses, counting those without sessions.
    QCOMPARE(chips.size(), 7);
    // More than one row of chips, 8 px apart.
    QVERIFY(chips.last()->y() >= chips.first()->y() + chips.first()->height() + 8);
}

void AdminSessionsScreenUiTest::filterWithoutMatchesOffersShowAll()
{
    FixtureSet data = MockFixtures::withSessionsInEachStatus(ProgrammeScope::now());
    // Removed before show(), so the screen loads with a zero on that chip while the other sessions
    // remain.
    data.sessions.removeIf([](const Session &s) { return s.status == SessionStatus::cancelled; });
    QVERIFY(show(data));
    QVERIFY(m_qml.waitForText(QStringLiteral("Cancelled  0")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Cancelled  0"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("No cancelled sessions")));
    QVERIFY(m_qml.findByText(QStringLiteral("Sessions with this status will show up here.")));
    // The count line follows the filter, so it says 0 although sessions are loaded.
    QVERIFY(m_qml.findByText(QStringLiteral("0 sessions, newest first")));
    QVERIFY(visibleNamed(QStringLiteral("calmRow")).isEmpty());
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Show all"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("%1 sessions, newest first").arg(sessionCount())));
}

void AdminSessionsScreenUiTest::noSessionsShowsTheEmptyViewWithoutChips()
{
    // This fixture set brings people but no sessions, so the whole list is empty, not just a
    // filtered one.
    QVERIFY(show(MockFixtures::people()));
    QVERIFY(m_qml.waitForText(QStringLiteral("No sessions yet")));
    QVERIFY(m_qml.findByText(
        QStringLiteral("Sessions appear here as soon as a mentee sends a request.")));
    QVERIFY(!m_qml.findByText(QStringLiteral("All  0")));
}

// The window needs a GUI application, so the guiless main would not do.
QTEST_MAIN(AdminSessionsScreenUiTest)
#include "tst_admin_sessions_screen_ui.moc"
