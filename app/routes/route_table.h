// Every location the application knows, one row each: the page it shows, its parameters, its
// entrance, whether it sits inside the signed-in shell, who may open it and the destination
// it is in the shell's rail and bar; plus reading locations.
#pragma once

#include "instant.h"
#include "models_core.h"
#include "routes/transitions.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <QVariantMap>
#include <optional>

// The navigator a page is placed on: the root one covers the whole window, the shell's one
// sits inside the frame with the navigation rail or bar.
enum class Navigator { root, shell };

// Every route by name, one each, in the table's order. Links are made from these names (see
// `paths.h`), so a link follows its route wherever the table moves it.
enum class RouteName {
    landing,
    login,
    registration,
    forgotPassword,
    resetPassword,
    consent,
    home,
    mentors,
    mentorProfile,
    requestSession,
    sessions,
    session,
    sessionChat,
    sessionCall,
    sessionFeedback,
    evidence,
    notifications,
    profile,
    availability,
    mentees,
    menteeProgress,
    adminOverview,
    adminPending,
    adminEngagement,
    engagementMentee,
    adminUsers,
    adminUser,
    adminSessions,
    adminSession,
    adminDomains,
    organisations,
    organisation,
    cohort, // the last: a name added after it moves kRouteCount along
};
constexpr int kRouteCount = int(RouteName::cohort) + 1;

using Roles = QSet<UserRole>;

// How far a route's roles reach. The guard reads every path, unknown ones too, so a route may
// keep the paths around its own for its roles. Reach goes by whole segments: "/mentees" never
// reaches "/menteesX".
enum class RoleReach {
    route, // the route's own locations
    below, // those and every path under the route's path ("/mentees/..."), not "/menteesX"
};

// Which users of a role a destination is offered to: the mentees whose home is an
// organisation's page (or the organisations list) have that in place of their own home.
enum class HomeKind { any, own, organisation };

// A route's destination in the shell's rail and bottom bar, for the users of one role.
struct RailItem
{
    UserRole role = UserRole::mentee;
    int order = 0; // its place among the role's destinations
    QString label;
    QString icon; // the outlined form's name; the filled form adds "-fill"
    HomeKind home = HomeKind::any;
};

// What a route parameter holds, and so the type of the page's property of that name: text
// (a QML `string`) or a time (a QML `date`).
enum class ParamType { text, time };

// One value a route hands its page, named as the page's `required property`.
struct RouteParam
{
    QString name;
    ParamType type = ParamType::text;

    bool operator==(const RouteParam &other) const = default;
};

struct RouteDef
{
    RouteName name = RouteName::landing;
    QString path; // the full pattern, ":name" segments being parameters
    QString screen; // QML type name of the page
    PageMotion motion = PageMotion::tab;
    Navigator navigator = Navigator::shell;
    int parent = -1; // index of the parent route, whose pages lie beneath this one
    QList<RouteParam> queryParams; // query values handed to the screen
    QString mentorScreen; // when set, the screen a signed-in mentor sees instead (the home)
    bool isPublic = false; // open to visitors; the guard sends a signed-in user on from it
    // The signed-in roles that may open it; a child has its parent's.
    Roles roles;
    RoleReach rolesReach = RoleReach::route;
    QList<RailItem> railItems;

    QString screenFor(const std::optional<Profile> &user) const;
    // The keys of the query values handed to the screen.
    QStringList queryKeys() const;
    // What the page is given: the parameters of its pattern (text), then its query values.
    QList<RouteParam> pageParameters() const;
};

// In declaration order: the routes outside the shell, then the shell's, each top-level route
// followed by its children.
const QList<RouteDef> &routeTable();
// The route of that name.
const RouteDef &routeNamed(RouteName name);

// The location matches a public route: "/", "/login", "/register", "/forgot-password",
// "/reset-password"; "/consent" is not public.
bool isPublicPath(const QString &path);

// The roles allowed on a path: those of the first route whose roles reach it; none when no
// route reaches it (a location no page has, which every signed-in user may be shown).
std::optional<Roles> rolesForPath(const QString &path);

// A location as the router and the guard read it. The path stays percent-encoded (an encoded
// "/" inside a segment is not a separator), so the guard's role reach and the route
// matching see the very same text.
struct ParsedLocation
{
    QString path; // "/" for an empty path
    QUrlQuery query;

    // The decoded value of a query key, or none when the key is missing.
    std::optional<QString> queryValue(const QString &key) const;
    // Path, then "?" and the encoded query when there is one.
    QString location() const;
};
ParsedLocation parseLocation(const QString &location);

struct RouteMatch
{
    int route = -1; // index in routeTable()
    QVariantMap pathParams; // decoded parameter values by name
};
// The route whose pattern matches every segment exactly (case included), parameters matching
// one non-empty segment. Of several, the one with a fixed segment where the others have a
// parameter, at the first segment where they differ ("/mentees/report" before
// "/mentees/:id", in any order); the earlier one when they match alike.
std::optional<RouteMatch> matchRoute(const QList<RouteDef> &table, const QString &path);
// In routeTable().
std::optional<RouteMatch> matchRoute(const QString &path);

// The route's ancestors and the route itself, parents first.
QList<int> routeChain(int route);

// The route's own location for the given parameters: its pattern with the parameters
// filled in (encoded), no query. Pages are keyed by it.
QString filledPath(const RouteDef &route, const QVariantMap &pathParams);

// The parameters one page of a chain is given: the path parameters of its own pattern and the
// route's query keys present in the location. A time is kept only when it reads as an
// ISO-8601 date and time, then as its UTC text.
QVariantMap pageParams(
    const RouteDef &route, const RouteMatch &match, const ParsedLocation &location);

// The `at` query value as an instant, or none when missing or not readable.
std::optional<Instant> atQueryValue(const std::optional<QString> &text);

// The page's properties from the parameters `pageParams` gave it: every one of the route's
// page parameters, typed; text missing is empty, a time missing (or not readable) invalid.
QVariantMap pageProperties(const RouteDef &route, const QVariantMap &params);
