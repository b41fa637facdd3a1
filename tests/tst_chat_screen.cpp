// The chat page's state without a window, over a scripted repository: why a chat is closed for
// each status and viewer, the session's lines, the read marks the live chat sends (also after a
// failed stream was retried), sending (trimmed, once, busy, failure kept with the text) and that
// nothing reaches a page that has gone.
#include "screens/shared/chat_screen.h"
#include "support/run_task.h"
#include "support/session_page_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

using F = SessionPageFixture;

// South Africa is two hours ahead of UTC all year, so 11:00 UTC reads as 13:00. The expected texts
// in the session line rows are written out from this value and change with it.
const Instant kStart = Instant::fromUtc(2026, 1, 6, 11, 0); // 13:00 in South Africa

// One message from each side, oldest first. Tests deliver this same list more than once, ids
// included, to show that a read mark follows the delivery and not the arrival of an unknown id.
QList<Message> twoMessages()
{
    return { F::message(QStringLiteral("m1"), F::mentee().id, QStringLiteral("Hi Thandi"),
                 Instant::fromUtc(2026, 1, 6, 8, 0)),
        F::message(QStringLiteral("m2"), F::mentor().id, QStringLiteral("Hello Lerato"),
            Instant::fromUtc(2026, 1, 6, 8, 5)) };
}

// Reduces a list to its texts in their order, so one comparison covers both content and order.
QStringList bodiesOf(const QList<Message> &messages)
{
    QStringList bodies;
    for (const Message &m : messages)
        bodies.append(m.body);
    return bodies;
}

} // namespace

// Each test scripts the repository's answers first, then builds the page state and drives it by
// direct calls. The fixture is shared by all the tests, so what one of them scripted or recorded
// must be reset before the next.
class ChatScreenTest : public QObject
{
    Q_OBJECT
    F m_fixture;

    // A page of the session in that status, loaded.
    std::unique_ptr<ChatScreenState> loadedChat(SessionStatus status,
        std::optional<Instant> start = kStart, std::optional<ChatPreview> last = std::nullopt)
    {
        // The answer has to be in place before the reload below asks for the session. Callers read
        // the state straight after this returns, so the load must have ended by then.
        SessionView view = F::view(status, start);
        // No preview stands for a chat in which nothing was written. The closed cases depend on
        // it: a cancelled session is readable with a preview and not readable without one.
        view.lastMessage = last;
        m_fixture.repository.scripts.getSession.answer(view);
        auto chat = std::make_unique<ChatScreenState>();
        chat->setSessionId(F::sessionId());
        runTask(chat->view()->doReload());
        return chat;
    }
    // A loaded open chat whose conversation was placed.
    std::unique_ptr<ChatScreenState> startedChat()
    {
        // Scripted first because startConversation marks the chat read at once. A test that uses
        // this helper therefore starts from a count of 1, not 0.
        m_fixture.repository.scripts.markSessionRead.answer();
        auto chat = loadedChat(SessionStatus::confirmed);
        chat->startConversation();
        return chat;
    }
    // Index 0 is the first subscription and 1 the one made by a retry. The record does not keep
    // the subscription alive: the pointer turns null once the page lets go of it, which the retry
    // test checks. An index beyond the list also gives null.
    MessagesSubscription *stream(int index = 0)
    {
        return m_fixture.repository.watchedChats.value(index).subscription.data();
    }
    // Counts the attempts, whether the script answers them or fails them.
    int readMarks() const { return m_fixture.repository.scripts.markSessionRead.calls(); }

private Q_SLOTS:
    // Runs before each test and each data row, so counts and recorded texts start from nothing.
    // The mentor is the viewer unless a test signs in the mentee, which it must do before it
    // builds the page.
    void init()
    {
        m_fixture.reset();
        m_fixture.signInAs(F::mentor());
    }

    void chatIsOpenOrSaysWhyNotByStatusAndViewer_data();
    void chatIsOpenOrSaysWhyNotByStatusAndViewer();
    void sessionLinesNameTheCounterpartAndTheTime_data();
    void sessionLinesNameTheCounterpartAndTheTime();
    void joinButtonOnlyBesideAScheduledConfirmedOrRunningSession_data();
    void joinButtonOnlyBesideAScheduledConfirmedOrRunningSession();
    void failedLoadShowsTheFailureText();

    void conversationMarksReadAtSetUpAndForEveryNonEmptyList();
    void conversationIsSetUpOnce();
    void closedChatNeverFollowsTheMessages();
    void chatClosedWithItsSessionIsReadWithoutSending();
    void failedReadMarkIsNeverShown();
    void streamFailureShowsItsTextAndRetryFollowsAgainStillMarkingRead();

    void blankDraftCannotBeSent_data();
    void blankDraftCannotBeSent();
    void sendsTheTrimmedTextOnceAndClearsTheField();
    void failedSendShowsTheFailureAndKeepsTheText();
    void draftStopsAtAThousandUnits_data();
    void draftStopsAtAThousandUnits();

    void leavingThePageEndsTheSubscription();
    void answerAfterThePageWentChangesNothing();
    void sessionLinksGoToTheSessionPage();
};

void ChatScreenTest::chatIsOpenOrSaysWhyNotByStatusAndViewer_data()
{
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<bool>("asMentee");
    QTest::addColumn<bool>("written"); // the session's chat holds a message
    // Open means that messages can be sent, readable that they can be followed. The rows hold
    // neither, readable alone, or both; none is open without being readable.
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("closedMessage");

    const QString notConfirmed
        = QStringLiteral("This session was not confirmed, so chat was never opened.");
    const QString missed = QStringLiteral("This session was missed, so its chat is closed.");
    QTest::newRow("pending, its mentor")
        << SessionStatus::pending << false << false << false << false
        << QStringLiteral("Chat opens once you approve the request.");
    // The same pending session reads differently for its mentee: the text names the mentor by
    // first name and promises a notification, while the mentor is told to act.
    QTest::newRow("pending, its mentee")
        << SessionStatus::pending << true << false << false << false
        << QStringLiteral("Chat opens once Thandi approves the request. You will be notified.");
    // A request declined or withdrawn never had a chat; a cancelled session with messages did.
    QTest::newRow("cancelled, nothing written")
        << SessionStatus::cancelled << true << false << false << false << notConfirmed;
    QTest::newRow("cancelled after messages")
        << SessionStatus::cancelled << true << true << false << true
        << QStringLiteral("This session was cancelled, so its chat is closed.");
    // A missed session was confirmed, written in or not.
    QTest::newRow("no-show, nothing written")
        << SessionStatus::noShow << false << false << false << false << missed;
    // Both missed rows give the same reason and differ only in whether the chat can be read, so
    // the preview decides about reading and the status about the text.
    QTest::newRow("no-show after messages")
        << SessionStatus::noShow << true << true << false << true << missed;
    // Readable with nothing written yet: the preview matters only when the session has closed its
    // chat. An open chat has an empty closed message.
    QTest::newRow("confirmed") << SessionStatus::confirmed << true << false << true << true
                               << QString();
    QTest::newRow("in progress") << SessionStatus::inProgress << false << true << true << true
                                 << QString();
    // Completing a session does not close its chat, unlike cancelling or missing it.
    QTest::newRow("completed") << SessionStatus::completed << true << true << true << true
                               << QString();
}

void ChatScreenTest::chatIsOpenOrSaysWhyNotByStatusAndViewer()
{
    QFETCH(SessionStatus, status);
    QFETCH(bool, asMentee);
    QFETCH(bool, written);
    QFETCH(bool, open);
    QFETCH(bool, readable);
    QFETCH(QString, closedMessage);

    if (asMentee) m_fixture.signInAs(F::mentee());
    // The preview is wrapped in std::optional because a plain ChatPreview and std::nullopt have no
    // common type for the conditional.
    const auto chat = loadedChat(status, kStart,
        written ? std::optional(ChatPreview {
            QStringLiteral("See you then"), F::mentor().id, Instant::fromUtc(2026, 1, 6, 8, 5) })
                : std::nullopt);
    // A closed chat is still a successful load. Being closed is read from the loaded session and
    // must not turn up as an error of the page.
    QCOMPARE(chat->view()->status(), QStringLiteral("data"));
    QCOMPARE(chat->chatOpen(), open);
    QCOMPARE(chat->chatReadable(), readable);
    QCOMPARE(chat->closedMessage(), closedMessage);
}

void ChatScreenTest::sessionLinesNameTheCounterpartAndTheTime_data()
{
    QTest::addColumn<bool>("asMentee");
    QTest::addColumn<bool>("scheduled");
    QTest::addColumn<QString>("headerLabel");
    QTest::addColumn<QString>("scheduleLine");
    QTest::addColumn<QString>("dateLong");
    QTest::addColumn<QString>("rangeLine");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("emptyMessage");
    QTest::addColumn<QString>("roleLine");

    // One start gives three texts: the short date with the range, the long date alone and the
    // range alone. With 11:00 UTC and a session of an hour, the range is 13:00–14:00 SAST. The
    // role line of a mentee is the university.
    QTest::newRow("mentor sees the mentee")
        << false << true << QStringLiteral("Session with Lerato Nkosi. Open session details")
        << QStringLiteral("Tue 6 Jan, 13:00–14:00 SAST") << QStringLiteral("Tuesday 6 January")
        << QStringLiteral("13:00–14:00 SAST") << QStringLiteral("Message Lerato")
        << QStringLiteral("Say hello to Lerato and share what you would like to cover in the "
                          "session.")
        << QStringLiteral("Wits University");
    // Without a start the three time texts are empty strings, with no placeholder, while the texts
    // about the counterpart stay complete. For a mentor the role line holds the job.
    QTest::newRow("mentee sees the mentor, no time yet")
        << true << false << QStringLiteral("Session with Thandi Mokoena. Open session details")
        << QString() << QString() << QString() << QStringLiteral("Message Thandi")
        << QStringLiteral("Say hello to Thandi and share what you would like to cover in the "
                          "session.")
        << QStringLiteral("Engineer at Karoo Labs");
}

void ChatScreenTest::sessionLinesNameTheCounterpartAndTheTime()
{
    QFETCH(bool, asMentee);
    QFETCH(bool, scheduled);
    if (asMentee) m_fixture.signInAs(F::mentee());
    const auto chat
        = loadedChat(SessionStatus::confirmed, scheduled ? std::optional(kStart) : std::nullopt);

    // QTEST compares with the named column of the current row, so only the columns that steer the
    // set-up are fetched above.
    QTEST(chat->headerLabel(), "headerLabel");
    QTEST(chat->scheduleLine(), "scheduleLine");
    QTEST(chat->startDateLong(), "dateLong");
    QTEST(chat->rangeLine(), "rangeLine");
    QTEST(chat->composerHint(), "hint");
    QTEST(chat->emptyMessage(), "emptyMessage");
    QTEST(chat->counterpartRoleLine(), "roleLine");
}

void ChatScreenTest::joinButtonOnlyBesideAScheduledConfirmedOrRunningSession_data()
{
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<bool>("scheduled");
    QTest::addColumn<bool>("shown");

    QTest::newRow("confirmed") << SessionStatus::confirmed << true << true;
    QTest::newRow("in progress") << SessionStatus::inProgress << true << true;
    QTest::newRow("confirmed without a start") << SessionStatus::confirmed << false << false;
    // Has a start and still no button, so the time alone does not decide. The row before it shows
    // the reverse: the right status without a start is not enough either.
    QTest::newRow("completed") << SessionStatus::completed << true << false;
}

void ChatScreenTest::joinButtonOnlyBesideAScheduledConfirmedOrRunningSession()
{
    QFETCH(SessionStatus, status);
    QFETCH(bool, scheduled);
    const auto chat = loadedChat(status, scheduled ? std::optional(kStart) : std::nullopt);
    QTEST(chat->showJoin(), "shown");
}

void ChatScreenTest::failedLoadShowsTheFailureText()
{
    // The text carried by the refusal is expected on the page word for word, with the page's own
    // status telling that it is an error.
    m_fixture.repository.scripts.getSession.failWith(
        RuleViolation(Refusal::sessionNotFound, QStringLiteral("Session not found.")));
    // Built by hand because loadedChat would script a successful answer over the failure.
    ChatScreenState chat;
    chat.setSessionId(F::sessionId());
    runTask(chat.view()->doReload());
    QCOMPARE(chat.view()->status(), QStringLiteral("error"));
    QCOMPARE(chat.view()->errorText(), QStringLiteral("Session not found."));
    // With no session loaded the chat counts as closed, so a failed load cannot lead to a
    // composer.
    QVERIFY(!chat.chatOpen());
}

void ChatScreenTest::conversationMarksReadAtSetUpAndForEveryNonEmptyList()
{
    // The count of marks runs 1 at set-up, 1 after the empty list, 2 after the first filled list
    // and 3 after the same list again.
    const auto chat = startedChat();
    QCOMPARE(readMarks(), 1);
    QCOMPARE(m_fixture.repository.watchedChats.size(), 1);
    QCOMPARE(m_fixture.repository.watchedChats.first().sessionId, F::sessionId());
    QCOMPARE(chat->messagesStatus(), QStringLiteral("waiting"));

    // An empty list is an answer too: the status moves from waiting to empty, but there is nothing
    // to mark as read.
    stream()->deliver({});
    QCOMPARE(chat->messagesStatus(), QStringLiteral("empty"));
    QCOMPARE(readMarks(), 1);

    stream()->deliver(twoMessages());
    QCOMPARE(chat->messagesStatus(), QStringLiteral("messages"));
    QCOMPARE(bodiesOf(chat->messageList()),
        (QStringList { QStringLiteral("Hi Thandi"), QStringLiteral("Hello Lerato") }));
    QCOMPARE(chat->messageList().first().senderId, F::mentee().id);
    QCOMPARE(readMarks(), 2);

    // Nothing in this list is new, yet it is marked again. The page does not compare a delivery
    // with the one before it.
    stream()->deliver(twoMessages());
    QCOMPARE(readMarks(), 3);
}

void ChatScreenTest::conversationIsSetUpOnce()
{
    const auto chat = startedChat();
    // startedChat has already made the first call. If this one were not ignored, two subscriptions
    // would follow the same chat and each delivery could be marked twice.
    chat->startConversation();
    QCOMPARE(m_fixture.repository.watchedChats.size(), 1);
    QCOMPARE(readMarks(), 1);
}

void ChatScreenTest::closedChatNeverFollowsTheMessages()
{
    // Scripted although no call is expected, so that a stray mark shows up in the count below.
    m_fixture.repository.scripts.markSessionRead.answer();
    const auto chat = loadedChat(SessionStatus::pending);
    chat->startConversation();
    QVERIFY(m_fixture.repository.watchedChats.isEmpty());
    QCOMPARE(readMarks(), 0);
}

void ChatScreenTest::chatClosedWithItsSessionIsReadWithoutSending()
{
    m_fixture.repository.scripts.markSessionRead.answer();
    // The preview is what makes this cancelled chat readable. It is followed like an open one,
    // while sending stays closed.
    const auto chat = loadedChat(SessionStatus::cancelled, kStart,
        ChatPreview {
            QStringLiteral("Hello Lerato"), F::mentor().id, Instant::fromUtc(2026, 1, 6, 8, 5) });
    chat->startConversation();
    QCOMPARE(m_fixture.repository.watchedChats.size(), 1);
    stream()->deliver(twoMessages());
    QCOMPARE(chat->messagesStatus(), QStringLiteral("messages"));
    QCOMPARE(bodiesOf(chat->messageList()),
        (QStringList { QStringLiteral("Hi Thandi"), QStringLiteral("Hello Lerato") }));
    // The text is not blank, which leaves the closed chat as the reason why it cannot be sent.
    // doSend is then called all the same, because it has to refuse by itself and not lean on a
    // disabled button.
    chat->setDraft(QStringLiteral("One more thing"));
    QVERIFY(!chat->canSend());
    runTask(chat->doSend());
    QCOMPARE(m_fixture.repository.scripts.sendMessage.calls(), 0);

    // A read the service refuses is said, not shown as an empty chat.
    stream()->deliverError(std::make_exception_ptr(
        RepositoryException(QStringLiteral("This chat cannot be read any more."))));
    // The failure takes the place of the messages, even though two of them had already arrived.
    QCOMPARE(chat->messagesStatus(), QStringLiteral("error"));
    QCOMPARE(chat->messagesError(), QStringLiteral("This chat cannot be read any more."));
}

void ChatScreenTest::failedReadMarkIsNeverShown()
{
    // Both marks fail, the one at set-up and the one for the list. The count of 2 shows that the
    // first failure does not stop the second attempt, and the empty list of shown messages that
    // neither is reported.
    m_fixture.repository.scripts.markSessionRead.failWith(ConnectionFailure());
    const auto chat = loadedChat(SessionStatus::inProgress);
    chat->startConversation();
    stream()->deliver(twoMessages());
    QCOMPARE(readMarks(), 2);
    QCOMPARE(chat->messagesStatus(), QStringLiteral("messages"));
    QVERIFY(m_fixture.messages.shown.isEmpty());
}

void ChatScreenTest::streamFailureShowsItsTextAndRetryFollowsAgainStillMarkingRead()
{
    const auto chat = startedChat();
    stream()->deliver(twoMessages());
    QCOMPARE(readMarks(), 2);

    stream()->deliverError(
        std::make_exception_ptr(NeedsConnection(NeedsConnection::chatNotSavedMessage())));
    QCOMPARE(chat->messagesStatus(), QStringLiteral("error"));
    QCOMPARE(chat->messagesError(),
        QStringLiteral("This chat has not been saved on this device yet. Connect to the internet "
                       "to load it."));

    // A retry must drop the failed subscription and follow anew. The status goes back to waiting
    // until the new stream delivers, so the old error does not stay on the page.
    chat->retryMessages();
    QCOMPARE(m_fixture.repository.watchedChats.size(), 2);
    QVERIFY2(!stream(0), "the failed subscription is let go");
    QVERIFY(stream(1)->isListening());
    QCOMPARE(chat->messagesStatus(), QStringLiteral("waiting"));
    QCOMPARE(readMarks(), 2); // nothing at the retry itself

    // The second subscription has to be tied to the read marks as the first one was: this list
    // moves the count from 2 to 3, and the empty one after it leaves it there.
    stream(1)->deliver(twoMessages());
    QCOMPARE(chat->messagesStatus(), QStringLiteral("messages"));
    QCOMPARE(chat->messageList().size(), 2);
    QCOMPARE(readMarks(), 3);
    stream(1)->deliver({});
    QCOMPARE(readMarks(), 3);
}

void ChatScreenTest::blankDraftCannotBeSent_data()
{
    QTest::addColumn<QString>("draft");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("    ");
    QTest::newRow("line breaks and tabs") << QStringLiteral("\n\t \n");
}

void ChatScreenTest::blankDraftCannotBeSent()
{
    QFETCH(QString, draft);
    // A send would succeed if it were made, so the count of 0 below comes from the page's refusal
    // and not from a failing repository.
    m_fixture.repository.scripts.sendMessage.answer(Message {});
    const auto chat = startedChat();
    chat->setDraft(draft);
    QVERIFY(!chat->canSend());
    // Called although canSend is false. The refusal must also leave the page idle, or the composer
    // would stay locked after an empty press.
    runTask(chat->doSend());
    QCOMPARE(m_fixture.repository.scripts.sendMessage.calls(), 0);
    QVERIFY(!chat->actions()->busy());
}

void ChatScreenTest::sendsTheTrimmedTextOnceAndClearsTheField()
{
    // Holding the answer leaves the send half done, so the state in between can be looked at
    // before release(0, ...) ends the first call.
    m_fixture.repository.scripts.sendMessage.hold();
    const auto chat = startedChat();
    QSignalSpy focus(chat.get(), &ChatScreenState::focusComposer);
    chat->setDraft(QStringLiteral("  See you at ten?\n"));
    QVERIFY(chat->canSend());

    // Not passed to runTask, since it cannot end before the release. It is kept in a variable for
    // that time, and it must have reached the repository by itself, because busy is checked on the
    // next line.
    auto first = chat->doSend();
    QVERIFY(chat->actions()->busy());
    QVERIFY(!chat->canSend());
    runTask(chat->doSend()); // a second press while the first is under way
    QCOMPARE(m_fixture.repository.scripts.sendMessage.calls(), 1);
    QCOMPARE(m_fixture.repository.sentBodies, QStringList { QStringLiteral("See you at ten?") });

    // The waiting send has to continue inside this call, as the checks below follow without any
    // turn of an event loop.
    m_fixture.repository.scripts.sendMessage.release(0, Message {});
    QVERIFY(!chat->actions()->busy());
    QCOMPARE(chat->draft(), QString());
    QVERIFY(!chat->canSend());
    QVERIFY(m_fixture.messages.shown.isEmpty());
    // Only the completed send asks for the focus; the second press, refused while busy, adds none.
    QCOMPARE(focus.count(), 1);
    // The sent message arrives through the stream, not from the answer.
    QCOMPARE(chat->messagesStatus(), QStringLiteral("waiting"));
}

void ChatScreenTest::failedSendShowsTheFailureAndKeepsTheText()
{
    m_fixture.repository.scripts.sendMessage.failWith(RuleViolation(Refusal::messagingClosed,
        QStringLiteral(
            "Messages can only be sent while the session is confirmed or in progress.")));
    const auto chat = startedChat();
    QSignalSpy focus(chat.get(), &ChatScreenState::focusComposer);
    chat->setDraft(QStringLiteral(" Thanks for today! "));
    runTask(chat->doSend());

    QCOMPARE(m_fixture.messages.shown,
        QStringList { QStringLiteral(
            "Messages can only be sent while the session is confirmed or in progress.") });
    // The outer blanks are still there. Trimming applies to what is sent and not to the field, so
    // after a failure the user finds the text exactly as typed.
    QCOMPARE(chat->draft(), QStringLiteral(" Thanks for today! "));
    QVERIFY(!chat->actions()->busy());
    QVERIFY(chat->canSend());
    // The focus goes back to the composer after a failure as well, ready for another try.
    QCOMPARE(focus.count(), 1);
}

void ChatScreenTest::draftStopsAtAThousandUnits_data()
{
    QTest::addColumn<QString>("typed");
    // The limit counts UTF-16 units. The emoji takes two, so 999 letters and one emoji make 1001;
    // cutting at 1000 would leave half a pair, so the whole emoji goes and 999 units stay.
    QTest::addColumn<int>("kept");
    QTest::newRow("exactly the limit") << QString(1000, u'a') << 1000;
    QTest::newRow("longer paste") << QString(1200, u'a') << 1000;
    // An emoji across the limit is not cut in half.
    QTest::newRow("pair across the limit")
        << QString(999, u'a') + QStringLiteral("\U0001F600") << 999;
}

void ChatScreenTest::draftStopsAtAThousandUnits()
{
    QFETCH(QString, typed);
    const auto chat = startedChat();
    chat->setDraft(typed);
    // The cast is needed because size() returns qsizetype while the column holds int, and QTEST
    // compares equal types.
    QTEST(int(chat->draft().size()), "kept");
}

void ChatScreenTest::leavingThePageEndsTheSubscription()
{
    auto chat = startedChat();
    // A QPointer turns null when its object is destroyed, so it can still be asked after the page
    // has gone.
    QPointer<MessagesSubscription> subscription = stream();
    QVERIFY(subscription->isListening());
    chat.reset();
    QVERIFY2(!subscription, "the page's subscription goes with it");
}

void ChatScreenTest::answerAfterThePageWentChangesNothing()
{
    m_fixture.repository.scripts.sendMessage.hold();
    auto chat = startedChat();
    chat->setDraft(QStringLiteral("Hello"));
    // Keeps the suspended send alive beyond the page. The order that follows is the point of the
    // test: the page goes first, then the failure arrives and resumes a send whose page no longer
    // exists. It must neither touch the page nor show the failure.
    auto pending = chat->doSend();
    chat.reset();
    m_fixture.repository.scripts.sendMessage.releaseFailure(
        0, std::make_exception_ptr(ConnectionFailure()));
    QVERIFY(m_fixture.messages.shown.isEmpty());
}

void ChatScreenTest::sessionLinksGoToTheSessionPage()
{
    // Builds the stack a user would have: the session page, with the chat pushed on top of it.
    m_fixture.router->go(QStringLiteral("/sessions/s-1"));
    m_fixture.router->push(QStringLiteral("/sessions/s-1/chat"));
    const auto chat = loadedChat(SessionStatus::confirmed);
    chat->openDetails();
    QCOMPARE(m_fixture.router->location(), QStringLiteral("/sessions/s-1"));
    // Replaced, not stacked: the chat page is gone from the stack.
    QStringList screens;
    // The location alone cannot tell replacing from stacking, since a second copy of the session
    // page would have the same one. The names of the screens show that just the list and the
    // session are left.
    for (const PageEntry &page : m_fixture.router->shellPageEntries())
        screens.append(page.screen);
    QCOMPARE(screens,
        (QStringList { QStringLiteral("SessionsScreen"), QStringLiteral("SessionDetailScreen") }));
}

// The state needs no window, so an application object without a GUI is enough. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ChatScreenTest)
#include "tst_chat_screen.moc"
