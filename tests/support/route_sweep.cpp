#include "support/route_sweep.h"

#include "app.h"
#include "core/auth_state.h"
#include "mock/fixture_set.h"
#include "navigation/app_router.h"
#include "routes/route_table.h"
#include "support/app_window_driver.h"

#include <QHash>
#include <QTest>
#include <QVariantMap>
#include <algorithm>

namespace {

// Demo records the detail pages show: a mentor with open times, the demo mentee's session in
// its join window (with the demo mentor, so both of them open it) and their completed one
// that the mentee has not rated yet, and the demo mentor's first programme in the demo
// organisation.
const QString kMentorId = QStringLiteral("a2000000-0000-4000-8000-000000000002");
const QString kJoinableId = QStringLiteral("c0000000-0000-4000-8000-000000000001");
const QString kCompletedId = QStringLiteral("c0000000-0000-4000-8000-000000000005");
const QString kCohortId = QStringLiteral("0a200000-0000-4000-8000-000000000001");

// Each parameterised route's demo record. A route missing here is swept as a failing stop.
QHash<QString, QVariantMap> demoParameters()
{
    const QString mentee = FixtureSet::demoMenteeId();
    const QString organisation = FixtureSet::demoOrganisationId();
    return {
        { QStringLiteral("/mentors/:mentorId"), { { QStringLiteral("mentorId"), kMentorId } } },
        { QStringLiteral("/mentors/:mentorId/request"),
            { { QStringLiteral("mentorId"), kMentorId } } },
        { QStringLiteral("/sessions/:sessionId"),
            { { QStringLiteral("sessionId"), kJoinableId } } },
        { QStringLiteral("/sessions/:sessionId/chat"),
            { { QStringLiteral("sessionId"), kJoinableId } } },
        { QStringLiteral("/sessions/:sessionId/call"),
            { { QStringLiteral("sessionId"), kJoinableId } } },
        { QStringLiteral("/sessions/:sessionId/feedback"),
            { { QStringLiteral("sessionId"), kCompletedId } } },
        { QStringLiteral("/cohorts/:cohortId/evidence/:menteeId"),
            { { QStringLiteral("cohortId"), kCohortId }, { QStringLiteral("menteeId"), mentee } } },
        { QStringLiteral("/mentees/:menteeId"), { { QStringLiteral("menteeId"), mentee } } },
        { QStringLiteral("/admin/engagement/mentees/:menteeId"),
            { { QStringLiteral("menteeId"), mentee } } },
        { QStringLiteral("/admin/users/:userId"), { { QStringLiteral("userId"), mentee } } },
        { QStringLiteral("/admin/sessions/:sessionId"),
            { { QStringLiteral("sessionId"), kJoinableId } } },
        { QStringLiteral("/organisations/:orgId"), { { QStringLiteral("orgId"), organisation } } },
        { QStringLiteral("/organisations/:orgId/cohorts/:cohortId"),
            { { QStringLiteral("orgId"), organisation },
                { QStringLiteral("cohortId"), kCohortId } } },
    };
}

struct DemoRole
{
    QString name;
    UserRole role;
    QString start;
};

QList<DemoRole> signedInRoles()
{
    return {
        { QStringLiteral("mentee"), UserRole::mentee,
            QStringLiteral("tandrel://start/home?demo=mentee") },
        { QStringLiteral("mentor"), UserRole::mentor,
            QStringLiteral("tandrel://start/home?demo=mentor") },
        { QStringLiteral("admin"), UserRole::admin,
            QStringLiteral("tandrel://start/admin?demo=admin") },
        // The demo mentee as the demo organisation's administrator: home is its page.
        { QStringLiteral("orgadmin"), UserRole::mentee,
            QStringLiteral("tandrel://start/?demo=orgadmin") },
    };
}

// Whether the sweep opens the route as this signed-in demo role. The guard's role rules
// decide; where it lets every signed-in user in, the route is swept by the roles whose pages
// it holds (a mentee reaches an organisation's location, but only to be refused by the
// backend). Redirects the guard makes for a role (the home of an administrator, the
// organisations list of an organisation's administrator) leave that role out.
bool sweptAs(const QString &path, const DemoRole &role)
{
    const auto roles = rolesForPath(path);
    if (roles && !roles->contains(role.role)) return false;
    const bool organisation = path.startsWith(QStringLiteral("/organisations"));
    if (role.name == QStringLiteral("orgadmin"))
        return organisation && path != QStringLiteral("/organisations");
    if (organisation) return role.role == UserRole::admin;
    if (path.startsWith(QStringLiteral("/cohorts/"))) return role.role == UserRole::mentor;
    return !(path == QStringLiteral("/home") && role.role == UserRole::admin);
}

QString fill(const RouteDef &route)
{
    if (!route.path.contains(QLatin1Char(':'))) return route.path;
    const auto parameters = demoParameters();
    const auto found = parameters.constFind(route.path);
    return found == parameters.cend() ? QString() : filledPath(route, *found);
}

} // namespace

QString SweepStop::name() const
{
    return QStringLiteral("%1 %2 @%3").arg(role, route).arg(size.width());
}

QList<int> sweepWidths()
{
    return { 390, 1024, 1440 };
}

QSize sweepSize(int width)
{
    if (width <= 390) return { width, 844 };
    if (width <= 1024) return { width, 768 };
    return { width, 900 };
}

QList<SweepStop> sweepStops(const QList<int> &widths)
{
    struct Visit
    {
        QString route;
        QString role;
        QString start;
        QString screen;
    };
    QList<Visit> visits;
    const QString visitor = QStringLiteral("tandrel://start/");
    for (const RouteDef &route : routeTable()) {
        if (route.path == QStringLiteral("/reset-password")) {
            visits.append({ route.path, QStringLiteral("reset"),
                QStringLiteral("tandrel://start/reset-password?demo=reset"), route.screen });
        } else if (route.isPublic) {
            visits.append({ route.path, QStringLiteral("visitor"), visitor, route.screen });
        } else if (route.path == QStringLiteral("/consent")) {
            visits.append({ route.path, QStringLiteral("consent"),
                QStringLiteral("tandrel://start/consent?demo=consent"), route.screen });
        } else {
            for (const DemoRole &role : signedInRoles()) {
                if (!sweptAs(route.path, role)) continue;
                const QString screen
                    = role.role == UserRole::mentor && !route.mentorScreen.isEmpty()
                    ? route.mentorScreen
                    : route.screen;
                visits.append({ route.path, role.name, role.start, screen });
            }
        }
    }
    QList<SweepStop> stops;
    QStringList starts;
    for (const Visit &visit : visits)
        if (!starts.contains(visit.start)) starts.append(visit.start);
    // Role by role, width by width, routes in the table's order: parents before children, so
    // a stop's kept pages are those a person would have passed.
    for (const QString &start : starts) {
        for (const int width : widths) {
            for (const Visit &visit : visits) {
                if (visit.start != start) continue;
                const auto route = std::find_if(routeTable().cbegin(), routeTable().cend(),
                    [&](const RouteDef &r) { return r.path == visit.route; });
                stops.append({ visit.route, visit.role, visit.start, fill(*route), visit.screen,
                    sweepSize(width) });
            }
        }
    }
    return stops;
}

SweepStop sweepStopOf(const QString &route, const QString &role, int width)
{
    for (const SweepStop &stop : sweepStops({ width }))
        if (stop.route == route && stop.role == role) return stop;
    return { route, role, QString(), QString(), QString(), sweepSize(width) };
}

SweepPart sweepPart()
{
    const QString text = qEnvironmentVariable("TANDREL_SWEEP_PART");
    const QStringList numbers = text.split(QLatin1Char('/'));
    bool indexRead = false;
    bool countRead = false;
    const int index = numbers.value(0).toInt(&indexRead);
    const int count = numbers.value(1).toInt(&countRead);
    if (text.isEmpty()) return {};
    if (numbers.size() != 2 || !indexRead || !countRead || count < 1 || index < 1 || index > count)
        qFatal("TANDREL_SWEEP_PART must be k/n with 1 <= k <= n, not '%s'", qPrintable(text));
    return { index - 1, count };
}

void skipFunctionWithoutRowsInThisPart(const QObject &test)
{
    if (QTest::currentDataTag()) return;
    const QByteArray table = QByteArray(QTest::currentTestFunction()) + "_data()";
    if (test.metaObject()->indexOfMethod(table.constData()) < 0) return;
    QSKIP("This part of the sweep holds no rows of this function.");
}

void addSweepRows(const QList<int> &widths)
{
    QTest::addColumn<SweepStop>("stop");
    for (const SweepStop &stop : sweepShare(sweepStops(widths)))
        QTest::newRow(qPrintable(stop.name())) << stop;
}

SweepApps::SweepApps() = default;

SweepApps::~SweepApps()
{
    reset();
}

TandrelApp *SweepApps::current() const
{
    return m_app.get();
}

void SweepApps::reset()
{
    m_app.reset();
    m_start.clear();
    m_size = {};
}

TandrelApp *SweepApps::open(const SweepStop &stop)
{
    const auto fail = [](const QString &message) -> TandrelApp * {
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        return nullptr;
    };
    if (stop.location.isEmpty())
        return fail(QStringLiteral("%1 has no demo record to open it with").arg(stop.route));
    if (!m_app || m_start != stop.start || m_size != stop.size) {
        reset();
        m_app = startWholeApp(stop.start, stop.size);
        if (!m_app) return fail(QStringLiteral("the application did not start at ") + stop.start);
        m_start = stop.start;
        m_size = stop.size;
        // A user who is not an administrator may still be moved to another home once the
        // organisation look-up has answered.
        const std::optional<Profile> user = m_app->auth().user();
        if (user && user->role != UserRole::admin
            && !QTest::qWaitFor([&] { return m_app->auth().loadedForUserId() == user->id; }, 10000))
            return fail(QStringLiteral("the organisation look-up did not answer"));
    }
    Router &router = m_app->router();
    if (router.location() != stop.location) router.go(stop.location);
    if (!QTest::qWaitFor([&] { return router.location() == stop.location; }, 5000))
        return fail(
            QStringLiteral("%1 as %2 led to %3").arg(stop.location, stop.role, router.location()));
    AppWindowDriver driver(*m_app);
    if (!QTest::qWaitFor(
            [&] { return driver.topScreen() == stop.screen && driver.pageLoaded(); }, 15000))
        return fail(QStringLiteral("%1 did not settle with its data: %2 on top")
                        .arg(stop.location, driver.topScreen()));
    waitUntilLaidOut(driver);
    return m_app.get();
}

void waitUntilLaidOut(AppWindowDriver &driver)
{
    // The data shown, its sections still take their sizes over a few frames (grids and
    // repeaters made row by row): wait until the page's scrollers hold their extent.
    const auto extent = [&] {
        qreal sum = 0;
        const auto scrollers = AppWindowDriver::shownItems(
            driver.topPage(), [](QQuickItem *item) { return item->inherits("QQuickFlickable"); });
        for (const QQuickItem *scroller : scrollers)
            sum += scroller->property("contentHeight").toReal()
                + scroller->property("contentWidth").toReal();
        return sum;
    };
    qreal last = -1;
    int steady = 0;
    for (int frame = 0; frame < 60 && steady < 3; ++frame) {
        driver.settle();
        const qreal now = extent();
        steady = qFuzzyCompare(now + 1, last + 1) ? steady + 1 : 0;
        last = now;
    }
}
