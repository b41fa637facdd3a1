// The mentoring road walked through the whole application on the offscreen platform over the
// demo backend, by clicking and typing in the real pages: the demo mentee asks the demo mentor
// for one of his open times; the mentor approves it from his home page; once the session has
// begun the mentor joins its call, completes it and records what it covered against one of
// the programme's outcomes; and the mentee confirms the record on the session page.
#include "app.h"
#include "clock.h"
#include "mock/fixture_set.h"
#include "mock/mock_tandrel_repository.h"
#include "navigation/app_router.h"
#include "screens/mentee/discover_screen.h"
#include "support/app_window_driver.h"
#include "support/fake_services.h"
#include "support/qml_harness.h"
#include "support/run_task.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Walks one session from request to confirmed record as a single long test, with one application
// and one demo backend kept alive while the signed-in person changes from mentee to mentor and
// back. Each stage acts through the window by way of AppWindowDriver, then checks the result both
// on the page and in the backend's data. The stages depend on their order: the request stage
// stores the session's id, the call stage moves the fixed clock into the session, and the later
// stages rely on both. Signing out goes to the repository directly instead of through a page.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

const QString kMentor = QStringLiteral("Sipho Ndlovu");
const QString kMentee = QStringLiteral("Naledi Mahlangu");
const QString kSummary
    = QStringLiteral("We rehearsed the capstone demo and cut the talk down to ten minutes.");
// An outcome of the programme the two share.
const QString kOutcome = QStringLiteral("Communicates clearly");
// Typed once by the mentee, then looked for on the mentee's session page and again inside the
// mentor's request tile, so one constant ties the three places together.
const QString kNote = QStringLiteral("Can we go over my capstone demo before the showcase?");
// How the sessions list shows the session, and when the record is signed and confirmed: ten
// minutes into it, in South African time.
const QString kChosen = QStringLiteral("Wed 11 Mar, 19:00–20:00");
const QString kTileWhen = QStringLiteral("Today, 19:00–20:00");
const QString kSignedStamp = QStringLiteral("Wed, 11 Mar 2026 19:10");

// Short name for the driver's static helper, usable inside lambdas without capturing anything.
constexpr auto textOf = &AppWindowDriver::textOf;

} // namespace

class MentoringRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void menteeRequestsMentorApprovesCompletesAndLogsMenteeConfirms();

private:
    // These stages are plain private methods, not slots, so Qt Test does not run them as tests of
    // their own. Each one expects the right person to be signed in and the session to be in the
    // state the stage before left it.
    void signOut();
    void menteeRequestsSipho();
    void mentorApprovesFromHome();
    void mentorHoldsAndCompletesTheSession();
    void mentorRecordsTheLog();
    void menteeConfirmsTheRecord();
    void openTheSession();
    // Looks the session up by m_sessionId at each call, so a check reads the backend's present
    // state. Null until the request has been sent, or if the id matches nothing.
    const Session *made() const;
    MockTandrelRepository &demo() const
    {
        // An unchecked downcast: it holds only while m_app exists and runs over the demo backend.
        return static_cast<MockTandrelRepository &>(m_app->repository());
    }

    // The application gets bare pointers to the clock and the opener. They are declared before
    // m_app because members are destroyed in reverse order, so both outlive the application that
    // uses them.
    FixedClock m_clock { AppWindowDriver::demoNow() };
    FakeUrlOpener m_opener;
    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_road;
    // Taken from the page's address once the request is sent. made(), openTheSession() and the log
    // checks all find their data by it.
    QString m_sessionId;
    // Full name of the other person in the session, as the signed-in user sees it on a tile. It
    // has to be set before openTheSession(): the mentee's name while the mentor is signed in, the
    // mentor's name for the mentee.
    QString m_tilePerson;
};

void MentoringRoadTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    // A skip in initTestCase() skips the test functions too, so a build without the demo backend
    // never reaches the cast in demo().
    QSKIP("The road runs over the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void MentoringRoadTest::cleanup()
{
    // The driver was built on *m_app, so it goes first. The warnings are asked for once both are
    // gone, which leaves room for those raised while the application is torn down.
    m_road.reset();
    m_app.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

const Session *MentoringRoadTest::made() const
{
    for (const Session &s : demo().data().sessions)
        if (s.id == m_sessionId) return &s;
    // Callers check for null with QVERIFY(made()) before they first read a field in a stage that
    // depends on it.
    return nullptr;
}

// Home, then out, asked of the backend as the booking road does.
void MentoringRoadTest::signOut()
{
    QVERIFY(m_road->openDestination(QStringLiteral("Home")));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/home"));
    // The page follows the backend here: the login screen and the missing navigation are waited
    // for, since nothing was clicked to bring them about. The next signIn() needs that login
    // screen.
    runTask(m_app->repository().signOut());
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("LoginScreen"));
    QTRY_VERIFY(!m_road->navigation());
}

// Discover → "Sipho" → his profile → an open time at least a day ahead → "Send request".
void MentoringRoadTest::menteeRequestsSipho()
{
    AppWindowDriver &road = *m_road;
    QVERIFY(road.openDestination(QStringLiteral("Discover")));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("DiscoverScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("mentorSearchField")));
    QVERIFY(road.type(road.named(QStringLiteral("mentorSearchField")), QStringLiteral("Sipho")));
    // The fixed clock does not run by itself, so the pause the search makes after typing is passed
    // by advancing the clock by that same constant.
    m_clock.advanceMillis(DiscoverScreenState::kSearchDelayMs);
    // Waiting for exactly one match makes the card picked next unambiguous. Before the filter has
    // run, the first card could belong to another mentor.
    QTRY_COMPARE(textOf(road.named(QStringLiteral("countLine"))), QStringLiteral("1 mentor match"));
    QQuickItem *card = road.named(QStringLiteral("mentorCard"));
    QCOMPARE(textOf(road.named(QStringLiteral("mentorName"), card)), kMentor);
    QVERIFY(road.click(card));

    QTRY_COMPARE(
        m_app->router().location(), QStringLiteral("/mentors/") + FixtureSet::demoMentorId());
    QTRY_COMPARE(road.topScreen(), QStringLiteral("MentorProfileScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("timeChip")));
    QVERIFY(road.click(road.named(QStringLiteral("timeChip"))));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("RequestSessionScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("noteField")));

    QQuickItem *picker = road.named(QStringLiteral("slotPicker"));
    // At least two chips must be there before at(1) is called, because an index past the end of
    // the list is an error and not an empty result.
    QTRY_VERIFY(road.allNamed(QStringLiteral("slotChip"), picker).size() >= 2);
    // The first open time is tonight's, too close to ask for; the next one is a day and more away.
    QVERIFY(road.click(road.allNamed(QStringLiteral("slotChip"), picker).at(1)));
    const auto chosen = [&] {
        // The chosen time is the last shown item with text in the summary. While nothing is shown
        // this gives an empty string, so the comparison below keeps trying instead of reading from
        // an empty list.
        const auto texts = AppWindowDriver::shownItems(road.named(QStringLiteral("timeSummary")),
            [](QQuickItem *i) { return !textOf(i).isEmpty(); });
        return texts.isEmpty() ? QString() : textOf(texts.constLast());
    };
    QTRY_COMPARE(chosen(), kChosen);
    QVERIFY(road.type(AppWindowDriver::input(road.named(QStringLiteral("noteField"))), kNote));
    // Counted before the click so that the check after it proves exactly one new session: a
    // request sent twice would give two more.
    const qsizetype sessionsBefore = demo().data().sessions.size();
    QQuickItem *send = road.named(QStringLiteral("sendRequestButton"));
    QCOMPARE(textOf(send), QStringLiteral("Send request"));
    QVERIFY(road.click(send));

    QTRY_VERIFY(road.inWindow(QStringLiteral("Request sent to Sipho.")));
    // Matches the session page only, and captures its id: "/sessions/abc" gives "abc", while
    // "/sessions/abc/call" and "/sessions" do not match. The wait on the match must come before
    // the capture, since the address changes some time after the click.
    static const QRegularExpression sessionPage(QStringLiteral("^/sessions/([^/?]+)$"));
    QTRY_VERIFY(sessionPage.match(m_app->router().location()).hasMatch());
    m_sessionId = sessionPage.match(m_app->router().location()).captured(1);
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionDetailScreen"));
    QCOMPARE(demo().data().sessions.size(), sessionsBefore + 1);
    QVERIFY(made());
    QCOMPARE(made()->mentorId, FixtureSet::demoMentorId());
    QCOMPARE(made()->menteeId, FixtureSet::demoMenteeId());
    // The request alone leaves the session pending. It becomes confirmed only when the mentor
    // approves it in the next stage.
    QCOMPARE(made()->status, SessionStatus::pending);
    // Asked inside the programme the two share, so its record can name the programme's outcomes.
    QVERIFY(made()->cohortId.has_value());

    QTRY_VERIFY(road.named(QStringLiteral("noteText")));
    QCOMPARE(textOf(road.named(QStringLiteral("noteText"))), kNote);
    QCOMPARE(textOf(road.named(QStringLiteral("headline"))),
        QStringLiteral("Session with Sipho Ndlovu"));
    QVERIFY(road.withText(QStringLiteral("Pending"), road.named(QStringLiteral("statusPill"))));
}

// Home → the request from Naledi among those waiting → "Approve", answered in place.
void MentoringRoadTest::mentorApprovesFromHome()
{
    AppWindowDriver &road = *m_road;
    // Gives the tile only when exactly one shows the mentee's name; none or several give null. It
    // is a lambda so that each use searches the page again, as the tile disappears once the
    // request is answered.
    const auto naledisRequest = [&] {
        const auto tiles = road.namedShowing(QStringLiteral("requestTile"), kMentee);
        return tiles.size() == 1 ? tiles.constFirst() : nullptr;
    };
    QTRY_VERIFY(naledisRequest());
    QVERIFY(road.withText(QStringLiteral("Requests waiting for you")));
    QVERIFY(road.withText(kNote, naledisRequest()));
    QQuickItem *approve = road.named(QStringLiteral("approveButton"), naledisRequest());
    QCOMPARE(textOf(approve), QStringLiteral("Approve"));
    QVERIFY(road.click(approve));

    QTRY_VERIFY(road.inWindow(QStringLiteral("Confirmed with Naledi. Chat is now open.")));
    // The tile has to leave the list while the address stays "/home", which shows that approving
    // neither opened the session nor moved to another page.
    QTRY_VERIFY(!naledisRequest());
    QCOMPARE(m_app->router().location(), QStringLiteral("/home"));
    QCOMPARE(road.topScreen(), QStringLiteral("MentorHomeScreen"));
    QVERIFY(made());
    QCOMPARE(made()->status, SessionStatus::confirmed);
}

// Sessions → the tile of this session, found by the person and its time.
void MentoringRoadTest::openTheSession()
{
    AppWindowDriver &road = *m_road;
    QVERIFY(road.openDestination(QStringLiteral("Sessions")));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/sessions"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionsScreen"));
    // The person alone may match several sessions, so the time must match as well. "Today" is
    // right only after the clock has been moved to the session's day, so this cannot find the tile
    // earlier in the road. The address check after the click proves that the tile was this
    // session's.
    const auto tile = [&]() -> QQuickItem * {
        for (QQuickItem *t : road.namedShowing(QStringLiteral("sessionTile"), m_tilePerson))
            if (textOf(road.named(QStringLiteral("sessionTileWhen"), t)) == kTileWhen) return t;
        return nullptr;
    };
    // Used only for the failure message: it lists the times of the tiles that did show this
    // person, joined with " | ".
    const auto whens = [&] {
        QStringList texts;
        for (QQuickItem *t : road.namedShowing(QStringLiteral("sessionTile"), m_tilePerson))
            texts << textOf(road.named(QStringLiteral("sessionTileWhen"), t));
        return texts.join(QStringLiteral(" | "));
    };
    QTRY_VERIFY2(tile(), qPrintable(whens()));
    QVERIFY(road.click(road.named(QStringLiteral("sessionTileTitle"), tile())));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/sessions/") + m_sessionId);
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionDetailScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("statusPill")));
}

// Ten minutes into the session the mentor joins its call, comes back and completes it.
void MentoringRoadTest::mentorHoldsAndCompletesTheSession()
{
    AppWindowDriver &road = *m_road;
    // The scheduled time is optional, so it is checked before the next line dereferences it.
    QVERIFY(made() && made()->scheduledAt);
    // A 19:00 start puts the clock at 19:10. It is not moved again, so the signing and the
    // confirmation later both carry that time.
    m_clock.set(made()->scheduledAt->addMinutes(10));
    m_tilePerson = kMentee;
    ROAD_STEP(openTheSession());
    QCOMPARE(textOf(road.named(QStringLiteral("headline"))),
        QStringLiteral("Session with Naledi Mahlangu"));
    QVERIFY(road.withText(QStringLiteral("Confirmed"), road.named(QStringLiteral("statusPill"))));
    // A confirmed session offers no complete button yet; it appears once the call has put the
    // session in progress.
    QVERIFY(!road.named(QStringLiteral("completeButton")));

    QQuickItem *join = nullptr;
    QTRY_VERIFY((join = road.named(QStringLiteral("joinCallButton"))) != nullptr);
    QTRY_VERIFY(join->isEnabled());
    QVERIFY(road.click(join));
    QTRY_COMPARE(m_app->router().location(),
        QStringLiteral("/sessions/") + m_sessionId + QStringLiteral("/call"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("CallScreen"));
    QQuickItem *open = nullptr;
    QTRY_VERIFY((open = road.named(QStringLiteral("callJoin"))) != nullptr);
    QVERIFY(road.click(open));
    // The fake opener records the address instead of starting a browser. One entry means the call
    // was opened once, and the status change to in progress is checked straight after.
    QTRY_COMPARE(m_opener.opened.size(), 1);
    QTRY_COMPARE(made()->status, SessionStatus::inProgress);

    QQuickItem *back = road.named(QStringLiteral("backButton"));
    QVERIFY(back);
    QTRY_VERIFY(back->isEnabled());
    QVERIFY(road.click(back));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionDetailScreen"));
    // The session page under the call keeps the status it loaded: open the session afresh.
    ROAD_STEP(openTheSession());
    QQuickItem *complete = nullptr;
    QTRY_VERIFY((complete = road.named(QStringLiteral("completeButton"))) != nullptr);
    QCOMPARE(textOf(complete), QStringLiteral("Complete session"));
    QTRY_VERIFY(complete->isEnabled());
    QVERIFY(road.click(complete));

    QTRY_VERIFY(road.inWindow(QStringLiteral("Mark this session as completed?")));
    QVERIFY(road.inWindow(
        QStringLiteral("Both participants can then leave feedback on how the session went.")));
    // The page's button and the dialog's button both read "Complete session", so the dialog's one
    // is found by its object name and not by its text.
    QQuickItem *confirm = road.namedInWindow(QStringLiteral("dialogConfirmButton"));
    QCOMPARE(textOf(confirm), QStringLiteral("Complete session"));
    QVERIFY(road.click(confirm));
    QTRY_VERIFY(road.inWindow(QStringLiteral("Session completed.")));
    // The question must be gone before the page beneath is read and used by the next stage.
    QTRY_VERIFY(!road.inWindow(QStringLiteral("Mark this session as completed?")));
    QTRY_VERIFY(
        road.withText(QStringLiteral("Completed"), road.named(QStringLiteral("statusPill"))));
    QVERIFY(!road.named(QStringLiteral("completeButton")));
    QCOMPARE(made()->status, SessionStatus::completed);
}

// "Record session log" → the summary and one outcome in the sheet → "Save log".
void MentoringRoadTest::mentorRecordsTheLog()
{
    AppWindowDriver &road = *m_road;
    QTRY_VERIFY(road.named(QStringLiteral("sessionLogCard")));
    QVERIFY(road.withText(QStringLiteral("Session record")));
    QTRY_COMPARE(textOf(road.named(QStringLiteral("sessionLogIntro"))),
        QStringLiteral("Write down what you covered with Naledi, and which outcomes it moved. "
                       "Naledi then confirms it."));
    QQuickItem *record = nullptr;
    QTRY_VERIFY((record = road.withText(QStringLiteral("Record session log"),
                     road.named(QStringLiteral("sessionLogCard"))))
        != nullptr);
    QVERIFY(road.click(record));

    QQuickItem *summary = nullptr;
    QTRY_VERIFY((summary = road.namedInWindow(QStringLiteral("summaryField"))) != nullptr);
    QVERIFY(road.inWindow(QStringLiteral("Record this session")));
    QVERIFY(road.inWindow(QStringLiteral("Outcomes this session moved")));
    QVERIFY(road.type(AppWindowDriver::input(summary), kSummary));
    QQuickItem *choices = road.namedInWindow(QStringLiteral("outcomeChoices"));
    QVERIFY(choices);
    // Exactly one chip may show the outcome, which also makes constFirst() below valid on a list
    // that would otherwise be empty.
    QTRY_COMPARE(road.namedShowing(QStringLiteral("outcomeChip"), kOutcome, choices).size(), 1);
    QVERIFY(road.click(
        road.namedShowing(QStringLiteral("outcomeChip"), kOutcome, choices).constFirst()));
    QQuickItem *save = road.namedInWindow(QStringLiteral("saveLogButton"));
    QCOMPARE(textOf(save), QStringLiteral("Save log"));
    QVERIFY(road.click(save));

    QTRY_VERIFY(
        road.inWindow(QStringLiteral("Session log saved. Naledi has been asked to confirm it.")));
    // The summary field disappearing shows that the sheet has closed, so the texts checked next
    // are those of the card on the page.
    QTRY_VERIFY(!road.namedInWindow(QStringLiteral("summaryField")));
    QTRY_COMPARE(textOf(road.named(QStringLiteral("sessionLogSummary"))), kSummary);
    QVERIFY(road.withText(kOutcome, road.named(QStringLiteral("sessionLogCard"))));
    QCOMPARE(textOf(road.named(QStringLiteral("sessionLogStatus"))),
        QStringLiteral("Signed by you on ") + kSignedStamp
            + QStringLiteral(". Waiting for Naledi to confirm."));
    QVERIFY(
        road.withText(QStringLiteral("Edit log"), road.named(QStringLiteral("sessionLogCard"))));
    QVERIFY(!road.withText(QStringLiteral("Record session log")));

    // The record is the programme's: the shared cohort and the one outcome picked.
    const SessionLog *log = nullptr;
    // Searches by session, because the log's own id is not known here. Null stays if none was
    // saved, and the check after the loop stops the stage before it is dereferenced.
    for (const SessionLog &l : demo().data().sessionLogs)
        if (l.sessionId == m_sessionId) log = &l;
    QVERIFY(log);
    QCOMPARE(log->summary, kSummary);
    QCOMPARE(log->cohortId, made()->cohortId);
    // Needed beside the comparison above, since two empty optionals also compare equal.
    QVERIFY(log->cohortId.has_value());
    // The outcomes are kept apart from the log, under its id. One chip was clicked, so one entry
    // is expected.
    QCOMPARE(demo().data().logOutcomes.value(log->id).size(), 1);
    QVERIFY(!log->menteeConfirmedAt);
}

// The mentee finds the session among the past ones and confirms its record.
void MentoringRoadTest::menteeConfirmsTheRecord()
{
    AppWindowDriver &road = *m_road;
    m_tilePerson = kMentor;
    ROAD_STEP(openTheSession());
    QTRY_VERIFY(road.named(QStringLiteral("sessionLogCard")));
    // The same record as the mentor saw, worded for the other side: "Signed by you" becomes
    // "Signed by Sipho", and the one asked to confirm is now "you".
    QTRY_COMPARE(textOf(road.named(QStringLiteral("sessionLogStatus"))),
        QStringLiteral("Signed by Sipho on ") + kSignedStamp
            + QStringLiteral(". Waiting for you to confirm."));
    QCOMPARE(textOf(road.named(QStringLiteral("sessionLogSummary"))), kSummary);
    QVERIFY(road.withText(kOutcome, road.named(QStringLiteral("sessionLogCard"))));
    // The edit button the mentor had on this record is not offered to the mentee.
    QVERIFY(!road.withText(QStringLiteral("Edit log")));
    QQuickItem *confirm = road.withText(QStringLiteral("Confirm this record is accurate"),
        road.named(QStringLiteral("sessionLogCard")));
    QVERIFY(confirm);
    QVERIFY(road.click(confirm));

    QTRY_VERIFY(road.inWindow(QStringLiteral("Thanks. The record is confirmed.")));
    QTRY_COMPARE(textOf(road.named(QStringLiteral("sessionLogStatus"))),
        QStringLiteral("You confirmed this record on ") + kSignedStamp);
    QVERIFY(!road.withText(QStringLiteral("Confirm this record is accurate")));
    // The clock has stood still since the call stage, so the stored time can be compared exactly
    // with now() instead of within a margin.
    for (const SessionLog &l : demo().data().sessionLogs)
        if (l.sessionId == m_sessionId) QCOMPARE(l.menteeConfirmedAt, std::optional(m_clock.now()));
}

void MentoringRoadTest::menteeRequestsMentorApprovesCompletesAndLogsMenteeConfirms()
{
    // Only the opener and the clock are replaced. Both are members, so the pointers stay valid
    // after this function returns and until cleanup() has destroyed the application.
    AppServices services;
    services.urlOpener = &m_opener;
    services.clock = &m_clock;
    m_app = startWholeApp(QStringLiteral("tandrel://start/login"), QSize(1440, 900), services);
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("LoginScreen"));

    // The same mentee signs in again for the last stage, in the same running application, so what
    // the mentor saved in between is still in the demo backend.
    ROAD_STEP(m_road->signIn(AppWindowDriver::demoMenteeAlias(), QStringLiteral("/home"),
        QStringLiteral("MenteeHomeScreen")));
    ROAD_STEP(menteeRequestsSipho());
    ROAD_STEP(signOut());

    ROAD_STEP(m_road->signIn(AppWindowDriver::demoMentorAlias(), QStringLiteral("/home"),
        QStringLiteral("MentorHomeScreen")));
    ROAD_STEP(mentorApprovesFromHome());
    ROAD_STEP(mentorHoldsAndCompletesTheSession());
    ROAD_STEP(mentorRecordsTheLog());
    ROAD_STEP(signOut());

    ROAD_STEP(m_road->signIn(AppWindowDriver::demoMenteeAlias(), QStringLiteral("/home"),
        QStringLiteral("MenteeHomeScreen")));
    ROAD_STEP(menteeConfirmsTheRecord());
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included below it.
QTEST_MAIN(MentoringRoadTest)
#include "tst_mentoring_road.moc"
