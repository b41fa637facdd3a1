// The session record card and its editor without a window, over the demo backend: what the
// mentor, the mentee and an administrator read for no record, a signed and a confirmed one;
// which outcomes the mentor can pick; the summary rule; what is sent; the messages after the
// sheet closes; and the mentee's confirmation.
#include "features/session_log_editor.h"
#include "features/session_log_section.h"
#include "support/model_roles.h"
#include "support/programme_fixtures.h"
#include "support/run_task.h"

#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Both names are handed to the section in loadedSection. The expected texts below spell them out
// by hand, so renaming either one here means changing those literals as well.
const QString kMentor = QStringLiteral("Thandi");
const QString kMentee = QStringLiteral("Lerato");
// The record was signed and confirmed the day before now; shown in South African time.
const Instant kSignedAt = Instant::fromUtc(2026, 1, 5, 9, 30);
// South African time is two hours ahead of UTC, so 09:30 UTC reads 11:30 here. The text is written
// out rather than formatted from kSignedAt, so that a wrong zone or format fails the comparison.
const QString kSignedText = QStringLiteral("Mon, 5 Jan 2026 11:30");
// 14:05 UTC, which kConfirmedText gives as 16:05. It lies after kSignedAt, as a confirmation can
// only follow a signature.
const Instant kConfirmedAt = Instant::fromUtc(2026, 1, 5, 14, 5);
const QString kConfirmedText = QStringLiteral("Mon, 5 Jan 2026 16:05");
// 43 characters long, so it satisfies the summary rule of 10 to 1000 characters and can be saved
// unchanged.
const QString kSummary = QStringLiteral("We practised answers for a first interview.");

// The state of the pair's record: none written, signed but not confirmed, or confirmed.
enum class Record { none, unconfirmed, confirmed };

// The programme with the pair's session in the given record state; a record covers the
// archived panel outcome first, then "Communicates clearly".
FixtureSet programmeWith(Record record)
{
    // The set starts without a log for the pair's session, so Record::none needs nothing further.
    FixtureSet set = ProgrammeFixtures::programme(ProgrammeScope::now());
    // The outcomes are added in the reverse of their display order, which lets the tests see that
    // the section sorts them by position. An unconfirmed record is one whose confirmation time is
    // nullopt.
    if (record != Record::none)
        ProgrammeFixtures::addLog(set, ProgrammeFixtures::sessionId(), kSummary, kSignedAt,
            record == Record::confirmed ? std::optional(kConfirmedAt) : std::nullopt,
            { ProgrammeFixtures::panelId(), ProgrammeFixtures::communicatesId() });
    return set;
}

// Gives the id of the person to sign in for a viewer. The section's viewer and the signed-in
// person are set separately, so a test has to keep the two in step unless it wants the backend to
// refuse.
QString personFor(SessionLogViewer viewer)
{
    switch (viewer) {
    case SessionLogViewer::mentor:
        return MockFixtures::mentorId();
    case SessionLogViewer::mentee:
        return MockFixtures::menteeId();
    case SessionLogViewer::admin:
        // Leaves the switch for the return below it, so every path returns an id without a default
        // label that would hide a newly added viewer from compiler warnings.
        break;
    }
    return MockFixtures::adminId();
}

// A section of the pair's session for the viewer, loaded once.
std::unique_ptr<SessionLogSectionState> loadedSection(SessionLogViewer viewer,
    const QString &sessionId = ProgrammeFixtures::sessionId(),
    std::optional<QString> cohortId = ProgrammeFixtures::cohortId())
{
    // A ProgrammeScope has to exist before this runs, because the reload reads from that scope's
    // repository. The session, cohort and viewer are set ahead of the reload since they decide
    // what is read. A refused load still returns a section, with its view in the error state.
    auto section = std::make_unique<SessionLogSectionState>();
    section->setSessionId(sessionId);
    section->setCohortId(cohortId);
    section->setViewer(viewer);
    section->setMentorName(kMentor);
    section->setMenteeName(kMentee);
    runTask(section->view()->doReload());
    return section;
}

// An editor started from what the section hands to its sheet.
std::unique_ptr<SessionLogEditorState> editorFor(const SessionLogSectionState &section)
{
    // The section should have been loaded first, as the log and the outcomes on offer both come
    // from it. Without a log the form starts empty; with one it starts from the record's summary
    // and outcomes.
    auto editor = std::make_unique<SessionLogEditorState>();
    editor->start(SessionLogEditorInput { section.sessionId(), section.log(), section.outcomes() });
    return editor;
}

// Collects the texts in display order. label() adds " (Archived)" to an archived outcome, while
// the choice itself keeps the plain title.
QStringList choiceLabels(const SessionLogEditorState &editor)
{
    QStringList labels;
    for (const SessionLogChoice &choice : editor.choices())
        labels.append(choice.label());
    return labels;
}

} // namespace

// Lets QTest::addColumn and QFETCH carry these enumerations. The macro belongs at global scope,
// hence its place after the unnamed namespace and before the class.
Q_DECLARE_METATYPE(SessionLogViewer)
Q_DECLARE_METATYPE(Record)

class SessionLogSectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void viewerNameIsTheEnumerationsTextForm();
    void showsWhatTheViewerAndTheRecordStateCallFor_data();
    void showsWhatTheViewerAndTheRecordStateCallFor();
    void outcomesAreLoadedOnlyForTheMentorOfAProgrammesSession_data();
    void outcomesAreLoadedOnlyForTheMentorOfAProgrammesSession();
    void failedLoadShowsTheFailuresText();

    void editorOffersActiveOutcomesThenArchivedOnesOfTheRecord();
    void pickingAddsAtTheEndAndUnpickingRemoves();
    void summaryRuleRefusesBeforeAnythingIsSent_data();
    void summaryRuleRefusesBeforeAnythingIsSent();
    void summaryIsSentAsTypedWithThePickedOutcomesInOrder();
    void unchangedRecordIsStillSaved();
    void droppedArchivedOutcomeCannotBePickedAgain();
    void mentorWithoutProgrammeSavesWithoutOutcomes();
    void failedSaveKeepsTheFormAndShowsTheFailure();
    void saveAnsweredAfterTheEditorWentChangesNothing();

    void closingTheEditorDecidesTheMessageAndTheReload_data();
    void closingTheEditorDecidesTheMessageAndTheReload();
    void editorCannotOpenBeforeTheRecordLoaded();

    void menteeConfirmsThenTheRecordReloadsConfirmed();
    void confirmationUnderWayCannotBeSentAgain();
    void failedConfirmationIsShownAsAMessageAndNothingReloads();
    void confirmationAnsweredAfterTheSectionWentIsIgnored();
};

// The full text form carries the type name, but the property takes and returns only the short
// name. That short form is what QML writes, as in viewer: "mentor".
void SessionLogSectionTest::viewerNameIsTheEnumerationsTextForm()
{
    QCOMPARE(enumText(SessionLogViewer::mentor), QStringLiteral("SessionLogViewer.mentor"));
    QCOMPARE(enumText(SessionLogViewer::admin), QStringLiteral("SessionLogViewer.admin"));
    SessionLogSectionState section;
    section.setViewerName(QStringLiteral("admin"));
    QCOMPARE(section.viewer(), SessionLogViewer::admin);
    QCOMPARE(section.property("viewer").toString(), QStringLiteral("admin"));
}

// One row for each pairing of three viewers with three record states. Only the mentor can write: a
// new record when there is none, or an edit until it is confirmed. Only the mentee can confirm,
// and only a signed record. The administrator never gets a control.
void SessionLogSectionTest::showsWhatTheViewerAndTheRecordStateCallFor_data()
{
    QTest::addColumn<SessionLogViewer>("viewer");
    QTest::addColumn<Record>("record");
    QTest::addColumn<QString>("intro");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("lock");
    // record, edit, confirm
    QTest::addColumn<QList<bool>>("controls");

    // Shared by the mentor and administrator rows. The mentee's row ends differently because it
    // addresses the reader as "you".
    const QString waitingForLerato = QStringLiteral(". Waiting for Lerato to confirm.");
    QTest::newRow("mentor, no record")
        << SessionLogViewer::mentor << Record::none
        << QStringLiteral("Write down what you covered with Lerato, and which outcomes it "
                          "moved. Lerato then confirms it.")
        << QString() << QString() << QList<bool> { true, false, false };
    QTest::newRow("mentee, no record")
        << SessionLogViewer::mentee << Record::none
        << QStringLiteral("Thandi has not recorded this session yet. You will be asked to "
                          "confirm it once they do.")
        << QString() << QString() << QList<bool> { false, false, false };
    QTest::newRow("admin, no record")
        << SessionLogViewer::admin << Record::none
        << QStringLiteral("No record has been written for this session.") << QString() << QString()
        << QList<bool> { false, false, false };
    // The intro stays empty in this row and those after it, as the test compares it only when
    // there is no record.
    QTest::newRow("mentor, signed")
        << SessionLogViewer::mentor << Record::unconfirmed << QString()
        << QStringLiteral("Signed by you on ") + kSignedText + waitingForLerato << QString()
        << QList<bool> { false, true, false };
    QTest::newRow("mentee, signed") << SessionLogViewer::mentee << Record::unconfirmed << QString()
                                    << QStringLiteral("Signed by Thandi on ") + kSignedText
            + QStringLiteral(". Waiting for you to confirm.")
                                    << QString() << QList<bool> { false, false, true };
    QTest::newRow("admin, signed")
        << SessionLogViewer::admin << Record::unconfirmed << QString()
        << QStringLiteral("Signed by Thandi on ") + kSignedText + waitingForLerato << QString()
        << QList<bool> { false, false, false };
    // The one row with a lock text: it explains to the mentor why the edit control has gone. The
    // other two viewers never had that control.
    QTest::newRow("mentor, confirmed")
        << SessionLogViewer::mentor << Record::confirmed << QString()
        << QStringLiteral("Confirmed by Lerato on ") + kConfirmedText
        << QStringLiteral("A confirmed record is locked and cannot be changed.")
        << QList<bool> { false, false, false };
    QTest::newRow("mentee, confirmed")
        << SessionLogViewer::mentee << Record::confirmed << QString()
        << QStringLiteral("You confirmed this record on ") + kConfirmedText << QString()
        << QList<bool> { false, false, false };
    QTest::newRow("admin, confirmed") << SessionLogViewer::admin << Record::confirmed << QString()
                                      << QStringLiteral("Confirmed by Lerato on ") + kConfirmedText
                                      << QString() << QList<bool> { false, false, false };
}

void SessionLogSectionTest::showsWhatTheViewerAndTheRecordStateCallFor()
{
    QFETCH(SessionLogViewer, viewer);
    QFETCH(Record, record);
    QFETCH(QString, intro);
    QFETCH(QString, status);
    QFETCH(QString, lock);
    QFETCH(QList<bool>, controls);

    // Signs in the person matching the viewer, so that the backend grants the read, and puts the
    // record in place before the section loads it.
    ProgrammeScope f(personFor(viewer), programmeWith(record));
    const auto section = loadedSection(viewer);
    QCOMPARE(section->view()->status(), QStringLiteral("data"));
    QCOMPARE(section->hasLog(), record != Record::none);
    // The intro invites or explains a first record, so its text is checked only for the state
    // without one.
    if (record == Record::none) QCOMPARE(section->introText(), intro);
    QCOMPARE(section->statusText(), status);
    QCOMPARE(section->confirmed(), record == Record::confirmed);
    QCOMPARE(section->lockText(), lock);
    // The three flags are compared as one list, in the order of the "controls" column, so a
    // control that appears where it should not fails the row too.
    QCOMPARE((QList<bool> { section->canRecord(), section->canEdit(), section->canConfirm() }),
        controls);
    if (record != Record::none) {
        QCOMPARE(section->summary(), kSummary);
        // Record order: by position, the archived panel outcome last.
        QCOMPARE(section->outcomeTitles(),
            (QStringList {
                QStringLiteral("Communicates clearly"), QStringLiteral("Presents to a panel") }));
    }
}

// Only a mentor whose session belongs to a programme needs outcomes to pick from. The archived
// panel outcome is missing from the first row because no record here refers to it.
void SessionLogSectionTest::outcomesAreLoadedOnlyForTheMentorOfAProgrammesSession_data()
{
    QTest::addColumn<SessionLogViewer>("viewer");
    QTest::addColumn<bool>("withProgramme");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("mentor with a programme: active ones only")
        << SessionLogViewer::mentor << true
        << QStringList { QStringLiteral("Communicates clearly"), QStringLiteral("CV ready") };
    QTest::newRow("mentor without a programme")
        << SessionLogViewer::mentor << false << QStringList();
    QTest::newRow("mentee") << SessionLogViewer::mentee << true << QStringList();
    QTest::newRow("admin") << SessionLogViewer::admin << true << QStringList();
}

void SessionLogSectionTest::outcomesAreLoadedOnlyForTheMentorOfAProgrammesSession()
{
    QFETCH(SessionLogViewer, viewer);
    QFETCH(bool, withProgramme);
    QFETCH(QStringList, titles);

    ProgrammeScope f(personFor(viewer));
    // A cohort id of nullopt stands for a session outside any programme.
    const auto section = loadedSection(viewer, ProgrammeFixtures::sessionId(),
        withProgramme ? std::optional(ProgrammeFixtures::cohortId()) : std::nullopt);
    QStringList loaded;
    for (const CohortOutcome &o : section->outcomes())
        loaded.append(o.title);
    QCOMPARE(loaded, titles);
    // An expected empty list also means that no read was made at all, not that a read came back
    // empty. The mentor of a programme costs exactly one.
    QCOMPARE(f.repository->outcomeReads, titles.isEmpty() ? 0 : 1);
}

// The section is told that its viewer is the mentor, yet somebody else is signed in. The backend
// judges the person, so the load is refused whatever the viewer says.
void SessionLogSectionTest::failedLoadShowsTheFailuresText()
{
    // The other mentor is no participant of the pair's session.
    ProgrammeScope f(MockFixtures::otherMentorId());
    const auto section = loadedSection(SessionLogViewer::mentor);
    QCOMPARE(section->view()->status(), QStringLiteral("error"));
    QCOMPARE(section->view()->errorText(), QStringLiteral("You are not allowed to do this."));
    // No log is held after a failed load, but that must not pass for "no record yet": recording
    // stays off until a load has succeeded.
    QVERIFY(!section->canRecord());
}

// The editor joins two sources: the active outcomes loaded by the section, then those archived
// ones which the record already holds. Without the second part, saving an old record would
// silently lose its archived outcome.
void SessionLogSectionTest::editorOffersActiveOutcomesThenArchivedOnesOfTheRecord()
{
    ProgrammeScope f(MockFixtures::mentorId(), programmeWith(Record::unconfirmed));
    const auto section = loadedSection(SessionLogViewer::mentor);
    const auto editor = editorFor(*section);

    QCOMPARE(editor->summary(), kSummary);
    // The counter is built from the summary's length, here "43 / 1000".
    QCOMPARE(editor->counterText(), QString::number(kSummary.size()) + QStringLiteral(" / 1000"));
    QCOMPARE(choiceLabels(*editor),
        (QStringList { QStringLiteral("Communicates clearly"), QStringLiteral("CV ready"),
            QStringLiteral("Presents to a panel (Archived)") }));
    // The stored title is plain; the "(Archived)" suffix appears only in the label.
    QCOMPARE(editor->choices().last(),
        (SessionLogChoice {
            true, ProgrammeFixtures::panelId(), QStringLiteral("Presents to a panel") }));
    // Picked in the record's order, the archived one kept selected.
    QCOMPARE(editor->picked(),
        (QStringList { ProgrammeFixtures::communicatesId(), ProgrammeFixtures::panelId() }));
    // The model has to agree with choices() and picked(): row 2 is the archived panel outcome and
    // selected, row 1 is "CV ready" and not selected.
    const SessionLogChoiceModel &shown = *editor->choiceModel();
    QCOMPARE(shown.rowCount(), 3);
    QCOMPARE(roleValue(shown, 2, "selected").toBool(), true);
    QCOMPARE(
        roleValue(shown, 2, "label").toString(), QStringLiteral("Presents to a panel (Archived)"));
    QCOMPARE(roleValue(shown, 2, "outcomeId").toString(), ProgrammeFixtures::panelId());
    QCOMPARE(roleValue(shown, 1, "selected").toBool(), false);
}

// Picks are kept in the order they were made. Starting from communicates, panel: adding CV ready
// gives communicates, panel, CV ready; removing communicates leaves panel, CV ready.
void SessionLogSectionTest::pickingAddsAtTheEndAndUnpickingRemoves()
{
    ProgrammeScope f(MockFixtures::mentorId(), programmeWith(Record::unconfirmed));
    const auto section = loadedSection(SessionLogViewer::mentor);
    const auto editor = editorFor(*section);
    // The spy is attached after start(), so it counts only the changes made by the picks below.
    QSignalSpy changed(editor.get(), &SessionLogEditorState::choicesChanged);

    editor->setPicked(ProgrammeFixtures::cvReadyId(), true);
    editor->setPicked(ProgrammeFixtures::communicatesId(), false);
    editor->setPicked(ProgrammeFixtures::cvReadyId(), true); // already picked: no change
    QCOMPARE(editor->picked(),
        (QStringList { ProgrammeFixtures::panelId(), ProgrammeFixtures::cvReadyId() }));
    // Three calls but two signals, because picking an outcome twice neither duplicates it nor
    // reports a change.
    QCOMPARE(changed.count(), 2);
    // Each chip shows its own state, changed in place.
    const SessionLogChoiceModel &chips = *editor->choiceModel();
    // Rows keep their display order however the picks are ordered: the first chip went off, the
    // second came on and the archived one stayed on.
    QList<bool> shown;
    for (int row = 0; row < chips.rowCount(); ++row)
        shown.append(roleValue(chips, row, "selected").toBool());
    // Communicates clearly, CV ready, Presents to a panel (Archived).
    QCOMPARE(shown, (QList<bool> { false, true, true }));
}

// Covers both ends of the rule, each just outside its limit. The length that counts towards the
// minimum leaves out surrounding white space.
void SessionLogSectionTest::summaryRuleRefusesBeforeAnythingIsSent_data()
{
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("error");
    const QString tooShort = QStringLiteral("Write at least 10 characters.");
    QTest::newRow("empty") << QString() << tooShort;
    // Fifteen characters as typed but nine once the blanks and the line break around them are
    // dropped, so it falls one short.
    QTest::newRow("nine characters and blanks") << QStringLiteral("   123456789 \n ") << tooShort;
    // One character over the limit of 1000.
    QTest::newRow("1001 characters") << QString(1001, QLatin1Char('a'))
                                     << QStringLiteral("Keep it to 1000 characters or fewer.");
}

// A refusal is local to the form: it sets summaryError, sends nothing, leaves the editor idle and
// does not emit finished, so the sheet stays open for another try.
void SessionLogSectionTest::summaryRuleRefusesBeforeAnythingIsSent()
{
    QFETCH(QString, summary);
    QFETCH(QString, error);

    ProgrammeScope f(MockFixtures::mentorId());
    const auto section = loadedSection(SessionLogViewer::mentor);
    const auto editor = editorFor(*section);
    QSignalSpy finished(editor.get(), &SessionLogEditorState::finished);
    editor->setSummary(summary);
    runTask(editor->doSave());

    QCOMPARE(editor->summaryError(), error);
    // recordedLogs holds what reached the repository, so an empty list shows that the check came
    // before the request.
    QVERIFY(f.repository->recordedLogs.isEmpty());
    QVERIFY(!editor->busy());
    QCOMPARE(finished.count(), 0);

    // Ten characters pass, and the message goes.
    editor->setSummary(QStringLiteral(" 1234567890 "));
    runTask(editor->doSave());
    QCOMPARE(editor->summaryError(), QString());
    // Exactly one log after two attempts: the refused one left nothing behind.
    QCOMPARE(f.repository->recordedLogs.size(), 1);
}

// White space is ignored when the length is checked, but the text itself must arrive untouched,
// with its leading blanks and closing line break.
void SessionLogSectionTest::summaryIsSentAsTypedWithThePickedOutcomesInOrder()
{
    ProgrammeScope f(MockFixtures::mentorId());
    const auto section = loadedSection(SessionLogViewer::mentor);
    const auto editor = editorFor(*section);
    QSignalSpy finished(editor.get(), &SessionLogEditorState::finished);
    // Has to be listening before doSave runs, since both changes of the busy state happen within
    // that call to runTask.
    QSignalSpy busy(editor->actions(), &ActionRunner::busyChanged);

    const QString typed = QStringLiteral("  We rehearsed the panel talk.\n");
    editor->setSummary(typed);
    // Picked in the reverse of the display order, so that the comparison below tells pick order
    // from display order.
    editor->setPicked(ProgrammeFixtures::cvReadyId(), true);
    editor->setPicked(ProgrammeFixtures::communicatesId(), true);
    runTask(editor->doSave());

    QCOMPARE(f.repository->recordedLogs.size(), 1);
    const SessionLogInput sent = f.repository->recordedLogs.first();
    QCOMPARE(sent.sessionId, ProgrammeFixtures::sessionId());
    QCOMPARE(sent.summary, typed);
    QCOMPARE(sent.outcomeIds,
        (QStringList { ProgrammeFixtures::cvReadyId(), ProgrammeFixtures::communicatesId() }));
    QCOMPARE(finished.count(), 1);
    // The signal's argument tells whoever opened the sheet that something was saved; it is the
    // answer doEdit acts on.
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(busy.count(), 2); // on, then off
    QVERIFY(!editor->busy());
    QCOMPARE(editor->error(), QString());
}

// The editor does not compare the form with the record it started from. Saving without a change
// sends the same summary and outcomes again and finishes as usual.
void SessionLogSectionTest::unchangedRecordIsStillSaved()
{
    ProgrammeScope f(MockFixtures::mentorId(), programmeWith(Record::unconfirmed));
    const auto section = loadedSection(SessionLogViewer::mentor);
    const auto editor = editorFor(*section);
    QSignalSpy finished(editor.get(), &SessionLogEditorState::finished);
    runTask(editor->doSave());

    QCOMPARE(f.repository->recordedLogs.size(), 1);
    QCOMPARE(f.repository->recordedLogs.first().summary, kSummary);
    QCOMPARE(f.repository->recordedLogs.first().outcomeIds,
        (QStringList { ProgrammeFixtures::communicatesId(), ProgrammeFixtures::panelId() }));
    QCOMPARE(finished.count(), 1);
}

// An archived outcome is on offer only while the record holds it. Once a save has dropped it, the
// next editor no longer lists it, so the mentor cannot bring it back.
void SessionLogSectionTest::droppedArchivedOutcomeCannotBePickedAgain()
{
    ProgrammeScope f(MockFixtures::mentorId(), programmeWith(Record::unconfirmed));
    const auto section = loadedSection(SessionLogViewer::mentor);
    const auto editor = editorFor(*section);
    editor->setPicked(ProgrammeFixtures::panelId(), false);
    runTask(editor->doSave());
    QCOMPARE(f.repository->recordedLogs.first().outcomeIds,
        QStringList { ProgrammeFixtures::communicatesId() });

    // The editor saves but does not refresh the section, so the reload is needed before the next
    // editor can start from the stored record.
    runTask(section->view()->doReload());
    QCOMPARE(section->outcomeTitles(), QStringList { QStringLiteral("Communicates clearly") });
    const auto next = editorFor(*section);
    QCOMPARE(choiceLabels(*next),
        (QStringList { QStringLiteral("Communicates clearly"), QStringLiteral("CV ready") }));
}

// Having no outcomes to pick from must not block a record: the editor explains the gap, sends an
// empty list and finishes normally.
void SessionLogSectionTest::mentorWithoutProgrammeSavesWithoutOutcomes()
{
    ProgrammeScope f(MockFixtures::mentorId());
    const auto section = loadedSection(
        SessionLogViewer::mentor, ProgrammeFixtures::noProgrammeSessionId(), std::nullopt);
    const auto editor = editorFor(*section);
    QVERIFY(!editor->hasChoices());
    QCOMPARE(SessionLogEditorState::noChoicesText(),
        QStringLiteral("This session has no cohort outcomes to pick from. The record is "
                       "saved without outcomes."));
    QSignalSpy finished(editor.get(), &SessionLogEditorState::finished);
    editor->setSummary(kSummary);
    runTask(editor->doSave());

    QCOMPARE(f.repository->recordedLogs.first().outcomeIds, QStringList());
    QCOMPARE(finished.count(), 1);
    // Reads the record back to show that it was stored, rather than relying on the sent input
    // alone.
    runTask(section->view()->doReload());
    QVERIFY(section->hasLog());
    QCOMPARE(section->outcomeTitles(), QStringList());
}

// A refused save must not cost the mentor their work: the text and the picks stay, finished is not
// emitted, and the section does not reload.
void SessionLogSectionTest::failedSaveKeepsTheFormAndShowsTheFailure()
{
    ProgrammeScope f(MockFixtures::mentorId(), programmeWith(Record::unconfirmed));
    const auto section = loadedSection(SessionLogViewer::mentor);
    const auto editor = editorFor(*section);
    // The mentee confirms while the mentor is still editing.
    f.repository->data().sessionLogs.first().menteeConfirmedAt = ProgrammeScope::now();
    QSignalSpy finished(editor.get(), &SessionLogEditorState::finished);
    const QString typed = QStringLiteral("We also looked at salary questions.");
    editor->setSummary(typed);
    editor->setPicked(ProgrammeFixtures::cvReadyId(), true);
    // Taken before the save, so the later comparison shows whether the section was loaded again in
    // between.
    const int loads = section->view()->loadNumber();
    runTask(editor->doSave());

    QCOMPARE(editor->error(),
        QStringLiteral("The mentee has confirmed this record, so it can no longer be "
                       "changed."));
    QCOMPARE(finished.count(), 0);
    QVERIFY(!editor->busy());
    QCOMPARE(editor->summary(), typed);
    QCOMPARE(editor->picked(),
        (QStringList { ProgrammeFixtures::communicatesId(), ProgrammeFixtures::panelId(),
            ProgrammeFixtures::cvReadyId() }));
    QCOMPARE(section->view()->loadNumber(), loads);

    // The next attempt clears the banner while it runs.
    QSignalSpy errors(editor.get(), &SessionLogEditorState::errorChanged);
    runTask(editor->doSave());
    // One change when the old message is cleared at the start, one when the backend refuses again.
    // The text ends up the same, so only the count reveals the clearing.
    QCOMPARE(errors.count(), 2);
    QVERIFY(!editor->error().isEmpty());
}

// The save outlives its form. The 20 ms delay keeps the answer pending long enough to destroy the
// editor first, after which the rest of the task must not touch it.
void SessionLogSectionTest::saveAnsweredAfterTheEditorWentChangesNothing()
{
    ProgrammeScope f(MockFixtures::mentorId(), programmeWith(Record::none), 20ms);
    const auto section = loadedSection(SessionLogViewer::mentor);
    auto editor = editorFor(*section);
    editor->setSummary(kSummary);
    auto saving = editor->doSave();
    // doSave starts working as soon as it is called and returns while the answer is pending, so
    // the editor is busy before runTask is reached.
    QVERIFY(editor->busy());
    // Destroys the editor while its save is in flight; the task lives in its own variable and can
    // still be run to its end.
    editor.reset();
    runTask(std::move(saving));
    // The record was stored all the same; only the gone form is left alone.
    QCOMPARE(f.repository->recordedLogs.size(), 1);
}

// The sheet gives back true after a save, false after a cancel, and no value when it is dismissed.
// Only true leads to a message and a reload.
void SessionLogSectionTest::closingTheEditorDecidesTheMessageAndTheReload_data()
{
    QTest::addColumn<Record>("record");
    QTest::addColumn<std::optional<QVariant>>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("messages");

    const QString record = QStringLiteral("Record this session");
    const QString edit = QStringLiteral("Edit session log");
    // Whether a record existed decides both the sheet's title and the wording of the message: a
    // first record asks the mentee to confirm, an update says that it still waits.
    QTest::newRow("new record saved")
        << Record::none << std::optional<QVariant>(true) << record
        << QStringList { QStringLiteral(
               "Session log saved. Lerato has been asked to confirm it.") };
    QTest::newRow("record updated")
        << Record::unconfirmed << std::optional<QVariant>(true) << edit
        << QStringList { QStringLiteral("Record updated. Waiting for Lerato to confirm.") };
    QTest::newRow("cancelled") << Record::unconfirmed << std::optional<QVariant>(false) << edit
                               << QStringList();
    QTest::newRow("dismissed") << Record::none << std::optional<QVariant>() << record
                               << QStringList();
}

void SessionLogSectionTest::closingTheEditorDecidesTheMessageAndTheReload()
{
    QFETCH(Record, record);
    QFETCH(std::optional<QVariant>, answer);
    QFETCH(QString, title);
    QFETCH(QStringList, messages);

    ProgrammeScope f(MockFixtures::mentorId(), programmeWith(record));
    const auto section = loadedSection(SessionLogViewer::mentor);
    QQmlEngine engine;
    // An empty component is enough, since the sheet is never built; the test only checks that this
    // very object is passed on as the content.
    QQmlComponent sheet(&engine);
    section->editor()->setComponent(&sheet);
    f.dialogs.sheetAnswers = { answer };
    const int loads = section->view()->loadNumber();
    runTask(section->doEdit());

    QCOMPARE(f.dialogs.sheetRequests.size(), 1);
    QCOMPARE(f.dialogs.sheetRequests.first().title, title);
    QCOMPARE(f.dialogs.sheetRequests.first().content, &sheet);
    QCOMPARE(f.messages.shown, messages);
    // Message and reload go together, so an empty message list also stands for an unchanged load
    // number.
    QCOMPARE(section->view()->loadNumber(), loads + (messages.isEmpty() ? 0 : 1));
    // The input is dropped once the sheet has closed, so the next opening cannot start from an
    // outdated record.
    QVERIFY(!section->editor()->input().isValid());
}

// The section has its session and viewer but was never loaded. It cannot yet tell a new record
// from an existing one, so doEdit ends without asking for a sheet.
void SessionLogSectionTest::editorCannotOpenBeforeTheRecordLoaded()
{
    ProgrammeScope f(MockFixtures::mentorId());
    SessionLogSectionState section;
    section.setSessionId(ProgrammeFixtures::sessionId());
    section.setViewer(SessionLogViewer::mentor);
    runTask(section.doEdit());
    QVERIFY(f.dialogs.sheetRequests.isEmpty());
}

// The test never reloads by itself: doConfirm sends the confirmation, shows the thanks and reloads
// the record, so the new state is visible once its task ends.
void SessionLogSectionTest::menteeConfirmsThenTheRecordReloadsConfirmed()
{
    ProgrammeScope f(MockFixtures::menteeId(), programmeWith(Record::unconfirmed));
    const auto section = loadedSection(SessionLogViewer::mentee);
    QSignalSpy busy(section->actions(), &ActionRunner::busyChanged);
    runTask(section->doConfirm());

    QCOMPARE(f.repository->confirmedSessions, QStringList { ProgrammeFixtures::sessionId() });
    QCOMPARE(f.messages.shown, QStringList { QStringLiteral("Thanks. The record is confirmed.") });
    // Once on and once off, as with a save.
    QCOMPARE(busy.count(), 2);
    QVERIFY(!section->actions()->busy());
    QVERIFY(section->confirmed());
    QVERIFY(!section->canConfirm());
    // The time is that of ProgrammeScope::now(), not kConfirmedAt, because the backend stamps the
    // confirmation when it arrives.
    QCOMPARE(section->statusText(),
        QStringLiteral("You confirmed this record on Tue, 6 Jan 2026 11:30"));
}

// The 20 ms delay keeps the first confirmation pending while a second is tried. The second task
// ends without sending, so there is one request and one message.
void SessionLogSectionTest::confirmationUnderWayCannotBeSentAgain()
{
    ProgrammeScope f(MockFixtures::menteeId(), programmeWith(Record::unconfirmed), 20ms);
    const auto section = loadedSection(SessionLogViewer::mentee);
    auto first = section->doConfirm();
    // Being busy is what turns the second call away, so the state must already be set when the
    // first call returns.
    QVERIFY(section->actions()->busy());
    runTask(section->doConfirm());
    runTask(std::move(first));

    QCOMPARE(f.repository->confirmedSessions.size(), 1);
    QCOMPARE(f.messages.shown, QStringList { QStringLiteral("Thanks. The record is confirmed.") });
    QVERIFY(!section->actions()->busy());
}

// The backend refuses a second confirmation, and the section keeps the state it had loaded.
void SessionLogSectionTest::failedConfirmationIsShownAsAMessageAndNothingReloads()
{
    ProgrammeScope f(MockFixtures::menteeId(), programmeWith(Record::unconfirmed));
    const auto section = loadedSection(SessionLogViewer::mentee);
    // Confirmed meanwhile from another window.
    f.repository->data().sessionLogs.first().menteeConfirmedAt = ProgrammeScope::now();
    const int loads = section->view()->loadNumber();
    runTask(section->doConfirm());

    QCOMPARE(f.messages.shown,
        QStringList { QStringLiteral("You have already confirmed this record.") });
    QCOMPARE(section->view()->loadNumber(), loads);
    // The section still shows the record as it was loaded, although the repository holds a
    // confirmed one, because a failure does not trigger a reload.
    QVERIFY(!section->confirmed());
    QVERIFY(section->canConfirm());
    QVERIFY(!section->actions()->busy());
}

// The request has gone out and counts in the repository, but with the section destroyed there is
// nobody left to thank, so no message may appear.
void SessionLogSectionTest::confirmationAnsweredAfterTheSectionWentIsIgnored()
{
    ProgrammeScope f(MockFixtures::menteeId(), programmeWith(Record::unconfirmed), 20ms);
    auto section = loadedSection(SessionLogViewer::mentee);
    auto confirming = section->doConfirm();
    section.reset();
    runTask(std::move(confirming));
    QCOMPARE(f.repository->confirmedSessions.size(), 1);
    QVERIFY(f.messages.shown.isEmpty());
}

// Runs with a core application only. The states, and the bare QQmlComponent used above, need no
// window system.
QTEST_GUILESS_MAIN(SessionLogSectionTest)
#include "tst_session_log_section.moc"
