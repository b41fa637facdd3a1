// The session record card as a user meets it on the offscreen platform, over the demo
// backend and the window's own sheet: the mentor records a log through the editor, a too
// short summary keeps the sheet open, a refused save shows its banner, and the mentee confirms.
#include "support/programme_fixtures.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// A statically linked QML plugin is left out of the program unless something refers to it. Without
// this line the types named in the QML text below would not be found.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Shown as 11:30 on 5 January, two hours ahead of UTC.
const Instant kSignedAt = Instant::fromUtc(2026, 1, 5, 9, 30);
// 43 characters, which the counter checks below spell out as "43 / 1000".
const QString kSummary = QStringLiteral("We practised answers for a first interview.");

// Builds the QML text for one section. All three values are filled in by a single arg() call, so a
// percent sign inside an id is not taken for a placeholder. They are inserted without escaping and
// must not contain quotes.
QString sectionFor(const QString &viewer)
{
    return QStringLiteral("SessionLogSection { sessionId: \"%1\"; cohortId: \"%2\"; "
                          "viewer: \"%3\"; mentorName: \"Thandi\"; menteeName: \"Lerato\" }")
        .arg(ProgrammeFixtures::sessionId(), ProgrammeFixtures::cohortId(), viewer);
}

} // namespace

// Each test calls show() for a fresh data set and scene, then works through visible texts as a
// user would. The scope outlives the single tests, so whatever they leave in it has to be reset
// between them. Updates may arrive later, which is why results that follow a click are mostly
// awaited.
class SessionLogSectionUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    std::unique_ptr<ProgrammeScope> m_scope;
    // Declared after m_scope and so destroyed before it: the scene goes while the scope it uses is
    // still alive.
    QmlHarness m_qml;

    // The window's dialog layer and the section, the data set afresh with or without a
    // record, signed in as the given person.
    QQuickItem *show(const QString &personId, const QString &viewer, bool withRecord)
    {
        // Data and sign-in are replaced inside the existing scope, before anything is loaded,
        // because the section reads both while it loads. The null result of a failed load makes
        // the caller's QVERIFY fail.
        FixtureSet data = ProgrammeFixtures::programme(ProgrammeScope::now());
        if (withRecord)
            ProgrammeFixtures::addLog(data, ProgrammeFixtures::sessionId(), kSummary, kSignedAt,
                std::nullopt, { ProgrammeFixtures::communicatesId() });
        m_scope->repository->data() = data;
        m_scope->repository->signInAs(personId);
        if (!m_qml.loadComponent(QStringLiteral("DialogLayer"))) return nullptr;
        return m_qml.load(sectionFor(viewer));
    }
    // Looked up anew on each call, as every test loads its own dialog layer. The result is null
    // while there is no sheet.
    QObject *sheet() { return m_qml.findObject(QStringLiteral("adaptiveSheet")); }
    bool sheetOpened()
    {
        // Checks for null on each try, since the sheet may not exist yet just after the click.
        return QmlHarness::waitUntil(
            [this] { return sheet() && sheet()->property("opened").toBool(); });
    }
    bool sheetClosed()
    {
        // Uses the sheet without a null check, so call it only after sheetOpened has succeeded.
        return QmlHarness::waitUntil([this] { return !sheet()->property("visible").toBool(); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The repository answers without delay here; these tests cover no state in between.
        m_scope = std::make_unique<ProgrammeScope>(MockFixtures::mentorId(),
            ProgrammeFixtures::programme(ProgrammeScope::now()), std::chrono::milliseconds(0),
            true);
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    void init()
    {
        // The scope is shared, so messages and logs of an earlier test would otherwise upset the
        // counts and the checks for empty lists.
        m_scope->messages.shown.clear();
        m_scope->repository->recordedLogs.clear();
    }
    void cleanup()
    {
        // QTest runs this after every test, so a QML warning fails the run even when the test's
        // own checks passed.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void mentorRecordsALogThroughTheSheet();
    void tooShortSummaryKeepsTheSheetOpenWithTheRule();
    void refusedSaveShowsTheBannerInTheSheet();
    void menteeConfirmsTheRecord();
    void sheetOpenedByKeyboardStartsInTheSummary();
};

// Follows the whole path: the section opens the sheet, the editor saves, the sheet closes, and the
// section reloads and replaces its invitation with the signed record.
void SessionLogSectionUiTest::mentorRecordsALogThroughTheSheet()
{
    QVERIFY(show(MockFixtures::mentorId(), QStringLiteral("mentor"), false));
    QVERIFY(m_qml.waitForText(QStringLiteral("Write down what you covered with Lerato, and which "
                                             "outcomes it moved. Lerato then confirms it.")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Record session log"))));
    QVERIFY(sheetOpened());
    QVERIFY(m_qml.findByText(QStringLiteral("Record this session")));
    QVERIFY(m_qml.findByText(QStringLiteral("What did you cover?")));
    QVERIFY(m_qml.findByText(QStringLiteral("Outcomes this session moved")));
    QVERIFY(m_qml.findByText(QStringLiteral("0 / 1000")));

    m_qml.typeText(kSummary, m_qml.findByName(QStringLiteral("formTextArea")));
    // Waits for the counter, which shows that the typed text has reached the editor before
    // anything is saved.
    QVERIFY(m_qml.waitForText(QStringLiteral("43 / 1000")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("CV ready"))));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Save log"))));
    QVERIFY(sheetClosed());

    QCOMPARE(m_scope->repository->recordedLogs.size(), 1);
    QCOMPARE(m_scope->repository->recordedLogs.first().outcomeIds,
        QStringList { ProgrammeFixtures::cvReadyId() });
    QCOMPARE(m_scope->messages.shown,
        QStringList { QStringLiteral("Session log saved. Lerato has been asked to confirm it.") });
    QVERIFY(m_qml.waitForText(kSummary));
    QVERIFY(m_qml.findByText(QStringLiteral("CV ready")));
    // Signed at the scope's present time, 6 January, not at kSignedAt, because this record was
    // written during the test.
    QVERIFY(m_qml.findByText(QStringLiteral("Signed by you on Tue, 6 Jan 2026 11:30. Waiting for "
                                            "Lerato to confirm.")));
    QVERIFY(m_qml.findByText(QStringLiteral("Edit log")));
    // The button for a first record has to make way for the edit button, or the mentor would be
    // offered both.
    QVERIFY(!m_qml.findByText(QStringLiteral("Record session log")));
}

void SessionLogSectionUiTest::tooShortSummaryKeepsTheSheetOpenWithTheRule()
{
    QVERIFY(show(MockFixtures::mentorId(), QStringLiteral("mentor"), false));
    QVERIFY(m_qml.waitForText(QStringLiteral("Record session log")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Record session log"))));
    QVERIFY(sheetOpened());
    // Nine characters counting the blank, one fewer than the rule asks for.
    m_qml.typeText(QStringLiteral("Too short"), m_qml.findByName(QStringLiteral("formTextArea")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Save log"))));

    QVERIFY(m_qml.waitForText(QStringLiteral("Write at least 10 characters.")));
    QVERIFY(sheet()->property("opened").toBool());
    QVERIFY(m_scope->repository->recordedLogs.isEmpty());
    QVERIFY(m_scope->messages.shown.isEmpty());

    // Cancelling closes the sheet without a message, just as the refused attempt gave none.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Cancel"))));
    QVERIFY(sheetClosed());
    QVERIFY(m_scope->messages.shown.isEmpty());
}

// The form still holds a valid text, so the save passes the local rule and is refused only by the
// backend. The reason appears inside the sheet, which stays open.
void SessionLogSectionUiTest::refusedSaveShowsTheBannerInTheSheet()
{
    QVERIFY(show(MockFixtures::mentorId(), QStringLiteral("mentor"), true));
    QVERIFY(m_qml.waitForText(QStringLiteral("Edit log")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Edit log"))));
    QVERIFY(sheetOpened());
    QVERIFY(m_qml.findByText(QStringLiteral("Edit session log")));
    QVERIFY(m_qml.findByText(QStringLiteral("43 / 1000")));
    // The mentee confirms while the mentor is still editing.
    m_scope->repository->data().sessionLogs.first().menteeConfirmedAt = ProgrammeScope::now();
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Save log"))));

    QVERIFY(m_qml.waitForText(QStringLiteral("The mentee has confirmed this record, so it can no "
                                             "longer be changed.")));
    QVERIFY(sheet()->property("opened").toBool());
    QVERIFY(m_scope->messages.shown.isEmpty());
}

// The signed record names the mentor and addresses the mentee as "you". After the click the
// section shows the confirmed state and the button is gone.
void SessionLogSectionUiTest::menteeConfirmsTheRecord()
{
    QVERIFY(show(MockFixtures::menteeId(), QStringLiteral("mentee"), true));
    QVERIFY(
        m_qml.waitForText(QStringLiteral("Signed by Thandi on Mon, 5 Jan 2026 11:30. Waiting for "
                                         "you to confirm.")));
    QVERIFY(m_qml.findByText(kSummary));
    QVERIFY(m_qml.findByText(QStringLiteral("Communicates clearly")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Confirm this record is accurate"))));

    QCOMPARE(m_scope->messages.shown,
        QStringList { QStringLiteral("Thanks. The record is confirmed.") });
    QVERIFY(
        m_qml.waitForText(QStringLiteral("You confirmed this record on Tue, 6 Jan 2026 11:30")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Confirm this record is accurate")));
}

// Opens the sheet with the space key alone. Focus has to move from the button into the summary, so
// that a keyboard user can start writing at once.
void SessionLogSectionUiTest::sheetOpenedByKeyboardStartsInTheSummary()
{
    QVERIFY(show(MockFixtures::mentorId(), QStringLiteral("mentor"), false));
    QVERIFY(m_qml.waitForText(QStringLiteral("Record session log")));
    QQuickItem *button = m_qml.findByText(QStringLiteral("Record session log"));
    button->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(button->hasActiveFocus());
    m_qml.pressKey(Qt::Key_Space);
    QVERIFY(sheetOpened());
    QQuickItem *summary = m_qml.findByName(QStringLiteral("formTextArea"));
    QVERIFY(summary);
    // Waits, because focus may arrive only after the sheet counts as opened.
    QVERIFY(QmlHarness::waitUntil([&] { return summary->hasActiveFocus(); }));
    // No target is given, unlike in the tests above: the keys go wherever the focus is, so the
    // counter reaches 43 only if that is the summary.
    m_qml.typeText(kSummary);
    QVERIFY(m_qml.waitForText(QStringLiteral("43 / 1000")));
}

// Needs the full application rather than the guiless one, as real items are shown, clicked and
// focused.
QTEST_MAIN(SessionLogSectionUiTest)
#include "tst_session_log_section_ui.moc"
