// The links of the application against its route table: every link the path builder makes
// opens the route it is named after with the parameters it was given, every route has a
// builder, every route names its roles, and a page's back path is its parent route's location.
#include "navigation/path_builder.h"
#include "routes/paths.h"
#include "routes/route_table.h"

#include <QSet>
#include <QTest>

// Lets a RouteName travel in a QVariant, as the "route" test column requires. It must stand before
// the first use of that column type.
Q_DECLARE_METATYPE(RouteName)

namespace {

// One link as a page makes it, and the route and parameters it must open.
struct LinkCase
{
    // Becomes the tag of the data row, which is how a failing link is named in the test output.
    const char *name;
    QString location;
    RouteName route;
    // Path parameters only, with their values decoded. What a link carries in its query is checked
    // elsewhere.
    QVariantMap params;
};

// Ids as the demo data has them, and one that needs encoding.
const QString kId = QStringLiteral("5e500000-0000-4000-8000-000000000001");
// Differs from kId so that a route with two parameters fails if its builder swaps them.
const QString kOther = QStringLiteral("c0400000-0000-4000-8000-000000000002");
// Left unencoded, the slash would start another path segment and the question mark would start the
// query, so the id would be cut apart when the link is parsed.
const QString kOdd = QStringLiteral("a b/c?d");

// Builds the parameters of a route that has a single one in its path.
QVariantMap one(const char *name, const QString &value)
{
    return { { QString::fromLatin1(name), value } };
}

// The one list behind both everyLinkOpensItsRoute() and everyRouteHasALink(): a new route needs a
// row here or the latter fails. Some routes appear more than once, because a query or an encoded
// id must not change which route opens.
QList<LinkCase> linkCases()
{
    using R = RouteName;
    const QVariantMap none;
    return {
        { "landing", Paths::landing(), R::landing, none },
        { "login", Paths::login(), R::login, none },
        { "login with a target", Paths::loginFrom(Paths::session(kId) + QStringLiteral("?a=1")),
            R::login, none },
        { "registration", Paths::registration(), R::registration, none },
        { "forgot password", Paths::forgotPassword(), R::forgotPassword, none },
        { "reset password", Paths::resetPassword(), R::resetPassword, none },
        { "consent", Paths::consent(), R::consent, none },
        { "home", Paths::home(), R::home, none },
        { "mentors", Paths::mentors(), R::mentors, none },
        { "mentors in a domain", Paths::mentorsInDomain(kOdd), R::mentors, none },
        { "mentor profile", Paths::mentorProfile(kId), R::mentorProfile, one("mentorId", kId) },
        { "mentor profile, encoded id", Paths::mentorProfile(kOdd), R::mentorProfile,
            one("mentorId", kOdd) },
        { "request session", Paths::requestSession(kId), R::requestSession, one("mentorId", kId) },
        { "request session at a time",
            Paths::requestSessionAt(kId, QStringLiteral("2026-03-02T08:00:00.000Z")),
            R::requestSession, one("mentorId", kId) },
        { "sessions", Paths::sessions(), R::sessions, none },
        { "session", Paths::session(kId), R::session, one("sessionId", kId) },
        { "session chat", Paths::sessionChat(kId), R::sessionChat, one("sessionId", kId) },
        { "session call", Paths::sessionCall(kId), R::sessionCall, one("sessionId", kId) },
        { "session feedback", Paths::sessionFeedback(kOdd), R::sessionFeedback,
            one("sessionId", kOdd) },
        { "evidence", Paths::evidence(kId, kOther), R::evidence,
            { { QStringLiteral("cohortId"), kId }, { QStringLiteral("menteeId"), kOther } } },
        { "notifications", Paths::notifications(), R::notifications, none },
        { "profile", Paths::profile(), R::profile, none },
        { "availability", Paths::availability(), R::availability, none },
        { "mentees", Paths::mentees(), R::mentees, none },
        { "mentee progress", Paths::menteeProgress(kId), R::menteeProgress, one("menteeId", kId) },
        { "admin overview", Paths::adminOverview(), R::adminOverview, none },
        { "admin pending", Paths::adminPending(), R::adminPending, none },
        { "admin engagement", Paths::adminEngagement(), R::adminEngagement, none },
        { "engagement mentee", Paths::engagementMentee(kId), R::engagementMentee,
            one("menteeId", kId) },
        { "admin users", Paths::adminUsers(), R::adminUsers, none },
        { "admin user", Paths::adminUser(kId), R::adminUser, one("userId", kId) },
        { "admin sessions", Paths::adminSessions(), R::adminSessions, none },
        { "admin session", Paths::adminSession(kId), R::adminSession, one("sessionId", kId) },
        { "admin domains", Paths::adminDomains(), R::adminDomains, none },
        { "organisations", Paths::organisations(), R::organisations, none },
        { "organisation", Paths::organisation(kId), R::organisation,
            { { QStringLiteral("orgId"), kId } } },
        { "cohort", Paths::cohort(kId, kOther), R::cohort,
            { { QStringLiteral("orgId"), kId }, { QStringLiteral("cohortId"), kOther } } },
    };
}

} // namespace

// Checks the builders, the parser and the route table against each other without loading a page.
// The tests share no state, so they can run in any order or alone.
class RouteLinksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyLinkOpensItsRoute_data();
    void everyLinkOpensItsRoute();
    void linksKeepTheirQuery_data();
    void linksKeepTheirQuery();
    void everyRouteHasALink();
    void everyRouteIsNamedOnceInOrder();
    void everyRouteNamesItsRoles();
    void backPathIsTheParentRoute_data();
    void backPathIsTheParentRoute();
};

void RouteLinksTest::everyLinkOpensItsRoute_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<RouteName>("route");
    QTest::addColumn<QVariantMap>("params");
    for (const LinkCase &link : linkCases())
        QTest::newRow(link.name) << link.location << link.route << link.params;
}

// Takes each link the way back: split it into path and query, match the path, then compare the
// route and parameters found with those the builder was meant to encode.
void RouteLinksTest::everyLinkOpensItsRoute()
{
    QFETCH(QString, location);
    QFETCH(RouteName, route);
    QFETCH(QVariantMap, params);
    const ParsedLocation parsed = parseLocation(location);
    const auto match = matchRoute(parsed.path);
    // Stops the row here when nothing matches, as the lines below read through the match.
    QVERIFY2(match, qPrintable(location + QStringLiteral(" matches no route")));
    // The match gives a position in the table and the row gives a name; both are turned into the
    // route's path so that they can be compared.
    QCOMPARE(routeTable().at(match->route).path, routeNamed(route).path);
    // Values come back decoded: the link made from "a b/c?d" must yield exactly that text, not its
    // encoded form.
    QCOMPARE(match->pathParams, params);
    // Each key in the link must be one the route declares, such as "at" for a requested time. A
    // link without a query passes with no round of the loop.
    for (const auto &[key, value] : parsed.query.queryItems())
        QVERIFY2(routeNamed(route).queryKeys().contains(key), qPrintable(key));
}

void RouteLinksTest::linksKeepTheirQuery_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // A target with its own query is the hard case. Unless it is encoded as a whole, its "&" would
    // end the "from" value after "a=1" and turn "b" into a parameter of the sign-in link. It must
    // come back unchanged, with "%20" still in it.
    const QString target = Paths::session(kId) + QStringLiteral("?a=1&b=x%20y");
    QTest::newRow("sign-in target") << Paths::loginFrom(target) << "from" << target;
    QTest::newRow("domain") << Paths::mentorsInDomain(kOdd) << "domain" << kOdd;
    QTest::newRow("time") << Paths::requestSessionAt(kId, QStringLiteral("2026-03-02T08:00:00Z"))
                          << "at"
                          << "2026-03-02T08:00:00Z";
}

void RouteLinksTest::linksKeepTheirQuery()
{
    QFETCH(QString, location);
    QFETCH(QString, key);
    QFETCH(QString, value);
    // Compared as an optional, so a missing key fails as "no value" and is not mistaken for an
    // empty one.
    QCOMPARE(parseLocation(location).queryValue(key), std::optional(value));
}

// A route added to the table without a builder leaves its pages without links.
void RouteLinksTest::everyRouteHasALink()
{
    // Collects the paths of the routes that were reached, so several links to one route count
    // once.
    QSet<QString> linked;
    // A link that matches nothing is passed over here; everyLinkOpensItsRoute() reports it by
    // name.
    for (const LinkCase &link : linkCases())
        if (const auto match = matchRoute(parseLocation(link.location).path))
            linked.insert(routeTable().at(match->route).path);
    for (const RouteDef &route : routeTable())
        QVERIFY2(linked.contains(route.path), qPrintable(route.path));
}

// Each name's number must equal its position. With the size fixed at kRouteCount, that leaves no
// room for a missing, repeated or misplaced name: a swap of two entries already fails at the first
// of them.
void RouteLinksTest::everyRouteIsNamedOnceInOrder()
{
    QCOMPARE(routeTable().size(), kRouteCount);
    for (int index = 0; index < routeTable().size(); ++index)
        QCOMPARE(int(routeTable().at(index).name), index);
}

// No route is open to every signed-in role by leaving its roles out.
void RouteLinksTest::everyRouteNamesItsRoles()
{
    // This covers pages for signed-out visitors too: landing and login must list their roles like
    // the rest.
    for (const RouteDef &route : routeTable())
        QVERIFY2(!route.roles.isEmpty(), qPrintable(route.path));
}

// Each row gives a screen, the parameters it was opened with and the location its back path should
// be. Parameters that the parent also needs are carried over: chat leads back to the same session.
void RouteLinksTest::backPathIsTheParentRoute_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("backPath");
    const QVariantMap session = one("sessionId", kId);
    QTest::newRow("session") << "SessionDetailScreen" << session << Paths::sessions();
    QTest::newRow("chat") << "ChatScreen" << session << Paths::session(kId);
    QTest::newRow("call") << "CallScreen" << session << Paths::session(kId);
    // The odd id checks that the parent's location is encoded anew from the decoded parameter.
    QTest::newRow("feedback") << "FeedbackScreen" << one("sessionId", kOdd) << Paths::session(kOdd);
    const QVariantMap mentor = one("mentorId", kId);
    QTest::newRow("mentor profile") << "MentorProfileScreen" << mentor << Paths::mentors();
    // The parent is the nearest route above, so a request leads back to that mentor's profile and
    // not to the list of mentors.
    QTest::newRow("request") << "RequestSessionScreen" << mentor << Paths::mentorProfile(kId);
    QTest::newRow("admin user") << "AdminUserDetailScreen" << one("userId", kId)
                                << Paths::adminUsers();
    QTest::newRow("admin session")
        << "AdminSessionDetailScreen" << session << Paths::adminSessions();
    // No table parent: a top-level route, a screen of two routes, a screen of none.
    QTest::newRow("top-level") << "SessionsScreen" << session << QString();
    // With two routes for one screen the name alone does not settle the parent, so the answer is
    // empty rather than one of the two.
    QTest::newRow("two routes") << "MenteeProgressScreen" << session << QString();
    QTest::newRow("no route") << "NoSuchScreen" << session << QString();
}

void RouteLinksTest::backPathIsTheParentRoute()
{
    QFETCH(QString, screen);
    QFETCH(QVariantMap, params);
    QFETCH(QString, backPath);
    // A fresh builder is used for each row, so the answer rests on the screen and its parameters
    // and not on pages visited before.
    QCOMPARE(PathBuilder().parentOf(screen, params), backPath);
}

// No window or GUI platform is needed here, so a core application is enough.
QTEST_GUILESS_MAIN(RouteLinksTest)
#include "tst_route_links.moc"
