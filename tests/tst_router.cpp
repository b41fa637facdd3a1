// The router: page chains parents first, keys kept across navigations, the call page above
// the shell, the not-found page, back and pop, query parameters and the guard on every change
// of the signed-in user.
#include "core/auth_state.h"
#include "navigation/app_router.h"
#include "support/fake_repository.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

namespace {

// The id every person() gets unless a test passes its own, so two profiles made with the defaults
// are the same person in another state. The organisation id below ends up in an expected location,
// because a user with an organisation is sent to that organisation's page.
const QString kUserId = QStringLiteral("a1000000-0000-4000-7000-000000000001");
const QString kOrgOne = QStringLiteral("0a100000-0000-4000-7000-000000000001");

// Consent counts as given unless a test says otherwise, because the guard holds a user without
// consent on the consent page and hardly any route could then be reached.
Profile person(UserRole role, bool consented = true, const QString &id = kUserId)
{
    return FakeRepository::profile(id, role, {}, consented);
}

// Data rows carry the user as text, which also makes the row's name readable; this turns the text
// into a profile, or into nullopt for nobody signed in. A new kind needs its own line above the
// assertion, since whatever falls through is returned as signed out.
std::optional<Profile> userOfKind(const QString &kind)
{
    if (kind == QStringLiteral("mentee")) return person(UserRole::mentee);
    if (kind == QStringLiteral("mentor")) return person(UserRole::mentor);
    if (kind == QStringLiteral("admin")) return person(UserRole::admin);
    if (kind == QStringLiteral("mentee without consent")) return person(UserRole::mentee, false);
    Q_ASSERT(kind == QStringLiteral("signed out"));
    return std::nullopt;
}

// A router over a scripted repository whose organisation look-up answers at once with none.
struct RouterFixture
{
    // The order in here matters. The repository gets its scripted answer and its user first, since
    // the router applies the guard to the initial location while it is being built: a test may
    // read location() straight after construction. A user set later would not count for that first
    // decision.
    explicit RouterFixture(const std::optional<Profile> &user = std::nullopt,
        const QString &initial = QStringLiteral("/"))
    {
        // An empty answer means a user without organisations, for whom the home location stays
        // "/home". With an organisation in it, a mentee would land on "/organisations/<id>"
        // instead.
        repository.scripts.myOrganisations.answer({});
        repository.setCurrentUser(user);
        auth = std::make_unique<AuthState>(&repository);
        router = std::make_unique<Router>(auth.get(), initial);
    }

    QStringList rootScreens() const { return screens(router->rootPageEntries()); }
    QStringList shellScreens() const { return screens(router->shellPageEntries()); }
    QStringList shellKeys() const { return keys(router->shellPageEntries()); }
    // The page in front: the last root page, or the last shell page where the root ends in the
    // shell frame. At "/sessions/s1" the root is just AppShell, so it is SessionDetailScreen; at
    // "/sessions/s1/call" the root ends in CallScreen, which is returned though the shell has
    // pages too. The result is a reference into the router's list: read it at once and do not hold
    // it across a navigation.
    const PageEntry &top() const
    {
        const auto &root = router->rootPageEntries();
        if (root.last().key == Router::shellKey()) return router->shellPageEntries().last();
        return root.last();
    }

    // Order is kept, so a comparison with the result checks which page lies beneath which, not
    // just which pages are there.
    static QStringList screens(const QList<PageEntry> &pages)
    {
        QStringList list;
        for (const PageEntry &page : pages)
            list.append(page.screen);
        return list;
    }
    static QStringList keys(const QList<PageEntry> &pages)
    {
        QStringList list;
        for (const PageEntry &page : pages)
            list.append(page.key);
        return list;
    }

    // Declared in the order of dependence. Members are destroyed in reverse, so the router goes
    // before the AuthState it points to, and that before the repository it points to.
    FakeRepository repository;
    std::unique_ptr<AuthState> auth;
    std::unique_ptr<Router> router;
};

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills a table, and the slot of
// the same name without the ending then runs once per row. Tests that need a router build their
// own fixture, so no page, key or user carries over from one test or row to the next.
class RouterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsOnTheLandingPage();
    void startsWhereTheGuardSendsTheInitialLocation();
    void buildsPageChainsParentsFirst_data();
    void buildsPageChainsParentsFirst();
    void homeScreenFollowsTheRole();
    void handsPathParametersDecoded();
    void fixedSegmentWinsOverAParameter_data();
    void fixedSegmentWinsOverAParameter();
    void handsQueryValues_data();
    void handsQueryValues();
    void handsThePageTypedProperties_data();
    void handsThePageTypedProperties();
    void exposesPagesAsMapsForQml();
    void unknownLocationShowsTheNotFoundPage_data();
    void unknownLocationShowsTheNotFoundPage();
    void keepsPagesByKeyAcrossGo();
    void listBeneathKeepsItsFilterUntilTheLocationGivesAnother();
    void goingToTheSameLocationAsksThePageAgain();
    void pushStacksAPageAndPopGoesBack();
    void pushingTheSameLocationTwiceMakesTwoPages();
    void pushedCallPageCoversTheShell();
    void pushedPublicPageStacksOnTheRoot();
    void pushOfARedirectedLocationGoesWhereTheGuardSays();
    void pushOfAShellPageOverARootPageGoesThere();
    void pushOfAnUnknownLocationStacksTheNotFoundPage();
    void popWithNothingBeneathDoesNothing();
    void backPopsOrGoesToTheFallback_data();
    void backPopsOrGoesToTheFallback();
    void popRunsTheGuardOnThePageBeneath();
    void signInFollowsTheSignInTarget_data();
    void signInFollowsTheSignInTarget();
    void signInWaitsForTheOrganisationLookUp();
    void signOutSendsToTheSignInPageWithTheLocation();
    void registrationHoldKeepsTheRegisterPage();
    void roleChangeOnTheSameLocationRemakesTheHomePage();
    void disposedRouterIgnoresTheAuthState();
};

// A signed-out user has no shell at all, not an empty frame: the landing page is the single root
// page. With one page there is nothing to go back to, hence canPop() is false.
void RouterTest::startsOnTheLandingPage()
{
    RouterFixture f;
    QCOMPARE(f.router->location(), QStringLiteral("/"));
    QCOMPARE(f.router->path(), QStringLiteral("/"));
    QCOMPARE(f.rootScreens(), QStringList { QStringLiteral("LandingScreen") });
    QCOMPARE(f.shellScreens(), QStringList());
    QVERIFY(!f.router->shellVisible());
    QVERIFY(!f.router->canPop());
}

// The requested location is not lost in the redirect: it travels in "from", percent-encoded so
// that its slashes stay inside the query value, and reaches the page decoded. "/sessions/s1"
// becomes "%2Fsessions%2Fs1" in the location and "/sessions/s1" again in the parameters.
void RouterTest::startsWhereTheGuardSendsTheInitialLocation()
{
    RouterFixture f(std::nullopt, QStringLiteral("/sessions/s1"));
    QCOMPARE(f.router->location(), QStringLiteral("/login?from=%2Fsessions%2Fs1"));
    QCOMPARE(f.rootScreens(), QStringList { QStringLiteral("LoginScreen") });
    QCOMPARE(f.top().params,
        (QVariantMap { { QStringLiteral("from"), QStringLiteral("/sessions/s1") } }));
}

// One row is a user, a location that user may open, and the pages expected on the root and in the
// shell, the deepest last. The guard must let the user in, since the test also expects the
// location to stay as given.
void RouterTest::buildsPageChainsParentsFirst_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("root");
    QTest::addColumn<QStringList>("shell");
    QTest::addColumn<QStringList>("shellKeys");
    QTest::addColumn<QStringList>("motions"); // of the root pages after the shell, then the shell's

    const QString shellFrame = QStringLiteral("AppShell");
    // The row's name is made of the user and the location, as in "mentee on /home", so a pair
    // should appear once only to keep the names distinct.
    const auto row
        = [](const char *user, const char *location, const QStringList &root,
              const QStringList &shell, const QStringList &keys, const QStringList &motions) {
              QTest::addRow("%s on %s", user, location)
                  << QString::fromLatin1(user) << QString::fromLatin1(location) << root << shell
                  << keys << motions;
          };

    // Pages outside the shell: each stands alone on the root, so the shell columns are empty and
    // the motions column has a single entry.
    row("signed out", "/", { "LandingScreen" }, {}, {}, { "tab" });
    row("signed out", "/login", { "LoginScreen" }, {}, {}, { "detail" });
    row("signed out", "/register", { "RegisterScreen" }, {}, {}, { "detail" });
    row("signed out", "/forgot-password", { "ForgotPasswordScreen" }, {}, {}, { "detail" });
    row("signed out", "/reset-password", { "ResetPasswordScreen" }, {}, {}, { "detail" });
    // This page needs its own kind of user, signed in but without consent, and is still shown
    // without the shell.
    row("mentee without consent", "/consent", { "ConsentScreen" }, {}, {}, { "detail" });

    row("mentee", "/home", { shellFrame }, { "MenteeHomeScreen" }, { "/home" }, { "tab" });
    row("mentee", "/mentors", { shellFrame }, { "DiscoverScreen" }, { "/mentors" }, { "tab" });
    // Three pages from one location: each ancestor that is a route of its own adds a page, keyed
    // by its part of the path. The motion belongs to the page and not to the depth: the list is a
    // tab, the profile a detail and the request form a task.
    row("mentee", "/mentors/m1/request", { shellFrame },
        { "DiscoverScreen", "MentorProfileScreen", "RequestSessionScreen" },
        { "/mentors", "/mentors/m1", "/mentors/m1/request" }, { "tab", "detail", "task" });
    row("mentee", "/sessions/s1", { shellFrame }, { "SessionsScreen", "SessionDetailScreen" },
        { "/sessions", "/sessions/s1" }, { "tab", "detail" });
    row("mentee", "/sessions/s1/chat", { shellFrame },
        { "SessionsScreen", "SessionDetailScreen", "ChatScreen" },
        { "/sessions", "/sessions/s1", "/sessions/s1/chat" }, { "tab", "detail", "task" });
    // The call page lies on the root above the shell, while its parents stay in the shell beneath.
    // So the keys cover only the two shell pages, and the motions start with the call page's
    // "task", then go on with "tab" and "detail" from the shell.
    row("mentor", "/sessions/s1/call", { shellFrame, "CallScreen" },
        { "SessionsScreen", "SessionDetailScreen" }, { "/sessions", "/sessions/s1" },
        { "task", "tab", "detail" });
    row("mentee", "/sessions/s1/feedback", { shellFrame },
        { "SessionsScreen", "SessionDetailScreen", "FeedbackScreen" },
        { "/sessions", "/sessions/s1", "/sessions/s1/feedback" }, { "tab", "detail", "task" });
    // A long path need not mean a long chain: neither "/cohorts" nor "/cohorts/c1" adds a page
    // here, so the evidence page is the first in the shell and still has the motion of a detail.
    row("mentee", "/cohorts/c1/evidence/m1", { shellFrame }, { "EvidenceScreen" },
        { "/cohorts/c1/evidence/m1" }, { "detail" });
    row("mentee", "/notifications", { shellFrame }, { "NotificationsScreen" }, { "/notifications" },
        { "tab" });
    row("admin", "/profile", { shellFrame }, { "ProfileScreen" }, { "/profile" }, { "tab" });
    row("mentor", "/availability", { shellFrame }, { "AvailabilityScreen" }, { "/availability" },
        { "tab" });
    row("mentor", "/mentees/x", { shellFrame }, { "MenteesScreen", "MenteeProgressScreen" },
        { "/mentees", "/mentees/x" }, { "tab", "detail" });
    row("admin", "/admin", { shellFrame }, { "AdminOverviewScreen" }, { "/admin" }, { "tab" });
    row("admin", "/admin/pending", { shellFrame }, { "AdminPendingScreen" }, { "/admin/pending" },
        { "tab" });
    // The same screen as at "/mentees/x", but over the admin's list: the chain follows the path,
    // so going back leads to the list the admin came from.
    row("admin", "/admin/engagement/mentees/x", { shellFrame },
        { "AdminEngagementScreen", "MenteeProgressScreen" },
        { "/admin/engagement", "/admin/engagement/mentees/x" }, { "tab", "detail" });
    row("admin", "/admin/users/u1", { shellFrame }, { "AdminUsersScreen", "AdminUserDetailScreen" },
        { "/admin/users", "/admin/users/u1" }, { "tab", "detail" });
    row("admin", "/admin/sessions/s1", { shellFrame },
        { "AdminSessionsScreen", "AdminSessionDetailScreen" },
        { "/admin/sessions", "/admin/sessions/s1" }, { "tab", "detail" });
    row("admin", "/admin/domains", { shellFrame }, { "AdminDomainsScreen" }, { "/admin/domains" },
        { "tab" });
    row("mentee", "/organisations/o1/cohorts/c1", { shellFrame },
        { "OrganisationsScreen", "OrganisationDetailScreen", "CohortDetailScreen" },
        { "/organisations", "/organisations/o1", "/organisations/o1/cohorts/c1" },
        { "tab", "detail", "detail" });
}

// The router starts at "/" and then goes to the row's location, so the chain is built by a
// navigation and not by the constructor.
void RouterTest::buildsPageChainsParentsFirst()
{
    QFETCH(QString, user);
    QFETCH(QString, location);
    QFETCH(QStringList, root);
    QFETCH(QStringList, shell);
    QFETCH(QStringList, shellKeys);
    QFETCH(QStringList, motions);

    RouterFixture f(userOfKind(user));
    f.router->go(location);
    QCOMPARE(f.router->location(), location);
    QCOMPARE(f.rootScreens(), root);
    QCOMPARE(f.shellScreens(), shell);
    QCOMPARE(f.shellKeys(), shellKeys);
    QCOMPARE(f.router->shellVisible(), !shell.isEmpty());

    // The root pages are read first, then the shell's, in the order the data column uses. The
    // frame is left out, since its motion is the same for every row and would only repeat itself
    // there.
    QStringList actualMotions;
    for (const PageEntry &page : f.router->rootPageEntries())
        if (page.key != Router::shellKey()) actualMotions.append(enumName(page.motion));
    for (const PageEntry &page : f.router->shellPageEntries())
        actualMotions.append(enumName(page.motion));
    QCOMPARE(actualMotions, motions);

    // The frame is the first root page even when a call page covers it. Its "path" parameter is
    // the full location shown, so on "/sessions/s1/call" it names the call, not the last page
    // inside the shell.
    if (!shell.isEmpty()) {
        const PageEntry &frame = f.router->rootPageEntries().first();
        QCOMPARE(frame.key, QStringLiteral("shell"));
        QCOMPARE(frame.params, (QVariantMap { { QStringLiteral("path"), location } }));
    }
}

// One location, two screens: the route is the same and the role picks the page. Two separate
// routers are used here; the change of role under a live router has a test of its own further
// down.
void RouterTest::homeScreenFollowsTheRole()
{
    RouterFixture mentor(person(UserRole::mentor), QStringLiteral("/home"));
    QCOMPARE(mentor.shellScreens(), QStringList { QStringLiteral("MentorHomeScreen") });
    RouterFixture mentee(person(UserRole::mentee), QStringLiteral("/home"));
    QCOMPARE(mentee.shellScreens(), QStringList { QStringLiteral("MenteeHomeScreen") });
}

// These tables are made up for the test and have nothing to do with the app's own routes. Most
// patterns come in pairs that both fit the path, so a row shows which one wins and whether the
// declaration order has a say.
void RouterTest::fixedSegmentWinsOverAParameter_data()
{
    QTest::addColumn<QStringList>("patterns"); // the table, in declaration order
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("matched"); // empty: no route
    QTest::addColumn<QVariantMap>("params");
    const QVariantMap none;
    const QStringList menteesFirst { "/mentees/:id", "/mentees/report" };
    const QStringList reportFirst { "/mentees/report", "/mentees/:id" };
    QTest::newRow("fixed route declared after the parameter one")
        << menteesFirst << "/mentees/report"
        << "/mentees/report" << none;
    QTest::newRow("fixed route declared before the parameter one")
        << reportFirst << "/mentees/report"
        << "/mentees/report" << none;
    QTest::newRow("any other segment takes the parameter")
        << menteesFirst << "/mentees/42"
        << "/mentees/:id" << QVariantMap { { QStringLiteral("id"), QStringLiteral("42") } };
    // "Report" is not "report", so the fixed route does not fit and the parameter takes the
    // segment with its capital letter kept.
    QTest::newRow("segments match by case")
        << reportFirst << "/mentees/Report"
        << "/mentees/:id" << QVariantMap { { QStringLiteral("id"), QStringLiteral("Report") } };
    // Fixed segments are compared as they are written, before decoding: "repor%74" differs from
    // "report", though %74 is the letter t. The parameter route takes it, and only then is the
    // value decoded, which gives "report".
    QTest::newRow("an encoded segment is not the fixed one")
        << menteesFirst << "/mentees/repor%74"
        << "/mentees/:id" << QVariantMap { { QStringLiteral("id"), QStringLiteral("report") } };
    QTest::newRow("fixed route beneath a parameter")
        << QStringList { "/sessions/:id/chat", "/sessions/new/chat" } << "/sessions/new/chat"
        << "/sessions/new/chat" << none;
    // Segments weigh from left to right. For "/a/b/c" both patterns agree on "a"; at the second
    // segment "b" is fixed and ":x" is not, so "/a/b/:y" wins, although the other pattern has the
    // fixed "c" at the end. The next row turns the table round and expects the same.
    QTest::newRow("the first segment that differs decides")
        << QStringList { "/a/:x/c", "/a/b/:y" } << "/a/b/c"
        << "/a/b/:y" << QVariantMap { { QStringLiteral("y"), QStringLiteral("c") } };
    QTest::newRow("the first segment that differs decides, in either order")
        << QStringList { "/a/b/:y", "/a/:x/c" } << "/a/b/c"
        << "/a/b/:y" << QVariantMap { { QStringLiteral("y"), QStringLiteral("c") } };
    // Only here does the declaration order decide: both patterns have fixed and parameter segments
    // in the same places, so the first one is taken and the value goes under its name, "x".
    QTest::newRow("routes alike: the earlier")
        << QStringList { "/a/:x", "/a/:y" } << "/a/b"
        << "/a/:x" << QVariantMap { { QStringLiteral("x"), QStringLiteral("b") } };
    QTest::newRow("a longer path is no match") << reportFirst << "/mentees/report/x"
                                               << "" << none;
    QTest::newRow("no fixed route of that name, no parameter route")
        << QStringList { "/mentees/report" } << "/mentees/other"
        << "" << none;
}

// Calls matchRoute() with a table of its own, without router or guard. The match gives an index
// into that table, which is turned back into the pattern for the comparison; no match becomes an
// empty string, as in the "matched" column.
void RouterTest::fixedSegmentWinsOverAParameter()
{
    QFETCH(QStringList, patterns);
    QFETCH(QString, path);
    QFETCH(QString, matched);
    QFETCH(QVariantMap, params);
    QList<RouteDef> table;
    for (const QString &pattern : patterns) {
        RouteDef route;
        route.path = pattern;
        // Every route gets the same screen name, so nothing but the pattern tells the routes
        // apart.
        route.screen = QStringLiteral("Screen");
        table.append(route);
    }
    const std::optional<RouteMatch> match = matchRoute(table, path);
    QCOMPARE(match ? table.at(match->route).path : QString(), matched);
    QCOMPARE(match ? match->pathParams : QVariantMap(), params);
}

// Each page gets the parameters of its own part of the path: the list none, the organisation its
// id, the cohort both ids. Values are decoded but keys are not: "o%201" is handed as "o 1", while
// the key stays "/organisations/o%201".
void RouterTest::handsPathParametersDecoded()
{
    RouterFixture f(person(UserRole::mentee));
    f.router->go(QStringLiteral("/organisations/o%201/cohorts/c1"));
    const auto &pages = f.router->shellPageEntries();
    QCOMPARE(pages.at(0).params, QVariantMap());
    QCOMPARE(
        pages.at(1).params, (QVariantMap { { QStringLiteral("orgId"), QStringLiteral("o 1") } }));
    QCOMPARE(pages.at(2).params,
        (QVariantMap { { QStringLiteral("orgId"), QStringLiteral("o 1") },
            { QStringLiteral("cohortId"), QStringLiteral("c1") } }));
    QCOMPARE(pages.at(1).key, QStringLiteral("/organisations/o%201"));

    // An encoded slash does not split the segment: the path is cut at its real slashes first and
    // "m%2F2" is decoded after that, so the page gets "m/2" as one id.
    f.router->go(QStringLiteral("/cohorts/c1/evidence/m%2F2"));
    QCOMPARE(f.top().params,
        (QVariantMap { { QStringLiteral("cohortId"), QStringLiteral("c1") },
            { QStringLiteral("menteeId"), QStringLiteral("m/2") } }));
}

// The expected maps hold text, as in the page entry's params. A key the page does not know is left
// out, and "at" is rewritten into one UTC form, so that equal times look equal however the
// location spelled them.
void RouterTest::handsQueryValues_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QVariantMap>("params");

    const QString id = QStringLiteral("mentorId");
    const QString m1 = QStringLiteral("m1");
    const QString at = QStringLiteral("at");
    const QString domain = QStringLiteral("domain");
    QTest::newRow("no domain") << "/mentors" << QVariantMap();
    QTest::newRow("domain") << "/mentors?domain=d1"
                            << QVariantMap { { domain, QStringLiteral("d1") } };
    // An empty domain is still handed, unlike a missing one, which leaves no entry at all. An
    // empty "at" further down is treated as unreadable and does not appear.
    QTest::newRow("empty domain") << "/mentors?domain=" << QVariantMap { { domain, QString() } };
    QTest::newRow("encoded domain")
        << "/mentors?domain=a%20b%26c" << QVariantMap { { domain, QStringLiteral("a b&c") } };
    QTest::newRow("other keys are not handed")
        << "/mentors?domain=d1&page=2" << QVariantMap { { domain, QStringLiteral("d1") } };
    QTest::newRow("at in UTC") << "/mentors/m1/request?at=2026-03-10T08:00:00Z"
                               << QVariantMap { { id, m1 },
                                      { at, QStringLiteral("2026-03-10T08:00:00.000Z") } };
    // The plus sign is written as %2B in the query. 10:30 at two hours ahead of UTC is 08:30 UTC,
    // so the offset is gone from the value handed on.
    QTest::newRow("at with an offset")
        << "/mentors/m1/request?at=2026-03-10T10:30:00%2B02:00"
        << QVariantMap { { id, m1 }, { at, QStringLiteral("2026-03-10T08:30:00.000Z") } };
    // Three decimals are the usual form, as in the rows above, but finer digits are not cut: one
    // microsecond stays as ".000001".
    QTest::newRow("at with microseconds")
        << "/mentors/m1/request?at=2026-03-10T08:00:00.000001Z"
        << QVariantMap { { id, m1 }, { at, QStringLiteral("2026-03-10T08:00:00.000001Z") } };
    QTest::newRow("at not readable")
        << "/mentors/m1/request?at=tomorrow" << QVariantMap { { id, m1 } };
    QTest::newRow("at empty") << "/mentors/m1/request?at=" << QVariantMap { { id, m1 } };
    QTest::newRow("no at") << "/mentors/m1/request" << QVariantMap { { id, m1 } };
}

// The parameters may be normalised, but the page's location keeps the text that was asked for:
// with "at=2026-03-10T10:30:00%2B02:00" the parameter reads 08:30 UTC and the location still reads
// 10:30.
void RouterTest::handsQueryValues()
{
    QFETCH(QString, location);
    QFETCH(QVariantMap, params);

    RouterFixture f(person(UserRole::mentee));
    f.router->go(location);
    QCOMPARE(f.top().params, params);
    QCOMPARE(f.top().location, location);
}

// The same locations seen from the QML side. Here "at" is a QDateTime and not text, and a
// parameter the location lacks is present with an empty or invalid value, where the params map has
// no entry.
void RouterTest::handsThePageTypedProperties_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QVariantMap>("properties");

    const QString mentor = QStringLiteral("mentorId");
    const QString m1 = QStringLiteral("m1");
    const QString at = QStringLiteral("at");
    // A default-made QDateTime is invalid; it stands for both a missing and an unreadable time,
    // which the page therefore cannot tell apart.
    const QDateTime none;
    QTest::newRow("at in UTC") << "/mentors/m1/request?at=2026-03-10T08:00:00Z"
                               << QVariantMap { { mentor, m1 },
                                      { at, QDateTime(QDate(2026, 3, 10), QTime(8, 0), Qt::UTC) } };
    QTest::newRow("at with an offset")
        << "/mentors/m1/request?at=2026-03-10T10:30:00%2B02:00"
        << QVariantMap { { mentor, m1 },
               { at, QDateTime(QDate(2026, 3, 10), QTime(8, 30), Qt::UTC) } };
    QTest::newRow("at not readable")
        << "/mentors/m1/request?at=tomorrow" << QVariantMap { { mentor, m1 }, { at, none } };
    QTest::newRow("no at") << "/mentors/m1/request" << QVariantMap { { mentor, m1 }, { at, none } };
    QTest::newRow("no domain") << "/mentors"
                               << QVariantMap { { QStringLiteral("domain"), QString() } };
    QTest::newRow("two ids") << "/cohorts/c1/evidence/m%2F2"
                             << QVariantMap { { QStringLiteral("cohortId"), QStringLiteral("c1") },
                                    { QStringLiteral("menteeId"), QStringLiteral("m/2") } };
    QTest::newRow("no parameters") << "/sessions" << QVariantMap();
}

// Every parameter of the route reaches its page typed, a missing one empty or invalid.
void RouterTest::handsThePageTypedProperties()
{
    QFETCH(QString, location);
    QFETCH(QVariantMap, properties);

    RouterFixture f(person(UserRole::mentee));
    f.router->go(location);
    // Takes the last page of the shell, so every row's location must end in a shell page; the maps
    // are what QML receives, with the typed values under "properties".
    const QVariantMap given
        = f.router->shellPages().constLast().toMap().value("properties").toMap();
    QCOMPARE(given, properties);
    // The types are checked separately, because QVariant can call two values of different types
    // equal, such as an int 1 and a double 1.0.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        QCOMPARE(given.value(it.key()).metaType(), it.value().metaType());
}

// A navigation is announced once as a whole: going to the call changes both the root and the shell
// pages, yet each signal comes a single time, so QML does not see a half-built state.
void RouterTest::exposesPagesAsMapsForQml()
{
    RouterFixture f(person(UserRole::mentee));
    // The spies are attached after the fixture is built, so they count only what go() emits and
    // not the start.
    QSignalSpy pages(f.router.get(), &Router::pagesChanged);
    QSignalSpy location(f.router.get(), &Router::locationChanged);
    f.router->go(QStringLiteral("/sessions/s1/call"));
    QCOMPARE(pages.count(), 1);
    QCOMPARE(location.count(), 1);

    const QVariantList root = f.router->rootPages();
    QCOMPARE(root.size(), 2);
    // Each page asked for gets a visit number of its own; the shell frame is never asked for.
    QVariantMap frame = root.at(0).toMap();
    // The visit number depends on how many pages were asked for before, so it is taken out of both
    // maps first; what remains can be compared as a whole, which also catches an entry too many.
    QVariantMap call = root.at(1).toMap();
    QCOMPARE(frame.take(QStringLiteral("visit")).toInt(), 0);
    QVERIFY(call.take(QStringLiteral("visit")).toInt() > 0);
    // The frame's properties are empty, although its entry has a "path" parameter: that one is for
    // C++ readers of the entry and is not handed on as a property.
    QCOMPARE(frame,
        (QVariantMap { { "key", "shell" }, { "screen", "AppShell" },
            { "properties", QVariantMap() }, { "motion", "tab" }, { "location", QString() } }));
    QCOMPARE(call,
        (QVariantMap { { "key", "/sessions/s1/call" }, { "screen", "CallScreen" },
            { "properties", QVariantMap { { "sessionId", "s1" } } }, { "motion", "task" },
            { "location", "/sessions/s1/call" } }));
    // Pages beneath keep the location of their own part of the path, so the session page says
    // "/sessions/s1" while the router is at the call.
    const QVariantList shell = f.router->shellPages();
    QCOMPARE(shell.size(), 2);
    QCOMPARE(shell.at(0).toMap().value("screen"), QVariant("SessionsScreen"));
    QCOMPARE(shell.at(1).toMap().value("location"), QVariant("/sessions/s1"));
}

// Near misses of real routes, each of which must fail to match and not fall back to the closest
// parent or to a redirect.
void RouterTest::unknownLocationShowsTheNotFoundPage_data()
{
    QTest::addColumn<QString>("location");
    QTest::newRow("unknown path") << "/nowhere";
    QTest::newRow("unknown child") << "/sessions/s1/unknown";
    // A parameter needs at least one character, so the empty segment between the two slashes does
    // not count as an id.
    QTest::newRow("empty parameter") << "/sessions//chat";
    QTest::newRow("case differs") << "/Sessions";
    // For a mentee "/admin" would be redirected to "/home". In capitals it is simply unknown, so
    // the not-found page is expected and the location stays.
    QTest::newRow("admin path in capitals") << "/ADMIN";
    // The encoded slash keeps this a single segment, "sessions%2Fs1", which is neither the list
    // nor a session in it.
    QTest::newRow("encoded separator") << "/sessions%2Fs1";
    QTest::newRow("organisation list child without id") << "/organisations/o1/cohorts";
}

// Reached by go(), the not-found page replaces everything, the shell included, and gets the
// requested location as its parameter. Pushed instead, it stacks over the shell, as a later test
// shows.
void RouterTest::unknownLocationShowsTheNotFoundPage()
{
    QFETCH(QString, location);
    RouterFixture f(person(UserRole::mentee));
    f.router->go(location);
    QCOMPARE(f.router->location(), location);
    QCOMPARE(f.rootScreens(), QStringList { QStringLiteral("NotFoundScreen") });
    QCOMPARE(f.shellScreens(), QStringList());
    QVERIFY(!f.router->shellVisible());
    QCOMPARE(f.top().params, (QVariantMap { { QStringLiteral("location"), location } }));
}

// A key ties an entry to the page already made for it: while the key stays, so does the page with
// its state. From "/sessions" over "/sessions/s1" to its chat the list's key must not change;
// going on to "s2" swaps the pages above the list and leaves the list itself.
void RouterTest::keepsPagesByKeyAcrossGo()
{
    RouterFixture f(person(UserRole::mentee));
    f.router->go(QStringLiteral("/sessions"));
    const QString listKey = f.shellKeys().first();
    f.router->go(QStringLiteral("/sessions/s1"));
    f.router->go(QStringLiteral("/sessions/s1/chat"));
    QCOMPARE(f.shellKeys(),
        (QStringList {
            listKey, QStringLiteral("/sessions/s1"), QStringLiteral("/sessions/s1/chat") }));
    f.router->go(QStringLiteral("/sessions/s2"));
    QCOMPARE(f.shellKeys(), (QStringList { listKey, QStringLiteral("/sessions/s2") }));
}

// The list's key has no query in it, so the filtered and the unfiltered list are the same page.
// When the next location says nothing about the domain, the list beneath keeps the parameters and
// the location it had.
void RouterTest::listBeneathKeepsItsFilterUntilTheLocationGivesAnother()
{
    RouterFixture f(person(UserRole::mentee));
    f.router->go(QStringLiteral("/mentors?domain=d1"));
    f.router->go(QStringLiteral("/mentors/m1"));
    // A copy and not a reference, so the values stay those of this moment.
    const PageEntry list = f.router->shellPageEntries().first();
    QCOMPARE(list.key, QStringLiteral("/mentors"));
    QCOMPARE(list.params, (QVariantMap { { QStringLiteral("domain"), QStringLiteral("d1") } }));
    QCOMPARE(list.location, QStringLiteral("/mentors?domain=d1"));
    QVERIFY(f.router->canPop());

    // Reaching the profile by go() still leaves a page to pop to, namely its parent in the chain,
    // and popping restores the list's own location with the filter in it.
    f.router->pop();
    QCOMPARE(f.router->location(), QStringLiteral("/mentors?domain=d1"));
    QCOMPARE(f.shellKeys(), QStringList { QStringLiteral("/mentors") });

    // A domain on the child's location reaches the list beneath as well: the filter changes from
    // "d1" to "d2" under the same key, so the list is updated and not made again.
    f.router->go(QStringLiteral("/mentors/m1?domain=d2"));
    QCOMPARE(f.router->shellPageEntries().first().params,
        (QVariantMap { { QStringLiteral("domain"), QStringLiteral("d2") } }));
    QCOMPARE(f.router->shellPageEntries().first().key, QStringLiteral("/mentors"));
}

// Asked again for the location it shows, the page stays (the same key, not made again) under a
// new visit, so that it shows what a fresh page would; the location itself does not change.
void RouterTest::goingToTheSameLocationAsksThePageAgain()
{
    RouterFixture f(person(UserRole::mentee), QStringLiteral("/sessions/s1"));
    // Copied before the second go(), since the visit number of the old entry has to be compared
    // with that of the new one.
    const PageEntry before = f.router->shellPageEntries().last();
    QSignalSpy pages(f.router.get(), &Router::pagesChanged);
    QSignalSpy location(f.router.get(), &Router::locationChanged);
    f.router->go(QStringLiteral("/sessions/s1"));
    QCOMPARE(location.count(), 0);
    QCOMPARE(pages.count(), 1);
    const PageEntry after = f.router->shellPageEntries().last();
    QCOMPARE(after.key, before.key);
    QVERIFY(after.visit > before.visit);
}

// A push puts the page over whatever is shown: the home page stays beneath the notifications,
// where go() would have left the notifications alone. The frame's "path" follows the page in front
// both ways, to "/notifications" and back to "/home".
void RouterTest::pushStacksAPageAndPopGoesBack()
{
    RouterFixture f(person(UserRole::mentee), QStringLiteral("/home"));
    QVERIFY(!f.router->canPop());
    f.router->push(QStringLiteral("/notifications"));
    QCOMPARE(f.shellScreens(),
        (QStringList {
            QStringLiteral("MenteeHomeScreen"), QStringLiteral("NotificationsScreen") }));
    QCOMPARE(f.router->location(), QStringLiteral("/notifications"));
    QCOMPARE(f.router->rootPageEntries().first().params.value(QStringLiteral("path")),
        QVariant("/notifications"));
    QVERIFY(f.router->canPop());

    f.router->pop();
    QCOMPARE(f.shellScreens(), QStringList { QStringLiteral("MenteeHomeScreen") });
    QCOMPARE(f.router->location(), QStringLiteral("/home"));
    QCOMPARE(f.router->rootPageEntries().first().params.value(QStringLiteral("path")),
        QVariant("/home"));
    QVERIFY(!f.router->canPop());
}

// Each row starts from "/home" with nothing beneath. The fallback matters only if there is no page
// to pop, and it is gone to, not pushed: canPop is false afterwards in that row too.
void RouterTest::backPopsOrGoesToTheFallback_data()
{
    QTest::addColumn<QString>("pushed"); // empty: nothing pushed over "/home"
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("canPop");
    QTest::newRow("a page beneath: popped, the fallback unused")
        << QStringLiteral("/notifications") << QStringLiteral("/profile") << QStringLiteral("/home")
        << false;
    QTest::newRow("nothing beneath: the fallback is gone to")
        << QString() << QStringLiteral("/notifications") << QStringLiteral("/notifications")
        << false;
    QTest::newRow("nothing beneath and no fallback: nothing happens")
        << QString() << QString() << QStringLiteral("/home") << false;
}

void RouterTest::backPopsOrGoesToTheFallback()
{
    QFETCH(QString, pushed);
    QFETCH(QString, fallback);
    QFETCH(QString, location);
    QFETCH(bool, canPop);
    RouterFixture f(person(UserRole::mentee), QStringLiteral("/home"));
    if (!pushed.isEmpty()) f.router->push(pushed);
    f.router->back(fallback);
    QCOMPARE(f.router->location(), location);
    QCOMPARE(f.router->canPop(), canPop);
}

// Pages are told apart by key, so the second copy of a location needs a key of its own, or the two
// would be one page. The first keeps the plain "/sessions/s1"; the pop takes the newer one and
// leaves it. A push adds just the page itself, without its parents: three keys in all.
void RouterTest::pushingTheSameLocationTwiceMakesTwoPages()
{
    RouterFixture f(person(UserRole::mentee), QStringLiteral("/sessions"));
    f.router->push(QStringLiteral("/sessions/s1"));
    f.router->push(QStringLiteral("/sessions/s1"));
    const QStringList keys = f.shellKeys();
    QCOMPARE(keys.size(), 3);
    QCOMPARE(keys.at(1), QStringLiteral("/sessions/s1"));
    QVERIFY(keys.at(2) != keys.at(1));
    QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), 3);
    f.router->pop();
    QCOMPARE(f.shellKeys(),
        (QStringList { QStringLiteral("/sessions"), QStringLiteral("/sessions/s1") }));
}

// The shell counts as visible while the call covers it, and its pages stay as they were, so that a
// pop returns to the same session page.
void RouterTest::pushedCallPageCoversTheShell()
{
    RouterFixture f(person(UserRole::mentee), QStringLiteral("/sessions/s1"));
    f.router->push(QStringLiteral("/sessions/s1/call"));
    QCOMPARE(f.rootScreens(),
        (QStringList { QStringLiteral("AppShell"), QStringLiteral("CallScreen") }));
    QCOMPARE(f.shellScreens(),
        (QStringList { QStringLiteral("SessionsScreen"), QStringLiteral("SessionDetailScreen") }));
    QVERIFY(f.router->shellVisible());
    QCOMPARE(f.router->location(), QStringLiteral("/sessions/s1/call"));

    // The chat page, by contrast, opens inside the shell.
    f.router->pop();
    QCOMPARE(f.router->location(), QStringLiteral("/sessions/s1"));
    f.router->push(QStringLiteral("/sessions/s1/chat"));
    QCOMPARE(f.rootScreens(), QStringList { QStringLiteral("AppShell") });
    QCOMPARE(f.shellScreens().last(), QStringLiteral("ChatScreen"));
}

// With no shell present a public page stacks straight on the root, over the landing page.
void RouterTest::pushedPublicPageStacksOnTheRoot()
{
    RouterFixture f;
    f.router->push(QStringLiteral("/login"));
    QCOMPARE(f.rootScreens(),
        (QStringList { QStringLiteral("LandingScreen"), QStringLiteral("LoginScreen") }));
    QVERIFY(f.router->canPop());
    f.router->pop();
    QCOMPARE(f.rootScreens(), QStringList { QStringLiteral("LandingScreen") });
    QCOMPARE(f.router->location(), QStringLiteral("/"));
}

// The guard is asked before anything is stacked. A mentee may not open "/admin" and is sent to
// "/home", and a redirected push acts like go(): the session pages are gone and there is nothing
// to pop.
void RouterTest::pushOfARedirectedLocationGoesWhereTheGuardSays()
{
    RouterFixture f(person(UserRole::mentee), QStringLiteral("/sessions/s1"));
    f.router->push(QStringLiteral("/admin"));
    QCOMPARE(f.router->location(), QStringLiteral("/home"));
    QCOMPARE(f.shellScreens(), QStringList { QStringLiteral("MenteeHomeScreen") });
    QVERIFY(!f.router->canPop());
}

// The call covers the shell, so a page pushed into the shell would lie hidden beneath it. The
// router therefore goes there instead: the call page leaves the root and the chat comes with its
// whole chain of parents.
void RouterTest::pushOfAShellPageOverARootPageGoesThere()
{
    RouterFixture f(person(UserRole::mentee), QStringLiteral("/sessions/s1/call"));
    f.router->push(QStringLiteral("/sessions/s1/chat"));
    QCOMPARE(f.rootScreens(), QStringList { QStringLiteral("AppShell") });
    QCOMPARE(f.shellScreens(),
        (QStringList { QStringLiteral("SessionsScreen"), QStringLiteral("SessionDetailScreen"),
            QStringLiteral("ChatScreen") }));
}

// An unknown location is no redirect, so this push does stack: the not-found page covers the
// shell, and a pop leads back to the profile.
void RouterTest::pushOfAnUnknownLocationStacksTheNotFoundPage()
{
    RouterFixture f(person(UserRole::mentee), QStringLiteral("/profile"));
    f.router->push(QStringLiteral("/nowhere"));
    QCOMPARE(f.rootScreens(),
        (QStringList { QStringLiteral("AppShell"), QStringLiteral("NotFoundScreen") }));
    QCOMPARE(f.router->location(), QStringLiteral("/nowhere"));
    f.router->pop();
    QCOMPARE(f.router->location(), QStringLiteral("/profile"));
    QCOMPARE(f.rootScreens(), QStringList { QStringLiteral("AppShell") });
}

// Not even pagesChanged is emitted, so a pop too many causes no work in the view.
void RouterTest::popWithNothingBeneathDoesNothing()
{
    RouterFixture f(person(UserRole::mentee), QStringLiteral("/sessions"));
    QSignalSpy pages(f.router.get(), &Router::pagesChanged);
    QVERIFY(!f.router->canPop());
    f.router->pop();
    QCOMPARE(pages.count(), 0);
    QCOMPARE(f.router->location(), QStringLiteral("/sessions"));
}

void RouterTest::popRunsTheGuardOnThePageBeneath()
{
    // Signed out while a page is stacked on a page that needs a user, without a notification
    // reaching the router: going back must not reveal the page beneath.
    RouterFixture f;
    // The public page comes first because nobody is signed in yet. The user is then set in the
    // repository without an announcement, and the push that follows is already judged by the new
    // user.
    f.router->push(QStringLiteral("/login"));
    f.repository.setCurrentUser(person(UserRole::mentee));
    f.router->push(QStringLiteral("/notifications"));
    f.router->push(QStringLiteral("/profile"));
    QCOMPARE(f.shellScreens(),
        (QStringList { QStringLiteral("NotificationsScreen"), QStringLiteral("ProfileScreen") }));
    // setCurrentUser() changes the user silently, where announce() would make the router react by
    // itself. So it is the pop that has to notice: the page it would reveal is "/notifications",
    // and that is the location named in "from", not the "/profile" being left.
    f.repository.setCurrentUser(std::nullopt);
    f.router->pop();
    QCOMPARE(f.router->location(), QStringLiteral("/login?from=%2Fnotifications"));
    QCOMPARE(f.rootScreens(), QStringList { QStringLiteral("LoginScreen") });
}

// "requested" is opened while signed out, and "landing" is where the user ends up after signing
// in. The two are equal if the role may open the location; the admin, who may not open a mentee's
// or mentor's session, gets "/admin", and missing consent goes before any target.
void RouterTest::signInFollowsTheSignInTarget_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("landing");
    QTest::newRow("mentee to the session") << "mentee"
                                           << "/sessions/s1/chat"
                                           << "/sessions/s1/chat";
    QTest::newRow("mentor to the session") << "mentor"
                                           << "/sessions/s1"
                                           << "/sessions/s1";
    QTest::newRow("admin not onto the session") << "admin"
                                                << "/sessions/s1"
                                                << "/admin";
    QTest::newRow("query kept") << "mentee"
                                << "/mentors?domain=d1"
                                << "/mentors?domain=d1";
    QTest::newRow("no consent yet") << "mentee without consent"
                                    << "/sessions/s1"
                                    << "/consent";
}

// The first check makes sure the guard really stopped the signed-out user, since otherwise the
// landing could be right without any sign-in. After that nothing navigates: the announcement alone
// moves the router, and the page in front must carry the same location.
void RouterTest::signInFollowsTheSignInTarget()
{
    QFETCH(QString, user);
    QFETCH(QString, requested);
    QFETCH(QString, landing);

    RouterFixture f(std::nullopt, requested);
    QVERIFY(f.router->location().startsWith(QStringLiteral("/login?from=")));
    f.repository.announce(userOfKind(user));
    QCOMPARE(f.router->location(), landing);
    QCOMPARE(f.top().location, landing);
}

// A sign-in becomes known to the router only after the organisations are looked up, because the
// landing depends on them.
void RouterTest::signInWaitsForTheOrganisationLookUp()
{
    RouterFixture f(std::nullopt, QStringLiteral("/login"));
    // Held before the user is announced; the fixture's scripted answer would otherwise come at
    // once and leave no time in between to look at.
    f.repository.scripts.myOrganisations.hold();
    f.repository.announce(person(UserRole::mentee));
    // No notification yet: the sign-in page stays until the look-up answered.
    QCOMPARE(f.router->location(), QStringLiteral("/login"));

    // A navigation meanwhile sees the user without organisations.
    f.router->go(QStringLiteral("/home"));
    QCOMPARE(f.router->location(), QStringLiteral("/home"));

    // The late answer is the notification the router was waiting for. It runs the guard again on
    // "/home", which for a mentee with an organisation leads on to that organisation's page, with
    // the list as its parent.
    f.repository.scripts.myOrganisations.release(0, { FakeRepository::organisation(kOrgOne) });
    QCOMPARE(f.router->location(), QStringLiteral("/organisations/") + kOrgOne);
    QCOMPARE(f.shellScreens(),
        (QStringList {
            QStringLiteral("OrganisationsScreen"), QStringLiteral("OrganisationDetailScreen") }));
}

// No navigation is needed: the announcement alone runs the guard on the page shown. The location
// left behind is kept in "from", so the next sign-in can return to it.
void RouterTest::signOutSendsToTheSignInPageWithTheLocation()
{
    RouterFixture f(person(UserRole::mentor), QStringLiteral("/mentees/x"));
    f.repository.announce(std::nullopt);
    QCOMPARE(f.router->location(), QStringLiteral("/login?from=%2Fmentees%2Fx"));
    QCOMPARE(f.rootScreens(), QStringList { QStringLiteral("LoginScreen") });
    QVERIFY(!f.router->shellVisible());
}

// While the hold is set, a signed-in user stays on the register page instead of being sent home.
// It must be set before the user is announced, since that notification is what would move the
// router.
void RouterTest::registrationHoldKeepsTheRegisterPage()
{
    RouterFixture f(std::nullopt, QStringLiteral("/register"));
    f.auth->setRegistering(true);
    f.repository.announce(person(UserRole::mentee));
    QCOMPARE(f.router->location(), QStringLiteral("/register"));

    // Clearing the hold re-runs nothing; the next notification does.
    f.auth->setRegistering(false);
    QCOMPARE(f.router->location(), QStringLiteral("/register"));
    // The same user announced again is enough: the guard runs on every notification, whether or
    // not the user differs.
    f.repository.announce(person(UserRole::mentee));
    QCOMPARE(f.router->location(), QStringLiteral("/home"));
}

// The location stays "/home" but now stands for another screen. Were the key kept, the page
// already made for it would be kept as well, so the router has to give the new one a different
// key.
void RouterTest::roleChangeOnTheSameLocationRemakesTheHomePage()
{
    RouterFixture f(person(UserRole::mentor), QStringLiteral("/home"));
    const PageEntry before = f.router->shellPageEntries().first();
    QCOMPARE(before.screen, QStringLiteral("MentorHomeScreen"));

    // Another id as well as another role, so this is a second person signing in and not the first
    // one promoted. The entry from before was copied above, which keeps its key for the
    // comparison.
    f.repository.announce(
        person(UserRole::mentee, true, QStringLiteral("a1000000-0000-4000-7000-000000000002")));
    const PageEntry after = f.router->shellPageEntries().first();
    QCOMPARE(f.router->location(), QStringLiteral("/home"));
    QCOMPARE(after.screen, QStringLiteral("MenteeHomeScreen"));
    QVERIFY(after.key != before.key);

    // Going there again keeps the new page.
    f.router->go(QStringLiteral("/home"));
    QCOMPARE(f.router->shellPageEntries().first().key, after.key);
}

// After dispose() the sign-out no longer reaches the router: it stays on "/sessions", where a live
// one would go to the sign-in page.
void RouterTest::disposedRouterIgnoresTheAuthState()
{
    RouterFixture f(person(UserRole::mentee), QStringLiteral("/sessions"));
    f.router->dispose();
    f.repository.announce(std::nullopt);
    QCOMPARE(f.router->location(), QStringLiteral("/sessions"));
}

// Runs with a QCoreApplication and no display: the router is tested through its entries, maps and
// signals, and no screen is ever loaded. The moc file must be included after it because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(RouterTest)
#include "tst_router.moc"
