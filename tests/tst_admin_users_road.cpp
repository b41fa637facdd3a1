// An administrator's road through the whole application on the offscreen platform over the
// demo backend: opening an account by its location and suspending it through the
// confirmation (after which that mentee can no longer sign in), then the engagement page, and
// one session's read-only transcript from the sessions table.
#include "app.h"
#include "clock.h"
#include "mock/fixture_set.h"
#include "mock/mock_tandrel_repository.h"
#include "router/app_router.h"
#include "support/app_window_driver.h"
#include "support/failure_text.h"
#include "support/qml_harness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

const Instant kNow = *Instant::tryParse(QStringLiteral("2026-03-10T08:00:00Z"));

#define ROAD_STEP(step)                                                                            \
    do {                                                                                           \
        step;                                                                                      \
        if (QTest::currentTestFailed()) return;                                                    \
    } while (false)

} // namespace

class AdminUsersRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void adminSuspendsAUserThenReadsEngagementAndATranscript();

private:
    MockTandrelRepository &demo() const
    {
        return static_cast<MockTandrelRepository &>(m_app->repository());
    }

    FixedClock m_clock { kNow };
    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_road;
};

void AdminUsersRoadTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The road runs over the demo backend, which only demo builds have.");
#endif
    qputenv("TANDREL_REDUCED_MOTION", "1");
    TandrelApp::prepareProcess();
    QmlHarness::installWarningCollector();
}

void AdminUsersRoadTest::cleanup()
{
    m_road.reset();
    m_app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList warnings = QmlHarness::takeWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void AdminUsersRoadTest::adminSuspendsAUserThenReadsEngagementAndATranscript()
{
    // A mentee: suspended mentors may still sign in (a rejected applicant resubmits that way).
    const QString menteeId = QStringLiteral("a1000000-0000-4000-8000-000000000001");
    AppServices services;
    services.clock = &m_clock;
    m_app = startWholeApp(
        QStringLiteral("tandrel://start/admin/users/") + menteeId + QStringLiteral("?demo=admin"),
        QSize(1280, 860), services);
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    AppWindowDriver &road = *m_road;
    QTRY_COMPARE(road.topScreen(), QStringLiteral("AdminUserDetailScreen"));
    std::optional<Profile> mentee;
    for (const Profile &p : demo().data().profiles)
        if (p.id == menteeId) mentee = p;
    QVERIFY(mentee && mentee->email && mentee->role == UserRole::mentee);

    // Suspend, through the confirmation.
    QTRY_VERIFY(road.withText(QStringLiteral("Suspend account")));
    QVERIFY(road.click(road.withText(QStringLiteral("Suspend account"))));
    QTRY_VERIFY(road.inWindow(QStringLiteral("Suspend ") + mentee->firstName() + QLatin1Char('?')));
    QVERIFY(road.click(road.namedInWindow(QStringLiteral("dialogConfirmButton"))));
    QTRY_VERIFY(road.withText(QStringLiteral("Reactivate account")));
    QTRY_VERIFY(road.inWindow(QStringLiteral("Account suspended.")));
    QVERIFY(road.withText(QStringLiteral("Account suspended")));

    // The engagement page.
    m_app->router().go(QStringLiteral("/admin/engagement"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("AdminEngagementScreen"));
    QTRY_VERIFY(road.withText(QStringLiteral("Mentees drifting away")));
    QVERIFY(road.withText(QStringLiteral("Hours mentored")));

    // One session's transcript from the sessions table.
    ROAD_STEP(QVERIFY(road.openDestination(QStringLiteral("Sessions"))));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("AdminSessionsScreen"));
    QTRY_VERIFY(!road.allNamed(QStringLiteral("calmRow")).isEmpty());
    QVERIFY(road.click(road.allNamed(QStringLiteral("calmRow")).first()));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("AdminSessionDetailScreen"));
    QTRY_VERIFY(road.withText(QStringLiteral("Participants")));
    QVERIFY(road.withText(QStringLiteral("Chat")));
    QVERIFY(road.withText(QStringLiteral("You are reading this conversation as an admin. You "
                                         "cannot post, and participants are not notified.")));

    // The suspended mentee can no longer sign in.
    QCOMPARE(failureText(m_app->repository().signIn(*mentee->email, QStringLiteral("demo-password"))),
        QStringLiteral("AuthFailure: This account is suspended. Contact Quorvane for help."));
    QCOMPARE(m_app->repository().currentUser()->id, FixtureSet::demoAdminId());
}

QTEST_MAIN(AdminUsersRoadTest)
#include "tst_admin_users_road.moc"
