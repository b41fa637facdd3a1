#include "features/cohort_outcomes_section.h"

#include "core/app_scope.h"
#include "failures.h"
#include "tandrel_repository.h"

#include <stdexcept>
#include <utility>

namespace {

QCoro::Task<QVariant> loadOutcomes(QPointer<TandrelRepository> repo, QString cohortId)
{
    if (!repo) throw std::logic_error("CohortOutcomesSectionState: no repository");
    auto request = repo->cohortOutcomes(cohortId, true);
    auto outcomes = co_await std::move(request);
    co_return QVariant::fromValue(outcomes);
}

} // namespace

QVariantMap OutcomeRow::toVariant() const
{
    return {
        { QStringLiteral("id"), id },
        { QStringLiteral("title"), title },
        { QStringLiteral("description"), description },
        { QStringLiteral("archived"), archived },
        { QStringLiteral("upEnabled"), upEnabled },
        { QStringLiteral("downEnabled"), downEnabled },
        { QStringLiteral("editEnabled"), editEnabled },
        { QStringLiteral("archiveEnabled"), archiveEnabled },
        { QStringLiteral("restoreEnabled"), restoreEnabled },
        { QStringLiteral("upTooltip"), upTooltip },
        { QStringLiteral("downTooltip"), downTooltip },
        { QStringLiteral("editTooltip"), editTooltip },
        { QStringLiteral("archiveTooltip"), archiveTooltip },
        { QStringLiteral("restoreTooltip"), restoreTooltip },
    };
}

CohortOutcomesSectionState::CohortOutcomesSectionState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
{
    m_view->setLoader([this] {
        AppScope *scope = AppScope::current();
        return loadOutcomes(scope ? scope->repo() : nullptr, m_cohortId);
    });
    connect(m_view, &AsyncViewState::dataChanged, this, &CohortOutcomesSectionState::rowsChanged);
}

void CohortOutcomesSectionState::setCohortId(const QString &id)
{
    if (id == m_cohortId) return;
    m_cohortId = id;
    Q_EMIT cohortIdChanged();
}

void CohortOutcomesSectionState::setEditorSheet(QQmlComponent *component)
{
    if (component == m_editorSheet) return;
    m_editorSheet = component;
    Q_EMIT editorSheetChanged();
}

QList<CohortOutcome> CohortOutcomesSectionState::outcomes() const
{
    if (!m_view->hasData()) return {};
    return m_view->data().value<QList<CohortOutcome>>();
}

QList<OutcomeRow> CohortOutcomesSectionState::rows() const
{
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
        if (row.archived) {
            row.restoreEnabled = !m_busy;
            row.restoreTooltip = QStringLiteral("Restore ") + o.title;
        } else {
            // Places count archived rows too: the backend moves through the whole list.
            row.upEnabled = !m_busy && i != 0;
            row.downEnabled = !m_busy && i + 1 != count;
            row.editEnabled = !m_busy;
            row.archiveEnabled = !m_busy;
            row.upTooltip = QStringLiteral("Move ") + o.title + QStringLiteral(" up");
            row.downTooltip = QStringLiteral("Move ") + o.title + QStringLiteral(" down");
            row.editTooltip = QStringLiteral("Edit ") + o.title;
            row.archiveTooltip = QStringLiteral("Archive ") + o.title;
        }
        rows.append(row);
    }
    return rows;
}

QVariantList CohortOutcomesSectionState::rowList() const
{
    QVariantList list;
    for (const OutcomeRow &row : rows())
        list.append(row.toVariant());
    return list;
}

std::optional<CohortOutcome> CohortOutcomesSectionState::findOutcome(const QString &outcomeId) const
{
    for (const CohortOutcome &o : outcomes())
        if (o.id == outcomeId) return o;
    return std::nullopt;
}

void CohortOutcomesSectionState::setBusy(bool busy)
{
    if (busy == m_busy) return;
    m_busy = busy;
    Q_EMIT busyChanged();
    Q_EMIT rowsChanged();
}

QCoro::Task<> CohortOutcomesSectionState::edit(QString outcomeId)
{
    const QPointer<AppScope> scope = AppScope::current();
    if (!scope) co_return;
    std::optional<CohortOutcome> outcome;
    if (!outcomeId.isEmpty()) {
        outcome = findOutcome(outcomeId);
        if (!outcome) co_return;
    }
    const QPointer<CohortOutcomesSectionState> self(this);
    const bool adding = !outcome;
    m_editorInput = QVariant::fromValue(OutcomeEditorInput { m_cohortId, outcome });
    Q_EMIT editorInputChanged();

    SheetRequest request {
        adding ? QStringLiteral("Add an outcome") : QStringLiteral("Edit outcome"), m_editorSheet
    };
    auto sheet = scope->dialogs().showAdaptiveSheet(std::move(request));
    const std::optional<QVariant> result = co_await std::move(sheet);
    if (!self || !scope) co_return;
    m_editorInput = QVariant();
    Q_EMIT editorInputChanged();
    if (!result || !result->toBool()) co_return;

    scope->messages().showMessage(
        adding ? QStringLiteral("Outcome added.") : QStringLiteral("Outcome updated."));
    auto reload = m_view->reloadAfterAction();
    co_await std::move(reload);
}

QCoro::Task<> CohortOutcomesSectionState::setActive(QString outcomeId, bool isActive)
{
    if (m_busy) co_return;
    Action action = [outcomeId, isActive](TandrelRepository &repo) {
        return repo.updateCohortOutcome(
            CohortOutcomeUpdate { .outcomeId = outcomeId, .isActive = isActive });
    };
    auto running = run(std::move(action),
        isActive ? QStringLiteral("Outcome restored.")
                 : QStringLiteral("Outcome archived. Existing logs keep it."));
    co_await std::move(running);
}

QCoro::Task<> CohortOutcomesSectionState::move(QString outcomeId, int direction)
{
    if (m_busy) co_return;
    Action action = [outcomeId, direction](TandrelRepository &repo) {
        return repo.moveCohortOutcome(outcomeId, direction);
    };
    auto running = run(std::move(action), std::nullopt);
    co_await std::move(running);
}

QCoro::Task<> CohortOutcomesSectionState::run(Action action, std::optional<QString> message)
{
    const QPointer<AppScope> scope = AppScope::current();
    if (!scope) co_return;
    const QPointer<CohortOutcomesSectionState> self(this);
    setBusy(true);

    std::exception_ptr failure;
    try {
        auto change = action(*scope->repo());
        co_await std::move(change);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !scope) co_return;
    if (failure) {
        scope->messages().showMessage(friendlyError(failure));
    } else {
        if (message) scope->messages().showMessage(*message);
        auto reload = m_view->reloadAfterAction();
        co_await std::move(reload);
        if (!self) co_return;
    }
    setBusy(false);
}
