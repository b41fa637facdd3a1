// The notifications page as a user meets it on the offscreen platform, over the demo backend at
// a fixed time: the tiles with their titles, ages and unread marks, the header and the panel of
// types; "Mark all as read" by pointer and by keyboard, with a bell beside the page following
// it; a refused marking; the empty view and the failed load.
#include "support/notification_fixture.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Loads the real QML page into a window, drives it with clicks and key presses, and finds items by
// their text or object name. A test adjusts the fixture, calls show(), then waits for a text that
// appears only once the load has ended, because show() returns before that. Outcomes are checked
// on both sides: what the page displays, and what the repository and messages recorded. The plugin
// import links the statically built QML module, without which its components could not be found.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

class NotificationsScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    std::unique_ptr<NotificationFixture> m_fixture;
    // Declared after the fixture and so destroyed before it, which lets the QML side go while the
    // scope still exists.
    QmlHarness m_qml;

    // The window is resized before loading, so the page is laid out at the wanted size from the
    // start.
    QQuickItem *show(QSize size = QSize(1280, 800))
    {
        m_qml.resizeWindow(size);
        return m_qml.loadComponent(QStringLiteral("NotificationsScreen"));
    }
    QList<QQuickItem *> unreadDots()
    {
        // Each card is searched separately because the same object name recurs from card to card.
        // A read card may still hold a hidden dot, hence the visibility test.
        QList<QQuickItem *> dots;
        for (QQuickItem *card : cards())
            if (QQuickItem *dot = m_qml.findByName(QStringLiteral("unreadDot"), card);
                dot && dot->isVisible())
                dots.append(dot);
        return dots;
    }
    // Gives an empty list when the page has no list yet, so a count of zero cards or dots means
    // something only after a wait has shown that the page is loaded.
    QList<QQuickItem *> cards()
    {
        QList<QQuickItem *> found;
        QQuickItem *list = m_qml.findByName(QStringLiteral("notificationList"));
        if (!list) return found;
        for (QQuickItem *child : list->childItems())
            if (child->isVisible() && child->height() > 0) found.append(child);
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The fixture comes before the QML start so that its scope exists when the singleton first
        // looks for one.
        m_fixture = std::make_unique<NotificationFixture>();
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    // Resets the same fixture object; building a new one for each test would leave the QML
    // singleton holding the old scope.
    void init() { m_fixture->reset(); }
    void cleanup()
    {
        // Clearing first means that warnings raised while the items are torn down are counted as
        // well.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void listShowsEachNotification_data();
    void listShowsEachNotification();
    void markAllReadMarksTheTilesAndTheBellFollows();
    void keyboardReachesMarkAllRead();
    void refusedMarkingKeepsTheList();
    void noNotificationsShowsOnlyTheEmptyView();
    void failedLoadOffersRetry();
};

// Both sizes must show the same texts, including the panel of types, so the narrow layout may
// rearrange content but not drop it.
void NotificationsScreenUiTest::listShowsEachNotification_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("expanded") << QSize(1280, 800);
    QTest::newRow("compact") << QSize(390, 844);
}

void NotificationsScreenUiTest::listShowsEachNotification()
{
    QFETCH(QSize, size);
    QVERIFY(show(size));
    QVERIFY(m_qml.waitForText(QStringLiteral("2 unread notifications")));
    QVERIFY(m_qml.shown({ QStringLiteral("Notifications"), QStringLiteral("Mark all as read"),
        QStringLiteral("Session confirmed"), QStringLiteral("Just now"),
        QStringLiteral("Thandi confirmed your session on Fri 9 Jan."),
        QStringLiteral("Request declined"), QStringLiteral("3 h ago"),
        QStringLiteral("Sipho declined: <b>away</b> that week."),
        QStringLiteral("New session request"), QStringLiteral("2 d ago"),
        QStringLiteral("Sat 27 Dec"), QStringLiteral("What you hear about"),
        QStringLiteral("Request expired"),
        QStringLiteral("Notifications stay here after you read them. Times are SAST.") }));
    QCOMPARE(cards().size(), 4);
    QCOMPARE(unreadDots().size(), 2);
    // A mentee's panel leaves out the types mentees do not hear about.
    QVERIFY(!m_qml.findByText(QStringLiteral("Account approved")));
    QVERIFY(m_qml.findByName(QStringLiteral("markAllRead"))->isEnabled());
    // The page has no bell of its own.
    QQuickItem *ownBell = m_qml.findByName(QStringLiteral("notificationBell"));
    QVERIFY(!ownBell || !ownBell->isVisible());
    // Tapping a notification changes nothing.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Session confirmed"))));
    QCOMPARE(m_fixture->repository->marks, 0);
    QCOMPARE(unreadDots().size(), 2);
}

void NotificationsScreenUiTest::markAllReadMarksTheTilesAndTheBellFollows()
{
    // The bell is loaded first and stays alive while show() adds the page. Its badge is polled
    // because the count may arrive through the event loop.
    QQuickItem *bell = m_qml.loadComponent(QStringLiteral("NotificationBell"));
    QVERIFY(bell);
    QTRY_COMPARE(bell->property("badgeCount").toInt(), 2);
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("Mark all as read")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Mark all as read"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("No unread notifications")));
    QCOMPARE(m_fixture->repository->marks, 1);
    // No dots would also be the result if the list had vanished; the card count on the next line
    // rules that out.
    QCOMPARE(unreadDots().size(), 0);
    QCOMPARE(cards().size(), 4);
    QVERIFY(!m_qml.findByName(QStringLiteral("markAllRead"))->isEnabled());
    QTRY_COMPARE(bell->property("badgeCount").toInt(), 0);
    QCOMPARE(bell->property("tooltip").toString(), QStringLiteral("Notifications"));
    QVERIFY(m_fixture->messages.shown.isEmpty());
}

void NotificationsScreenUiTest::keyboardReachesMarkAllRead()
{
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("Mark all as read")));
    QQuickItem *button = m_qml.findByName(QStringLiteral("markAllRead"));
    // From the page's back button, Tab leads to the one action; Enter presses it.
    QVERIFY(QmlHarness::waitUntil(
        [&] {
            m_qml.pressKey(Qt::Key_Tab);
            return button->hasActiveFocus();
        },
        2000));
    m_qml.pressKey(Qt::Key_Return);
    QVERIFY(m_qml.waitForText(QStringLiteral("No unread notifications")));
    QCOMPARE(m_fixture->repository->marks, 1);
}

void NotificationsScreenUiTest::refusedMarkingKeepsTheList()
{
    // Set before the page loads, yet the list still fills, since this failure concerns marking
    // only.
    m_fixture->repository->markFailure
        = std::make_exception_ptr(NeedsConnection(NeedsConnection::actionMessage()));
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("Mark all as read")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Mark all as read"))));
    // Waiting for the message first ensures that the refusal has been handled before the list is
    // checked for being unchanged.
    QTRY_COMPARE(m_fixture->messages.shown, QStringList { NeedsConnection::actionMessage() });
    QVERIFY(m_qml.shown({ QStringLiteral("2 unread notifications") }));
    QCOMPARE(unreadDots().size(), 2);
    QVERIFY(m_qml.findByName(QStringLiteral("markAllRead"))->isEnabled());
}

void NotificationsScreenUiTest::noNotificationsShowsOnlyTheEmptyView()
{
    m_fixture->reset(MockFixtures::menteeId(), false);
    QVERIFY(show());
    // This wait gives the absence checks below their force: before the load ends, those texts
    // would be missing anyway.
    QVERIFY(m_qml.waitForText(QStringLiteral("You are all caught up")));
    QVERIFY(m_qml.shown(
        { QStringLiteral("Updates about your requests, sessions and account will appear here.") }));
    QVERIFY(!m_qml.findByText(QStringLiteral("Mark all as read")));
    QVERIFY(!m_qml.findByText(QStringLiteral("No unread notifications")));
    QVERIFY(!m_qml.findByText(QStringLiteral("What you hear about")));
}

void NotificationsScreenUiTest::failedLoadOffersRetry()
{
    // Must be set before show(), because loading the page starts the load that has to fail.
    m_fixture->repository->loadFailure = std::make_exception_ptr(NeedsConnection());
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("We could not load this")));
    QVERIFY(m_qml.shown({ QStringLiteral("Retry"),
        QStringLiteral("We could not reach Tandrel. Check your connection and try again.") }));
    // Cleared before the click, since Retry loads again and would otherwise meet the same failure.
    m_fixture->repository->loadFailure = nullptr;
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Retry"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("2 unread notifications")));
}

QTEST_MAIN(NotificationsScreenUiTest)
#include "tst_notifications_screen_ui.moc"
