// The registration road walked through the whole application on the offscreen platform over
// the demo backend: a visitor goes from the welcome page to registration, signs up as a
// mentee with the privacy consent ticked, reaches the mentee home and opens discovery from
// one of the home's interest chips, filtered by that interest.
#include "app.h"
#include "clock.h"
#include "mock/fixture_set.h"
#include "mock/mock_tandrel_repository.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/qml_harness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Links the statically built QML module into this executable. Nothing else here refers to the
// plugin, so without the macro the linker could drop it and the engine would not find its types.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Used at both ends of the road: picked as an interest in the form, then expected on the home chip
// and in discovery. It must equal a demo domain's name exactly, because areaId() compares whole
// strings.
const QString kArea = QStringLiteral("Data Science & Analytics");
const QString kEmail = QStringLiteral("lerato.nkosi@example.com");

constexpr auto textOf = &AppWindowDriver::textOf;

// A driver step that fails the running test: stop the test function at once.
} // namespace

class RegistrationRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void visitorRegistersAsAMenteeAndFindsAMentorByInterest_data();
    void visitorRegistersAsAMenteeAndFindsAMentorByInterest();

private:
    // These steps stay outside the slots section because QTest runs private slots as tests of
    // their own. They work on m_road and m_app, so the test function has to fill both first.
    void fillTheMenteeForm();
    void leaveTheWelcomeForHome();
    void openDiscoveryFromTheInterestChip(bool compact);
    MockTandrelRepository &demo() const
    {
        // The cast is not checked at run time. It holds because initTestCase() skips the whole
        // class in builds without the demo backend.
        return static_cast<MockTandrelRepository &>(m_app->repository());
    }
    // The demo's interest area of that name, and how many active mentors it has.
    QString areaId(const QString &name) const;
    int activeMentorsIn(const QString &domainId) const;

    // Declared before the app because members are destroyed in reverse order and the app is given
    // this clock's address. The fixed time also lets the greeting and the consent time be compared
    // exactly.
    FixedClock m_clock { AppWindowDriver::demoNow() };
    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_road;
};

void RegistrationRoadTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    // A skip in initTestCase() skips the test functions of the class too, so the cast in demo() is
    // not reached in such builds.
    QSKIP("The road runs over the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void RegistrationRoadTest::cleanup()
{
    // The driver was built over *m_app, so it goes first. The warnings are read after both are
    // gone, which lets those raised during teardown fail the row as well.
    m_road.reset();
    m_app.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

// Returns the first exact match, or an empty string when no area has that name; the caller checks
// for that before using the id.
QString RegistrationRoadTest::areaId(const QString &name) const
{
    for (const Domain &d : demo().data().domains)
        if (d.name == name) return d.id;
    return {};
}

int RegistrationRoadTest::activeMentorsIn(const QString &domainId) const
{
    int count = 0;
    for (const Profile &p : demo().data().profiles) {
        if (p.role != UserRole::mentor || p.status != ProfileStatus::active) continue;
        for (const ProfileDomain &pd : demo().data().profileDomains)
            if (pd.profileId == p.id && pd.domainId == domainId) {
                // One matching link is enough, and leaving the inner loop keeps a mentor from
                // being counted twice. A mentor with two links to the same area still adds 1.
                ++count;
                break;
            }
    }
    return count;
}

// The mentee card, the details, a province, a bio, one interest area and the privacy consent.
void RegistrationRoadTest::fillTheMenteeForm()
{
    AppWindowDriver &road = *m_road;
    // The page may still be loading after the location changed, so the first lookup is retried.
    // The text fields after it are looked up once.
    QTRY_VERIFY(road.named(QStringLiteral("menteeCard")));
    QVERIFY(road.click(road.named(QStringLiteral("menteeCard"))));
    QVERIFY(road.type(AppWindowDriver::input(road.named(QStringLiteral("nameField"))),
        QStringLiteral("Lerato Nkosi")));
    QVERIFY(road.type(AppWindowDriver::input(road.named(QStringLiteral("emailField"))), kEmail));
    QVERIFY(road.type(AppWindowDriver::input(road.named(QStringLiteral("passwordField"))),
        QStringLiteral("secret123")));

    QQuickItem *province = AppWindowDriver::input(road.named(QStringLiteral("provinceField")));
    QVERIFY(road.click(province));
    // The list of provinces appears in response to the click, so its entry is waited for. Reading
    // currentText afterwards proves that the click made the choice and did not merely close the
    // list.
    QTRY_VERIFY(road.inWindow(QStringLiteral("Gauteng")));
    QVERIFY(road.click(road.inWindow(QStringLiteral("Gauteng"))));
    QTRY_COMPARE(province->property("currentText").toString(), QStringLiteral("Gauteng"));

    QVERIFY(road.type(AppWindowDriver::input(road.named(QStringLiteral("bioField"))),
        QStringLiteral("Second-year statistics student.")));

    QQuickItem *picker = nullptr;
    // The assignment sits inside the retried condition, so picker ends up holding the item from
    // the lookup that succeeded. The areas may arrive later than the picker itself, hence the
    // second wait.
    QTRY_VERIFY((picker = road.named(QStringLiteral("domainPicker"))) != nullptr);
    QTRY_VERIFY(road.withText(kArea, picker));
    QVERIFY(road.click(road.withText(kArea, picker)));

    QQuickItem *consent = road.named(QStringLiteral("consentBox"));
    QVERIFY(consent);
    QCOMPARE(textOf(consent),
        QStringLiteral("I agree that Quorvane may process my personal information to run Tandrel, "
                       "as described in the privacy notice (POPIA)."));
    QVERIFY(road.click(consent));
    QTRY_VERIFY(consent->property("checked").toBool());
}

// The demo makes a new mentee active but not verified, so the result is "What happens next";
// the frame's way back leads the signed-in mentee to their home.
void RegistrationRoadTest::leaveTheWelcomeForHome()
{
    AppWindowDriver &road = *m_road;
    // Waiting for this title also waits for the sign-up to finish. The checks that follow read the
    // same result page, so most of them need no retry.
    QTRY_COMPARE(
        textOf(road.named(QStringLiteral("frameTitle"))), QStringLiteral("Thanks, Lerato"));
    QCOMPARE(textOf(road.named(QStringLiteral("frameSubtitle"))),
        QStringLiteral("Your account is pending review."));
    QVERIFY(road.withText(QStringLiteral("What happens next")));
    QCOMPARE(road.allNamed(QStringLiteral("nextStep")).size(), 3);
    QVERIFY(road.withText(
        QStringLiteral("You get a notification in Tandrel when your account is approved.")));
    // The registration hold keeps the signed-in newcomer on the result.
    QCOMPARE(m_app->router().location(), QStringLiteral("/register"));

    // Checks the stored profile and not just the page: the new account is signed in, has the typed
    // email and the mentee role, and its consent time is the fixed clock's time.
    const std::optional<Profile> me = m_app->repository().currentUser();
    QVERIFY(me);
    QCOMPARE(me->email, std::optional<QString>(kEmail));
    QCOMPARE(me->role, UserRole::mentee);
    QCOMPARE(me->popiaConsentAt, std::optional<Instant>(AppWindowDriver::demoNow()));

    QQuickItem *back = road.named(QStringLiteral("backButton"));
    QVERIFY(back);
    QCOMPARE(back->property("tooltip").toString(), QStringLiteral("Back to welcome"));
    QVERIFY(road.click(back));
    // Consent was given on the form, so the guard takes the mentee straight home.
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/home"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("MenteeHomeScreen"));
    QVERIFY(road.navigation());
    QTRY_COMPARE(
        textOf(road.named(QStringLiteral("greeting"))), QStringLiteral("Good morning, Lerato"));
    QCOMPARE(textOf(road.named(QStringLiteral("greetingSubtitle"))),
        QStringLiteral("Welcome to Tandrel."));
    // The new mentee is already active in the demo data, so home offers the start card and no
    // pending banner.
    QVERIFY(!road.named(QStringLiteral("pendingBanner")));
    QVERIFY(road.named(QStringLiteral("startCard")));
}

// Takes its expectations from the demo data, so the count line and the number of cards follow the
// fixtures. The compact flag selects which form of the filter controls is checked.
void RegistrationRoadTest::openDiscoveryFromTheInterestChip(bool compact)
{
    AppWindowDriver &road = *m_road;
    const QString id = areaId(kArea);
    QVERIFY(!id.isEmpty());
    const int mentors = activeMentorsIn(id);
    // With no active mentor in the area the wait for cards further down could only time out;
    // failing here names the cause.
    QVERIFY(mentors > 0);

    QQuickItem *chips = nullptr;
    QTRY_VERIFY((chips = road.named(QStringLiteral("domainChips"))) != nullptr);
    QTRY_COMPARE(road.namedShowing(QStringLiteral("domainChip"), kArea, chips).size(), 1);
    QVERIFY(road.click(road.namedShowing(QStringLiteral("domainChip"), kArea, chips).constFirst()));
    // The route carries the area's id, not its displayed name, which is why the id was looked up
    // first.
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/mentors?domain=") + id);
    QTRY_COMPARE(road.topScreen(), QStringLiteral("DiscoverScreen"));

    // The narrow layout sums the filter up as a counted chip with a chip for the area. The wide
    // one keeps the choices in a side panel, where the area's own chip must be selected.
    if (compact) {
        QTRY_COMPARE(
            textOf(road.named(QStringLiteral("interestsChip"))), QStringLiteral("Interests (1)"));
        QTRY_COMPARE(road.namedShowing(QStringLiteral("areaChip"), kArea).size(), 1);
    } else {
        QQuickItem *panel = road.named(QStringLiteral("panelFilterControls"));
        QVERIFY(panel);
        QTRY_COMPARE(road.namedShowing(QStringLiteral("domainChip"), kArea, panel).size(), 1);
        QVERIFY(road.namedShowing(QStringLiteral("domainChip"), kArea, panel)
                    .constFirst()
                    ->property("selected")
                    .toBool());
        QTRY_COMPARE(textOf(road.named(QStringLiteral("clearFilters"))), QStringLiteral("Clear"));
    }

    QString count = QString::number(mentors)
        + (mentors == 1 ? QStringLiteral(" mentor match") : QStringLiteral(" mentors match"));
    // Rounds up to whole pages of 12: 12 mentors give 23 / 12 = 1 page, 13 give 24 / 12 = 2. The
    // page part is expected only when there is more than one page.
    const int pages = (mentors + 11) / 12;
    if (pages > 1) count += QStringLiteral(", page 1 of %1").arg(pages);
    QTRY_COMPARE(textOf(road.named(QStringLiteral("countLine"))), count);
    QTRY_VERIFY(!road.allNamed(QStringLiteral("mentorCard")).isEmpty());
    // The first page holds at most 12 cards, so 13 mentors still show 12. The wait above lets the
    // list fill before this single comparison.
    QCOMPARE(road.allNamed(QStringLiteral("mentorCard")).size(), qMin(mentors, 12));
    QQuickItem *card = road.named(QStringLiteral("mentorCard"));
    QVERIFY(road.withText(kArea, card));
}

void RegistrationRoadTest::visitorRegistersAsAMenteeAndFindsAMentorByInterest_data()
{
    QTest::addColumn<QSize>("size");
    // The two widths fall on either side of the 600 limit used by the test function, so both
    // branches of the discovery check run.
    QTest::newRow("compact") << QSize(390, 844);
    QTest::newRow("expanded") << QSize(1280, 800);
}

void RegistrationRoadTest::visitorRegistersAsAMenteeAndFindsAMentorByInterest()
{
    QFETCH(QSize, size);
    AppServices services;
    // The app gets a pointer, so the clock has to outlive it; cleanup() destroys the app after
    // each row while the clock stays.
    services.clock = &m_clock;
    m_app = startWholeApp(QStringLiteral("tandrel://start/"), size, services);
    QVERIFY(m_app);
    QVERIFY(!m_app->repository().currentUser());
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    AppWindowDriver &road = *m_road;
    // The window may take its size after the app has started, and the checks further down depend
    // on the layout for that width.
    QTRY_COMPARE(m_app->window()->width(), size.width());
    QTRY_COMPARE(road.topScreen(), QStringLiteral("LandingScreen"));
    QCOMPARE(m_app->router().location(), QStringLiteral("/"));
    QTRY_COMPARE(textOf(road.named(QStringLiteral("heroHeadline"))),
        QStringLiteral("Learn from people who have walked the path you are on."));

    QQuickItem *create = road.named(QStringLiteral("createAccount"));
    QCOMPARE(textOf(create), QStringLiteral("Create an account"));
    QVERIFY(road.click(create));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/register"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("RegisterScreen"));
    QTRY_COMPARE(
        textOf(road.named(QStringLiteral("frameTitle"))), QStringLiteral("Create your account"));

    // A failed QVERIFY inside a helper returns from the helper alone. ROAD_STEP also ends this
    // function, so later steps do not run on a page that was never reached.
    ROAD_STEP(fillTheMenteeForm());
    QQuickItem *submit = road.named(QStringLiteral("submitButton"));
    QCOMPARE(textOf(submit), QStringLiteral("Create account"));
    QVERIFY(road.click(submit));
    ROAD_STEP(leaveTheWelcomeForHome());
    ROAD_STEP(openDiscoveryFromTheInterestChip(size.width() < 600));
}

QTEST_MAIN(RegistrationRoadTest)
#include "tst_registration_road.moc"
