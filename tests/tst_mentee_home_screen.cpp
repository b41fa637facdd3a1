// The mentee home's state without a window, over a scripted repository at a fixed time: the
// greeting by SAST hour, the lead card in its three forms, the waiting requests (sorted, an
// unscheduled one by its creation), the sessions to rate, the others ahead, the counts, the
// lists following the clock while the page is open, the review banner, and where each link
// leads.
#include "failures.h"
#include "screens/mentee/mentee_home_screen.h"
#include "support/model_roles.h"
#include "support/notify_spies.h"
#include "support/run_task.h"
#include "support/session_page_fixture.h"

#include <QTest>
#include <memory>

namespace {

using F = SessionPageFixture;

// The pair's session of that id; an hour long, created a day before the fixture's time unless
// told otherwise.
SessionView session(const QString &id, SessionStatus status, std::optional<Instant> start,
    std::optional<Instant> created = F::now().addSecs(-86400))
{
    // The id and creation time are set after F::view() so that one test can hold several distinct
    // sessions. A start of nullopt makes an unscheduled request.
    SessionView view
        = F::view(status, start, status != SessionStatus::pending, QStringLiteral("Note of ") + id);
    view.session.id = id;
    view.session.createdAt = created;
    return view;
}

Instant inHours(double hours)
{
    // Takes a double to allow parts of an hour: -70.0 / 60 gives about -4200 seconds, that is 70
    // minutes ago. The cast drops any fraction of a second.
    return F::now().addSecs(qint64(hours * 3600));
}

Feedback rated()
{
    // Attached as myFeedback to mark a session as already rated.
    Feedback feedback;
    feedback.id = QStringLiteral("f-1");
    feedback.rating = 5;
    return feedback;
}

} // namespace

// Works on MenteeHomeScreenState directly: a test scripts the sessions, runs one load to its end
// and compares the getters. The single fixture is shared by all tests and put back by init(), so
// clock, profile and scripts may be changed freely inside a test.
class MenteeHomeScreenTest : public QObject
{
    Q_OBJECT
    F m_fixture { F::mentee() };

    // The answer is scripted before the load that reads it, and runTask() returns only once
    // doReload() is done, so callers can check the state at once. This is the one load so far:
    // later tests expect mySessions.calls() to be 1 after it.
    std::unique_ptr<MenteeHomeScreenState> loaded(const QList<SessionView> &sessions)
    {
        m_fixture.repository.scripts.mySessions.answer(sessions);
        auto state = std::make_unique<MenteeHomeScreenState>();
        runTask(state->view()->doReload());
        return state;
    }
    // Keeps the order of the rows, so comparing the result checks sorting as well as content.
    static QStringList ids(const SessionModel *model) { return roleTexts(*model, "sessionId"); }

private Q_SLOTS:
    // Signs the usual mentee in again each time because pendingAccountShowsTheReviewBanner swaps
    // in another profile.
    void init()
    {
        m_fixture.reset();
        m_fixture.signInAs(F::mentee());
    }

    void greetingFollowsTheSastHour_data();
    void greetingFollowsTheSastHour();
    void newMenteeIsAskedToFindAMentor();
    void onlyPendingRequestsAreWaitingInTimeOrder();
    void earlierConfirmedSessionLeadsAndTheLaterIsAlsoComing();
    void endedSessionIsNeitherNextNorAhead();
    void ratedSessionsCountButAreNotAskedAbout();
    void listsFollowTheClockWhileThePageIsOpen();
    void aLoadAnnouncesEverythingItShows();
    void pendingAccountShowsTheReviewBanner();
    void linksLeadToSessionsFeedbackAndDiscovery();
    void interestAreasLoadOnTheirOwn();
    void closingThePageOpenedFromTheHomeReloadsIt();
};

void MenteeHomeScreenTest::greetingFollowsTheSastHour_data()
{
    QTest::addColumn<Instant>("now");
    QTest::addColumn<QString>("greeting");
    // South African time is UTC+2; the test machine's zone plays no part.
    QTest::newRow("11:59") << Instant::fromUtc(2026, 1, 6, 9, 59) << "Good morning, Lerato";
    // The rows sit on both sides of each change: 10:00 UTC is 12:00 in South Africa and already
    // afternoon, while 09:59 UTC is still morning. The evening starts at 17:00 in the same way.
    QTest::newRow("12:00") << Instant::fromUtc(2026, 1, 6, 10, 0) << "Good afternoon, Lerato";
    QTest::newRow("16:59") << Instant::fromUtc(2026, 1, 6, 14, 59) << "Good afternoon, Lerato";
    QTest::newRow("17:00") << Instant::fromUtc(2026, 1, 6, 15, 0) << "Good evening, Lerato";
    // 22:30 UTC on the 5th is 00:30 on the 6th in South Africa. The evening ends at midnight, so
    // this must already be a morning greeting.
    QTest::newRow("00:30") << Instant::fromUtc(2026, 1, 5, 22, 30) << "Good morning, Lerato";
}

void MenteeHomeScreenTest::greetingFollowsTheSastHour()
{
    QFETCH(Instant, now);
    // Set before the state is built and loaded, so the greeting is worked out for this time.
    m_fixture.clock.set(now);
    const auto state = loaded({});
    QTEST(state->greeting(), "greeting");
}

void MenteeHomeScreenTest::newMenteeIsAskedToFindAMentor()
{
    const auto state = loaded({});
    // Having no sessions still counts as data, because the home has a start card to show. The
    // interest areas differ: an empty list there gives the status "empty".
    QCOMPARE(state->view()->status(), QStringLiteral("data"));
    QCOMPARE(state->subtitle(), QStringLiteral("Welcome to Tandrel."));
    QCOMPARE(state->lead(), QStringLiteral("start"));
    QVERIFY(!state->hasSessions());
    // Counts cannot be negative, so a sum of zero means that each of the three is zero.
    QCOMPARE(state->waitingCount() + state->toRateCount() + state->alsoComingCount(), 0);
    QVERIFY(!state->pendingReview());
}

void MenteeHomeScreenTest::onlyPendingRequestsAreWaitingInTimeOrder()
{
    // An unscheduled request sorts by its creation time among the scheduled ones.
    const auto state = loaded({ session("late", SessionStatus::pending, inHours(72)),
        session("unscheduled", SessionStatus::pending, std::nullopt, inHours(30)),
        session("soon", SessionStatus::pending, inHours(24)) });
    QCOMPARE(state->subtitle(), QStringLiteral("Here is where your mentorship stands today."));
    QCOMPARE(state->lead(), QStringLiteral("none"));
    // With requests waiting, the line speaks of the mentors' replies;
    // endedSessionIsNeitherNextNorAhead covers the wording used when nothing waits.
    QCOMPARE(state->noNextLine(),
        QStringLiteral("Your mentors have not replied yet. Confirmed sessions will appear here."));
    // The sort keys are 24 hours for "soon", 30 for the creation time of "unscheduled" and 72 for
    // "late". The creation time is put in the future only to make it fall between the two starts.
    QCOMPARE(ids(state->waiting()), (QStringList { "soon", "unscheduled", "late" }));
    QCOMPARE(state->confirmedCount(), 0);
    QCOMPARE(state->waitingCount(), 3);
    QCOMPARE(state->completedCount(), 0);
}

void MenteeHomeScreenTest::earlierConfirmedSessionLeadsAndTheLaterIsAlsoComing()
{
    // The earliest session is listed second, so taking the first one given would fail the test.
    const auto state = loaded({ session("later", SessionStatus::confirmed, inHours(48)),
        session("earlier", SessionStatus::confirmed, inHours(2)),
        session("running", SessionStatus::inProgress, inHours(50)) });
    QCOMPARE(state->lead(), QStringLiteral("next"));
    QCOMPARE(state->nextSessionItem().id(), QStringLiteral("earlier"));
    QCOMPARE(ids(state->alsoComing()), (QStringList { "later", "running" }));
    // Counts the lead session along with the two ahead, and a session in progress along with the
    // confirmed ones: 1 + 2 = 3.
    QCOMPARE(state->confirmedCount(), 3);
    QCOMPARE(state->waitingCount(), 0);
}

void MenteeHomeScreenTest::endedSessionIsNeitherNextNorAhead()
{
    // Confirmed, but its hour ended ten minutes ago; nothing is waiting.
    const auto state = loaded({ session("ended", SessionStatus::confirmed, inHours(-70.0 / 60)) });
    QCOMPARE(state->lead(), QStringLiteral("none"));
    QCOMPARE(state->alsoComingCount(), 0);
    // The status alone is not enough to be counted: a confirmed session drops out once its end has
    // passed.
    QCOMPARE(state->confirmedCount(), 0);
    QCOMPARE(state->noNextLine(),
        QStringLiteral("Request a session with a mentor to get one on the calendar."));
}

void MenteeHomeScreenTest::ratedSessionsCountButAreNotAskedAbout()
{
    SessionView done = session("rated", SessionStatus::completed, inHours(-48));
    done.myFeedback = rated();
    const auto state = loaded({ session("unrated", SessionStatus::completed, inHours(-24)), done,
        session("cancelled", SessionStatus::cancelled, inHours(24)),
        session("missed", SessionStatus::noShow, inHours(-72)) });
    // Only a completed session without feedback is asked about. The rated, cancelled and missed
    // ones must all stay out of this list.
    QCOMPARE(ids(state->toRate()), QStringList { "unrated" });
    // Feedback makes no difference to this count, so "rated" and "unrated" give 2. The missed and
    // cancelled sessions are not counted as completed.
    QCOMPARE(state->completedCount(), 2);
    QCOMPARE(state->waitingCount(), 0);
    QCOMPARE(state->lead(), QStringLiteral("none"));
}

void MenteeHomeScreenTest::aLoadAnnouncesEverythingItShows()
{
    auto state = loaded({});
    // Attached after the first load, so only signals from the reload below are heard. That reload
    // brings the same empty list, so each property must be announced even when its value stays the
    // same.
    const NotifySpies spies(state.get(),
        { "greeting", "subtitle", "pendingReview", "hasSessions", "lead", "noNextLine",
            "nextSession", "waitingCount", "toRateCount", "alsoComingCount", "confirmedCount",
            "completedCount" });

    runTask(state->view()->doReload());

    // silent() names the properties that did not notify, so a failure shows which ones they are.
    QCOMPARE(spies.silent(), QStringList());
}

void MenteeHomeScreenTest::listsFollowTheClockWhileThePageIsOpen()
{
    const auto state = loaded({ session("first", SessionStatus::confirmed, inHours(1)),
        session("second", SessionStatus::confirmed, inHours(5)) });
    QCOMPARE(state->nextSessionItem().id(), QStringLiteral("first"));
    QCOMPARE(state->greeting(), QStringLiteral("Good morning, Lerato"));

    // Three hours later the first hour is over: the second leads, nothing else is ahead.
    m_fixture.clock.advanceSecs(3 * 3600);
    // Works everything out again from the sessions already held and the new time. The call count
    // at the end stays at 1, which shows that the repository was not asked again.
    state->rebuild();
    QCOMPARE(state->nextSessionItem().id(), QStringLiteral("second"));
    QCOMPARE(state->alsoComingCount(), 0);
    QCOMPARE(state->confirmedCount(), 1);
    QCOMPARE(state->greeting(), QStringLiteral("Good afternoon, Lerato"));
    QCOMPARE(m_fixture.repository.scripts.mySessions.calls(), 1);
}

void MenteeHomeScreenTest::pendingAccountShowsTheReviewBanner()
{
    Profile pending = F::mentee();
    pending.status = ProfileStatus::pending;
    // Must come before loaded(), as the banner follows the signed-in profile and not the sessions.
    m_fixture.signInAs(pending);
    const auto state = loaded({});
    QVERIFY(state->pendingReview());
}

void MenteeHomeScreenTest::linksLeadToSessionsFeedbackAndDiscovery()
{
    m_fixture.router->go(QStringLiteral("/home"));
    const auto state = loaded({ session("s-9", SessionStatus::completed, inHours(-24)) });
    state->open(QStringLiteral("s-9"));
    QCOMPARE(m_fixture.router->location(), QStringLiteral("/sessions/s-9"));
    // The session is stacked on the home, so the mentee can go back to it.
    QVERIFY(m_fixture.router->canPop());

    // Returns to the home first, so that the canPop() below is owed to leaveFeedback() and not to
    // the page opened before.
    m_fixture.router->go(QStringLiteral("/home"));
    state->leaveFeedback(QStringLiteral("s-9"));
    QCOMPARE(m_fixture.router->location(), QStringLiteral("/sessions/s-9/feedback"));
    QVERIFY(m_fixture.router->canPop());

    state->allSessions();
    QCOMPARE(m_fixture.router->location(), QStringLiteral("/sessions"));
    state->findMentor();
    QCOMPARE(m_fixture.router->location(), QStringLiteral("/mentors"));
    state->openDomain(QStringLiteral("d-1"));
    // The area travels as its id in the query, not as its name.
    QCOMPARE(m_fixture.router->location(), QStringLiteral("/mentors?domain=d-1"));
}

void MenteeHomeScreenTest::interestAreasLoadOnTheirOwn()
{
    Domain data;
    data.id = QStringLiteral("d-1");
    // The angle brackets check that the name reaches the model as plain text, neither escaped nor
    // stripped.
    data.name = QStringLiteral("Data <science>");
    m_fixture.repository.scripts.listDomains.answer({ data });
    const auto state = loaded({});
    // The interest areas have a view and a load of their own; loaded() runs only the one for the
    // sessions.
    runTask(state->domainsView()->doReload());
    QCOMPARE(roleTexts(*state->domains(), "name"), QStringList { "Data <science>" });

    m_fixture.repository.scripts.listDomains.answer({});
    runTask(state->domainsView()->doReload());
    QCOMPARE(state->domainsView()->status(), QStringLiteral("empty"));

    // A failed look-up stays inside its panel; the home itself is shown.
    m_fixture.repository.scripts.listDomains.failWith(
        NeedsConnection(NeedsConnection::actionMessage()));
    runTask(state->domainsView()->doReload());
    QCOMPARE(state->domainsView()->status(), QStringLiteral("error"));
    QCOMPARE(state->domainsView()->errorText(), NeedsConnection::actionMessage());
    QCOMPARE(state->view()->status(), QStringLiteral("data"));
}

void MenteeHomeScreenTest::closingThePageOpenedFromTheHomeReloadsIt()
{
    m_fixture.router->go(QStringLiteral("/home"));
    const auto state = loaded({ session("s-9", SessionStatus::completed, inHours(-24)) });
    state->leaveFeedback(QStringLiteral("s-9"));
    QCOMPARE(m_fixture.repository.scripts.mySessions.calls(), 1);

    // Rated meanwhile: back on the home the session is no longer asked about.
    SessionView done = session("s-9", SessionStatus::completed, inHours(-24));
    done.myFeedback = rated();
    // The new answer has to be in place before pop(), because closing the page starts the reload
    // that reads it.
    m_fixture.repository.scripts.mySessions.answer({ done });
    m_fixture.router->pop();
    // Nothing here runs the reload to its end as loaded() does, so the checks retry while the
    // event loop turns. The second call proves that a reload took place, and the count to rate
    // then drops from 1 to 0.
    QTRY_COMPARE(m_fixture.repository.scripts.mySessions.calls(), 2);
    QTRY_COMPARE(state->toRateCount(), 0);
    QCOMPARE(state->completedCount(), 1);
}

// Makes an application without a GUI, which is enough here: the state needs no window, and there
// is still an event loop for the retried checks.
QTEST_GUILESS_MAIN(MenteeHomeScreenTest)
#include "tst_mentee_home_screen.moc"
