#include "navigation/route_table.h"

#include <QUrl>

namespace {

// Builds the table: each route is added after its parent, whose index it keeps.
class TableBuilder
{
public:
    int add(const QString &path, const QString &screen, PageMotion motion, Navigator navigator,
        int parent = -1, QStringList queryKeys = {})
    {
        RouteDef route;
        route.path = parent < 0 ? path : m_routes.at(parent).path + QLatin1Char('/') + path;
        route.screen = screen;
        route.motion = motion;
        route.navigator = navigator;
        route.parent = parent;
        route.queryKeys = std::move(queryKeys);
        m_routes.append(route);
        return int(m_routes.size() - 1);
    }
    int tab(const QString &path, const QString &screen, int parent = -1, QStringList query = {})
    {
        return add(path, screen, PageMotion::tab, Navigator::shell, parent, std::move(query));
    }
    int detail(const QString &path, const QString &screen, int parent = -1)
    {
        return add(path, screen, PageMotion::detail, Navigator::shell, parent);
    }
    int task(const QString &path, const QString &screen, int parent, QStringList query = {})
    {
        return add(path, screen, PageMotion::task, Navigator::shell, parent, std::move(query));
    }
    // A task page above the shell, on the root navigator.
    int fullscreen(const QString &path, const QString &screen, int parent)
    {
        return add(path, screen, PageMotion::task, Navigator::root, parent);
    }
    RouteDef &last() { return m_routes.last(); }
    QList<RouteDef> take() { return std::move(m_routes); }

private:
    QList<RouteDef> m_routes;
};

QList<RouteDef> buildTable()
{
    TableBuilder t;
    const auto outside = [&](const QString &path, const QString &screen, PageMotion motion,
                             QStringList query = {}) {
        t.add(path, screen, motion, Navigator::root, -1, std::move(query));
    };
    outside(QStringLiteral("/"), QStringLiteral("LandingScreen"), PageMotion::tab);
    outside(QStringLiteral("/login"), QStringLiteral("LoginScreen"), PageMotion::detail,
        { QStringLiteral("from") });
    outside(QStringLiteral("/register"), QStringLiteral("RegisterScreen"), PageMotion::detail);
    outside(QStringLiteral("/forgot-password"), QStringLiteral("ForgotPasswordScreen"),
        PageMotion::detail);
    outside(QStringLiteral("/reset-password"), QStringLiteral("ResetPasswordScreen"),
        PageMotion::detail);
    outside(QStringLiteral("/consent"), QStringLiteral("ConsentScreen"), PageMotion::detail);

    t.tab(QStringLiteral("/home"), QStringLiteral("MenteeHomeScreen"));
    t.last().mentorScreen = QStringLiteral("MentorHomeScreen");

    const int mentors = t.tab(QStringLiteral("/mentors"), QStringLiteral("DiscoverScreen"), -1,
        { QStringLiteral("domain") });
    const int mentor
        = t.detail(QStringLiteral(":id"), QStringLiteral("MentorProfileScreen"), mentors);
    t.task(QStringLiteral("request"), QStringLiteral("RequestSessionScreen"), mentor,
        { QStringLiteral("at") });

    const int sessions = t.tab(QStringLiteral("/sessions"), QStringLiteral("SessionsScreen"));
    const int session
        = t.detail(QStringLiteral(":id"), QStringLiteral("SessionDetailScreen"), sessions);
    t.task(QStringLiteral("chat"), QStringLiteral("ChatScreen"), session);
    t.fullscreen(QStringLiteral("call"), QStringLiteral("CallScreen"), session);
    t.task(QStringLiteral("feedback"), QStringLiteral("FeedbackScreen"), session);

    t.detail(
        QStringLiteral("/cohorts/:cohortId/evidence/:menteeId"), QStringLiteral("EvidenceScreen"));
    t.tab(QStringLiteral("/notifications"), QStringLiteral("NotificationsScreen"));
    t.tab(QStringLiteral("/profile"), QStringLiteral("ProfileScreen"));
    t.tab(QStringLiteral("/availability"), QStringLiteral("AvailabilityScreen"));

    const int mentees = t.tab(QStringLiteral("/mentees"), QStringLiteral("MenteesScreen"));
    t.detail(QStringLiteral(":id"), QStringLiteral("MenteeProgressScreen"), mentees);

    t.tab(QStringLiteral("/admin"), QStringLiteral("AdminOverviewScreen"));
    t.tab(QStringLiteral("/admin/pending"), QStringLiteral("AdminPendingScreen"));
    const int engagement
        = t.tab(QStringLiteral("/admin/engagement"), QStringLiteral("AdminEngagementScreen"));
    t.detail(QStringLiteral("mentees/:id"), QStringLiteral("MenteeProgressScreen"), engagement);
    const int users = t.tab(QStringLiteral("/admin/users"), QStringLiteral("AdminUsersScreen"));
    t.detail(QStringLiteral(":id"), QStringLiteral("AdminUserDetailScreen"), users);
    const int adminSessions
        = t.tab(QStringLiteral("/admin/sessions"), QStringLiteral("AdminSessionsScreen"));
    t.detail(QStringLiteral(":id"), QStringLiteral("AdminSessionDetailScreen"), adminSessions);
    t.tab(QStringLiteral("/admin/domains"), QStringLiteral("AdminDomainsScreen"));

    const int organisations
        = t.tab(QStringLiteral("/organisations"), QStringLiteral("OrganisationsScreen"));
    const int organisation = t.detail(
        QStringLiteral(":orgId"), QStringLiteral("OrganisationDetailScreen"), organisations);
    t.detail(
        QStringLiteral("cohorts/:cohortId"), QStringLiteral("CohortDetailScreen"), organisation);
    return t.take();
}

QStringList segmentsOf(const QString &path)
{
    // "/" has no segments; every other path starts with "/" and is split after it.
    if (path == QStringLiteral("/")) return {};
    return path.mid(1).split(QLatin1Char('/'));
}

} // namespace

QString RouteDef::screenFor(const std::optional<Profile> &user) const
{
    if (!mentorScreen.isEmpty() && user && user->role == UserRole::mentor) return mentorScreen;
    return screen;
}

const QList<RouteDef> &routeTable()
{
    static const QList<RouteDef> table = buildTable();
    return table;
}

bool isPublicPath(const QString &path)
{
    return path == QStringLiteral("/") || path == QStringLiteral("/login")
        || path == QStringLiteral("/register") || path == QStringLiteral("/forgot-password")
        || path == QStringLiteral("/reset-password");
}

std::optional<QString> ParsedLocation::queryValue(const QString &key) const
{
    if (!query.hasQueryItem(key)) return std::nullopt;
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

QString ParsedLocation::location() const
{
    const QString text = query.toString(QUrl::FullyEncoded);
    return text.isEmpty() && query.isEmpty() ? path : path + QLatin1Char('?') + text;
}

ParsedLocation parseLocation(const QString &location)
{
    const QUrl url(location, QUrl::TolerantMode);
    ParsedLocation parsed;
    parsed.path = url.path(QUrl::FullyEncoded);
    if (parsed.path.isEmpty()) parsed.path = QStringLiteral("/");
    if (url.hasQuery()) parsed.query = QUrlQuery(url.query(QUrl::FullyEncoded));
    return parsed;
}

std::optional<RouteMatch> matchRoute(const QString &path)
{
    const QStringList segments = segmentsOf(path);
    const QList<RouteDef> &table = routeTable();
    for (int index = 0; index < table.size(); ++index) {
        const QStringList pattern = segmentsOf(table.at(index).path);
        if (pattern.size() != segments.size()) continue;
        RouteMatch match;
        match.route = index;
        bool matches = true;
        for (int i = 0; i < pattern.size() && matches; ++i) {
            const QString &part = pattern.at(i);
            const QString &segment = segments.at(i);
            if (part.startsWith(QLatin1Char(':'))) {
                matches = !segment.isEmpty();
                match.pathParams.insert(part.mid(1), QUrl::fromPercentEncoding(segment.toUtf8()));
            } else {
                matches = part == segment;
            }
        }
        if (matches) return match;
    }
    return std::nullopt;
}

QList<int> routeChain(int route)
{
    QList<int> chain;
    for (int index = route; index >= 0; index = routeTable().at(index).parent)
        chain.prepend(index);
    return chain;
}

QString filledPath(const RouteDef &route, const QVariantMap &pathParams)
{
    QStringList parts = segmentsOf(route.path);
    for (QString &part : parts) {
        if (part.startsWith(QLatin1Char(':')))
            part = QString::fromLatin1(
                QUrl::toPercentEncoding(pathParams.value(part.mid(1)).toString()));
    }
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

QVariantMap pageParams(
    const RouteDef &route, const RouteMatch &match, const ParsedLocation &location)
{
    QVariantMap params;
    for (const QString &part : segmentsOf(route.path))
        if (part.startsWith(QLatin1Char(':')))
            params.insert(part.mid(1), match.pathParams.value(part.mid(1)));
    for (const QString &key : route.queryKeys) {
        const auto value = location.queryValue(key);
        if (!value) continue;
        if (key == QStringLiteral("at")) {
            if (const auto at = atQueryValue(value)) params.insert(key, at->toUtc().toIso());
        } else {
            params.insert(key, *value);
        }
    }
    return params;
}

std::optional<Instant> atQueryValue(const std::optional<QString> &text)
{
    if (!text) return std::nullopt;
    return Instant::tryParse(*text);
}
