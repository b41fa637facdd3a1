// The administrator's road walked through the whole application on the offscreen platform
// over the demo backend, by clicking and typing in the real pages: the demo administrator
// signs in and reads the overview, opens the waiting applications from its tile, approves the
// oldest one and rejects the next with a reason; a mentee then finds the approved mentor in
// discovery.
#include "app.h"
#include "clock.h"
#include "mock/mock_tandrel_repository.h"
#include "models_core.h"
#include "navigation/app_router.h"
#include "screens/mentee/discover_screen.h"
#include "support/app_window_driver.h"
#include "support/fake_services.h"
#include "support/qml_harness.h"
#include "support/run_task.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Runs one long scenario through the whole application, each stage building on the data the
// previous one changed in the demo backend. The test starts the app at the login page with a clock
// it controls, and the driver finds, clicks and types in whatever page is on top. Names are read
// from the demo data by matching the cards on screen, then carried forward: the approved name must
// turn up in the mentee's search and the rejected one must not. Outcomes are checked twice, on
// screen and in the repository's profiles. The app and its driver are torn down after the test,
// before warnings are collected.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Typed into the dialog and later compared with the stored reason, so it also has to pass the
// dialog's check for enough detail.
const QString kReason = QStringLiteral("Please add your LinkedIn profile so we can check it.");

// Callable like a free function, which works because textOf is a static member.
constexpr auto textOf = &AppWindowDriver::textOf;

} // namespace

class AdminRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void adminReviewsApplicationsAndTheApprovedMentorIsFound();

private:
    // Returns a pointer into the live demo data, or null if nobody has the name; with duplicates
    // the first wins. Look the profile up again after a change instead of keeping the pointer.
    const Profile *profileNamed(const QString &name) const;
    MockTandrelRepository &demo() const
    {
        // The cast is unchecked and holds only over the demo backend; initTestCase() skips the run
        // in builds without it.
        return static_cast<MockTandrelRepository &>(m_app->repository());
    }

    // The app keeps a pointer to this clock and the driver a reference to the app. Members are
    // destroyed in reverse order, so this order lets the driver go first and the clock last.
    FixedClock m_clock { AppWindowDriver::demoNow() };
    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_road;
};

void AdminRoadTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    // A skip in initTestCase() skips the test functions too, so nothing reaches the cast in
    // demo().
    QSKIP("The road runs over the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void AdminRoadTest::cleanup()
{
    // The driver was built on the app, so it goes first; the warnings are read once both are gone,
    // which includes those raised during shutdown.
    m_road.reset();
    m_app.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

const Profile *AdminRoadTest::profileNamed(const QString &name) const
{
    for (const Profile &p : demo().data().profiles)
        if (p.name == name) return &p;
    return nullptr;
}

void AdminRoadTest::adminReviewsApplicationsAndTheApprovedMentorIsFound()
{
    AppServices services;
    // The app takes its time from the test's clock, so delays pass when the test advances it.
    services.clock = &m_clock;
    m_app = startWholeApp(QStringLiteral("tandrel://start/login"), QSize(1440, 1000), services);
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    AppWindowDriver &road = *m_road;
    QTRY_COMPARE(road.topScreen(), QStringLiteral("LoginScreen"));

    // The overview: the waiting applications' tile in the warning tone.
    ROAD_STEP(m_road->signIn(AppWindowDriver::demoAdminAlias(), QStringLiteral("/admin"),
        QStringLiteral("AdminOverviewScreen")));
    // Waits until all six tiles are there, because the tile lookup that follows does not wait.
    QTRY_COMPARE(road.allNamed(QStringLiteral("kpiTile")).size(), 6);
    const QList<QQuickItem *> pendingTiles
        = road.namedShowing(QStringLiteral("kpiTile"), QStringLiteral("Pending applications"));
    QCOMPARE(pendingTiles.size(), 1);
    // The tile's number has to agree with the three cards the page lists after the click.
    QVERIFY(road.withText(QStringLiteral("3"), pendingTiles.first()));
    QVERIFY(road.withText(QStringLiteral("Review now"), pendingTiles.first()));
    QVERIFY(road.withText(QStringLiteral("Sessions in March")));
    QVERIFY(road.named(QStringLiteral("statusChart")));

    QVERIFY(road.click(pendingTiles.first()));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/admin/pending"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("AdminPendingScreen"));
    QTRY_COMPARE(road.allNamed(QStringLiteral("applicationCard")).size(), 3);
    QCOMPARE(textOf(road.named(QStringLiteral("applicationCount"))),
        QStringLiteral("3 applications waiting, oldest first."));

    // Approve the oldest application through the confirmation dialog.
    QQuickItem *oldest = road.allNamed(QStringLiteral("applicationCard")).first();
    QString approvedName;
    // The applicant is not fixed in the test: whichever pending mentor's name appears on the first
    // card is the one about to be approved.
    for (const Profile &p : demo().data().profiles)
        if (p.role == UserRole::mentor && p.status == ProfileStatus::pending
            && road.withText(p.name, oldest))
            approvedName = p.name;
    QVERIFY(!approvedName.isEmpty());
    QVERIFY(road.click(road.named(QStringLiteral("approveButton"), oldest)));
    // The dialog and the message are looked up in the whole window, not in the page on top. The
    // title uses the first name only, as in "Approve Thandi?" for Thandi Mokoena.
    QTRY_VERIFY(
        road.inWindow(QStringLiteral("Approve ") + firstNameOf(approvedName) + QLatin1Char('?')));
    QVERIFY(road.click(road.namedInWindow(QStringLiteral("dialogConfirmButton"))));
    QTRY_VERIFY(road.inWindow(approvedName + QStringLiteral(" approved.")));
    QTRY_COMPARE(road.allNamed(QStringLiteral("applicationCard")).size(), 2);
    // Looked up afresh to read the status after the approval; the name came from this same data,
    // so the lookup finds it.
    QCOMPARE(profileNamed(approvedName)->status, ProfileStatus::active);

    // Reject the next one with a reason the applicant will read.
    QQuickItem *next = road.allNamed(QStringLiteral("applicationCard")).first();
    QString rejectedName;
    for (const Profile &p : demo().data().profiles)
        if (p.role == UserRole::mentor && p.status == ProfileStatus::pending
            && road.withText(p.name, next))
            rejectedName = p.name;
    QVERIFY(!rejectedName.isEmpty());
    QVERIFY(road.click(road.named(QStringLiteral("rejectButton"), next)));
    QTRY_VERIFY(road.namedInWindow(QStringLiteral("reasonField")));
    QVERIFY(road.type(road.namedInWindow(QStringLiteral("reasonField")), kReason));
    QVERIFY(road.click(road.namedInWindow(QStringLiteral("dialogConfirmButton"))));
    QTRY_VERIFY(road.inWindow(QStringLiteral("Application rejected.")));
    QTRY_COMPARE(road.allNamed(QStringLiteral("applicationCard")).size(), 1);
    const Profile *rejected = profileNamed(rejectedName);
    // A rejected applicant is stored as suspended, with the reason kept on the profile; there is
    // no longer a pending status to bring the card back.
    QCOMPARE(rejected->status, ProfileStatus::suspended);
    QCOMPARE(rejected->rejectionReason, std::optional<QString>(kReason));

    // A mentee finds the approved mentor in discovery.
    runTask(m_app->repository().signOut());
    QTRY_COMPARE(road.topScreen(), QStringLiteral("LoginScreen"));
    ROAD_STEP(m_road->signIn(AppWindowDriver::demoMenteeAlias(), QStringLiteral("/home"),
        QStringLiteral("MenteeHomeScreen")));
    QVERIFY(road.openDestination(QStringLiteral("Discover")));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("DiscoverScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("mentorSearchField")));
    QVERIFY(road.type(road.named(QStringLiteral("mentorSearchField")), approvedName));
    // The search starts only after a pause in typing, measured on the test's clock, so the clock
    // is moved on by exactly that delay.
    m_clock.advanceMillis(DiscoverScreenState::kSearchDelayMs);
    QTRY_COMPARE(textOf(road.named(QStringLiteral("countLine"))), QStringLiteral("1 mentor match"));
    QCOMPARE(
        textOf(road.named(QStringLiteral("mentorName"), road.named(QStringLiteral("mentorCard")))),
        approvedName);

    // The rejected applicant is not offered.
    QQuickItem *search = road.named(QStringLiteral("mentorSearchField"));
    // Clears the approved name first, otherwise the rejected name would be typed after it and the
    // search would match neither.
    QVERIFY(road.click(road.named(QStringLiteral("clearSearchButton"))));
    QVERIFY(road.type(search, rejectedName));
    m_clock.advanceMillis(DiscoverScreenState::kSearchDelayMs);
    QTRY_VERIFY(road.allNamed(QStringLiteral("mentorCard")).isEmpty());
}

QTEST_MAIN(AdminRoadTest)
#include "tst_admin_road.moc"
