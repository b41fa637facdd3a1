// The profile road walked through the whole application on the offscreen platform over the
// demo backend, by clicking and typing in the real pages: every role signs out from its own
// shell's account control and ends signed out on the landing page; a mentee edits the
// profile, saves it and signs out; a rejected mentor applicant fills in the missing details,
// resubmits, and finds the application under review on the home; a profile page that could
// not load (no connection) still signs out.
#include "app.h"
#include "clock.h"
#include "mock/mock_tandrel_repository.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/qml_harness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// In a static build the linker drops a QML module that no C++ code refers to. This macro makes
// that reference, so the application's own QML types can be found when the window loads.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

constexpr auto textOf = &AppWindowDriver::textOf;

// The rail's account tile (it leads to the profile).
bool isAccountTile(QQuickItem *item)
{
    // A type written in QML gets a class name with a generated ending, such as
    // AccountTile_QMLTYPE_7, so the beginning is compared and not the whole name. Another type
    // whose name starts the same way would match too.
    return QString::fromLatin1(item->metaObject()->className()).startsWith(u"AccountTile");
}

} // namespace

// Each data row builds its own application in start() and loses it in cleanup(), so no row sees
// what an earlier one saved. A failing QVERIFY or QCOMPARE returns from the helper it stands in,
// not from the test that called it; the tests therefore run these helpers inside ROAD_STEP and not
// bare.
class ProfileRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void everyRoleSignsOutFromItsShell_data();
    void everyRoleSignsOutFromItsShell();
    void menteeEditsTheProfileThenSignsOut();
    void rejectedApplicantCompletesTheProfileAndResubmits();
    void aProfileThatCouldNotLoadStillSignsOut_data();
    void aProfileThatCouldNotLoadStillSignsOut();

private:
    void start(const QString &uri);
    void openProfileFromTheShell();
    void signOutThroughTheDialog();
    // The cast is unchecked and holds because the roads run over the demo backend, which
    // initTestCase() insists on. It needs a started application, as m_app is dereferenced.
    MockTandrelRepository &demo() const
    {
        return static_cast<MockTandrelRepository &>(m_app->repository());
    }
    QQuickItem *field(const QString &name) const
    {
        return AppWindowDriver::input(m_road->named(name));
    }

    // The declaration order matters: members are destroyed in reverse, so the driver goes before
    // the application it was built on, and the application before the clock it holds a pointer to.
    FixedClock m_clock { AppWindowDriver::demoNow() };
    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_road;
};

// QSKIP in initTestCase() skips every test of the class, so a build without the demo backend
// reports a skip and not a row of failures.
void ProfileRoadTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The road runs over the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

// Runs after every row, failed ones too, when either pointer may still be null. The driver is
// dropped first because it was built over the application. Warnings are collected last, so those
// given while the application is torn down fail the row as well.
void ProfileRoadTest::cleanup()
{
    m_road.reset();
    m_app.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void ProfileRoadTest::start(const QString &uri)
{
    AppServices services;
    // A fixed time keeps whatever the pages work out from the current date the same on every run.
    services.clock = &m_clock;
    m_app = startWholeApp(uri, QSize(1280, 900), services);
    // Stops here when the application did not start; the next line dereferences the pointer.
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    // The window may take its size only once events are processed, so the road waits for it and
    // does not begin on a layout of another width.
    QTRY_COMPARE(m_app->window()->width(), 1280);
}

void ProfileRoadTest::openProfileFromTheShell()
{
    // The tiles below are collected once, without a retry, so the shell's navigation has to be
    // there first. Exactly one shown tile is expected; with two, the click could land on the wrong
    // one.
    QTRY_VERIFY(m_road->navigation());
    const QList<QQuickItem *> tiles
        = AppWindowDriver::shownItems(m_app->window()->contentItem(), isAccountTile);
    QCOMPARE(tiles.size(), 1);
    QVERIFY(m_road->click(tiles.constFirst()));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/profile"));
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("ProfileScreen"));
    // signOutThroughTheDialog() clicks this button without waiting for it, so the wait belongs
    // here.
    QTRY_VERIFY(m_road->named(QStringLiteral("signOutButton")));
}

// Needs a page on which the sign-out button is already shown, loaded or not. It leaves the
// application signed out on the landing page with no navigation.
void ProfileRoadTest::signOutThroughTheDialog()
{
    QVERIFY(m_road->click(m_road->named(QStringLiteral("signOutButton"))));
    QTRY_VERIFY(m_road->inWindow(QStringLiteral("Sign out?")));
    QQuickItem *confirm = m_road->namedInWindow(QStringLiteral("dialogConfirmButton"));
    QVERIFY(confirm);
    QCOMPARE(textOf(confirm), QStringLiteral("Sign out"));
    QVERIFY(m_road->click(confirm));
    // The session, the location and the screen change over several turns of the event loop, so
    // each is waited for. The navigation is then checked at once: it must be gone by the time the
    // landing page is on top.
    QTRY_VERIFY(!m_app->repository().currentUser());
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/"));
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("LandingScreen"));
    QVERIFY(!m_road->navigation());
}

void ProfileRoadTest::everyRoleSignsOutFromItsShell_data()
{
    QTest::addColumn<QString>("role");
    QTest::newRow("mentee") << QStringLiteral("mentee");
    QTest::newRow("mentor") << QStringLiteral("mentor");
    QTest::newRow("admin") << QStringLiteral("admin");
    QTest::newRow("organisation admin") << QStringLiteral("orgadmin");
}

void ProfileRoadTest::everyRoleSignsOutFromItsShell()
{
    QFETCH(QString, role);
    ROAD_STEP(start(QStringLiteral("tandrel://start?demo=") + role));
    QTRY_VERIFY(m_app->repository().currentUser());
    ROAD_STEP(openProfileFromTheShell());
    ROAD_STEP(signOutThroughTheDialog());
}

void ProfileRoadTest::menteeEditsTheProfileThenSignsOut()
{
    ROAD_STEP(start(QStringLiteral("tandrel://start?demo=mentee")));
    QTRY_VERIFY(m_app->repository().currentUser());
    // This road reaches the page through the navigation's destination, while the sign-out roads go
    // through the account tile.
    QVERIFY(m_road->openDestination(QStringLiteral("Profile")));
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("ProfileScreen"));
    QTRY_VERIFY(m_road->named(QStringLiteral("editButton")));
    QVERIFY(m_road->click(m_road->named(QStringLiteral("editButton"))));
    QTRY_VERIFY(m_road->named(QStringLiteral("institutionField")));

    QQuickItem *institution = field(QStringLiteral("institutionField"));
    // Emptied first, so the field ends up with the typed text alone, whatever was stored before.
    institution->setProperty("text", QString());
    QVERIFY(m_road->type(institution, QStringLiteral("University of Cape Town")));
    QVERIFY(m_road->click(m_road->named(QStringLiteral("saveButton"))));
    QTRY_VERIFY(m_road->inWindow(QStringLiteral("Profile saved.")));
    QTRY_VERIFY(m_road->named(QStringLiteral("detailsCard")));
    // Checked in the repository as well as on the page: the page alone could show the typed text
    // without it having been stored.
    QCOMPARE(m_app->repository().currentUser()->institution,
        std::optional(QStringLiteral("University of Cape Town")));
    QVERIFY(m_road->withText(QStringLiteral("University of Cape Town")));

    ROAD_STEP(signOutThroughTheDialog());
}

void ProfileRoadTest::rejectedApplicantCompletesTheProfileAndResubmits()
{
    ROAD_STEP(start(QStringLiteral("tandrel://start/login")));
    QString address;
    // The address is looked up by name in the demo data and not written out here. The profile must
    // have an email, as it is dereferenced; if nobody has the name, the check below stops the
    // road.
    for (const Profile &p : demo().data().profiles)
        if (p.name == QStringLiteral("Dean Jacobs")) address = *p.email;
    QVERIFY(!address.isEmpty());
    ROAD_STEP(m_road->signIn(address, QStringLiteral("/home"), QStringLiteral("MentorHomeScreen")));
    QTRY_VERIFY(m_road->withText(QStringLiteral("Your application was not approved")));

    QVERIFY(m_road->click(m_road->named(QStringLiteral("editProfileButton"))));
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("ProfileScreen"));
    QTRY_VERIFY(m_road->withText(QStringLiteral("Your mentor application was not approved")));
    QVERIFY(m_road->click(m_road->named(QStringLiteral("editButton"))));
    QTRY_VERIFY(m_road->named(QStringLiteral("companyField")));

    // The missing details are asked for first.
    QVERIFY(m_road->click(m_road->named(QStringLiteral("saveButton"))));
    QTRY_VERIFY(m_road->withText(QStringLiteral("Company is required.")));
    QVERIFY(m_road->type(field(QStringLiteral("companyField")), QStringLiteral("Jacobs Web")));
    QVERIFY(m_road->type(field(QStringLiteral("yearsField")), QStringLiteral("6")));
    QVERIFY(m_road->type(
        field(QStringLiteral("linkedinField")), QStringLiteral("linkedin.com/in/dean-jacobs")));
    // A click on a chip that is already chosen could take the choice away, so it is clicked only
    // when it is not selected.
    if (!m_road->named(QStringLiteral("domainChip"))->property("selected").toBool())
        QVERIFY(m_road->click(m_road->named(QStringLiteral("domainChip"))));
    QVERIFY(m_road->click(m_road->named(QStringLiteral("saveButton"))));
    QTRY_VERIFY(m_road->named(QStringLiteral("detailsCard")));
    const Profile saved = *m_app->repository().currentUser();
    QCOMPARE(saved.company, std::optional(QStringLiteral("Jacobs Web")));
    QCOMPARE(saved.experienceYears, std::optional<qint64>(6));
    QCOMPARE(
        saved.linkedinUrl, std::optional(QStringLiteral("https://linkedin.com/in/dean-jacobs")));

    QVERIFY(m_road->click(m_road->named(QStringLiteral("resubmitButton"))));
    QTRY_VERIFY(m_road->inWindow(QStringLiteral("Application sent for review again.")));
    // The new status has to reach the repository first; the rejection notice may leave the page a
    // little later, so that is waited for too.
    QTRY_COMPARE(m_app->repository().currentUser()->status, ProfileStatus::pending);
    QTRY_VERIFY(!m_road->withText(QStringLiteral("Your mentor application was not approved")));

    QVERIFY(m_road->openDestination(QStringLiteral("Home")));
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("MentorHomeScreen"));
    QTRY_VERIFY(m_road->withText(QStringLiteral("Your application is being reviewed")));
}

void ProfileRoadTest::aProfileThatCouldNotLoadStillSignsOut_data()
{
    QTest::addColumn<QString>("role");
    QTest::newRow("mentee") << QStringLiteral("mentee");
    QTest::newRow("mentor") << QStringLiteral("mentor");
    QTest::newRow("admin") << QStringLiteral("admin");
}

void ProfileRoadTest::aProfileThatCouldNotLoadStillSignsOut()
{
    QFETCH(QString, role);
    // Every backend call of the page fails as it does without a connection.
    ROAD_STEP(start(QStringLiteral("tandrel://start?scenario=error&demo=") + role));
    QTRY_VERIFY(m_app->repository().currentUser());
    ROAD_STEP(openProfileFromTheShell());
    // No waiting here: the sign-out button was already awaited, and it has to come together with
    // the error state.
    QVERIFY(m_road->named(QStringLiteral("asyncError")));
    QVERIFY(m_road->withText(QStringLiteral("We could not load this")));
    QVERIFY(m_road->withText(
        QStringLiteral("We could not reach Tandrel. Check your connection and try again.")));
    QVERIFY(m_road->named(QStringLiteral("retryButton")));
    // The account panel is absent, so the button clicked next is not one inside that panel.
    QVERIFY(!m_road->named(QStringLiteral("accountPanel")));
    ROAD_STEP(signOutThroughTheDialog());
}

// The roads open a real window, so this needs a GUI application and not just an event loop.
QTEST_MAIN(ProfileRoadTest)
#include "tst_profile_road.moc"
