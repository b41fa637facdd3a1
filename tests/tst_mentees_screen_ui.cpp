// The mentees page as a mentor meets it on the offscreen platform, over the demo backend:
// the figures and a mentee's card, opening the card by pointer and by keyboard, the
// evidence link, the empty page and its way to the sessions, on compact and expanded windows.
#include "support/programme_fixtures.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Pulls the plugin's class into this binary. With a statically linked QML module the linker could
// otherwise drop it, and its types would not be found by name.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

class MenteesScreenUiTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ProgrammeScope> m_scope;
    // Declared after the scope, so it is destroyed first and the QML side goes before the backend
    // and router that its pages use.
    QmlHarness m_qml;

    // Puts data, person and route in place before the page loads, so its first read already finds
    // them. The data is replaced on each call, so nothing a previous test changed carries over. A
    // null result fails the caller's QVERIFY.
    QQuickItem *show(const QString &mentorId)
    {
        FixtureSet data = ProgrammeFixtures::programme(ProgrammeScope::now());
        // The match is dated 30 days back, inside the 90 days that the page's labels speak of.
        ProgrammeFixtures::addMatch(data, ProgrammeScope::now().addDays(-30));
        m_scope->repository->data() = data;
        m_scope->repository->signInAs(mentorId);
        m_scope->router->go(QStringLiteral("/mentees"));
        return m_qml.loadComponent(QStringLiteral("MenteesScreen"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_scope = std::make_unique<ProgrammeScope>(MockFixtures::mentorId());
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    // Runs before each test and each data row, so a test that picks its own window size does not
    // pass it on to the next.
    void init() { m_qml.resizeWindow(QSize(1280, 800)); }
    void cleanup()
    {
        // The page is taken down before the check, so a warning raised while it goes away counts
        // too.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void figuresAndCardsShowTheReport();
    void cardOpensTheProgressByPointerAndKeyboard_data();
    void cardOpensTheProgressByPointerAndKeyboard();
    void evidenceButtonOpensTheSharedProgramme();
    void mentorWithoutMenteesSeesTheEmptyState();
    void layoutFollowsTheWindowWidth_data();
    void layoutFollowsTheWindowWidth();
};

void MenteesScreenUiTest::figuresAndCardsShowTheReport()
{
    QVERIFY(show(MockFixtures::mentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Lerato Nkosi")));
    QVERIFY(m_qml.shown({ QStringLiteral("Mentees"),
        QStringLiteral("How your mentees are doing. Tap a mentee for their full progress."),
        QStringLiteral("Need attention"), QStringLiteral("Attendance"),
        QStringLiteral("Sessions completed"), QStringLiteral("Requests waiting"),
        QStringLiteral("3 sessions in 90 days"), QStringLiteral("mentees on track"),
        QStringLiteral("Your mentees"), QStringLiteral("Sessions in the last 90 days"),
        QStringLiteral("Completed"), QStringLiteral("Last session"), QStringLiteral("Next"),
        QStringLiteral("How this is measured"),
        QStringLiteral("3 sessions in 90 days with the same mentor is the aim for every pair.") }));
    QQuickItem *card = m_qml.findByName(QStringLiteral("menteeCard"));
    QVERIFY(card);
    // Only the start is compared: the label must open with whose card it is, and the figures after
    // it may vary.
    QVERIFY(
        card->property("accessibleLabel").toString().startsWith(QStringLiteral("Lerato Nkosi. ")));
}

void MenteesScreenUiTest::cardOpensTheProgressByPointerAndKeyboard_data()
{
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("pointer") << false;
    QTest::newRow("enter key") << true;
}

void MenteesScreenUiTest::cardOpensTheProgressByPointerAndKeyboard()
{
    QFETCH(bool, keyboard);
    QVERIFY(show(MockFixtures::mentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Lerato Nkosi")));
    QQuickItem *card = m_qml.findByName(QStringLiteral("menteeCard"));
    QVERIFY(card);
    if (keyboard) {
        // The reason matters: in Qt Quick Controls visualFocus turns true for focus gained by Tab,
        // Backtab or a shortcut, so a mouse reason would leave the ring off.
        card->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(card->hasActiveFocus());
        m_qml.settle();
        // The focus ring shows which card Enter opens.
        QCOMPARE(card->property("visualFocus").toBool(), true);
        m_qml.pressKey(Qt::Key_Return);
    } else {
        QVERIFY(m_qml.click(card));
    }
    // Polled rather than compared at once, because the route may change only after the press has
    // been handled.
    QVERIFY(QmlHarness::waitUntil([&] {
        return m_scope->router->location()
            == QStringLiteral("/mentees/") + MockFixtures::menteeId();
    }));
}

void MenteesScreenUiTest::evidenceButtonOpensTheSharedProgramme()
{
    // Twice the height init() sets, as a pointer click needs its target inside the window.
    m_qml.resizeWindow(QSize(1280, 1600));
    QVERIFY(show(MockFixtures::mentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Lerato Nkosi")));
    QQuickItem *evidence = m_qml.findByName(QStringLiteral("evidenceButton"));
    QVERIFY(evidence);
    QVERIFY(m_qml.click(evidence));
    // The route carries two ids, the cohort first and the mentee last, so a link built from the
    // wrong one of the two fails here.
    QVERIFY(QmlHarness::waitUntil([&] {
        return m_scope->router->location()
            == QStringLiteral("/cohorts/") + ProgrammeFixtures::cohortId()
            + QStringLiteral("/evidence/") + MockFixtures::menteeId();
    }));
}

void MenteesScreenUiTest::mentorWithoutMenteesSeesTheEmptyState()
{
    // The stored data is the same as in the other tests and only the signed-in mentor differs, so
    // the page must come out empty by whose mentees it lists, not because nothing is stored.
    QVERIFY(show(MockFixtures::otherMentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("No mentees yet")));
    QVERIFY(m_qml.shown(
        { QStringLiteral("Mentees appear here as soon as they ask you for a session.") }));
    QVERIFY(!m_qml.findByText(QStringLiteral("Your mentees")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Review requests"))));
    QVERIFY(QmlHarness::waitUntil(
        [&] { return m_scope->router->location() == QStringLiteral("/sessions"); }));
}

void MenteesScreenUiTest::layoutFollowsTheWindowWidth_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("pageWidth"); // the window's width less the navigation's
    QTest::newRow("compact") << QSize(390, 844) << 390;
    // The page gets 1024 - 96 = 928 here and 1440 - 248 = 1192 in the last row, while the theme
    // still hears the full window width.
    QTest::newRow("expanded, beside the rail") << QSize(1024, 768) << 1024 - 96;
    QTest::newRow("expanded") << QSize(1440, 900) << 1440;
    QTest::newRow("expanded, beside the side bar") << QSize(1440, 900) << 1440 - 248;
}

void MenteesScreenUiTest::layoutFollowsTheWindowWidth()
{
    QFETCH(QSize, size);
    QFETCH(int, pageWidth);
    // The harness shows the page alone, so its window takes the page's width and the theme is told
    // the whole window's. Both are set before show(), so the page is built under them.
    m_qml.resizeWindow(QSize(pageWidth, size.height()));
    m_qml.theme()->setWindowWidth(size.width());
    QVERIFY(show(MockFixtures::mentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Lerato Nkosi")));
    // The notes are there either way: beside the cards or below them.
    QVERIFY(
        m_qml.shown({ QStringLiteral("How this is measured"), QStringLiteral("Need attention") }));
    // Each figure's label stands whole, wrapped in its tile where one line does not fit, and
    // each card's meter says its whole label.
    QQuickItem *tiles = m_qml.findByName(QStringLiteral("summaryTiles"));
    QVERIFY(tiles);
    for (const QString &label : { QStringLiteral("Need attention"), QStringLiteral("Attendance"),
             QStringLiteral("Sessions completed"), QStringLiteral("Requests waiting"),
             QStringLiteral("3 sessions in 90 days") }) {
        // Searched inside the tiles only, since the same words could stand elsewhere on the page.
        QQuickItem *text = m_qml.findByText(label, tiles);
        QVERIFY2(text, qPrintable(label));
        QVERIFY2(!text->property("truncated").toBool(), qPrintable(label));
    }
    const QList<QQuickItem *> meters
        = m_qml.findAllByText(QStringLiteral("Sessions in the last 90 days"));
    // Without this check an empty list would skip the loop below and the test would pass without
    // having looked at a single meter.
    QVERIFY(!meters.isEmpty());
    for (QQuickItem *text : meters)
        QVERIFY(!text->property("truncated").toBool());
}

QTEST_MAIN(MenteesScreenUiTest)
#include "tst_mentees_screen_ui.moc"
