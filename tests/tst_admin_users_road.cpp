// An administrator's road through the whole application on the offscreen platform over the
// demo backend: opening an account by its location and suspending it through the
// confirmation (after which that mentee can no longer sign in), then the engagement page, and
// one session's read-only transcript from the sessions table; finding a user by search, role
// and status on a wide and on a compact window; adding and removing an interest area; and one
// drifting mentee's progress opened from the engagement page.
#include "app.h"
#include "clock.h"
#include "mock/fixture_set.h"
#include "mock/mock_tandrel_repository.h"
#include "navigation/app_router.h"
#include "screens/admin/admin_users_screen.h"
#include "support/app_window_driver.h"
#include "support/failure_text.h"
#include "support/qml_harness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Each test starts the whole application at a deep link, wraps it in a window driver and works it
// mostly by clicks and typing, then checks the top screen, the visible texts and the router's
// location. The demo repository is read directly to learn what to expect, such as a mentee's name
// or status. QTRY checks wait for a result to arrive, and the plain checks after them read what is
// then already there. Each test builds its own application and driver, which cleanup() takes down,
// but the clock is shared and keeps the time a test has moved it to.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

constexpr auto textOf = &AppWindowDriver::textOf;

} // namespace

class AdminUsersRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void adminSuspendsAUserThenReadsEngagementAndATranscript();
    void adminFindsAUserBySearchRoleAndStatus_data();
    void adminFindsAUserBySearchRoleAndStatus();
    void adminTendsInterestAreasAndFollowsADriftingMentee();

private:
    // On the wide toolbar (`group` "role" or "status") or in the compact sheet ("sheetRole",
    // "sheetStatus"): the chip labelled `label`.
    QQuickItem *chip(const QString &group, const QString &label) const
    {
        // The object name is built from the group: "role" gives "roleChip" and "sheetStatus" gives
        // "sheetStatusChip". Sheet chips are looked for from the window's content item, because
        // the sheet lies outside the screen; for the toolbar the null root leaves the choice to
        // the driver.
        const QList<QQuickItem *> found = m_road->namedShowing(group + QStringLiteral("Chip"),
            label,
            group.startsWith(QStringLiteral("sheet")) ? m_road->window()->contentItem() : nullptr);
        // Two matches count as a failure just like none, so a test never clicks an ambiguous chip.
        // A null result also lets QTRY_VERIFY wait for a chip to appear.
        return found.size() == 1 ? found.first() : nullptr;
    }
    // The pointer leads into the repository's own list, so it holds only while that list is left
    // alone; copy what is needed before the application changes data.
    const Profile *profileWithId(const QString &id) const
    {
        for (const Profile &p : demo().data().profiles)
            if (p.id == id) return &p;
        return nullptr;
    }
    // The cast is unchecked. It holds because initTestCase() skips the run in builds without the
    // demo backend, and it needs m_app to be set.
    MockTandrelRepository &demo() const
    {
        return static_cast<MockTandrelRepository &>(m_app->repository());
    }

    // The services keep a pointer to this clock, so it is declared before the application and
    // outlives it. Nothing sets it back between tests: each row of the search test leaves it 300
    // ms further on, 600 ms after both.
    FixedClock m_clock { AppWindowDriver::demoNow() };
    std::unique_ptr<TandrelApp> m_app;
    // Built from a reference to the application, so it must go first, both in cleanup() and by its
    // place after m_app.
    std::unique_ptr<AppWindowDriver> m_road;
};

void AdminUsersRoadTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    // A skip in initTestCase() keeps the test functions from running as well, so none of them
    // reaches the cast in demo().
    QSKIP("The road runs over the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void AdminUsersRoadTest::cleanup()
{
    // This also runs after a failed check has left a test early, so the next test never meets the
    // old window. The driver goes before the application it refers to.
    m_road.reset();
    m_app.reset();
    // Collected after the teardown, so warnings raised while the window closes count too.
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void AdminUsersRoadTest::adminSuspendsAUserThenReadsEngagementAndATranscript()
{
    // A mentee: suspended mentors may still sign in (a rejected applicant resubmits that way).
    const QString menteeId = FixtureSet::demoMenteeId();
    AppServices services;
    services.clock = &m_clock;
    // The link names the page and the account at once, and its query starts the demo as the
    // administrator, which the last check of this test confirms.
    m_app = startWholeApp(
        QStringLiteral("tandrel://start/admin/users/") + menteeId + QStringLiteral("?demo=admin"),
        QSize(1280, 860), services);
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    AppWindowDriver &road = *m_road;
    QTRY_COMPARE(road.topScreen(), QStringLiteral("AdminUserDetailScreen"));
    // A copy, not a pointer: the email is needed again at the end, long after the suspension has
    // changed the stored profile.
    std::optional<Profile> mentee;
    for (const Profile &p : demo().data().profiles)
        if (p.id == menteeId) mentee = p;
    // The email is optional and dereferenced later, so its presence is checked here. The role
    // matters because the refused sign-in at the end holds for mentees only.
    QVERIFY(mentee && mentee->email && mentee->role == UserRole::mentee);

    // Suspend, through the confirmation.
    QTRY_VERIFY(road.withText(QStringLiteral("Suspend account")));
    QVERIFY(road.click(road.withText(QStringLiteral("Suspend account"))));
    // The dialog is not part of the top screen, so it and its button are looked for in the whole
    // window.
    QTRY_VERIFY(road.inWindow(QStringLiteral("Suspend ") + mentee->firstName() + QLatin1Char('?')));
    QVERIFY(road.click(road.namedInWindow(QStringLiteral("dialogConfirmButton"))));
    QTRY_VERIFY(road.withText(QStringLiteral("Reactivate account")));
    // With the full stop this is the passing message, sought in the whole window; without it, the
    // next line finds the new entry in the page's audit history.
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
    // Rows must be there before first() is called, which is not allowed on an empty list. Any
    // session will do, so the first is opened.
    QTRY_VERIFY(!road.allNamed(QStringLiteral("calmRow")).isEmpty());
    QVERIFY(road.click(road.allNamed(QStringLiteral("calmRow")).first()));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("AdminSessionDetailScreen"));
    QTRY_VERIFY(road.withText(QStringLiteral("Participants")));
    QVERIFY(road.withText(QStringLiteral("Chat")));
    QVERIFY(road.withText(QStringLiteral("You are reading this conversation as an admin. You "
                                         "cannot post, and participants are not notified.")));

    // The suspended mentee can no longer sign in.
    QCOMPARE(
        failureText(m_app->repository().signIn(*mentee->email, QStringLiteral("demo-password"))),
        QStringLiteral("AuthFailure: This account is suspended. Contact Quorvane for help."));
    // The refused sign-in must leave the administrator's own session in place.
    QCOMPARE(m_app->repository().currentUser()->id, FixtureSet::demoAdminId());
}

// Both rows share the search and the opening of the account; only the filtering between them
// differs. The layout is given as a flag, so a window that picks the wrong one fails instead of
// being followed.
void AdminUsersRoadTest::adminFindsAUserBySearchRoleAndStatus_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("compact");
    QTest::newRow("wide window: toolbar chips and the table") << QSize(1280, 860) << false;
    QTest::newRow("compact window: the filter sheet and cards") << QSize(390, 844) << true;
}

void AdminUsersRoadTest::adminFindsAUserBySearchRoleAndStatus()
{
    QFETCH(QSize, size);
    QFETCH(bool, compact);
    AppServices services;
    services.clock = &m_clock;
    m_app = startWholeApp(QStringLiteral("tandrel://start/admin?demo=admin"), size, services);
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    AppWindowDriver &road = *m_road;
    QTRY_COMPARE(road.topScreen(), QStringLiteral("AdminOverviewScreen"));
    const Profile *mentee = profileWithId(FixtureSet::demoMenteeId());
    // The filter steps rest on this: Mentors and Suspended must empty the list, while Mentees and
    // Active must bring this one person back.
    QVERIFY(mentee && mentee->role == UserRole::mentee && mentee->status == ProfileStatus::active);
    // Copied, since the profile pointer is only good while the repository's list stays as it is.
    const QString name = mentee->name;

    ROAD_STEP(QVERIFY(road.openDestination(QStringLiteral("Users"))));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("AdminUsersScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("userCount")));
    const QString everyone = textOf(road.named(QStringLiteral("userCount")));
    // If the list held one user from the start, waiting for "1 user" after the search would prove
    // nothing.
    QVERIFY(everyone != QStringLiteral("1 user"));

    // The typed name applies once typing has rested for 300 ms, and not before.
    const QString before = textOf(road.named(QStringLiteral("userCount")));
    ROAD_STEP(QVERIFY(road.type(road.named(QStringLiteral("userSearchField")), name)));
    // Moves the clock to 299 of the 300 ms, the last moment at which the search must still be
    // waiting.
    m_clock.advanceMillis(AdminUsersScreenState::kSearchDelayMs - 1);
    // Lets pending events run, so a search that fired too early would have its chance to show.
    QTest::qWait(0);
    // A plain compare, not a waiting one: the count has to be unchanged right now.
    QCOMPARE(textOf(road.named(QStringLiteral("userCount"))), before);
    // The last millisecond completes the 300, and the list may now take a moment to reload.
    m_clock.advanceMillis(1);
    QTRY_COMPARE(textOf(road.named(QStringLiteral("userCount"))), QStringLiteral("1 user"));
    QVERIFY(road.withText(name));

    // On failure QTRY_VERIFY returns from the lambda alone and not from the test, so the call is
    // wrapped in ROAD_STEP like the other steps.
    const auto waitForSheetToGo
        = [&] { QTRY_VERIFY(!road.inWindow(QStringLiteral("Filter users"))); };
    if (!compact) {
        // The toolbar and the chip that opens the sheet exclude each other; the compact branch
        // expects the reverse.
        QVERIFY(road.named(QStringLiteral("userToolbar")));
        QVERIFY(!road.named(QStringLiteral("filtersChip")));
        // A mentee is not among the mentors.
        ROAD_STEP(QVERIFY(road.click(chip(QStringLiteral("role"), QStringLiteral("Mentors")))));
        QTRY_VERIFY(road.withText(QStringLiteral("No users match")));
        QVERIFY(road.withText(QStringLiteral("Try another name or email, or clear the filters.")));
        // This choice replaces Mentors and does not add to it, and the typed name still applies,
        // so the count returns to one.
        ROAD_STEP(QVERIFY(road.click(chip(QStringLiteral("role"), QStringLiteral("Mentees")))));
        QTRY_COMPARE(textOf(road.named(QStringLiteral("userCount"))), QStringLiteral("1 user"));
        QVERIFY(
            chip(QStringLiteral("role"), QStringLiteral("Mentees"))->property("selected").toBool());
        // Nor among the suspended accounts.
        ROAD_STEP(QVERIFY(road.click(chip(QStringLiteral("status"), QStringLiteral("Suspended")))));
        QTRY_VERIFY(road.withText(QStringLiteral("No users match")));
        // Role, status and search all apply together: name, Mentees and Active leave the same
        // single user.
        ROAD_STEP(QVERIFY(road.click(chip(QStringLiteral("status"), QStringLiteral("Active")))));
        QTRY_COMPARE(textOf(road.named(QStringLiteral("userCount"))), QStringLiteral("1 user"));
        QVERIFY(chip(QStringLiteral("status"), QStringLiteral("Active"))
                    ->property("selected")
                    .toBool());
        QVERIFY(road.named(QStringLiteral("toolbarClearButton")));
    } else {
        QVERIFY(!road.named(QStringLiteral("userToolbar")));
        ROAD_STEP(QVERIFY(road.click(road.named(QStringLiteral("filtersChip")))));
        QTRY_VERIFY(road.inWindow(QStringLiteral("Filter users")));
        // Waits for a chip inside the sheet as well as its title, so the choices are in place
        // before the first one is clicked.
        QTRY_VERIFY(chip(QStringLiteral("sheetStatus"), QStringLiteral("All")));
        // Each choice reloads the list behind the sheet at once.
        ROAD_STEP(
            QVERIFY(road.click(chip(QStringLiteral("sheetRole"), QStringLiteral("Mentors")))));
        QTRY_VERIFY(road.withText(QStringLiteral("No users match")));
        ROAD_STEP(
            QVERIFY(road.click(chip(QStringLiteral("sheetRole"), QStringLiteral("Mentees")))));
        QTRY_COMPARE(textOf(road.named(QStringLiteral("userCount"))), QStringLiteral("1 user"));
        ROAD_STEP(
            QVERIFY(road.click(chip(QStringLiteral("sheetStatus"), QStringLiteral("Suspended")))));
        QTRY_VERIFY(road.withText(QStringLiteral("No users match")));
        ROAD_STEP(
            QVERIFY(road.click(chip(QStringLiteral("sheetStatus"), QStringLiteral("Active")))));
        QTRY_COMPARE(textOf(road.named(QStringLiteral("userCount"))), QStringLiteral("1 user"));
        // The count already reads "1 user" before this click, so the button only has to close the
        // sheet.
        ROAD_STEP(QVERIFY(road.click(road.namedInWindow(QStringLiteral("showUsersButton")))));
        ROAD_STEP(waitForSheetToGo());
        // The chosen filters stay in view as input chips.
        QTRY_VERIFY(road.named(QStringLiteral("roleInputChip")));
        // The input chip names the role in the singular, though the choice in the sheet reads
        // "Mentees".
        QCOMPARE(textOf(road.named(QStringLiteral("roleInputChip"))), QStringLiteral("Mentee"));
        QCOMPARE(textOf(road.named(QStringLiteral("statusInputChip"))), QStringLiteral("Active"));
    }

    // The entry opens that user's page.
    QQuickItem *entry = compact
        ? road.named(QStringLiteral("userCard"))
        : road.named(QStringLiteral("calmRow"), road.named(QStringLiteral("userTable")));
    QVERIFY(entry);
    QVERIFY(road.withText(name, entry));
    // Counts the entries themselves, so the label "1 user" cannot stand over a list that shows
    // more.
    QCOMPARE(
        road.allNamed(compact ? QStringLiteral("userCard") : QStringLiteral("calmRow")).size(), 1);
    ROAD_STEP(QVERIFY(road.click(entry)));
    // The id in the location proves that the right account was opened, where a name alone could be
    // shared.
    QTRY_COMPARE(
        m_app->router().location(), QStringLiteral("/admin/users/") + FixtureSet::demoMenteeId());
    QTRY_COMPARE(road.topScreen(), QStringLiteral("AdminUserDetailScreen"));
    QTRY_VERIFY(road.withText(name));
    QVERIFY(road.withText(QStringLiteral("Suspend account")));
}

void AdminUsersRoadTest::adminTendsInterestAreasAndFollowsADriftingMentee()
{
    const QString area = QStringLiteral("Robotics");
    AppServices services;
    services.clock = &m_clock;
    m_app = startWholeApp(
        QStringLiteral("tandrel://start/admin?demo=admin"), QSize(1280, 860), services);
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    AppWindowDriver &road = *m_road;
    QTRY_COMPARE(road.topScreen(), QStringLiteral("AdminOverviewScreen"));

    // Add an interest area.
    ROAD_STEP(QVERIFY(road.openDestination(QStringLiteral("Domains"))));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("AdminDomainsScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("domainEntry")));
    // The label must agree with the entries on screen. With 8 entries it reads "8 domains", after
    // adding "9 domains", and after removing it must equal the first text again.
    const int before = road.allNamed(QStringLiteral("domainEntry")).size();
    const QString countBefore = textOf(road.named(QStringLiteral("domainCount")));
    QCOMPARE(countBefore, QString::number(before) + QStringLiteral(" domains"));
    // The name must be new to the list; otherwise the later check for exactly one such entry would
    // not show that it was added.
    QVERIFY(road.namedShowing(QStringLiteral("domainEntry"), area).isEmpty());
    ROAD_STEP(QVERIFY(
        road.type(AppWindowDriver::input(road.named(QStringLiteral("domainNameField"))), area)));
    ROAD_STEP(QVERIFY(road.click(road.named(QStringLiteral("addDomainButton")))));
    QTRY_VERIFY(road.inWindow(area + QStringLiteral(" added.")));
    QTRY_COMPARE(road.namedShowing(QStringLiteral("domainEntry"), area).size(), 1);
    QCOMPARE(textOf(road.named(QStringLiteral("domainCount"))),
        QString::number(before + 1) + QStringLiteral(" domains"));
    // Adding must also empty the field, ready for another name.
    QCOMPARE(AppWindowDriver::input(road.named(QStringLiteral("domainNameField")))
                 ->property("text")
                 .toString(),
        QString());

    // And remove it again, through the confirmation.
    QQuickItem *added = road.namedShowing(QStringLiteral("domainEntry"), area).first();
    // The button is looked for inside the new entry, so no other area is removed.
    ROAD_STEP(QVERIFY(road.click(road.named(QStringLiteral("removeDomain"), added))));
    QTRY_VERIFY(road.inWindow(QStringLiteral("Remove ") + area + QLatin1Char('?')));
    ROAD_STEP(QVERIFY(road.click(road.namedInWindow(QStringLiteral("dialogConfirmButton")))));
    QTRY_VERIFY(road.inWindow(area + QStringLiteral(" removed.")));
    QTRY_VERIFY(road.namedShowing(QStringLiteral("domainEntry"), area).isEmpty());
    // Back to the text read at the start, so the removal took away one area and no more.
    QCOMPARE(textOf(road.named(QStringLiteral("domainCount"))), countBefore);

    // From the overview's engagement card to one drifting mentee's progress.
    ROAD_STEP(QVERIFY(road.openDestination(QStringLiteral("Overview"))));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("AdminOverviewScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("engagementCard")));
    ROAD_STEP(QVERIFY(road.click(road.named(QStringLiteral("engagementCard")))));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("AdminEngagementScreen"));
    QTRY_VERIFY(road.withText(QStringLiteral("Mentees drifting away")));
    QTRY_VERIFY(road.named(QStringLiteral("driftingCard")));
    QQuickItem *card = road.named(QStringLiteral("driftingCard"));
    // The card is matched to a profile by the mentee's name shown on it, so the test does not
    // depend on which mentee the fixtures let drift. With several matches the last would be kept.
    const Profile *drifting = nullptr;
    for (const Profile &p : demo().data().profiles)
        if (p.role == UserRole::mentee && road.withText(p.name, card)) drifting = &p;
    QVERIFY(drifting);
    // Id and name are copied before the click, so the checks on the next page do not lean on a
    // pointer into the repository's list.
    const QString menteeId = drifting->id;
    const QString menteeName = drifting->name;
    ROAD_STEP(QVERIFY(road.click(card)));
    // The id found through the name on the card must be the one in the location, so the card led
    // to its own mentee.
    QTRY_COMPARE(
        m_app->router().location(), QStringLiteral("/admin/engagement/mentees/") + menteeId);
    QTRY_COMPARE(road.topScreen(), QStringLiteral("MenteeProgressScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("headerCard")));
    // Looked for inside the header card, so the name has to head the page and not just occur on
    // it.
    QVERIFY(road.withText(menteeName, road.named(QStringLiteral("headerCard"))));
    QVERIFY(road.withText(QStringLiteral("Attendance")));
    QVERIFY(road.withText(QStringLiteral("Help requested")));
}

QTEST_MAIN(AdminUsersRoadTest)
#include "tst_admin_users_road.moc"
