// The application shell's rules: each role's destinations, which one is current, where the
// navigation goes (rail, extended rail, bottom bar), and the texts of the rail.
#include "shell/app_shell.h"

#include "core/app_scope.h"
#include "core/auth_state.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "routes/route_table.h"

#include <algorithm>
#include <cmath>

QList<NavDestination> destinationsFor(UserRole role, bool organisationHome)
{
    QList<std::pair<int, NavDestination>> items;
    for (const RouteDef &route : routeTable())
        for (const RailItem &item : route.railItems) {
            if (item.role != role) continue;
            // An item for the user's own home and one for an organisation home exclude each other,
            // so the two can share an order number without both appearing.
            if (item.home == HomeKind::own && organisationHome) continue;
            if (item.home == HomeKind::organisation && !organisationHome) continue;
            items.append({ item.order,
                { route.path, item.label, item.icon, item.icon + QStringLiteral("-fill") } });
        }
    // Stable, so items with the same order number stay in route table order. The resulting
    // position is the index selectedIndexFor() returns and AppShellState::open() accepts.
    std::stable_sort(
        items.begin(), items.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<NavDestination> destinations;
    for (const auto &[order, destination] : std::as_const(items))
        destinations.append(destination);
    return destinations;
}

std::optional<int> selectedIndexFor(UserRole role, const QString &path, bool organisationHome)
{
    const auto destinations = destinationsFor(role, organisationHome);
    std::optional<int> best;
    for (int i = 0; i < destinations.size(); ++i) {
        const QString &candidate = destinations.at(i).path;
        // The "/" has to follow the candidate directly: "/sessions" matches "/sessions/4" but not
        // "/sessions-old". The size test comes first so that at() stays inside the path.
        const bool matches = path == candidate
            || (path.startsWith(candidate) && path.size() > candidate.size()
                && path.at(candidate.size()) == u'/');
        if (!matches) continue;
        // With destinations "/a" and "/a/b", the path "/a/b/c" matches both and selects the
        // second.
        if (!best || candidate.size() > destinations.at(*best).path.size()) best = i;
    }
    return best;
}

bool isTaskPath(const QString &path)
{
    // A path that matches no route is no task page, so it keeps the bottom bar on a compact
    // window.
    const auto match = matchRoute(path);
    if (!match) return false;
    const RouteDef &route = routeTable().at(match->route);
    return route.motion == PageMotion::task && route.navigator == Navigator::shell;
}

QString roleLabel(UserRole role)
{
    switch (role) {
    case UserRole::admin:
        return QStringLiteral("Admin");
    case UserRole::mentee:
        return QStringLiteral("Mentee");
    case UserRole::mentor:
        return QStringLiteral("Mentor");
    }
    return {};
}

QString railCaption(UserRole role, bool organisationHome)
{
    const QString word = organisationHome ? QStringLiteral("Organisation") : roleLabel(role);
    return (word + QStringLiteral(" workspace")).toUpper();
}

QString accountTileLabel(const QString &name, UserRole role)
{
    return QStringLiteral("Your profile, ") + name + QStringLiteral(", ") + roleLabel(role);
}

ShellNavigation shellNavigationFor(double width, bool taskPage)
{
    // Comparisons with NaN are false, so it needs its own test to get in here and then falls to
    // the plain rail. Width 599 gives the bar or none, 600 the rail, 1280 the extended rail.
    if (std::isnan(width) || width >= 600)
        return width >= 1280 ? ShellNavigation::extendedRail : ShellNavigation::rail;
    return taskPage ? ShellNavigation::none : ShellNavigation::bar;
}

AppShellState::AppShellState(QObject *parent)
    : AppShellState(AppScope::current(), parent)
{
}

AppShellState::AppShellState(AppScope *scope, QObject *parent)
    : QObject(parent)
    , m_destinationModel(new NavDestinationModel(this))
{
    attach(scope);
}

// Called once, by the constructor. Sign-in, location and profile signals all lead to the same
// refresh(), so no handler has to know which part changed.
void AppShellState::attach(AppScope *scope)
{
    m_scope = scope;
    if (scope) {
        connect(scope->auth(), &AuthState::changed, this, &AppShellState::refresh);
        connect(scope->router(), &Router::locationChanged, this, &AppShellState::refresh);
        connect(scope, &AppScope::meChanged, this, &AppShellState::refresh);
    }
    // Runs without a scope too, which leaves the signed-out state.
    refresh();
}

void AppShellState::refresh()
{
    std::optional<Profile> user;
    QString homePath;
    QString path;
    // m_scope is a QPointer and turns null when the scope is destroyed; the state then falls back
    // to signed out with an empty path.
    if (m_scope) {
        user = m_scope->auth()->user();
        homePath = m_scope->auth()->homePath();
        path = m_scope->router()->path();
    }
    m_role = user ? std::optional(user->role) : std::nullopt;
    m_userId = user ? user->id : QString();
    m_userName = user ? user->name : QString();
    m_organisationHome = homePath.startsWith(Paths::organisations());
    m_path = path;
    m_destinations
        = m_role ? destinationsFor(*m_role, m_organisationHome) : QList<NavDestination>();
    // The model and m_destinations get the same rows, so an index QML takes from the model is
    // valid in open().
    m_destinationModel->setRows(m_destinations);
    m_selected = m_role ? selectedIndexFor(*m_role, m_path, m_organisationHome) : std::nullopt;
    // Sent once all fields are set, so handlers never see a new role with an old path. The
    // navigation follows because isTask() depends on m_path: at width 500, moving from a list to a
    // task page turns bar into none.
    Q_EMIT changed();
    const ShellNavigation next = shellNavigationFor(m_width, isTask());
    if (next != m_navigation) {
        m_navigation = next;
        Q_EMIT navigationChanged();
    }
}

QString AppShellState::caption() const
{
    return m_role ? railCaption(*m_role, m_organisationHome) : QString();
}

QString AppShellState::roleLabelText() const
{
    return m_role ? roleLabel(*m_role) : QString();
}

QString AppShellState::userInitials() const
{
    return initialsOf(m_userName);
}

QString AppShellState::accountLabel() const
{
    return m_role ? accountTileLabel(m_userName, *m_role) : QString();
}

void AppShellState::setWidth(double width)
{
    if (width == m_width) return;
    m_width = width;
    Q_EMIT widthChanged();
    // The width affects nothing but the navigation, so a full refresh() is not needed. Going from
    // 599 to 600 emits navigationChanged, from 700 to 800 only widthChanged.
    const ShellNavigation next = shellNavigationFor(m_width, isTask());
    if (next != m_navigation) {
        m_navigation = next;
        Q_EMIT navigationChanged();
    }
}

QString AppShellState::navigation() const
{
    return enumName(m_navigation);
}

void AppShellState::open(int index)
{
    // Also turns away -1, the selectedIndex for no destination. The selection is not set here: the
    // router's locationChanged leads back to refresh(), which works it out from the new path.
    if (!m_scope || index < 0 || index >= m_destinations.size()) return;
    m_scope->router()->go(m_destinations.at(index).path);
}

void AppShellState::openProfile()
{
    if (m_scope) m_scope->router()->go(Paths::profile());
}
