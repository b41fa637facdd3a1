// The evidence page on the offscreen platform, over the demo backend: a mentor reads the
// mentee's evidence in the programme (totals, outcome coverage, a session with its record),
// downloads the CSV (the saved banner, then the failure banner), and a reader without the
// right gets the error state; on compact and expanded windows.
#include "mock/mock_tandrel_repository.h"
#include "support/programme_fixtures.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Pulls the statically linked QML module into the program, so the engine can find its types by
// import.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// One scope serves the whole test class. The backend, the clock and the sample data share
// ProgrammeScope::now(), so ages such as "30 days ago" come out the same on each run.
struct EvidenceUiScope : ScreenScope
{
    EvidenceUiScope()
    {
        at(ProgrammeScope::now());
        // The scope owns the repository; the member is a plain pointer to it. It is created before
        // start() is called.
        repository = &own<MockTandrelRepository>(MockScenario::normal, dataSet(), mockOptions());
        fakes(Fake::messages | Fake::dialogs | Fake::clock | Fake::csvSaver)
            .signedIn(MockFixtures::mentorId())
            .start();
    }

    // The programme with the pair matched and their session recorded, not yet confirmed.
    static FixtureSet dataSet()
    {
        const Instant now = ProgrammeScope::now();
        FixtureSet data = ProgrammeFixtures::programme(now);
        ProgrammeFixtures::addMatch(data, now.addDays(-30));
        // The mentor's entry is dated two days back plus three hours (3 * 3600 seconds). The
        // nullopt is the missing confirmation, which makes the page say "Waiting for Lerato to
        // confirm".
        ProgrammeFixtures::addLog(data, ProgrammeFixtures::sessionId(),
            QStringLiteral("Reworked the CV's opening."), now.addDays(-2).addSecs(3 * 3600),
            std::nullopt, { ProgrammeFixtures::cvReadyId() });
        return data;
    }

    MockTandrelRepository *repository = nullptr;
};

} // namespace

class EvidenceScreenUiTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<EvidenceUiScope> m_scope;
    // Members are destroyed in reverse order, so the QML goes before the scope whose services it
    // uses. Keep it declared after m_scope.
    QmlHarness m_qml;

    // Opens the page as the given person for the same mentee each time. The result is null if the
    // component does not load, so callers wrap it in QVERIFY.
    QQuickItem *show(const QString &personId)
    {
        // The scope outlives the single test, so the data is put back to its starting state before
        // signing in.
        m_scope->repository->data() = EvidenceUiScope::dataSet();
        m_scope->repository->signInAs(personId);
        const QString cohortId = ProgrammeFixtures::cohortId();
        const QString menteeId = MockFixtures::menteeId();
        m_scope->router->go(
            QStringLiteral("/cohorts/") + cohortId + QStringLiteral("/evidence/") + menteeId);
        // The screen is loaded directly, so it gets the ids as properties, and they must agree
        // with the route set above.
        return m_qml.loadComponent(QStringLiteral("EvidenceScreen"),
            { { QStringLiteral("cohortId"), cohortId }, { QStringLiteral("menteeId"), menteeId } });
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_scope = std::make_unique<EvidenceUiScope>();
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    void init()
    {
        // The saver is shared too: a failure or a saved file left by one test would upset the next
        // one's checks.
        m_scope->csvSaver.saved.clear();
        m_scope->csvSaver.failure = nullptr;
        m_qml.resizeWindow(QSize(1280, 1200));
    }
    void cleanup()
    {
        // The page is taken down first, so warnings raised while it closes are counted as well.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void mentorReadsTheEvidence();
    void downloadShowsWhereTheFileWentOrThatItFailed();
    void readerWithoutTheRightGetsTheErrorState();
    void layoutFollowsTheWindowWidth_data();
    void layoutFollowsTheWindowWidth();
};

void EvidenceScreenUiTest::mentorReadsTheEvidence()
{
    QVERIFY(show(MockFixtures::mentorId()));
    // Waits for the load to finish; the texts after it are then checked at once.
    QVERIFY(m_qml.waitForText(QStringLiteral("Lerato Nkosi")));
    QVERIFY(m_qml.shown({ QStringLiteral("Evidence"),
        QStringLiteral("Career Launch · Ubuntu Futures"), QStringLiteral("Mentor Thandi Mokoena"),
        QStringLiteral("Completed sessions"), QStringLiteral("Logged"),
        QStringLiteral("Confirmed by Lerato"), QStringLiteral("Hours mentored"),
        QStringLiteral("Outcome coverage"), QStringLiteral("CV ready"),
        QStringLiteral("Not yet shown"), QStringLiteral("Archived"), QStringLiteral("Sessions"),
        QStringLiteral("With Thandi Mokoena · 60 min"),
        QStringLiteral("Reworked the CV's opening."),
        QStringLiteral("Waiting for Lerato to confirm"), QStringLiteral("Download"),
        QStringLiteral("One row per session, with the outcomes, the summary and both sign-offs."),
        QStringLiteral("evidence-lerato-nkosi-career-launch.csv"),
        QStringLiteral("Download CSV") }));
}

void EvidenceScreenUiTest::downloadShowsWhereTheFileWentOrThatItFailed()
{
    QVERIFY(show(MockFixtures::mentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Download CSV")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Download CSV"))));
    const QString saved
        = QStringLiteral("Saved to /home/tester/Documents/evidence-lerato-nkosi-career-launch.csv");
    QVERIFY(m_qml.waitForText(saved));
    QCOMPARE(m_scope->csvSaver.saved.size(), 1);

    m_scope->csvSaver.failure = std::make_exception_ptr(std::runtime_error("disk full"));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Download CSV"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("The file could not be saved. Please try again.")));
    // Finding the banner is not enough: the earlier path must also be gone.
    QVERIFY(!m_qml.findByText(saved));
    // The button has to work again after a failure, or the reader could not try once more.
    QVERIFY(m_qml.findByName(QStringLiteral("downloadButton"))->isEnabled());
}

void EvidenceScreenUiTest::readerWithoutTheRightGetsTheErrorState()
{
    // This mentor is not the one matched with the mentee in the sample data.
    QVERIFY(show(MockFixtures::otherMentorId()));
    // Waiting for "Retry" comes first. Without it the download button could be missing merely
    // because the page was still loading.
    QVERIFY(m_qml.waitForText(QStringLiteral("Retry")));
    QVERIFY(m_qml.shown({ QStringLiteral("We could not load this") }));
    QVERIFY(!m_qml.findByText(QStringLiteral("Download CSV")));
}

void EvidenceScreenUiTest::layoutFollowsTheWindowWidth_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("compact") << QSize(390, 844);
    QTest::newRow("expanded") << QSize(1440, 900);
}

void EvidenceScreenUiTest::layoutFollowsTheWindowWidth()
{
    QFETCH(QSize, size);
    // The size is set after init() has chosen its own and before the page is loaded, so the page
    // is laid out at this width from the start.
    m_qml.resizeWindow(size);
    QVERIFY(show(MockFixtures::mentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Lerato Nkosi")));
    QVERIFY(m_qml.shown({ QStringLiteral("Download CSV"), QStringLiteral("Outcome coverage") }));
}

// Unlike the state's own test, this one needs a GUI application, since it opens a window.
QTEST_MAIN(EvidenceScreenUiTest)
#include "tst_evidence_screen_ui.moc"
