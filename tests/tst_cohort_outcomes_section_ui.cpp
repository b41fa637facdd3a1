// A programme's outcomes list as a user meets it on the offscreen platform, over the demo
// backend and the window's own sheet: the rows and the archived one, adding through the
// sheet, the title check in the sheet, archiving from a row, and the empty programme.
#include "support/programme_fixtures.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Drives one section of the window from outside: it finds items by text or object name, clicks
// them and reads the effect back from the scene, from the repository's createdOutcomes and from
// the messages shown. The programme scope and the QML harness are built once in initTestCase and
// serve all cases. Each case begins with show(), which puts fresh fixture data in the repository
// before it loads the section, so nothing can be looked up earlier. init empties the two records
// between cases, and cleanup takes the scene down before it checks for QML warnings.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

class CohortOutcomesSectionUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    std::unique_ptr<ProgrammeScope> m_scope;
    // Declared after the scope and so destroyed before it: the scene goes while the data it works
    // on still exists.
    QmlHarness m_qml;

    // The window's dialog layer and the list of the cohort, the data set afresh.
    QQuickItem *show(const QString &cohortId = ProgrammeFixtures::cohortId())
    {
        // The repository outlives the cases, so replacing its data undoes what an earlier case
        // added or archived.
        m_scope->repository->data() = ProgrammeFixtures::programme(ProgrammeScope::now());
        // Loaded ahead of the section so that the sheet has a layer to open in. A failure gives
        // null, which QVERIFY(show()) in the case reports.
        if (!m_qml.loadComponent(QStringLiteral("DialogLayer"))) return nullptr;
        return m_qml.load(
            QStringLiteral("CohortOutcomesSection { cohortId: \"%1\" }").arg(cohortId));
    }
    QObject *sheet() { return m_qml.findObject(QStringLiteral("adaptiveSheet")); }
    // The sheet may not exist yet while this waits, hence the null check on each pass.
    bool sheetOpened()
    {
        return QmlHarness::waitUntil(
            [this] { return sheet() && sheet()->property("opened").toBool(); });
    }
    // Reads the sheet without a null check, so call it once sheetOpened() has held.
    bool sheetClosed()
    {
        return QmlHarness::waitUntil([this] { return !sheet()->property("visible").toBool(); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Has to exist before the first component is loaded, since the singleton would otherwise
        // meet no scope to keep.
        m_scope = std::make_unique<ProgrammeScope>(MockFixtures::adminId(),
            ProgrammeFixtures::programme(ProgrammeScope::now()), std::chrono::milliseconds(0),
            true);
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    void init()
    {
        m_scope->messages.shown.clear();
        m_scope->repository->createdOutcomes.clear();
    }
    void cleanup()
    {
        // Cleared first, so that a warning raised while the items are torn down is caught as well.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void showsTheRowsWithTheArchivedOneLast();
    void addsAnOutcomeThroughTheSheet();
    void blankTitleIsRefusedInTheSheet();
    void archivingFromARowMessagesAndReloads();
    void emptyProgrammeShowsTheEmptyState();
};

void CohortOutcomesSectionUiTest::showsTheRowsWithTheArchivedOneLast()
{
    QVERIFY(show());
    // The one wait in this case: once the first row is there, the others are looked up at once.
    QVERIFY(m_qml.waitForText(QStringLiteral("Communicates clearly")));
    // Top to bottom in the backend's order, the archived one last.
    qreal previousY = -1;
    // previousY starts at -1, so a first title at y 0 still passes. Each later title must stand
    // strictly lower, so two rows on one line fail.
    for (const char *title : { "Communicates clearly", "CV ready", "Presents to a panel" }) {
        QQuickItem *item = m_qml.findByText(QString::fromUtf8(title));
        QVERIFY2(item, title);
        // Scene coordinates, because the titles sit in different rows and their own y values
        // cannot be compared.
        const qreal y = item->mapToScene(QPointF(0, 0)).y();
        QVERIFY2(y > previousY, title);
        previousY = y;
    }
    QVERIFY(m_qml.findByText(QStringLiteral("A CV a recruiter would read.")));
    QVERIFY(m_qml.findByText(QStringLiteral("Archived")));
    QVERIFY(m_qml.findByText(QStringLiteral("Add outcome"))->isEnabled());

    // The tooltip carries the row's title, which tells whose button was found.
    QQuickItem *restore = m_qml.findByName(QStringLiteral("restoreButton"));
    QVERIFY(restore);
    QCOMPARE(
        restore->property("tooltip").toString(), QStringLiteral("Restore Presents to a panel"));
    QQuickItem *firstUp = m_qml.findByName(QStringLiteral("moveUpButton"));
    QCOMPARE(
        firstUp->property("tooltip").toString(), QStringLiteral("Move Communicates clearly up"));
    // The first row has nothing above it to change places with.
    QVERIFY(!firstUp->isEnabled());
}

void CohortOutcomesSectionUiTest::addsAnOutcomeThroughTheSheet()
{
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("Add outcome")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Add outcome"))));
    QVERIFY(sheetOpened());
    QVERIFY(m_qml.findByText(QStringLiteral("Add an outcome")));
    QVERIFY(m_qml.findByText(QStringLiteral("What it means (optional)")));

    m_qml.typeText(
        QStringLiteral("Networks with purpose"), m_qml.findByName(QStringLiteral("formTextArea")));
    // 8 + 1 + 4 + 1 + 7 = 21 characters. Waiting for the counter makes sure the typed text has
    // arrived before Save is clicked.
    QVERIFY(m_qml.waitForText(QStringLiteral("21/120")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Save outcome"))));
    QVERIFY(sheetClosed());

    QCOMPARE(m_scope->repository->createdOutcomes.size(), 1);
    // A description left untouched is stored as no value, not as an empty string.
    QCOMPARE(m_scope->repository->createdOutcomes.first().description, std::optional<QString>());
    QCOMPARE(m_scope->messages.shown, QStringList { QStringLiteral("Outcome added.") });
    QVERIFY(m_qml.waitForText(QStringLiteral("Networks with purpose")));
}

void CohortOutcomesSectionUiTest::blankTitleIsRefusedInTheSheet()
{
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("Add outcome")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Add outcome"))));
    QVERIFY(sheetOpened());
    // Three spaces are not an empty text, so a check of the length alone would let them through.
    m_qml.typeText(QStringLiteral("   "), m_qml.findByName(QStringLiteral("formTextArea")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Save outcome"))));

    QVERIFY(m_qml.waitForText(QStringLiteral("Enter a short name for the outcome.")));
    // A refusal leaves the sheet open for another try, and nothing reaches the repository.
    QVERIFY(sheet()->property("opened").toBool());
    QVERIFY(m_scope->repository->createdOutcomes.isEmpty());
}

void CohortOutcomesSectionUiTest::archivingFromARowMessagesAndReloads()
{
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("Communicates clearly")));
    QQuickItem *archive = m_qml.findByName(QStringLiteral("archiveButton"));
    QCOMPARE(
        archive->property("tooltip").toString(), QStringLiteral("Archive Communicates clearly"));
    QVERIFY(m_qml.click(archive));

    // Compared without a wait: the message has to be there by the time click() returns.
    QCOMPARE(m_scope->messages.shown,
        QStringList { QStringLiteral("Outcome archived. Existing logs keep it.") });
    // The first row now is archived: its restore button comes first.
    QVERIFY(QmlHarness::waitUntil([&] {
        // Looked up again on each pass, as the reload may replace the row items.
        QQuickItem *restore = m_qml.findByName(QStringLiteral("restoreButton"));
        return restore
            && restore->property("tooltip").toString() == u"Restore Communicates clearly";
    }));
    // With the first row archived, the first archive button left belongs to the next row.
    QCOMPARE(m_qml.findByName(QStringLiteral("archiveButton"))->property("tooltip").toString(),
        QStringLiteral("Archive CV ready"));
}

void CohortOutcomesSectionUiTest::emptyProgrammeShowsTheEmptyState()
{
    QVERIFY(show(ProgrammeFixtures::emptyCohortId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("No outcomes yet")));
    QVERIFY(m_qml.findByText(QStringLiteral("Add what this programme wants mentees to achieve. "
                                            "Mentors tick them off in session logs.")));
    // An empty list must still offer the way to its first outcome.
    QVERIFY(m_qml.findByText(QStringLiteral("Add outcome"))->isEnabled());
}

QTEST_MAIN(CohortOutcomesSectionUiTest)
#include "tst_cohort_outcomes_section_ui.moc"
