// The session page as its mentee and mentor meet it on the offscreen platform, over the demo
// backend and the window's own dialogs: the texts of a pending request on both sides, the
// mentor approving and declining, the mentee withdrawing, a completed session's record and
// feedback entries, the chat card and the refused session, on compact and expanded windows.
#include "screen_state/async_view.h"
#include "support/programme_fixtures.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Drives the real session page in QML against a fixture repository, then reads the outcome from
// three places: the texts on screen, the router's location and the list of shown messages. Each
// test calls show(), which reseeds the shared scope, signs a person in and loads the dialog layer
// and the page; the test then waits for one text before it checks the others or clicks. The scope
// and the harness last for the whole run, so init(), show() and cleanup() keep one test's changes
// from the next. The static QML plugin has to be imported here, or the linker may drop it.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Takes the status a session is seeded with, not the one it has now: after an approval,
// sessionOf(SessionStatus::pending) still names the same session.
QString sessionOf(SessionStatus status)
{
    return MockFixtures::sessionIdFor(status);
}

} // namespace

class SessionDetailScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    std::unique_ptr<ProgrammeScope> m_scope;
    // Declared after m_scope and so destroyed before it: the QML side goes while the scope it uses
    // still exists.
    QmlHarness m_qml;

    // The window's dialog layer and the page of that session, the data set afresh, signed in
    // as the given person.
    QQuickItem *show(const QString &personId, const QString &sessionId)
    {
        // Approving, declining and withdrawing change the repository, and the scope is shared, so
        // the data is replaced before each page load. The person must be signed in before the page
        // loads too, because the same session reads differently to mentee and mentor.
        m_scope->repository->data() = MockFixtures::withSessionsInEachStatus(ProgrammeScope::now());
        m_scope->repository->signInAs(personId);
        m_scope->router->go(QStringLiteral("/sessions/") + sessionId);
        // The page's decline and withdraw actions open their dialogs in this layer, so it is
        // loaded first and stays beside the page. A null return from either load fails the
        // caller's QVERIFY.
        if (!m_qml.loadComponent(QStringLiteral("DialogLayer"))) return nullptr;
        return m_qml.loadComponent(
            QStringLiteral("SessionDetailScreen"), { { QStringLiteral("sessionId"), sessionId } });
    }
    // Found by object name because the label changes with the dialog, for example "Decline
    // request" when declining. Call it only once the dialog's title has appeared.
    QQuickItem *dialogConfirm() { return m_qml.findByName(QStringLiteral("dialogConfirmButton")); }

private Q_SLOTS:
    void initTestCase()
    {
        // The person and data given here are only a start: show() sets both again for each test.
        m_scope = std::make_unique<ProgrammeScope>(MockFixtures::menteeId(),
            MockFixtures::withSessionsInEachStatus(ProgrammeScope::now()),
            std::chrono::milliseconds(0), true);
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    // Runs before each data row as well as each plain test, and before the test body, so a test
    // may still choose its own window size.
    void init()
    {
        // Tests compare the whole list with one expected message. Without the clearing, a decline
        // that follows an approval would find two.
        m_scope->messages.shown.clear();
        m_qml.resizeWindow(QSize(1280, 800));
    }
    // Runs after each test or data row, failed ones included, so a QML warning is reported against
    // the test that has just run.
    void cleanup()
    {
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void menteesPendingRequestShowsItsTexts();
    void mentorApprovesThroughTheDecisionBanner();
    void mentorDeclinesWithAReasonThroughTheDialog();
    void menteeWithdrawsAfterConfirming();
    void completedSessionShowsTheRecordAndAsksForFeedback();
    void openChatCardPushesTheChat();
    void pageReloadsAfterTheCallItJoined();
    void refusedSessionShowsTheErrorViewWithRetry();
    void layoutFollowsTheWindowWidth_data();
    void layoutFollowsTheWindowWidth();
    void withdrawLabelStartsAtTheCardsEdge_data();
    void withdrawLabelStartsAtTheCardsEdge();
};

void SessionDetailScreenUiTest::menteesPendingRequestShowsItsTexts()
{
    QVERIFY(show(MockFixtures::menteeId(), sessionOf(SessionStatus::pending)));
    QVERIFY(m_qml.waitForText(QStringLiteral("Session with Thandi Mokoena")));
    // The dates and times are literals, while the fixture is built from ProgrammeScope::now(); a
    // change to either may need new texts here. The room name is put together from the last four
    // characters of the session id.
    QVERIFY(m_qml.shown({ QStringLiteral("Session"), QStringLiteral("Pending"),
        QStringLiteral("Friday 9 January"), QStringLiteral("11:30–12:30 SAST, 60 minutes"),
        QStringLiteral("Request note"), QStringLiteral("I would like to talk about my first year."),
        QStringLiteral("Chat"), QStringLiteral("Chat opens once Thandi approves this request."),
        QStringLiteral("Withdraw request"), QStringLiteral("Your mentor"),
        QStringLiteral("Thandi Mokoena"), QStringLiteral("View profile"), QStringLiteral("Details"),
        QStringLiteral("Requested"), QStringLiteral("Tue 6 Jan, 10:30"),
        QStringLiteral("Call room"),
        QStringLiteral("tandrel-fixture-") + sessionOf(SessionStatus::pending).right(4),
        QStringLiteral("Time zone"), QStringLiteral("South African Standard Time (UTC+2)") }));
    // Each of these belongs to another viewer or status: the decision banner, "Approve" and
    // "Cancel session" to the mentor of this same request, "Join call" to confirmed and running
    // sessions, "Complete session" to a running one and "Session record" to a completed one.
    QVERIFY(m_qml.hidden(
        { QStringLiteral("This request needs your decision"), QStringLiteral("Approve"),
            QStringLiteral("Cancel session"), QStringLiteral("Complete session"),
            QStringLiteral("Session record"), QStringLiteral("Join call") }));
}

void SessionDetailScreenUiTest::mentorApprovesThroughTheDecisionBanner()
{
    QVERIFY(show(MockFixtures::mentorId(), sessionOf(SessionStatus::pending)));
    QVERIFY(m_qml.waitForText(QStringLiteral("Session with Lerato Nkosi")));
    QVERIFY(m_qml.shown({ QStringLiteral("This request needs your decision"),
        QStringLiteral("Approve to confirm the time and open chat, or decline with an optional "
                       "reason."),
        QStringLiteral("Approve"), QStringLiteral("Decline"), QStringLiteral("Cancel session"),
        QStringLiteral("Chat opens once you approve this request."), QStringLiteral("Your mentee"),
        QStringLiteral("Mentee") }));
    // The two sides differ here: only the mentee gets a link to the other person's profile, and
    // the mentor's way out of a pending request is "Cancel session".
    QVERIFY(m_qml.hidden({ QStringLiteral("View profile"), QStringLiteral("Withdraw request") }));

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Approve"))));
    // This text replaces "Chat opens once you approve this request.", so its arrival tells that
    // the page has taken in the approval. The checks below rely on that and do not wait again.
    QVERIFY(m_qml.waitForText(QStringLiteral("Chat with Lerato")));
    QCOMPARE(m_scope->messages.shown,
        QStringList { QStringLiteral("Session confirmed. Chat is now open.") });
    QVERIFY(m_qml.shown({ QStringLiteral("Confirmed"),
        QStringLiteral("No messages yet. Say hello and share what you would like to cover."),
        QStringLiteral("Cancel session"), QStringLiteral("Join call") }));
    // The old status and banner have to be gone, not merely joined by the new ones.
    QVERIFY(m_qml.hidden({ QStringLiteral("This request needs your decision"),
        QStringLiteral("Approve"), QStringLiteral("Pending") }));
}

void SessionDetailScreenUiTest::mentorDeclinesWithAReasonThroughTheDialog()
{
    QVERIFY(show(MockFixtures::mentorId(), sessionOf(SessionStatus::pending)));
    QVERIFY(m_qml.waitForText(QStringLiteral("Decline")));
    // Opens the dialog only; the request stays pending until the dialog is confirmed.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Decline"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Decline this request?")));
    QVERIFY(m_qml.shown({ QStringLiteral("Let Lerato know why, if you like. The time becomes free "
                                         "again."),
        QStringLiteral("Reason (optional)"), QStringLiteral("Decline request") }));
    m_qml.typeText(
        QStringLiteral("  I am away that week. "), m_qml.findByName(QStringLiteral("reasonField")));
    QVERIFY(m_qml.click(dialogConfirm()));

    QVERIFY(m_qml.waitForText(QStringLiteral("Declined by Thandi")));
    QCOMPARE(m_scope->messages.shown, QStringList { QStringLiteral("Request declined.") });
    // A declined request ends under the same "Cancelled" label as a withdrawn one; the banner with
    // the name and reason tells them apart.
    QVERIFY(
        m_qml.shown({ QStringLiteral("Reason: I am away that week."), QStringLiteral("Cancelled"),
            QStringLiteral("This session was not confirmed, so there is no chat for it.") }));
    QVERIFY(m_qml.hidden({ QStringLiteral("Cancel session"), QStringLiteral("Approve") }));
}

void SessionDetailScreenUiTest::menteeWithdrawsAfterConfirming()
{
    QVERIFY(show(MockFixtures::menteeId(), sessionOf(SessionStatus::pending)));
    QVERIFY(m_qml.waitForText(QStringLiteral("Withdraw request")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Withdraw request"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Withdraw this request?")));
    QVERIFY(
        m_qml.shown({ QStringLiteral("Your mentor will no longer see this request and the time is "
                                     "freed for others."),
            QStringLiteral("Keep it") }));
    QVERIFY(m_qml.click(dialogConfirm()));

    QVERIFY(m_qml.waitForText(QStringLiteral("Cancelled")));
    QCOMPARE(m_scope->messages.shown, QStringList { QStringLiteral("Request withdrawn.") });
    // Waited for, since the new status appearing does not promise that the button has gone at the
    // same moment.
    QVERIFY(m_qml.waitForNoText(QStringLiteral("Withdraw request")));
    // Withdrawn, not declined: no banner.
    QVERIFY(m_qml.hidden({ QStringLiteral("Declined by Thandi") }));
}

void SessionDetailScreenUiTest::completedSessionShowsTheRecordAndAsksForFeedback()
{
    // Tall enough for the feedback card without scrolling.
    m_qml.resizeWindow(QSize(1280, 1600));
    QVERIFY(show(MockFixtures::menteeId(), sessionOf(SessionStatus::completed)));
    QVERIFY(m_qml.waitForText(QStringLiteral("Session record")));
    // A second wait, because the card's heading can be there before the record's own text.
    QVERIFY(
        m_qml.waitForText(QStringLiteral("Thandi has not recorded this session yet. You will be "
                                         "asked to confirm it once they do.")));
    QVERIFY(m_qml.shown({ QStringLiteral("Completed"), QStringLiteral("Feedback"),
        QStringLiteral("How did it go? Rate the session and add a comment if you like."),
        QStringLiteral("Leave feedback"), QStringLiteral("Chat with Thandi") }));
    QVERIFY(m_qml.hidden({ QStringLiteral("Cancel session"), QStringLiteral("Complete session"),
        QStringLiteral("Join call") }));

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Leave feedback"))));
    // Only the route is checked: the harness has loaded the session page alone, so no feedback
    // page appears here. The location is expected to change within the click, hence no wait.
    QCOMPARE(m_scope->router->location(),
        QStringLiteral("/sessions/") + sessionOf(SessionStatus::completed)
            + QStringLiteral("/feedback"));
}

// Joining moves a session on (a confirmed one starts): back from the call, the page under it
// loads again instead of showing the status it had before.
void SessionDetailScreenUiTest::pageReloadsAfterTheCallItJoined()
{
    // The session is already in progress, so joining need not change any text; the load counter is
    // what reveals the reload.
    const QString id = sessionOf(SessionStatus::inProgress);
    QVERIFY(show(MockFixtures::menteeId(), id));
    QVERIFY(m_qml.waitForText(QStringLiteral("Join call")));
    QObject *detail = m_qml.findObject(QStringLiteral("sessionDetailState"));
    QVERIFY(detail);
    auto *view = detail->property("view").value<AsyncViewState *>();
    // value() gives null when the property is missing or holds another type, so this guards the
    // calls below.
    QVERIFY(view);
    // Kept as a baseline, so the test does not depend on how many loads opening the page took.
    const int loads = view->loadNumber();

    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("joinCallButton"))));
    QCOMPARE(
        m_scope->router->location(), QStringLiteral("/sessions/") + id + QStringLiteral("/call"));
    // Leaving for the call must not reload the page by itself; otherwise the count after the pop
    // would prove nothing about coming back.
    QCOMPARE(view->loadNumber(), loads);
    m_scope->router->pop();
    // Polls, as the reload may start only once the event loop has run after the pop.
    QTRY_COMPARE(view->loadNumber(), loads + 1);
}

void SessionDetailScreenUiTest::openChatCardPushesTheChat()
{
    QVERIFY(show(MockFixtures::menteeId(), sessionOf(SessionStatus::inProgress)));
    QVERIFY(m_qml.waitForText(QStringLiteral("Chat with Thandi")));
    QVERIFY(m_qml.shown({ QStringLiteral("In progress"), QStringLiteral("Complete session"),
        QStringLiteral("Join call") }));
    // A running session can be completed but no longer cancelled.
    QVERIFY(m_qml.hidden({ QStringLiteral("Cancel session") }));
    QQuickItem *card = m_qml.findByName(QStringLiteral("chatCard"));
    QVERIFY(card);
    // The accessible label carries the full name, while the visible text uses the first name only.
    QCOMPARE(card->property("accessibleLabel").toString(),
        QStringLiteral("Open chat with Thandi Mokoena"));
    QVERIFY(m_qml.click(card));
    QCOMPARE(m_scope->router->location(),
        QStringLiteral("/sessions/") + sessionOf(SessionStatus::inProgress)
            + QStringLiteral("/chat"));
}

void SessionDetailScreenUiTest::refusedSessionShowsTheErrorViewWithRetry()
{
    // This mentor is not part of the session, and the backend answers as if it did not exist.
    QVERIFY(show(MockFixtures::otherMentorId(), sessionOf(SessionStatus::confirmed)));
    QVERIFY(m_qml.waitForText(QStringLiteral("We could not load this")));
    QVERIFY(m_qml.shown({ QStringLiteral("Session not found."), QStringLiteral("Retry") }));
    // These texts belong to a different view from the error view, which offers "Retry" instead of
    // a way back.
    QVERIFY(m_qml.hidden(
        { QStringLiteral("This session is not available"), QStringLiteral("Back to sessions") }));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Retry"))));
    // The same person is still signed in, so a retry ends in the same error.
    QVERIFY(m_qml.waitForText(QStringLiteral("We could not load this")));
    QVERIFY(m_qml.shown({ QStringLiteral("Session not found.") }));
}

// In each row exactly one of the two flags is true: the summary shows the avatar when there is no
// side column. The layout switches somewhere above 800 and no later than 1024, so the 1024 row
// guards the narrowest width expected to have the column.
void SessionDetailScreenUiTest::layoutFollowsTheWindowWidth_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("sideColumn");
    QTest::addColumn<bool>("summaryAvatar");
    QTest::newRow("compact") << QSize(390, 844) << false << true;
    QTest::newRow("medium") << QSize(800, 1024) << false << true;
    QTest::newRow("expanded, 1024 wide") << QSize(1024, 768) << true << false;
    QTest::newRow("expanded, 1440 wide") << QSize(1440, 900) << true << false;
}

void SessionDetailScreenUiTest::layoutFollowsTheWindowWidth()
{
    QFETCH(QSize, size);
    QFETCH(bool, sideColumn);
    QFETCH(bool, summaryAvatar);

    // Replaces the size set by init(), before the page loads, so the page is laid out for this
    // width from the start.
    m_qml.resizeWindow(size);
    QVERIFY(show(MockFixtures::mentorId(), sessionOf(SessionStatus::confirmed)));
    QVERIFY(m_qml.waitForText(QStringLiteral("Session with Lerato Nkosi")));
    QQuickItem *side = m_qml.findByName(QStringLiteral("sideColumn"));
    QVERIFY(side);
    // The column must exist at each width and merely be invisible on narrow ones, which is why it
    // is looked up first and its visibility compared after.
    QCOMPARE(side->isVisible(), sideColumn);
    QQuickItem *avatar = m_qml.findByName(QStringLiteral("summaryAvatar"));
    QVERIFY(avatar);
    QCOMPARE(avatar->isVisible(), summaryAvatar);
    // The side panels are there either way: beside the main column or below it.
    QVERIFY(m_qml.shown({ QStringLiteral("Your mentee"), QStringLiteral("Details") }));
}

void SessionDetailScreenUiTest::withdrawLabelStartsAtTheCardsEdge_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("compact 390") << QSize(390, 844);
    QTest::newRow("expanded 1024") << QSize(1024, 768);
    QTest::newRow("expanded 1440") << QSize(1440, 900);
}

void SessionDetailScreenUiTest::withdrawLabelStartsAtTheCardsEdge()
{
    QFETCH(QSize, size);
    m_qml.resizeWindow(size);
    QVERIFY(show(MockFixtures::menteeId(), sessionOf(SessionStatus::pending)));
    QVERIFY(m_qml.waitForText(QStringLiteral("Withdraw request")));
    // Positions are read below, so the layout has to be at rest; the text being present does not
    // ensure that.
    m_qml.settle();
    // The text button's icon and label start where the cards above start; its padding stands
    // out into the page's margin.
    QQuickItem *button = m_qml.findByName(QStringLiteral("cancelButton"));
    QQuickItem *card = m_qml.findByName(QStringLiteral("summaryCard"));
    QVERIFY(button && card);
    // Both edges are taken in scene coordinates, as the two items may have different parents. With
    // a left padding of 12 and cards at 24, say, the button itself would have to start at 12,
    // since 12 + 12 = 24.
    const qreal labelLeft = button->mapToScene({}).x() + button->property("leftPadding").toDouble();
    const qreal cardLeft = card->mapToScene({}).x();
    // Less than one unit of difference is allowed for fractional positions; on failure both values
    // are printed.
    QVERIFY2(qAbs(labelLeft - cardLeft) < 1,
        qPrintable(QStringLiteral("label starts at %1, cards at %2").arg(labelLeft).arg(cardLeft)));
}

// Creates the application object before the test object. The moc include has to follow the class,
// because a Q_OBJECT class defined in a .cpp gets its meta-object code from there.
QTEST_MAIN(SessionDetailScreenUiTest)
#include "tst_session_detail_screen_ui.moc"
