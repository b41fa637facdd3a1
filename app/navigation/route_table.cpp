/*
 * Holds the application's routes as one flat list and answers questions about it: which route a
 * path reaches, who may open it, and which parameters its page gets. buildTable() fills the list
 * through TableBuilder, and routeTable() keeps the result for the life of the program; a route
 * refers to its parent by index in that list. A location passes through parseLocation(), then
 * matchRoute(), and the match feeds pageParams(). filledPath() goes the other way, from a route
 * and its parameters to a path. Paths stay percent-encoded until a parameter is taken out of them.
 */
#include "navigation/route_table.h"

#include <QUrl>

namespace {

// Builds the table: each route is added after its parent, whose index and roles it keeps.
class TableBuilder
{
public:
    // Returns the new route's index, which later calls use as their parent or to change the entry.
    // The parent must already be in the list; -1 makes a top-level route whose path is taken as
    // written. With /mentors as parent, ":id" becomes /mentors/:id.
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
        // The roles are copied as they are now, so allow() has to run on the parent before its
        // children are added. rolesReach is not copied.
        if (parent >= 0) route.roles = m_routes.at(parent).roles;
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
    // Only these roles open the route and the routes added beneath it later.
    void allow(int route, QSet<UserRole> roles, RoleReach reach = RoleReach::route)
    {
        m_routes[route].roles = std::move(roles);
        m_routes[route].rolesReach = reach;
    }
    void rail(int route, UserRole role, int order, const char *label, const char *icon,
        HomeKind home = HomeKind::any)
    {
        // Items are appended, so one route can stand in the rails of several roles, each with its
        // own order: /sessions has 2 for a mentee and 1 for a mentor.
        m_routes[route].railItems.append(
            { role, order, QString::fromLatin1(label), QString::fromLatin1(icon), home });
    }
    RouteDef &at(int route) { return m_routes[route]; }
    QList<RouteDef> take() { return std::move(m_routes); }

private:
    QList<RouteDef> m_routes;
};

QList<RouteDef> buildTable()
{
    using enum UserRole;
    TableBuilder t;
    const auto outside = [&](const QString &path, const QString &screen, PageMotion motion,
                             QStringList query = {}) {
        return t.add(path, screen, motion, Navigator::root, -1, std::move(query));
    };
    const auto open = [&](int route) { t.at(route).isPublic = true; };
    open(outside(QStringLiteral("/"), QStringLiteral("LandingScreen"), PageMotion::tab));
    open(outside(QStringLiteral("/login"), QStringLiteral("LoginScreen"), PageMotion::detail,
        { QStringLiteral("from") }));
    open(
        outside(QStringLiteral("/register"), QStringLiteral("RegisterScreen"), PageMotion::detail));
    open(outside(QStringLiteral("/forgot-password"), QStringLiteral("ForgotPasswordScreen"),
        PageMotion::detail));
    open(outside(QStringLiteral("/reset-password"), QStringLiteral("ResetPasswordScreen"),
        PageMotion::detail));
    // Not opened like the pages above: isPublicPath() is false for /consent.
    outside(QStringLiteral("/consent"), QStringLiteral("ConsentScreen"), PageMotion::detail);

    const int home = t.tab(QStringLiteral("/home"), QStringLiteral("MenteeHomeScreen"));
    t.at(home).mentorScreen = QStringLiteral("MentorHomeScreen");
    t.allow(home, { mentee, mentor });
    t.rail(home, mentee, 0, "Home", "home", HomeKind::own);
    t.rail(home, mentor, 0, "Home", "home");

    const int mentors = t.tab(QStringLiteral("/mentors"), QStringLiteral("DiscoverScreen"), -1,
        { QStringLiteral("domain") });
    t.allow(mentors, { mentee }, RoleReach::prefix);
    t.rail(mentors, mentee, 1, "Discover", "explore");
    const int mentorProfile
        = t.detail(QStringLiteral(":id"), QStringLiteral("MentorProfileScreen"), mentors);
    t.task(QStringLiteral("request"), QStringLiteral("RequestSessionScreen"), mentorProfile,
        { QStringLiteral("at") });

    const int sessions = t.tab(QStringLiteral("/sessions"), QStringLiteral("SessionsScreen"));
    t.allow(sessions, { mentee, mentor }, RoleReach::prefix);
    t.rail(sessions, mentee, 2, "Sessions", "event_note");
    t.rail(sessions, mentor, 1, "Sessions", "event_note");
    const int session
        = t.detail(QStringLiteral(":id"), QStringLiteral("SessionDetailScreen"), sessions);
    t.task(QStringLiteral("chat"), QStringLiteral("ChatScreen"), session);
    t.fullscreen(QStringLiteral("call"), QStringLiteral("CallScreen"), session);
    t.task(QStringLiteral("feedback"), QStringLiteral("FeedbackScreen"), session);

    // Without a parent the path is written out in full; its two parameters have different names,
    // since both go into one map.
    t.detail(
        QStringLiteral("/cohorts/:cohortId/evidence/:menteeId"), QStringLiteral("EvidenceScreen"));
    t.tab(QStringLiteral("/notifications"), QStringLiteral("NotificationsScreen"));
    const int profile = t.tab(QStringLiteral("/profile"), QStringLiteral("ProfileScreen"));
    t.rail(profile, mentee, 3, "Profile", "person");
    t.rail(profile, mentor, 4, "Profile", "person");

    const int availability
        = t.tab(QStringLiteral("/availability"), QStringLiteral("AvailabilityScreen"));
    t.allow(availability, { mentor });
    t.rail(availability, mentor, 2, "Availability", "schedule");

    const int mentees = t.tab(QStringLiteral("/mentees"), QStringLiteral("MenteesScreen"));
    // Covers /mentees and whatever follows /mentees/, but not a path that merely starts with the
    // same letters.
    t.allow(mentees, { mentor }, RoleReach::below);
    t.rail(mentees, mentor, 3, "Mentees", "groups");
    t.detail(QStringLiteral(":id"), QStringLiteral("MenteeProgressScreen"), mentees);

    // Every path beginning with "/admin" is the administrator's; the pages below are top-level
    // routes of their own, not children of the overview.
    const int overview = t.tab(QStringLiteral("/admin"), QStringLiteral("AdminOverviewScreen"));
    // rolesForPath() takes the first entry that reaches a path, and this one stands ahead of the
    // other admin routes, so it answers for /admin/users too.
    t.allow(overview, { admin }, RoleReach::prefix);
    t.rail(overview, admin, 0, "Overview", "space_dashboard");
    const int pending
        = t.tab(QStringLiteral("/admin/pending"), QStringLiteral("AdminPendingScreen"));
    t.allow(pending, { admin });
    t.rail(pending, admin, 1, "Approvals", "how_to_reg");
    const int engagement
        = t.tab(QStringLiteral("/admin/engagement"), QStringLiteral("AdminEngagementScreen"));
    t.allow(engagement, { admin });
    t.detail(QStringLiteral("mentees/:id"), QStringLiteral("MenteeProgressScreen"), engagement);
    const int users = t.tab(QStringLiteral("/admin/users"), QStringLiteral("AdminUsersScreen"));
    t.allow(users, { admin });
    t.rail(users, admin, 2, "Users", "group");
    t.detail(QStringLiteral(":id"), QStringLiteral("AdminUserDetailScreen"), users);
    const int adminSessions
        = t.tab(QStringLiteral("/admin/sessions"), QStringLiteral("AdminSessionsScreen"));
    t.allow(adminSessions, { admin });
    t.rail(adminSessions, admin, 3, "Sessions", "event_note");
    t.detail(QStringLiteral(":id"), QStringLiteral("AdminSessionDetailScreen"), adminSessions);
    const int domains
        = t.tab(QStringLiteral("/admin/domains"), QStringLiteral("AdminDomainsScreen"));
    t.allow(domains, { admin });
    t.rail(domains, admin, 4, "Domains", "category");

    const int organisations
        = t.tab(QStringLiteral("/organisations"), QStringLiteral("OrganisationsScreen"));
    // Has the same order, 0, as the mentee's Home item; the two differ in their HomeKind.
    t.rail(organisations, mentee, 0, "Organisation", "apartment", HomeKind::organisation);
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
    // A trailing slash leaves an empty last segment: /sessions/ gives "sessions" and "", two
    // segments, and so does not match /sessions.
    return path.mid(1).split(QLatin1Char('/'));
}

bool isParameter(const QString &part)
{
    return part.startsWith(QLatin1Char(':'));
}

// The parameters when the segments match the pattern's; the route is left unset.
std::optional<RouteMatch> matchSegments(const QStringList &pattern, const QStringList &segments)
{
    if (pattern.size() != segments.size()) return std::nullopt;
    RouteMatch match;
    for (int i = 0; i < pattern.size(); ++i) {
        const QString &part = pattern.at(i);
        const QString &segment = segments.at(i);
        if (isParameter(part)) {
            if (segment.isEmpty()) return std::nullopt;
            // Decoding happens per segment, after the split, so an id written a%2Fb arrives as a/b
            // without adding a segment. The key is the name without its colon.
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
    // For /a/b against /a/:x the first segments are both fixed, the second decides, and the answer
    // is true; swapped it is false. Patterns of the same shape give false both ways.
    for (int i = 0; i < first.size() && i < second.size(); ++i) {
        const bool firstFixed = !isParameter(first.at(i));
        if (firstFixed != !isParameter(second.at(i))) return firstFixed;
    }
    return false;
}

} // namespace

QString RouteDef::screenFor(const std::optional<Profile> &user) const
{
    // Only a signed-in mentor gets the second screen, and only where one is set; with no user the
    // ordinary screen is shown.
    if (!mentorScreen.isEmpty() && user && user->role == UserRole::mentor) return mentorScreen;
    return screen;
}

const QList<RouteDef> &routeTable()
{
    // Built on the first call and then unchanged, so indexes and references into it stay valid.
    static const QList<RouteDef> table = buildTable();
    return table;
}

bool isPublicPath(const QString &path)
{
    const auto match = matchRoute(path);
    return match && routeTable().at(match->route).isPublic;
}

// Walks the table in order and returns the roles of the first entry that reaches the path, unlike
// matchRoute(), which looks for the most specific pattern. No value means that no entry with roles
// reaches it, which is also the case for a known route without roles such as /profile.
std::optional<QSet<UserRole>> rolesForPath(const QString &path)
{
    const QList<RouteDef> &table = routeTable();
    for (const RouteDef &route : table) {
        if (!route.roles) continue;
        bool reaches = false;
        switch (route.rolesReach) {
        case RoleReach::route:
            reaches = matchesPattern(route.path, path);
            break;
        case RoleReach::below:
            reaches = matchesPattern(route.path, path)
                || path.startsWith(route.path + QLatin1Char('/'));
            break;
        case RoleReach::prefix:
            reaches = path.startsWith(route.path);
            break;
        }
        if (reaches) return route.roles;
    }
    return std::nullopt;
}

std::optional<QString> ParsedLocation::queryValue(const QString &key) const
{
    // Keeps a missing key apart from an empty value: ?from= gives an empty text, no from at all
    // gives none.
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
    // The path is kept encoded so that an escaped slash is not taken for a separator when it is
    // split. An empty location becomes "/"; scheme, host and fragment are dropped.
    parsed.path = url.path(QUrl::FullyEncoded);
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
        // A later match replaces the best one only when it has a fixed segment earlier; on a tie
        // the route added first stays.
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
    // Follows the parent indexes up to -1 and puts each in front, so the top-level route comes
    // first: for the chat route it is sessions, session, chat. A parent is added before its
    // children, so the walk ends.
    for (int index = route; index >= 0; index = routeTable().at(index).parent)
        chain.prepend(index);
    return chain;
}

QString filledPath(const RouteDef &route, const QVariantMap &pathParams)
{
    QStringList parts = segmentsOf(route.path);
    for (QString &part : parts) {
        // A slash inside a value is escaped too, so it cannot split the segment. A parameter
        // missing from the map leaves an empty segment, which matchSegments() would refuse.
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
    // Takes just the names in this route's own pattern, so an ancestor of the matched route gets
    // no parameter of a deeper one.
    for (const QString &part : segmentsOf(route.path))
        if (isParameter(part)) params.insert(part.mid(1), match.pathParams.value(part.mid(1)));
    for (const QString &key : route.queryKeys) {
        const auto value = location.queryValue(key);
        if (!value) continue;
        if (key == QStringLiteral("at")) {
            // A time is rewritten as UTC text; one that does not parse is left out, as if the key
            // were missing.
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
