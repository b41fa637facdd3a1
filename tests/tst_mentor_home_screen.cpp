// The mentor home's state without a window: what it derives from the mentor's sessions at a
// fixed time (next session, live, requests, upcoming, the figures), the application banners
// by the profile's status, requests answered in place each under its own busy mark, refused
// answers that leave the request answerable, the decline's reason dialog, the resubmission
// and where the links lead.
#include "failures.h"
#include "mock/mock_tandrel_repository.h"
#include "screens/mentor/mentor_home_screen.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/notify_spies.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Tuesday 6 January 2026, 09:30 UTC (11:30 in South Africa).
const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);

// Sets the id and the name only; the other fields keep their defaults.
PersonSummary person(const QString &id, const QString &name)
{
    PersonSummary p;
    p.id = id;
    p.name = name;
    return p;
}

// A session of the main mentor with the given mentee, as the mentor reads it.
SessionView viewOf(const QString &id, SessionStatus status, std::optional<Instant> start,
    const QString &menteeName = QStringLiteral("Lerato Nkosi"),
    std::optional<Instant> createdAt = std::nullopt)
{
    SessionView view;
    // The mentee's id is the same whatever name is passed: a view named Ayesha Patel still carries
    // the main mentee's id. Tests therefore tell sessions apart by session id.
    view.session = MockFixtures::session(
        id, status, start, MockFixtures::mentorId(), MockFixtures::menteeId(), createdAt);
    view.mentor = person(MockFixtures::mentorId(), QStringLiteral("Thandi Mokoena"));
    view.mentee = person(MockFixtures::menteeId(), menteeName);
    return view;
}

// Keeps the order of the rows, so one comparison checks both which sessions are listed and how
// they are sorted.
QStringList idsOf(const QList<SessionView> &views)
{
    QStringList ids;
    for (const SessionView &v : views)
        ids.append(v.session.id);
    return ids;
}

Profile mentorWith(ProfileStatus status, std::optional<QString> reason = std::nullopt)
{
    Profile p = MockFixtures::mentor();
    p.status = status;
    // Written even when no reason is given, so a reason in the fixture could not slip into a row
    // that must have none.
    p.rejectionReason = std::move(reason);
    return p;
}

// The home over a scripted repository, signed in as the given mentor.
struct FakeHome : ScreenScope
{
    // The clock and the scripted sessions are set before start(), so whatever start() sets going
    // already sees them. A test that needs another answer for the first load must script it before
    // calling open().
    explicit FakeHome(const Profile &me, QList<SessionView> sessions = {})
    {
        at(kNow);
        repo.scripts.mySessions.answer(std::move(sessions));
        over(repo).signedIn(me).on(QStringLiteral("/home")).fakes(allFakes()).start();
    }
    // Runs the first load to its end, so callers get a page with its data or its error already in
    // place. Tests declare the scope before the state, so the state is destroyed first.
    std::unique_ptr<MentorHomeScreenState> open()
    {
        auto state = std::make_unique<MentorHomeScreenState>();
        runTask(state->view()->doReload());
        return state;
    }
    FakeRepository repo;
};

// The home over the demo backend, signed in as the fixture person of that id.
struct DemoHome : ScreenScope
{
    explicit DemoHome(const QString &id)
    {
        at(kNow);
        // The demo sessions are laid out around the same instant the clock is fixed at, so "in
        // progress" and "in 2 days" hold whenever the test runs.
        own<MockTandrelRepository>(
            MockScenario::normal, MockFixtures::withSessionsInEachStatus(kNow), mockOptions());
        signedIn(id).on(QStringLiteral("/home")).fakes(allFakes()).start();
    }
    std::unique_ptr<MentorHomeScreenState> open()
    {
        auto state = std::make_unique<MentorHomeScreenState>();
        runTask(state->view()->doReload());
        return state;
    }
};

} // namespace

// Test data columns store their values by meta type; these declarations let the types be used with
// addColumn and QFETCH.
Q_DECLARE_METATYPE(Profile)
Q_DECLARE_METATYPE(SessionStatus)
Q_DECLARE_METATYPE(std::optional<QString>)

class MentorHomeScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void derivesTheHomeFromEverySession();
    void applicationStateByProfile_data();
    void applicationStateByProfile();
    void soonCountsOnlyStartsWithinTheNextSevenDays_data();
    void soonCountsOnlyStartsWithinTheNextSevenDays();
    void laterConfirmedSessionStandsAsUpNext();
    void aLoadAnnouncesEverythingItShows();
    void requestsSortByStartElseCreationTime();

    void twoRequestsAreAnsweredOneAfterTheOther();
    void refusedAnswerShowsItsSentenceAndStaysAnswerable_data();
    void refusedAnswerShowsItsSentenceAndStaysAnswerable();
    void declineAsksForAnOptionalReason_data();
    void declineAsksForAnOptionalReason();

    void rejectedMentorResubmitsAndIsUnderReview();
    void failedResubmissionShowsItsSentence();
    void linksLeadWhereTheySay();
    void failedLoadShowsTheErrorState();
};

void MentorHomeScreenTest::derivesTheHomeFromEverySession()
{
    DemoHome scope(MockFixtures::mentorId());
    const auto home = scope.open();

    // 09:30 and 11:30 are both morning, so the greeting is the same in UTC and in South African
    // time. It uses the first name only.
    QCOMPARE(home->greetingText(), QStringLiteral("Good morning, Thandi"));
    QCOMPARE(home->summaryLine(), QStringLiteral("1 request waiting for your decision."));
    QVERIFY(home->hasNext());
    QVERIFY(home->live());
    // The demo data has a running and a confirmed session; the running one takes the top place,
    // which is also why live() is true.
    QCOMPARE(home->nextSessionItem().id(), MockFixtures::sessionIdFor(SessionStatus::inProgress));
    QCOMPARE(idsOf(home->requests()->rows()),
        QStringList { MockFixtures::sessionIdFor(SessionStatus::pending) });
    // The live session is not listed again.
    QCOMPARE(idsOf(home->upcoming()->rows()),
        QStringList { MockFixtures::sessionIdFor(SessionStatus::confirmed) });
    // The running session started already; the confirmed one is in 2 days.
    QCOMPARE(home->soonCount(), 1);
    QCOMPARE(home->requestCount(), 1);
    QCOMPARE(home->completedCount(), 1);
    QVERIFY(!home->showNoRequests());
    QVERIFY(!home->showReview());
    QVERIFY(!home->showRejected());
}

void MentorHomeScreenTest::applicationStateByProfile_data()
{
    // An empty rejectedMessage stands for "no banner". The last column says how often the page
    // should ask for sessions: once for active and pending mentors, not at all for suspended ones.
    QTest::addColumn<Profile>("me");
    QTest::addColumn<bool>("withRequest");
    QTest::addColumn<bool>("review");
    QTest::addColumn<QString>("rejectedMessage");
    QTest::addColumn<bool>("noRequestsCard");
    QTest::addColumn<int>("sessionReads");

    QTest::newRow("active without sessions")
        << mentorWith(ProfileStatus::active) << false << false << QString() << true << 1;
    // Being under review does not hide requests: the banner shows, the request is counted, and so
    // the empty card stays away.
    QTest::newRow("pending with a request")
        << mentorWith(ProfileStatus::pending) << true << true << QString() << false << 1;
    QTest::newRow("rejected with a reason")
        << mentorWith(ProfileStatus::suspended, QStringLiteral("Add your LinkedIn profile."))
        << true << false
        << QStringLiteral("Reason: Add your LinkedIn profile.\nUpdate your profile and resubmit "
                          "when you are ready.")
        << false << 0;
    // An account suspended without a reason is not an application to resubmit.
    QTest::newRow("suspended without a reason")
        << mentorWith(ProfileStatus::suspended) << true << false << QString() << false << 0;
    // Here the optional holds an empty string, whereas the row before holds no value at all. Both
    // must leave the banner hidden.
    QTest::newRow("suspended with an empty reason")
        << mentorWith(ProfileStatus::suspended, QString()) << true << false << QString() << false
        << 0;
}

void MentorHomeScreenTest::applicationStateByProfile()
{
    QFETCH(Profile, me);
    QFETCH(bool, withRequest);
    QFETCH(bool, review);
    QFETCH(QString, rejectedMessage);
    QFETCH(bool, noRequestsCard);
    QFETCH(int, sessionReads);

    QList<SessionView> sessions;
    // Scripted for the suspended mentors too: if the page read sessions for them, the request
    // would turn up in the counts below.
    if (withRequest)
        sessions.append(viewOf(QStringLiteral("s-1"), SessionStatus::pending, kNow.addSecs(3600)));
    FakeHome scope(me, sessions);
    const auto home = scope.open();

    QCOMPARE(scope.repo.scripts.mySessions.calls(), sessionReads);
    QCOMPARE(home->showReview(), review);
    QCOMPARE(home->showRejected(), !rejectedMessage.isEmpty());
    QCOMPARE(home->rejectedMessage(), rejectedMessage);
    QCOMPARE(home->showNoRequests(), noRequestsCard);
    // A request can show only if the sessions were read. For the rejected row withRequest is true
    // but sessionReads is 0, so the expected count is 0 and the summary says none are waiting.
    const bool requestsShown = withRequest && sessionReads > 0;
    QCOMPARE(home->requestCount(), requestsShown ? 1 : 0);
    QCOMPARE(home->summaryLine(),
        requestsShown ? QStringLiteral("1 request waiting for your decision.")
                      : QStringLiteral("No requests waiting on you."));
    // The request starts in an hour, yet a pending session does not count as soon; only its status
    // keeps it out.
    QCOMPARE(home->soonCount(), 0);
    QCOMPARE(home->completedCount(), 0);
}

void MentorHomeScreenTest::soonCountsOnlyStartsWithinTheNextSevenDays_data()
{
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<qint64>("startsIn");
    QTest::addColumn<int>("soon");

    // Taken from the state's own constant, so the rows follow if the span changes. The limit
    // itself is outside: a start exactly that far ahead counts 0, one an hour (3600 s) earlier
    // counts 1.
    const qint64 week = MentorHomeScreenState::kSoonSeconds;
    QTest::newRow("exactly 7 days") << SessionStatus::confirmed << week << 0;
    QTest::newRow("6 days 23 hours") << SessionStatus::confirmed << week - 3600 << 1;
    // The LL suffix matters, since the column is qint64 and a data row must be given exactly the
    // column's type; a plain int would be rejected when the test runs.
    QTest::newRow("in progress, started a minute ago") << SessionStatus::inProgress << -60LL << 0;
    // The near end is open as well: a confirmed session starting at this very second is no longer
    // ahead, so it counts 0.
    QTest::newRow("starting right now") << SessionStatus::confirmed << 0LL << 0;
    // Well inside the span, so this row fails only if the status is ignored.
    QTest::newRow("pending tomorrow") << SessionStatus::pending << 86400LL << 0;
}

void MentorHomeScreenTest::soonCountsOnlyStartsWithinTheNextSevenDays()
{
    QFETCH(SessionStatus, status);
    QFETCH(qint64, startsIn);
    QFETCH(int, soon);

    // The offset is added to the fixed time the scope's clock shows, so the boundary rows are
    // exact to the second.
    FakeHome scope(mentorWith(ProfileStatus::active),
        { viewOf(QStringLiteral("s-1"), status, kNow.addSecs(startsIn)) });
    const auto home = scope.open();
    QCOMPARE(home->soonCount(), soon);
}

void MentorHomeScreenTest::laterConfirmedSessionStandsAsUpNext()
{
    // Join opens 10 minutes before the start: an hour ahead it is not live yet.
    FakeHome scope(mentorWith(ProfileStatus::active),
        { viewOf(QStringLiteral("later"), SessionStatus::confirmed, kNow.addSecs(2 * 86400)),
            viewOf(QStringLiteral("next"), SessionStatus::confirmed, kNow.addSecs(3600)),
            viewOf(QStringLiteral("over"), SessionStatus::confirmed, kNow.addSecs(-7200)) });
    // The next session is found by start time, not by place in the list: "later" comes first but
    // starts in two days. "over" began two hours ago and, although still confirmed, is neither
    // next nor upcoming.
    const auto home = scope.open();

    QVERIFY(home->hasNext());
    QVERIFY(!home->live());
    QCOMPARE(home->nextSessionItem().id(), QStringLiteral("next"));
    // The session shown as next is left out of the list, so it does not appear twice.
    QCOMPARE(idsOf(home->upcoming()->rows()), QStringList { QStringLiteral("later") });
}

void MentorHomeScreenTest::aLoadAnnouncesEverythingItShows()
{
    DemoHome scope(MockFixtures::mentorId());
    const auto home = scope.open();
    // Attached after the first load, so only the signals of the reload below are counted.
    const NotifySpies spies(home.get(),
        { "greetingText", "summaryLine", "showReview", "showRejected", "rejectedMessage",
            "resubmitBusy", "showNoRequests", "hasNext", "live", "nextSession", "requestCount",
            "upcomingCount", "soonCount", "completedCount" });

    // The reload reads the same sessions, so the values stay as they were; each listed property
    // must be announced all the same.
    runTask(home->view()->doReload());

    // Compared with an empty list rather than a count, so a failure names the properties that were
    // not announced.
    QCOMPARE(spies.silent(), QStringList());
}

void MentorHomeScreenTest::requestsSortByStartElseCreationTime()
{
    // The request without a start is sorted by its creation time, set one day ahead here. The keys
    // are then 3600 s, 86400 s and 172800 s from now, which puts "no-start" in the middle although
    // the sessions are handed over in another order.
    FakeHome scope(mentorWith(ProfileStatus::active),
        { viewOf(QStringLiteral("in-2-days"), SessionStatus::pending, kNow.addSecs(2 * 86400)),
            viewOf(QStringLiteral("no-start"), SessionStatus::pending, std::nullopt,
                QStringLiteral("Ayesha Patel"), kNow.addSecs(86400)),
            viewOf(QStringLiteral("in-1-hour"), SessionStatus::pending, kNow.addSecs(3600)) });
    const auto home = scope.open();

    QCOMPARE(idsOf(home->requests()->rows()),
        (QStringList { QStringLiteral("in-1-hour"), QStringLiteral("no-start"),
            QStringLiteral("in-2-days") }));
    QCOMPARE(home->summaryLine(), QStringLiteral("3 requests waiting for your decision."));
}

void MentorHomeScreenTest::twoRequestsAreAnsweredOneAfterTheOther()
{
    FakeHome scope(mentorWith(ProfileStatus::active),
        { viewOf(QStringLiteral("a"), SessionStatus::pending, kNow.addSecs(3600)),
            viewOf(QStringLiteral("b"), SessionStatus::pending, kNow.addSecs(7200),
                QStringLiteral("Ayesha Patel")) });
    const auto home = scope.open();
    // Held calls stay open until released, which lets both answers be under way at once and finish
    // in the order the test picks.
    scope.repo.scripts.approveSession.hold();
    scope.repo.scripts.declineSession.hold();
    // A present but empty reason: the dialog is confirmed with nothing typed, so the decline goes
    // through.
    scope.dialogs.reasonAnswers = { QString() };

    // The work starts with the call itself, so the mark is set and the repository asked before the
    // task is run. The task must be kept and run later to see the answer through.
    auto first = home->doApprove(QStringLiteral("a"));
    QVERIFY(home->requests()->isBusy(QStringLiteral("a")));
    QVERIFY(!home->requests()->isBusy(QStringLiteral("b")));
    // A second press on the busy request does nothing.
    auto again = home->doApprove(QStringLiteral("a"));
    // Still one call: the busy mark stops the second press before it reaches the repository.
    QCOMPARE(scope.repo.scripts.approveSession.calls(), 1);

    // The page reads the mark as the row's "busy"; only the row whose mark changed is
    // announced.
    QCOMPARE(
        home->requests()->data(home->requests()->index(0), SessionModel::BusyRole), QVariant(true));
    QCOMPARE(home->requests()->data(home->requests()->index(1), SessionModel::BusyRole),
        QVariant(false));
    // Created after "a" was marked, so it records only what declining "b" changes.
    QSignalSpy announced(home->requests(), &QAbstractItemModel::dataChanged);
    auto second = home->doDecline(QStringLiteral("b"));
    QCOMPARE(announced.size(), 1);
    QCOMPARE(announced.first().at(0).toModelIndex().row(), 1);
    // The third argument lists the changed roles. Naming just the busy role spares a view from
    // refreshing everything else in the row.
    QCOMPARE(announced.first().at(2).value<QList<int>>(), QList<int>({ SessionModel::BusyRole }));
    QCOMPARE(
        home->requests()->data(home->requests()->index(1), SessionModel::BusyRole), QVariant(true));
    QCOMPARE(scope.repo.scripts.declineSession.calls(), 1);
    QCOMPARE(scope.repo.scripts.declineSession.arguments(),
        (QStringList { QStringLiteral("b"), QString() }));
    QVERIFY(home->requests()->isBusy(QStringLiteral("a")));
    QVERIFY(home->requests()->isBusy(QStringLiteral("b")));

    // A successful answer makes the page read its sessions again, so the list without "b" must be
    // scripted before the decline is released.
    scope.repo.scripts.mySessions.answer(
        { viewOf(QStringLiteral("a"), SessionStatus::pending, kNow.addSecs(3600)) });
    // Releases the first held decline; the approval stays held.
    scope.repo.scripts.declineSession.release(0);
    runTask(std::move(second));
    QCOMPARE(scope.messages.shown, QStringList { QStringLiteral("Request declined.") });
    QCOMPARE(idsOf(home->requests()->rows()), QStringList { QStringLiteral("a") });
    // The mark belongs to the session's id and not to its row, so it survives the reload that
    // replaced the list.
    QVERIFY(home->requests()->isBusy(QStringLiteral("a")));

    scope.repo.scripts.mySessions.answer({});
    scope.repo.scripts.approveSession.release(0);
    // The ignored second press is run to its end as well, and must add neither a message nor a
    // call.
    runTask(std::move(first));
    runTask(std::move(again));
    // Messages come in the order the answers finished, not in the order of the presses: the
    // decline was pressed second but released first.
    QCOMPARE(scope.messages.shown,
        (QStringList { QStringLiteral("Request declined."),
            QStringLiteral("Confirmed with Lerato. Chat is now open.") }));
    QVERIFY(home->busyKeys().isEmpty());
    QCOMPARE(home->requestCount(), 0);
}

void MentorHomeScreenTest::refusedAnswerShowsItsSentenceAndStaysAnswerable_data()
{
    // The first column picks the answer given, the last picks which exception the repository
    // throws. In every row the failure's own sentence must be what the mentor reads.
    QTest::addColumn<bool>("approve");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("offline");

    QTest::newRow("approval refused")
        << true << QStringLiteral("This request was already answered.") << false;
    QTest::newRow("decline refused")
        << false << QStringLiteral("This request was already answered.") << false;
    QTest::newRow("approval offline") << true << NeedsConnection::actionMessage() << true;
}

void MentorHomeScreenTest::refusedAnswerShowsItsSentenceAndStaysAnswerable()
{
    QFETCH(bool, approve);
    QFETCH(QString, failure);
    QFETCH(bool, offline);

    FakeHome scope(mentorWith(ProfileStatus::active),
        { viewOf(QStringLiteral("a"), SessionStatus::pending, kNow.addSecs(3600)) });
    const auto home = scope.open();
    // Remembered so that the test can tell that a refused answer does not reload the page.
    const int loads = home->view()->loadNumber();
    const std::exception_ptr error = offline
        ? std::make_exception_ptr(NeedsConnection(NeedsConnection::actionMessage()))
        : std::make_exception_ptr(RuleViolation(Refusal::invalidStatus, failure));
    // Both calls are set to fail, though a row uses only one of them.
    scope.repo.scripts.approveSession.fail(error);
    scope.repo.scripts.declineSession.fail(error);
    // Two answers, because a declining row opens the dialog twice. Approvals leave them unused.
    scope.dialogs.reasonAnswers = { QStringLiteral("Away"), QStringLiteral("Away") };

    runTask(approve ? home->doApprove(QStringLiteral("a")) : home->doDecline(QStringLiteral("a")));
    QCOMPARE(scope.messages.shown, QStringList { failure });
    QCOMPARE(home->view()->loadNumber(), loads);
    // The mark must be cleared on failure too: while it stands, a further press is ignored and the
    // request could not be answered again.
    QVERIFY(home->busyKeys().isEmpty());
    QCOMPARE(idsOf(home->requests()->rows()), QStringList { QStringLiteral("a") });

    // The same request can be answered again.
    runTask(approve ? home->doApprove(QStringLiteral("a")) : home->doDecline(QStringLiteral("a")));
    // The second attempt fails like the first; the count of 2 shows that it did reach the
    // repository.
    QCOMPARE(
        (approve ? scope.repo.scripts.approveSession : scope.repo.scripts.declineSession).calls(),
        2);
}

void MentorHomeScreenTest::declineAsksForAnOptionalReason_data()
{
    // An optional keeps two cases apart: no value means the dialog was left, an empty string means
    // it was confirmed without a reason.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<int>("declines");

    QTest::newRow("gone back") << std::optional<QString>() << 0;
    QTest::newRow("empty reason") << std::optional<QString>(QString()) << 1;
    QTest::newRow("a reason") << std::optional<QString>(QStringLiteral("I am away that week."))
                              << 1;
}

void MentorHomeScreenTest::declineAsksForAnOptionalReason()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(int, declines);

    FakeHome scope(mentorWith(ProfileStatus::active),
        { viewOf(QStringLiteral("a"), SessionStatus::pending, kNow.addSecs(3600)) });
    const auto home = scope.open();
    scope.repo.scripts.declineSession.answer(
        viewOf(QStringLiteral("a"), SessionStatus::cancelled, kNow.addSecs(3600)));
    scope.dialogs.reasonAnswers = { answer };

    runTask(home->doDecline(QStringLiteral("a")));

    // The dialog opens once in every row, also when the mentor then goes back.
    QCOMPARE(scope.dialogs.reasonRequests.size(), 1);
    const ReasonRequest &asked = scope.dialogs.reasonRequests.at(0);
    QCOMPARE(asked.title, QStringLiteral("Decline Lerato's request?"));
    QCOMPARE(asked.message,
        QStringLiteral(
            "Add a short reason if you like. Lerato is notified and the time is freed."));
    QCOMPARE(asked.fieldLabel, QStringLiteral("Reason (optional)"));
    QCOMPARE(asked.confirmLabel, QStringLiteral("Decline request"));
    // A required field would make the "empty reason" row impossible, as nothing could be confirmed
    // without text.
    QVERIFY(!asked.required);

    QCOMPARE(scope.repo.scripts.declineSession.calls(), declines);
    if (declines) {
        // Reading *answer is valid only in this branch: the rows with a decline are those where
        // the optional holds a value.
        QCOMPARE(scope.repo.scripts.declineSession.arguments(),
            (QStringList { QStringLiteral("a"), *answer }));
        QCOMPARE(scope.messages.shown, QStringList { QStringLiteral("Request declined.") });
    } else {
        // Going back is not a failure, so it passes without a message.
        QVERIFY(scope.messages.shown.isEmpty());
    }
}

void MentorHomeScreenTest::rejectedMentorResubmitsAndIsUnderReview()
{
    DemoHome scope(MockFixtures::rejectedMentorId());
    const auto home = scope.open();
    QVERIFY(home->showRejected());
    QVERIFY(!home->showNoRequests());

    // What the button reads each time its mark is announced.
    QList<bool> marks;
    // Connected before the resubmission starts, since the busy mark is set as soon as doResubmit()
    // is called. The state is also the context object, so the connection ends with it.
    QObject::connect(home.get(), &MentorHomeScreenState::applicationChanged, home.get(),
        [&marks, shown = home.get()] {
            // A value is kept only when it differs from the last one, because the signal can come
            // without a change of this mark: true, true, false is recorded as true, false.
            if (marks.isEmpty() || marks.constLast() != shown->resubmitBusy())
                marks.append(shown->resubmitBusy());
        });
    auto task = home->doResubmit();
    runTask(std::move(task));
    // The button showed the resubmission under way, then gave way.
    QCOMPARE(marks, QList<bool>({ true, false }));

    QCOMPARE(
        scope.messages.shown, QStringList { QStringLiteral("Application sent for review again.") });
    // One status decides both banners, so one must go as the other comes.
    QVERIFY(!home->showRejected());
    QVERIFY(home->showReview());
    QVERIFY(!home->resubmitBusy());
    // Pending now, the page reads the sessions again: the rejected applicant has none.
    QVERIFY(home->showNoRequests());
}

void MentorHomeScreenTest::failedResubmissionShowsItsSentence()
{
    FakeHome scope(mentorWith(ProfileStatus::suspended, QStringLiteral("Too little detail.")));
    const auto home = scope.open();
    // The held call keeps the resubmission open, so the busy mark can be read directly in the
    // middle of it.
    scope.repo.scripts.resubmitMentorApplication.hold();

    auto task = home->doResubmit();
    QVERIFY(home->resubmitBusy());
    scope.repo.scripts.resubmitMentorApplication.releaseFailure(
        0, std::make_exception_ptr(NeedsConnection(NeedsConnection::actionMessage())));
    runTask(std::move(task));

    QCOMPARE(scope.messages.shown, QStringList { NeedsConnection::actionMessage() });
    QVERIFY(!home->resubmitBusy());
    // The account is still rejected after the failure, so the banner and its button stay for
    // another try.
    QVERIFY(home->showRejected());
}

void MentorHomeScreenTest::linksLeadWhereTheySay()
{
    FakeHome scope(mentorWith(ProfileStatus::active));
    const auto home = scope.open();

    // The scope has no sessions at all: the link leads to the id it is given without looking it
    // up.
    home->open(QStringLiteral("s-9"));
    QCOMPARE(scope.router->location(), QStringLiteral("/sessions/s-9"));
    // The session is pushed on top of the home, so the mentor can go back from it.
    QVERIFY(scope.router->canPop());
    home->openAvailability();
    QCOMPARE(scope.router->location(), QStringLiteral("/availability"));
    home->openMentees();
    QCOMPARE(scope.router->location(), QStringLiteral("/mentees"));
    home->openProfile();
    QCOMPARE(scope.router->location(), QStringLiteral("/profile"));
}

void MentorHomeScreenTest::failedLoadShowsTheErrorState()
{
    FakeHome scope(mentorWith(ProfileStatus::active));
    // Replaces the empty answer set by the constructor and must come before open(), which runs the
    // load.
    scope.repo.scripts.mySessions.failWith(NeedsConnection(NeedsConnection::actionMessage()));
    const auto home = scope.open();
    QCOMPARE(home->view()->status(), QStringLiteral("error"));
    QCOMPARE(home->view()->errorText(), NeedsConnection::actionMessage());
    // The list is empty here because reading it failed, so the page must not claim that there are
    // no requests.
    QVERIFY(!home->showNoRequests());
}

// Runs on a core application without windows, which is enough because the state is tested without
// its page.
QTEST_GUILESS_MAIN(MentorHomeScreenTest)
#include "tst_mentor_home_screen.moc"
