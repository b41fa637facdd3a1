#include "screens/shared/sessions_screen.h"

#include "core/app_scope.h"
#include "format/common_texts.h"
#include "enum_table.h"
#include "features/record_maps.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <algorithm>
#include <stdexcept>

namespace {

QCoro::Task<QVariant> loadSessions(QPointer<TandrelRepository> repo)
{
    if (!repo) throw std::logic_error("SessionsScreenState: no repository");
    auto sessions = co_await repo->mySessions(std::nullopt);
    co_return QVariant::fromValue(sessions);
}

std::optional<SessionStatus> statusNamed(const QString &name)
{
    for (const SessionStatus status : enumValues<SessionStatus>())
        if (enumName(status) == name) return status;
    return std::nullopt;
}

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
{
    m_view->setLoader([] {
        AppScope *scope = AppScope::current();
        return loadSessions(scope ? scope->repo() : nullptr);
    });
    m_view->setEmptyTest(
        [](const QVariant &data) { return data.value<QList<SessionView>>().isEmpty(); });
    connect(m_view, &AsyncViewState::dataChanged, this, &SessionsScreenState::shownChanged);
}

void SessionsScreenState::setFilter(std::optional<SessionStatus> status)
{
    if (status == m_filter) return;
    m_filter = status;
    Q_EMIT shownChanged();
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
    const auto status = statusNamed(name);
    if (!status) {
        qWarning("SessionsScreenState: unknown status \"%s\"", qPrintable(name));
        return;
    }
    setFilter(status);
}

QList<SessionView> SessionsScreenState::sessions() const
{
    if (!m_view->hasData()) return {};
    return m_view->data().value<QList<SessionView>>();
}

int SessionsScreenState::countOf(SessionStatus status) const
{
    const QList<SessionView> all = sessions();
    return int(std::count_if(all.cbegin(), all.cend(),
        [status](const SessionView &view) { return view.session.status == status; }));
}

QVariantList SessionsScreenState::chips() const
{
    const auto chipText = [](const QString &label, int count) {
        return label + QStringLiteral("  ") + QString::number(count);
    };
    QVariantList list;
    list.append(QVariantMap {
        { QStringLiteral("status"), QString() },
        { QStringLiteral("text"), chipText(QStringLiteral("All"), total()) },
        { QStringLiteral("selected"), !m_filter.has_value() },
    });
    for (const SessionStatus status : enumValues<SessionStatus>()) {
        list.append(QVariantMap {
            { QStringLiteral("status"), enumName(status) },
            { QStringLiteral("text"), chipText(sessionStatusLook(status).label, countOf(status)) },
            { QStringLiteral("selected"), m_filter == status },
        });
    }
    return list;
}

QVariantList SessionsScreenState::statusRows() const
{
    QVariantList list;
    for (const SessionStatus status : enumValues<SessionStatus>()) {
        const PillLook look = sessionStatusLook(status);
        list.append(QVariantMap {
            { QStringLiteral("status"), enumName(status) },
            { QStringLiteral("label"), look.label },
            { QStringLiteral("icon"), look.iconName },
            { QStringLiteral("count"), countOf(status) },
            { QStringLiteral("selected"), m_filter == status },
        });
    }
    return list;
}

QList<SessionView> SessionsScreenState::upcomingOf(const QList<SessionView> &sessions)
{
    QList<SessionView> upcoming;
    for (const SessionView &view : sessions)
        if (isUpcoming(view.session.status)) upcoming.append(view);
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

QVariantList SessionsScreenState::upcomingMaps() const
{
    return toVariantList(upcomingOf(sessions()));
}

QVariantList SessionsScreenState::historyMaps() const
{
    return toVariantList(historyOf(sessions()));
}

QVariantList SessionsScreenState::filteredMaps() const
{
    if (!m_filter) return {};
    return toVariantList(withStatus(sessions(), *m_filter));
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

QString SessionsScreenState::viewerId() const
{
    AppScope *scope = AppScope::current();
    if (!scope) return {};
    const auto user = scope->repo()->currentUser();
    return user ? user->id : QString();
}

bool SessionsScreenState::viewerIsMentee() const
{
    AppScope *scope = AppScope::current();
    if (!scope) return true;
    const auto user = scope->repo()->currentUser();
    return !user || user->role == UserRole::mentee;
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
    const auto chosen = statusNamed(status);
    if (!chosen) return;
    setFilter(m_filter == chosen ? std::nullopt : chosen);
}

void SessionsScreenState::open(const QString &sessionId)
{
    if (AppScope *scope = AppScope::current())
        scope->router()->push(QStringLiteral("/sessions/") + sessionId);
}

void SessionsScreenState::emptyAction()
{
    if (AppScope *scope = AppScope::current())
        scope->router()->go(
            viewerIsMentee() ? QStringLiteral("/mentors") : QStringLiteral("/availability"));
}
