// The session page's state without a window, over the demo backend at a fixed time: what the
// mentee and the mentor read and may do in each status, the texts of the summary, chat and
// feedback entries, the order of every action (busy, message, reload; failure text and no
// reload), a refused load, the pushed chat and feedback pages that reload the page when they
// close, and the demo mentor approving a pending request of the demo data.
#include "failures.h"
#include "mock/mock_tandrel_repository.h"
#include "screens/shared/session_detail_screen.h"
#include "support/mock_fixtures.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Tuesday 6 January 2026, 09:30 UTC (11:30 in South Africa).
const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);

// Tests name a session by its status alone, so the data set must hold a session for each status
// they ask for. The id is the same whichever person is signed in.
QString sessionOf(SessionStatus status)
{
    return MockFixtures::sessionIdFor(status);
}

// The demo backend, noting the changes it is asked for and failing them when told to.
class ScriptedRepository : public MockTandrelRepository
{
public:
    using MockTandrelRepository::MockTandrelRepository;

    // One line per requested change, oldest first, such as "approve" and the session id. Refused
    // changes are listed too, because the line is added before the failure is thrown. Loads are
    // not listed.
    QStringList changes;
    // While this is null, changes go through to the demo backend. Once set, approve, decline,
    // cancel and end all fail with it until it is cleared, and the stored session stays as it was.
    std::exception_ptr changeFailure;
    // Set after the first load: the reloads fail with it.
    std::exception_ptr loadFailure;

    // This is a coroutine, so the rethrown failure is kept in the returned task and reaches the
    // page where it awaits the load, not at the call itself. A real backend failure arrives the
    // same way.
    QCoro::Task<SessionView> getSession(QString sessionId) override
    {
        if (loadFailure) std::rethrow_exception(loadFailure);
        auto task = MockTandrelRepository::getSession(sessionId);
        co_return co_await std::move(task);
    }

    QCoro::Task<SessionView> approveSession(QString sessionId) override
    {
        // Noted before the failure check, so a test can tell a change that was sent and refused
        // from one that was never sent.
        changes.append(QStringLiteral("approve ") + sessionId);
        if (changeFailure) std::rethrow_exception(changeFailure);
        auto task = MockTandrelRepository::approveSession(sessionId);
        co_return co_await std::move(task);
    }
    QCoro::Task<SessionView> declineSession(QString sessionId, QString reason) override
    {
        // The quotes make an empty reason visible: declining without one is noted as the id
        // followed by "", which differs from a call that lost its reason.
        changes.append(QStringLiteral("decline ") + sessionId + QStringLiteral(" \"") + reason
            + QLatin1Char('"'));
        if (changeFailure) std::rethrow_exception(changeFailure);
        auto task = MockTandrelRepository::declineSession(sessionId, reason);
        co_return co_await std::move(task);
    }
    QCoro::Task<SessionView> cancelSession(QString sessionId) override
    {
        // The mentee's withdrawal and either side's cancellation both arrive here. The two differ
        // only in the dialog and the message the page shows.
        changes.append(QStringLiteral("cancel ") + sessionId);
        if (changeFailure) std::rethrow_exception(changeFailure);
        auto task = MockTandrelRepository::cancelSession(sessionId);
        co_return co_await std::move(task);
    }
    QCoro::Task<SessionView> endSession(QString sessionId) override
    {
        changes.append(QStringLiteral("end ") + sessionId);
        if (changeFailure) std::rethrow_exception(changeFailure);
        auto task = MockTandrelRepository::endSession(sessionId);
        co_return co_await std::move(task);
    }
};

// Notes each message with what the page showed at that moment.
class WatchingMessages : public MessageService
{
public:
    // A snapshot taken when the message arrives. Reading the page after the action has finished
    // could not prove the order, since by then busy has ended and the reload is done.
    struct Shown
    {
        QString text;
        bool busy = false;
        // The page's load number at the time of the message: 1 means the reload had not been
        // counted yet, and -1 means no page was being watched.
        int loads = 0;
    };

    // Runs inside the page's own action, so the values are those between its steps. The null check
    // matters because a message may come when the page is already destroyed.
    void showMessage(const QString &text) override
    {
        shown.append(Shown { text, watched && watched->actions()->busy(),
            watched ? watched->view()->loadNumber() : -1 });
    }
    // For tests that care about the wording and order of messages but not about the page's state
    // at the time.
    QStringList texts() const
    {
        QStringList list;
        for (const Shown &s : shown)
            list.append(s.text);
        return list;
    }

    // A QPointer turns null when the page is destroyed, so a late message is still noted without
    // touching a dead object. The page is owned by the test, not by this class.
    QPointer<SessionDetailScreenState> watched;
    QList<Shown> shown;
};

// The scope a session page runs in, signed in as the given person.
struct DetailScope : ScreenScope
{
    // Each scope has its own backend, router, dialogs and messages, so a change made in one test
    // row cannot reach the next. The scenario is the last argument, so a test that sets it must
    // spell out the data and latency too.
    explicit DetailScope(const QString &signedInId,
        FixtureSet data = MockFixtures::withSessionsInEachStatus(kNow),
        std::chrono::milliseconds latency = 0ms, MockScenario scenario = MockScenario::normal)
    {
        // The fixtures are built from the same instant as the clock. Texts with dates and times
        // can therefore be compared literally, whatever day the tests run.
        at(kNow);
        // The scope keeps the object and this pointer only borrows it. Tests use it to read the
        // noted changes, plant failures and edit the stored data.
        repository = &own<ScriptedRepository>(scenario, std::move(data), mockOptions(latency));
        signedIn(signedInId);
        init();
    }
    // Over the generated demo data set, signed in as the demo user of that role.
    explicit DetailScope(UserRole demoRole)
    {
        at(kNow);
        // No fixture set is passed here, so the backend fills itself with its demo data. Session
        // ids from sessionOf are not meant for this scope; a test has to ask the backend which
        // sessions there are.
        repository = &own<ScriptedRepository>(MockScenario::normal, mockOptions());
        signedInAsDemo(demoRole);
        init();
    }

    // The page of that session, shown at its location and loaded once.
    std::unique_ptr<SessionDetailScreenState> open(const QString &sessionId)
    {
        // The router must stand at the session's address before anything is pushed, because tests
        // compare the location after opening a page and again after popping back to it.
        router->go(QStringLiteral("/sessions/") + sessionId);
        auto state = std::make_unique<SessionDetailScreenState>();
        // The id has to be set before the reload below, which loads the session it names.
        state->setSessionId(sessionId);
        // Watching starts before the first load, so every message during the page's life is
        // matched with its state. Opening a second page moves the watch to that one.
        messages.watched = state.get();
        // Runs the load to its end, so the page comes back with data or with an error, never half
        // loaded. A failed load does not throw here: it ends in the view's status and error text.
        // Tests count later loads from 1.
        runTask(state->view()->doReload());
        return state;
    }
    // Gives the backend's own record, not a copy. An edit before open shows in the first load,
    // while an edit after it stays unseen until the page reloads, which is how tests play a change
    // made by the other person. Do not keep the reference across changes to the session list,
    // which may move its items.
    Session &stored(const QString &sessionId)
    {
        for (Session &s : repository->data().sessions)
            if (s.id == sessionId) return s;
        // Ends the whole run, since a wrong id is a mistake in the test and there is no session to
        // return. It also spares a return statement after the loop.
        qFatal("no session %s", qPrintable(sessionId));
    }

    WatchingMessages messages;
    ScriptedRepository *repository = nullptr;

private:
    // Shared by both constructors and called last, once the clock, backend and signed-in person
    // are in place, as start brings the scope up with them. Dialogs are faked so that answers can
    // be queued beforehand, and messages go to the watching service.
    void init() { fakes(Fake::dialogs | Fake::clock).messagesTo(messages).start(); }
};

// The pair's two people: the given side, or with the negated flag the person across from them.
// viewerOf(!mentor) is therefore the counterpart shown on the page.
QString viewerOf(bool mentor)
{
    return mentor ? MockFixtures::mentorId() : MockFixtures::menteeId();
}

// Lets one test body run over several actions, with the action as a column of the table.
enum class Action { approve, decline, cancel, end };

// Not a coroutine itself: it hands back the page's own task, so no extra layer comes between the
// test and the action. The page must outlive the call, but the task may outlive the page.
QCoro::Task<> start(SessionDetailScreenState &state, Action action)
{
    switch (action) {
    case Action::approve:
        return state.doApprove();
    case Action::decline:
        return state.doDecline();
    case Action::cancel:
        return state.doCancel();
    // The last case leaves the switch and is answered by the return below it, so every path
    // returns a task. With no default case, compilers can warn when an action is added and not
    // handled here.
    case Action::end:
        break;
    }
    return state.doEndSession();
}

} // namespace

// Lets these enums be stored as columns of the test tables, which keep their values by meta type.
Q_DECLARE_METATYPE(SessionStatus)
Q_DECLARE_METATYPE(Action)

class SessionDetailScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a slot ending in _data first and then the slot of the same name once per row.
    // Rows are matched to QFETCH by column name and exact type, so a column renamed or retyped
    // here must change in both slots.
    void offersWhatTheRoleAndStatusCallFor_data();
    void offersWhatTheRoleAndStatusCallFor();
    void summaryAndDetailsOfAScheduledRequest_data();
    void summaryAndDetailsOfAScheduledRequest();
    void sessionWithoutStartNoteRoomOrCreationTime();
    void declineBannerNeedsAReason_data();
    void declineBannerNeedsAReason();
    void chatEntryShowsTheLastMessageAndUnreadCount_data();
    void chatEntryShowsTheLastMessageAndUnreadCount();
    void chatClosedWithItsSessionStaysReadable_data();
    void chatClosedWithItsSessionStaysReadable();
    void feedbackEntryShowsTheViewersOwnRating();
    void recordSectionGetsTheSessionsPeopleAndProgramme();

    void refusedLoadIsShownAsTheViolation();
    void otherLoadFailureIsNoRefusal();

    void confirmedActionsAskThenChangeThenSayAndReload_data();
    void confirmedActionsAskThenChangeThenSayAndReload();
    void declineAsksForAReasonAndSendsItTrimmed_data();
    void declineAsksForAReasonAndSendsItTrimmed();
    void goingBackFromTheDialogChangesNothing_data();
    void goingBackFromTheDialogChangesNothing();
    void failedActionShowsItsTextAndDoesNotReload_data();
    void failedActionShowsItsTextAndDoesNotReload();
    void failedReloadAfterAnActionIsSaid();
    void secondPressWhileBusyIsIgnored();
    void answerAfterThePageWentShowsNothing();

    void chatAndFeedbackArePushedAndReloadThePageWhenClosed_data();
    void chatAndFeedbackArePushedAndReloadThePageWhenClosed();
    void lockedChatLeadsNowhere();
    void menteeOpensTheMentorsProfile();

    void demoMentorApprovesAPendingRequest();
};

// Twelve rows: each of the six statuses as seen by the mentee and by the mentor. None of these
// sessions has a message, which decides the locked text of the cancelled ones.
void SessionDetailScreenTest::offersWhatTheRoleAndStatusCallFor_data()
{
    QTest::addColumn<bool>("mentor");
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<bool>("decision");
    QTest::addColumn<QString>("cancelLabel"); // empty: no cancel button
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("locked"); // empty: the chat is open
    QTest::addColumn<bool>("record");

    // Shown for a cancelled session without messages, as there is no sign that it was ever
    // confirmed. With a message in its chat the same status reads "This session was cancelled, so
    // its chat is closed.", checked further down.
    const QString notConfirmed
        = QStringLiteral("This session was not confirmed, so there is no chat for it.");
    // Only the mentee with a pending request withdraws. The mentor sees "Cancel session" for the
    // same request, next to the approve and decline decision.
    const QString withdraw = QStringLiteral("Withdraw request");
    const QString cancel = QStringLiteral("Cancel session");
    QTest::newRow("mentee, pending")
        << false << SessionStatus::pending << false << withdraw << false
        << QStringLiteral("Chat opens once Thandi approves this request.") << false;
    QTest::newRow("mentor, pending")
        << true << SessionStatus::pending << true << cancel << false
        << QStringLiteral("Chat opens once you approve this request.") << false;
    QTest::newRow("mentee, confirmed")
        << false << SessionStatus::confirmed << false << cancel << false << QString() << false;
    QTest::newRow("mentor, confirmed")
        << true << SessionStatus::confirmed << false << cancel << false << QString() << false;
    QTest::newRow("mentee, in progress")
        << false << SessionStatus::inProgress << false << QString() << true << QString() << false;
    QTest::newRow("mentor, in progress")
        << true << SessionStatus::inProgress << false << QString() << true << QString() << false;
    // Completion takes away the controls that change the session but leaves the chat open and adds
    // the record section, for both people alike.
    QTest::newRow("mentee, completed")
        << false << SessionStatus::completed << false << QString() << false << QString() << true;
    QTest::newRow("mentor, completed")
        << true << SessionStatus::completed << false << QString() << false << QString() << true;
    QTest::newRow("mentee, cancelled") << false << SessionStatus::cancelled << false << QString()
                                       << false << notConfirmed << false;
    QTest::newRow("mentor, cancelled")
        << true << SessionStatus::cancelled << false << QString() << false << notConfirmed << false;
    // A missed session was confirmed: it had a chat, now closed.
    const QString missed = QStringLiteral("This session was missed, so its chat is closed.");
    QTest::newRow("mentee, no-show")
        << false << SessionStatus::noShow << false << QString() << false << missed << false;
    QTest::newRow("mentor, no-show")
        << true << SessionStatus::noShow << false << QString() << false << missed << false;
}

// The empty strings in a row stand for "not offered". From the cancel label and the locked text
// the body also derives what canCancel and chatOpen must say, so a flag cannot drift from its
// text.
void SessionDetailScreenTest::offersWhatTheRoleAndStatusCallFor()
{
    QFETCH(bool, mentor);
    QFETCH(SessionStatus, status);
    QFETCH(bool, decision);
    QFETCH(QString, cancelLabel);
    QFETCH(bool, complete);
    QFETCH(QString, locked);
    QFETCH(bool, record);

    DetailScope f(viewerOf(mentor));
    const auto page = f.open(sessionOf(status));
    QCOMPARE(page->view()->status(), QStringLiteral("data"));
    QCOMPARE(page->statusName(), enumName(status));
    QCOMPARE(page->viewerIsMentor(), mentor);
    QCOMPARE(page->needsDecision(), decision);
    QCOMPARE(page->canCancel(), !cancelLabel.isEmpty());
    QCOMPARE(page->cancelLabel(), cancelLabel);
    QCOMPARE(page->canComplete(), complete);
    QCOMPARE(page->chatOpen(), locked.isEmpty());
    QCOMPARE(page->chatLockedText(), locked);
    QCOMPARE(page->showRecord(), record);
    // Every fixture session is scheduled: the join button goes with the status alone.
    QCOMPARE(page->showJoin(),
        status == SessionStatus::confirmed || status == SessionStatus::inProgress);
    QCOMPARE(page->personTitle(),
        mentor ? QStringLiteral("Your mentee") : QStringLiteral("Your mentor"));
    // Only mentors have a profile page to open, so the link is there for the mentee alone.
    QCOMPARE(page->canViewProfile(), !mentor);
    QCOMPARE(page->logViewer(), mentor ? QStringLiteral("mentor") : QStringLiteral("mentee"));
}

void SessionDetailScreenTest::summaryAndDetailsOfAScheduledRequest_data()
{
    QTest::addColumn<bool>("mentor");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("counterpartLine");
    QTest::newRow("mentee") << false << QStringLiteral("Session with Thandi Mokoena")
                            << QString(); // a mentor with neither job title nor company
    QTest::newRow("mentor") << true << QStringLiteral("Session with Lerato Nkosi")
                            << QStringLiteral("Mentee");
}

// The same request is read from both sides: the dates, note and room must agree, while the
// headline and counterpart always name the other person.
void SessionDetailScreenTest::summaryAndDetailsOfAScheduledRequest()
{
    QFETCH(bool, mentor);
    QFETCH(QString, headline);
    QFETCH(QString, counterpartLine);

    DetailScope f(viewerOf(mentor));
    const QString id = sessionOf(SessionStatus::pending);
    const auto page = f.open(id);
    QCOMPARE(page->headline(), headline);
    // Three days on at 11:30 SAST, for the default hour.
    QCOMPARE(page->dateLine(), QStringLiteral("Friday 9 January"));
    // 09:30 UTC is 11:30 in South Africa, two hours ahead, and sixty minutes later it is 12:30.
    // The dash between the times is an en dash, so a plain hyphen would fail here.
    QCOMPARE(page->timeLine(), QStringLiteral("11:30–12:30 SAST, 60 minutes"));
    QCOMPARE(page->noteText(), QStringLiteral("I would like to talk about my first year."));
    QVERIFY(page->hasNote());
    // Asked an hour before now.
    QCOMPARE(page->requestedText(), QStringLiteral("Tue 6 Jan, 10:30"));
    // The room name ends in the last four characters of the session id, so it is worked out from
    // the id rather than written down here.
    QCOMPARE(page->callRoomText(), QStringLiteral("tandrel-fixture-") + id.right(4));
    QCOMPARE(page->counterpartLine(), counterpartLine);
    QCOMPARE(page->counterpartItem().id(), viewerOf(!mentor));
    QCOMPARE(page->session().status(), QStringLiteral("pending"));
    QCOMPARE(page->session().id(), id);
}

// The fields that may be missing are emptied together, to show that each has its own fallback and
// that none of them takes the session's other controls away.
void SessionDetailScreenTest::sessionWithoutStartNoteRoomOrCreationTime()
{
    DetailScope f(MockFixtures::menteeId());
    const QString id = sessionOf(SessionStatus::confirmed);
    // Edited before the page opens, so that the first load already reads the emptied fields.
    Session &s = f.stored(id);
    s.scheduledAt.reset();
    s.requestNote = QString();
    s.jitsiRoomId.reset();
    s.createdAt.reset();
    const auto page = f.open(id);

    QCOMPARE(page->dateLine(), QString());
    QCOMPARE(page->timeLine(), QString());
    QVERIFY(!page->hasNote());
    // The text is a placeholder and not a note, which is why hasNote is checked beside it: testing
    // the note text for emptiness would never find a missing note.
    QCOMPARE(page->noteText(), QStringLiteral("No note was added."));
    QCOMPARE(page->callRoomText(), QStringLiteral("Assigned when the session is confirmed"));
    QCOMPARE(page->requestedText(), QString());
    // Still a confirmed session: cancel and chat stay; with no time there is no call to join.
    QCOMPARE(page->cancelLabel(), QStringLiteral("Cancel session"));
    QVERIFY(page->chatOpen());
    QVERIFY(!page->showJoin());
}

// The banner needs both a cancelled status and a reason that is not empty. Each of the last three
// rows breaks one of these conditions and expects the title and the message to be gone together.
void SessionDetailScreenTest::declineBannerNeedsAReason_data()
{
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<std::optional<QString>>("reason");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("declined with a reason")
        << SessionStatus::cancelled << std::optional(QStringLiteral("I am away that week."))
        << QStringLiteral("Declined by Thandi") << QStringLiteral("Reason: I am away that week.");
    // Present but empty counts like no reason at all: the page then shows a plain cancelled
    // session, without saying that it was declined.
    QTest::newRow("declined with an empty reason")
        << SessionStatus::cancelled << std::optional(QString()) << QString() << QString();
    QTest::newRow("cancelled, not declined")
        << SessionStatus::cancelled << std::optional<QString>() << QString() << QString();
    QTest::newRow("a reason on a session that is not cancelled")
        << SessionStatus::noShow << std::optional(QStringLiteral("I am away that week."))
        << QString() << QString();
}

void SessionDetailScreenTest::declineBannerNeedsAReason()
{
    QFETCH(SessionStatus, status);
    QFETCH(std::optional<QString>, reason);
    QFETCH(QString, title);
    QFETCH(QString, message);

    DetailScope f(MockFixtures::menteeId());
    // Written straight into the stored session, since the decline action could not produce a
    // reason on a missed session.
    f.stored(sessionOf(status)).declineReason = reason;
    const auto page = f.open(sessionOf(status));
    QCOMPARE(page->declinedTitle(), title);
    QCOMPARE(page->declinedMessage(), message);
}

// The line shows the newest message whoever wrote it, while the unread count covers only what the
// other side wrote. The rows keep these two apart.
void SessionDetailScreenTest::chatEntryShowsTheLastMessageAndUnreadCount_data()
{
    QTest::addColumn<bool>("mentor");
    // Senders of the chat's messages, oldest first: true for the viewer.
    QTest::addColumn<QList<bool>>("fromViewer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("unread");
    QTest::addColumn<QString>("label");

    QTest::newRow("no messages")
        << false << QList<bool>() << QStringLiteral("Chat with Thandi")
        << QStringLiteral("No messages yet. Say hello and share what you would like to cover.")
        << QString() << QStringLiteral("Open chat with Thandi Mokoena");
    // The messages are numbered from 1, so the third is the newest. The line begins with the
    // sender's first name, while the label for the whole entry uses the full name.
    QTest::newRow("three unread from the mentor")
        << false << QList<bool> { false, false, false } << QStringLiteral("Chat with Thandi")
        << QStringLiteral("Thandi: Message 3") << QStringLiteral("3 unread")
        << QStringLiteral("Open chat with Thandi Mokoena");
    QTest::newRow("the viewer wrote last, nothing unread")
        << true << QList<bool> { true } << QStringLiteral("Chat with Lerato")
        << QStringLiteral("You: Message 1") << QString()
        << QStringLiteral("Open chat with Lerato Nkosi");
    // Answering does not mark the earlier message as read: the viewer's own text is on the line
    // and the other side's message still counts as 1 unread.
    QTest::newRow("an answer after the other side's message")
        << true << QList<bool> { false, true } << QStringLiteral("Chat with Lerato")
        << QStringLiteral("You: Message 2") << QStringLiteral("1 unread")
        << QStringLiteral("Open chat with Lerato Nkosi");
}

void SessionDetailScreenTest::chatEntryShowsTheLastMessageAndUnreadCount()
{
    QFETCH(bool, mentor);
    QFETCH(QList<bool>, fromViewer);
    QFETCH(QString, title);
    QFETCH(QString, line);
    QFETCH(QString, unread);
    QFETCH(QString, label);

    const QString id = sessionOf(SessionStatus::confirmed);
    FixtureSet data = MockFixtures::withSessionsInEachStatus(kNow);
    // Message i is sent at 30 minutes before now plus i. Three messages get 09:00, 09:01 and 09:02
    // UTC, so the order of the list is also the order in time and the last entry is the newest.
    for (int i = 0; i < fromViewer.size(); ++i)
        data.messages.append(MockFixtures::message(QStringLiteral("m%1").arg(i + 1), id,
            fromViewer[i] ? viewerOf(mentor) : viewerOf(!mentor),
            QStringLiteral("Message %1").arg(i + 1), kNow.addMinutes(-30 + i)));
    // The messages have to be in the set by now, because it is moved into the backend and is not
    // to be used afterwards.
    DetailScope f(viewerOf(mentor), std::move(data));
    const auto page = f.open(id);

    QVERIFY(page->chatOpen());
    QCOMPARE(page->chatTitle(), title);
    QCOMPARE(page->chatLine(), line);
    QCOMPARE(page->unreadText(), unread);
    QCOMPARE(page->chatLabel(), label);
    QCOMPARE(page->chatLockedText(), QString());
}

// The counterpart of the locked texts in the first table: once a closed session has messages, its
// chat can still be read even though nothing more can be written.
void SessionDetailScreenTest::chatClosedWithItsSessionStaysReadable_data()
{
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<QString>("locked");
    QTest::newRow("cancelled after messages")
        << SessionStatus::cancelled
        << QStringLiteral("This session was cancelled, so its chat is closed.");
    QTest::newRow("missed after messages")
        << SessionStatus::noShow
        << QStringLiteral("This session was missed, so its chat is closed.");
}

void SessionDetailScreenTest::chatClosedWithItsSessionStaysReadable()
{
    QFETCH(SessionStatus, status);
    QFETCH(QString, locked);

    const QString id = sessionOf(status);
    FixtureSet data = MockFixtures::withSessionsInEachStatus(kNow);
    // One message is enough to make the chat readable. It comes from the mentor, but the viewer is
    // the mentee, so having written oneself is not a condition.
    data.messages.append(MockFixtures::message(QStringLiteral("m1"), id, MockFixtures::mentorId(),
        QStringLiteral("See you then"), kNow.addDays(-6)));
    DetailScope f(MockFixtures::menteeId(), std::move(data));
    const auto page = f.open(id);

    QVERIFY(!page->chatOpen());
    // Open and readable are separate answers. Here the entry leads to the chat although it is not
    // open, while a pending request is neither and leads nowhere.
    QVERIFY(page->chatReadable());
    QCOMPARE(page->chatLockedText(), locked);
    // The label carries the reason as well, so someone who hears the entry instead of seeing it
    // also learns that the chat is closed.
    QCOMPARE(page->chatLabel(), QStringLiteral("Open chat with Thandi Mokoena. ") + locked);
    page->openChat();
    QCOMPARE(f.router->location(), QStringLiteral("/sessions/") + id + QStringLiteral("/chat"));
}

// Feedback belongs to the person who gave it. The same data is opened by both people and only the
// author finds it on the page.
void SessionDetailScreenTest::feedbackEntryShowsTheViewersOwnRating()
{
    const QString id = sessionOf(SessionStatus::completed);
    FixtureSet data = MockFixtures::withSessionsInEachStatus(kNow);
    data.feedback.append(Feedback { QStringLiteral("f1"), id, MockFixtures::menteeId(), 4,
        QStringLiteral("Clear advice on my CV."), kNow });
    {
        // The set is copied here, not moved, because the mentor's scope below needs it unchanged.
        DetailScope f(MockFixtures::menteeId(), data);
        const auto page = f.open(id);
        QVERIFY(page->hasFeedback());
        QCOMPARE(page->feedbackRating(), 4);
        QCOMPARE(page->feedbackComment(), QStringLiteral("Clear advice on my CV."));
    }
    {
        // The mentee's rating is not the mentor's: the mentor is still asked.
        DetailScope f(MockFixtures::mentorId(), data);
        const auto page = f.open(id);
        QVERIFY(!page->hasFeedback());
        QCOMPARE(page->feedbackComment(), QString());
    }
}

// The record section takes both first names whoever is looking, unlike the headline, which names
// only the other person.
void SessionDetailScreenTest::recordSectionGetsTheSessionsPeopleAndProgramme()
{
    DetailScope f(MockFixtures::mentorId());
    const QString id = sessionOf(SessionStatus::completed);
    f.stored(id).cohortId = QStringLiteral("cohort-1");
    const auto page = f.open(id);
    QCOMPARE(page->mentorFirstName(), QStringLiteral("Thandi"));
    QCOMPARE(page->menteeFirstName(), QStringLiteral("Lerato"));
    // Passed on as a QVariant, so that a session without a programme gives an invalid value
    // instead of an empty string that could be taken for an id.
    QCOMPARE(page->cohortId(), QVariant(QStringLiteral("cohort-1")));

    f.stored(id).cohortId.reset();
    // The edit above reaches the page only through this reload. It also shows that a value from
    // the earlier load is dropped and not kept.
    runTask(page->view()->doReload());
    QVERIFY(!page->cohortId().isValid());
}

// A person outside the session and an id that does not exist get the same text, so the page does
// not tell the one case from the other.
void SessionDetailScreenTest::refusedLoadIsShownAsTheViolation()
{
    // The other mentor takes no part in the pair's session.
    DetailScope f(MockFixtures::otherMentorId());
    const auto page = f.open(sessionOf(SessionStatus::confirmed));
    QCOMPARE(page->view()->status(), QStringLiteral("error"));
    QCOMPARE(page->view()->errorText(), QStringLiteral("Session not found."));
    // Without a loaded session the page's questions must still have an answer: permissions are
    // false and texts are empty, so the view can read them behind its error state.
    QVERIFY(!page->canCancel());
    QVERIFY(!page->chatOpen());
    QCOMPARE(page->headline(), QString());

    const auto unknown = f.open(QStringLiteral("no-such-session"));
    QCOMPARE(unknown->view()->status(), QStringLiteral("error"));
    QCOMPARE(unknown->view()->errorText(), QStringLiteral("Session not found."));
}

// A connection failure keeps its own default text and is not turned into "Session not found.",
// which would tell the viewer something untrue about the session.
void SessionDetailScreenTest::otherLoadFailureIsNoRefusal()
{
    DetailScope f(MockFixtures::menteeId(), MockFixtures::withSessionsInEachStatus(kNow), 0ms,
        MockScenario::error);
    // The load fails inside open, which returns all the same with the page in its error state.
    const auto page = f.open(sessionOf(SessionStatus::confirmed));
    QCOMPARE(page->view()->status(), QStringLiteral("error"));
    QCOMPARE(page->view()->errorText(), ConnectionFailure::defaultMessage());
}

// Each row names a person, a status and an action, then the dialog, the noted change, the message
// and the status after the reload. Approve is the only action here that asks nothing first.
void SessionDetailScreenTest::confirmedActionsAskThenChangeThenSayAndReload_data()
{
    QTest::addColumn<bool>("mentor");
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<Action>("action");
    // The dialog asked (empty title: none), whether destructive, then what happened.
    QTest::addColumn<QStringList>("dialog");
    QTest::addColumn<bool>("destructive");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::addColumn<SessionStatus>("after");

    // The three entries are the title, the message and the confirm button, in the order in which
    // the test body puts them together from the request.
    const QStringList withdraw { QStringLiteral("Withdraw this request?"),
        QStringLiteral("Your mentor will no longer see this request and the time is freed for "
                       "others."),
        QStringLiteral("Withdraw request") };
    const QStringList cancel { QStringLiteral("Cancel this session?"),
        QStringLiteral("The other person is notified and the time is freed. This cannot be "
                       "undone."),
        QStringLiteral("Cancel session") };
    const QStringList complete { QStringLiteral("Mark this session as completed?"),
        QStringLiteral("Both participants can then leave feedback on how the session went."),
        QStringLiteral("Complete session") };

    // With an empty dialog list the test checks that nothing was asked, and the destructive flag
    // of the row is not looked at.
    QTest::newRow("mentor approves, unasked")
        << true << SessionStatus::pending << Action::approve << QStringList() << false
        << QStringLiteral("approve") << QStringLiteral("Session confirmed. Chat is now open.")
        << SessionStatus::confirmed;
    QTest::newRow("mentee withdraws a pending request")
        << false << SessionStatus::pending << Action::cancel << withdraw << true
        << QStringLiteral("cancel") << QStringLiteral("Request withdrawn.")
        << SessionStatus::cancelled;
    // On the same pending request the mentor gets the wording of a cancellation. The withdrawal
    // text speaks of "your mentor" and would be wrong for this viewer.
    QTest::newRow("mentor cancels a pending request")
        << true << SessionStatus::pending << Action::cancel << cancel << true
        << QStringLiteral("cancel") << QStringLiteral("Session cancelled.")
        << SessionStatus::cancelled;
    QTest::newRow("mentee cancels a confirmed session")
        << false << SessionStatus::confirmed << Action::cancel << cancel << true
        << QStringLiteral("cancel") << QStringLiteral("Session cancelled.")
        << SessionStatus::cancelled;
    QTest::newRow("mentor cancels a confirmed session")
        << true << SessionStatus::confirmed << Action::cancel << cancel << true
        << QStringLiteral("cancel") << QStringLiteral("Session cancelled.")
        << SessionStatus::cancelled;
    // Completing needs a confirmation but is not marked destructive, in contrast to the cancel
    // rows.
    QTest::newRow("mentee completes")
        << false << SessionStatus::inProgress << Action::end << complete << false
        << QStringLiteral("end") << QStringLiteral("Session completed.")
        << SessionStatus::completed;
    QTest::newRow("mentor completes")
        << true << SessionStatus::inProgress << Action::end << complete << false
        << QStringLiteral("end") << QStringLiteral("Session completed.")
        << SessionStatus::completed;
}

void SessionDetailScreenTest::confirmedActionsAskThenChangeThenSayAndReload()
{
    QFETCH(bool, mentor);
    QFETCH(SessionStatus, status);
    QFETCH(Action, action);
    QFETCH(QStringList, dialog);
    QFETCH(bool, destructive);
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(SessionStatus, after);

    DetailScope f(viewerOf(mentor));
    const QString id = sessionOf(status);
    const auto page = f.open(id);
    // Queued before the action starts, as the fake dialog answers from this list. It is simply
    // left over in the approve row.
    f.dialogs.confirmAnswers = { true };
    // Created after the first load and before the action, so that it counts only what this action
    // changes.
    QSignalSpy busy(page->actions(), &ActionRunner::busyChanged);
    runTask(start(*page, action));

    if (dialog.isEmpty()) {
        QVERIFY(f.dialogs.confirmRequests.isEmpty());
    } else {
        QCOMPARE(f.dialogs.confirmRequests.size(), 1);
        const ConfirmRequest &asked = f.dialogs.confirmRequests.first();
        // The inner parentheses are needed: QCOMPARE is a macro, and the preprocessor would take
        // the commas between the braces for further arguments.
        QCOMPARE((QStringList { asked.title, asked.message, asked.confirmLabel }), dialog);
        QCOMPARE(asked.destructive, destructive);
    }
    QCOMPARE(f.repository->changes, QStringList { change + QLatin1Char(' ') + id });
    // The message comes while busy, before the reload; busy ends after it.
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.first().text, message);
    QVERIFY(f.messages.shown.first().busy);
    // Still the first load when the message was shown and the second at the end, which together
    // prove that the message came before the reload. Saying it first means a slow or failing
    // reload cannot hold back the news of a change that was made.
    QCOMPARE(f.messages.shown.first().loads, 1);
    QCOMPARE(page->view()->loadNumber(), 2);
    // Two changes: on when the change starts and off after the reload. More than two would mean
    // that the controls came back for a moment in between.
    QCOMPARE(busy.count(), 2);
    QVERIFY(!page->actions()->busy());
    QCOMPARE(page->statusName(), enumName(after));
}

void SessionDetailScreenTest::declineAsksForAReasonAndSendsItTrimmed_data()
{
    QTest::addColumn<QString>("answer"); // what the dialog hands back: already trimmed
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("bannerMessage");
    QTest::newRow("with a reason")
        << QStringLiteral("I am away that week.") << QStringLiteral("Declined by Thandi")
        << QStringLiteral("Reason: I am away that week.");
    // An empty answer still confirms the decline, only without a reason. Going back is a different
    // answer, an empty optional, which sends nothing.
    QTest::newRow("with an empty reason") << QString() << QString() << QString();
}

void SessionDetailScreenTest::declineAsksForAReasonAndSendsItTrimmed()
{
    QFETCH(QString, answer);
    QFETCH(QString, title);
    QFETCH(QString, bannerMessage);

    DetailScope f(MockFixtures::mentorId());
    const QString id = sessionOf(SessionStatus::pending);
    const auto page = f.open(id);
    f.dialogs.reasonAnswers = { answer };
    runTask(page->doDecline());

    QCOMPARE(f.dialogs.reasonRequests.size(), 1);
    const ReasonRequest &asked = f.dialogs.reasonRequests.first();
    QCOMPARE(asked.title, QStringLiteral("Decline this request?"));
    QCOMPARE(asked.message,
        QStringLiteral("Let Lerato know why, if you like. The time becomes free again."));
    QCOMPARE(asked.fieldLabel, QStringLiteral("Reason (optional)"));
    QCOMPARE(asked.confirmLabel, QStringLiteral("Decline request"));
    // The dialog must accept an empty field, otherwise the second row could not happen.
    QVERIFY(!asked.required);

    // The reason is compared as it was handed over. For the empty one the expected text ends in
    // two quotes with nothing between them.
    QCOMPARE(f.repository->changes,
        QStringList {
            QStringLiteral("decline ") + id + QStringLiteral(" \"") + answer + QLatin1Char('"') });
    QCOMPARE(f.messages.texts(), QStringList { QStringLiteral("Request declined.") });
    QVERIFY(f.messages.shown.first().busy);
    QCOMPARE(page->view()->loadNumber(), 2);
    QCOMPARE(page->statusName(), QStringLiteral("cancelled"));
    // Read after the reload, so the reason has gone through the backend and back. Without one
    // there is no banner, though the session is cancelled in both rows.
    QCOMPARE(page->declinedTitle(), title);
    QCOMPARE(page->declinedMessage(), bannerMessage);
    QVERIFY(!page->canCancel());
    QCOMPARE(page->chatLockedText(),
        QStringLiteral("This session was not confirmed, so there is no chat for it."));
}

// Each action that opens a dialog has a row. Approve is left out, since it has no dialog to go
// back from.
void SessionDetailScreenTest::goingBackFromTheDialogChangesNothing_data()
{
    QTest::addColumn<bool>("mentor");
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<Action>("action");
    QTest::newRow("decline: go back") << true << SessionStatus::pending << Action::decline;
    QTest::newRow("withdraw: keep it") << false << SessionStatus::pending << Action::cancel;
    QTest::newRow("cancel: keep it") << true << SessionStatus::confirmed << Action::cancel;
    QTest::newRow("complete: keep it") << false << SessionStatus::inProgress << Action::end;
}

void SessionDetailScreenTest::goingBackFromTheDialogChangesNothing()
{
    QFETCH(bool, mentor);
    QFETCH(SessionStatus, status);
    QFETCH(Action, action);

    DetailScope f(viewerOf(mentor));
    const auto page = f.open(sessionOf(status));
    f.dialogs.confirmAnswers = { false };
    // No value means that the dialog was closed without an answer. Both kinds of answer are queued
    // because one body serves both kinds of dialog, and only one of them is used per row.
    f.dialogs.reasonAnswers = { std::nullopt };
    QSignalSpy busy(page->actions(), &ActionRunner::busyChanged);
    runTask(start(*page, action));

    // The sum covers either kind of dialog. It shows that the action did ask, so the missing
    // change is due to the answer and not to an action that never started.
    QCOMPARE(f.dialogs.confirmRequests.size() + f.dialogs.reasonRequests.size(), 1);
    QVERIFY(f.repository->changes.isEmpty());
    QVERIFY(f.messages.shown.isEmpty());
    // Busy starts only after the dialog is confirmed. Were it switched on earlier, going back
    // would make the controls flicker and this count would be 2.
    QCOMPARE(busy.count(), 0);
    QCOMPARE(page->view()->loadNumber(), 1);
    QCOMPARE(page->statusName(), enumName(status));
}

// Two causes of failure: the session moved on after the page had loaded it, which the backend
// refuses with its own text, and a missing connection, which the change meets before the backend
// looks at the session.
void SessionDetailScreenTest::failedActionShowsItsTextAndDoesNotReload_data()
{
    QTest::addColumn<bool>("mentor");
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<Action>("action");
    // The status the session took meanwhile, or (when none) the failure the change meets.
    QTest::addColumn<std::optional<SessionStatus>>("changedTo");
    QTest::addColumn<QString>("message");

    // The text quotes the status found in the backend, "cancelled", and not "pending", which the
    // page still shows.
    QTest::newRow("approve after the mentee withdrew")
        << true << SessionStatus::pending << Action::approve
        << std::optional(SessionStatus::cancelled)
        << QStringLiteral("Cannot approve a session with status \"cancelled\".");
    QTest::newRow("complete after the other side completed")
        << false << SessionStatus::inProgress << Action::end
        << std::optional(SessionStatus::completed) << QStringLiteral("Session is not in progress.");
    QTest::newRow("cancel while offline")
        << false << SessionStatus::confirmed << Action::cancel << std::optional<SessionStatus>()
        << NeedsConnection::actionMessage();
    QTest::newRow("decline while offline")
        << true << SessionStatus::pending << Action::decline << std::optional<SessionStatus>()
        << NeedsConnection::actionMessage();
}

void SessionDetailScreenTest::failedActionShowsItsTextAndDoesNotReload()
{
    QFETCH(bool, mentor);
    QFETCH(SessionStatus, status);
    QFETCH(Action, action);
    QFETCH(std::optional<SessionStatus>, changedTo);
    QFETCH(QString, message);

    DetailScope f(viewerOf(mentor));
    const QString id = sessionOf(status);
    const auto page = f.open(id);
    // Changed only after the page has loaded, so the page still offers an action that the stored
    // session no longer allows.
    if (changedTo)
        f.stored(id).status = *changedTo;
    else
        f.repository->changeFailure
            = std::make_exception_ptr(NeedsConnection(NeedsConnection::actionMessage()));
    f.dialogs.confirmAnswers = { true };
    f.dialogs.reasonAnswers = { QStringLiteral("Sorry") };
    QSignalSpy busy(page->actions(), &ActionRunner::busyChanged);
    runTask(start(*page, action));

    // The change was sent once and refused. It is not tried again.
    QCOMPARE(f.repository->changes.size(), 1);
    QCOMPARE(f.messages.texts(), QStringList { message });
    QCOMPARE(page->view()->loadNumber(), 1);
    // The page still shows what it loaded, and its controls are back.
    QCOMPARE(page->statusName(), enumName(status));
    // Busy has to end after a failure as well, or the buttons would stay disabled and the viewer
    // could not try again.
    QCOMPARE(busy.count(), 2);
    QVERIFY(!page->actions()->busy());
}

void SessionDetailScreenTest::failedReloadAfterAnActionIsSaid()
{
    DetailScope f(MockFixtures::mentorId());
    const QString id = sessionOf(SessionStatus::pending);
    const auto page = f.open(id);
    // Planted after open, so the first load has succeeded and only the reload after the approval
    // meets it. The approval itself goes through.
    f.repository->loadFailure = std::make_exception_ptr(ConnectionFailure());
    runTask(page->doApprove());

    QCOMPARE(f.repository->changes, QStringList { QStringLiteral("approve ") + id });
    // The success, then why the page turned into its error view.
    QCOMPARE(f.messages.texts(),
        (QStringList { QStringLiteral("Session confirmed. Chat is now open."),
            ConnectionFailure::defaultMessage() }));
    // The second message also comes while busy: the reload belongs to the action, and the controls
    // return only when it is over, even if it failed.
    QVERIFY(f.messages.shown.last().busy);
    QCOMPARE(page->view()->status(), QStringLiteral("error"));
    // The same text stands in the view and in the message. The approval is not taken back: the
    // error concerns only reading the session again.
    QCOMPARE(page->view()->errorText(), ConnectionFailure::defaultMessage());
    QVERIFY(!page->actions()->busy());
}

// The latency is what makes this test possible: at 0 ms the first approval might be finished
// before the second press could be tried.
void SessionDetailScreenTest::secondPressWhileBusyIsIgnored()
{
    DetailScope f(MockFixtures::mentorId(), MockFixtures::withSessionsInEachStatus(kNow), 20ms);
    const QString id = sessionOf(SessionStatus::pending);
    const auto page = f.open(id);
    // A QCoro task starts running at the call and stops at its first wait, so the page is already
    // busy on the next line although nothing has waited for the task yet.
    auto first = page->doApprove();
    QVERIFY(page->actions()->busy());
    runTask(page->doApprove());
    // The answer is queued so that a wrongly opened dialog would be confirmed and show up as a
    // second change. The check below goes further: while busy, the dialog is not even asked.
    f.dialogs.reasonAnswers = { QStringLiteral("Too late") };
    runTask(page->doDecline());
    QVERIFY(f.dialogs.reasonRequests.isEmpty());
    // A task can be moved but not copied. Only now is the first approval brought to its end, so
    // its one change and one message can be compared.
    runTask(std::move(first));

    QCOMPARE(f.repository->changes, QStringList { QStringLiteral("approve ") + id });
    QCOMPARE(
        f.messages.texts(), QStringList { QStringLiteral("Session confirmed. Chat is now open.") });
    QVERIFY(!page->actions()->busy());
}

// The viewer may leave the page while the backend is still answering. The change stands, but
// nothing may touch the destroyed page or report on its behalf.
void SessionDetailScreenTest::answerAfterThePageWentShowsNothing()
{
    DetailScope f(MockFixtures::menteeId(), MockFixtures::withSessionsInEachStatus(kNow), 20ms);
    const QString id = sessionOf(SessionStatus::confirmed);
    auto page = f.open(id);
    f.dialogs.confirmAnswers = { true };
    auto task = page->doCancel();
    // Destroys the page while its action is waiting for the backend. The coroutine goes on without
    // it, so after each wait it has to check that the page still exists before using it.
    page.reset();
    runTask(std::move(task));

    QCOMPARE(f.repository->changes, QStringList { QStringLiteral("cancel ") + id });
    // Neither success nor failure is reported. The note of the change above shows that the
    // cancellation was sent all the same.
    QVERIFY(f.messages.shown.isEmpty());
}

// Both pages can change what the session page shows, such as the unread count or the viewer's
// rating, which is why closing them reloads it.
void SessionDetailScreenTest::chatAndFeedbackArePushedAndReloadThePageWhenClosed_data()
{
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<bool>("feedback");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("screen");
    QTest::newRow("chat of a confirmed session")
        << SessionStatus::confirmed << false << QStringLiteral("/chat")
        << QStringLiteral("ChatScreen");
    QTest::newRow("chat of a completed session")
        << SessionStatus::completed << false << QStringLiteral("/chat")
        << QStringLiteral("ChatScreen");
    QTest::newRow("feedback") << SessionStatus::completed << true << QStringLiteral("/feedback")
                              << QStringLiteral("FeedbackScreen");
}

void SessionDetailScreenTest::chatAndFeedbackArePushedAndReloadThePageWhenClosed()
{
    QFETCH(SessionStatus, status);
    QFETCH(bool, feedback);
    QFETCH(QString, suffix);
    QFETCH(QString, screen);

    DetailScope f(MockFixtures::menteeId());
    const QString id = sessionOf(status);
    const QString here = QStringLiteral("/sessions/") + id;
    const auto page = f.open(id);
    feedback ? page->openFeedback() : page->openChat();

    QCOMPARE(f.router->location(), here + suffix);
    QCOMPARE(f.router->shellPageEntries().last().screen, screen);
    // The page was pushed over the session and did not replace it, so going back finds the same
    // session page.
    QVERIFY(f.router->canPop());
    // Opening alone reloads nothing. The second load has to come from the pop below.
    QCOMPARE(page->view()->loadNumber(), 1);

    f.router->pop();
    QCOMPARE(f.router->location(), here);
    // The pop starts the reload by itself and gives the test no task to run, so the event loop is
    // turned until loading ends. If it never does, the wait gives up and the test fails.
    QVERIFY(QTest::qWaitFor([&] { return !page->view()->loading(); }));
    QCOMPARE(page->view()->loadNumber(), 2);
    QCOMPARE(page->view()->status(), QStringLiteral("data"));

    // Once only: later changes of the stacks reload nothing.
    f.router->push(QStringLiteral("/notifications"));
    f.router->pop();
    // Another page was opened and closed over the session in the meantime. The count staying at 2
    // shows that the page stopped following the router after its one reload.
    QCOMPARE(page->view()->loadNumber(), 2);
}

// The open calls check the session's state themselves and do not rely on the view to hide or
// disable an entry. A pending request has no chat to read yet and nothing to give feedback on.
void SessionDetailScreenTest::lockedChatLeadsNowhere()
{
    DetailScope f(MockFixtures::menteeId());
    const QString id = sessionOf(SessionStatus::pending);
    const auto page = f.open(id);
    page->openChat();
    page->openFeedback();
    QCOMPARE(f.router->location(), QStringLiteral("/sessions/") + id);
}

void SessionDetailScreenTest::menteeOpensTheMentorsProfile()
{
    DetailScope f(MockFixtures::menteeId());
    const auto page = f.open(sessionOf(SessionStatus::confirmed));
    page->viewProfile();
    QCOMPARE(f.router->location(), QStringLiteral("/mentors/") + MockFixtures::mentorId());
    QVERIFY(f.router->canPop());
    f.router->pop();

    // A second scope with its own router and backend, so the mentor's page starts from its own
    // location and not from where the mentee went.
    DetailScope m(MockFixtures::mentorId());
    const auto mentorPage = m.open(sessionOf(SessionStatus::confirmed));
    // For the mentor this call does nothing, in line with canViewProfile being false, so the
    // location stays at the session.
    mentorPage->viewProfile();
    QCOMPARE(
        m.router->location(), QStringLiteral("/sessions/") + sessionOf(SessionStatus::confirmed));
}

// Runs over the demo data instead of the fixtures, so it also fails when that data no longer gives
// the demo mentor a request to decide on.
void SessionDetailScreenTest::demoMentorApprovesAPendingRequest()
{
    DetailScope f(UserRole::mentor);
    const QList<SessionView> pending
        = runTask(f.repository->mySessions(QSet<SessionStatus> { SessionStatus::pending }));
    // Stops the test here if there is no request, because taking the first item of an empty list
    // is not allowed.
    QVERIFY(!pending.isEmpty());
    // A copy taken before the approval. It keeps the names and id for the comparisons while the
    // stored session changes.
    const SessionView request = pending.first();
    const auto page = f.open(request.session.id);

    QVERIFY(page->needsDecision());
    QCOMPARE(page->headline(), QStringLiteral("Session with ") + request.mentee.name);
    QCOMPARE(page->chatLockedText(), QStringLiteral("Chat opens once you approve this request."));
    runTask(page->doApprove());

    QCOMPARE(
        f.messages.texts(), QStringList { QStringLiteral("Session confirmed. Chat is now open.") });
    // The reload has run by now, so this is the backend's status and not a guess made by the page.
    // The decision, the chat and the cancel label follow from it.
    QCOMPARE(page->statusName(), QStringLiteral("confirmed"));
    QVERIFY(!page->needsDecision());
    QVERIFY(page->chatOpen());
    QCOMPARE(page->cancelLabel(), QStringLiteral("Cancel session"));
}

// Starts the tests with a QCoreApplication, so they need no display. The class is declared in a
// source file, which is why its moc output has to be included below it.
QTEST_GUILESS_MAIN(SessionDetailScreenTest)
#include "tst_session_detail_screen.moc"
