/*
 * Keeps the outcome rows in step with two sources: the loaded list and whether an action is
 * running. A change in either rebuilds all rows through refreshRows. Archiving, restoring and
 * moving go through the action runner, which is asked to reload afterwards; editing waits for the
 * sheet, which saves by itself, and then reloads here. The list is never altered locally, so what
 * is shown comes from the last load.
 */
#include "features/cohort_outcomes_section.h"

#include "core/screen_context.h"
#include "tandrel_repository.h"

#include <utility>

namespace {

// Both parameters are taken by value: the coroutine keeps its own copies while it is suspended,
// whatever happens to the caller's.
QCoro::Task<QList<CohortOutcome>> loadOutcomes(RepositoryHandle repo, QString cohortId)
{
    auto request = repo->cohortOutcomes(cohortId, true);
    co_return co_await std::move(request);
}

} // namespace

CohortOutcomesSectionState::CohortOutcomesSectionState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_actions(new ActionRunner(this, m_view))
    , m_editor(new EditorSheet(this))
    , m_rows(new OutcomeModel(this))
{
    // The programme id and the repository are read at each load, not at construction, so a later
    // setCohortId is seen by the next load.
    m_view->setLoader(
        [this] { return loadOutcomes(ScreenContext::current().repoPointer(), m_cohortId); });
    m_view->onLoaded<QList<CohortOutcome>>(
        this, [this](const QList<CohortOutcome> &) { refreshRows(); });
    // The rows' buttons are disabled while an action runs.
    connect(m_actions, &ActionRunner::busyChanged, this, &CohortOutcomesSectionState::refreshRows);
}

void CohortOutcomesSectionState::setCohortId(const QString &id)
{
    if (id == m_cohortId) return;
    m_cohortId = id;
    // Only announces the new id; no load starts here.
    Q_EMIT cohortIdChanged();
}

QList<CohortOutcome> CohortOutcomesSectionState::outcomes() const
{
    const auto *outcomes = m_view->loaded<QList<CohortOutcome>>();
    return outcomes ? *outcomes : QList<CohortOutcome>();
}

void CohortOutcomesSectionState::refreshRows()
{
    m_rows->setRows(rowsNow());
    // Rows go in before the signal, so its listeners read the new ones. isEmpty is notified by it
    // too.
    Q_EMIT rowsChanged();
}

QList<OutcomeRow> CohortOutcomesSectionState::rowsNow() const
{
    const bool busy = m_actions->busy();
    const QList<CohortOutcome> list = outcomes();
    const qsizetype count = list.size();
    QList<OutcomeRow> rows;
    for (qsizetype i = 0; i < count; ++i) {
        const CohortOutcome &o = list[i];
        OutcomeRow row;
        row.id = o.id;
        row.title = o.title;
        row.description = o.description.value_or(QString());
        row.archived = !o.isActive;
        // An archived row can only be restored; its other buttons keep the defaults of OutcomeRow.
        if (row.archived) {
            row.restoreEnabled = !busy;
            row.restoreTooltip = QStringLiteral("Restore ") + o.title;
        } else {
            // Places count archived rows too: the backend moves through the whole list.
            row.upEnabled = !busy && i != 0;
            // With three outcomes, row 0 cannot go up and row 2 cannot go down; a single outcome
            // can do neither.
            row.downEnabled = !busy && i + 1 != count;
            row.editEnabled = !busy;
            row.archiveEnabled = !busy;
            row.upTooltip = QStringLiteral("Move ") + o.title + QStringLiteral(" up");
            row.downTooltip = QStringLiteral("Move ") + o.title + QStringLiteral(" down");
            row.editTooltip = QStringLiteral("Edit ") + o.title;
            row.archiveTooltip = QStringLiteral("Archive ") + o.title;
        }
        rows.append(row);
    }
    return rows;
}

std::optional<CohortOutcome> CohortOutcomesSectionState::findOutcome(const QString &outcomeId) const
{
    for (const CohortOutcome &o : outcomes())
        if (o.id == outcomeId) return o;
    return std::nullopt;
}

void CohortOutcomesSectionState::edit(const QString &outcomeId)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. setActive and move rely on the same.
    doEdit(outcomeId);
}

QCoro::Task<> CohortOutcomesSectionState::doEdit(QString outcomeId)
{
    // Taken before the sheet opens and used after it closes; if the scope has gone by then,
    // showMessage does nothing.
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) co_return;
    std::optional<CohortOutcome> outcome;
    if (!outcomeId.isEmpty()) {
        outcome = findOutcome(outcomeId);
        // An id that is not in the loaded list ends here; going on would open the sheet for adding
        // instead.
        if (!outcome) co_return;
    }
    const bool adding = !outcome;
    // The editor gets a copy of the outcome, so a reload while the sheet is open does not change
    // its input.
    auto editing
        = m_editor->open(adding ? QStringLiteral("Add an outcome") : QStringLiteral("Edit outcome"),
            QVariant::fromValue(OutcomeEditorInput { m_cohortId, outcome }));
    const bool saved = co_await std::move(editing);
    // Closing without saving leaves the list as it is, with no message or reload.
    if (!saved) co_return;

    // The editor saved the outcome itself: only what the list says and shows follows here.
    context.showMessage(
        adding ? QStringLiteral("Outcome added.") : QStringLiteral("Outcome updated."));
    auto reload = m_view->reloadAfterAction();
    co_await std::move(reload);
}

void CohortOutcomesSectionState::setActive(const QString &outcomeId, bool isActive)
{
    doSetActive(outcomeId, isActive);
}

QCoro::Task<> CohortOutcomesSectionState::doSetActive(QString outcomeId, bool isActive)
{
    auto task = m_actions->run(
        [repo = ScreenContext::current().repoPointer(), outcomeId, isActive]() -> QCoro::Task<> {
            // Made before the await: gcc 12 destroys a temporary of the awaited expression twice.
            const CohortOutcomeUpdate update { .outcomeId = outcomeId, .isActive = isActive };
            // The arrow throws if the repository has gone, or if there was no scope when the
            // handle was made, so no separate check is needed.
            auto task = repo->updateCohortOutcome(update);
            co_await std::move(task);
        },
        { .success = isActive ? QStringLiteral("Outcome restored.")
                              : QStringLiteral("Outcome archived. Existing logs keep it."),
            .reload = true });
    co_await std::move(task);
}

void CohortOutcomesSectionState::move(const QString &outcomeId, int direction)
{
    doMove(outcomeId, direction);
}

QCoro::Task<> CohortOutcomesSectionState::doMove(QString outcomeId, int direction)
{
    auto task = m_actions->run(
        [repo = ScreenContext::current().repoPointer(), outcomeId, direction]() -> QCoro::Task<> {
            // The direction is passed on unchanged; the new order shows once the reload brings it
            // back.
            co_await repo->moveCohortOutcome(outcomeId, direction);
        },
        { .reload = true });
    co_await std::move(task);
}
