/*
 * Defines the pages of the application in one table and resolves locations against it. A row's
 * position equals the number of its RouteName, so routeNamed() is a plain index access, and
 * parents are row indexes too. An incoming location is split by parseLocation(), matched by
 * matchRoute(), and turned into text values by pageParams() and then into typed ones by
 * pageProperties(). rolesForPath() and isPublicPath() answer access questions for a path alone.
 * The table is built once and is read-only afterwards.
 */
#include "routes/route_table.h"

#include <QUrl>

namespace {

// Builds the table in the order of the route names. A top-level route names the roles that
// may open it; a route beneath it has its parent's.
class TableBuilder
{
public:
    // Takes the roles as a required argument, so a top-level route cannot be added without naming
    // who may open it.
    int top(RouteName name, const QString &path, const QString &screen, PageMotion motion,
        Navigator navigator, Roles roles, RoleReach reach = RoleReach::route,
        QList<RouteParam> queryKeys = {})
    {
        RouteDef route;
        route.path = path;
        route.roles = std::move(roles);
        route.rolesReach = reach;
        return append(name, std::move(route), screen, motion, navigator, std::move(queryKeys));
    }
    // parent is the index an earlier call returned. The path extends that row's path and the roles
    // are copied from it, while rolesReach is not: /sessions with ":sessionId" gives
    // /sessions/:sessionId for mentees and mentors.
    int child(RouteName name, const QString &path, const QString &screen, PageMotion motion,
        Navigator navigator, int parent, QList<RouteParam> queryKeys = {})
    {
        RouteDef route;
        route.path = m_routes.at(parent).path + QLatin1Char('/') + path;
        route.parent = parent;
        route.roles = m_routes.at(parent).roles;
        return append(name, std::move(route), screen, motion, navigator, std::move(queryKeys));
    }
    int tab(RouteName name, const QString &path, const QString &screen, Roles roles,
        RoleReach reach = RoleReach::route, QList<RouteParam> query = {})
    {
        return top(name, path, screen, PageMotion::tab, Navigator::shell, std::move(roles), reach,
            std::move(query));
    }
    int detail(RouteName name, const QString &path, const QString &screen, int parent)
    {
        return child(name, path, screen, PageMotion::detail, Navigator::shell, parent);
    }
    int task(RouteName name, const QString &path, const QString &screen, int parent,
        QList<RouteParam> query = {})
    {
        return child(
            name, path, screen, PageMotion::task, Navigator::shell, parent, std::move(query));
    }
    // A task page above the shell, on the root navigator.
    int fullscreen(RouteName name, const QString &path, const QString &screen, int parent)
    {
        return child(name, path, screen, PageMotion::task, Navigator::root, parent);
    }
    void rail(int route, UserRole role, int order, const char *label, const char *icon,
        HomeKind home = HomeKind::any)
    {
        m_routes[route].railItems.append(
            { role, order, QString::fromLatin1(label), QString::fromLatin1(icon), home });
    }
    // Use the reference at once: the next append() may move the rows.
    RouteDef &at(int route) { return m_routes[route]; }
    QList<RouteDef> take() { return std::move(m_routes); }

private:
    int append(RouteName name, RouteDef route, const QString &screen, PageMotion motion,
        Navigator navigator, QList<RouteParam> queryKeys)
    {
        // A new route has to take the same place in buildTable() as in RouteName, or routeNamed()
        // returns the wrong row. The check runs only in builds with assertions on.
        Q_ASSERT(int(name) == m_routes.size());
        route.name = name;
        route.screen = screen;
        route.motion = motion;
        route.navigator = navigator;
        route.queryParams = std::move(queryKeys);
        m_routes.append(std::move(route));
        return int(m_routes.size() - 1);
    }

    QList<RouteDef> m_routes;
};

// Order matters twice: rows must follow RouteName, and a parent must stand before its children
// because they use its index and copy its path and roles.
QList<RouteDef> buildTable()
{
    using enum UserRole;
    using R = RouteName;
    const Roles signedIn { mentee, mentor, admin };
    TableBuilder t;
    // The pages outside the shell. The guard keeps visitors to the public ones and sends a
    // signed-in user on from them; their roles only answer a sign-in target.
    const auto outside = [&](RouteName name, const QString &path, const QString &screen,
                             PageMotion motion, QList<RouteParam> query = {}) {
        return t.top(name, path, screen, motion, Navigator::root, signedIn, RoleReach::route,
            std::move(query));
    };
    const auto open = [&](int route) { t.at(route).isPublic = true; };
    open(
        outside(R::landing, QStringLiteral("/"), QStringLiteral("LandingScreen"), PageMotion::tab));
    open(outside(R::login, QStringLiteral("/login"), QStringLiteral("LoginScreen"),
        PageMotion::detail, { { QStringLiteral("from") } }));
    open(outside(R::registration, QStringLiteral("/register"), QStringLiteral("RegisterScreen"),
        PageMotion::detail));
    open(outside(R::forgotPassword, QStringLiteral("/forgot-password"),
        QStringLiteral("ForgotPasswordScreen"), PageMotion::detail));
    open(outside(R::resetPassword, QStringLiteral("/reset-password"),
        QStringLiteral("ResetPasswordScreen"), PageMotion::detail));
    // Left out of open(): a visitor asking for /consent is sent to the login page, and guard()
    // handles the page itself for signed-in users.
    outside(R::consent, QStringLiteral("/consent"), QStringLiteral("ConsentScreen"),
        PageMotion::detail);

    const int home = t.tab(
        R::home, QStringLiteral("/home"), QStringLiteral("MenteeHomeScreen"), { mentee, mentor });
    // One row serves both roles; screenFor() picks this screen for a mentor and MenteeHomeScreen
    // otherwise.
    t.at(home).mentorScreen = QStringLiteral("MentorHomeScreen");
    t.rail(home, mentee, 0, "Home", "home", HomeKind::own);
    t.rail(home, mentor, 0, "Home", "home");

    // RoleReach::below makes this row answer for unknown paths such as /mentors/7/x as well, so
    // they count as a mentee's pages.
    const int mentors
        = t.tab(R::mentors, QStringLiteral("/mentors"), QStringLiteral("DiscoverScreen"),
            { mentee }, RoleReach::below, { { QStringLiteral("domain") } });
    t.rail(mentors, mentee, 1, "Discover", "explore");
    const int mentorProfile = t.detail(R::mentorProfile, QStringLiteral(":mentorId"),
        QStringLiteral("MentorProfileScreen"), mentors);
    // The time type makes pageParams() rewrite the value as UTC text and pageProperties() hand it
    // over as a QDateTime.
    t.task(R::requestSession, QStringLiteral("request"), QStringLiteral("RequestSessionScreen"),
        mentorProfile, { { QStringLiteral("at"), ParamType::time } });

    const int sessions = t.tab(R::sessions, QStringLiteral("/sessions"),
        QStringLiteral("SessionsScreen"), { mentee, mentor }, RoleReach::below);
    t.rail(sessions, mentee, 2, "Sessions", "event_note");
    t.rail(sessions, mentor, 1, "Sessions", "event_note");
    const int session = t.detail(
        R::session, QStringLiteral(":sessionId"), QStringLiteral("SessionDetailScreen"), sessions);
    t.task(R::sessionChat, QStringLiteral("chat"), QStringLiteral("ChatScreen"), session);
    t.fullscreen(R::sessionCall, QStringLiteral("call"), QStringLiteral("CallScreen"), session);
    t.task(
        R::sessionFeedback, QStringLiteral("feedback"), QStringLiteral("FeedbackScreen"), session);

    // Top-level although the path is four segments long, as the table has no /cohorts row to hang
    // it on.
    t.top(R::evidence, QStringLiteral("/cohorts/:cohortId/evidence/:menteeId"),
        QStringLiteral("EvidenceScreen"), PageMotion::detail, Navigator::shell, signedIn);
    t.tab(R::notifications, QStringLiteral("/notifications"), QStringLiteral("NotificationsScreen"),
        signedIn);
    const int profile
        = t.tab(R::profile, QStringLiteral("/profile"), QStringLiteral("ProfileScreen"), signedIn);
    t.rail(profile, mentee, 3, "Profile", "person");
    t.rail(profile, mentor, 4, "Profile", "person");

    const int availability = t.tab(R::availability, QStringLiteral("/availability"),
        QStringLiteral("AvailabilityScreen"), { mentor });
    t.rail(availability, mentor, 2, "Availability", "schedule");

    const int mentees = t.tab(R::mentees, QStringLiteral("/mentees"),
        QStringLiteral("MenteesScreen"), { mentor }, RoleReach::below);
    t.rail(mentees, mentor, 3, "Mentees", "groups");
    t.detail(R::menteeProgress, QStringLiteral(":menteeId"), QStringLiteral("MenteeProgressScreen"),
        mentees);

    // Every path under "/admin" is the administrator's; the pages below are top-level routes
    // of their own, not children of the overview.
    const int overview = t.tab(R::adminOverview, QStringLiteral("/admin"),
        QStringLiteral("AdminOverviewScreen"), { admin }, RoleReach::below);
    t.rail(overview, admin, 0, "Overview", "space_dashboard");
    // The rows from here to the domains page sit after the overview, whose wider reach answers for
    // them in rolesForPath(); a row with other roles would have to come before it to count.
    const int pending = t.tab(R::adminPending, QStringLiteral("/admin/pending"),
        QStringLiteral("AdminPendingScreen"), { admin });
    t.rail(pending, admin, 1, "Approvals", "how_to_reg");
    const int engagement = t.tab(R::adminEngagement, QStringLiteral("/admin/engagement"),
        QStringLiteral("AdminEngagementScreen"), { admin });
    t.detail(R::engagementMentee, QStringLiteral("mentees/:menteeId"),
        QStringLiteral("MenteeProgressScreen"), engagement);
    const int users = t.tab(R::adminUsers, QStringLiteral("/admin/users"),
        QStringLiteral("AdminUsersScreen"), { admin });
    t.rail(users, admin, 2, "Users", "group");
    t.detail(
        R::adminUser, QStringLiteral(":userId"), QStringLiteral("AdminUserDetailScreen"), users);
    const int adminSessions = t.tab(R::adminSessions, QStringLiteral("/admin/sessions"),
        QStringLiteral("AdminSessionsScreen"), { admin });
    t.rail(adminSessions, admin, 3, "Sessions", "event_note");
    t.detail(R::adminSession, QStringLiteral(":sessionId"),
        QStringLiteral("AdminSessionDetailScreen"), adminSessions);
    const int domains = t.tab(R::adminDomains, QStringLiteral("/admin/domains"),
        QStringLiteral("AdminDomainsScreen"), { admin });
    t.rail(domains, admin, 4, "Domains", "category");

    const int organisations = t.tab(R::organisations, QStringLiteral("/organisations"),
        QStringLiteral("OrganisationsScreen"), signedIn);
    t.rail(organisations, mentee, 0, "Organisation", "apartment", HomeKind::organisation);
    const int organisation = t.detail(R::organisation, QStringLiteral(":orgId"),
        QStringLiteral("OrganisationDetailScreen"), organisations);
    t.detail(R::cohort, QStringLiteral("cohorts/:cohortId"), QStringLiteral("CohortDetailScreen"),
        organisation);
    return t.take();
}

QStringList segmentsOf(const QString &path)
{
    // "/" has no segments; every other path starts with "/" and is split after it.
    if (path == QStringLiteral("/")) return {};
    // /mentors/7 gives "mentors" and "7"; /mentors/ gives "mentors" and an empty text, which
    // matchSegments() refuses for a parameter.
    return path.mid(1).split(QLatin1Char('/'));
}

bool isParameter(const QString &part)
{
    return part.startsWith(QLatin1Char(':'));
}

// The parameters when the segments match the pattern's; the route is left unset.
std::optional<RouteMatch> matchSegments(const QStringList &pattern, const QStringList &segments)
{
    // Sizes must agree first, which also keeps the two at() calls below in range.
    if (pattern.size() != segments.size()) return std::nullopt;
    RouteMatch match;
    for (int i = 0; i < pattern.size(); ++i) {
        const QString &part = pattern.at(i);
        const QString &segment = segments.at(i);
        if (isParameter(part)) {
            if (segment.isEmpty()) return std::nullopt;
            // Stored under the name without its colon. The segment is decoded only now, after the
            // split, so a%2Fb becomes a/b within one parameter.
            match.pathParams.insert(part.mid(1), QUrl::fromPercentEncoding(segment.toUtf8()));
        } else if (part != segment) {
            return std::nullopt;
        }
    }
    return match;
}

bool matchesPattern(const QString &pattern, const QString &path)
{
    return matchSegments(segmentsOf(pattern), segmentsOf(path)).has_value();
}

// Of two patterns of one length, the first has a fixed segment where the second has a
// parameter, at the first segment where they differ so.
bool fixedEarlier(const QStringList &first, const QStringList &second)
{
    for (int i = 0; i < first.size() && i < second.size(); ++i) {
        const bool firstFixed = !isParameter(first.at(i));
        // The first position where one is fixed and the other is not settles it: /a/:x/c comes
        // before /:y/b/c because a is fixed. With no such position neither precedes the other.
        if (firstFixed != !isParameter(second.at(i))) return firstFixed;
    }
    return false;
}

} // namespace

QString RouteDef::screenFor(const std::optional<Profile> &user) const
{
    if (!mentorScreen.isEmpty() && user && user->role == UserRole::mentor) return mentorScreen;
    return screen;
}

QStringList RouteDef::queryKeys() const
{
    QStringList keys;
    for (const RouteParam &param : queryParams)
        keys.append(param.name);
    return keys;
}

// Lists path parameters in pattern order, then the query ones. For the request page that is
// mentorId as text and at as time.
QList<RouteParam> RouteDef::pageParameters() const
{
    QList<RouteParam> params;
    for (const QString &part : segmentsOf(path))
        if (isParameter(part)) params.append({ part.mid(1), ParamType::text });
    return params + queryParams;
}

// The static is built on the first call, once even if threads race for it, and stays in place, so
// references to its rows can be kept.
const QList<RouteDef> &routeTable()
{
    static const QList<RouteDef> table = buildTable();
    return table;
}

const RouteDef &routeNamed(RouteName name)
{
    return routeTable().at(int(name));
}

bool isPublicPath(const QString &path)
{
    // Uses the most specific match; a path that reaches no route is not public, so guard() sends a
    // visitor there to the login page.
    const auto match = matchRoute(path);
    return match && routeTable().at(match->route).isPublic;
}

// The first row that reaches the path decides, in table order. /sessions/7/chat is answered by the
// /sessions row, whose reach is below, before its own row comes up; a path no row reaches gives no
// value.
std::optional<Roles> rolesForPath(const QString &path)
{
    for (const RouteDef &route : routeTable()) {
        // The slash keeps /mentors from reaching a path such as /mentorships.
        const bool below = route.rolesReach == RoleReach::below
            && path.startsWith(route.path + QLatin1Char('/'));
        if (below || matchesPattern(route.path, path)) return route.roles;
    }
    return std::nullopt;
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
    // Stays encoded until matchSegments() decodes single segments. Scheme, host and fragment are
    // not taken over.
    parsed.path = url.path(QUrl::FullyEncoded);
    // So an empty location, or one with only a query, means the landing page.
    if (parsed.path.isEmpty()) parsed.path = QStringLiteral("/");
    if (url.hasQuery()) parsed.query = QUrlQuery(url.query(QUrl::FullyEncoded));
    return parsed;
}

std::optional<RouteMatch> matchRoute(const QList<RouteDef> &table, const QString &path)
{
    const QStringList segments = segmentsOf(path);
    std::optional<RouteMatch> best;
    QStringList bestPattern;
    for (int index = 0; index < table.size(); ++index) {
        const QStringList pattern = segmentsOf(table.at(index).path);
        auto match = matchSegments(pattern, segments);
        if (!match) continue;
        // Keeps the more specific pattern whatever the table order; when neither is more specific
        // the earlier row stays.
        if (best && !fixedEarlier(pattern, bestPattern)) continue;
        match->route = index;
        best = std::move(match);
        bestPattern = pattern;
    }
    return best;
}

std::optional<RouteMatch> matchRoute(const QString &path)
{
    return matchRoute(routeTable(), path);
}

QList<int> routeChain(int route)
{
    QList<int> chain;
    // Ends because a parent's index is lower than its child's. For /organisations/:orgId the chain
    // is the organisations row, then the organisation row; a negative route gives an empty chain.
    for (int index = route; index >= 0; index = routeTable().at(index).parent)
        chain.prepend(index);
    return chain;
}

QString filledPath(const RouteDef &route, const QVariantMap &pathParams)
{
    QStringList parts = segmentsOf(route.path);
    for (QString &part : parts) {
        // The value is escaped, slashes included: an id a/b becomes a%2Fb and remains one segment.
        // A name missing from the map leaves the segment empty. The pattern "/" has no parts and
        // comes back as "/".
        if (isParameter(part))
            part = QString::fromLatin1(
                QUrl::toPercentEncoding(pathParams.value(part.mid(1)).toString()));
    }
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

QVariantMap pageParams(
    const RouteDef &route, const RouteMatch &match, const ParsedLocation &location)
{
    QVariantMap params;
    // match may belong to a deeper route; only the names this route's pattern holds are copied
    // from it.
    for (const QString &part : segmentsOf(route.path))
        if (isParameter(part)) params.insert(part.mid(1), match.pathParams.value(part.mid(1)));
    for (const RouteParam &param : route.queryParams) {
        const auto value = location.queryValue(param.name);
        if (!value) continue;
        // Query values are optional: a missing key or a time that cannot be parsed adds no entry.
        // A time that parses is stored in UTC, whatever offset it was written with.
        if (param.type == ParamType::time) {
            if (const auto at = atQueryValue(value)) params.insert(param.name, at->toUtc().toIso());
        } else {
            params.insert(param.name, *value);
        }
    }
    return params;
}

std::optional<Instant> atQueryValue(const std::optional<QString> &text)
{
    if (!text) return std::nullopt;
    return Instant::tryParse(*text);
}

// Gives each declared parameter a value, even if params lacks it: text becomes an empty string and
// a time without a readable value an invalid QDateTime. Names the route does not declare are
// dropped.
QVariantMap pageProperties(const RouteDef &route, const QVariantMap &params)
{
    QVariantMap properties;
    for (const RouteParam &param : route.pageParameters()) {
        const QString text = params.value(param.name).toString();
        if (param.type == ParamType::text) {
            properties.insert(param.name, text);
        } else {
            const auto at = Instant::tryParse(text);
            properties.insert(param.name, at ? at->toDateTime() : QDateTime());
        }
    }
    return properties;
}
