// The shell's rules: each role's destinations, the current one, where the navigation goes at
// each width, the rail's texts, the bell's tooltip and the start URI's initial location.
#include "app.h"
#include "routes/route_table.h"
#include "shell/app_shell.h"
#include "shell/notification_bell.h"

#include <QTest>
#include <limits>

// Calls the shell's rule functions directly, without a window or QML, and compares the answers
// with rows of expected values. The role, the organisation flag and the path steer the
// destinations; the width and the kind of page steer which navigation is shown. An index answered
// by selectedIndexFor counts into the list that destinationsFor gives for the same role and flag,
// so a change of order in that list shifts the expected indexes too. Two tests walk through the
// lists of all roles with both flag values instead of using a table.
Q_DECLARE_METATYPE(UserRole)

class AppShellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void destinationsPerRole_data();
    void destinationsPerRole();
    void destinationIconsHaveAFilledForm();
    void destinationsAreOpenToTheirRole();
    void selectedDestination_data();
    void selectedDestination();
    void taskPages_data();
    void taskPages();
    void navigationByWidth_data();
    void navigationByWidth();
    void railTexts();
    void bellTooltip();
    void initialLocationFromStartUri_data();
    void initialLocationFromStartUri();
};

void AppShellTest::destinationsPerRole_data()
{
    QTest::addColumn<UserRole>("role");
    QTest::addColumn<bool>("organisationHome");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("paths");
    // Labels and paths are parallel lists: the entry at one position in both describes the same
    // destination.
    QTest::newRow("mentee") << UserRole::mentee << false
                            << QStringList { "Home", "Discover", "Sessions", "Profile" }
                            << QStringList { "/home", "/mentors", "/sessions", "/profile" };
    QTest::newRow("mentee with an organisation home")
        << UserRole::mentee << true
        << QStringList { "Organisation", "Discover", "Sessions", "Profile" }
        << QStringList { "/organisations", "/mentors", "/sessions", "/profile" };
    QTest::newRow("mentor") << UserRole::mentor << false
                            << QStringList { "Home", "Sessions", "Availability", "Mentees",
                                   "Profile" }
                            << QStringList { "/home", "/sessions", "/availability", "/mentees",
                                   "/profile" };
    // The flag only changes a mentee's list: a mentor who manages organisations keeps these.
    QTest::newRow("mentor with the flag")
        << UserRole::mentor << true
        << QStringList { "Home", "Sessions", "Availability", "Mentees", "Profile" }
        << QStringList { "/home", "/sessions", "/availability", "/mentees", "/profile" };
    QTest::newRow("admin: no profile destination")
        << UserRole::admin << false
        << QStringList { "Overview", "Approvals", "Users", "Sessions", "Domains" }
        << QStringList { "/admin", "/admin/pending", "/admin/users", "/admin/sessions",
               "/admin/domains" };
}

void AppShellTest::destinationsPerRole()
{
    QFETCH(UserRole, role);
    QFETCH(bool, organisationHome);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, paths);
    QStringList gotLabels;
    QStringList gotPaths;
    for (const auto &d : destinationsFor(role, organisationHome)) {
        gotLabels << d.label;
        gotPaths << d.path;
    }
    // Whole lists are compared, so a missing, extra or reordered destination fails, not just a
    // wrong text.
    QCOMPARE(gotLabels, labels);
    QCOMPARE(gotPaths, paths);
}

void AppShellTest::destinationIconsHaveAFilledForm()
{
    // The roles come from enumValues, so a role added to the enum is checked without a change
    // here.
    for (const UserRole role : enumValues<UserRole>())
        for (const bool flag : { false, true })
            for (const auto &d : destinationsFor(role, flag))
                QCOMPARE(d.selectedIcon, d.icon + QStringLiteral("-fill"));
    // The loop compares the two icon names only with each other; this pins one actual name. Index
    // 2 in the administrator's list is Users.
    QCOMPARE(destinationsFor(UserRole::admin, false).at(2).icon, QStringLiteral("group"));
}

// A destination the guard turned away would lead its user home instead.
void AppShellTest::destinationsAreOpenToTheirRole()
{
    for (const UserRole role : enumValues<UserRole>())
        for (const bool flag : { false, true })
            for (const auto &d : destinationsFor(role, flag)) {
                const auto roles = rolesForPath(d.path);
                // An empty result means that the path is not limited to certain roles, so it
                // passes for the role at hand.
                QVERIFY2(!roles || roles->contains(role), qPrintable(d.path));
                QVERIFY2(!isPublicPath(d.path), qPrintable(d.path));
            }
}

void AppShellTest::selectedDestination_data()
{
    QTest::addColumn<UserRole>("role");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("organisationHome");
    QTest::addColumn<int>("index"); // -1: none
    QTest::newRow("mentee home") << UserRole::mentee << "/home" << false << 0;
    // No destination has this exact path. It lies below "/mentors", which is at index 1 in the
    // mentee's list.
    QTest::newRow("request page under Discover")
        << UserRole::mentee << "/mentors/m1/request" << false << 1;
    QTest::newRow("session chat under Sessions")
        << UserRole::mentee << "/sessions/s1/chat" << false << 2;
    QTest::newRow("notifications: none") << UserRole::mentee << "/notifications" << false << -1;
    QTest::newRow("evidence page: none")
        << UserRole::mentee << "/cohorts/c/evidence/m" << false << -1;
    // With the flag set, the first destination is "/organisations" instead of "/home", so the page
    // below it selects index 0.
    QTest::newRow("organisation page of an organisation home")
        << UserRole::mentee << "/organisations/o1" << true << 0;
    QTest::newRow("organisations for a mentor: none")
        << UserRole::mentor << "/organisations" << false << -1;
    QTest::newRow("mentee progress under Mentees")
        << UserRole::mentor << "/mentees/x" << false << 3;
    // The path lies below both "/admin" at index 0 and "/admin/users" at index 2. The longer, more
    // specific one wins.
    QTest::newRow("user detail: Users, not Overview")
        << UserRole::admin << "/admin/users/u1" << false << 2;
    QTest::newRow("admin overview") << UserRole::admin << "/admin" << false << 0;
    // There is no destination for engagement, so "/admin" is the only one the path lies below.
    QTest::newRow("engagement page falls to Overview")
        << UserRole::admin << "/admin/engagement" << false << 0;
    // A match has to end at a segment border: "/administrator" begins with "/admin", but no slash
    // follows.
    QTest::newRow("a path that merely starts alike: none")
        << UserRole::admin << "/administrator" << false << -1;
    QTest::newRow("admin on the profile: none") << UserRole::admin << "/profile" << false << -1;
}

void AppShellTest::selectedDestination()
{
    QFETCH(UserRole, role);
    QFETCH(QString, path);
    QFETCH(bool, organisationHome);
    QFETCH(int, index);
    // No selection comes back as an empty optional. The table writes it as -1, which cannot be an
    // index.
    QCOMPARE(selectedIndexFor(role, path, organisationHome).value_or(-1), index);
}

void AppShellTest::taskPages_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("task");
    QTest::newRow("chat") << "/sessions/s1/chat" << true;
    QTest::newRow("request") << "/mentors/m1/request" << true;
    QTest::newRow("feedback") << "/sessions/s1/feedback" << true;
    // The last segment decides: "/sessions/s1" is an ordinary page, while the chat and feedback
    // pages below it are task pages.
    QTest::newRow("session detail") << "/sessions/s1" << false;
    QTest::newRow("mentor profile") << "/mentors/m1" << false;
    QTest::newRow("call: above the shell") << "/sessions/s1/call" << false;
    QTest::newRow("sessions list") << "/sessions" << false;
}

void AppShellTest::taskPages()
{
    QFETCH(QString, path);
    QFETCH(bool, task);
    QCOMPARE(isTaskPath(path), task);
}

void AppShellTest::navigationByWidth_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("task");
    QTest::addColumn<QString>("navigation");
    // The rows stand on both sides of the two limits, and each limit belongs to the wider form:
    // 599 gives the bar and 600 the rail, 1279 still the rail and 1280 the extended one.
    QTest::newRow("599: bottom bar") << 599.0 << false << "bar";
    QTest::newRow("599 on a task page: nothing") << 599.0 << true << "none";
    QTest::newRow("600: collapsed rail") << 600.0 << false << "rail";
    // A task page takes away only the bottom bar; from 600 on it changes nothing.
    QTest::newRow("600 on a task page: still the rail") << 600.0 << true << "rail";
    QTest::newRow("1279: collapsed rail") << 1279.0 << false << "rail";
    QTest::newRow("1280: extended rail") << 1280.0 << false << "extendedRail";
    // Comparisons with NaN are false, so the width is neither below 600 nor at least 1280. What is
    // left is the form between the two limits.
    QTest::newRow("not a number: collapsed rail")
        << std::numeric_limits<double>::quiet_NaN() << false << "rail";
}

void AppShellTest::navigationByWidth()
{
    QFETCH(double, width);
    QFETCH(bool, task);
    QFETCH(QString, navigation);
    // Comparing names makes a failed row show both forms in words.
    QCOMPARE(enumName(shellNavigationFor(width, task)), navigation);
}

void AppShellTest::railTexts()
{
    QCOMPARE(railCaption(UserRole::mentee, false), QStringLiteral("MENTEE WORKSPACE"));
    // The organisation flag replaces the role in the caption.
    QCOMPARE(railCaption(UserRole::mentee, true), QStringLiteral("ORGANISATION WORKSPACE"));
    QCOMPARE(railCaption(UserRole::admin, false), QStringLiteral("ADMIN WORKSPACE"));
    // The account tile names the role only, even for an organisation home.
    QCOMPARE(accountTileLabel(QStringLiteral("Naledi Mahlangu"), UserRole::mentee),
        QStringLiteral("Your profile, Naledi Mahlangu, Mentee"));
    QCOMPARE(roleLabel(UserRole::mentor), QStringLiteral("Mentor"));
}

void AppShellTest::bellTooltip()
{
    // With nothing unread the count is left out, not shown as 0.
    QCOMPARE(NotificationBellState::tooltipFor(0), QStringLiteral("Notifications"));
    QCOMPARE(NotificationBellState::tooltipFor(3), QStringLiteral("Notifications, 3 unread"));
}

void AppShellTest::initialLocationFromStartUri_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("location");
    QTest::newRow("no URI") << ""
                            << "/";
    // "start" is the host of the URI and not part of its path. Once demo and theme are taken out,
    // no path and no query remain, which gives "/".
    QTest::newRow("launch options only") << "tandrel://start?demo=mentee&theme=dark"
                                         << "/";
    QTest::newRow("relative query") << "?demo=admin&scenario=slow"
                                    << "/";
    QTest::newRow("a path") << "tandrel://start/sessions/s1?demo=mentor"
                            << "/sessions/s1";
    // Only the launch key is removed. The domain keeps its encoding: "d%201" must not become "d 1"
    // on the way.
    QTest::newRow("other query keys stay") << "tandrel://start/mentors?demo=mentee&domain=d%201"
                                           << "/mentors?domain=d%201";
    // Here both keys disappear: demo as a launch option and code because of this path. The next
    // row shows the same key staying on another path.
    QTest::newRow("recovery link: the code goes to the backend only")
        << "tandrel://start/reset-password?code=abc&demo=mentee"
        << "/reset-password";
    QTest::newRow("code elsewhere is an ordinary key") << "tandrel://start/mentors?code=abc"
                                                       << "/mentors?code=abc";
}

void AppShellTest::initialLocationFromStartUri()
{
    QFETCH(QString, uri);
    QFETCH(QString, location);
    // initialLocation is static, so no application object has to be started.
    QCOMPARE(TandrelApp::initialLocation(QUrl(uri)), location);
}

// The rules work on plain values, so a core application without a display is enough.
QTEST_GUILESS_MAIN(AppShellTest)
#include "tst_app_shell.moc"
