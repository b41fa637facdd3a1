// The redirect guard: every rule for every kind of user, the sign-in target and the bound on
// chains of redirects.
#include "core/auth_state.h"
#include "navigation/guard.h"
#include "routes/route_table.h"
#include "support/fake_repository.h"

#include <QTest>
#include <QUrl>

namespace {

// signInTarget_data() spells this id out in an expected path, so the two have to change together.
const QString kOrgOne = QStringLiteral("0a100000-0000-4000-7000-000000000001");
const QString kOrgTwo = QStringLiteral("0a100000-0000-4000-7000-000000000002");
// It must be null and not just empty, because redirects() tells the two cases apart with isNull().
const QString kStay; // a null text: the guard leaves the user where they are

// One kind of user, signed in over a scripted repository whose organisation look-up answers
// at once.
class Visitor
{
public:
    // The kind is read as text: its beginning picks the role, and phrases after it pick consent
    // and organisations. "mentee, one organisation" is a mentee with consent who belongs to
    // kOrgOne. A phrase that matches nothing is ignored, so a misspelt one yields a plain user of
    // that role.
    explicit Visitor(const QString &kind, bool registering = false)
    {
        const bool consented = !kind.contains(QStringLiteral("without consent"));
        QStringList orgIds;
        if (kind.contains(QStringLiteral("one organisation"))) orgIds = { kOrgOne };
        if (kind.contains(QStringLiteral("two organisations"))) orgIds = { kOrgOne, kOrgTwo };
        QList<Organisation> organisations;
        for (const QString &id : orgIds)
            organisations.append(FakeRepository::organisation(id));
        // The answer is scripted before the AuthState exists, so the look-up finds it whenever it
        // is made.
        m_repository.scripts.myOrganisations.answer(organisations);

        std::optional<Profile> user;
        const QString id = QStringLiteral("a1000000-0000-4000-7000-000000000001");
        if (kind.startsWith(QStringLiteral("mentee")))
            user = FakeRepository::profile(id, UserRole::mentee, {}, consented);
        else if (kind.startsWith(QStringLiteral("mentor")))
            user = FakeRepository::profile(id, UserRole::mentor, {}, consented);
        else if (kind.startsWith(QStringLiteral("admin")))
            user = FakeRepository::profile(id, UserRole::admin, {}, consented);
        else
            Q_ASSERT(kind == QStringLiteral("signed out"));
        // The user is set before the AuthState is built, which therefore starts out with this user
        // and needs no change signal.
        m_repository.setCurrentUser(user);
        m_auth = std::make_unique<AuthState>(&m_repository);
        m_auth->setRegistering(registering);
    }

    const AuthState &auth() const { return *m_auth; }

private:
    FakeRepository m_repository;
    // Declared after the repository, so it is destroyed first and never outlives the object it
    // points to. It is a pointer because it can be built only once the repository has been filled
    // in.
    std::unique_ptr<AuthState> m_auth;
};

// The percent sign is escaped too, so each call adds one layer that one decoding removes: "/home"
// becomes "%2Fhome", and a second call makes that "%252Fhome".
QString encoded(const QString &location)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(location));
}

// A sign-in page whose target is a sign-in page whose target … `depth` times, around `inner`.
QString nestedSignIn(const QString &inner, int depth)
{
    // Depth 0 gives inner itself. Depth 1 around "/sessions/s1" gives
    // "/login?from=%2Fsessions%2Fs1", and depth 2 gives
    // "/login?from=%2Flogin%3Ffrom%3D%252Fsessions%252Fs1".
    QString location = inner;
    for (int i = 0; i < depth; ++i)
        location = QStringLiteral("/login?from=") + encoded(location);
    return location;
}

} // namespace

// Lets the type be a column of test data. It stands outside the unnamed namespace because the
// macro specialises a Qt template and has to be used at global scope.
Q_DECLARE_METATYPE(std::optional<QSet<UserRole>>)

class GuardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds the rows for a test in the slot of the same name ending in _data, so the two
    // have to be renamed together.
    void redirects_data();
    void redirects();
    void signInTarget_data();
    void signInTarget();
    void rolesForPath_data();
    void rolesForPath();
    void everyRouteHasItsRolesOnItsLocations_data();
    void everyRouteHasItsRolesOnItsLocations();
    void publicPaths_data();
    void publicPaths();
    void localTargets_data();
    void localTargets();
    void settlesAfterFollowingEveryTarget_data();
    void settlesAfterFollowingEveryTarget();
    void cutsOffAChainAtTheBound();
};

void GuardTest::redirects_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("registering");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expected");

    // The flag comes last here so that it can be left out, but the values are streamed in the
    // order of the columns, where it is second.
    const auto row = [](const char *user, const char *location, const QString &expected,
                         bool registering = false) {
        QTest::addRow("%s%s on %s", user, registering ? ", registering" : "", location)
            << QString::fromLatin1(user) << registering << QString::fromUtf8(location) << expected;
    };
    const QString home = QStringLiteral("/home");
    const QString admin = QStringLiteral("/admin");
    const QString consent = QStringLiteral("/consent");
    const QString orgHome = QStringLiteral("/organisations/") + kOrgOne;
    const QString orgList = QStringLiteral("/organisations");

    // Rule 1 and 2: the empty path is the landing page; the reset page is open to everyone.
    for (const char *user : { "signed out", "mentee without consent", "mentee", "admin" })
        row(user, "/reset-password", kStay);
    row("signed out", "/reset-password?code=abc", kStay);
    // The reset page is open even before consent, so its rule has to be applied ahead of the
    // consent rule.
    row("admin without consent", "/reset-password", kStay);

    // Rule 3: visitors see the public pages only; elsewhere they sign in first.
    for (const char *location : { "/", "", "?x=1", "/login", "/register", "/forgot-password",
             "/login?from=%2Fhome", "/login?from=//evil.example" })
        row("signed out", location, kStay);
    // The consent page is not public: a visitor is sent to sign in and keeps it as the target.
    row("signed out", "/consent", "/login?from=%2Fconsent");
    row("signed out", "/home", "/login?from=%2Fhome");
    row("signed out", "/sessions/s1", "/login?from=%2Fsessions%2Fs1");
    row("signed out", "/sessions/s1/chat", "/login?from=%2Fsessions%2Fs1%2Fchat");
    row("signed out", "/admin", "/login?from=%2Fadmin");
    row("signed out", "/organisations/o1", "/login?from=%2Forganisations%2Fo1");
    row("signed out", "/nowhere", "/login?from=%2Fnowhere");
    // The query belongs to the target. Its question mark and equals sign are escaped, so they are
    // not read as part of the sign-in page's own query.
    row("signed out", "/mentors?domain=d1", "/login?from=%2Fmentors%3Fdomain%3Dd1");
    row("signed out", "/mentors?domain=d1&q=a+b",
        "/login?from=%2Fmentors%3Fdomain%3Dd1%26q%3Da%2Bb");
    // A location that already holds an escape is escaped once more: "%2B" becomes "%252B", and one
    // decoding restores the original.
    row("signed out", "/mentors/m1/request?at=2026-03-10T08:00:00%2B02:00",
        "/login?from=%2Fmentors%2Fm1%2Frequest%3Fat%3D2026-03-10T08%3A00%3A00%252B02%3A00");
    // The blank is first written as "%20" and then escaped with the rest of the location, which
    // gives "%2520".
    row("signed out", "/sessions/a b", "/login?from=%2Fsessions%2Fa%2520b");

    // Rule 4: without consent, only the consent page (and the reset page).
    for (const char *user :
        { "mentee without consent", "mentor without consent", "admin without consent" }) {
        row(user, "/consent", kStay);
        for (const char *location : { "/", "", "/home", "/login", "/login?from=%2Fhome",
                 "/forgot-password", "/admin", "/sessions/s1", "/organisations", "/nowhere" })
            row(user, location, consent);
    }
    // Missing consent outranks a registration in progress, which would otherwise hold the user on
    // this page.
    row("mentee without consent", "/register", consent, true);

    // Rule 5: consent given, the consent page leads home.
    row("mentee", "/consent", home);
    row("mentor", "/consent", home);
    row("admin", "/consent", admin);
    // Home depends on the user's organisations: with exactly one, a mentee's home is that
    // organisation's page.
    row("mentee, one organisation", "/consent", orgHome);

    // Rule 6: public pages lead home, except the registration page while it holds.
    for (const char *location : { "/", "", "/login", "/forgot-password", "/register" }) {
        row("mentee", location, home);
        row("mentor", location, home);
        row("admin", location, admin);
        row("mentee, one organisation", location, orgHome);
        // With two organisations there is no single page to choose, so home is the list.
        row("mentee, two organisations", location, orgList);
    }
    // The flag holds the user on the registration page alone; the two rows for "/login" and "/"
    // below still lead home with it set.
    row("mentee", "/register", kStay, true);
    row("mentor", "/register", kStay, true);
    row("admin", "/register", kStay, true);
    row("mentee", "/login", home, true);
    row("mentee", "/", home, true);

    // Rule 7: pages for some roles only.
    for (const char *location : { "/home", "/mentors", "/mentors/m1", "/mentors/m1/request",
             "/mentorship", "/sessions", "/sessions/s1", "/sessions/s1/chat", "/sessions/s1/call",
             "/sessions/s1/feedback", "/notifications", "/profile", "/organisations",
             "/organisations/o1", "/organisations/o1/cohorts/c1", "/cohorts/c1/evidence/m1",
             "/menteesX", "/availability/extra", "/administration", "/nowhere" })
        row("mentee", location, kStay);
    // Compare with the list above: "/mentees/x" is refused but "/menteesX" stays, and
    // "/availability" is refused but "/availability/extra" stays, because no route claims those
    // two.
    for (const char *location : { "/admin", "/admin/pending", "/admin/users/u1",
             "/admin/engagement/mentees/x", "/mentees", "/mentees/x", "/availability" })
        row("mentee", location, home);

    for (const char *location : { "/home", "/sessions", "/sessions/s1/call", "/mentees",
             "/mentees/x", "/availability", "/notifications", "/profile", "/organisations",
             "/cohorts/c1/evidence/m1", "/menteesX", "/mentorship", "/nowhere" })
        row("mentor", location, kStay);
    for (const char *location :
        { "/mentors", "/mentors/m1", "/mentors/m1/request", "/admin", "/admin/domains" })
        row("mentor", location, home);

    // An unknown path such as "/nowhere" has no roles to refuse anyone by, so the guard leaves an
    // admin there, as it does a mentee or mentor.
    for (const char *location :
        { "/admin", "/admin/pending", "/admin/engagement", "/admin/engagement/mentees/x",
            "/admin/users", "/admin/users/u1", "/admin/sessions/s1", "/admin/domains",
            "/administration", "/notifications", "/profile", "/organisations", "/organisations/o1",
            "/cohorts/c1/evidence/m1", "/menteesX", "/sessionsX", "/nowhere" })
        row("admin", location, kStay);
    // An admin is refused "/home" as well, so the fallback has to be "/admin", a page this role
    // may see; otherwise the redirect would lead to another one.
    for (const char *location : { "/home", "/sessions", "/sessions/s1", "/sessions/s1/call",
             "/mentors", "/mentors/m1", "/mentees", "/mentees/x", "/availability" })
        row("admin", location, admin);

    // Rule 7: the home and the organisation list lead to an organisation home.
    row("mentee, one organisation", "/home", orgHome);
    row("mentee, one organisation", "/organisations", orgHome);
    // The organisation's own page must stay put, since it is where the two rows above lead; a
    // redirect here would point at itself. The id is converted because the row takes a plain
    // character string.
    row("mentee, one organisation", "/organisations/" + kOrgOne.toLatin1(), kStay);
    // The page of an organisation that is not the user's own stays as well: this rule looks at the
    // role and not at membership.
    row("mentee, one organisation", "/organisations/o2", kStay);
    // A refused page leads to the user's real home, here the organisation page, and not to "/home"
    // first.
    row("mentee, one organisation", "/mentees", orgHome);
    row("mentee, one organisation", "/mentors", kStay);
    row("mentee, two organisations", "/home", orgList);
    // With two organisations the list is itself the home, so it has to stay.
    row("mentee, two organisations", "/organisations", kStay);
    row("mentee, two organisations", "/availability", orgList);
    // Organisations change nothing for a mentor: "/home" and the list both stay, and a refused
    // page leads to "/home".
    row("mentor, one organisation", "/home", kStay);
    row("mentor, one organisation", "/organisations", kStay);
    row("mentor, one organisation", "/mentors", home);
}

void GuardTest::redirects()
{
    QFETCH(QString, user);
    QFETCH(bool, registering);
    QFETCH(QString, location);
    QFETCH(QString, expected);

    const Visitor visitor(user, registering);
    const std::optional<QString> result = guard(visitor.auth(), location);
    // No redirect is an empty optional. An optional holding a null text would not equal it, so the
    // two cases need separate comparisons.
    if (expected.isNull()) {
        QCOMPARE(result, std::nullopt);
    } else {
        QCOMPARE(result, std::optional(expected));
    }
}

void GuardTest::signInTarget_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expected");

    const auto row
        = [](const char *name, const char *user, const QString &location, const char *expected) {
              QTest::newRow(name) << QString::fromLatin1(user) << location
                                  << QString::fromLatin1(expected);
          };
    // Escapes the target as the guard does when it sends a visitor to sign in. The rows that write
    // out their location instead test targets with other escaping, or with none.
    const auto from = [](const char *target) {
        return QStringLiteral("/login?from=") + encoded(QString::fromUtf8(target));
    };

    row("mentee goes to the session", "mentee", from("/sessions/s1"), "/sessions/s1");
    row("mentor goes to the session", "mentor", from("/sessions/s1"), "/sessions/s1");
    // A target the role may not see is dropped for the user's home within the same guard call.
    row("admin is not let onto a session page", "admin", from("/sessions/s1"), "/admin");
    row("admin goes to an admin page", "admin", from("/admin/users/u1"), "/admin/users/u1");
    row("mentee is not let onto an admin page", "mentee", from("/admin/users/u1"), "/home");
    row("mentor is not let onto discovery", "mentor", from("/mentors?domain=d1"), "/home");
    row("organisation home for a refused target", "mentee, one organisation", from("/availability"),
        "/organisations/0a100000-0000-4000-7000-000000000001");
    // The target's own "%20" has to survive. It travels as "%2520" and is decoded once; decoding
    // it twice would turn it into a blank.
    row("target keeps its query", "mentee", from("/sessions/s1?tab=chat&x=a%20b"),
        "/sessions/s1?tab=chat&x=a%20b");
    // The plus travels as "%2B" and must not come back as a blank.
    row("plus in the target stays a plus", "mentee", from("/mentors?domain=a+b"),
        "/mentors?domain=a+b");
    // An ampersand ends the value, so "x=1" belongs to the sign-in page and not to the target.
    row("unencoded target up to the next key", "mentee",
        QStringLiteral("/login?from=/sessions/s1&x=1"), "/sessions/s1");
    // A question mark inside a query is ordinary text, so here "?x=1" stays part of the target.
    row("unencoded question mark in the target", "mentee",
        QStringLiteral("/login?from=/sessions/s1?x=1"), "/sessions/s1?x=1");
    // The guard takes one step at a time: it returns "/" although a mentee is then sent on from
    // there. settledLocation() follows the whole way.
    row("landing page as target", "mentee", from("/"), "/");
    row("unknown page as target", "mentee", from("/nowhere"), "/nowhere");
    row("target for every role", "admin", from("/notifications"), "/notifications");

    // Only a path of this application is followed.
    row("another host", "mentee", from("//evil.example"), "/home");
    row("another host with a path", "mentee", from("//evil.example/sessions/s1"), "/home");
    // The slashes appear only after decoding, so the check has to look at the decoded target.
    row("encoded double slash", "mentee", QStringLiteral("/login?from=%2F%2Fevil.example"),
        "/home");
    // The source escapes the backslash, so the target is a slash followed by one backslash.
    row("slash and backslash", "mentee", from("/\\evil"), "/home");
    row("slash and backslash with a path", "mentee", from("/\\evil.example/home"), "/home");
    row("web address", "mentee", from("http://x"), "/home");
    row("secure web address", "mentee", from("https://evil.example/sessions/s1"), "/home");
    row("scheme-less relative path", "mentee", from("sessions/s1"), "/home");
    row("backslash first", "mentee", from("\\\\evil.example"), "/home");
    // The blank is not trimmed away: the first character itself has to be a slash.
    row("blank first", "mentee", from(" /sessions/s1"), "/home");
    row("empty target", "mentee", QStringLiteral("/login?from="), "/home");
    // A key without a value counts the same as an empty target, and both lead home.
    row("target key without value", "mentee", QStringLiteral("/login?from"), "/home");
    row("admin with another host", "admin", from("//evil.example/admin"), "/admin");
}

void GuardTest::signInTarget()
{
    QFETCH(QString, user);
    QFETCH(QString, location);
    QFETCH(QString, expected);

    const Visitor visitor(user);
    QCOMPARE(guard(visitor.auth(), location), std::optional(expected));
}

void GuardTest::rolesForPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::optional<QSet<UserRole>>>("roles");

    // An empty optional means that no route claims the path. It is not the same as an empty set,
    // and the guard lets any signed-in user with consent stay on such a path.
    const std::optional<QSet<UserRole>> unknown; // no route reaches it
    const auto everyone
        = std::optional(QSet<UserRole> { UserRole::mentee, UserRole::mentor, UserRole::admin });
    const auto only = [](std::initializer_list<UserRole> roles) {
        return std::optional(QSet<UserRole>(roles));
    };
    QTest::newRow("/admin") << "/admin" << only({ UserRole::admin });
    QTest::newRow("/admin/users/u1") << "/admin/users/u1" << only({ UserRole::admin });
    QTest::newRow("/administration") << "/administration" << unknown;
    QTest::newRow("/mentors") << "/mentors" << only({ UserRole::mentee });
    QTest::newRow("/mentorship") << "/mentorship" << unknown;
    QTest::newRow("/availability") << "/availability" << only({ UserRole::mentor });
    // Not every route covers the paths below it: "/availability" and "/home" match exactly, while
    // "/mentees" also takes in "/mentees/x" and "/mentees/x/y".
    QTest::newRow("/availability/x") << "/availability/x" << unknown;
    QTest::newRow("/mentees") << "/mentees" << only({ UserRole::mentor });
    QTest::newRow("/mentees/x") << "/mentees/x" << only({ UserRole::mentor });
    QTest::newRow("/menteesX") << "/menteesX" << unknown;
    QTest::newRow("/home") << "/home" << only({ UserRole::mentee, UserRole::mentor });
    QTest::newRow("/homepage") << "/homepage" << unknown;
    QTest::newRow("/sessions") << "/sessions" << only({ UserRole::mentee, UserRole::mentor });
    QTest::newRow("/sessions/s1/call")
        << "/sessions/s1/call" << only({ UserRole::mentee, UserRole::mentor });
    QTest::newRow("/notifications") << "/notifications" << everyone;
    QTest::newRow("/profile") << "/profile" << everyone;
    QTest::newRow("/organisations/o1") << "/organisations/o1" << everyone;
    QTest::newRow("/cohorts/c1/evidence/m1") << "/cohorts/c1/evidence/m1" << everyone;
    QTest::newRow("/nowhere") << "/nowhere" << unknown;
    QTest::newRow("/sessionsX") << "/sessionsX" << unknown;
    QTest::newRow("/mentors/m1/request") << "/mentors/m1/request" << only({ UserRole::mentee });
    QTest::newRow("/admin/engagement/mentees/m1")
        << "/admin/engagement/mentees/m1" << only({ UserRole::admin });
    QTest::newRow("/mentees/x/y") << "/mentees/x/y" << only({ UserRole::mentor });
    QTest::newRow("/home/x") << "/home/x" << unknown;
    QTest::newRow("/organisations") << "/organisations" << everyone;
    // Every role may see the consent page, although a user who has given consent is led away from
    // it by an earlier rule.
    QTest::newRow("/consent") << "/consent" << everyone;

    // A route's roles reach whole segments: a new path that merely begins with the same
    // letters is no page of theirs.
    QTest::newRow("/mentors-near-me") << "/mentors-near-me" << unknown;
    QTest::newRow("/sessions-archive") << "/sessions-archive" << unknown;
    QTest::newRow("/admin-tools") << "/admin-tools" << unknown;
    // A path below a claimed one takes over its roles, so "/admin/reports" is for admins;
    // "/admin-tools" differs in its first segment and stays unknown.
    QTest::newRow("/admin/reports") << "/admin/reports" << only({ UserRole::admin });
    QTest::newRow("/sessions/s1/notes")
        << "/sessions/s1/notes" << only({ UserRole::mentee, UserRole::mentor });
    QTest::newRow("/mentors/m1/reviews") << "/mentors/m1/reviews" << only({ UserRole::mentee });
}

void GuardTest::rolesForPath()
{
    QFETCH(QString, path);
    QFETCH(std::optional<QSet<UserRole>>, roles);
    // The leading colons are needed: inside the class the plain name finds the test slot, which
    // takes no arguments.
    QCOMPARE(::rolesForPath(path), roles);
}

// A route's roles, its children's included, are what the guard finds on its locations.
void GuardTest::everyRouteHasItsRolesOnItsLocations_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<std::optional<QSet<UserRole>>>("roles");
    // The rows come from the route table itself, so a new route is checked without an edit here.
    for (const RouteDef &route : routeTable()) {
        QVariantMap params;
        // A part such as ":id" is a placeholder. It is stored under "id", without its colon, with
        // "x1" as the value to fill in.
        for (const QString &part : route.path.split(u'/'))
            if (part.startsWith(u':')) params.insert(part.mid(1), QStringLiteral("x1"));
        QTest::newRow(qPrintable(route.path))
            << filledPath(route, params) << std::optional(route.roles);
    }
}

void GuardTest::everyRouteHasItsRolesOnItsLocations()
{
    QFETCH(QString, location);
    QFETCH(std::optional<QSet<UserRole>>, roles);
    // The sets have to be equal, so this fails when the path rules give a route more roles, or
    // fewer, than its own entry does.
    QCOMPARE(::rolesForPath(location), roles);
}

void GuardTest::publicPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("open");
    for (const char *path : { "/", "/login", "/register", "/forgot-password", "/reset-password" })
        QTest::newRow(path) << QString::fromLatin1(path) << true;
    // The match is exact and minds upper and lower case: neither "/login/x" nor "/Login" is
    // public. The consent page is not public either, since it needs a signed-in user.
    for (const char *path : { "/consent", "/home", "/profile", "/login/x", "/Login", "/nowhere" })
        QTest::newRow(path) << QString::fromLatin1(path) << false;
}

void GuardTest::publicPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, open);
    QCOMPARE(isPublicPath(path), open);
}

void GuardTest::localTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("local");
    QTest::newRow("root") << "/" << true;
    QTest::newRow("path") << "/sessions/s1?x=1" << true;
    QTest::newRow("double slash") << "//evil.example" << false;
    QTest::newRow("slash backslash") << "/\\evil" << false;
    QTest::newRow("web address") << "http://x" << false;
    QTest::newRow("relative") << "home" << false;
    // An empty target has no first character to inspect and counts as not local.
    QTest::newRow("empty") << "" << false;
}

void GuardTest::localTargets()
{
    QFETCH(QString, target);
    QFETCH(bool, local);
    QCOMPARE(isLocalTarget(target), local);
}

void GuardTest::settlesAfterFollowingEveryTarget_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("settled");

    const QString orgHome = QStringLiteral("/organisations/") + kOrgOne;
    QTest::newRow("already settled") << "mentee"
                                     << "/sessions/s1"
                                     << "/sessions/s1";
    // The sign-in page is where a visitor settles, with the wanted page kept as its target.
    QTest::newRow("visitor to the sign-in page") << "signed out"
                                                 << "/sessions/s1"
                                                 << "/login?from=%2Fsessions%2Fs1";
    // Two steps: the target "/home" is followed, and the guard then sends this user on to the
    // organisation page.
    QTest::newRow("target is guarded again") << "mentee, one organisation"
                                             << "/login?from=%2Fhome" << orgHome;
    QTest::newRow("landing target leads home") << "mentee"
                                               << "/login?from=%2F"
                                               << "/home";
    // The target is the bare sign-in page, which leads a signed-in admin on to "/admin".
    QTest::newRow("sign-in page as target") << "admin"
                                            << "/login?from=%2Flogin"
                                            << "/admin";
    QTest::newRow("target refused for the role") << "mentor"
                                                 << "/login?from=%2Fmentors"
                                                 << "/home";
    // Consent is asked for before any target is followed, and the target does not appear in the
    // settled location.
    QTest::newRow("no consent") << "mentee without consent"
                                << "/login?from=%2Fhome"
                                << "/consent";
    // The bound is inclusive: a chain of exactly kRedirectLimit sign-in pages is still followed to
    // its innermost target.
    QTest::newRow("nested targets within the bound")
        << "mentee" << nestedSignIn(QStringLiteral("/sessions/s1"), kRedirectLimit)
        << "/sessions/s1";
}

void GuardTest::settlesAfterFollowingEveryTarget()
{
    QFETCH(QString, user);
    QFETCH(QString, location);
    QFETCH(QString, settled);

    const Visitor visitor(user);
    QCOMPARE(settledLocation(visitor.auth(), location), settled);
    // Settled has to mean that the guard has nothing more to say about the result, whatever path
    // led there.
    QCOMPARE(guard(visitor.auth(), settled), std::nullopt);
}

void GuardTest::cutsOffAChainAtTheBound()
{
    const QString target = QStringLiteral("/sessions/s1");
    const Visitor mentee(QStringLiteral("mentee"));
    // One level more than the bound, and the chain is given up for the user's home. A mentee may
    // see "/sessions/s1", so "/home" can come only from the cut-off and not from a refused role.
    QCOMPARE(settledLocation(mentee.auth(), nestedSignIn(target, kRedirectLimit + 1)),
        QStringLiteral("/home"));
    QCOMPARE(settledLocation(mentee.auth(), nestedSignIn(target, 40)), QStringLiteral("/home"));

    const Visitor orgMentee(QStringLiteral("mentee, one organisation"));
    // The fallback is this user's own home, the organisation page, and not a fixed "/home".
    QCOMPARE(settledLocation(orgMentee.auth(), nestedSignIn(target, 40)),
        QStringLiteral("/organisations/") + kOrgOne);

    const Visitor admin(QStringLiteral("admin"));
    // The innermost target is a page an admin may see, so ending at "/admin" shows the cut-off
    // here too.
    QCOMPARE(settledLocation(admin.auth(), nestedSignIn(QStringLiteral("/admin/users"), 40)),
        QStringLiteral("/admin"));
}

QTEST_GUILESS_MAIN(GuardTest)
#include "tst_guard.moc"
