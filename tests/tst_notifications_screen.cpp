// The notifications page's state without a window, over the demo backend at a fixed time: the
// tiles' titles, ages and unread marks in the order returned, the header, the panel's types and
// counts for each role, marking all read (the list reloads and the bell's count follows), and
// a refused marking that keeps the list.
#include "screens/shared/notifications_screen.h"
#include "shell/notification_bell.h"
#include "support/model_roles.h"
#include "support/notification_fixture.h"
#include "support/run_task.h"

#include <QTest>
#include <memory>

// Drives NotificationsScreenState directly and reads back its models, texts and flags. A test
// prepares the shared fixture, gets a state from loaded(), then acts on it through runTask(),
// whose task must have finished by the time the next check runs. Backend behaviour is steered and
// observed through m_fixture.repository: its notification data, its markFailure and its marks
// counter. A state already loaded shows edited data only after another doReload(), so the order is
// fixture first, load second, checks last.
class NotificationsScreenTest : public QObject
{
    Q_OBJECT
    NotificationFixture m_fixture;

    // The state is built without being handed anything from the fixture, so a test that wants
    // another person or no notifications has to reset the fixture before calling this. The caller
    // owns the result, which has been through one reload.
    std::unique_ptr<NotificationsScreenState> loaded()
    {
        auto state = std::make_unique<NotificationsScreenState>();
        runTask(state->view()->doReload());
        return state;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. Tests here edit read flags,
    // set markFailure and expect marks to count from zero, so they rely on this reset.
    void init() { m_fixture.reset(); }

    void tilesShowEachNotificationInTheOrderReturned();
    void headerCountsTheUnread();
    void panelListsTheRolesTypesWithTheirCounts_data();
    void panelListsTheRolesTypesWithTheirCounts();
    void everyTypeHasItsTitle_data();
    void everyTypeHasItsTitle();
    void noNotificationsIsTheEmptyView();
    void markAllReadReloadsAndTheBellFollows();
    void refusedMarkingKeepsTheListAndSaysWhy_data();
    void refusedMarkingKeepsTheListAndSaysWhy();
};

void NotificationsScreenTest::tilesShowEachNotificationInTheOrderReturned()
{
    const auto state = loaded();
    const NotificationModel &tiles = *state->notifications();
    QCOMPARE(roleTexts(tiles, "notificationId"), (QStringList { "n-1", "n-2", "n-3", "n-4" }));
    QCOMPARE(roleTexts(tiles, "title"),
        (QStringList {
            "Session confirmed", "Request declined", "New session request", "Session cancelled" }));
    // The four ages cover four forms against the fixed clock: the present moment, hours, days, and
    // a plain date once the notification is older.
    QCOMPARE(roleTexts(tiles, "ageText"),
        (QStringList { "Just now", "3 h ago", "2 d ago", "Sat 27 Dec" }));
    // Two unread out of four is the starting point for the header, bell and refusal tests, which
    // expect a count of 2.
    QCOMPARE(roleTexts(tiles, "unread"), (QStringList { "true", "true", "false", "false" }));
    QCOMPARE(roleTexts(tiles, "iconName").first(), QStringLiteral("event_available"));
    // Texts from the backend stay as they are.
    QCOMPARE(roleTexts(tiles, "message").at(1),
        QStringLiteral("Sipho declined: <b>away</b> that week."));
}

void NotificationsScreenTest::headerCountsTheUnread()
{
    const auto state = loaded();
    QCOMPARE(state->unreadCount(), 2);
    QCOMPARE(state->headerText(), QStringLiteral("2 unread notifications"));
    QVERIFY(state->canMarkAllRead());

    // Only n-2 stays unread: the comparison is true for n-1, n-3 and n-4 and false for n-2. One
    // unread checks the singular "notification" in the header.
    for (AppNotification &n : m_fixture.repository->data().notifications)
        n.isRead = n.id != QStringLiteral("n-2");
    runTask(state->view()->doReload());
    QCOMPARE(state->headerText(), QStringLiteral("1 unread notification"));

    for (AppNotification &n : m_fixture.repository->data().notifications)
        n.isRead = true;
    runTask(state->view()->doReload());
    QCOMPARE(state->headerText(), QStringLiteral("No unread notifications"));
    QVERIFY(!state->canMarkAllRead());
    // With nothing unread, asking to mark must finish without reaching the backend, so marks stays
    // at 0.
    runTask(state->doMarkAllRead());
    QCOMPARE(m_fixture.repository->marks, 0);
}

// Titles and counts are parallel lists, one pair for each panel row. Counts cover read
// notifications too: the mentee's "Session cancelled" counts 1 although that tile is already read.
// A type with no notifications keeps its row with "0", as the whole admin row shows.
void NotificationsScreenTest::panelListsTheRolesTypesWithTheirCounts_data()
{
    QTest::addColumn<QString>("personId");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("counts");
    QTest::newRow("mentee") << MockFixtures::menteeId()
                            << QStringList { "Session confirmed", "Request declined",
                                   "Session cancelled", "Request expired" }
                            << QStringList { "1", "1", "1", "0" };
    QTest::newRow("mentor") << MockFixtures::mentorId()
                            << QStringList { "New session request", "Session cancelled",
                                   "Account approved", "Application not approved" }
                            << QStringList { "1", "0", "0", "0" };
    QTest::newRow("admin") << MockFixtures::adminId()
                           << QStringList { "New session request", "Session confirmed",
                                  "Request declined", "Session cancelled", "Account approved",
                                  "Application not approved", "Request expired",
                                  "Session record ready to confirm" }
                           << QStringList { "0", "0", "0", "0", "0", "0", "0", "0" };
}

void NotificationsScreenTest::panelListsTheRolesTypesWithTheirCounts()
{
    QFETCH(QString, personId);
    // Replaces the fixture state that init() prepared, and must come before loaded() so that the
    // panel is built for this person.
    m_fixture.reset(personId);
    const auto state = loaded();
    QTEST(roleTexts(*state->typeRows(), "title"), "titles");
    QTEST(roleTexts(*state->typeRows(), "count"), "counts");
}

// Rows are written by hand, and nothing here walks the enum, so a new NotificationType needs its
// own row to be checked. The plain literals fit the QString columns because Qt Test stores a
// streamed char literal as a QString.
void NotificationsScreenTest::everyTypeHasItsTitle_data()
{
    QTest::addColumn<NotificationType>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("icon");
    using T = NotificationType;
    QTest::newRow("request") << T::sessionRequest << "New session request"
                             << "mark_email_unread";
    QTest::newRow("confirmed") << T::sessionConfirmed << "Session confirmed"
                               << "event_available";
    QTest::newRow("declined") << T::sessionDeclined << "Request declined"
                              << "event_busy";
    QTest::newRow("cancelled") << T::sessionCancelled << "Session cancelled"
                               << "cancel";
    QTest::newRow("approved") << T::accountApproved << "Account approved"
                              << "verified";
    QTest::newRow("rejected") << T::accountRejected << "Application not approved"
                              << "gpp_bad";
    QTest::newRow("expired") << T::sessionExpired << "Request expired"
                             << "timer_off";
    QTest::newRow("record") << T::sessionLogRecorded << "Session record ready to confirm"
                            << "assignment_turned_in";
}

void NotificationsScreenTest::everyTypeHasItsTitle()
{
    QFETCH(NotificationType, type);
    QTEST(notificationTitle(type), "title");
    QTEST(notificationIcon(type), "icon");
}

void NotificationsScreenTest::noNotificationsIsTheEmptyView()
{
    // Passing false leaves the person without notifications. The header text is still computed in
    // that case, even though the status is "empty".
    m_fixture.reset(MockFixtures::menteeId(), false);
    const auto state = loaded();
    QCOMPARE(state->view()->status(), QStringLiteral("empty"));
    QCOMPARE(state->headerText(), QStringLiteral("No unread notifications"));
}

void NotificationsScreenTest::markAllReadReloadsAndTheBellFollows()
{
    NotificationBellState bell;
    // The bell subscribes before anything is marked and is not touched again, so its later drop
    // from 2 to 0 can only come through the scope.
    bell.subscribe(m_fixture.scope.get());
    QCOMPARE(bell.count(), 2);

    const auto state = loaded();
    // Taken after the first load, so the later comparison proves that marking caused exactly one
    // more reload.
    const int loads = state->view()->loadNumber();
    runTask(state->doMarkAllRead());
    QCOMPARE(m_fixture.repository->marks, 1);
    QCOMPARE(state->view()->loadNumber(), loads + 1);
    // Marking flips the flags and removes nothing: all four tiles are still there.
    QCOMPARE(roleTexts(*state->notifications(), "unread"),
        (QStringList { "false", "false", "false", "false" }));
    QCOMPARE(state->headerText(), QStringLiteral("No unread notifications"));
    QVERIFY(!state->canMarkAllRead());
    QVERIFY(!state->actions()->busy());
    // Success is silent; the refusal test below is where a message is expected.
    QVERIFY(m_fixture.messages.shown.isEmpty());
    QCOMPARE(bell.count(), 0);
    QCOMPARE(bell.tooltip(), QStringLiteral("Notifications"));
}

void NotificationsScreenTest::refusedMarkingKeepsTheListAndSaysWhy_data()
{
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("text");
    // The sentence is spelled out instead of calling actionMessage() again, so a change to that
    // wording fails here.
    QTest::newRow("needs a connection")
        << std::make_exception_ptr(NeedsConnection(NeedsConnection::actionMessage()))
        << "This needs a connection. Connect to the internet and try again.";
    QTest::newRow("refused") << std::make_exception_ptr(
        AuthFailure(QStringLiteral("Please sign in again.")))
                             << "Please sign in again.";
}

void NotificationsScreenTest::refusedMarkingKeepsTheListAndSaysWhy()
{
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, text);
    const auto state = loaded();
    const int loads = state->view()->loadNumber();
    // Set after the load, so the refusal meets a list that is already filled.
    m_fixture.repository->markFailure = failure;
    runTask(state->doMarkAllRead());
    QCOMPARE(m_fixture.messages.shown, QStringList { text });
    // A refusal must not reload: the load number stays put, the two unread remain, and the action
    // stays available for another try.
    QCOMPARE(state->view()->loadNumber(), loads);
    QCOMPARE(state->unreadCount(), 2);
    QVERIFY(state->canMarkAllRead());
}

// Runs on a QCoreApplication, so nothing in these tests may need a window or other GUI services.
QTEST_GUILESS_MAIN(NotificationsScreenTest)
#include "tst_notifications_screen.moc"
