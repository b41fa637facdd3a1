// Booking, the session lifecycle, calls, chat, notifications and feedback of the demo backend.
#include "mock/mock_tandrel_repository.h"
#include "support/failure_text.h"
#include "support/mock_fixtures.h"
#include "support/run_task.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

// Checks the demo backend's rules for sessions, from booking to feedback, by running its coroutine
// calls against fixture data and a clock that the tests set by hand. A typical test hands a
// FixtureSet to a Demo, signs a user in, runs repository calls and compares the returned value,
// the error text and the stored data. Who is asking is state of the repository, so a test that
// plays two people switches with signInAs between calls. New ids and call tokens draw on one
// shared counter, so the number of earlier calls decides the ids a test expects. Stream tests
// connect before listen(), because without latency the first value arrives inside that call.
Q_DECLARE_METATYPE(OpenSlot)
Q_DECLARE_METATYPE(SessionStatus)
Q_DECLARE_METATYPE(MockScenario)

namespace {

using F = MockFixtures;
using namespace std::chrono_literals;

// A Tuesday: 10:00 in South Africa.
const Instant kNow = Instant::fromUtc(2026, 3, 10, 8);
// 35 characters, inside the limits of 10 and 300, so the note rules stay out of tests that are
// about something else.
const QString kNote = QStringLiteral("Help me plan my final-year project.");
// The text for a ConnectionFailure, which the error scenario gives for the operations listed in
// errorScenarioFailsEveryOperation.
const QString kConnection
    = QStringLiteral("We could not reach Tandrel. Check your connection and try again.");
const QString kSignIn = QStringLiteral("You need to sign in.");
// Also the answer for a session that exists but is not the caller's, so an outsider cannot tell a
// foreign id from an unknown one.
const QString kNotFound = QStringLiteral("Session not found.");
// An administrator who tries to write gets this text too, even while the session is confirmed.
const QString kMessagesClosed
    = QStringLiteral("Messages can only be sent while the session is confirmed or in progress.");
// Feedback on an unknown or foreign session gives this text as well, not kNotFound.
const QString kFeedbackClosed = QStringLiteral("Feedback opens once the session is completed.");

// One repository with its own clock, built afresh in each test so that no state carries over. The
// repository starts with nobody signed in. The default latency of zero lets the stream tests look
// at results straight after listen().
struct Demo
{
    explicit Demo(FixtureSet set, MockScenario scenario = MockScenario::normal,
        std::chrono::milliseconds latency = 0ms)
        : clock(kNow)
        , repo(scenario, std::move(set), MockOptions { &clock, latency })
    {
    }
    // Must stay declared before repo: members are built in this order and destroyed in reverse,
    // and the repository is given the address of this clock.
    FixedClock clock;
    MockTandrelRepository repo;
};

// Runs the task to its end and gives the user-facing text of its failure, or a null string when it
// succeeded. Table rows use this by writing QString() for "accepted". The result of a successful
// task is dropped, so tests that need both the value and the error catch the exception themselves.
template<typename T> QString errorText(QCoro::Task<T> task)
{
    const std::exception_ptr error = taskError(std::move(task));
    return error ? friendlyError(error) : QString();
}

// The count is in UTF-16 code units, the same measure the length rules use. An emoji does not fit
// into one QChar, so the emoji rows repeat a string instead.
QString repeated(qsizetype count, QChar c = QLatin1Char('x'))
{
    return QString(count, c);
}

// Turns a South African wall-clock time into an Instant by reading it as UTC and taking two hours
// off; the country has no daylight saving, so the offset is fixed. Early hours land on the day
// before in UTC: sast(2026, 3, 19, 0) is 18 March 22:00 UTC.
Instant sast(int year, int month, int day, int hour, int minute = 0)
{
    return Instant::fromUtc(year, month, day, hour, minute).addHours(-2);
}

// An open slot as a mentee would pick it from a weekly slot: slotId is set and overrideId stays
// empty, since a request must name exactly one of the two. The two-hour length does not decide the
// booking, which lasts 60 minutes.
OpenSlot weeklyOpen(const QString &slotId, const QString &mentorId, Instant start)
{
    OpenSlot slot;
    slot.mentorId = mentorId;
    slot.startsAt = start;
    slot.endsAt = start.addHours(2);
    slot.slotId = slotId;
    return slot;
}

// The counterpart of weeklyOpen for an extra time: overrideId is set and slotId stays empty. The
// start given here does not decide the booked time, which comes from the stored date exception.
OpenSlot extraOpen(const QString &overrideId, const QString &mentorId, Instant start)
{
    OpenSlot slot;
    slot.mentorId = mentorId;
    slot.startsAt = start;
    slot.endsAt = start.addHours(1);
    slot.overrideId = overrideId;
    slot.isExtra = true;
    return slot;
}

// Ids in the fixtures written here have 7000 in their fourth group, while ids made by the
// repository have 9000 there. A new session or message therefore cannot collide with a prepared
// one.
const QString kNotRecurringSlot = QStringLiteral("b1000000-0000-4000-7000-000000000002");
const QString kBlockedSlot = QStringLiteral("b1000000-0000-4000-7000-000000000003");
const QString kOtherMentorsSlot = QStringLiteral("b1000000-0000-4000-7000-000000000004");
const QString kExtra = QStringLiteral("b2000000-0000-4000-7000-000000000001");
const QString kCancelledExtra = QStringLiteral("b2000000-0000-4000-7000-000000000002");
const QString kOtherMentorsExtra = QStringLiteral("b2000000-0000-4000-7000-000000000003");
// Cancels 10:00 to 12:00 on Tuesday 24 March, which takes that one date out of the mentor's weekly
// Tuesday slot.
const QString kCancelledTuesday = QStringLiteral("b2000000-0000-4000-7000-000000000004");
// Runs from 12:30 to 13:30 on 19 March and so overlaps the second half of the pending request from
// 12:00 to 13:00.
const QString kClashingExtra = QStringLiteral("b2000000-0000-4000-7000-000000000005");
// A session of the other mentee. The error scenario test also uses it as an id that its signed-in
// user has no part in.
const QString kOthersPending = QStringLiteral("c1000000-0000-4000-7000-000000000099");

// Everything the booking checks look at: the main mentor's Tuesday slot plus a slot that is
// not recurring, a blocked one, another mentor's, extra times (offered, cancelled, another
// mentor's), a Tuesday removed on 24 March and the other mentee's pending request on Thursday
// 19 March 12:00 to 13:00 South African time.
FixtureSet bookingSet()
{
    // The people set already brings the main mentor's weekly Tuesday slot; the rest is added on
    // top of it.
    FixtureSet set = F::people();
    // Weekdays count from 1 for Monday, so 3 is Wednesday. The refusal row asks for Wednesday 18
    // March, which fits the weekday and leaves the missing recurrence as the reason for the
    // refusal.
    AvailabilitySlot notRecurring
        = F::weeklySlot(kNotRecurringSlot, F::mentorId(), 3, LocalTime(10, 0), LocalTime(11, 0));
    // Cleared by hand because the fixture helper has no argument for it.
    notRecurring.isRecurring = false;
    AvailabilitySlot blocked
        = F::weeklySlot(kBlockedSlot, F::mentorId(), 4, LocalTime(10, 0), LocalTime(11, 0));
    // The blocked date is 19 March, but the refusal row asks for 26 March. A blocked date
    // therefore closes the slot for another week too, unlike a cancelled date exception, which
    // removes one date.
    blocked.blockedDate = QDate(2026, 3, 19);
    set.slots << notRecurring << blocked
              << F::weeklySlot(
                     kOtherMentorsSlot, F::otherMentorId(), 2, LocalTime(10, 0), LocalTime(12, 0));
    // The last argument tells the two kinds of exception apart: false offers an extra time on that
    // date, true marks it as cancelled.
    set.overrides << F::dateException(
        kExtra, F::mentorId(), QDate(2026, 3, 20), LocalTime(14, 0), LocalTime(15, 0), false)
                  << F::dateException(kCancelledExtra, F::mentorId(), QDate(2026, 3, 20),
                         LocalTime(16, 0), LocalTime(17, 0), true)
                  << F::dateException(kOtherMentorsExtra, F::otherMentorId(), QDate(2026, 3, 20),
                         LocalTime(14, 0), LocalTime(15, 0), false)
                  << F::dateException(kCancelledTuesday, F::mentorId(), QDate(2026, 3, 24),
                         LocalTime(10, 0), LocalTime(12, 0), true)
                  << F::dateException(kClashingExtra, F::mentorId(), QDate(2026, 3, 19),
                         LocalTime(12, 30), LocalTime(13, 30), false);
    // Serves two rules at once: it blocks the hour for everyone who asks this mentor, and it stops
    // the other mentee from sending this mentor a second request.
    set.sessions << F::session(kOthersPending, SessionStatus::pending, sast(2026, 3, 19, 12),
        F::mentorId(), F::otherMenteeId(), kNow.addDays(-1));
    return set;
}

// Looks the session up in the repository's stored data, past the access rules that getSession
// applies. It returns a reference, so a test that needs the state before a call must copy it into
// a value, as joinCallWindow does.
const Session &sessionIn(const MockTandrelRepository &repo, const QString &id)
{
    for (const Session &s : repo.data().sessions)
        if (s.id == id) return s;
    // A missing id is a mistake in the test itself. qFatal ends the program, which is also why no
    // return has to follow.
    qFatal("no session %s", qPrintable(id));
}

// Reads the stored list directly, so it works for a user who is not signed in. The stored order is
// kept, unlike in myNotifications, which sorts newest first.
QList<AppNotification> notificationsOf(const MockTandrelRepository &repo, const QString &userId)
{
    QList<AppNotification> out;
    for (const AppNotification &n : repo.data().notifications)
        if (n.userId == userId) out.append(n);
    return out;
}

// Runs one of the mentor's answers or a participant's lifecycle step by name.
std::exception_ptr runStep(MockTandrelRepository &repo, const QString &verb,
    const QString &sessionId, const QString &reason = QString())
{
    // The reason reaches declineSession alone; the other steps ignore it. Each branch gives the
    // exception of its call, or a null pointer when the step went through.
    if (verb == QLatin1String("approve")) return taskError(repo.approveSession(sessionId));
    if (verb == QLatin1String("decline")) return taskError(repo.declineSession(sessionId, reason));
    if (verb == QLatin1String("cancel")) return taskError(repo.cancelSession(sessionId));
    if (verb == QLatin1String("end")) return taskError(repo.endSession(sessionId));
    if (verb == QLatin1String("join")) return taskError(repo.joinCall(sessionId));
    // A misspelt verb in a table row ends the program here instead of passing as a step that was
    // never run.
    qFatal("unknown step %s", qPrintable(verb));
}

// Chat fixture: the confirmed session with one message from each side.
FixtureSet chatSet()
{
    // Both messages belong to the confirmed session, whose chat is open for writing, so tests can
    // send more without preparing anything.
    FixtureSet set = F::withSessionsInEachStatus(kNow);
    const QString id = F::sessionIdFor(SessionStatus::confirmed);
    // The mentee's message comes first in the list although it is a minute newer than the
    // mentor's. A reader that kept the stored order instead of sorting by time would fail the chat
    // tests.
    set.messages << F::message(QStringLiteral("e1000000-0000-4000-7000-000000000002"), id,
        F::menteeId(), QStringLiteral("See you on Thursday"), kNow.addSecs(-60))
                 << F::message(QStringLiteral("e1000000-0000-4000-7000-000000000001"), id,
                        F::mentorId(), QStringLiteral("Looking forward to it"), kNow.addSecs(-120));
    return set;
}

// Notifications: two unread and one read for the mentee, one unread for the mentor.
FixtureSet notificationSet()
{
    FixtureSet set = F::withSessionsInEachStatus(kNow);
    // Stored out of time order on purpose of the ordering check: two days old, five seconds old,
    // then two that are one day old. The mentee therefore has two unread entries and the mentor
    // one, the counts that the unread stream tests expect.
    set.notifications << F::notification(QStringLiteral("91000000-0000-4000-7000-000000000001"),
        F::menteeId(), NotificationType::sessionConfirmed, QStringLiteral("older"),
        kNow.addDays(-2))
                      << F::notification(QStringLiteral("91000000-0000-4000-7000-000000000002"),
                             F::menteeId(), NotificationType::sessionDeclined,
                             QStringLiteral("newest"), kNow.addSecs(-5))
                      << F::notification(QStringLiteral("91000000-0000-4000-7000-000000000003"),
                             F::mentorId(), NotificationType::sessionRequest,
                             QStringLiteral("for the mentor"), kNow.addDays(-1))
                      << F::notification(QStringLiteral("91000000-0000-4000-7000-000000000004"),
                             F::menteeId(), NotificationType::sessionExpired,
                             QStringLiteral("read already"), kNow.addDays(-1), true);
    return set;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it from the slot of the same name with _data
// appended, if there is one. The test function runs once for each row, so each row gets a new Demo
// with a fresh counter. A _data slot whose name does not match its test is not used as its table.
class MockSessionsTest : public QObject
{
    Q_OBJECT

    // A list put on the session's chat broadcast as a send would put it.
    static void pushChat(
        MockTandrelRepository &repo, const QString &sessionId, const QList<Message> &list)
    {
        // Needs a chat that has been watched before: without a broadcast for the session, value()
        // gives an empty pointer. Sending here skips the repository's own checks and stores no
        // message.
        repo.m_chatBroadcasts.value(sessionId)->send(list);
    }
    // False both when the session has no broadcast yet and when its broadcast has lost its last
    // listener, hence the null check before the question.
    static bool chatHasListeners(const MockTandrelRepository &repo, const QString &sessionId)
    {
        const auto broadcast = repo.m_chatBroadcasts.value(sessionId);
        return broadcast && broadcast->hasListeners();
    }

private Q_SLOTS:
    // --- booking
    void requestCreatesPendingHourAtWeeklySlotStart();
    // From here on, the slots appear in the same order as their definitions below.
    void requestForExtraTimeStartsAtItsSouthAfricanTime();
    void requestRefusal_data();
    void requestRefusal();
    void requestNeedsFullDayNotice_data();
    void requestNeedsFullDayNotice();
    void requestMayTouchButNotOverlapMentorsBookings_data();
    void requestMayTouchButNotOverlapMentorsBookings();
    void requestWeekdayJudgedInSouthAfrica_data();
    void requestWeekdayJudgedInSouthAfrica();
    void requestNoteLength_data();
    void requestNoteLength();
    void secondPendingRequestRefusedUntilDeclined();
    void roomIsLastEightHexDigitsOfId();
    // --- reading sessions
    void mySessionsNewestFirstAndFiltered();
    void mySessionsNeedsSignInExceptInEmptyScenario();
    void getSessionForParticipantsAndAdminsOnly_data();
    void getSessionForParticipantsAndAdminsOnly();
    // --- lifecycle
    void approveConfirmsAndNotifiesMentee();
    void declineStoresTrimmedReasonOrNone_data();
    void declineStoresTrimmedReasonOrNone();
    void cancelNotifiesTheOtherParticipant_data();
    void cancelNotifiesTheOtherParticipant();
    void endCompletesSessionInProgress();
    void stepRefusedInWrongStatus_data();
    void stepRefusedInWrongStatus();
    void stepRefusedForWrongPerson_data();
    void stepRefusedForWrongPerson();
    // --- calls
    void joinCallWindow_data();
    void joinCallWindow();
    void joinInfoWindow_data();
    void joinInfoWindow();
    void sessionWithoutRoomCannotBeJoined();
    void repeatedJoinsKeepFirstJoinTimes();
    void callTokensAdvanceTheIdCounter();
    // --- chat
    void adminReadsChatButCannotWriteOrMarkRead();
    void outsiderCannotReadChat();
    void messageBodyLength_data();
    void messageBodyLength();
    void messagesOnlyWhileConfirmedOrInProgress_data();
    void messagesOnlyWhileConfirmedOrInProgress();
    void unreadMessagesFollowReadMark();
    void readMarkNeverMovesBack();
    // --- streams
    void chatStreamGivesListThenLiveLists();
    void chatStreamStoppedBeforeFirstListDeliversNothing_data();
    void chatStreamStoppedBeforeFirstListDeliversNothing();
    void chatStreamDestroyedDuringDelivery();
    void chatStreamInErrorScenarioDeliversFailureThenLiveLists();
    void chatStreamRefusedWatcherGetsNoLiveLists();
    void unreadStreamFirstValue_data();
    void unreadStreamFirstValue();
    void unreadStreamForwardsUntilCancelled();
    void unreadStreamDestroyedOnFirstValue();
    // --- notifications
    void notificationsNewestFirstOwnOnly();
    void markAllReadTouchesOnlyOwnNotifications();
    void rejectedApplicantReadsNotificationsButNotSessions();
    // --- feedback
    void feedbackRefusal_data();
    void feedbackRefusal();
    void feedbackAccepted_data();
    void feedbackAccepted();
    void feedbackOncePerPersonAndShownInView();
    // --- scenarios and the demo data set
    void errorScenarioFailsEveryOperation();
    void demoMenteeSeesOwnSessionsNewestFirst();
};

// --- booking -----------------------------------------------------------------------------

void MockSessionsTest::requestCreatesPendingHourAtWeeklySlotStart()
{
    // Follows one accepted request through all its effects: the returned view, the stored session
    // and the mentor's notification.
    Demo demo(bookingSet());
    demo.repo.signInAs(F::menteeId());
    // The blanks at both ends are deliberate: a request note is stored exactly as given, whereas a
    // decline reason and a feedback comment are trimmed.
    const QString note = QStringLiteral("  Career advice, please.  ");
    // The open slot starts half an hour into the weekly slot; the hour starts at the slot's start.
    const OpenSlot slot = weeklyOpen(F::weeklySlotId(), F::mentorId(), sast(2026, 3, 17, 10, 30));

    const SessionView view = runTask(demo.repo.requestSession(note, slot));

    const Session &s = view.session;
    // The first draw from a fresh counter, so the id ends in 1.
    QCOMPARE(s.id, QStringLiteral("c9000000-0000-4000-9000-000000000001"));
    QCOMPARE(s.mentorId, F::mentorId());
    QCOMPARE(s.menteeId, F::menteeId());
    QCOMPARE(s.slotId, std::optional<QString>(F::weeklySlotId()));
    QCOMPARE(s.status, SessionStatus::pending);
    // The room name ends in the last eight hex digits of the session id.
    QCOMPARE(s.jitsiRoomId, std::optional<QString>(QStringLiteral("tandrel-00000001")));
    QCOMPARE(s.requestNote, std::optional<QString>(note));
    // 08:00 UTC is 10:00 in South Africa, the start of the weekly slot, not the 10:30 of the open
    // slot that was passed in.
    QCOMPARE(s.scheduledAt, std::optional<Instant>(Instant::fromUtc(2026, 3, 17, 8)));
    QCOMPARE(s.durationMinutes, 60);
    QCOMPARE(s.createdAt, std::optional<Instant>(kNow));
    QCOMPARE(s.updatedAt, std::optional<Instant>(kNow));
    QCOMPARE(s.cohortId, std::nullopt);
    QCOMPARE(view.mentor.name, QStringLiteral("Thandi Mokoena"));
    QCOMPARE(view.mentee.name, QStringLiteral("Lerato Nkosi"));
    QCOMPARE(view.unreadMessages, 0);
    // The view must show what was stored, not a separate draft of the session.
    QCOMPARE(sessionIn(demo.repo, s.id), s);

    const auto toMentor = notificationsOf(demo.repo, F::mentorId());
    QCOMPARE(toMentor.size(), 1);
    // The session took 1 from the shared counter, so the notification gets 2. Creating them in the
    // other order would swap the numbers.
    QCOMPARE(toMentor[0].id, QStringLiteral("91000000-0000-4000-9000-000000000002"));
    QCOMPARE(toMentor[0].type, NotificationType::sessionRequest);
    QCOMPARE(toMentor[0].message, QStringLiteral("New session request from Lerato Nkosi"));
    QCOMPARE(toMentor[0].isRead, false);
    QCOMPARE(toMentor[0].createdAt, kNow);
}

// An extra time is looked up by its overrideId, and its own date and start replace whatever start
// the caller sends.
void MockSessionsTest::requestForExtraTimeStartsAtItsSouthAfricanTime()
{
    Demo demo(bookingSet());
    demo.repo.signInAs(F::menteeId());
    // The open slot's own start is ignored: the extra time's date and start decide.
    const SessionView view = runTask(demo.repo.requestSession(
        kNote, extraOpen(kExtra, F::mentorId(), Instant::fromUtc(2026, 4, 1, 0))));
    // 14:00 in South Africa on 20 March is 12:00 UTC. The 1 April that was passed in has left no
    // trace.
    QCOMPARE(view.session.scheduledAt, std::optional<Instant>(Instant::fromUtc(2026, 3, 20, 12)));
    QCOMPARE(view.session.slotId, std::nullopt);
    QCOMPARE(view.session.durationMinutes, 60);
}

// One row for each rule that can refuse a request. Most rows break a single rule; the rows with
// "before" in their name break several and so pin the order of the checks, because the first
// broken rule decides the message.
void MockSessionsTest::requestRefusal_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("note");
    QTest::addColumn<OpenSlot>("slot");
    QTest::addColumn<QString>("expected");

    // Valid for the main mentee: 17 March is a Tuesday, a week after kNow, and nothing else is
    // booked then. The variants below start from it and change one field.
    const OpenSlot tuesday = weeklyOpen(F::weeklySlotId(), F::mentorId(), sast(2026, 3, 17, 10));
    OpenSlot both = tuesday;
    both.overrideId = kExtra;
    // With slotId cleared and no overrideId there is no time to book at all.
    OpenSlot neither = tuesday;
    neither.slotId.reset();
    // The mentee is named as mentor. Another mentee in that place gets "Mentor not found or not
    // active.", so the check for one's own id must come before the mentor look-up.
    OpenSlot ownSlot = tuesday;
    ownSlot.mentorId = F::menteeId();
    // Changes the mentor but keeps the main mentor's slotId. The slot then belongs to somebody
    // else as well, yet the rows expect the mentor message, so the mentor is checked before the
    // slot.
    const auto forMentor = [&](const QString &mentorId) {
        OpenSlot s = tuesday;
        s.mentorId = mentorId;
        return s;
    };
    const QString mentee = F::menteeId();

    // An empty user id stands for nobody signed in.
    QTest::newRow("signed out") << QString() << kNote << tuesday << kSignIn;
    QTest::newRow("mentor asks") << F::mentorId() << kNote << forMentor(F::otherMentorId())
                                 << "Only mentees can request sessions.";
    QTest::newRow("admin asks") << F::adminId() << kNote << tuesday
                                << "Only mentees can request sessions.";
    // Breaks three rules at once: the role, a note of five characters and no chosen time. The role
    // must win.
    QTest::newRow("role before note")
        << F::mentorId() << "short" << neither << "Only mentees can request sessions.";
    QTest::newRow("own slot") << mentee << kNote << ownSlot
                              << "Cannot request a session with yourself.";
    QTest::newRow("note of 9")
        << mentee << repeated(9) << tuesday
        << "Please add a note of at least 10 characters describing what you want to discuss.";
    // The note is one character short and no time is chosen; the note must be reported first.
    QTest::newRow("note before slot choice")
        << mentee << repeated(9) << neither
        << "Please add a note of at least 10 characters describing what you want to discuss.";
    QTest::newRow("both kinds of time")
        << mentee << kNote << both << "Choose either a weekly slot or an extra time, not both.";
    QTest::newRow("no time") << mentee << kNote << neither << "Choose a time to request.";
    QTest::newRow("unknown mentor")
        << mentee << kNote << forMentor(QStringLiteral("a2000000-0000-4000-7000-000000000999"))
        << "Mentor not found or not active.";
    QTest::newRow("mentor awaiting approval")
        << mentee << kNote << forMentor(F::pendingMentorId()) << "Mentor not found or not active.";
    QTest::newRow("rejected mentor")
        << mentee << kNote << forMentor(F::rejectedMentorId()) << "Mentor not found or not active.";
    QTest::newRow("a mentee as mentor")
        << mentee << kNote << forMentor(F::otherMenteeId()) << "Mentor not found or not active.";
    // This mentee already has the pending request of 19 March with the mentor. The time asked for
    // here is free, so the refusal is about the pair of people and not about the hour.
    QTest::newRow("pending request exists")
        << F::otherMenteeId() << kNote << tuesday
        << "You already have a pending request with this mentor.";
    // Cancelled, foreign and unknown extra times share one message, so the answer does not tell
    // which of the three it was.
    QTest::newRow("cancelled extra time")
        << mentee << kNote << extraOpen(kCancelledExtra, F::mentorId(), sast(2026, 3, 20, 16))
        << "That extra time is not offered by this mentor.";
    // The open slot names the main mentor while the override belongs to the other one. Ownership
    // is judged by the stored override, not by what the caller claims.
    QTest::newRow("another mentor's extra time")
        << mentee << kNote << extraOpen(kOtherMentorsExtra, F::mentorId(), sast(2026, 3, 20, 14))
        << "That extra time is not offered by this mentor.";
    QTest::newRow("unknown extra time")
        << mentee << kNote
        << extraOpen(QStringLiteral("nope"), F::mentorId(), sast(2026, 3, 20, 14))
        << "That extra time is not offered by this mentor.";
    // The other mentor's slot is also on Tuesday at 10:00, so the date and time fit and ownership
    // is what fails.
    QTest::newRow("another mentor's weekly slot")
        << mentee << kNote << weeklyOpen(kOtherMentorsSlot, F::mentorId(), sast(2026, 3, 17, 10))
        << "Slot does not belong to this mentor.";
    QTest::newRow("slot not recurring")
        << mentee << kNote << weeklyOpen(kNotRecurringSlot, F::mentorId(), sast(2026, 3, 18, 10))
        << "That slot is not available.";
    QTest::newRow("slot blocked") << mentee << kNote
                                  << weeklyOpen(kBlockedSlot, F::mentorId(), sast(2026, 3, 26, 10))
                                  << "That slot is not available.";
    // 18 March is a Wednesday, the slot is on Tuesday.
    QTest::newRow("another weekday")
        << mentee << kNote << weeklyOpen(F::weeklySlotId(), F::mentorId(), sast(2026, 3, 18, 10))
        << "That date does not fall on the weekday of this slot.";
    // 24 March is a Tuesday, so the weekday rule passes and the cancelled date exception refuses.
    QTest::newRow("slot removed that date")
        << mentee << kNote << weeklyOpen(F::weeklySlotId(), F::mentorId(), sast(2026, 3, 24, 10))
        << "The mentor is not available at that time on that date.";
    // Starts exactly at kNow, which leaves no notice at all.
    QTest::newRow("today's slot") << mentee << kNote
                                  << weeklyOpen(
                                         F::weeklySlotId(), F::mentorId(), sast(2026, 3, 10, 10))
                                  << "Sessions must be requested at least 24 hours in advance.";
    // 12:30 to 13:30 overlaps the pending 12:00 to 13:00 of another mentee. A request that has not
    // been approved yet already holds its time.
    QTest::newRow("hour already requested")
        << mentee << kNote << extraOpen(kClashingExtra, F::mentorId(), sast(2026, 3, 19, 12, 30))
        << "That time slot was just booked. Please choose another.";
}

// Checks the text and kind of the refusal and that it left no trace: neither a half-made session
// nor a notification may remain.
void MockSessionsTest::requestRefusal()
{
    QFETCH(QString, userId);
    QFETCH(QString, note);
    QFETCH(OpenSlot, slot);
    QFETCH(QString, expected);

    Demo demo(bookingSet());
    if (!userId.isEmpty()) demo.repo.signInAs(userId);
    // A full copy, taken just before the request, to compare with afterwards.
    const FixtureSet before = demo.repo.data();

    const std::exception_ptr error = taskError(demo.repo.requestSession(note, slot));

    QCOMPARE(friendlyError(error), expected);
    // A missing sign-in has a kind of its own, so callers can tell "sign in first" from a rule
    // that signing in would not cure.
    QCOMPARE(failureKind(error),
        userId.isEmpty() ? QStringLiteral("AuthFailure") : QStringLiteral("RuleViolation"));
    QCOMPARE(demo.repo.data().sessions, before.sessions);
    QCOMPARE(demo.repo.data().notifications, before.notifications);
}

// The offset is counted from the instant exactly 24 hours before the start. A positive value puts
// the clock later and so shortens the notice.
void MockSessionsTest::requestNeedsFullDayNotice_data()
{
    QTest::addColumn<qint64>("microsAfterDayBefore");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exactly 24 h ahead") << qint64(0) << QString();
    // One microsecond is the smallest step of an Instant here, so this row and the one before it
    // pin the limit as "at least" and not "more than".
    QTest::newRow("a microsecond less")
        << qint64(1) << "Sessions must be requested at least 24 hours in advance.";
    QTest::newRow("a minute less")
        << Instant::kMicrosPerMinute << "Sessions must be requested at least 24 hours in advance.";
}

// Moves the clock instead of the booking, so that the extra time and the rest of the data stay the
// same in each row.
void MockSessionsTest::requestNeedsFullDayNotice()
{
    QFETCH(qint64, microsAfterDayBefore);
    QFETCH(QString, expected);
    Demo demo(bookingSet());
    const Instant start
        = Instant::fromUtc(2026, 3, 20, 12); // the extra time, 14:00 in South Africa
    // The start is 20 March 12:00 UTC, so offset 0 sets the clock to 19 March 12:00 UTC.
    demo.clock.set(start.addDays(-1).addMicros(microsAfterDayBefore));
    demo.repo.signInAs(F::menteeId());
    QCOMPARE(errorText(demo.repo.requestSession(kNote, extraOpen(kExtra, F::mentorId(), start))),
        expected);
}

// The rule under test treats bookings as half-open: two sessions clash when each starts before the
// other ends. Pending, confirmed and in-progress sessions hold their time; cancelled, completed
// and no-show ones have given it back.
void MockSessionsTest::requestMayTouchButNotOverlapMentorsBookings_data()
{
    QTest::addColumn<SessionStatus>("existingStatus");
    QTest::addColumn<bool>("sameMentor");
    // 660 stands for 11:00 to 12:00, which ends just as the existing booking begins and is
    // allowed. 661 stands for 11:01 to 12:01 and shares one minute, so it is refused.
    QTest::addColumn<int>("startMinute"); // of the requested hour, South African time of day
    QTest::addColumn<bool>("taken");

    // The existing booking runs from 12:00 to 13:00.
    QTest::newRow("ends as it begins") << SessionStatus::pending << true << 11 * 60 << false;
    QTest::newRow("overlaps its first minute")
        << SessionStatus::pending << true << 11 * 60 + 1 << true;
    QTest::newRow("starts as it ends") << SessionStatus::pending << true << 13 * 60 << false;
    // 779 stands for 12:59 to 13:59, which shares the last minute of the existing booking.
    QTest::newRow("overlaps its last minute")
        << SessionStatus::pending << true << 12 * 60 + 59 << true;
    QTest::newRow("same hour, confirmed") << SessionStatus::confirmed << true << 12 * 60 << true;
    QTest::newRow("same hour, in progress") << SessionStatus::inProgress << true << 12 * 60 << true;
    QTest::newRow("same hour, cancelled") << SessionStatus::cancelled << true << 12 * 60 << false;
    QTest::newRow("same hour, completed") << SessionStatus::completed << true << 12 * 60 << false;
    QTest::newRow("same hour, no-show") << SessionStatus::noShow << true << 12 * 60 << false;
    // The clash is looked for among the mentor's bookings. The mentee's own session with someone
    // else at the same hour does not prevent the request.
    QTest::newRow("the mentee's own booking with another mentor")
        << SessionStatus::confirmed << false << 12 * 60 << false;
}

// Builds an extra time and an existing booking from the row, then requests the extra time.
void MockSessionsTest::requestMayTouchButNotOverlapMentorsBookings()
{
    QFETCH(SessionStatus, existingStatus);
    QFETCH(bool, sameMentor);
    QFETCH(int, startMinute);
    QFETCH(bool, taken);

    // Starts from the plain people set because bookingSet brings a pending booking for this very
    // hour, which would refuse the rows that expect a free time.
    FixtureSet set = F::people();
    const QDate day(2026, 3, 19);
    const QString extraId = QStringLiteral("b2000000-0000-4000-7000-000000000010");
    // Splits minutes of the day into a clock time: 661 becomes 11:01, and one hour later 12:01.
    set.overrides << F::dateException(extraId, F::mentorId(), day,
        LocalTime(startMinute / 60, startMinute % 60),
        LocalTime(startMinute / 60 + 1, startMinute % 60), false);
    // Another mentee's booking of the mentor, or the mentee's own booking of another mentor.
    set.sessions << F::session(kOthersPending, existingStatus, sast(2026, 3, 19, 12),
        sameMentor ? F::mentorId() : F::otherMentorId(),
        sameMentor ? F::otherMenteeId() : F::menteeId(), kNow);
    // The set is moved in, so read later state through demo.repo and not through set.
    Demo demo(std::move(set));
    demo.repo.signInAs(F::menteeId());

    // Midnight in South Africa plus startMinute gives the same instant as the override's date and
    // start: 661 minutes after 00:00 is 11:01.
    const std::exception_ptr error = taskError(demo.repo.requestSession(
        kNote, extraOpen(extraId, F::mentorId(), sast(2026, 3, 19, 0).addMinutes(startMinute))));
    QCOMPARE(error ? friendlyError(error) : QString(),
        taken ? QStringLiteral("That time slot was just booked. Please choose another.")
              : QString());
    // The code the request page acts on: a taken time leaves the list.
    QCOMPARE(refusalOf(error), taken ? std::optional(Refusal::slotTaken) : std::nullopt);
}

// The date must be turned into South African time before its weekday is taken. Judged in UTC, the
// two rows would swap their results.
void MockSessionsTest::requestWeekdayJudgedInSouthAfrica_data()
{
    QTest::addColumn<int>("slotWeekday");
    QTest::addColumn<QString>("expected");
    // The open slot starts on Tuesday 17 March 22:30 UTC, already Wednesday 00:30 in South Africa.
    QTest::newRow("Wednesday slot") << 3 << QString();
    QTest::newRow("Tuesday slot") << 2 << "That date does not fall on the weekday of this slot.";
}

// Uses a slot just after midnight, where the UTC date and the South African date differ.
void MockSessionsTest::requestWeekdayJudgedInSouthAfrica()
{
    QFETCH(int, slotWeekday);
    QFETCH(QString, expected);
    FixtureSet set = F::people();
    const QString slotId = QStringLiteral("b1000000-0000-4000-7000-000000000010");
    // Starts at 00:30 local time, the same time of day as the requested instant, so the weekday
    // alone decides.
    set.slots << F::weeklySlot(
        slotId, F::mentorId(), slotWeekday, LocalTime(0, 30), LocalTime(1, 30));
    Demo demo(std::move(set));
    demo.repo.signInAs(F::menteeId());

    // Stays empty when the request is refused. The exception is caught here instead of through
    // errorText because an accepted row also has to look at the view.
    std::optional<SessionView> view;
    QString error;
    try {
        view = runTask(demo.repo.requestSession(
            kNote, weeklyOpen(slotId, F::mentorId(), Instant::fromUtc(2026, 3, 17, 22, 30))));
    } catch (...) {
        error = friendlyError(std::current_exception());
    }
    QCOMPARE(error, expected);
    // Wednesday 00:30 in South Africa has to be turned back into Tuesday 22:30 UTC; losing the
    // date change on the way would move the session by a day.
    if (view)
        QCOMPARE(view->session.scheduledAt,
            std::optional<Instant>(Instant::fromUtc(2026, 3, 17, 22, 30)));
}

// The limits are 10 and 300, both included, and the note is measured as given, without trimming.
void MockSessionsTest::requestNoteLength_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("expected");
    const QString tooShort = QStringLiteral(
        "Please add a note of at least 10 characters describing what you want to discuss.");
    QTest::newRow("10") << repeated(10) << QString();
    QTest::newRow("9") << repeated(9) << tooShort;
    // Three blanks, three letters and four blanks make ten characters, just enough.
    QTest::newRow("blanks count as given") << QStringLiteral("   abc    ") << QString();
    QTest::newRow("300") << repeated(300) << QString();
    QTest::newRow("301") << repeated(301) << "Note must be 300 characters or fewer.";
    // Lengths count UTF-16 code units: 150 emoji are 300 units, 151 are 302.
    QTest::newRow("150 emoji") << QString::fromUtf8("😀").repeated(150) << QString();
    // 302 units are too many although a reader sees 151 characters, because each of these emoji
    // takes a surrogate pair.
    QTest::newRow("151 emoji") << QString::fromUtf8("😀").repeated(151)
                               << "Note must be 300 characters or fewer.";
}

// Asks for an extra time that is free and well ahead, so only the note can cause a refusal.
void MockSessionsTest::requestNoteLength()
{
    QFETCH(QString, note);
    QFETCH(QString, expected);
    Demo demo(bookingSet());
    demo.repo.signInAs(F::menteeId());
    QCOMPARE(errorText(demo.repo.requestSession(
                 note, extraOpen(kExtra, F::mentorId(), sast(2026, 3, 20, 14)))),
        expected);
}

// Shows that the limit is one pending request for a mentee and a mentor, and that the mentor's
// answer frees the pair again.
void MockSessionsTest::secondPendingRequestRefusedUntilDeclined()
{
    Demo demo(bookingSet());
    demo.repo.signInAs(F::menteeId());
    const SessionView first = runTask(demo.repo.requestSession(
        kNote, weeklyOpen(F::weeklySlotId(), F::mentorId(), sast(2026, 3, 17, 10))));
    // Another day and another kind of time than the first request, so no time clash can explain
    // the refusal.
    const OpenSlot friday = extraOpen(kExtra, F::mentorId(), sast(2026, 3, 20, 14));
    QCOMPARE(errorText(demo.repo.requestSession(kNote, friday)),
        QStringLiteral("You already have a pending request with this mentor."));

    // Declining is the mentor's right, so the user has to change for this call and change back
    // afterwards.
    demo.repo.signInAs(F::mentorId());
    // The empty reason is allowed. Declining sets the session to cancelled, which no longer counts
    // as pending.
    runTask(demo.repo.declineSession(first.session.id, QString()));
    demo.repo.signInAs(F::menteeId());

    const SessionView second = runTask(demo.repo.requestSession(kNote, friday));
    QCOMPARE(second.session.status, SessionStatus::pending);
    QCOMPARE(second.session.scheduledAt, std::optional<Instant>(Instant::fromUtc(2026, 3, 20, 12)));
}

// The counter has to pass 9 for this check to mean anything: up to there, decimal and hexadecimal
// digits look the same.
void MockSessionsTest::roomIsLastEightHexDigitsOfId()
{
    FixtureSet set = bookingSet();
    // Scheduled at kNow, so the join window is open for the calls below.
    set.sessions << F::session(
        F::sessionIdFor(SessionStatus::inProgress), SessionStatus::inProgress, kNow);
    Demo demo(std::move(set));
    demo.repo.signInAs(F::menteeId());
    // Eleven call tokens move the shared counter to 11, so the request draws 12 = "c".
    for (int i = 0; i < 11; ++i)
        runTask(demo.repo.joinCall(F::sessionIdFor(SessionStatus::inProgress)));

    // Draw 12 is written as c and padded with zeros. A decimal number would give a room ending in
    // 12.
    const SessionView view = runTask(
        demo.repo.requestSession(kNote, extraOpen(kExtra, F::mentorId(), sast(2026, 3, 20, 14))));
    QCOMPARE(view.session.id, QStringLiteral("c9000000-0000-4000-9000-00000000000c"));
    QCOMPARE(view.session.jitsiRoomId, std::optional<QString>(QStringLiteral("tandrel-0000000c")));
}

// --- reading sessions --------------------------------------------------------------------

void MockSessionsTest::mySessionsNewestFirstAndFiltered()
{
    // Checks three things on one list: the order by creation time, the restriction to the caller's
    // own sessions and the status filter.
    FixtureSet set = F::withSessionsInEachStatus(kNow);
    // Without a creation time a session counts as created now, so it comes first.
    Session undated = F::session(QStringLiteral("c1000000-0000-4000-7000-000000000050"),
        SessionStatus::confirmed, kNow.addDays(6));
    set.sessions.prepend(undated);
    // Belongs to the other mentee. It is missing from the lists below although its mentor is the
    // same.
    set.sessions << F::session(QStringLiteral("c1000000-0000-4000-7000-000000000051"),
        SessionStatus::pending, kNow.addDays(3), F::mentorId(), F::otherMenteeId(), kNow);
    Demo demo(std::move(set));
    demo.repo.signInAs(F::menteeId());

    // Ids are collected in the order given, so the comparison checks order and content together.
    QStringList ids;
    for (const SessionView &v : runTask(demo.repo.mySessions(std::nullopt)))
        ids << v.session.id;
    QCOMPARE(ids,
        QStringList({ undated.id, F::sessionIdFor(SessionStatus::pending),
            F::sessionIdFor(SessionStatus::confirmed), F::sessionIdFor(SessionStatus::inProgress),
            F::sessionIdFor(SessionStatus::completed), F::sessionIdFor(SessionStatus::cancelled),
            F::sessionIdFor(SessionStatus::noShow) }));

    ids.clear();
    // The filter must keep the order of the full list; the undated confirmed session still comes
    // first.
    const QSet<SessionStatus> upcoming { SessionStatus::confirmed, SessionStatus::inProgress };
    for (const SessionView &v : runTask(demo.repo.mySessions(upcoming)))
        ids << v.session.id;
    QCOMPARE(ids,
        QStringList({ undated.id, F::sessionIdFor(SessionStatus::confirmed),
            F::sessionIdFor(SessionStatus::inProgress) }));

    // An empty set asks for no status and gives nothing, while std::nullopt means no filter.
    // Treating the two alike would show the whole list here.
    QVERIFY(runTask(demo.repo.mySessions(QSet<SessionStatus> {})).isEmpty());
}

// The empty scenario answers a list before it looks at the sign-in, so even a signed-out caller
// gets an empty list and no error.
void MockSessionsTest::mySessionsNeedsSignInExceptInEmptyScenario()
{
    Demo normal(F::withSessionsInEachStatus(kNow));
    // The same data and the same call in the normal scenario are refused, so the scenario makes
    // the difference.
    QCOMPARE(errorText(normal.repo.mySessions(std::nullopt)), kSignIn);

    Demo empty(F::withSessionsInEachStatus(kNow), MockScenario::empty);
    QVERIFY(runTask(empty.repo.mySessions(std::nullopt)).isEmpty());
    // Signing in does not bring the sessions back; the list stays empty.
    empty.repo.signInAs(F::menteeId());
    QVERIFY(runTask(empty.repo.mySessions(std::nullopt)).isEmpty());
    // Single reads still see the full data set.
    QCOMPARE(runTask(empty.repo.getSession(F::sessionIdFor(SessionStatus::pending))).session.status,
        SessionStatus::pending);
}

// Participants and administrators may read a session. Other signed-in users get the answer for an
// unknown id, so they do not learn that the session exists.
void MockSessionsTest::getSessionForParticipantsAndAdminsOnly_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("sessionId");
    QTest::addColumn<QString>("expected");
    const QString confirmed = F::sessionIdFor(SessionStatus::confirmed);
    QTest::newRow("mentee") << F::menteeId() << confirmed << QString();
    QTest::newRow("mentor") << F::mentorId() << confirmed << QString();
    QTest::newRow("administrator") << F::adminId() << confirmed << QString();
    QTest::newRow("another mentee") << F::otherMenteeId() << confirmed << kNotFound;
    QTest::newRow("another mentor") << F::otherMentorId() << confirmed << kNotFound;
    QTest::newRow("unknown session")
        << F::menteeId() << QStringLiteral("c1000000-0000-4000-7000-000000000999") << kNotFound;
    QTest::newRow("signed out") << QString() << confirmed << kSignIn;
}

// The result is reduced to its error text; an empty expected text means that the session was
// returned.
void MockSessionsTest::getSessionForParticipantsAndAdminsOnly()
{
    QFETCH(QString, userId);
    QFETCH(QString, sessionId);
    QFETCH(QString, expected);
    Demo demo(chatSet());
    if (!userId.isEmpty()) demo.repo.signInAs(userId);
    QCOMPARE(errorText(demo.repo.getSession(sessionId)), expected);
}

// --- lifecycle ---------------------------------------------------------------------------

void MockSessionsTest::approveConfirmsAndNotifiesMentee()
{
    // Approval moves a pending session to confirmed and tells the mentee.
    Demo demo(F::withSessionsInEachStatus(kNow));
    demo.repo.signInAs(F::mentorId());
    // Moves the clock away from kNow so that updatedAt must come from the moment of approval and
    // not from the fixture.
    demo.clock.advanceSecs(30);
    const QString id = F::sessionIdFor(SessionStatus::pending);

    const SessionView view = runTask(demo.repo.approveSession(id));

    QCOMPARE(view.session.status, SessionStatus::confirmed);
    QCOMPARE(view.session.updatedAt, std::optional<Instant>(kNow.addSecs(30)));
    QCOMPARE(sessionIn(demo.repo, id), view.session);
    // The fixture starts without notifications, so one entry means that the approval made exactly
    // one.
    const auto toMentee = notificationsOf(demo.repo, F::menteeId());
    QCOMPARE(toMentee.size(), 1);
    QCOMPARE(toMentee[0].type, NotificationType::sessionConfirmed);
    QCOMPARE(toMentee[0].message,
        QStringLiteral("Your session with Thandi Mokoena has been confirmed!"));
    // The person who acts is not told about their own action.
    QVERIFY(notificationsOf(demo.repo, F::mentorId()).isEmpty());
}

// The length is checked on the reason as given, and trimming comes after that. A reason that is
// blank after trimming is stored as none, not as an empty string.
void MockSessionsTest::declineStoresTrimmedReasonOrNone_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("stored"); // null: no reason stored
    QTest::newRow("trimmed") << QStringLiteral("  Not this week, sorry.  ")
                             << QStringLiteral("Not this week, sorry.");
    QTest::newRow("only blanks") << QStringLiteral(" \t  ") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("300 characters") << repeated(300) << repeated(300);
    // 1 + 298 + 1 characters make 300, just within the limit, of which 298 remain after trimming.
    QTest::newRow("300 with blanks around counts as given")
        << QStringLiteral(" ") + repeated(298) + QStringLiteral(" ") << repeated(298);
}

// Runs one decline by the mentor and checks the stored reason and the mentee's notification.
void MockSessionsTest::declineStoresTrimmedReasonOrNone()
{
    QFETCH(QString, reason);
    QFETCH(QString, stored);
    Demo demo(F::withSessionsInEachStatus(kNow));
    demo.repo.signInAs(F::mentorId());
    const QString id = F::sessionIdFor(SessionStatus::pending);

    const SessionView view = runTask(demo.repo.declineSession(id, reason));

    // There is no status of its own for a declined request. It becomes cancelled, and the type of
    // the notification tells the two apart.
    QCOMPARE(view.session.status, SessionStatus::cancelled);
    // A null string in the row stands for std::nullopt. isNull() is used because an empty but
    // non-null string would be a stored reason.
    QCOMPARE(view.session.declineReason,
        stored.isNull() ? std::nullopt : std::optional<QString>(stored));
    QCOMPARE(view.session.updatedAt, std::optional<Instant>(kNow));
    QCOMPARE(sessionIn(demo.repo, id), view.session);
    const auto toMentee = notificationsOf(demo.repo, F::menteeId());
    QCOMPARE(toMentee.size(), 1);
    QCOMPARE(toMentee[0].type, NotificationType::sessionDeclined);
    QCOMPARE(toMentee[0].message,
        QStringLiteral("Your session request with Thandi Mokoena was not accepted."));
}

// Either participant may cancel, and a pending request can be cancelled just like a confirmed
// session.
void MockSessionsTest::cancelNotifiesTheOtherParticipant_data()
{
    QTest::addColumn<bool>("byMentor");
    QTest::addColumn<SessionStatus>("status");
    QTest::newRow("mentee cancels a request") << false << SessionStatus::pending;
    QTest::newRow("mentee cancels a confirmed session") << false << SessionStatus::confirmed;
    QTest::newRow("mentor cancels a confirmed session") << true << SessionStatus::confirmed;
    QTest::newRow("mentor cancels a request") << true << SessionStatus::pending;
}

// The rule is the same in both directions, so the row only says which side acts.
void MockSessionsTest::cancelNotifiesTheOtherParticipant()
{
    QFETCH(bool, byMentor);
    QFETCH(SessionStatus, status);
    Demo demo(F::withSessionsInEachStatus(kNow));
    const QString actor = byMentor ? F::mentorId() : F::menteeId();
    const QString other = byMentor ? F::menteeId() : F::mentorId();
    demo.repo.signInAs(actor);

    const SessionView view = runTask(demo.repo.cancelSession(F::sessionIdFor(status)));

    QCOMPARE(view.session.status, SessionStatus::cancelled);
    // A cancel stores no reason, even when the mentor cancels a pending request; a reason can come
    // in through declineSession.
    QCOMPARE(view.session.declineReason, std::nullopt);
    QVERIFY(notificationsOf(demo.repo, actor).isEmpty());
    const auto toOther = notificationsOf(demo.repo, other);
    QCOMPARE(toOther.size(), 1);
    QCOMPARE(toOther[0].type, NotificationType::sessionCancelled);
    QCOMPARE(toOther[0].message, QStringLiteral("Your session has been cancelled"));
}

// Either participant can play this role; the mentee does here, without the mentor being asked.
void MockSessionsTest::endCompletesSessionInProgress()
{
    Demo demo(F::withSessionsInEachStatus(kNow));
    demo.repo.signInAs(F::menteeId());
    // 45 minutes later, so the recorded end is the moment of the call and not the planned end
    // after 60 minutes.
    demo.clock.advanceSecs(45 * 60);
    const SessionView view
        = runTask(demo.repo.endSession(F::sessionIdFor(SessionStatus::inProgress)));
    QCOMPARE(view.session.status, SessionStatus::completed);
    QCOMPARE(view.session.endedAt, std::optional<Instant>(kNow.addSecs(45 * 60)));
    QCOMPARE(view.session.updatedAt, view.session.endedAt);
    // Ending is silent, unlike approving, declining and cancelling, which notify someone.
    QVERIFY(demo.repo.data().notifications.isEmpty());
}

// Which statuses allow a step: approve, decline and cancel start from pending, and cancel also
// from confirmed; end needs a session in progress. The message quotes the status in its underscore
// form, such as in_progress.
void MockSessionsTest::stepRefusedInWrongStatus_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<QString>("expected");
    QTest::newRow("approve confirmed") << "approve" << SessionStatus::confirmed
                                       << "Cannot approve a session with status \"confirmed\".";
    QTest::newRow("approve in progress") << "approve" << SessionStatus::inProgress
                                         << "Cannot approve a session with status \"in_progress\".";
    QTest::newRow("decline completed") << "decline" << SessionStatus::completed
                                       << "Cannot decline a session with status \"completed\".";
    QTest::newRow("decline cancelled") << "decline" << SessionStatus::cancelled
                                       << "Cannot decline a session with status \"cancelled\".";
    QTest::newRow("cancel in progress") << "cancel" << SessionStatus::inProgress
                                        << "Cannot cancel a session with status \"in_progress\".";
    QTest::newRow("cancel no-show")
        << "cancel" << SessionStatus::noShow << "Cannot cancel a session with status \"no_show\".";
    QTest::newRow("cancel cancelled") << "cancel" << SessionStatus::cancelled
                                      << "Cannot cancel a session with status \"cancelled\".";
    // A confirmed session becomes in progress through the first join, so without a join there is
    // nothing to end.
    QTest::newRow("end confirmed nobody joined")
        << "end" << SessionStatus::confirmed << "Session is not in progress.";
    QTest::newRow("end completed")
        << "end" << SessionStatus::completed << "Session is not in progress.";
    // A request has to be approved before anyone can join its call.
    QTest::newRow("join pending") << "join" << SessionStatus::pending
                                  << "Cannot join a session with status \"pending\".";
    QTest::newRow("join completed")
        << "join" << SessionStatus::completed << "Cannot join a session with status \"completed\".";
    QTest::newRow("join no-show") << "join" << SessionStatus::noShow
                                  << "Cannot join a session with status \"no_show\".";
}

// Signs in someone who would be allowed to take the step, so the status is what refuses it.
void MockSessionsTest::stepRefusedInWrongStatus()
{
    QFETCH(QString, verb);
    QFETCH(SessionStatus, status);
    QFETCH(QString, expected);
    Demo demo(F::withSessionsInEachStatus(kNow));
    // Approving and declining are reserved for mentors. A mentee would be refused for the role
    // first, and the status message would not show.
    const bool mentorsAnswer = verb == QLatin1String("approve") || verb == QLatin1String("decline");
    demo.repo.signInAs(mentorsAnswer ? F::mentorId() : F::menteeId());
    const FixtureSet before = demo.repo.data();

    const std::exception_ptr error = runStep(demo.repo, verb, F::sessionIdFor(status));

    QCOMPARE(friendlyError(error), expected);
    QCOMPARE(failureKind(error), QStringLiteral("RuleViolation"));
    // The refused step must leave the sessions exactly as they were, including updatedAt.
    QCOMPARE(demo.repo.data().sessions, before.sessions);
    QVERIFY(demo.repo.data().notifications.isEmpty());
}

// Covers who may take a step and the order of the checks: first the role, then the length of the
// reason, then the look-up of the session.
void MockSessionsTest::stepRefusedForWrongPerson_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("sessionId");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("expected");
    const QString pending = F::sessionIdFor(SessionStatus::pending);
    const QString running = F::sessionIdFor(SessionStatus::inProgress);
    const QString unknown = QStringLiteral("c1000000-0000-4000-7000-000000000999");
    const QString tooLong = QStringLiteral("The reason must be 300 characters or fewer.");

    QTest::newRow("mentee approves") << "approve" << F::menteeId() << pending << QString()
                                     << "Only mentors can approve session requests.";
    QTest::newRow("admin declines") << "decline" << F::adminId() << pending << QString()
                                    << "Only mentors can decline session requests.";
    // Has the right role but is not this session's mentor. The answer is the same as for an
    // unknown id.
    QTest::newRow("another mentor approves")
        << "approve" << F::otherMentorId() << pending << QString() << kNotFound;
    QTest::newRow("another mentor declines")
        << "decline" << F::otherMentorId() << pending << QString() << kNotFound;
    QTest::newRow("approve unknown")
        << "approve" << F::mentorId() << unknown << QString() << kNotFound;
    // Breaks two rules, an unknown session and a reason that is too long. The length is reported,
    // so it is checked before the look-up.
    QTest::newRow("301 reason before look-up")
        << "decline" << F::mentorId() << unknown << repeated(301) << tooLong;
    // Trimming would leave nothing of these blanks, yet the reason is refused because it is
    // measured before trimming.
    QTest::newRow("301 reason of blanks")
        << "decline" << F::mentorId() << pending << repeated(301, QLatin1Char(' ')) << tooLong;
    QTest::newRow("role before reason") << "decline" << F::menteeId() << pending << repeated(301)
                                        << "Only mentors can decline session requests.";
    QTest::newRow("outsider cancels")
        << "cancel" << F::otherMenteeId() << pending << QString() << kNotFound;
    // Administrators can read this session but have no part in it, so for cancelling and joining
    // it counts as not found.
    QTest::newRow("admin cancels") << "cancel" << F::adminId() << pending << QString() << kNotFound;
    QTest::newRow("outsider ends")
        << "end" << F::otherMenteeId() << running << QString() << kNotFound;
    QTest::newRow("admin joins") << "join" << F::adminId() << running << QString() << kNotFound;
    QTest::newRow("signed out cancels") << "cancel" << QString() << pending << QString() << kSignIn;
}

// The statuses in these rows would allow the step; the caller or the input is at fault.
void MockSessionsTest::stepRefusedForWrongPerson()
{
    QFETCH(QString, verb);
    QFETCH(QString, userId);
    QFETCH(QString, sessionId);
    QFETCH(QString, reason);
    QFETCH(QString, expected);
    Demo demo(F::withSessionsInEachStatus(kNow));
    if (!userId.isEmpty()) demo.repo.signInAs(userId);
    const FixtureSet before = demo.repo.data();

    QCOMPARE(friendlyError(runStep(demo.repo, verb, sessionId, reason)), expected);
    QCOMPARE(demo.repo.data().sessions, before.sessions);
    QVERIFY(demo.repo.data().notifications.isEmpty());
}

// --- calls -------------------------------------------------------------------------------

void MockSessionsTest::joinCallWindow_data()
{
    // The window runs from 10 minutes before the start to 60 minutes after it, with both end
    // instants included.
    QTest::addColumn<qint64>("microsFromStart");
    QTest::addColumn<QString>("expected");
    const qint64 minute = Instant::kMicrosPerMinute;
    const QString closed = QStringLiteral("The join window for this session has passed.");
    QTest::newRow("10 min before") << -10 * minute << QString();
    QTest::newRow("at the start") << qint64(0) << QString();
    QTest::newRow("at the end instant") << 60 * minute << QString();
    // One microsecond past the inclusive end, so the limit is exact and not rounded to the minute.
    QTest::newRow("a microsecond after the end") << 60 * minute + 1 << closed;
    QTest::newRow("an hour after the end") << 120 * minute << closed;
    QTest::newRow("11 min before")
        << -11 * minute << "Session starts in 11 minutes. You can join 10 minutes before.";
    // The minutes round up from the exact time left, never showing less than remains.
    QTest::newRow("a microsecond too early")
        << -10 * minute - 1 << "Session starts in 11 minutes. You can join 10 minutes before.";
    // 11 minutes and 30 seconds would round to 12 in several ways, but half a second over 11
    // minutes does so only when rounding up.
    QTest::newRow("11 min and half a second before") << -11 * minute
            - 500'000 << "Session starts in 12 minutes. You can join 10 minutes before.";
    // Long waits stay in minutes; they are not turned into hours.
    QTest::newRow("2 h before") << -120 * minute
                                << "Session starts in 120 minutes. You can join 10 minutes before.";
}

// The first join does more than hand out credentials: it turns the confirmed session into one in
// progress and records when the caller came in.
void MockSessionsTest::joinCallWindow()
{
    QFETCH(qint64, microsFromStart);
    QFETCH(QString, expected);
    Demo demo(F::withSessionsInEachStatus(kNow));
    const QString id = F::sessionIdFor(SessionStatus::confirmed);
    // Copied before the join, so the window is measured from the planned start of the fixture.
    const Instant start = *sessionIn(demo.repo, id).scheduledAt;
    demo.clock.set(start.addMicros(microsFromStart));
    demo.repo.signInAs(F::mentorId());
    // A copy and not a reference, because the same stored session may change during the call.
    const Session before = sessionIn(demo.repo, id);

    std::optional<CallCredentials> credentials;
    QString error;
    try {
        credentials = runTask(demo.repo.joinCall(id));
    } catch (...) {
        error = friendlyError(std::current_exception());
    }

    QCOMPARE(error, expected);
    // A refused join must not mark anyone as joined or change the status.
    if (!expected.isEmpty()) {
        QCOMPARE(sessionIn(demo.repo, id), before);
        return;
    }
    const Instant now = demo.clock.now();
    QCOMPARE(credentials->session.session.status, SessionStatus::inProgress);
    QCOMPARE(credentials->session.session.mentorJoinedAt, std::optional<Instant>(now));
    // The mentor joined alone. The mentee's time stays empty until they join themselves.
    QCOMPARE(credentials->session.session.menteeJoinedAt, std::nullopt);
    QCOMPARE(credentials->session.session.updatedAt, std::optional<Instant>(now));
    QCOMPARE(sessionIn(demo.repo, id), credentials->session.session);
    // The room in the credentials is the stored room id behind the prefix "mock-app/".
    QCOMPARE(credentials->room, QStringLiteral("mock-app/") + *before.jitsiRoomId);
    QCOMPARE(credentials->domain, MockTandrelRepository::meetingHost());
    // The first draw of a fresh counter.
    QCOMPARE(credentials->token, QStringLiteral("mock-call-token-1"));
}

// The window has the same limits as for joinCall, but here a closed window or a wrong status gives
// canJoin false instead of an error.
void MockSessionsTest::joinInfoWindow_data()
{
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<bool>("hasStart");
    QTest::addColumn<qint64>("microsFromStart");
    QTest::addColumn<bool>("canJoin");
    const qint64 minute = Instant::kMicrosPerMinute;
    QTest::newRow("opening instant") << SessionStatus::confirmed << true << -10 * minute << true;
    QTest::newRow("just before opening")
        << SessionStatus::confirmed << true << -10 * minute - 1 << false;
    QTest::newRow("closing instant") << SessionStatus::confirmed << true << 60 * minute << true;
    QTest::newRow("just after closing")
        << SessionStatus::confirmed << true << 60 * minute + 1 << false;
    QTest::newRow("in progress") << SessionStatus::inProgress << true << 30 * minute << true;
    // Time alone is not enough: the session also has to be confirmed or in progress.
    QTest::newRow("pending inside the window")
        << SessionStatus::pending << true << qint64(0) << false;
    QTest::newRow("completed inside the window")
        << SessionStatus::completed << true << qint64(0) << false;
    // Without a start there is no window to miss, so the status alone decides. The offset in such
    // a row has no effect.
    QTest::newRow("confirmed without a start")
        << SessionStatus::confirmed << false << qint64(0) << true;
    QTest::newRow("cancelled without a start")
        << SessionStatus::cancelled << false << qint64(0) << false;
}

// Builds one session from the row and asks about it as the mentee.
void MockSessionsTest::joinInfoWindow()
{
    QFETCH(SessionStatus, status);
    QFETCH(bool, hasStart);
    QFETCH(qint64, microsFromStart);
    QFETCH(bool, canJoin);
    const Instant start = kNow.addDays(1);
    const QString id = QStringLiteral("c1000000-0000-4000-7000-000000000060");
    FixtureSet set = F::people();
    // Without a start the session gets std::nullopt, and the window limits in the answer then have
    // to be empty too.
    set.sessions << F::session(id, status, hasStart ? std::optional<Instant>(start) : std::nullopt);
    Demo demo(std::move(set));
    demo.clock.set(start.addMicros(microsFromStart));
    demo.repo.signInAs(F::menteeId());

    const JoinInfo info = runTask(demo.repo.joinInfo(id));

    QCOMPARE(info.roomId, *sessionIn(demo.repo, id).jitsiRoomId);
    QCOMPARE(info.canJoin, canJoin);
    // The limits are reported whatever canJoin says, so a page can show when the window opens.
    QCOMPARE(info.opensAt, hasStart ? std::optional<Instant>(start.addMinutes(-10)) : std::nullopt);
    QCOMPARE(info.closesAt, hasStart ? std::optional<Instant>(start.addMinutes(60)) : std::nullopt);
    QCOMPARE(sessionIn(demo.repo, id).status, status); // looking changes nothing
}

// Both the query and the join itself must refuse a session without a room.
void MockSessionsTest::sessionWithoutRoomCannotBeJoined()
{
    FixtureSet set = F::withSessionsInEachStatus(kNow);
    const QString id = F::sessionIdFor(SessionStatus::inProgress);
    // Changes the fixture before it goes into the repository. The loop takes the sessions by
    // reference; a copy would leave the room in place.
    for (Session &s : set.sessions)
        if (s.id == id) s.jitsiRoomId.reset();
    Demo demo(std::move(set));
    demo.repo.signInAs(F::menteeId());
    const Session before = sessionIn(demo.repo, id);

    // The session is in progress and would otherwise be open to join, so the missing room is the
    // reason.
    const std::exception_ptr info = taskError(demo.repo.joinInfo(id));
    QCOMPARE(friendlyError(info), QStringLiteral("This session has no call room yet."));
    QCOMPARE(failureKind(info), QStringLiteral("RuleViolation"));
    // Credentials without a room would put every such call in the one room "mock-app/".
    QCOMPARE(
        errorText(demo.repo.joinCall(id)), QStringLiteral("This session has no call room yet."));
    QCOMPARE(sessionIn(demo.repo, id), before);
}

// Someone who drops out and comes back must not overwrite the time they first joined.
void MockSessionsTest::repeatedJoinsKeepFirstJoinTimes()
{
    Demo demo(F::withSessionsInEachStatus(kNow));
    const QString id = F::sessionIdFor(SessionStatus::confirmed);
    const Instant start = *sessionIn(demo.repo, id).scheduledAt;
    demo.clock.set(start.addMinutes(-5));
    demo.repo.signInAs(F::mentorId());
    runTask(demo.repo.joinCall(id));
    // Four minutes after the first join, so an overwritten time would show.
    demo.clock.set(start.addMinutes(-1));
    const CallCredentials again = runTask(demo.repo.joinCall(id));
    QCOMPARE(again.session.session.mentorJoinedAt, std::optional<Instant>(start.addMinutes(-5)));
    // The second join changes nothing in the stored session, so updatedAt stays at the first one
    // too.
    QCOMPARE(again.session.session.updatedAt, std::optional<Instant>(start.addMinutes(-5)));

    demo.clock.set(start.addMinutes(2));
    // The other participant now joins for the first time. Their own time is recorded and the
    // mentor's is kept.
    demo.repo.signInAs(F::menteeId());
    const CallCredentials mentee = runTask(demo.repo.joinCall(id));
    QCOMPARE(mentee.session.session.status, SessionStatus::inProgress);
    QCOMPARE(mentee.session.session.mentorJoinedAt, std::optional<Instant>(start.addMinutes(-5)));
    QCOMPARE(mentee.session.session.menteeJoinedAt, std::optional<Instant>(start.addMinutes(2)));
}

// Call tokens and message ids share one counter. Here the draws are token 1, token 2, message 3,
// token 4 and message 5.
void MockSessionsTest::callTokensAdvanceTheIdCounter()
{
    Demo demo(F::withSessionsInEachStatus(kNow));
    const QString id = F::sessionIdFor(SessionStatus::inProgress);
    demo.repo.signInAs(F::menteeId());
    QCOMPARE(runTask(demo.repo.joinCall(id)).token, QStringLiteral("mock-call-token-1"));
    QCOMPARE(runTask(demo.repo.joinCall(id)).token, QStringLiteral("mock-call-token-2"));
    const Message sent = runTask(demo.repo.sendMessage(id, QStringLiteral("Can you hear me?")));
    // A message id that ends in 3 shows that the two tokens before it used up 1 and 2.
    QCOMPARE(sent.id, QStringLiteral("e9000000-0000-4000-9000-000000000003"));
    QCOMPARE(runTask(demo.repo.joinCall(id)).token, QStringLiteral("mock-call-token-4"));
    // A refused join draws nothing.
    demo.clock.set(kNow.addDays(1));
    QCOMPARE(errorText(demo.repo.joinCall(id)),
        QStringLiteral("The join window for this session has passed."));
    // Chat follows the status and not the join window: a day later the session is still in
    // progress, so writing is allowed. The id ends in 5 and not 6 because the refused join took no
    // number.
    QCOMPARE(runTask(demo.repo.sendMessage(id, QStringLiteral("Still there?"))).id,
        QStringLiteral("e9000000-0000-4000-9000-000000000005"));
}

// --- chat --------------------------------------------------------------------------------

void MockSessionsTest::adminReadsChatButCannotWriteOrMarkRead()
{
    // Administrators may read the chat but are not a participant in it, so nothing may be recorded
    // in their name.
    Demo demo(chatSet());
    const QString id = F::sessionIdFor(SessionStatus::confirmed);
    demo.repo.signInAs(F::adminId());

    const SessionView view = runTask(demo.repo.getSession(id));
    // The chat holds two messages, yet the view shows neither a last message nor an unread count.
    // These fields are filled from the point of view of a participant.
    QCOMPARE(view.lastMessage, std::nullopt);
    QCOMPARE(view.unreadMessages, 0);
    QCOMPARE(view.myFeedback, std::nullopt);

    QStringList bodies;
    for (const Message &m : runTask(demo.repo.messages(id)))
        bodies << m.body;
    // Oldest first, the reverse of the order in which chatSet stores them.
    QCOMPARE(bodies,
        QStringList(
            { QStringLiteral("Looking forward to it"), QStringLiteral("See you on Thursday") }));

    const std::exception_ptr send
        = taskError(demo.repo.sendMessage(id, QStringLiteral("Hello from the admin")));
    // The session is confirmed, but an administrator gets the same text as for a closed chat.
    QCOMPARE(friendlyError(send), kMessagesClosed);
    QCOMPARE(failureKind(send), QStringLiteral("RuleViolation"));
    // For marking as read, in contrast, the administrator counts as an outsider.
    QCOMPARE(errorText(demo.repo.markSessionRead(id)), kNotFound);
    QCOMPARE(demo.repo.data().messages.size(), 2);
    QVERIFY(demo.repo.data().readMarks.isEmpty());
}

// Reading, writing and marking are all closed to a mentee who has no part in the session.
void MockSessionsTest::outsiderCannotReadChat()
{
    Demo demo(chatSet());
    const QString id = F::sessionIdFor(SessionStatus::confirmed);
    QCOMPARE(errorText(demo.repo.messages(id)), kSignIn);
    demo.repo.signInAs(F::otherMenteeId());
    QCOMPARE(errorText(demo.repo.messages(id)), kNotFound);
    // The outsider is told that the session is not found, not that messages are closed, so nothing
    // about its status leaks.
    QCOMPARE(errorText(demo.repo.sendMessage(id, QStringLiteral("hi"))), kNotFound);
    QCOMPARE(errorText(demo.repo.markSessionRead(id)), kNotFound);
}

// A body has 1 to 2000 UTF-16 units and is not trimmed, so blanks alone are a valid message.
void MockSessionsTest::messageBodyLength_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    const QString refused = QStringLiteral("A message must be between 1 and 2000 characters.");
    QTest::newRow("2000") << repeated(2000) << QString();
    QTest::newRow("2001") << repeated(2001) << refused;
    QTest::newRow("empty") << QString() << refused;
    QTest::newRow("only blanks, kept as sent") << QStringLiteral("   ") << QString();
    QTest::newRow("1000 emoji are 2000 units")
        << QString::fromUtf8("😀").repeated(1000) << QString();
    // 2002 units, because each of these emoji takes two.
    QTest::newRow("1001 emoji") << QString::fromUtf8("😀").repeated(1001) << refused;
}

// Catches the exception itself because an accepted row compares the message that was sent.
void MockSessionsTest::messageBodyLength()
{
    QFETCH(QString, body);
    QFETCH(QString, expected);
    Demo demo(chatSet());
    const QString id = F::sessionIdFor(SessionStatus::confirmed);
    demo.repo.signInAs(F::menteeId());
    // Gives the new message a later time than both fixture messages and lets the expected time be
    // told from kNow.
    demo.clock.advanceSecs(10);

    std::optional<Message> sent;
    QString error;
    try {
        sent = runTask(demo.repo.sendMessage(id, body));
    } catch (...) {
        error = friendlyError(std::current_exception());
    }
    QCOMPARE(error, expected);
    if (!sent) {
        // Still the two messages of chatSet: a refused body is not stored.
        QCOMPARE(demo.repo.data().messages.size(), 2);
        return;
    }
    // Brace order matters here: id, session, sender, body, time. The body must come back
    // unchanged, blanks included.
    QCOMPARE(*sent,
        (Message { QStringLiteral("e9000000-0000-4000-9000-000000000001"), id, F::menteeId(), body,
            kNow.addSecs(10) }));
    // The list runs from oldest to newest, so the new message stands at its end.
    QCOMPARE(runTask(demo.repo.messages(id)).last(), *sent);
}

// Only two statuses leave the chat open. Before approval and after the end of a session it can be
// read but not written to.
void MockSessionsTest::messagesOnlyWhileConfirmedOrInProgress_data()
{
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<QString>("expected");
    QTest::newRow("confirmed") << SessionStatus::confirmed << QString();
    QTest::newRow("in progress") << SessionStatus::inProgress << QString();
    QTest::newRow("pending") << SessionStatus::pending << kMessagesClosed;
    QTest::newRow("completed") << SessionStatus::completed << kMessagesClosed;
    QTest::newRow("cancelled") << SessionStatus::cancelled << kMessagesClosed;
    QTest::newRow("no-show") << SessionStatus::noShow << kMessagesClosed;
}

// Uses one session for each status, with its mentor signed in as a participant, so the status
// decides.
void MockSessionsTest::messagesOnlyWhileConfirmedOrInProgress()
{
    QFETCH(SessionStatus, status);
    QFETCH(QString, expected);
    Demo demo(F::withSessionsInEachStatus(kNow));
    demo.repo.signInAs(F::mentorId());
    // Status is checked before the body: an empty body on a closed chat names the status rule.
    if (!expected.isEmpty())
        QCOMPARE(errorText(demo.repo.sendMessage(F::sessionIdFor(status), QString())), expected);
    QCOMPARE(errorText(demo.repo.sendMessage(F::sessionIdFor(status), QStringLiteral("Hello"))),
        expected);
}

// A message counts as unread when the other person sent it and its time is later than the reader's
// mark. The test follows the count from no mark at all, through a mark at kNow, to a message one
// microsecond later.
void MockSessionsTest::unreadMessagesFollowReadMark()
{
    Demo demo(chatSet());
    const QString id = F::sessionIdFor(SessionStatus::confirmed);
    demo.repo.signInAs(F::menteeId());
    // Only the mentor's message counts: the mentee's own never does.
    SessionView view = runTask(demo.repo.getSession(id));
    QCOMPARE(view.unreadMessages, 1);
    // The mentee's own message can be the last one. It is chosen by time, although it stands first
    // in the stored list.
    QCOMPARE(view.lastMessage->body, QStringLiteral("See you on Thursday"));

    runTask(demo.repo.markSessionRead(id));
    // Marks are kept for each pair of session and user, so reading a chat does not change what the
    // other side sees as unread.
    QCOMPARE(demo.repo.data().readMarks.value(ReadMarkKey(id, F::menteeId())), kNow);
    QCOMPARE(runTask(demo.repo.getSession(id)).unreadMessages, 0);
    // A message at the very instant of the mark is read; one after it is not.
    demo.repo.signInAs(F::mentorId());
    // Sent while the clock still shows kNow, the time of the mark, so it counts as read.
    runTask(demo.repo.sendMessage(id, QStringLiteral("Same instant")));
    // One microsecond is enough to put the next message after the mark.
    demo.clock.advanceMicros(1);
    runTask(demo.repo.sendMessage(id, QStringLiteral("A moment later")));
    // The sender's own mark does not move.
    QVERIFY(!demo.repo.data().readMarks.contains(ReadMarkKey(id, F::mentorId())));

    demo.repo.signInAs(F::menteeId());
    view = runTask(demo.repo.getSession(id));
    QCOMPARE(view.unreadMessages, 1);
    QCOMPARE(view.lastMessage->body, QStringLiteral("A moment later"));
    // The list and the single read must agree on the count and on the last message.
    const auto listed
        = runTask(demo.repo.mySessions(QSet<SessionStatus> { SessionStatus::confirmed }));
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0].unreadMessages, 1);
    QCOMPARE(listed[0].lastMessage, view.lastMessage);
    // The mentor has no mark: every message of the mentee is unread for them.
    demo.repo.signInAs(F::mentorId());
    // One message by the mentee is waiting. The mentor's own three are not counted.
    QCOMPARE(runTask(demo.repo.getSession(id)).unreadMessages, 1);
}

// Marking again with an earlier clock must not make messages unread that were read before.
void MockSessionsTest::readMarkNeverMovesBack()
{
    Demo demo(chatSet());
    const QString id = F::sessionIdFor(SessionStatus::confirmed);
    demo.repo.signInAs(F::menteeId());
    runTask(demo.repo.markSessionRead(id));
    // An hour back. The later of the two times has to survive.
    demo.clock.set(kNow.addSecs(-3600));
    runTask(demo.repo.markSessionRead(id));
    QCOMPARE(demo.repo.data().readMarks.value(ReadMarkKey(id, F::menteeId())), kNow);
}

// --- streams -----------------------------------------------------------------------------

void MockSessionsTest::chatStreamGivesListThenLiveLists()
{
    // Follows a watch from its first list through a live list to its cancellation, then starts a
    // second watch on the same session.
    Demo demo(chatSet());
    const QString id = F::sessionIdFor(SessionStatus::confirmed);
    demo.repo.signInAs(F::mentorId());
    auto stream = demo.repo.watchMessages(id);
    // Connected before listen(): without latency the first list is delivered inside that call, and
    // a later spy would miss it.
    QSignalSpy lists(stream.get(), &MessagesSubscription::messagesChanged);
    QSignalSpy errors(stream.get(), &Subscription::errorOccurred);
    stream->listen();

    QCOMPARE(lists.size(), 1);
    // Swaps the two stored messages, because the stream delivers oldest first and chatSet stores
    // the newer one first.
    QCOMPARE(lists[0][0].value<QList<Message>>(),
        demo.repo.data().messages.mid(1, 1) + demo.repo.data().messages.mid(0, 1));
    const Message sent = runTask(demo.repo.sendMessage(id, QStringLiteral("Agenda attached")));
    QCOMPARE(lists.size(), 2);
    const auto live = lists[1][0].value<QList<Message>>();
    // A live delivery carries the whole chat, two old messages and the new one, not just the
    // addition.
    QCOMPARE(live.size(), 3);
    QCOMPARE(live.last(), sent);

    stream->cancel();
    runTask(demo.repo.sendMessage(id, QStringLiteral("After cancel")));
    // The message sent after the cancel is stored but no longer delivered here.
    QCOMPARE(lists.size(), 2);
    QCOMPARE(errors.size(), 0);

    // The session's broadcast stays: a new watch gets the next live lists.
    auto again = demo.repo.watchMessages(id);
    QSignalSpy againLists(again.get(), &MessagesSubscription::messagesChanged);
    again->listen();
    runTask(demo.repo.sendMessage(id, QStringLiteral("Third")));
    // One list from listen() and one from the message sent after it.
    QCOMPARE(againLists.size(), 2);
    // Two messages from the fixture and three sent here. The one sent while nobody was watching is
    // included.
    QCOMPARE(againLists[1][0].value<QList<Message>>().size(), 5);
}

// Cancelling and destroying a subscription take different paths but must both stop a first list
// that is still on its way.
void MockSessionsTest::chatStreamStoppedBeforeFirstListDeliversNothing_data()
{
    QTest::addColumn<bool>("destroy");
    QTest::newRow("cancelled") << false;
    QTest::newRow("destroyed") << true;
}

void MockSessionsTest::chatStreamStoppedBeforeFirstListDeliversNothing()
{
    QFETCH(bool, destroy);
    // The latency keeps the first list pending after listen() returns, which leaves time to stop
    // the stream in between.
    Demo demo(chatSet(), MockScenario::normal, 20ms);
    const QString id = F::sessionIdFor(SessionStatus::confirmed);
    demo.repo.signInAs(F::mentorId());
    int delivered = 0;
    auto stream = demo.repo.watchMessages(id);
    // Lists and errors go into one counter, because after stopping neither may arrive.
    QObject::connect(stream.get(), &MessagesSubscription::messagesChanged, [&] { ++delivered; });
    QObject::connect(stream.get(), &Subscription::errorOccurred, [&] { ++delivered; });
    stream->listen();
    QCOMPARE(delivered, 0); // the first list waits for the latency
    if (destroy)
        stream.reset();
    else
        stream->cancel();

    // Kept: past the demo's latency (a timer of its own) nothing may be delivered.
    QTest::qWait(80);
    // Also covers the live path: the stopped stream must not be reached by a later send either.
    runTask(demo.repo.sendMessage(id, QStringLiteral("Nobody listens")));
    QCOMPARE(delivered, 0);
    // A listener left behind in the broadcast would still be called after its stream is gone.
    QVERIFY(!chatHasListeners(demo.repo, id));
}

void MockSessionsTest::chatStreamDestroyedDuringDelivery()
{
    // A listener may destroy the subscription that is calling it. The subscription must therefore
    // not touch its own members once the signal has returned, and its place in the broadcast must
    // be given up at once.
    Demo demo(chatSet());
    const QString id = F::sessionIdFor(SessionStatus::confirmed);
    demo.repo.signInAs(F::mentorId());

    // Destroyed by its listener while the first list is being delivered.
    auto first = demo.repo.watchMessages(id);
    // Runs inside listen(), because the first list arrives there.
    QObject::connect(first.get(), &MessagesSubscription::messagesChanged, [&] { first.reset(); });
    first->listen();
    QVERIFY(!first);
    QVERIFY(!chatHasListeners(demo.repo, id));

    // Destroyed by its listener while a live list is being delivered.
    int lists = 0;
    // The first list counts 1 and the list from the message "One" counts 2, so the stream
    // disappears in the middle of a live delivery.
    auto live = demo.repo.watchMessages(id);
    QObject::connect(live.get(), &MessagesSubscription::messagesChanged, [&] {
        if (++lists == 2) live.reset();
    });
    live->listen();
    runTask(demo.repo.sendMessage(id, QStringLiteral("One")));
    QVERIFY(!live);
    runTask(demo.repo.sendMessage(id, QStringLiteral("Two")));
    // The message "Two" finds nobody listening, so the count stays at 2.
    QCOMPARE(lists, 2);
    QVERIFY(!chatHasListeners(demo.repo, id));
}

// A failed first read does not end the watch. The error is reported once and the stream goes on to
// live lists.
void MockSessionsTest::chatStreamInErrorScenarioDeliversFailureThenLiveLists()
{
    Demo demo(chatSet(), MockScenario::error);
    const QString id = F::sessionIdFor(SessionStatus::confirmed);
    demo.repo.signInAs(F::menteeId());
    auto stream = demo.repo.watchMessages(id);
    QSignalSpy lists(stream.get(), &MessagesSubscription::messagesChanged);
    QSignalSpy errors(stream.get(), &Subscription::errorOccurred);
    stream->listen();

    QCOMPARE(errors.size(), 1);
    const auto error = errors[0][0].value<std::exception_ptr>();
    QCOMPARE(friendlyError(error), kConnection);
    QCOMPARE(failureKind(error), QStringLiteral("ConnectionFailure"));
    QCOMPARE(lists.size(), 0);

    // Made by hand because sendMessage fails in this scenario as well, so no real message could
    // cause a live list.
    const QList<Message> pushed { F::message(QStringLiteral("e1000000-0000-4000-7000-000000000009"),
        id, F::mentorId(), QStringLiteral("Live"), kNow) };
    pushChat(demo.repo, id, pushed);
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists[0][0].value<QList<Message>>(), pushed);
    // After the failure and one live list the stream still counts as listening.
    QVERIFY(stream->isListening());
}

// A refusal differs from a failed connection: this watcher has no right to the chat, so the stream
// must not join the live lists after the error.
void MockSessionsTest::chatStreamRefusedWatcherGetsNoLiveLists()
{
    Demo demo(chatSet());
    const QString id = F::sessionIdFor(SessionStatus::confirmed);
    demo.repo.signInAs(F::otherMenteeId());
    auto stream = demo.repo.watchMessages(id);
    QSignalSpy lists(stream.get(), &MessagesSubscription::messagesChanged);
    QSignalSpy errors(stream.get(), &Subscription::errorOccurred);
    stream->listen();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(friendlyError(errors[0][0].value<std::exception_ptr>()), kNotFound);

    // Someone else's chat must not reach a watcher who was refused.
    demo.repo.signInAs(F::mentorId());
    // Sent by a participant, so the message is accepted and goes out to those who may listen. The
    // signed-in user has changed since the watch began, which must not let the refused watcher in.
    runTask(demo.repo.sendMessage(id, QStringLiteral("Private")));
    QCOMPARE(lists.size(), 0);
}

// The mentee has two unread notifications. The scenario changes the first value in the empty case,
// while the error scenario has no effect on this stream.
void MockSessionsTest::unreadStreamFirstValue_data()
{
    QTest::addColumn<MockScenario>("scenario");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("first");
    QTest::newRow("signed in") << MockScenario::normal << true << 2;
    QTest::newRow("signed out") << MockScenario::normal << false << 0;
    QTest::newRow("empty scenario") << MockScenario::empty << true << 0;
    QTest::newRow("error scenario never fails") << MockScenario::error << true << 2;
}

// The count has no failing path here: even in the error scenario the first value is a number and
// no error follows.
void MockSessionsTest::unreadStreamFirstValue()
{
    QFETCH(MockScenario, scenario);
    QFETCH(bool, signedIn);
    QFETCH(int, first);
    Demo demo(notificationSet(), scenario);
    if (signedIn) demo.repo.signInAs(F::menteeId());
    auto stream = demo.repo.watchUnreadCount();
    QSignalSpy values(stream.get(), &CountSubscription::valueChanged);
    QSignalSpy errors(stream.get(), &Subscription::errorOccurred);
    stream->listen();
    // Delivered during listen(), before any change to the data.
    QCOMPARE(values.size(), 1);
    QCOMPARE(values[0][0].toInt(), first);

    // The next value the broadcast carries is the real count, whatever the scenario.
    demo.repo.signInAs(F::menteeId());
    // Signing in sends a new count, even when the same user was signed in before. In the empty
    // scenario the value therefore goes from 0 to 2.
    QCOMPARE(values.size(), 2);
    QCOMPARE(values[1][0].toInt(), 2);
    QCOMPARE(errors.size(), 0);
}

// The stream follows the signed-in user, not the one who opened it. Signing in someone else sends
// that person's count.
void MockSessionsTest::unreadStreamForwardsUntilCancelled()
{
    Demo demo(notificationSet());
    demo.repo.signInAs(F::menteeId());
    auto stream = demo.repo.watchUnreadCount();
    QList<int> values;
    QObject::connect(stream.get(), &CountSubscription::valueChanged, [&](int v) { values << v; });
    stream->listen();
    // Sends 0, as both unread entries of the mentee are now read.
    runTask(demo.repo.markAllNotificationsRead());
    demo.repo.signInAs(F::mentorId());
    demo.repo.signInAs(F::menteeId());
    // The cancel notifies the mentor, who is not signed in: no value until the mentor signs in.
    runTask(demo.repo.cancelSession(F::sessionIdFor(SessionStatus::pending)));
    // Sends 2: the entry the mentor had from the start and the one made by the cancelled request.
    demo.repo.signInAs(F::mentorId());
    stream->cancel();
    demo.repo.signInAs(F::menteeId());
    // In order: the first value, after marking as read, the mentor's one entry, the mentee again,
    // and the mentor after the cancelled request. The last sign-in comes after cancel() and adds
    // nothing.
    QCOMPARE(values, QList<int>({ 2, 0, 1, 0, 2 }));
}

// The same demand as for the chat stream: a listener may destroy the subscription while its first
// value is being delivered.
void MockSessionsTest::unreadStreamDestroyedOnFirstValue()
{
    Demo demo(notificationSet());
    demo.repo.signInAs(F::menteeId());
    auto stream = demo.repo.watchUnreadCount();
    QObject::connect(stream.get(), &CountSubscription::valueChanged, [&] { stream.reset(); });
    stream->listen();
    QVERIFY(!stream);
    demo.repo.signInAs(F::mentorId()); // nothing is listening any more
    // A second trigger for the broadcast. Reaching the end without a crash is the check, since no
    // stream is left to look at.
    runTask(demo.repo.markAllNotificationsRead());
}

// --- notifications -----------------------------------------------------------------------

void MockSessionsTest::notificationsNewestFirstOwnOnly()
{
    // Sorted by time, the mentee's entries are 5 seconds, one day and two days old. Read entries
    // stay in the list, and the mentor's entry is left out.
    Demo demo(notificationSet());
    QCOMPARE(errorText(demo.repo.myNotifications()), kSignIn);
    demo.repo.signInAs(F::menteeId());
    QStringList messages;
    for (const AppNotification &n : runTask(demo.repo.myNotifications()))
        messages << n.message;
    QCOMPARE(messages, QStringList({ "newest", "read already", "older" }));

    // As with mySessions, the empty scenario gives an empty list although the data is there.
    Demo empty(notificationSet(), MockScenario::empty);
    empty.repo.signInAs(F::menteeId());
    QVERIFY(runTask(empty.repo.myNotifications()).isEmpty());
}

// Marking as read may change isRead on the caller's own entries and nothing else.
void MockSessionsTest::markAllReadTouchesOnlyOwnNotifications()
{
    Demo demo(notificationSet());
    demo.repo.signInAs(F::menteeId());
    // Kept by value, so the later change in the repository does not reach it.
    const QList<AppNotification> before = demo.repo.data().notifications;
    runTask(demo.repo.markAllNotificationsRead());

    const QList<AppNotification> after = demo.repo.data().notifications;
    QCOMPARE(after.size(), before.size());
    // Compares position by position, so a list that was sorted or rebuilt in another order would
    // fail too.
    for (qsizetype i = 0; i < after.size(); ++i) {
        // Builds the expected entry from the old one, which leaves the other fields under
        // comparison.
        AppNotification expected = before[i];
        if (expected.userId == F::menteeId()) expected.isRead = true;
        QCOMPARE(after[i], expected); // same place, id, type, message and time
    }
}

// A rejected applicant can still sign in and read why they were turned down, but sessions and
// changes are closed to them.
void MockSessionsTest::rejectedApplicantReadsNotificationsButNotSessions()
{
    FixtureSet set = notificationSet();
    set.notifications << F::notification(QStringLiteral("91000000-0000-4000-7000-000000000010"),
        F::rejectedMentorId(), NotificationType::accountRejected, QStringLiteral("not approved"),
        kNow);
    Demo demo(std::move(set));
    demo.repo.signInAs(F::rejectedMentorId());
    QCOMPARE(runTask(demo.repo.myNotifications()).size(), 1);
    const QString suspended
        = QStringLiteral("This account is suspended. Contact Quorvane for help.");
    QCOMPARE(errorText(demo.repo.mySessions(std::nullopt)), suspended);
    // Reading notifications is allowed, changing them is not.
    QCOMPARE(errorText(demo.repo.markAllNotificationsRead()), suspended);
}

// --- feedback ----------------------------------------------------------------------------

void MockSessionsTest::feedbackRefusal_data()
{
    // Feedback checks the sign-in first, then whether this is the caller's own completed session,
    // then the rating and the comment.
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("sessionId");
    QTest::addColumn<int>("rating");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("expected");
    const QString completed = F::sessionIdFor(SessionStatus::completed);
    const QString stars = QStringLiteral("Choose between 1 and 5 stars.");
    QTest::newRow("signed out") << QString() << completed << 5 << QString() << kSignIn;
    QTest::newRow("confirmed session") << F::menteeId() << F::sessionIdFor(SessionStatus::confirmed)
                                       << 5 << QString() << kFeedbackClosed;
    QTest::newRow("no-show session") << F::menteeId() << F::sessionIdFor(SessionStatus::noShow) << 5
                                     << QString() << kFeedbackClosed;
    // Unknown, foreign and unfinished sessions get the same message, so it does not tell whether
    // the session exists.
    QTest::newRow("unknown session")
        << F::menteeId() << QStringLiteral("nope") << 5 << QString() << kFeedbackClosed;
    QTest::newRow("outsider") << F::otherMenteeId() << completed << 5 << QString()
                              << kFeedbackClosed;
    QTest::newRow("administrator")
        << F::adminId() << completed << 5 << QString() << kFeedbackClosed;
    // The rating 0 is also out of range, but the status is reported first.
    QTest::newRow("status before rating")
        << F::menteeId() << F::sessionIdFor(SessionStatus::pending) << 0 << QString()
        << kFeedbackClosed;
    QTest::newRow("rating 0") << F::menteeId() << completed << 0 << QString() << stars;
    QTest::newRow("rating 6") << F::menteeId() << completed << 6 << QString() << stars;
    // 503 characters as given and 501 after trimming, which is still one too many.
    QTest::newRow("501 after trimming")
        << F::menteeId() << completed << 4 << QStringLiteral("  ") + repeated(501)
        << "Keep your comment to 500 characters or fewer.";
}

// Each row must end without any stored feedback, whichever check refused it.
void MockSessionsTest::feedbackRefusal()
{
    QFETCH(QString, userId);
    QFETCH(QString, sessionId);
    QFETCH(int, rating);
    QFETCH(QString, comment);
    QFETCH(QString, expected);
    Demo demo(F::withSessionsInEachStatus(kNow));
    if (!userId.isEmpty()) demo.repo.signInAs(userId);
    const std::exception_ptr error
        = taskError(demo.repo.submitFeedback({ sessionId, rating, comment }));
    QCOMPARE(friendlyError(error), expected);
    QCOMPARE(failureKind(error),
        userId.isEmpty() ? QStringLiteral("AuthFailure") : QStringLiteral("RuleViolation"));
    QVERIFY(demo.repo.data().feedback.isEmpty());
}

// The limits for the stars are 1 and 5, both included. The comment is optional and is trimmed
// before it is stored.
void MockSessionsTest::feedbackAccepted_data()
{
    QTest::addColumn<int>("rating");
    QTest::addColumn<QString>("comment"); // null: none given
    QTest::addColumn<QString>("stored"); // null: none stored
    QTest::newRow("one star, no comment") << 1 << QString() << QString();
    QTest::newRow("five stars, trimmed comment")
        << 5 << QStringLiteral("  Very helpful.\n") << QStringLiteral("Very helpful.");
    // As with a decline reason, blanks alone count as no comment.
    QTest::newRow("only blanks stores none") << 3 << QStringLiteral("    ") << QString();
    // 506 characters as given and 500 after trimming. The comment is measured after trimming,
    // whereas a decline reason is measured before.
    QTest::newRow("500 inside blanks")
        << 4 << QStringLiteral("   ") + repeated(500) + QStringLiteral("   ") << repeated(500);
}

// Compares the whole record, so the id, the reviewer and the time are checked along with the row's
// values.
void MockSessionsTest::feedbackAccepted()
{
    QFETCH(int, rating);
    QFETCH(QString, comment);
    QFETCH(QString, stored);
    Demo demo(F::withSessionsInEachStatus(kNow));
    demo.repo.signInAs(F::menteeId());
    const QString id = F::sessionIdFor(SessionStatus::completed);
    // A null string in the row becomes a missing comment; any other string, blanks included, is
    // passed on as given.
    const Feedback f = runTask(demo.repo.submitFeedback(
        { id, rating, comment.isNull() ? std::nullopt : std::optional<QString>(comment) }));
    // The first draw of the counter gives the id ending in 1, and the time is the clock's, which
    // has not moved.
    const Feedback expected { QStringLiteral("f9000000-0000-4000-9000-000000000001"), id,
        F::menteeId(), rating, stored.isNull() ? std::nullopt : std::optional<QString>(stored),
        kNow };
    QCOMPARE(f, expected);
    QCOMPARE(demo.repo.data().feedback, QList<Feedback>({ expected }));
}

// The limit applies to each person separately: both participants may rate the same session once.
void MockSessionsTest::feedbackOncePerPersonAndShownInView()
{
    Demo demo(F::withSessionsInEachStatus(kNow));
    const QString id = F::sessionIdFor(SessionStatus::completed);
    demo.repo.signInAs(F::menteeId());
    const Feedback mine = runTask(demo.repo.submitFeedback({ id, 5, QStringLiteral("Great") }));
    // Differs in rating and comment from the first one. It is still refused and does not replace
    // it.
    QCOMPARE(errorText(demo.repo.submitFeedback({ id, 4, std::nullopt })),
        QStringLiteral("You have already left feedback for this session."));
    QCOMPARE(runTask(demo.repo.getSession(id)).myFeedback, std::optional<Feedback>(mine));

    demo.repo.signInAs(F::mentorId());
    // The mentor has not rated yet. The mentee's feedback must not appear as their own.
    QCOMPARE(runTask(demo.repo.getSession(id)).myFeedback, std::nullopt);
    const Feedback theirs = runTask(demo.repo.submitFeedback({ id, 4, std::nullopt }));
    // The list has to carry the caller's feedback as well, not just the single read.
    QCOMPARE(runTask(demo.repo.mySessions(QSet<SessionStatus> { SessionStatus::completed }))[0]
                 .myFeedback,
        std::optional<Feedback>(theirs));
    QCOMPARE(demo.repo.data().feedback.size(), 2);
}

// --- scenarios and the demo data set -----------------------------------------------------

void MockSessionsTest::errorScenarioFailsEveryOperation()
{
    // Signing in still works in this scenario, so the calls below cannot fail for want of a user.
    Demo demo(bookingSet(), MockScenario::error);
    demo.repo.signInAs(F::menteeId());
    // Belongs to another mentee and is pending, so many of these calls would normally be refused.
    // They must still report a lost connection, which shows that the scenario is applied before
    // the rules.
    const QString id = kOthersPending;
    // The calls are stored as functions and run one at a time in the loop. The lambdas capture by
    // reference, so the list must not outlive demo and id.
    const QList<std::pair<const char *, std::function<std::exception_ptr()>>> calls {
        { "requestSession",
            [&] {
                return taskError(demo.repo.requestSession(
                    kNote, extraOpen(kExtra, F::mentorId(), sast(2026, 3, 20, 14))));
            } },
        { "mySessions", [&] { return taskError(demo.repo.mySessions(std::nullopt)); } },
        { "getSession", [&] { return taskError(demo.repo.getSession(id)); } },
        { "approveSession", [&] { return taskError(demo.repo.approveSession(id)); } },
        { "declineSession", [&] { return taskError(demo.repo.declineSession(id, QString())); } },
        { "cancelSession", [&] { return taskError(demo.repo.cancelSession(id)); } },
        { "endSession", [&] { return taskError(demo.repo.endSession(id)); } },
        { "joinInfo", [&] { return taskError(demo.repo.joinInfo(id)); } },
        { "joinCall", [&] { return taskError(demo.repo.joinCall(id)); } },
        { "messages", [&] { return taskError(demo.repo.messages(id)); } },
        { "sendMessage",
            [&] { return taskError(demo.repo.sendMessage(id, QStringLiteral("hi"))); } },
        { "markSessionRead", [&] { return taskError(demo.repo.markSessionRead(id)); } },
        { "myNotifications", [&] { return taskError(demo.repo.myNotifications()); } },
        { "markAllNotificationsRead",
            [&] { return taskError(demo.repo.markAllNotificationsRead()); } },
        { "submitFeedback",
            [&] {
                return taskError(demo.repo.submitFeedback({ id, 5, std::nullopt }));
            } },
    };
    for (const auto &[name, call] : calls) {
        const std::exception_ptr error = call();
        // Passes the name along so that a failure says which operation behaved differently; the
        // comparison alone would not tell. An operation missing from the list is not checked.
        QVERIFY2(failureKind(error) == QLatin1String("ConnectionFailure"), name);
        QCOMPARE(friendlyError(error), kConnection);
    }
}

void MockSessionsTest::demoMenteeSeesOwnSessionsNewestFirst()
{
    // Stays declared before repo for the same reason as in Demo. Demo itself does not fit here,
    // because it hands over a fixture set and this test wants the built-in data.
    FixedClock clock(kNow);
    MockTandrelRepository repo(MockScenario::normal, MockOptions { &clock, 0ms });
    // Pins the size of the built-in data set; adding or removing a profile there means changing
    // this number too.
    QCOMPARE(repo.data().profiles.size(), qsizetype(57));
    repo.signInAsDemo(UserRole::mentee);
    const QList<SessionView> list = runTask(repo.mySessions(std::nullopt));
    // Without this check, an empty list would pass the loop below without testing anything.
    QVERIFY(!list.isEmpty());
    for (qsizetype i = 0; i < list.size(); ++i) {
        QVERIFY(list[i].mentee.id == FixtureSet::demoMenteeId());
        // Feedback in the view has to be the mentee's own. The mentor's feedback on the same
        // session must not show up here.
        QVERIFY(list[i].myFeedback == std::nullopt
            || list[i].myFeedback->reviewerId == FixtureSet::demoMenteeId());
        // Compares each session with the one before it, so it starts at the second. A missing
        // creation time counts as kNow, the rule that mySessions sorts by, and equal times are
        // allowed.
        if (i > 0)
            QVERIFY(list[i - 1].session.createdAt.value_or(kNow)
                >= list[i].session.createdAt.value_or(kNow));
    }
}

// Makes a main function with a core application and no window system, which still provides the
// event loop that the timed tests wait in. The moc file has to be included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(MockSessionsTest)
#include "tst_mock_sessions.moc"
