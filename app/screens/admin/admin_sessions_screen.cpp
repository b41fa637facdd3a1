/*
 * Loads the administrators' sessions once and narrows them in memory, so a change of filter needs
 * no new request. Both a load and a new filter end in refill(), which rebuilds the shown rows and
 * the chips from the view's data and m_filter. The chip names that QML sends pass through
 * setFilterName() to setFilter().
 */
#include "screens/admin/admin_sessions_screen.h"

#include "core/screen_context.h"
#include "enum_table.h"
#include "features/session_item.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "screens/shared/sessions_screen.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

// Holds its repository handle for as long as the call runs.
QCoro::Task<QList<SessionView>> loadSessions(RepositoryHandle repo)
{
    co_return co_await repo->adminListSessions();
}

QString chipText(const QString &label, qsizetype count)
{
    return label + QStringLiteral("  ") + QString::number(count);
}

} // namespace

AdminSessionsScreenState::AdminSessionsScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_shown(new AdminSessionModel(this))
    , m_chips(new StatusChipModel(this))
{
    m_view->setLoader([] { return loadSessions(ScreenContext::current().repoPointer()); });
    // Tests the whole loaded list, not the filtered one: a filter without matches is left to
    // filterEmptyTitle().
    m_view->setEmptyTest<QList<SessionView>>(
        [](const QList<SessionView> &sessions) { return sessions.isEmpty(); });
    connect(m_view, &AsyncViewState::dataChanged, this, &AdminSessionsScreenState::refill);
    // Fills the chips before the first load, so that "All" and the statuses stand there with a
    // count of 0.
    refill();
}

void AdminSessionsScreenState::setFilter(std::optional<SessionStatus> status)
{
    if (status == m_filter) return;
    m_filter = status;
    // Runs before the signal, so whoever hears filterChanged finds the rows and chips already
    // matching the new filter.
    refill();
    Q_EMIT filterChanged();
}

QString AdminSessionsScreenState::filterName() const
{
    return m_filter ? enumName(*m_filter) : QString();
}

void AdminSessionsScreenState::setFilterName(const QString &name)
{
    if (name.isEmpty()) {
        setFilter(std::nullopt);
        return;
    }
    // An unknown name keeps the current filter; falling back to "All" would widen the list
    // unasked.
    const auto status = sessionStatusNamed(name);
    if (!status) {
        qWarning("AdminSessionsScreenState: unknown status \"%s\"", qPrintable(name));
        return;
    }
    setFilter(status);
}

QList<SessionView> AdminSessionsScreenState::sessions() const
{
    const auto *loaded = m_view->loaded<QList<SessionView>>();
    return loaded ? *loaded : QList<SessionView>();
}

void AdminSessionsScreenState::refill()
{
    const QList<SessionView> all = sessions();
    m_shown->setRows(m_filter ? SessionsScreenState::withStatus(all, *m_filter) : all);

    QList<StatusChip> chips { { QString(), chipText(QStringLiteral("All"), all.size()),
        !m_filter.has_value() } };
    for (const SessionStatus status : enumValues<SessionStatus>()) {
        // Counts over all loaded sessions, not the shown ones. With 5 sessions of which 2 are in
        // progress, that filter shows 2 rows while "All" still says 5. An empty m_filter equals no
        // status, so under "All" just the first chip is chosen.
        const auto count = std::count_if(all.cbegin(), all.cend(),
            [status](const SessionView &view) { return view.session.status == status; });
        chips.append({ enumName(status), chipText(sessionStatusLook(status).label, count),
            m_filter == status });
    }
    m_chips->setRows(chips);
    Q_EMIT countChanged();
}

QString AdminSessionsScreenState::countLine() const
{
    return plural(shownCount(), QStringLiteral("session")) + QStringLiteral(", newest first");
}

QString AdminSessionsScreenState::filterEmptyTitle() const
{
    if (!m_filter) return {};
    return QStringLiteral("No ") + sessionStatusLook(*m_filter).label.toLower()
        + QStringLiteral(" sessions");
}

QString AdminSessionsScreenState::filterIcon() const
{
    return m_filter ? sessionStatusLook(*m_filter).iconName : QString();
}

bool AdminSessionsScreenState::showsTable(double listWidth)
{
    // Written as a negation so that NaN, which fails every comparison, also counts as wide. From
    // there 680 gives the table and 679 the tiles.
    if (!(listWidth > 0) || !std::isfinite(listWidth)) return true;
    return listWidth >= kTableMinWidth;
}

void AdminSessionsScreenState::open(const QString &sessionId)
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().push(Paths::adminSession(sessionId));
}
