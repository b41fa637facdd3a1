// A page shown again equals a fresh one: for every route and role, the window's scene (see
// visible_scene.h) after each way a page is shown again is compared with the scene of the same
// location opened fresh at the same size, and so is the page as it was first shown (the
// application's first visit to it, its data settled). A kept page is first changed as a person
// would (a search typed, its scrollers moved) and then shown again by a new navigation: asked for
// again, left and come back to, for another query, after the window changed size while it
// was away, and after its data changed while it was away. Every page is also compared after
// its scrollers went to their end and back, and after a resize round trip while shown. Only
// the items a page declares live (`liveItems`) may differ. The widths add nothing here but the
// resize, so the sweep runs at the widest.
#include "app.h"
#include "core/app_scope.h"
#include "core/auth_state.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/hover_probe.h"
#include "support/page_scene.h"
#include "support/route_sweep.h"
#include "support/run_task.h"
#include "tandrel_repository.h"
#include "theme/theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

constexpr int kWidth = 1440;
constexpr int kNarrowWidth = 1024;

// Another query for the routes that read one: a location of the route with that query.
QString withAnotherQuery(const SweepStop &stop)
{
    // Fintech, an interest area of the demo data.
    if (stop.route == QStringLiteral("/mentors"))
        return stop.location + QStringLiteral("?domain=d0000000-0000-4000-8000-00000000000a");
    return {};
}

bool kept(QQuickItem *page)
{
    return page && page->property("keptWhenLeft").toBool();
}

QList<QQuickItem *> scrollers(QQuickItem *page)
{
    return AppWindowDriver::shownItems(
        page, [](QQuickItem *item) { return item->inherits("QQuickFlickable"); });
}

// Every shown scroller of the page to its end (or its start).
void scrollAll(AppWindowDriver &driver, bool toEnd)
{
    for (QQuickItem *scroller : scrollers(driver.topPage())) {
        const qreal originY = scroller->property("originY").toReal();
        const qreal originX = scroller->property("originX").toReal();
        const qreal endY = originY
            + std::max<qreal>(0, scroller->property("contentHeight").toReal() - scroller->height());
        const qreal endX = originX
            + std::max<qreal>(0, scroller->property("contentWidth").toReal() - scroller->width());
        scroller->setProperty("contentY", toEnd ? endY : originY);
        scroller->setProperty("contentX", toEnd ? endX : originX);
        driver.settle();
    }
    driver.settle();
}

// What a person leaves behind on a page: a search typed into its first field, its scrollers
// moved to their end.
void changeAsAPerson(AppWindowDriver &driver)
{
    const auto fields = AppWindowDriver::shownItems(driver.topPage(), [](QQuickItem *item) {
        return (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
            && item->isEnabled() && !item->property("readOnly").toBool();
    });
    // A field still holding what was typed before shows a page not made fresh: the
    // comparison tells.
    if (!fields.isEmpty() && AppWindowDriver::textOf(fields.constFirst()).isEmpty())
        QVERIFY(driver.type(fields.constFirst(), QStringLiteral("kh")));
    scrollAll(driver, true);
}

// A change of stored data as a page's action makes it: the user's name, and every
// notification read.
void changeTheData(TandrelApp &app, int serial)
{
    const std::optional<Profile> me = app.repository().currentUser();
    QVERIFY(me);
    ProfileUpdate update;
    update.name
        = me->name.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" Changed%1").arg(serial);
    runTask(app.repository().updateMyProfile(update));
    runTask(app.repository().markAllNotificationsRead());
    app.scope().noteDataChanged();
}

} // namespace

class SweepKeptTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { skipFunctionWithoutRowsInThisPart(*this); }
    void initTestCase() { AppWindowDriver::prepareRoads(); }
    void cleanup()
    {
        if (QTest::currentTestFailed()) m_apps.reset();
        const QStringList warnings = AppWindowDriver::warningsAfterRoad();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }
    void shownAgainEqualsFresh_data() { addSweepRows({ kWidth }); }
    void shownAgainEqualsFresh();

private:
    SweepApps m_apps;
    int m_changes = 0;
};

// A difference this sweep finds that is not mended yet: bubble rows of a message list placed
// anew after scrolling to the end and back.
static void expectKnownFaults()
{
    QEXPECT_FAIL(
        "mentee /sessions/:sessionId/chat @1440", "bubble rows move after scrolling", Abort);
    QEXPECT_FAIL(
        "mentor /sessions/:sessionId/chat @1440", "bubble rows move after scrolling", Abort);
    QEXPECT_FAIL(
        "admin /admin/sessions/:sessionId @1440", "bubble rows move after scrolling", Abort);
}

void SweepKeptTest::shownAgainEqualsFresh()
{
    QFETCH(SweepStop, stop);
    TandrelApp *app = m_apps.open(stop);
    QVERIFY(app);
    AppWindowDriver driver(*app);
    // The pointer away from the window: what the last stop's clicks left hovered is no part of
    // any page.
    HoverProbe::leaveWindow(app->window());
    driver.settle();
    const QString location = stop.location;
    // The guard keeps the consenting and the resetting user on their page: nowhere to leave to.
    if (stop.role == QStringLiteral("consent") || stop.role == QStringLiteral("reset"))
        QSKIP("the guard lets this user nowhere else");

    // The call page joins the call when it is shown: once left, it opens as a joined call.
    if (stop.route == QStringLiteral("/sessions/:sessionId/call"))
        QSKIP("the call page cannot be opened fresh again in the same run");

    QStringList failures;
    const auto compare = [&](const QString &name, const VisibleScene &expected) {
        const QString difference = firstSceneDifference(shownScene(*app), expected);
        if (!difference.isEmpty())
            failures
                << QStringLiteral("%1 as %2, %3: %4").arg(stop.route, stop.role, name, difference);
    };
    const auto resize = [&](int width) {
        app->window()->resize(sweepSize(width));
        QTRY_COMPARE(app->window()->width(), width);
        driver.settle();
    };
    const auto away = [&] {
        return visitPage(*app,
            location.startsWith(QStringLiteral("/profile")) ? QStringLiteral("/notifications")
                : app->auth().user()                        ? QStringLiteral("/profile")
                                                            : QStringLiteral("/login"));
    };

    // The page as it was first shown, its data settled, before anything made it again.
    const VisibleScene firstShown = shownScene(*app);
    std::optional<VisibleScene> fresh = freshScene(*app, location);
    QVERIFY(fresh);
    compare(QStringLiteral("first shown"), firstShown);

    scrollAll(driver, true);
    scrollAll(driver, false);
    compare(QStringLiteral("scrollers to their end and back"), *fresh);

    resize(kNarrowWidth);
    resize(kWidth);
    QVERIFY(visitPage(*app, location));
    compare(QStringLiteral("resized to 1024 and back while shown"), *fresh);

    // A page that is not kept is made anew for each visit.
    if (!kept(driver.topPage())) {
        expectKnownFaults();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        return;
    }

    ROAD_STEP(changeAsAPerson(driver));
    QVERIFY(visitPage(*app, location));
    compare(QStringLiteral("asked again"), *fresh);

    // With the pages' entrances and exits running, as a person sees them.
    ROAD_STEP(changeAsAPerson(driver));
    app->theme()->setReducedMotion(false);
    const bool leftAndBack = away() && visitPage(*app, location);
    app->theme()->setReducedMotion(true);
    QVERIFY(leftAndBack);
    compare(QStringLiteral("left and come back to"), *fresh);

    if (const QString other = withAnotherQuery(stop); !other.isEmpty()) {
        const std::optional<VisibleScene> freshOther = freshScene(*app, other);
        QVERIFY(freshOther);
        QVERIFY(visitPage(*app, location));
        ROAD_STEP(changeAsAPerson(driver));
        QVERIFY(visitPage(*app, other));
        compare(QStringLiteral("asked again for ") + other, *freshOther);
        ROAD_STEP(changeAsAPerson(driver));
        QVERIFY(away());
        QVERIFY(visitPage(*app, location));
        compare(QStringLiteral("come back to without the query"), *fresh);
    }

    // Laid out at one size while away, then shown again at the other.
    QVERIFY(away());
    resize(kNarrowWidth);
    QVERIFY(visitPage(*app, location));
    const VisibleScene narrow = shownScene(*app);
    const std::optional<VisibleScene> freshNarrow = freshScene(*app, location);
    QVERIFY(freshNarrow);
    if (const QString difference = firstSceneDifference(narrow, *freshNarrow);
        !difference.isEmpty())
        failures << QStringLiteral("%1 as %2, come back to after a resize to 1024 while away: %3")
                        .arg(stop.route, stop.role, difference);
    QVERIFY(away());
    resize(kWidth);
    QVERIFY(visitPage(*app, location));
    compare(QStringLiteral("come back to after a resize to 1440 while away"), *fresh);

    QVERIFY(away());
    ROAD_STEP(changeTheData(*app, ++m_changes));
    QVERIFY(visitPage(*app, location));
    const VisibleScene changed = shownScene(*app);
    const std::optional<VisibleScene> freshChanged = freshScene(*app, location);
    QVERIFY(freshChanged);
    if (const QString difference = firstSceneDifference(changed, *freshChanged);
        !difference.isEmpty())
        failures << QStringLiteral("%1 as %2, come back to after its data changed: %3")
                        .arg(stop.route, stop.role, difference);

    expectKnownFaults();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

QTEST_MAIN(SweepKeptTest)
#include "tst_sweep_kept.moc"
