// The mentee progress page on the offscreen platform, over the demo backend: the mentor's
// report with its sections, a request card opened by keyboard, the programme's evidence
// link, the refusal for a mentor without sessions with the mentee and its way back, the
// administrator's platform view, on compact and expanded windows.
#include "support/programme_fixtures.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Pulls the statically linked QML plugin into this executable. Nothing else in the test refers to
// its symbols, so without this the linker could leave it out and its QML types would not be found.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

class MenteeProgressScreenUiTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ProgrammeScope> m_scope;
    // Declared after m_scope, so it is destroyed first: the loaded page goes away while the
    // repository and router it works with still exist.
    QmlHarness m_qml;

    // Resets the shared scope for one test, then loads the page. The data, the signed-in person
    // and the location are all in place before the component is created, because the page loads
    // its report for whoever is signed in at that point. Callers check the returned item for null.
    QQuickItem *show(const QString &personId, const QString &location)
    {
        FixtureSet data = ProgrammeFixtures::programme(ProgrammeScope::now());
        ProgrammeFixtures::addMatch(data, ProgrammeScope::now().addDays(-30));
        // One scope serves the whole class, so the data is replaced on each call. Otherwise
        // whatever one test changed would still be there for the next.
        m_scope->repository->data() = data;
        m_scope->repository->signInAs(personId);
        m_scope->router->go(location);
        return m_qml.loadComponent(QStringLiteral("MenteeProgressScreen"),
            { { QStringLiteral("menteeId"), MockFixtures::menteeId() } });
    }
    static QString mentorLocation()
    {
        return QStringLiteral("/mentees/") + MockFixtures::menteeId();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_scope = std::make_unique<ProgrammeScope>(MockFixtures::mentorId());
        QVERIFY(m_qml.start());
        // Keeps animations short or absent, so that checks on what is shown do not depend on
        // catching a transition at the right moment.
        m_qml.theme()->setReducedMotion(true);
    }
    // Runs before each test and each table row, so a size set by the layout rows does not carry
    // over into a later test.
    void init() { m_qml.resizeWindow(QSize(1280, 1600)); }
    void cleanup()
    {
        // The page is removed before the warnings are checked, so warnings raised while it is
        // being torn down fail the test as well.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void mentorSeesTheReportSections();
    void requestCardOpensItsSessionWithEnter();
    void cohortCardOpensTheEvidence();
    void mentorWithoutSessionsIsRefused();
    void administratorSeesThePlatformView();
    void layoutFollowsTheWindowWidth_data();
    void layoutFollowsTheWindowWidth();
};

void MenteeProgressScreenUiTest::mentorSeesTheReportSections()
{
    QVERIFY(show(MockFixtures::mentorId(), mentorLocation()));
    // The scope line comes from the loaded report, so waiting for it marks the load as done. The
    // long list below is checked once and would fail if it ran while the page was still loading.
    QVERIFY(m_qml.waitForText(QStringLiteral("Your sessions with Lerato")));
    QVERIFY(m_qml.shown({ QStringLiteral("Mentee progress"), QStringLiteral("Lerato Nkosi"),
        QStringLiteral("Sessions completed"), QStringLiteral("Attendance"),
        QStringLiteral("Sessions in 90 days"), QStringLiteral("Last active"),
        QStringLiteral("Request, call or message"), QStringLiteral("Sessions attended"),
        QStringLiteral("Help requested"), QStringLiteral("Cohort progress"),
        QStringLiteral("Career Launch"), QStringLiteral("Outcomes shown in confirmed sessions"),
        QStringLiteral("Open evidence"), QStringLiteral("Activity"),
        QStringLiteral("Messages from Lerato"), QStringLiteral("Messages from you"),
        QStringLiteral("First request"), QStringLiteral("Cancelled"),
        QStringLiteral("Message counts only. Chat text is never shown here.") }));
    QVERIFY(!m_qml.findByText(QStringLiteral("Across every mentor")));
}

void MenteeProgressScreenUiTest::requestCardOpensItsSessionWithEnter()
{
    QVERIFY(show(MockFixtures::mentorId(), mentorLocation()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Help requested")));
    QQuickItem *card = m_qml.findByName(QStringLiteral("requestCard"));
    QVERIFY(card);
    QVERIFY(
        card->property("accessibleLabel").toString().startsWith(QStringLiteral("Request from ")));
    // The focus reason matters: Qt Quick Controls set visualFocus for focus gained by keyboard,
    // such as Tab, and not for focus without a key reason, so the check below would fail with
    // another reason.
    card->forceActiveFocus(Qt::TabFocusReason);
    m_qml.settle();
    QCOMPARE(card->property("visualFocus").toBool(), true);
    m_qml.pressKey(Qt::Key_Return);
    // Polls for the new location instead of reading it right after the key press. Only the start
    // of the path is compared, because the card does not tell the test which session it belongs
    // to.
    QVERIFY(QmlHarness::waitUntil(
        [&] { return m_scope->router->location().startsWith(QStringLiteral("/sessions/")); }));
}

void MenteeProgressScreenUiTest::cohortCardOpensTheEvidence()
{
    QVERIFY(show(MockFixtures::mentorId(), mentorLocation()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Open evidence")));
    // Below the requests, out of the window: reached by keyboard.
    QQuickItem *button = m_qml.findByName(QStringLiteral("openEvidenceButton"));
    QVERIFY(button);
    button->forceActiveFocus(Qt::TabFocusReason);
    m_qml.pressKey(Qt::Key_Return);
    QVERIFY(QmlHarness::waitUntil([&] {
        return m_scope->router->location()
            == QStringLiteral("/cohorts/") + ProgrammeFixtures::cohortId()
            + QStringLiteral("/evidence/") + MockFixtures::menteeId();
    }));
}

void MenteeProgressScreenUiTest::mentorWithoutSessionsIsRefused()
{
    // The address is the same as in the mentor tests above and only the person differs, so the
    // refusal follows from who is signed in. A refusal offers the way back in place of Retry,
    // since asking again would give the same answer.
    QVERIFY(show(MockFixtures::otherMentorId(), mentorLocation()));
    QVERIFY(m_qml.waitForText(QStringLiteral("You can only see mentees you have sessions with.")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Retry")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Back to your mentees"))));
    QVERIFY(QmlHarness::waitUntil(
        [&] { return m_scope->router->location() == QStringLiteral("/mentees"); }));
}

void MenteeProgressScreenUiTest::administratorSeesThePlatformView()
{
    QVERIFY(show(MockFixtures::adminId(),
        QStringLiteral("/admin/engagement/mentees/") + MockFixtures::menteeId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Across every mentor")));
    QVERIFY(m_qml.shown({ QStringLiteral("Messages from mentors") }));
}

void MenteeProgressScreenUiTest::layoutFollowsTheWindowWidth_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("pageWidth"); // the window's width less the navigation's
    QTest::newRow("compact") << QSize(390, 844) << 390;
    // The theme is told 1024 while the page gets 1024 less 96, so 928. In the side bar row the
    // page gets 1440 less 248, so 1192.
    QTest::newRow("expanded, beside the rail") << QSize(1024, 768) << 1024 - 96;
    QTest::newRow("expanded") << QSize(1440, 900) << 1440;
    QTest::newRow("expanded, beside the side bar") << QSize(1440, 900) << 1440 - 248;
}

void MenteeProgressScreenUiTest::layoutFollowsTheWindowWidth()
{
    QFETCH(QSize, size);
    QFETCH(int, pageWidth);
    m_qml.resizeWindow(QSize(pageWidth, size.height()));
    // The harness shows the page alone, without navigation beside it. The window therefore takes
    // the width left for the page, while the theme is told the full window width, which is what
    // picks the compact or expanded layout. Both are set before the page is loaded.
    m_qml.theme()->setWindowWidth(size.width());
    QVERIFY(show(MockFixtures::mentorId(), mentorLocation()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Your sessions with Lerato")));
    QVERIFY(m_qml.shown({ QStringLiteral("Activity"), QStringLiteral("Sessions completed") }));
    // Each figure's label stands whole, wrapped in its tile where one line does not fit.
    QQuickItem *tiles = m_qml.findByName(QStringLiteral("progressTiles"));
    QVERIFY(tiles);
    for (const QString &label :
        { QStringLiteral("Sessions completed"), QStringLiteral("Attendance"),
            QStringLiteral("Sessions in 90 days"), QStringLiteral("Last active") }) {
        // The search is limited to the tiles, so the same words elsewhere on the page cannot stand
        // in for a missing label. The label is passed as the failure message because the loop
        // would otherwise not show which one failed.
        QQuickItem *text = m_qml.findByText(label, tiles);
        QVERIFY2(text, qPrintable(label));
        QVERIFY2(!text->property("truncated").toBool(), qPrintable(label));
    }
}

QTEST_MAIN(MenteeProgressScreenUiTest)
#include "tst_mentee_progress_screen_ui.moc"
