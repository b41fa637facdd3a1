// The administrators' read-only session page without a window, over a scripted repository:
// both reads together and nothing else (no chat marked read, no subscription), the facts,
// decline banner, note and record by status, the chat's count line and sender names, the
// "Session not found" view for refusals and malformed ids, and where the links lead.
#include "screens/admin/admin_session_detail_screen.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/notify_watch.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QTest>

namespace {

// Tests the page's state object directly from C++, with no QML involved. An AdminScope comes first
// and provides the signed-in administrator, the router and the scripted repository; the test then
// scripts the session and the chat, and a LoadedPage runs one reload to its end. What remains is
// comparing the texts and flags the state derives from those two reads. Tests that need to see
// inside a load, or to load twice, call the reload themselves. The scope has to outlive the state
// it serves, so it is declared first in each test.
const QString kSession = QStringLiteral("c0000000-0000-4000-8000-000000000042");

// Fills only id and name; the other fields keep their defaults.
PersonSummary person(const QString &id, const QString &name)
{
    PersonSummary p;
    p.id = id;
    p.name = name;
    return p;
}

// The shared session: scheduled for 9 January 2026 at 09:30 UTC and requested on 6 January at
// 08:30 UTC, with a call room and both participants named. Tests change single fields of the
// returned copy before scripting it.
SessionView sessionView(SessionStatus status)
{
    SessionView view;
    view.session = MockFixtures::session(kSession, status, Instant::fromUtc(2026, 1, 9, 9, 30),
        MockFixtures::mentorId(), MockFixtures::menteeId(), Instant::fromUtc(2026, 1, 6, 8, 30));
    view.session.jitsiRoomId = QStringLiteral("tandrel-room-42");
    view.mentor = person(MockFixtures::mentorId(), QStringLiteral("Thandi Mokoena"));
    view.mentee = person(MockFixtures::menteeId(), QStringLiteral("Lerato Nkosi"));
    return view;
}

// Messages run oldest first, one minute apart; even numbers come from the mentor and odd ones from
// the mentee. The index doubles as the minute, so count must not exceed 60.
QList<Message> chat(int count)
{
    QList<Message> messages;
    for (int i = 0; i < count; ++i)
        messages.append(MockFixtures::message(QStringLiteral("m%1").arg(i), kSession,
            i % 2 ? MockFixtures::menteeId() : MockFixtures::mentorId(),
            QStringLiteral("Message %1").arg(i), Instant::fromUtc(2026, 1, 5, 8, i)));
    return messages;
}

// The environment each test builds for itself, so scripts and call counts start fresh, unlike in a
// scope kept for a whole run.
struct AdminScope : ScreenScope
{
    AdminScope()
    {
        at(Instant::fromUtc(2026, 1, 6, 9, 30))
            .fakes(Fake::messages | Fake::dialogs | Fake::clock)
            .signedIn(MockFixtures::admin())
            .on(QStringLiteral("/admin/sessions"))
            .start();
        // An empty chat is the default, so tests about the session's facts script the session
        // alone; chat tests replace this answer.
        repository.scripts.adminSessionChat.answer({});
    }

    // Initialised after the ScreenScope base but before the constructor body, so the repository is
    // already in place when start() runs.
    FakeRepository &repository = own<FakeRepository>();
};

// Loads in its constructor and returns when the reload has ended, so the scope and all scripts
// must be ready before one is declared.
struct LoadedPage
{
    explicit LoadedPage(const QString &id = kSession)
    {
        state.setSessionId(id);
        runTask(state.view()->doReload());
    }
    AdminSessionDetailScreenState state;
};

} // namespace

class AdminSessionDetailScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsTheSessionAndChatOnlyAndNotifiesNobody();
    void factsOfAPendingSessionWithoutARoom();
    void declineBannerWhereAReasonIsGiven_data();
    void declineBannerWhereAReasonIsGiven();
    void recordOnlyForACompletedSession_data();
    void recordOnlyForACompletedSession();
    void chatCountLineAndSenders_data();
    void chatCountLineAndSenders();
    void transcriptPutsTheMentorOnTheOwnSide();
    void refusedLoadShowsNotFoundOthersRetry_data();
    void refusedLoadShowsNotFoundOthersRetry();
    void linksLeadToAccountsAndBackToAllSessions();
    void everyChangeALoadMakesIsAnnounced_data();
    void everyChangeALoadMakesIsAnnounced();
};

void AdminSessionDetailScreenTest::loadsTheSessionAndChatOnlyAndNotifiesNobody()
{
    AdminScope f;
    // With both reads held, the load cannot finish, and the test can see what was asked before
    // anything was answered.
    f.repository.scripts.getSession.hold();
    f.repository.scripts.adminSessionChat.hold();
    AdminSessionDetailScreenState state;
    state.setSessionId(kSession);
    auto load = state.view()->doReload();
    // Both ids are recorded while neither read has an answer, which shows that the reads are
    // started together and not one after the other.
    QCOMPARE(f.repository.scripts.getSession.arguments(), QStringList { kSession });
    QCOMPARE(f.repository.scripts.adminSessionChat.arguments(), QStringList { kSession });
    // The chat is answered before the session, so the load must cope with either order. Index 0 is
    // the first held call of each script.
    f.repository.scripts.adminSessionChat.release(0, chat(2));
    f.repository.scripts.getSession.release(0, sessionView(SessionStatus::confirmed));
    // A QCoro task can be moved but not copied; this waits for the load begun above.
    runTask(std::move(load));

    QCOMPARE(state.view()->status(), QStringLiteral("data"));
    QCOMPARE(state.messageCount(), 2);
    // An administrator's reading must not show to the participants: the chat is neither marked
    // read nor watched, and each read happens just once.
    QCOMPARE(f.repository.scripts.markSessionRead.calls(), 0);
    QVERIFY(f.repository.watchedChats.isEmpty());
    QCOMPARE(f.repository.scripts.getSession.calls(), 1);
    QCOMPARE(f.repository.scripts.adminSessionChat.calls(), 1);
}

void AdminSessionDetailScreenTest::factsOfAPendingSessionWithoutARoom()
{
    AdminScope f;
    SessionView view = sessionView(SessionStatus::pending);
    // The shared session has a room, so it is removed here to reach the "Not assigned" text.
    view.session.jitsiRoomId.reset();
    view.session.requestNote = QStringLiteral("<b>CV</b> help");
    f.repository.scripts.getSession.answer(view);
    LoadedPage page;
    QCOMPARE(page.state.statusName(), QStringLiteral("pending"));
    QCOMPARE(page.state.headline(), QStringLiteral("Thandi Mokoena with Lerato Nkosi"));
    // Times are shown in SAST, two hours ahead of UTC: the start at 09:30 UTC reads 11:30 and the
    // hour ends at 12:30, while the request made at 08:30 UTC reads 10:30.
    QCOMPARE(page.state.dateLine(), QStringLiteral("Friday 9 January"));
    QCOMPARE(page.state.timeLine(), QStringLiteral("11:30–12:30 SAST, 60 minutes"));
    QCOMPARE(page.state.callRoomText(), QStringLiteral("Not assigned"));
    QCOMPARE(page.state.requestedText(), QStringLiteral("Tue 6 Jan, 10:30"));
    // The state hands the note on unchanged, tags included.
    QCOMPARE(page.state.noteText(), QStringLiteral("<b>CV</b> help"));

    // Without a scheduled or created time the lines turn empty instead of showing a made-up date.
    view.session.scheduledAt.reset();
    view.session.createdAt.reset();
    // The note is present but empty, and counts as no note: the text becomes "No note." and
    // hasNote() is false.
    view.session.requestNote = QString();
    f.repository.scripts.getSession.answer(view);
    // Reloading the same state makes sure that the facts of the first load are replaced, not left
    // standing.
    runTask(page.state.view()->doReload());
    QCOMPARE(page.state.dateLine(), QString());
    QCOMPARE(page.state.timeLine(), QString());
    QCOMPARE(page.state.requestedText(), QString());
    QCOMPARE(page.state.noteText(), QStringLiteral("No note."));
    QVERIFY(!page.state.hasNote());
}

void AdminSessionDetailScreenTest::declineBannerWhereAReasonIsGiven_data()
{
    QTest::addColumn<int>("status");
    // Optional, so the table can tell no reason from an empty one; both give no banner.
    QTest::addColumn<std::optional<QString>>("reason");
    QTest::addColumn<QString>("banner");
    const int cancelled = int(SessionStatus::cancelled);
    QTest::newRow("declined with a reason")
        << cancelled << std::optional<QString>(QStringLiteral("Travelling that week."))
        << QStringLiteral("Reason: Travelling that week.");
    QTest::newRow("cancelled without a reason")
        << cancelled << std::optional<QString>() << QString();
    QTest::newRow("empty reason") << cancelled << std::optional<QString>(QString()) << QString();
    // The reason alone decides: a confirmed session that carries one still shows the banner.
    QTest::newRow("a reason on another status")
        << int(SessionStatus::confirmed) << std::optional<QString>(QStringLiteral("Old reason"))
        << QStringLiteral("Reason: Old reason");
}

void AdminSessionDetailScreenTest::declineBannerWhereAReasonIsGiven()
{
    QFETCH(int, status);
    QFETCH(std::optional<QString>, reason);
    QFETCH(QString, banner);
    AdminScope f;
    // The table carries the status as an int, cast back to the enum here.
    SessionView view = sessionView(SessionStatus(status));
    view.session.declineReason = reason;
    f.repository.scripts.getSession.answer(view);
    LoadedPage page;
    QCOMPARE(page.state.declinedMessage(), banner);
}

// Only a completed session has a record; the other rows cover statuses before, during and after
// the planned time.
void AdminSessionDetailScreenTest::recordOnlyForACompletedSession_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("record");
    QTest::newRow("completed") << int(SessionStatus::completed) << true;
    QTest::newRow("in progress") << int(SessionStatus::inProgress) << false;
    QTest::newRow("no-show") << int(SessionStatus::noShow) << false;
    QTest::newRow("pending") << int(SessionStatus::pending) << false;
}

void AdminSessionDetailScreenTest::recordOnlyForACompletedSession()
{
    QFETCH(int, status);
    QFETCH(bool, record);
    AdminScope f;
    SessionView view = sessionView(SessionStatus(status));
    view.session.cohortId = QStringLiteral("0a200000-0000-4000-8000-000000000001");
    f.repository.scripts.getSession.answer(view);
    LoadedPage page;
    QCOMPARE(page.state.showRecord(), record);
    // The cohort id is passed on for every status in the table, including those that show no
    // record.
    QCOMPARE(page.state.cohortId().toString(), *view.session.cohortId);
    // Taken from the full name: "Thandi Mokoena" gives "Thandi".
    QCOMPARE(page.state.mentorFirstName(), QStringLiteral("Thandi"));
    QCOMPARE(page.state.menteeFirstName(), QStringLiteral("Lerato"));
}

void AdminSessionDetailScreenTest::chatCountLineAndSenders_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("none") << 0 << QStringLiteral("0 messages, read only");
    // Only a count of one takes the singular; zero uses the plural.
    QTest::newRow("one") << 1 << QStringLiteral("1 message, read only");
    QTest::newRow("three") << 3 << QStringLiteral("3 messages, read only");
}

void AdminSessionDetailScreenTest::chatCountLineAndSenders()
{
    QFETCH(int, count);
    QFETCH(QString, subtitle);
    AdminScope f;
    f.repository.scripts.getSession.answer(sessionView(SessionStatus::completed));
    f.repository.scripts.adminSessionChat.answer(chat(count));
    LoadedPage page;
    QCOMPARE(page.state.chatSubtitle(), subtitle);
    // The name comes with the role, because an administrator reading along is neither side and
    // needs both told apart.
    QCOMPARE(
        page.state.senderName(MockFixtures::mentorId()), QStringLiteral("Thandi Mokoena (mentor)"));
    QCOMPARE(
        page.state.senderName(MockFixtures::menteeId()), QStringLiteral("Lerato Nkosi (mentee)"));
    // Anyone else is labelled as the mentee.
    QCOMPARE(
        page.state.senderName(MockFixtures::adminId()), QStringLiteral("Lerato Nkosi (mentee)"));
}

void AdminSessionDetailScreenTest::transcriptPutsTheMentorOnTheOwnSide()
{
    AdminScope f;
    f.repository.scripts.getSession.answer(sessionView(SessionStatus::completed));
    f.repository.scripts.adminSessionChat.answer(chat(2));
    LoadedPage page;
    const MessageModel &model = *page.state.messages();
    QVERIFY(model.showNames());
    // The signed-in user is the administrator, yet the model treats the mentor as the owner, which
    // gives the transcript two sides.
    QCOMPARE(model.ownUserId(), MockFixtures::mentorId());
    QStringList bubbles;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        // The model can hold rows other than bubbles; those are skipped, so the comparison covers
        // messages only.
        if (model.data(index, MessageModel::KindRole).toString() != QStringLiteral("bubble"))
            continue;
        bubbles << model.data(index, MessageModel::BodyRole).toString()
                + (model.data(index, MessageModel::OwnRole).toBool() ? QStringLiteral(" own")
                                                                     : QString());
    }
    // Row 0 is the newest message. Message 1 came from the mentee and is not marked own; message 0
    // came from the mentor and is.
    QCOMPARE(
        bubbles, (QStringList { QStringLiteral("Message 1"), QStringLiteral("Message 0 own") }));
}

void AdminSessionDetailScreenTest::refusedLoadShowsNotFoundOthersRetry_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("chatFails");
    QTest::addColumn<bool>("notFound");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("reads");
    const QString missing = QStringLiteral("Session not found.");
    const QString offline = NeedsConnection::actionMessage();
    QTest::newRow("unknown session") << kSession << true << false << true << missing << 1;
    QTest::newRow("offline") << kSession << false << false << false << offline << 1;
    // The session itself loads here, but a failed chat read is enough to put the whole page in
    // error.
    QTest::newRow("chat offline") << kSession << false << true << false << offline << 1;
    // Sets neither flag, so the test scripts a connection failure. The page still reports "Session
    // not found." after 0 reads, which shows that the id is turned down before the repository is
    // asked.
    QTest::newRow("malformed id") << QStringLiteral("42,or(x)") << false << false << true << missing
                                  << 0;
}

void AdminSessionDetailScreenTest::refusedLoadShowsNotFoundOthersRetry()
{
    QFETCH(QString, id);
    QFETCH(bool, refused);
    QFETCH(bool, chatFails);
    QFETCH(bool, notFound);
    QFETCH(QString, text);
    QFETCH(int, reads);
    AdminScope f;
    if (refused)
        f.repository.scripts.getSession.failWith(RuleViolation(Refusal::sessionNotFound, text));
    else if (chatFails) {
        f.repository.scripts.getSession.answer(sessionView(SessionStatus::completed));
        f.repository.scripts.adminSessionChat.failWith(NeedsConnection(text));
    } else
        f.repository.scripts.getSession.failWith(NeedsConnection(text));
    LoadedPage page(id);
    // Every row ends in the error view; notFound() is what separates a final refusal from a
    // failure worth trying again.
    QCOMPARE(page.state.view()->status(), QStringLiteral("error"));
    QCOMPARE(page.state.view()->errorText(), text);
    QCOMPARE(page.state.notFound(), notFound);
    QCOMPARE(f.repository.scripts.getSession.calls(), reads);
}

void AdminSessionDetailScreenTest::linksLeadToAccountsAndBackToAllSessions()
{
    AdminScope f;
    f.repository.scripts.getSession.answer(sessionView(SessionStatus::completed));
    LoadedPage page;
    page.state.openPerson(MockFixtures::menteeId());
    // The participant's own id ends the route, so the same call serves mentor and mentee.
    QCOMPARE(f.router->location(), QStringLiteral("/admin/users/") + MockFixtures::menteeId());
    page.state.allSessions();
    QCOMPARE(f.router->location(), QStringLiteral("/admin/sessions"));
}

void AdminSessionDetailScreenTest::everyChangeALoadMakesIsAnnounced_data()
{
    QTest::addColumn<bool>("loadedBefore");
    QTest::addColumn<bool>("refused");
    QTest::newRow("first load") << false << false;
    QTest::newRow("another session's facts") << true << false;
    QTest::newRow("refused after data") << true << true;
}

void AdminSessionDetailScreenTest::everyChangeALoadMakesIsAnnounced()
{
    QFETCH(bool, loadedBefore);
    QFETCH(bool, refused);
    AdminScope f;
    AdminSessionDetailScreenState state;
    state.setSessionId(kSession);
    if (loadedBefore) {
        // The first load uses other values than the second: pending, no room, no reason and one
        // message, so that the second load has many properties to change.
        SessionView pending = sessionView(SessionStatus::pending);
        pending.session.jitsiRoomId.reset();
        f.repository.scripts.getSession.answer(pending);
        f.repository.scripts.adminSessionChat.answer(chat(1));
        runTask(state.view()->doReload());
    }
    // Created after the first load, so it compares the values from before the second load with
    // those after it.
    const NotifyWatch watch(&state);
    // Guards against a watch that follows too few properties, with which the final check would
    // pass without testing much.
    QVERIFY(watch.size() > 10);

    if (refused) {
        f.repository.scripts.getSession.failWith(
            RuleViolation(Refusal::sessionNotFound, QStringLiteral("Session not found.")));
    } else {
        // Changes status, room, reason, note, cohort, both people and the message count at once; a
        // property that changed without its signal would leave a QML binding showing the earlier
        // session.
        SessionView completed = sessionView(SessionStatus::completed);
        completed.session.declineReason = QStringLiteral("Clashes with exams");
        completed.session.requestNote = QStringLiteral("CV help");
        completed.session.cohortId = QStringLiteral("cohort-1");
        completed.mentor = person(QStringLiteral("mentor-2"), QStringLiteral("Sipho Dlamini"));
        completed.mentee = person(QStringLiteral("mentee-2"), QStringLiteral("Ayanda Zulu"));
        f.repository.scripts.getSession.answer(completed);
        f.repository.scripts.adminSessionChat.answer(chat(3));
    }
    runTask(state.view()->doReload());

    QCOMPARE(state.notFound(), refused);
    // Lists the properties that changed with no notification; the list must be empty, also when
    // data gives way to a refusal.
    QCOMPARE(watch.silentChanges(), QStringList());
}

// Runs with a QCoreApplication only, enough because no test here opens a window.
QTEST_GUILESS_MAIN(AdminSessionDetailScreenTest)
#include "tst_admin_session_detail_screen.moc"
