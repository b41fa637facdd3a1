// The booking road walked through the whole application on the offscreen platform over the
// demo backend, by clicking and typing in the real pages at a fixed "now": a mentee signs in,
// finds a mentor through the filters and the search, asks for one of the mentor's open times
// and withdraws the request; the demo mentor signs in, approves a waiting request and writes
// in its chat; and a mentee inside a session's join window opens the call, which hands the
// meeting's address to the URL opener.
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

// Runs the real application window through long user journeys and checks both what the pages show
// and what the demo repository stores. startSignedOut builds the application and its driver,
// signIn moves to a home page, and each later step begins on the page the one before it left, so
// their order is fixed. The steps share the application, the clock and the id of the request made
// on the way. Helpers are called through ROAD_STEP, since a failed check inside one returns only
// from that helper. After each row cleanup tears everything down and fails the row on leftover
// warnings.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// The demo mentor of data science whom the mentee books.
const QString kAyeshaId = QStringLiteral("a2000000-0000-4000-8000-000000000002");
// The demo mentor's first waiting request, from Lindiwe Mthethwa.
const QString kLindiweRequestId = QStringLiteral("c0000000-0000-4000-8000-000000000020");
// The demo mentee's session with the demo mentor that starts six minutes after "now".
const QString kJoinableSessionId = QStringLiteral("c0000000-0000-4000-8000-000000000001");

// The window's own text of an item, and the shown items under a root, as the driver reads them.
constexpr auto textOf = &AppWindowDriver::textOf;
constexpr auto shownItems = &AppWindowDriver::shownItems;

// A driver step that fails the running test: stop the test function at once.
} // namespace

class BookingRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void menteeBooksAndWithdrawsThenMentorApprovesAndChats_data();
    void menteeBooksAndWithdrawsThenMentorApprovesAndChats();
    void callInsideTheJoinWindowOpensTheMeetingAddress_data();
    void callInsideTheJoinWindowOpensTheMeetingAddress();

private:
    void startSignedOut(QSize size);
    void signIn(const QString &address, const QString &home, const QString &homeScreen);
    void menteeBooksAyesha(bool compact);
    void menteeWithdrawsTheRequest();
    void mentorApprovesLindiwe();
    void mentorWritesInTheChat();
    MockTandrelRepository &demo() const;

    // The application gets the addresses of the clock and the opener, so both are declared before
    // it and outlive it.
    FixedClock m_clock { AppWindowDriver::demoNow() };
    FakeUrlOpener m_opener;
    std::unique_ptr<TandrelApp> m_app;
    // Drives the application it was built from by reference, so it must go first. Declaration
    // order gives that on destruction, and cleanup keeps to it.
    std::unique_ptr<AppWindowDriver> m_road;
    // Set by menteeBooksAyesha from the address of the new session's page and read by
    // menteeWithdrawsTheRequest.
    QString m_requestId;
    QString m_note;
};

void BookingRoadTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    // A skip in initTestCase skips every test function of the class, so the tests below need no
    // build check of their own.
    QSKIP("The road runs over the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

// Runs after each row, including one that stopped halfway, so the driver or the application may
// still be null here; resetting an empty pointer does nothing.
void BookingRoadTest::cleanup()
{
    m_road.reset();
    m_app.reset();
    m_opener.opened.clear();
    m_requestId.clear();
    // Read after the application is gone, so that warnings raised while it closes count too.
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

MockTandrelRepository &BookingRoadTest::demo() const
{
    // The cast is unchecked. It holds because initTestCase skips the run in builds without the
    // demo backend. It needs a started application, and the reference is good only until m_app is
    // reset.
    return static_cast<MockTandrelRepository &>(m_app->repository());
}

// The application at "/login", nobody signed in, with the fixed clock and the fake URL opener
// (messages and dialogs are the window's own, so they are seen and answered on screen).
void BookingRoadTest::startSignedOut(QSize size)
{
    AppServices services;
    // Services left unset here are the application's own; only the opener and the clock are
    // replaced.
    services.urlOpener = &m_opener;
    services.clock = &m_clock;
    m_app = startWholeApp(QStringLiteral("tandrel://start/login"), size, services);
    QVERIFY(m_app);
    QVERIFY(!m_app->repository().currentUser());
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    // The window may take its size a little later, and the pages choose their layout by it, so
    // wait before looking at any of them.
    QTRY_COMPARE(m_app->window()->width(), size.width());
    QCOMPARE(m_app->router().location(), QStringLiteral("/login"));
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("LoginScreen"));
}

void BookingRoadTest::signIn(const QString &address, const QString &home, const QString &homeScreen)
{
    ROAD_STEP(m_road->signIn(address, home, homeScreen));
    // The navigation is absent on the login page and must be there once signed in; the steps that
    // follow use it to change pages.
    QVERIFY(m_road->navigation());
}

// Discover → "Data Science & Analytics" → "Ayesha" → her profile → her first open time →
// a note → "Send request", refused as too soon → next Monday's time → "Send request".
void BookingRoadTest::menteeBooksAyesha(bool compact)
{
    AppWindowDriver &road = *m_road;
    const QString area = QStringLiteral("Data Science & Analytics");

    QVERIFY(road.openDestination(QStringLiteral("Discover")));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/mentors"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("DiscoverScreen"));
    // The page can be on top before its list has loaded, so the count line is awaited before its
    // text is read.
    QTRY_VERIFY(road.named(QStringLiteral("countLine")));
    // The count before any filter, against which the narrowed counts below are read.
    QCOMPARE(textOf(road.named(QStringLiteral("countLine"))),
        QStringLiteral("24 mentors available, page 1 of 2"));

    if (compact) {
        // Narrow windows keep the filters in a sheet behind the "Interests" chip.
        QVERIFY(!road.named(QStringLiteral("filtersPanel")));
        QQuickItem *interests = road.named(QStringLiteral("interestsChip"));
        QCOMPARE(textOf(interests), QStringLiteral("Interests"));
        QVERIFY(road.click(interests));
        QQuickItem *sheet = nullptr;
        // The sheet lies over the page and not inside it, so it is looked for in the whole window.
        // Its controls then serve as the root for the chip and button lookups.
        QTRY_VERIFY((sheet = road.namedInWindow(QStringLiteral("sheetFilterControls"))) != nullptr);
        QTRY_COMPARE(road.namedShowing(QStringLiteral("domainChip"), area, sheet).size(), 1);
        QVERIFY(
            road.click(road.namedShowing(QStringLiteral("domainChip"), area, sheet).constFirst()));
        QQuickItem *done = road.named(QStringLiteral("showMentorsButton"), sheet);
        QCOMPARE(textOf(done), QStringLiteral("Show mentors"));
        QVERIFY(road.click(done));
        // The sheet has to be gone before the page beneath it is read and clicked again.
        QTRY_VERIFY(!road.namedInWindow(QStringLiteral("sheetFilterControls")));
        // One chosen area gives "(1)". The chip is looked up again because the pointer from before
        // the choice may be out of date.
        QTRY_COMPARE(
            textOf(road.named(QStringLiteral("interestsChip"))), QStringLiteral("Interests (1)"));
        QTRY_COMPARE(road.namedShowing(QStringLiteral("areaChip"), area).size(), 1);
    } else {
        // Wide windows show the filters in the side panel.
        QQuickItem *panel = road.named(QStringLiteral("panelFilterControls"));
        QVERIFY(panel);
        QVERIFY(!road.named(QStringLiteral("interestsChip")));
        QTRY_COMPARE(road.namedShowing(QStringLiteral("domainChip"), area, panel).size(), 1);
        // Finds the chip anew on each call and gives null unless exactly one matches, so neither a
        // missing nor a doubled chip passes for the right one.
        const auto areaChip = [&] {
            const auto chips = road.namedShowing(QStringLiteral("domainChip"), area, panel);
            return chips.size() == 1 ? chips.constFirst() : nullptr;
        };
        // Shows that the click below is what selects the chip. The wait above has already made
        // sure that there is one to ask.
        QVERIFY(!areaChip()->property("selected").toBool());
        QVERIFY(road.click(areaChip()));
        // The chips are made again for the new choice: look the chip up afresh.
        QTRY_VERIFY(areaChip() && areaChip()->property("selected").toBool());
        QTRY_COMPARE(textOf(road.named(QStringLiteral("clearFilters"))), QStringLiteral("Clear"));
    }
    // Only the ending is compared, so the number of mentors in this area may change with the
    // fixtures. The plural needs more than one match, which leaves the search something to narrow.
    QTRY_VERIFY(textOf(road.named(QStringLiteral("countLine"))).endsWith(u" mentors match"));

    // A click on the search box puts the cursor in its field.
    QQuickItem *search = road.named(QStringLiteral("mentorSearchField"));
    QVERIFY(search);
    QVERIFY(road.type(search, QStringLiteral("Ayesha")));
    // The search waits for this delay on the application's clock, which stands still in the test.
    // Without the advance the typed name would not take effect and the next wait would time out.
    m_clock.advanceMillis(DiscoverScreenState::kSearchDelayMs);
    // One match also changes the wording, from "mentors match" to "mentor match". Waiting for this
    // line keeps the click below off a card of the old list.
    QTRY_COMPARE(textOf(road.named(QStringLiteral("countLine"))), QStringLiteral("1 mentor match"));
    QTRY_COMPARE(road.allNamed(QStringLiteral("mentorCard")).size(), 1);
    QQuickItem *card = road.named(QStringLiteral("mentorCard"));
    QCOMPARE(
        textOf(road.named(QStringLiteral("mentorName"), card)), QStringLiteral("Ayesha Patel"));
    // The card shows the chosen area as well as the searched name, so the area filter is still in
    // force.
    QVERIFY(road.withText(area, card));
    QVERIFY(road.click(card));

    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/mentors/") + kAyeshaId);
    QTRY_COMPARE(road.topScreen(), QStringLiteral("MentorProfileScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("timeChip")));
    QCOMPARE(textOf(road.named(QStringLiteral("mentorName"))), QStringLiteral("Ayesha Patel"));
    // The bar belongs to the compact layout alone: it must be there at 390 wide and absent at
    // 1440.
    QCOMPARE(road.named(QStringLiteral("bottomActionBar")) != nullptr, compact);
    QVERIFY(road.click(road.named(QStringLiteral("timeChip"))));

    // The first open time is tonight's, less than a day ahead.
    QCOMPARE(m_app->router().location(),
        QStringLiteral("/mentors/") + kAyeshaId
            + QStringLiteral("/request?at=2026-03-10T17%3A00%3A00.000Z"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("RequestSessionScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("noteField")));
    // The time picked on the profile arrives chosen.
    const auto chosenTexts = [&] {
        // The compact form splits the choice into a day and a range, so two texts are compared;
        // the wide form has one line for both.
        if (compact) {
            QQuickItem *tile = road.named(QStringLiteral("chosenTimeTile"));
            return QStringList { textOf(road.named(QStringLiteral("chosenDay"), tile)),
                textOf(road.named(QStringLiteral("chosenRange"), tile)) };
        }
        QQuickItem *summary = road.named(QStringLiteral("timeSummary"));
        const auto texts = shownItems(summary, [](QQuickItem *i) { return !textOf(i).isEmpty(); });
        // The choice is the last text shown in the summary. With nothing shown yet the list is
        // empty, which fails the comparison instead of reading past the end.
        return texts.isEmpty() ? QStringList() : QStringList { textOf(texts.constLast()) };
    };
    const QStringList tonight = compact ? QStringList { QStringLiteral("Tuesday 10 March"),
        QStringLiteral("19:00–20:00 SAST, 60 minutes") }
                                        : QStringList { QStringLiteral("Tue 10 Mar, 19:00–20:00") };
    QCOMPARE(chosenTexts(), tonight);
    QVERIFY(!road.named(QStringLiteral("slotMissing")));

    m_note = QStringLiteral("Help me plan the data model of my matric results project.");
    QVERIFY(road.type(AppWindowDriver::input(road.named(QStringLiteral("noteField"))), m_note));
    // Spaces and the full stop count, which makes 57 for this note. Another note needs another
    // number here.
    QCOMPARE(
        textOf(road.named(QStringLiteral("noteCounter"))), QStringLiteral("57 of 300 characters"));
    // Exactly one send button may be shown in either layout; none or several give null. It is
    // looked up for each click because the form can change between them.
    const auto sendButton = [&] {
        const auto buttons = road.allNamed(QStringLiteral("sendRequestButton"));
        return buttons.size() == 1 ? buttons.constFirst() : nullptr;
    };
    QVERIFY(sendButton());
    QCOMPARE(textOf(sendButton()), QStringLiteral("Send request"));
    // The base for two checks: the refused request must leave the count as it is, and the accepted
    // one must raise it by one.
    const qsizetype sessionsBefore = demo().data().sessions.size();

    // Tonight is offered but is too close to book: the refusal stays in the form with the
    // time still chosen.
    QVERIFY(road.click(sendButton()));
    QTRY_VERIFY(road.named(QStringLiteral("requestError")));
    QVERIFY(
        road.withText(QStringLiteral("Sessions must be requested at least 24 hours in advance."),
            road.named(QStringLiteral("requestError"))));
    QCOMPARE(demo().data().sessions.size(), sessionsBefore);
    QCOMPARE(road.topScreen(), QStringLiteral("RequestSessionScreen"));
    QCOMPARE(chosenTexts(), tonight);
    // The note has to survive the refusal, because the second send below goes out without typing
    // it again.
    QCOMPARE(AppWindowDriver::input(road.named(QStringLiteral("noteField")))
                 ->property("text")
                 .toString(),
        m_note);

    // Next Monday's time instead: from the sheet on compact windows, from the list otherwise.
    QQuickItem *picker = nullptr;
    if (compact) {
        // On compact windows the tile that shows the chosen time also opens the sheet of times.
        QVERIFY(road.click(road.named(QStringLiteral("chosenTimeTile"))));
        QTRY_VERIFY((picker = road.namedInWindow(QStringLiteral("sheetSlotPicker"))) != nullptr);
        QVERIFY(road.inWindow(QStringLiteral("Choose a time")));
    } else {
        picker = road.named(QStringLiteral("slotPicker"));
    }
    // The second chip is taken by position below, so at least two must be there first.
    QTRY_VERIFY(road.allNamed(QStringLiteral("slotChip"), picker).size() >= 2);
    QVERIFY(road.withText(QStringLiteral("Mon 16 Mar"), picker));
    // The chips are in order of time: index 0 is tonight's, index 1 is Monday 16 March, six days
    // ahead and so well past the 24 hours the refusal asked for.
    QVERIFY(road.click(road.allNamed(QStringLiteral("slotChip"), picker).at(1)));
    // Choosing a time closes the sheet by itself; the send button lies under it, so wait until it
    // is gone.
    if (compact) QTRY_VERIFY(!road.namedInWindow(QStringLiteral("sheetSlotPicker")));
    const QStringList monday = compact ? QStringList { QStringLiteral("Monday 16 March"),
        QStringLiteral("19:00–20:00 SAST, 60 minutes") }
                                       : QStringList { QStringLiteral("Mon 16 Mar, 19:00–20:00") };
    QTRY_COMPARE(chosenTexts(), monday);
    QVERIFY(road.click(sendButton()));

    QTRY_VERIFY(road.inWindow(QStringLiteral("Request sent to Ayesha.")));
    // The id is everything after "/sessions/" up to the end. A "/" or "?" is not allowed in it, so
    // a chat or call page, or an address with a query, does not match.
    static const QRegularExpression sessionPage(QStringLiteral("^/sessions/([^/?]+)$"));
    QTRY_VERIFY(sessionPage.match(m_app->router().location()).hasMatch());
    // Kept for the withdrawal, which must end on this same page.
    m_requestId = sessionPage.match(m_app->router().location()).captured(1);
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionDetailScreen"));

    // One new session, the one shown: pending with Ayesha, carrying the note as typed.
    QCOMPARE(demo().data().sessions.size(), sessionsBefore + 1);
    // New sessions are added at the end, so the last one is the one just made. The reference
    // points into the demo's list and is read before anything changes it.
    const Session &made = demo().data().sessions.constLast();
    QCOMPARE(made.id, m_requestId);
    QCOMPARE(made.mentorId, kAyeshaId);
    QCOMPARE(made.menteeId, FixtureSet::demoMenteeId());
    QCOMPARE(made.status, SessionStatus::pending);
    QCOMPARE(made.requestNote, std::optional<QString>(m_note));

    QTRY_VERIFY(road.named(QStringLiteral("noteText")));
    QCOMPARE(textOf(road.named(QStringLiteral("noteText"))), m_note);
    QCOMPARE(textOf(road.named(QStringLiteral("headline"))),
        QStringLiteral("Session with Ayesha Patel"));
    QVERIFY(road.withText(QStringLiteral("Pending"), road.named(QStringLiteral("statusPill"))));
    // While the request is pending the chat is closed, and the mentee's page names the mentor who
    // can open it.
    QCOMPARE(textOf(road.named(QStringLiteral("chatLocked"))),
        QStringLiteral("Chat opens once Ayesha approves this request."));
}

void BookingRoadTest::menteeWithdrawsTheRequest()
{
    AppWindowDriver &road = *m_road;
    // Expects the new request's page to be on top still. The button is named for cancelling, but
    // reads "Withdraw request" while the session is pending.
    QQuickItem *withdraw = road.named(QStringLiteral("cancelButton"));
    QCOMPARE(textOf(withdraw), QStringLiteral("Withdraw request"));
    QVERIFY(road.click(withdraw));

    QTRY_VERIFY(road.inWindow(QStringLiteral("Withdraw this request?")));
    // The page's button and the dialog's carry the same words, so they are told apart by name, and
    // the dialog is searched for in the whole window.
    QQuickItem *confirm = road.namedInWindow(QStringLiteral("dialogConfirmButton"));
    QCOMPARE(textOf(confirm), QStringLiteral("Withdraw request"));
    QCOMPARE(textOf(road.namedInWindow(QStringLiteral("dialogDismissButton"))),
        QStringLiteral("Keep it"));
    QVERIFY(road.click(confirm));

    QTRY_VERIFY(road.inWindow(QStringLiteral("Request withdrawn.")));
    QTRY_VERIFY(!road.inWindow(QStringLiteral("Withdraw this request?")));
    QTRY_VERIFY(
        road.withText(QStringLiteral("Cancelled"), road.named(QStringLiteral("statusPill"))));
    // A cancelled session offers nothing more to withdraw.
    QVERIFY(!road.named(QStringLiteral("cancelButton")));
    QCOMPARE(m_app->router().location(), QStringLiteral("/sessions/") + m_requestId);
    // No session was added since the booking, so the last one is still the mentee's request.
    QCOMPARE(demo().data().sessions.constLast().status, SessionStatus::cancelled);
}

// Sessions → Lindiwe's request → "Approve".
void BookingRoadTest::mentorApprovesLindiwe()
{
    AppWindowDriver &road = *m_road;
    QVERIFY(road.openDestination(QStringLiteral("Sessions")));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/sessions"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionsScreen"));
    // Waits for exactly one tile with this name in the upcoming grid, which makes taking the first
    // match below certain to find the right one.
    QTRY_COMPARE(
        road.namedShowing(QStringLiteral("sessionTile"), QStringLiteral("Lindiwe Mthethwa"),
                road.named(QStringLiteral("upcomingGrid")))
            .size(),
        1);
    QQuickItem *tile
        = road.namedShowing(QStringLiteral("sessionTile"), QStringLiteral("Lindiwe Mthethwa"),
                  road.named(QStringLiteral("upcomingGrid")))
              .constFirst();
    QVERIFY(road.withText(QStringLiteral("Pending"), tile));
    // The title is looked up inside this tile, since other tiles in the grid can have one by the
    // same name.
    QVERIFY(road.click(road.named(QStringLiteral("sessionTileTitle"), tile)));

    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/sessions/") + kLindiweRequestId);
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionDetailScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("approveButton")));
    QCOMPARE(textOf(road.named(QStringLiteral("headline"))),
        QStringLiteral("Session with Lindiwe Mthethwa"));
    QVERIFY(road.withText(QStringLiteral("This request needs your decision")));
    QCOMPARE(textOf(road.named(QStringLiteral("chatLocked"))),
        QStringLiteral("Chat opens once you approve this request."));
    QVERIFY(road.click(road.named(QStringLiteral("approveButton"))));

    QTRY_VERIFY(road.inWindow(QStringLiteral("Session confirmed. Chat is now open.")));
    QTRY_VERIFY(
        road.withText(QStringLiteral("Confirmed"), road.named(QStringLiteral("statusPill"))));
    // The approval also takes the decision block away, so the same request cannot be decided twice
    // from this page.
    QVERIFY(!road.named(QStringLiteral("decision")));
    QCOMPARE(textOf(road.named(QStringLiteral("chatTitle"))), QStringLiteral("Chat with Lindiwe"));
}

void BookingRoadTest::mentorWritesInTheChat()
{
    AppWindowDriver &road = *m_road;
    // Starts on the approved session's page. Before the approval that page shows the locked notice
    // in place of an open chat.
    QVERIFY(road.click(road.named(QStringLiteral("chatCard"))));
    const QString chatPath
        = QStringLiteral("/sessions/") + kLindiweRequestId + QStringLiteral("/chat");
    QTRY_COMPARE(m_app->router().location(), chatPath);
    QTRY_COMPARE(road.topScreen(), QStringLiteral("ChatScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("chatEmpty")));
    QVERIFY(road.withText(QStringLiteral("Start the conversation")));

    QQuickItem *send = road.named(QStringLiteral("chatSend"));
    QVERIFY(send);
    // With an empty field there is nothing to send, so the button starts disabled and is enabled
    // by the typing below.
    QVERIFY(!send->isEnabled());
    const QString line = QStringLiteral("Hi Lindiwe, see you on Thursday. Bring your CV draft.");
    QVERIFY(road.type(road.named(QStringLiteral("chatField")), line));
    QTRY_VERIFY(send->isEnabled());
    QVERIFY(road.click(send));

    QTRY_VERIFY(road.named(QStringLiteral("chatMessages")));
    // Exactly one bubble: a message shown once on sending and again on arrival from the backend
    // would give two.
    QTRY_COMPARE(road.namedShowing(
                         QStringLiteral("bubble"), line, road.named(QStringLiteral("chatMessages")))
                     .size(),
        1);
    // Sending empties the field, ready for the next message.
    QTRY_COMPARE(road.named(QStringLiteral("chatField"))->property("text").toString(), QString());
    QVERIFY(!road.named(QStringLiteral("chatEmpty")));
    // The stored message is checked beside the bubble, to show that it reached the backend under
    // the right session and sender.
    const Message &sent = demo().data().messages.constLast();
    QCOMPARE(sent.sessionId, kLindiweRequestId);
    QCOMPARE(sent.senderId, FixtureSet::demoMentorId());
    QCOMPARE(sent.body, line);
}

void BookingRoadTest::menteeBooksAndWithdrawsThenMentorApprovesAndChats_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("compact");
    // The compact flag is stated, not worked out from the size, so a new row must give the value
    // that the application's layout really takes at that width.
    QTest::newRow("compact 390x844") << QSize(390, 844) << true;
    QTest::newRow("expanded 1440x900") << QSize(1440, 900) << false;
}

void BookingRoadTest::menteeBooksAndWithdrawsThenMentorApprovesAndChats()
{
    QFETCH(QSize, size);
    QFETCH(bool, compact);
    ROAD_STEP(startSignedOut(size));
    QVERIFY(!m_road->navigation());

    ROAD_STEP(signIn(AppWindowDriver::demoMenteeAlias(), QStringLiteral("/home"),
        QStringLiteral("MenteeHomeScreen")));
    // The same destinations sit in a bar on compact windows and in a rail on wide ones.
    QCOMPARE(m_road->navigation()->objectName(),
        compact ? QStringLiteral("navigationBar") : QStringLiteral("navigationRail"));
    ROAD_STEP(menteeBooksAyesha(compact));
    ROAD_STEP(menteeWithdrawsTheRequest());

    // Home, then out: the profile page that will hold "Sign out" is not built yet, so the
    // sign-out is asked of the backend directly.
    QVERIFY(m_road->openDestination(QStringLiteral("Home")));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/home"));
    runTask(m_app->repository().signOut());
    // Nothing navigates here by hand. The application notices the ended session and moves to the
    // login page by itself, so the change is awaited.
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("LoginScreen"));
    QCOMPARE(m_app->router().location(), QStringLiteral("/login?from=%2Fhome"));
    QTRY_VERIFY(!m_road->navigation());

    // The same application goes on with the same demo data. The path is "/home" again, but the
    // mentor's role brings up another screen there.
    ROAD_STEP(signIn(AppWindowDriver::demoMentorAlias(), QStringLiteral("/home"),
        QStringLiteral("MentorHomeScreen")));
    // The approval has to come before the chat, which is locked until then.
    ROAD_STEP(mentorApprovesLindiwe());
    ROAD_STEP(mentorWritesInTheChat());
}

void BookingRoadTest::callInsideTheJoinWindowOpensTheMeetingAddress_data()
{
    QTest::addColumn<QSize>("size");
    // No compact flag here, because the steps of this test are the same in both layouts.
    QTest::newRow("compact 390x844") << QSize(390, 844);
    QTest::newRow("expanded 1440x900") << QSize(1440, 900);
}

void BookingRoadTest::callInsideTheJoinWindowOpensTheMeetingAddress()
{
    QFETCH(QSize, size);
    ROAD_STEP(startSignedOut(size));
    ROAD_STEP(signIn(AppWindowDriver::demoMenteeAlias(), QStringLiteral("/home"),
        QStringLiteral("MenteeHomeScreen")));
    AppWindowDriver &road = *m_road;

    QVERIFY(road.openDestination(QStringLiteral("Sessions")));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionsScreen"));
    QTRY_COMPARE(road.namedShowing(QStringLiteral("sessionTile"), QStringLiteral("Sipho Ndlovu"),
                         road.named(QStringLiteral("upcomingGrid")))
                     .size(),
        1);
    QQuickItem *tile
        = road.namedShowing(QStringLiteral("sessionTile"), QStringLiteral("Sipho Ndlovu"),
                  road.named(QStringLiteral("upcomingGrid")))
              .constFirst();
    QVERIFY(road.click(road.named(QStringLiteral("sessionTileTitle"), tile)));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/sessions/") + kJoinableSessionId);
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionDetailScreen"));

    // Six minutes before the start the join window is open.
    QQuickItem *join = nullptr;
    QTRY_VERIFY((join = road.named(QStringLiteral("joinCallButton"))) != nullptr);
    QCOMPARE(textOf(join), QStringLiteral("Join call"));
    // The button can be shown before it is enabled, and a click on a disabled one would do
    // nothing.
    QTRY_VERIFY(join->isEnabled());
    QVERIFY(road.click(join));
    const QString callPath
        = QStringLiteral("/sessions/") + kJoinableSessionId + QStringLiteral("/call");
    QTRY_COMPARE(m_app->router().location(), callPath);
    QTRY_COMPARE(road.topScreen(), QStringLiteral("CallScreen"));
    QQuickItem *open = nullptr;
    QTRY_VERIFY((open = road.named(QStringLiteral("callJoin"))) != nullptr);
    QCOMPARE(textOf(open), QStringLiteral("Join the video call"));
    // The first join button only leads to the call page; the address may go out only after the
    // second click.
    QVERIFY(m_opener.opened.isEmpty());
    QVERIFY(road.click(open));

    // The room's "/" separates the tenant from the room and the token rides as `jwt`.
    QString room;
    // The room is read from the demo's data and not written out here. A session that is not found,
    // or one without a room, leaves the text empty, and the prefix check below then fails.
    for (const Session &s : demo().data().sessions)
        if (s.id == kJoinableSessionId) room = s.jitsiRoomId.value_or(QString());
    QVERIFY(room.startsWith(u"tandrel-"));
    // The address may be handed over some time after the click, so it is awaited; exactly one must
    // arrive.
    QTRY_COMPARE(m_opener.opened.size(), 1);
    // Compared in encoded form, so that the check sees the address as it is sent and not a decoded
    // version for display.
    QCOMPARE(m_opener.opened.constFirst().toString(QUrl::FullyEncoded),
        QStringLiteral("https://meet.jit.si/mock-app/") + room
            + QStringLiteral("?jwt=mock-call-token-1"));
}

// Real windows and input need a GUI application, unlike the backend choice test, which runs
// without one.
QTEST_MAIN(BookingRoadTest)
#include "tst_booking_road.moc"
