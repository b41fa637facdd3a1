// A programme's outcomes list and its add/edit form without a window, over the demo backend:
// the empty list, which row buttons can act, the title check, what is sent for the
// description, archive/restore/move with their busy flag, messages and reloads, the sheet's
// answers, and refusals shown as messages.
#include "features/cohort_outcomes_section.h"
#include "features/outcome_editor.h"
#include "support/model_roles.h"
#include "support/programme_fixtures.h"
#include "support/run_task.h"

#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace std::chrono_literals;

namespace {

// The cohort is set before the load, since the load asks for that cohort's outcomes. `runTask()`
// drives the load to its end, so callers get a filled section. A `ProgrammeScope` has to exist
// already, and the owning pointer lets a test destroy the section early.
std::unique_ptr<CohortOutcomesSectionState> loadedSection(
    const QString &cohortId = ProgrammeFixtures::cohortId())
{
    auto section = std::make_unique<CohortOutcomesSectionState>();
    section->setCohortId(cohortId);
    runTask(section->view()->doReload());
    return section;
}

// Keeps the list's own order, so a comparison with this checks the places as well as the names.
QStringList titles(const CohortOutcomesSectionState &section)
{
    QStringList list;
    for (const CohortOutcome &o : section.outcomes())
        list.append(o.title);
    return list;
}

// Gives a copy, which stays as it was when the section reloads, or nothing when the id is not in
// the list.
std::optional<CohortOutcome> outcomeIn(const CohortOutcomesSectionState &section, const QString &id)
{
    for (const CohortOutcome &o : section.outcomes())
        if (o.id == id) return o;
    return std::nullopt;
}

// No id starts the form for adding, an id starts it with a copy of that outcome for editing. An id
// the section does not hold also gives an empty optional and so a form for adding.
std::unique_ptr<OutcomeEditorState> editorFor(
    const CohortOutcomesSectionState &section, const QString &outcomeId = QString())
{
    auto editor = std::make_unique<OutcomeEditorState>();
    editor->start(OutcomeEditorInput {
        section.cohortId(), outcomeId.isEmpty() ? std::nullopt : outcomeIn(section, outcomeId) });
    return editor;
}

// Every button of every row that can act, and "Add outcome".
bool anyButtonEnabled(const CohortOutcomesSectionState &section)
{
    // One usable button is enough to answer true, so a false result means that the flags of all
    // rows are off.
    for (const OutcomeRow &row : section.rows())
        if (row.upEnabled || row.downEnabled || row.editEnabled || row.archiveEnabled
            || row.restoreEnabled)
            return true;
    // "Add outcome" has no flag of its own among the rows; it is taken as usable whenever no
    // change is running.
    return !section.actions()->busy();
}

} // namespace

// Each test builds its own scope, so the tests share no data and can run in any order. The scope
// is declared ahead of the section and is therefore destroyed after it.
class CohortOutcomesSectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyProgrammeShowsTheEmptyTextsAndCanAdd();
    void rowButtonsFollowThePlaceAndTheArchivedFlag_data();
    void rowButtonsFollowThePlaceAndTheArchivedFlag();
    void lastActiveRowCanMoveDownOverAnArchivedLastRow();
    void rowsCarryTheDescriptionOrNothing();

    void editorStartsFromTheOutcome_data();
    void editorStartsFromTheOutcome();
    void blankTitleIsRefusedAndNothingIsCalled_data();
    void blankTitleIsRefusedAndNothingIsCalled();
    void addingSendsTheTextsAsTypedAndABlankDescriptionAsNone_data();
    void addingSendsTheTextsAsTypedAndABlankDescriptionAsNone();
    void editingSendsTheDescriptionAsTypedEvenEmpty_data();
    void editingSendsTheDescriptionAsTypedEvenEmpty();
    void failedSaveKeepsTheFormAndShowsTheFailure();

    void sheetAnswerDecidesTheMessageAndTheReload_data();
    void sheetAnswerDecidesTheMessageAndTheReload();

    void archiveDisablesEveryButtonThenMessagesAndReloads();
    void restoreAndMoveReloadTheList_data();
    void restoreAndMoveReloadTheList();
    void refusalIsShownAsAMessageAndNothingReloads_data();
    void refusalIsShownAsAMessageAndNothingReloads();
    void changeAnsweredAfterTheListWentIsIgnored();
};

void CohortOutcomesSectionTest::emptyProgrammeShowsTheEmptyTextsAndCanAdd()
{
    ProgrammeScope f(MockFixtures::adminId());
    const auto section = loadedSection(ProgrammeFixtures::emptyCohortId());
    // An empty list is still a successful load: the status is "data", and `isEmpty()` is what
    // tells the page to show the empty texts.
    QCOMPARE(section->view()->status(), QStringLiteral("data"));
    QVERIFY(section->isEmpty());
    QCOMPARE(section->rowModel()->rowCount(), 0);
    QCOMPARE(section->emptyTitle(), QStringLiteral("No outcomes yet"));
    QCOMPARE(section->emptyMessage(),
        QStringLiteral("Add what this programme wants mentees to achieve. Mentors tick "
                       "them off in session logs."));
    QCOMPARE(section->addLabel(), QStringLiteral("Add outcome"));
    QVERIFY(!section->actions()->busy());
}

void CohortOutcomesSectionTest::rowButtonsFollowThePlaceAndTheArchivedFlag_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("archived");
    // up, down, edit, archive, restore
    QTest::addColumn<QList<bool>>("enabled");
    // Same order as the flags above; a button the row does not offer has an empty tooltip.
    QTest::addColumn<QStringList>("tooltips");

    // Up is disabled on the first row but keeps its tooltip, because the tooltips follow the
    // archived flag and not whether the button can act.
    QTest::newRow("first active row: no up")
        << 0 << false << QList<bool> { false, true, true, true, false }
        << QStringList { "Move Communicates clearly up", "Move Communicates clearly down",
               "Edit Communicates clearly", "Archive Communicates clearly", "" };
    // The third outcome is the archived one. An archived row cannot be moved or edited until it is
    // restored.
    QTest::newRow("archived row: restore only")
        << 2 << true << QList<bool> { false, false, false, false, true }
        << QStringList { "", "", "", "", "Restore Presents to a panel" };
}

void CohortOutcomesSectionTest::rowButtonsFollowThePlaceAndTheArchivedFlag()
{
    QFETCH(int, index);
    QFETCH(bool, archived);
    QFETCH(QList<bool>, enabled);
    QFETCH(QStringList, tooltips);

    ProgrammeScope f(MockFixtures::adminId());
    const auto section = loadedSection();
    // Pins down which outcome each index in the data rows stands for.
    QCOMPARE(titles(*section),
        (QStringList { "Communicates clearly", "CV ready", "Presents to a panel" }));
    const OutcomeRow row = section->rows().at(index);
    QCOMPARE(row.archived, archived);
    QCOMPARE((QList<bool> { row.upEnabled, row.downEnabled, row.editEnabled, row.archiveEnabled,
                 row.restoreEnabled }),
        enabled);
    QCOMPARE((QStringList { row.upTooltip, row.downTooltip, row.editTooltip, row.archiveTooltip,
                 row.restoreTooltip }),
        tooltips);
    // What the row's delegate reads.
    const OutcomeModel &model = *section->rowModel();
    // The same values once more through the model's roles, since a role wired to the wrong member
    // would not show in `rows()`.
    QCOMPARE(roleValue(model, index, "outcomeId").toString(), row.id);
    QCOMPARE(roleValue(model, index, "archived").toBool(), archived);
    QCOMPARE((QList<bool> { roleValue(model, index, "upEnabled").toBool(),
                 roleValue(model, index, "downEnabled").toBool(),
                 roleValue(model, index, "editEnabled").toBool(),
                 roleValue(model, index, "archiveEnabled").toBool(),
                 roleValue(model, index, "restoreEnabled").toBool() }),
        enabled);
    QCOMPARE((QStringList { roleValue(model, index, "upTooltip").toString(),
                 roleValue(model, index, "downTooltip").toString(),
                 roleValue(model, index, "editTooltip").toString(),
                 roleValue(model, index, "archiveTooltip").toString(),
                 roleValue(model, index, "restoreTooltip").toString() }),
        tooltips);
}

void CohortOutcomesSectionTest::lastActiveRowCanMoveDownOverAnArchivedLastRow()
{
    ProgrammeScope f(MockFixtures::adminId());
    const auto section = loadedSection();
    // Index 1 is the last active outcome, with the archived one at index 2 below it. Moving down
    // depends on the place in the whole list, archived rows included.
    const OutcomeRow middle = section->rows().at(1);
    QVERIFY(middle.upEnabled);
    QVERIFY(middle.downEnabled);

    // With every outcome active, the last one cannot move down.
    for (CohortOutcome &o : f.repository->data().outcomes)
        o.isActive = true;
    runTask(section->view()->doReload());
    const OutcomeRow last = section->rows().at(2);
    QVERIFY(last.upEnabled);
    QVERIFY(!last.downEnabled);
}

void CohortOutcomesSectionTest::rowsCarryTheDescriptionOrNothing()
{
    ProgrammeScope f(MockFixtures::adminId());
    const auto section = loadedSection();
    // An outcome without a description gives the row an empty string, so the delegate has no
    // missing value to handle.
    QCOMPARE(section->rows().at(0).description, QString());
    QCOMPARE(section->rows().at(1).description, QStringLiteral("A CV a recruiter would read."));
}

void CohortOutcomesSectionTest::editorStartsFromTheOutcome_data()
{
    QTest::addColumn<QString>("outcomeId");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    // Without an id the form starts blank, and its counters read 0/120 and 0/500.
    QTest::newRow("adding") << QString() << false << QString() << QString();
    QTest::newRow("editing with a description")
        << ProgrammeFixtures::cvReadyId() << true << "CV ready"
        << "A CV a recruiter would read.";
    QTest::newRow("editing without one")
        << ProgrammeFixtures::communicatesId() << true << "Communicates clearly" << QString();
}

void CohortOutcomesSectionTest::editorStartsFromTheOutcome()
{
    QFETCH(QString, outcomeId);
    QFETCH(bool, editing);
    QFETCH(QString, title);
    QFETCH(QString, description);

    ProgrammeScope f(MockFixtures::adminId());
    const auto section = loadedSection();
    const auto editor = editorFor(*section, outcomeId);
    QCOMPARE(editor->editing(), editing);
    QCOMPARE(editor->title(), title);
    QCOMPARE(editor->description(), description);
    // The counters take the length of the text as it stands: "CV ready" gives 8/120 and its
    // description 28/500.
    QCOMPARE(editor->titleCounter(), QString::number(title.size()) + QStringLiteral("/120"));
    QCOMPARE(
        editor->descriptionCounter(), QString::number(description.size()) + QStringLiteral("/500"));
    // A form just opened shows no complaint, even when adding with an empty title; the title is
    // checked on saving.
    QCOMPARE(editor->titleError(), QString());
    QCOMPARE(editor->error(), QString());
}

void CohortOutcomesSectionTest::blankTitleIsRefusedAndNothingIsCalled_data()
{
    QTest::addColumn<QString>("outcomeId");
    QTest::addColumn<QString>("title");
    QTest::newRow("adding, empty") << QString() << QString();
    // Tabs and newlines count as blank too, not only spaces.
    QTest::newRow("adding, blanks") << QString() << QStringLiteral("  \t ");
    QTest::newRow("editing, blanks") << ProgrammeFixtures::cvReadyId() << QStringLiteral(" \n ");
}

void CohortOutcomesSectionTest::blankTitleIsRefusedAndNothingIsCalled()
{
    QFETCH(QString, outcomeId);
    QFETCH(QString, title);

    ProgrammeScope f(MockFixtures::adminId());
    const auto section = loadedSection();
    const auto editor = editorFor(*section, outcomeId);
    // Both spies have to exist before the save, or a signal sent during it would be missed.
    QSignalSpy finished(editor.get(), &OutcomeEditorState::finished);
    QSignalSpy busy(editor->actions(), &ActionRunner::busyChanged);
    editor->setTitle(title);
    // With a description filled in, the title is the only thing left to refuse.
    editor->setDescription(QStringLiteral("Something"));
    runTask(editor->doSave());

    QCOMPARE(editor->titleError(), QStringLiteral("Enter a short name for the outcome."));
    QVERIFY(f.repository->createdOutcomes.isEmpty());
    QVERIFY(f.repository->outcomeUpdates.isEmpty());
    // The title is checked before the action runner starts, so the buttons do not even flicker to
    // busy.
    QCOMPARE(busy.count(), 0);
    QCOMPARE(finished.count(), 0);
}

void CohortOutcomesSectionTest::addingSendsTheTextsAsTypedAndABlankDescriptionAsNone_data()
{
    QTest::addColumn<QString>("description");
    // An empty optional stands for no description at all, which is different from an empty text.
    QTest::addColumn<std::optional<QString>>("sent");
    QTest::newRow("empty") << QString() << std::optional<QString>();
    QTest::newRow("blanks only") << QStringLiteral("   ") << std::optional<QString>();
    // Blanks decide only whether there is a description; a text that has one is sent with its
    // blanks untouched.
    QTest::newRow("text with blanks around")
        << QStringLiteral(" Speaks up. ") << std::optional<QString>(QStringLiteral(" Speaks up. "));
}

void CohortOutcomesSectionTest::addingSendsTheTextsAsTypedAndABlankDescriptionAsNone()
{
    QFETCH(QString, description);
    QFETCH(std::optional<QString>, sent);

    ProgrammeScope f(MockFixtures::adminId());
    const auto section = loadedSection();
    const auto editor = editorFor(*section);
    QSignalSpy finished(editor.get(), &OutcomeEditorState::finished);
    // The blanks around the title pass the check and must arrive unchanged: the form does not trim
    // what was typed.
    editor->setTitle(QStringLiteral("  Networks with purpose "));
    editor->setDescription(description);
    runTask(editor->doSave());

    QCOMPARE(f.repository->createdOutcomes.size(), 1);
    const auto created = f.repository->createdOutcomes.first();
    QCOMPARE(created.cohortId, ProgrammeFixtures::cohortId());
    QCOMPARE(created.title, QStringLiteral("  Networks with purpose "));
    QCOMPARE(created.description, sent);
    QCOMPARE(finished.count(), 1);
    // True tells whoever opened the form that something was saved.
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!editor->actions()->busy());
}

void CohortOutcomesSectionTest::editingSendsTheDescriptionAsTypedEvenEmpty_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<std::optional<QString>>("stored");
    // Sent as an empty text but stored as no description: when editing, an empty text is the way
    // to clear what was there.
    QTest::newRow("emptied: clears it") << QString() << std::optional<QString>();
    QTest::newRow("changed") << QStringLiteral("Two pages, no typos.")
                             << std::optional<QString>(QStringLiteral("Two pages, no typos."));
}

void CohortOutcomesSectionTest::editingSendsTheDescriptionAsTypedEvenEmpty()
{
    QFETCH(QString, description);
    QFETCH(std::optional<QString>, stored);

    ProgrammeScope f(MockFixtures::adminId());
    const auto section = loadedSection();
    const auto editor = editorFor(*section, ProgrammeFixtures::cvReadyId());
    editor->setDescription(description);
    runTask(editor->doSave());

    QCOMPARE(f.repository->outcomeUpdates.size(), 1);
    const CohortOutcomeUpdate sent = f.repository->outcomeUpdates.first();
    QCOMPARE(sent.outcomeId, ProgrammeFixtures::cvReadyId());
    // The title was not touched here, yet it goes along with the update.
    QCOMPARE(sent.title, std::optional<QString>(QStringLiteral("CV ready")));
    // For an update a missing description and an empty one are different things, so the value must
    // be present even when the text is empty. Checking this first also makes the dereference below
    // valid.
    QVERIFY(sent.description.has_value());
    QCOMPARE(*sent.description, description);
    // Left out, so an edit does not touch whether the outcome is archived.
    QCOMPARE(sent.isActive, std::optional<bool>());
    // Saving through the form does not change the section's list, so the stored value is seen only
    // after a reload.
    runTask(section->view()->doReload());
    QCOMPARE(outcomeIn(*section, ProgrammeFixtures::cvReadyId())->description, stored);
}

void CohortOutcomesSectionTest::failedSaveKeepsTheFormAndShowsTheFailure()
{
    ProgrammeScope f(MockFixtures::adminId());
    const auto section = loadedSection();
    const auto editor = editorFor(*section, ProgrammeFixtures::communicatesId());
    QSignalSpy finished(editor.get(), &OutcomeEditorState::finished);
    // This title already belongs to another outcome of the cohort, so it passes the form's own
    // check and is refused by the backend.
    editor->setTitle(QStringLiteral("CV ready"));
    editor->setDescription(QStringLiteral("Typed text"));
    runTask(editor->doSave());

    QCOMPARE(
        editor->error(), QStringLiteral("This cohort already has an outcome with that title."));
    // No signal after a failure, so the form stays open with the typed texts still in it.
    QCOMPARE(finished.count(), 0);
    QVERIFY(!editor->actions()->busy());
    QCOMPARE(editor->title(), QStringLiteral("CV ready"));
    QCOMPARE(editor->description(), QStringLiteral("Typed text"));

    // A free title on the same form: the second save has to clear the old failure and finish once.
    editor->setTitle(QStringLiteral("Speaks clearly"));
    runTask(editor->doSave());
    QCOMPARE(editor->error(), QString());
    QCOMPARE(finished.count(), 1);
}

void CohortOutcomesSectionTest::sheetAnswerDecidesTheMessageAndTheReload_data()
{
    QTest::addColumn<QString>("outcomeId");
    // True means saved and false cancelled; an empty optional is a sheet dismissed without an
    // answer. The last two must have the same effect.
    QTest::addColumn<std::optional<QVariant>>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("added") << QString() << std::optional<QVariant>(true) << "Add an outcome"
                           << QStringList { "Outcome added." };
    QTest::newRow("updated") << ProgrammeFixtures::cvReadyId() << std::optional<QVariant>(true)
                             << "Edit outcome" << QStringList { "Outcome updated." };
    QTest::newRow("cancelled") << QString() << std::optional<QVariant>(false) << "Add an outcome"
                               << QStringList();
    QTest::newRow("dismissed") << ProgrammeFixtures::cvReadyId() << std::optional<QVariant>()
                               << "Edit outcome" << QStringList();
}

void CohortOutcomesSectionTest::sheetAnswerDecidesTheMessageAndTheReload()
{
    QFETCH(QString, outcomeId);
    QFETCH(std::optional<QVariant>, answer);
    QFETCH(QString, title);
    QFETCH(QStringList, messages);

    ProgrammeScope f(MockFixtures::adminId());
    const auto section = loadedSection();
    QQmlEngine engine;
    // An empty component is enough, as the test compares only its address with the content the
    // sheet was asked to show.
    QQmlComponent sheet(&engine);
    section->editor()->setComponent(&sheet);
    // The prepared answer stands in for the user, so no form is filled in and no outcome is really
    // saved; the test covers what the section does with the answer.
    f.dialogs.sheetAnswers = { answer };
    QSignalSpy busy(section->actions(), &ActionRunner::busyChanged);
    const int loads = section->view()->loadNumber();
    runTask(section->doEdit(outcomeId));

    QCOMPARE(f.dialogs.sheetRequests.size(), 1);
    QCOMPARE(f.dialogs.sheetRequests.first().title, title);
    QCOMPARE(f.dialogs.sheetRequests.first().content, &sheet);
    QCOMPARE(f.messages.shown, messages);
    // A message and a reload go together: one more load when something was saved, none when the
    // sheet was cancelled or dismissed.
    QCOMPARE(section->view()->loadNumber(), loads + (messages.isEmpty() ? 0 : 1));
    // An open sheet is not a running change, so the row buttons are not marked busy for it.
    QCOMPARE(busy.count(), 0);
    // The input is dropped once the sheet has answered, so the next opening cannot start from the
    // old outcome.
    QVERIFY(!section->editor()->input().isValid());
}

void CohortOutcomesSectionTest::archiveDisablesEveryButtonThenMessagesAndReloads()
{
    // The 20 ms delay keeps the change in flight long enough to look at the buttons; the other
    // tests that need no such gap leave it out.
    ProgrammeScope f(
        MockFixtures::adminId(), ProgrammeFixtures::programme(ProgrammeScope::now()), 20ms);
    const auto section = loadedSection();
    QVERIFY(anyButtonEnabled(*section));
    const int loads = section->view()->loadNumber();

    // The work starts with this call and not with `runTask()`: busy is already set on the next
    // line while the answer is still to come.
    auto archiving = section->doSetActive(ProgrammeFixtures::communicatesId(), false);
    QVERIFY(section->actions()->busy());
    QVERIFY(!anyButtonEnabled(*section));
    // A second change while one is in flight is not sent.
    runTask(section->doMove(ProgrammeFixtures::cvReadyId(), -1));
    // The task is moved in because `runTask()` takes over the running work and waits for its end,
    // the message and the reload included.
    runTask(std::move(archiving));

    QCOMPARE(f.repository->outcomeUpdates.size(), 1);
    QCOMPARE(f.repository->outcomeUpdates.first().isActive, std::optional<bool>(false));
    // Archiving sends the flag without a title, so it cannot overwrite a title that was changed
    // elsewhere in the meantime.
    QCOMPARE(f.repository->outcomeUpdates.first().title, std::optional<QString>());
    QVERIFY(f.repository->outcomeMoves.isEmpty());
    QCOMPARE(f.messages.shown, QStringList { "Outcome archived. Existing logs keep it." });
    QCOMPARE(section->view()->loadNumber(), loads + 1);
    // The archived outcome keeps its place in the list and is not moved to the end.
    QVERIFY(section->rows().at(0).archived);
    QVERIFY(!section->actions()->busy());
    QVERIFY(anyButtonEnabled(*section));
}

void CohortOutcomesSectionTest::restoreAndMoveReloadTheList_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("archivedCount");
    // The one archived outcome is restored, so none is left and the order stays the same.
    QTest::newRow("restore") << "restore" << QStringList { "Outcome restored." }
                             << QStringList { "Communicates clearly", "CV ready",
                                    "Presents to a panel" }
                             << 0;
    // A move shows its result in the list itself and gives no message; the archived outcome stays
    // archived.
    QTest::newRow("move up") << "up" << QStringList()
                             << QStringList { "CV ready", "Communicates clearly",
                                    "Presents to a panel" }
                             << 1;
}

void CohortOutcomesSectionTest::restoreAndMoveReloadTheList()
{
    QFETCH(QString, action);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, order);
    QFETCH(int, archivedCount);

    ProgrammeScope f(MockFixtures::adminId());
    const auto section = loadedSection();
    const int loads = section->view()->loadNumber();
    // Each row's delegate stays with its outcome: the list changes row by row, never anew.
    OutcomeModel &model = *section->rowModel();
    // A reset would throw away the delegates, and with them things like the keyboard focus, so
    // none may be counted after the reload.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Persistent indexes follow their rows when these move and turn invalid when a row is removed
    // or the model is reset. Kept by outcome id, they show afterwards whether a row stayed with
    // its outcome.
    QHash<QString, QPersistentModelIndex> places;
    for (int row = 0; row < model.rowCount(); ++row)
        places.insert(roleValue(model, row, "outcomeId").toString(), model.index(row));
    if (action == u"restore")
        runTask(section->doSetActive(ProgrammeFixtures::panelId(), true));
    else
        runTask(section->doMove(ProgrammeFixtures::cvReadyId(), -1));

    QCOMPARE(f.messages.shown, messages);
    QCOMPARE(section->view()->loadNumber(), loads + 1);
    QCOMPARE(titles(*section), order);
    int archived = 0;
    for (const OutcomeRow &row : section->rows())
        archived += row.archived ? 1 : 0;
    QCOMPARE(archived, archivedCount);
    QVERIFY(!section->actions()->busy());
    QCOMPARE(resets.count(), 0);
    // No row may have been added or lost, so the loop below covers the whole model.
    QCOMPARE(places.size(), model.rowCount());
    for (auto place = places.cbegin(); place != places.cend(); ++place) {
        QVERIFY(place.value().isValid());
        // When "CV ready" moves up, its index goes from row 1 to row 0 and must still give the id
        // it was stored under.
        QCOMPARE(roleValue(model, place.value().row(), "outcomeId").toString(), place.key());
        QCOMPARE(roleValue(model, place.value().row(), "title").toString(),
            order.at(place.value().row()));
    }
}

void CohortOutcomesSectionTest::refusalIsShownAsAMessageAndNothingReloads_data()
{
    QTest::addColumn<QString>("person");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("message");
    // Direction 1 is a valid move down, so the refusal comes from who is asking and not from the
    // move.
    QTest::newRow("a member who manages nothing")
        << MockFixtures::mentorId() << 1 << "Not an org admin.";
    // Here the person may make changes, and the direction is what is refused: the valid steps are
    // -1 and 1.
    QTest::newRow("no such direction")
        << MockFixtures::adminId() << 2 << "An outcome can only move up or down.";
}

void CohortOutcomesSectionTest::refusalIsShownAsAMessageAndNothingReloads()
{
    QFETCH(QString, person);
    QFETCH(int, direction);
    QFETCH(QString, message);

    ProgrammeScope f(person);
    const auto section = loadedSection();
    // Someone who may not change the outcomes can still load the list, so the refusal concerns the
    // move alone.
    QCOMPARE(section->rows().size(), 3);
    const int loads = section->view()->loadNumber();
    runTask(section->doMove(ProgrammeFixtures::communicatesId(), direction));

    QCOMPARE(f.messages.shown, QStringList { message });
    // Nothing changed in the backend, so the list is kept without another load.
    QCOMPARE(section->view()->loadNumber(), loads);
    QCOMPARE(titles(*section),
        (QStringList { "Communicates clearly", "CV ready", "Presents to a panel" }));
    QVERIFY(!section->actions()->busy());
}

void CohortOutcomesSectionTest::changeAnsweredAfterTheListWentIsIgnored()
{
    ProgrammeScope f(
        MockFixtures::adminId(), ProgrammeFixtures::programme(ProgrammeScope::now()), 20ms);
    // Not const like in the other tests, because the section is destroyed halfway through.
    auto section = loadedSection();
    auto archiving = section->doSetActive(ProgrammeFixtures::communicatesId(), false);
    // Goes while the backend is still within its 20 ms delay, as when the user leaves the page
    // right after archiving.
    section.reset();
    // The task outlives its section and runs to the end here; after the answer it must not use the
    // section any more.
    runTask(std::move(archiving));
    // The change itself was already sent and is not taken back; what is dropped is the message
    // about it.
    QCOMPARE(f.repository->outcomeUpdates.size(), 1);
    QVERIFY(f.messages.shown.isEmpty());
}

// No window is opened here, so a core application object is enough, also for the QML engine in the
// sheet test.
QTEST_GUILESS_MAIN(CohortOutcomesSectionTest)
#include "tst_cohort_outcomes_section.moc"
