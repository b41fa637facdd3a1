/*
 * Holds one loaded list of sessions and derives the groups, chips, counts and filtered tiles from
 * it. A finished load and a changed filter both end in refill(), which rebuilds every model from
 * the whole list, so filtering never asks the repository again. Chips, panel rows and QML writes
 * all reach the filter through setFilter(). The navigation methods look up the current
 * ScreenContext at the time of the call and keep none.
 */
#include "screens/shared/sessions_screen.h"

#include "core/screen_context.h"
#include "enum_table.h"
#include "features/session_item.h"
#include "format/common_texts.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <algorithm>

namespace {

// The handle is taken by value, so the coroutine owns its copy while it is suspended. No status is
// passed on, because the counts and both groups need the whole list.
QCoro::Task<QList<SessionView>> loadSessions(RepositoryHandle repo)
{
    co_return co_await repo->mySessions(std::nullopt);
}

QString chipText(const QString &label, int count)
{
    return label + QStringLiteral("  ") + QString::number(count);
}

// Splits the two groups: historyOf() takes whatever is refused here, so a session lands in exactly
// one of them, and a status added to the enum counts as history until it is listed.
bool isUpcoming(SessionStatus status)
{
    return status == SessionStatus::pending || status == SessionStatus::confirmed
        || status == SessionStatus::inProgress;
}

Instant sortTimeOf(const SessionView &view)
{
    if (view.session.scheduledAt) return *view.session.scheduledAt;
    if (view.session.createdAt) return *view.session.createdAt;
    return Instant::fromMicros(0);
}

} // namespace

SessionsScreenState::SessionsScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_upcoming(new SessionModel(this))
    , m_history(new SessionModel(this))
    , m_filtered(new SessionModel(this))
    , m_chips(new StatusChipModel(this))
    , m_statusRows(new StatusCountModel(this))
{
    // The context is looked up on each run of the loader, so a repeated load uses the repository
    // that is current then.
    m_view->setLoader([] { return loadSessions(ScreenContext::current().repoPointer()); });
    // Tests the whole loaded list, not the filtered one. A filter without matches is therefore not
    // an empty view; filterEmptyTitle() has the words for it.
    m_view->setEmptyTest<QList<SessionView>>(
        [](const QList<SessionView> &sessions) { return sessions.isEmpty(); });
    m_view->onLoaded<QList<SessionView>>(this, [this](const QList<SessionView> &) { refill(); });
    // Fills the models before the first load: an "All" chip with 0, and each status with a count
    // of 0.
    refill();
}

void SessionsScreenState::setFilter(std::optional<SessionStatus> status)
{
    if (status == m_filter) return;
    m_filter = status;
    // The filter is stored first because refill() reads it, and filterChanged comes last so that
    // its handlers find the models already matching the new filter.
    refill();
    Q_EMIT filterChanged();
}

void SessionsScreenState::refill()
{
    const QList<SessionView> all = sessions();
    m_upcoming->setRows(upcomingOf(all));
    m_history->setRows(historyOf(all));
    m_filtered->setRows(m_filter ? withStatus(all, *m_filter) : QList<SessionView>());

    // The empty status is what setFilterName() reads as no filter. Counts ignore the filter: with
    // 5 sessions, 2 of them pending, and pending chosen, "All" shows 5 unselected, the pending
    // chip shows 2 selected and m_filtered has 2 rows.
    QList<StatusChip> chips { { QString(), chipText(QStringLiteral("All"), int(all.size())),
        !m_filter.has_value() } };
    QList<StatusCount> rows;
    for (const SessionStatus status : enumValues<SessionStatus>()) {
        const PillLook look = sessionStatusLook(status);
        const int count = countOf(status);
        // An empty optional equals no status, so without a filter "All" is the one selected chip
        // and no panel row is selected.
        chips.append({ enumName(status), chipText(look.label, count), m_filter == status });
        rows.append({ enumName(status), look.label, look.iconName, count, m_filter == status });
    }
    m_chips->setRows(chips);
    m_statusRows->setRows(rows);
    // Sent after every setRows(), because the group counts are read from the models' rowCount().
    Q_EMIT countsChanged();
}

QString SessionsScreenState::filterName() const
{
    return m_filter ? enumName(*m_filter) : QString();
}

void SessionsScreenState::setFilterName(const QString &name)
{
    if (name.isEmpty()) {
        setFilter(std::nullopt);
        return;
    }
    // A name that is no status leaves the current filter in place; only the empty name clears it.
    const auto status = sessionStatusNamed(name);
    if (!status) {
        qWarning("SessionsScreenState: unknown status \"%s\"", qPrintable(name));
        return;
    }
    setFilter(status);
}

QList<SessionView> SessionsScreenState::sessions() const
{
    const auto *loaded = m_view->loaded<QList<SessionView>>();
    return loaded ? *loaded : QList<SessionView>();
}

int SessionsScreenState::countOf(SessionStatus status) const
{
    const QList<SessionView> all = sessions();
    return int(std::count_if(all.cbegin(), all.cend(),
        [status](const SessionView &view) { return view.session.status == status; }));
}

QList<SessionView> SessionsScreenState::upcomingOf(const QList<SessionView> &sessions)
{
    QList<SessionView> upcoming;
    for (const SessionView &view : sessions)
        if (isUpcoming(view.session.status)) upcoming.append(view);
    // Stable, so equal times keep the repository's order. Start and creation times mix: an
    // unscheduled session created at 9:00 comes before one starting at 10:00 that day.
    std::stable_sort(upcoming.begin(), upcoming.end(),
        [](const SessionView &a, const SessionView &b) { return sortTimeOf(a) < sortTimeOf(b); });
    return upcoming;
}

QList<SessionView> SessionsScreenState::historyOf(const QList<SessionView> &sessions)
{
    QList<SessionView> history;
    for (const SessionView &view : sessions)
        if (!isUpcoming(view.session.status)) history.append(view);
    return history;
}

QList<SessionView> SessionsScreenState::withStatus(
    const QList<SessionView> &sessions, SessionStatus status)
{
    QList<SessionView> matching;
    for (const SessionView &view : sessions)
        if (view.session.status == status) matching.append(view);
    return matching;
}

QString SessionsScreenState::filterEmptyTitle() const
{
    if (!m_filter) return {};
    return QStringLiteral("No ") + sessionStatusLook(*m_filter).label.toLower()
        + QStringLiteral(" sessions");
}

QString SessionsScreenState::filterIcon() const
{
    return m_filter ? sessionStatusLook(*m_filter).iconName : QString();
}

bool SessionsScreenState::viewerIsMentee() const
{
    const Viewer viewer = ScreenContext::current().viewer();
    // A viewer without a role counts as a mentee, and an admin gets the mentor's texts. The
    // message, label, icon and emptyAction() all ask here, so the button's words and its target
    // agree.
    return !viewer.role || *viewer.role == UserRole::mentee;
}

QString SessionsScreenState::emptyMessage() const
{
    if (viewerIsMentee())
        return QStringLiteral(
            "When you request a session with a mentor it appears here, along with its status.");
    return QStringLiteral("Requests from mentees appear here. Keep your availability up to date "
                          "so they can find a time.");
}

QString SessionsScreenState::emptyActionLabel() const
{
    return viewerIsMentee() ? QStringLiteral("Find a mentor") : QStringLiteral("Set availability");
}

QString SessionsScreenState::emptyActionIcon() const
{
    return viewerIsMentee() ? QStringLiteral("explore") : QStringLiteral("schedule");
}

void SessionsScreenState::selectChip(const QString &status)
{
    setFilterName(status);
}

void SessionsScreenState::toggleStatus(const QString &status)
{
    const auto chosen = sessionStatusNamed(status);
    if (!chosen) return;
    // With pending chosen, toggling pending clears the filter and toggling confirmed moves it
    // there. An unknown name has already returned, without the warning setFilterName() gives.
    setFilter(m_filter == chosen ? std::nullopt : chosen);
}

void SessionsScreenState::open(const QString &sessionId)
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().push(Paths::session(sessionId));
}

void SessionsScreenState::emptyAction()
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) return;
    context.router().go(viewerIsMentee() ? Paths::mentors() : Paths::availability());
}
