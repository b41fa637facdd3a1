// The call page's state without a window, over a scripted repository at a fixed time: why a
// call cannot be joined for each status and time, the exact meeting address handed to the URL
// opener, the meeting domains that are refused, the failures of joining, the call clock, and
// where completing, leaving and chat lead.
#include "screens/shared/call_screen.h"
#include "support/run_task.h"
#include "support/session_page_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <memory>

namespace {

using F = SessionPageFixture;

CallCredentials credentialsFor(
    const SessionView &joined, const QString &domain, const QString &room, const QString &token)
{
    CallCredentials credentials;
    credentials.session = joined;
    credentials.room = room;
    credentials.domain = domain;
    credentials.token = token;
    return credentials;
}

const QString kToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJyb29tIjoicy0xIn0.c2lnbmF0dXJl");

} // namespace

Q_DECLARE_METATYPE(SessionStatus)

class CallScreenTest : public QObject
{
    Q_OBJECT
    F m_fixture;

    // Scripts getSession and joinInfo for the session as it stands at the fixture's time.
    void script(const SessionView &view)
    {
        m_fixture.repository.scripts.getSession.answer(view);
        if (view.session.jitsiRoomId)
            m_fixture.repository.scripts.joinInfo.answer(
                joinInfoFor(view.session, m_fixture.clock.now()));
    }
    // Also lets joining succeed with these credentials.
    void scriptJoin(const SessionView &view, const QString &domain = QStringLiteral("meet.jit.si"),
        const QString &token = kToken)
    {
        script(view);
        SessionView joined = view;
        joined.session.status = SessionStatus::inProgress;
        m_fixture.repository.scripts.joinCall.answer(
            credentialsFor(joined, domain, F::room(), token));
    }
    std::unique_ptr<CallScreenState> loadedCall()
    {
        auto call = std::make_unique<CallScreenState>();
        call->setSessionId(F::sessionId());
        runTask(call->view()->doReload());
        return call;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture.reset();
        m_fixture.signInAs(F::mentor());
    }

    void notOpenViewSaysWhyForTheStatusAndTime_data();
    void notOpenViewSaysWhyForTheStatusAndTime();
    void sessionCancelledAfterItsChatSaysItsCallIsClosed();
    void insideTheWindowJoinsAndShowsTheStage();
    void joinButtonOpensTheExactMeetingAddress();
    void callThatFindsNoHandlerLaterIsSaidSo();
    void sessionWithoutAStartShowsTheStageUntilItsEnd();
    void checkAgainInsideTheWindowShowsTheStage();

    void meetingAddressIsBuiltFromItsParts_data();
    void meetingAddressIsBuiltFromItsParts();
    void meetingDomainThatIsNotABareHostIsRefused_data();
    void meetingDomainThatIsNotABareHostIsRefused();
    void roomWithAnEmptyOrDotPartIsRefused_data();
    void roomWithAnEmptyOrDotPartIsRefused();
    void unusableCredentialsShowTheSecureCallError_data();
    void unusableCredentialsShowTheSecureCallError();
    void failuresOfTheLoadAreShown_data();
    void failuresOfTheLoadAreShown();

    void clockReadsHoursMinutesAndSeconds_data();
    void clockReadsHoursMinutesAndSeconds();
    void clockCountsFromTheFirstShowingOfTheStage();
    void clockReadsTheTimeInCallFromTheFirstFrameOfAShownAgainStage();
    void clockKeepsTickingWhenAStageIsMadeAgain();

    void completingTheSessionLeadsToFeedback();
    void failedCompletionKeepsTheStageAndSaysWhy();
    void leaveGoesBackOrToTheSession_data();
    void leaveGoesBackOrToTheSession();
    void chatIsPushedAndBackToSessionGoes();
};

void CallScreenTest::notOpenViewSaysWhyForTheStatusAndTime_data()
{
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<bool>("withRoom");
    QTest::addColumn<std::optional<Instant>>("start");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("checkAgain");

    const QString noCall = QStringLiteral("There is no call for this session");
    const QString notConfirmed
        = QStringLiteral("This session was not confirmed, so it has no call.");
    const auto in = [](qint64 minutes) { return std::optional(F::now().addMinutes(minutes)); };

    QTest::newRow("pending, no room yet")
        << SessionStatus::pending << false << in(3 * 24 * 60) << "videocam_off" << noCall
        << QStringLiteral("The call room is created when Thandi approves the request.") << false;
    QTest::newRow("pending with a room, inside its time")
        << SessionStatus::pending << true << in(-5) << "videocam_off" << noCall
        << QStringLiteral("The call room is created when Thandi approves the request.") << false;
    QTest::newRow("declined, no room") << SessionStatus::cancelled << false << in(60)
                                       << "videocam_off" << noCall << notConfirmed << false;
    QTest::newRow("cancelled with a room") << SessionStatus::cancelled << true << in(30)
                                           << "videocam_off" << noCall << notConfirmed << false;
    // A missed session was confirmed: it had a call.
    QTest::newRow("no-show with a room")
        << SessionStatus::noShow << true << in(-5 * 24 * 60) << "videocam_off" << noCall
        << QStringLiteral("This session was missed, so its call is closed.") << false;
    // 10:00 UTC is 12:00 in South Africa: the window opens at 11:50.
    QTest::newRow("confirmed, 30 minutes early")
        << SessionStatus::confirmed << true << in(30) << "schedule"
        << QStringLiteral("The call is not open yet")
        << QStringLiteral("It opens at 11:50 SAST on Tue 6 Jan, ten minutes before the session "
                          "starts.")
        << true;
    QTest::newRow("confirmed, after its end")
        << SessionStatus::confirmed << true << in(-150) << "call_end"
        << QStringLiteral("This call has ended")
        << QStringLiteral("The call closed at 10:00 SAST. Chat stays open if you want to follow "
                          "up.")
        << false;
    QTest::newRow("completed, never scheduled")
        << SessionStatus::completed << true << std::optional<Instant>() << "schedule"
        << QStringLiteral("The call has no time yet")
        << QStringLiteral("This session has no scheduled time, so there is no call window.")
        << true;
}

void CallScreenTest::notOpenViewSaysWhyForTheStatusAndTime()
{
    QFETCH(SessionStatus, status);
    QFETCH(bool, withRoom);
    QFETCH(std::optional<Instant>, start);

    script(F::view(status, start, withRoom));
    const auto call = loadedCall();
    QCOMPARE(call->view()->status(), QStringLiteral("data"));
    QCOMPARE(call->shown(), QStringLiteral("notOpen"));
    QTEST(call->notOpenIcon(), "icon");
    QTEST(call->notOpenTitle(), "title");
    QTEST(call->notOpenMessage(), "message");
    QTEST(call->canCheckAgain(), "checkAgain");
    QCOMPARE(m_fixture.repository.scripts.joinInfo.calls(), withRoom ? 1 : 0);
    QCOMPARE(m_fixture.repository.scripts.joinCall.calls(), 0);
}

void CallScreenTest::sessionCancelledAfterItsChatSaysItsCallIsClosed()
{
    // Messages were written: the session had been confirmed before it was cancelled.
    SessionView view = F::view(SessionStatus::cancelled, F::now().addMinutes(30));
    view.lastMessage
        = ChatPreview { QStringLiteral("See you then"), F::mentor().id, F::now().addDays(-1) };
    script(view);
    const auto call = loadedCall();
    QCOMPARE(call->shown(), QStringLiteral("notOpen"));
    QCOMPARE(call->notOpenTitle(), QStringLiteral("There is no call for this session"));
    QCOMPARE(call->notOpenMessage(),
        QStringLiteral("This session was cancelled, so its call is closed."));
    QVERIFY(!call->canCheckAgain());
}

void CallScreenTest::insideTheWindowJoinsAndShowsTheStage()
{
    // 09:35 UTC, 11:35 in South Africa: five minutes before the start, inside the window.
    scriptJoin(F::view(SessionStatus::confirmed, F::now().addMinutes(5), true,
        QStringLiteral("Practise a first interview")));
    const auto call = loadedCall();

    QCOMPARE(m_fixture.repository.scripts.joinCall.calls(), 1);
    QCOMPARE(call->shown(), QStringLiteral("stage"));
    QCOMPARE(call->data()->view.session.status, SessionStatus::inProgress);
    QCOMPARE(call->stageLabel(), QStringLiteral("Video call area for room tandrel-s-1"));
    QCOMPARE(call->counterpartItem().name(), QStringLiteral("Lerato Nkosi"));
    QCOMPARE(call->counterpartRoleLine(), QStringLiteral("Wits University"));
    QCOMPARE(call->scheduledLine(), QStringLiteral("Tue 6 Jan, 11:35–12:35 SAST"));
    QCOMPARE(call->room(), QStringLiteral("tandrel-s-1"));
    QCOMPARE(call->closesText(), QStringLiteral("12:35 SAST"));
    QCOMPARE(call->untilLine(), QStringLiteral("Until 12:35 SAST"));
    QCOMPARE(call->requestNote(), QStringLiteral("Practise a first interview"));
    QVERIFY2(m_fixture.urlOpener.opened.isEmpty(), "nothing opens before the button is pressed");
}

void CallScreenTest::joinButtonOpensTheExactMeetingAddress()
{
    scriptJoin(F::view(SessionStatus::inProgress, F::now().addMinutes(-20)));
    const auto call = loadedCall();
    call->openExternalCall();
    QCOMPARE(m_fixture.urlOpener.opened.size(), 1);
    QCOMPARE(m_fixture.urlOpener.opened.first().toString(QUrl::FullyEncoded),
        QStringLiteral("https://meet.jit.si/tandrel-s-1?jwt=") + kToken);
    QVERIFY(m_fixture.messages.shown.isEmpty());

    // When nothing can open the call, the page says so, without the address.
    m_fixture.urlOpener.succeeds = false;
    call->openExternalCall();
    QCOMPARE(m_fixture.urlOpener.opened.size(), 2);
    QCOMPARE(m_fixture.messages.shown,
        QStringList { QStringLiteral(
            "We could not open your browser. Check that a web browser is installed.") });
}

void CallScreenTest::callThatFindsNoHandlerLaterIsSaidSo()
{
    // The desktop's opener starts, and only then finds nothing that opens the address.
    scriptJoin(F::view(SessionStatus::inProgress, F::now().addMinutes(-20)));
    const auto call = loadedCall();
    call->openExternalCall();
    QVERIFY(m_fixture.messages.shown.isEmpty());
    m_fixture.urlOpener.failStartedOpenings();
    QCOMPARE(m_fixture.messages.shown,
        QStringList { QStringLiteral(
            "We could not open your browser. Check that a web browser is installed.") });
    QCOMPARE(call->shown(), QStringLiteral("stage"));
}

void CallScreenTest::sessionWithoutAStartShowsTheStageUntilItsEnd()
{
    scriptJoin(F::view(SessionStatus::confirmed, std::nullopt));
    const auto call = loadedCall();
    QCOMPARE(call->shown(), QStringLiteral("stage"));
    QCOMPARE(call->closesText(), QStringLiteral("the end of the session"));
    QCOMPARE(call->untilLine(), QStringLiteral("Until the end of the session"));
    QCOMPARE(call->scheduledLine(), QString());
    QCOMPARE(call->requestNote(), QString());
}

void CallScreenTest::checkAgainInsideTheWindowShowsTheStage()
{
    const SessionView view = F::view(SessionStatus::confirmed, F::now().addMinutes(30));
    scriptJoin(view);
    const auto call = loadedCall();
    QCOMPARE(call->notOpenTitle(), QStringLiteral("The call is not open yet"));

    m_fixture.clock.advanceSecs(21 * 60); // 09:51 UTC, inside the window
    scriptJoin(view);
    runTask(call->view()->doReload());
    QCOMPARE(call->shown(), QStringLiteral("stage"));
    QCOMPARE(m_fixture.repository.scripts.joinCall.calls(), 1);
}

void CallScreenTest::meetingAddressIsBuiltFromItsParts_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("address");

    QTest::newRow("host") << "meet.jit.si"
                          << "tandrel-s-1"
                          << "abc.def-ghi_jkl"
                          << "https://meet.jit.si/tandrel-s-1?jwt=abc.def-ghi_jkl";
    QTest::newRow("host and port") << "meet.example.org:8443"
                                   << "tandrel-s-1"
                                   << "abc"
                                   << "https://meet.example.org:8443/tandrel-s-1?jwt=abc";
    QTest::newRow("upper-case host") << "Meet.Example.ORG"
                                     << "r"
                                     << "t"
                                     << "https://meet.example.org/r?jwt=t";
    QTest::newRow("a slash separates the tenant from the room")
        << "meet.jit.si"
        << "mock-app/tandrel-1"
        << "t"
        << "https://meet.jit.si/mock-app/tandrel-1?jwt=t";
    QTest::newRow("each part of the room is its own segment")
        << "meet.jit.si"
        << "my tenant/room?x#y/%2F"
        << "t"
        << "https://meet.jit.si/my%20tenant/room%3Fx%23y/%252F?jwt=t";
    QTest::newRow("dots inside a part") << "meet.jit.si"
                                        << "a.b/...c"
                                        << "t"
                                        << "https://meet.jit.si/a.b/...c?jwt=t";
    QTest::newRow("blanks, query and fragment marks in the room")
        << "meet.jit.si"
        << "room one?x#y"
        << "t"
        << "https://meet.jit.si/room%20one%3Fx%23y?jwt=t";
    QTest::newRow("every reserved character of the token encoded")
        << "meet.jit.si"
        << "r"
        << "a+b/c=d&e f%g"
        << "https://meet.jit.si/r?jwt=a%2Bb%2Fc%3Dd%26e%20f%25g";
}

void CallScreenTest::meetingAddressIsBuiltFromItsParts()
{
    QFETCH(QString, domain);
    QFETCH(QString, room);
    QFETCH(QString, token);
    const auto url = CallScreenState::meetingAddress(domain, room, token);
    QVERIFY(url.has_value());
    QTEST(url->toString(QUrl::FullyEncoded), "address");
    QCOMPARE(url->scheme(), QStringLiteral("https"));
    QCOMPARE(QUrlQuery(*url).queryItemValue(QStringLiteral("jwt"), QUrl::FullyDecoded), token);
}

void CallScreenTest::meetingDomainThatIsNotABareHostIsRefused_data()
{
    QTest::addColumn<QString>("domain");
    QTest::newRow("empty") << "";
    QTest::newRow("with a user") << "attacker@meet.jit.si";
    QTest::newRow("with a user and password") << "a:b@meet.jit.si";
    QTest::newRow("with a path") << "meet.jit.si/other";
    QTest::newRow("with a query") << "meet.jit.si?jwt=x";
    QTest::newRow("with a fragment") << "meet.jit.si#x";
    QTest::newRow("with a scheme") << "http://meet.jit.si";
    QTest::newRow("with a back slash") << "meet.jit.si\\evil.example";
    QTest::newRow("with a blank") << "meet jit.si";
    QTest::newRow("bad port") << "meet.jit.si:port";
}

void CallScreenTest::meetingDomainThatIsNotABareHostIsRefused()
{
    QFETCH(QString, domain);
    QVERIFY(!CallScreenState::meetingAddress(domain, QStringLiteral("r"), kToken));
}

void CallScreenTest::roomWithAnEmptyOrDotPartIsRefused_data()
{
    QTest::addColumn<QString>("room");
    QTest::newRow("empty room") << "";
    QTest::newRow("only a slash") << "/";
    QTest::newRow("leading slash") << "/room";
    QTest::newRow("trailing slash") << "tenant/";
    QTest::newRow("double slash") << "tenant//room";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot part") << "tenant/./room";
    QTest::newRow("dot-dot") << "..";
    QTest::newRow("climbing out of the tenant") << "tenant/../other-room";
}

void CallScreenTest::roomWithAnEmptyOrDotPartIsRefused()
{
    QFETCH(QString, room);
    QVERIFY(!CallScreenState::meetingAddress(QStringLiteral("meet.jit.si"), room, kToken));

    // Joining with such a room shows the secure-call failure and opens nothing.
    scriptJoin(F::view(SessionStatus::confirmed, F::now()));
    SessionView joined = F::view(SessionStatus::confirmed, F::now());
    joined.session.status = SessionStatus::inProgress;
    m_fixture.repository.scripts.joinCall.answer(
        credentialsFor(joined, QStringLiteral("meet.jit.si"), room, kToken));
    const auto call = loadedCall();
    QCOMPARE(call->shown(), QStringLiteral("failed"));
    QCOMPARE(call->failedText(), QStringLiteral("We could not set up a secure call. Try again."));
    call->openExternalCall();
    QVERIFY(m_fixture.urlOpener.opened.isEmpty());
}

void CallScreenTest::unusableCredentialsShowTheSecureCallError_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("token");
    QTest::newRow("no token") << "meet.jit.si"
                              << "";
    QTest::newRow("domain with a user") << "evil@meet.jit.si" << kToken;
    QTest::newRow("domain with a path") << "evil.example/meet.jit.si" << kToken;
}

void CallScreenTest::unusableCredentialsShowTheSecureCallError()
{
    QFETCH(QString, domain);
    QFETCH(QString, token);
    scriptJoin(F::view(SessionStatus::confirmed, F::now()), domain, token);
    const auto call = loadedCall();
    QCOMPARE(call->shown(), QStringLiteral("failed"));
    QCOMPARE(call->failedText(), QStringLiteral("We could not set up a secure call. Try again."));
    call->openExternalCall();
    QVERIFY(m_fixture.urlOpener.opened.isEmpty());
}

void CallScreenTest::failuresOfTheLoadAreShown_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("text");

    const QString secure = QStringLiteral("We could not set up a secure call. Try again.");
    QTest::newRow("session refused")
        << "getSession"
        << std::make_exception_ptr(
               RuleViolation(Refusal::sessionNotFound, QStringLiteral("Session not found.")))
        << QStringLiteral("Session not found.");
    QTest::newRow("join info unreachable")
        << "joinInfo" << std::make_exception_ptr(NeedsConnection(NeedsConnection::actionMessage()))
        << NeedsConnection::actionMessage();
    QTest::newRow("join unreachable") << "joinCall" << std::make_exception_ptr(ConnectionFailure())
                                      << ConnectionFailure::defaultMessage();
    QTest::newRow("join offline") << "joinCall"
                                  << std::make_exception_ptr(
                                         NeedsConnection(NeedsConnection::actionMessage()))
                                  << NeedsConnection::actionMessage();
    QTest::newRow("call service missing")
        << "joinCall"
        << std::make_exception_ptr(
               RepositoryException(QStringLiteral("Video calls are not available yet.")))
        << secure;
    QTest::newRow("join refused by a rule")
        << "joinCall"
        << std::make_exception_ptr(RuleViolation(Refusal::joinTooEarly,
               QStringLiteral(
                   "It is too early to join. You can join 10 minutes before the start.")))
        << QStringLiteral("It is too early to join. You can join 10 minutes before the start.");
    QTest::newRow("signed out") << "joinCall"
                                << std::make_exception_ptr(
                                       AuthFailure(QStringLiteral("You need to sign in.")))
                                << QStringLiteral("You need to sign in.");
}

void CallScreenTest::failuresOfTheLoadAreShown()
{
    QFETCH(QString, step);
    QFETCH(std::exception_ptr, failure);
    scriptJoin(F::view(SessionStatus::confirmed, F::now()));
    auto &scripts = m_fixture.repository.scripts;
    if (step == u"getSession") scripts.getSession.fail(failure);
    if (step == u"joinInfo") scripts.joinInfo.fail(failure);
    if (step == u"joinCall") scripts.joinCall.fail(failure);

    const auto call = loadedCall();
    QCOMPARE(call->view()->status(), QStringLiteral("error"));
    QTEST(call->view()->errorText(), "text");
}

void CallScreenTest::clockReadsHoursMinutesAndSeconds_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("clock");
    QTest::newRow("start") << qint64(0) << "00:00:00";
    QTest::newRow("65 seconds") << qint64(65) << "00:01:05";
    QTest::newRow("just under an hour") << qint64(3599) << "00:59:59";
    QTest::newRow("an hour, a minute, a second") << qint64(3661) << "01:01:01";
    QTest::newRow("100 hours") << qint64(100 * 3600) << "100:00:00";
}

void CallScreenTest::clockReadsHoursMinutesAndSeconds()
{
    QFETCH(qint64, seconds);
    QTEST(CallScreenState::clockFor(seconds), "clock");
}

void CallScreenTest::clockCountsFromTheFirstShowingOfTheStage()
{
    scriptJoin(F::view(SessionStatus::confirmed, F::now()));
    const auto call = loadedCall();
    m_fixture.clock.advanceSecs(300); // loading time does not count
    call->startStage();
    QVERIFY(call->stageTicking());
    QCOMPARE(call->clockText(), QStringLiteral("00:00:00"));

    m_fixture.clock.advanceSecs(65);
    call->tick();
    QCOMPARE(call->clockText(), QStringLiteral("00:01:05"));
    QCOMPARE(call->clockLabel(), QStringLiteral("Time in call 00:01:05"));

    call->stopStage();
    QVERIFY(!call->stageTicking());
}

void CallScreenTest::clockReadsTheTimeInCallFromTheFirstFrameOfAShownAgainStage()
{
    scriptJoin(F::view(SessionStatus::confirmed, F::now()));
    const auto call = loadedCall();
    QSignalSpy clockChanges(call.get(), &CallScreenState::clockChanged);
    call->startStage();
    m_fixture.clock.advanceSecs(2);
    call->tick();
    call->stopStage();

    m_fixture.clock.advanceSecs(11); // hidden: no ticks
    clockChanges.clear();
    call->startStage();
    QCOMPARE(call->clockText(), QStringLiteral("00:00:13"));
    QCOMPARE(clockChanges.count(), 1);
    call->stopStage();
}

void CallScreenTest::clockKeepsTickingWhenAStageIsMadeAgain()
{
    scriptJoin(F::view(SessionStatus::confirmed, F::now()));
    const auto call = loadedCall();
    // A reload makes the new stage before the old one goes.
    call->startStage();
    call->startStage();
    call->stopStage();
    QVERIFY(call->stageTicking());
    m_fixture.clock.advanceSecs(3);
    QTRY_COMPARE_WITH_TIMEOUT(call->clockText(), QStringLiteral("00:00:03"), 3000);

    call->stopStage();
    QVERIFY(!call->stageTicking());
    call->stopStage(); // a stray stop keeps the count at none
    call->startStage();
    QVERIFY(call->stageTicking());
    call->stopStage();
    QVERIFY(!call->stageTicking());
}

void CallScreenTest::completingTheSessionLeadsToFeedback()
{
    scriptJoin(F::view(SessionStatus::confirmed, F::now()));
    m_fixture.repository.scripts.endSession.hold();
    const auto call = loadedCall();
    auto ending = call->doEndSession();
    QVERIFY(call->ending());
    runTask(call->doEndSession()); // pressed again meanwhile
    QCOMPARE(m_fixture.repository.scripts.endSession.calls(), 1);

    m_fixture.repository.scripts.endSession.release(0, F::view(SessionStatus::completed, F::now()));
    QCOMPARE(m_fixture.router->location(), QStringLiteral("/sessions/s-1/feedback"));
    QVERIFY(call->ending());
    QVERIFY(m_fixture.messages.shown.isEmpty());
}

void CallScreenTest::failedCompletionKeepsTheStageAndSaysWhy()
{
    scriptJoin(F::view(SessionStatus::confirmed, F::now()));
    m_fixture.repository.scripts.endSession.failWith(
        RuleViolation(Refusal::notInProgress, QStringLiteral("Session is not in progress.")));
    m_fixture.router->go(QStringLiteral("/sessions/s-1/call"));
    const auto call = loadedCall();
    runTask(call->doEndSession());
    QVERIFY(!call->ending());
    QCOMPARE(
        m_fixture.messages.shown, QStringList { QStringLiteral("Session is not in progress.") });
    QCOMPARE(call->shown(), QStringLiteral("stage"));
    QCOMPARE(m_fixture.router->location(), QStringLiteral("/sessions/s-1/call"));
}

void CallScreenTest::leaveGoesBackOrToTheSession_data()
{
    QTest::addColumn<bool>("pushed");
    QTest::addColumn<QString>("location");
    QTest::newRow("pushed over the list: back to it") << true << "/sessions";
    QTest::newRow("nothing to go back to: the session") << false << "/sessions/s-1";
}

void CallScreenTest::leaveGoesBackOrToTheSession()
{
    QFETCH(bool, pushed);
    m_fixture.router->go(QStringLiteral("/sessions"));
    if (pushed) m_fixture.router->push(QStringLiteral("/sessions/s-1/call"));
    QCOMPARE(m_fixture.router->canPop(), pushed);
    CallScreenState call;
    call.setSessionId(F::sessionId());
    call.leave();
    QTEST(m_fixture.router->location(), "location");
}

void CallScreenTest::chatIsPushedAndBackToSessionGoes()
{
    m_fixture.router->go(QStringLiteral("/sessions"));
    m_fixture.router->push(QStringLiteral("/sessions/s-1/call"));
    CallScreenState call;
    call.setSessionId(F::sessionId());
    call.openChat();
    QCOMPARE(m_fixture.router->location(), QStringLiteral("/sessions/s-1/chat"));
    QVERIFY(m_fixture.router->canPop());

    call.backToSession();
    QCOMPARE(m_fixture.router->location(), QStringLiteral("/sessions/s-1"));
}

QTEST_GUILESS_MAIN(CallScreenTest)
#include "tst_call_screen.moc"
