/*
 * Runs the mentor's availability page. One load fetches weekly times and exceptions together, and
 * refill spreads them over the two list models. Adding goes through an editor that saves by
 * itself; its input variant doubles as the open flag, and the page follows with a message and a
 * reload. Removing goes through the ActionRunner, which is given the success message and the
 * reload as options.
 */
#include "screens/mentor/availability_screen.h"

#include "core/screen_context.h"
#include "sast_time.h"
#include "screens/mentor/availability_texts.h"
#include "screens/mentor/date_exception_editor.h"
#include "screens/mentor/weekly_slot_editor.h"
#include "tandrel_repository.h"

#include <algorithm>

namespace {

// The handle is taken by value, so the coroutine keeps its own copy while the load is suspended.
QCoro::Task<AvailabilityData> loadAvailability(RepositoryHandle repo)
{
    auto both = co_await loadBoth(repo->myAvailability(), repo->myOverrides());
    co_return AvailabilityData { std::move(both.first), std::move(both.second) };
}

} // namespace

// m_actions is built from m_view, so m_view must stay declared before it in the class: members are
// initialised in declaration order.
AvailabilityScreenState::AvailabilityScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_actions(new ActionRunner(this, m_view))
    , m_days(new DayModel(this))
    , m_exceptions(new ExceptionModel(this))
{
    // The repository is looked up on each run of the loader, not once at construction.
    m_view->setLoader([] { return loadAvailability(ScreenContext::current().repoPointer()); });
    m_view->onLoaded<AvailabilityData>(
        this, [this](const AvailabilityData &data) { refill(data); });
}

AvailabilityData AvailabilityScreenState::loaded() const
{
    const auto *data = m_view->loaded<AvailabilityData>();
    return data ? *data : AvailabilityData();
}

QList<AvailabilityOverride> AvailabilityScreenState::upcoming(
    const QList<AvailabilityOverride> &exceptions, const QDate &today)
{
    QList<AvailabilityOverride> kept;
    // With today as 12 March, exceptions dated 14, 11, 12 and 14 March come out as 12, 14, 14: the
    // 11th is dropped, today itself is kept.
    for (const AvailabilityOverride &exception : exceptions)
        if (exception.date >= today) kept.append(exception);
    std::stable_sort(
        kept.begin(), kept.end(), [](const AvailabilityOverride &a, const AvailabilityOverride &b) {
            return a.date < b.date;
        });
    return kept;
}

void AvailabilityScreenState::refill(const AvailabilityData &data)
{
    // Without a valid context the system clock stands in, so the list can still be cut at today's
    // date.
    const ScreenContext context = ScreenContext::current();
    const QDate today = Sast::today(context.isValid() ? context.clock() : Clock::system());
    m_days->fill(data.slots);
    m_exceptions->setRows(upcoming(data.overrides, today));
    // Emitted last, because hasUpcomingExceptions reads m_exceptions and would give the old answer
    // if QML asked before the rows were set.
    Q_EMIT contentChanged();
}

void AvailabilityScreenState::setExceptionSheet(QQmlComponent *component)
{
    if (component == m_exceptionSheet) return;
    m_exceptionSheet = component;
    Q_EMIT exceptionSheetChanged();
}

// Returns a copy, which a caller can keep across a suspension even if a reload replaces the loaded
// data.
std::optional<AvailabilitySlot> AvailabilityScreenState::slotWithId(const QString &slotId) const
{
    for (const AvailabilitySlot &slot : loaded().slots)
        if (slot.id == slotId) return slot;
    return std::nullopt;
}

void AvailabilityScreenState::addWeekly(int weekday)
{
    // A weekday outside 0 to 6 is ignored as well.
    if (m_actions->busy() || weeklyEditorOpen() || weekday < 0 || weekday > 6) return;
    m_weeklyEditorInput = QVariant::fromValue(WeeklySlotEditorInput { weekday, loaded().slots });
    Q_EMIT weeklyEditorChanged();
}

void AvailabilityScreenState::weeklyEditorClosed(bool added)
{
    doWeeklyEditorClosed(added);
}

QCoro::Task<> AvailabilityScreenState::doWeeklyEditorClosed(bool added)
{
    // A second close notice finds the input already cleared and stops here, so one opened dialog
    // leads to at most one message and one reload.
    if (!weeklyEditorOpen()) co_return;
    m_weeklyEditorInput = QVariant();
    Q_EMIT weeklyEditorChanged();
    if (!added) co_return;
    // The dialog saved the time itself and showed its own progress: only the page's message
    // and its fresh lists follow.
    ScreenContext::current().showMessage(QStringLiteral("Weekly time added."));
    auto reload = m_view->reloadAfterAction();
    co_await std::move(reload);
}

void AvailabilityScreenState::addException(bool block)
{
    doAddException(block);
}

QCoro::Task<> AvailabilityScreenState::doAddException(bool block)
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid() || m_actions->busy() || m_exceptionEditorInput.isValid()) co_return;
    // The page may be destroyed while the sheet is open. The pointer then turns null, and no
    // member may be touched after the wait until it has been checked.
    const QPointer<AvailabilityScreenState> self(this);
    m_exceptionEditorInput
        = QVariant::fromValue(DateExceptionEditorInput { block, loaded().slots });
    Q_EMIT exceptionEditorChanged();

    SheetRequest request { block ? QStringLiteral("Block a date")
                                 : QStringLiteral("Add a one-off time"),
        m_exceptionSheet };
    auto sheet = context.dialogs().showAdaptiveSheet(std::move(request));
    const std::optional<QVariant> result = co_await std::move(sheet);
    if (!self || !context.isValid()) co_return;
    // Cleared before the result is looked at, so that closing the sheet without saving also lets
    // the next one open.
    m_exceptionEditorInput = QVariant();
    Q_EMIT exceptionEditorChanged();
    // Only a bool that is true counts as saved; no result, false or a value of another type ends
    // here without message or reload.
    if (!result || result->metaType() != QMetaType::fromType<bool>() || !result->toBool())
        co_return;

    context.showMessage(
        block ? QStringLiteral("Date blocked.") : QStringLiteral("Extra time added."));
    auto reload = m_view->reloadAfterAction();
    co_await std::move(reload);
}

void AvailabilityScreenState::removeWeekly(const QString &slotId)
{
    doRemoveWeekly(slotId);
}

// The id is taken by value: removeWeekly returns while the question is still open, and a reference
// to its caller's string might not outlive that.
QCoro::Task<> AvailabilityScreenState::doRemoveWeekly(QString slotId)
{
    const std::optional<AvailabilitySlot> slot = slotWithId(slotId);
    if (!slot || m_actions->busy()) co_return;
    const QPointer<AvailabilityScreenState> self(this);
    const QString day = AvailabilityTexts::dayName(int(slot->dayOfWeek));
    auto ask = m_actions->confirm({ .title = QStringLiteral("Remove this weekly time?"),
        .message = day + QLatin1Char(' ') + AvailabilityTexts::range(slot->startTime, slot->endTime)
            + QStringLiteral(" will no longer be offered. Sessions already booked are not "
                             "affected."),
        .confirmLabel = QStringLiteral("Remove"),
        .destructive = true });
    const bool confirmed = co_await std::move(ask);
    if (!confirmed || !self) co_return;
    // The action holds its own repository handle and id and does not capture the page, so it reads
    // no member of it while the removal runs.
    auto task = m_actions->run(
        [repo = ScreenContext::current().repoPointer(), slotId]() -> QCoro::Task<> {
            co_await repo->removeRecurringSlot(slotId);
        },
        { .success = QStringLiteral("Weekly time removed."), .reload = true });
    co_await std::move(task);
}

void AvailabilityScreenState::removeException(const QString &exceptionId)
{
    doRemoveException(exceptionId);
}

QCoro::Task<> AvailabilityScreenState::doRemoveException(QString exceptionId)
{
    // The model holds only upcoming exceptions, so the id of a past one, or of one a reload has
    // already taken away, is ignored. No member is used after the wait below, so this needs no
    // guard pointer.
    if (m_exceptions->rowOf(exceptionId) < 0) co_return;
    auto task = m_actions->run(
        [repo = ScreenContext::current().repoPointer(), exceptionId]() -> QCoro::Task<> {
            co_await repo->removeOverride(exceptionId);
        },
        { .success = QStringLiteral("Exception removed."), .reload = true });
    co_await std::move(task);
}
