// The session request screen as a mentee meets it on the offscreen platform, over the demo
// backend: the expanded form with its summary panel, a refused and then a sent request, the
// compact form with its chosen-time tile and the sheet of times, the pending-request block
// and a mentor who cannot take requests, and the note's limit on what is typed, pasted and
// dropped (none into a disabled note).
#include "mock/mock_tandrel_repository.h"
#include "routes/route_table.h"
#include "support/limited_field_cases.h"
#include "support/mock_fixtures.h"
#include "support/qml_harness.h"
#include "support/screen_scope.h"
#include "theme/theme.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Names the QML module's static plugin from this executable, so the linker keeps it and the engine
// can find the module's types when the harness loads them.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Tue 6 Jan 2026 09:30 UTC; the mentor's Tuesday 10:00–12:00 is open on 13, 20 and 27 January.
const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);
// Times on screen are in SAST, two hours ahead of UTC: this slot begins at 08:00 UTC. The dash is
// an en dash, as on the screen; a plain hyphen would be a different text.
const QString kTimes = QStringLiteral("10:00–12:00");
// 37 characters long. The counters checked below ("37 of 300 characters", "37 characters") depend
// on that length and must change with the text.
const QString kNote = QStringLiteral("I want advice on my first internship.");

// Puts the id into the path as it stands, without encoding, so it suits only ids that need none.
QString requestLocation(const QString &mentorId = MockFixtures::mentorId())
{
    return QStringLiteral("/mentors/") + mentorId + QStringLiteral("/request");
}

} // namespace

// One repository, router and QML harness serve the whole run, so each test depends on state being
// put back: init() resets messages, clock and window size, show() resets the data, the signed-in
// mentee and the location, and cleanup() takes the loaded items down. A test that needs another
// clock or window sets it before it calls show().
class RequestSessionScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    ScreenScope m_screen;
    // Null until initTestCase() stores the address of the repository that m_screen hands out;
    // show() uses it without a check.
    MockTandrelRepository *m_repository = nullptr;
    // Declared after m_screen, so it is destroyed before it: the harness goes first, then the
    // scope its screens work with.
    QmlHarness m_qml;

    // The window's dialog layer and the screen for that mentor, signed in as the mentee.
    QQuickItem *show(const QString &menteeId, const QString &mentorId = MockFixtures::mentorId(),
        const QString &at = QString())
    {
        // Replaces the whole data set, so a request sent by one test is not pending in the next.
        // This comes before the load, so the screen starts from the fresh data.
        m_repository->data() = MockFixtures::withSessionsInEachStatus(kNow);
        // The mentee decides which form appears: menteeId() already has a pending request with the
        // mentor, while otherMenteeId() is free to send one.
        m_repository->signInAs(menteeId);
        // The screen is loaded by hand below, so the router is moved separately. It also undoes
        // the last test's navigation, so a later check of location() sees only where this test has
        // led.
        m_screen.router->go(requestLocation(mentorId));
        // A null result fails the caller's QVERIFY(show(...)) there and then, before any lookup on
        // a screen that is not there.
        if (!m_qml.loadComponent(QStringLiteral("DialogLayer"))) return nullptr;
        // What the router hands the page for that location.
        const QVariantMap properties = pageProperties(routeNamed(RouteName::requestSession),
            { { QStringLiteral("mentorId"), mentorId }, { QStringLiteral("at"), at } });
        QQuickItem *screen
            = m_qml.load(QStringLiteral("RequestSessionScreen { height: 800 }"), properties);
        // The 800 in the snippet is only a starting height. In a window 520 high the screen must
        // be 520 high too, or a message could count as in view while it lies below the window's
        // edge.
        if (screen) screen->setHeight(m_qml.window().height());
        return screen;
    }
    // Waits for a text to disappear. It succeeds at once if the text was never there, so it proves
    // something only after the text has been seen.
    bool goneText(const QString &text)
    {
        return QmlHarness::waitUntil([&] { return m_qml.findByText(text) == nullptr; });
    }
    // Looked up anew on each call, so a waiting lambda notices the sheet as soon as it exists; the
    // result is null until then.
    QObject *sheet() { return m_qml.findObject(QStringLiteral("adaptiveSheet")); }

private Q_SLOTS:
    void initTestCase()
    {
        m_screen.at(kNow);
        m_repository = &m_screen.own<MockTandrelRepository>(MockScenario::normal,
            MockFixtures::withSessionsInEachStatus(kNow), m_screen.mockOptions());
        // The mentee and the location given here are only a starting state, since show() sets both
        // again for each test.
        m_screen.fakes(ScreenScope::Fake::messages | ScreenScope::Fake::clock)
            .signedIn(MockFixtures::otherMenteeId())
            .on(requestLocation())
            .start();
        QVERIFY(m_qml.start());
        // Set once for the whole run: tests measure where items stand and wait for a sheet to open
        // and close, which running animations would slow or disturb.
        m_qml.theme()->setReducedMotion(true);
    }
    void init()
    {
        // The list grows over the run, while the tests compare it whole: one expects exactly one
        // message, another expects none.
        m_screen.messages.shown.clear();
        // Needed because sendRequestAlwaysAnswersInView() moves the shared clock on to 12 January.
        m_screen.clock.set(kNow);
        // The expanded form is the default; tests of other layouts resize again before they call
        // show().
        m_qml.resizeWindow(QSize(1280, 800));
    }
    void cleanup()
    {
        // QtTest runs cleanup() after every data row, failed ones included, so no row leaves its
        // items to the next. The warning check below can fail a row whose own checks all passed.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void expandedFormChecksThenSendsAndGoesToTheSession();
    void sendRequestAlwaysAnswersInView_data();
    void sendRequestAlwaysAnswersInView();
    void timeNamedByTheMentorPageIsShownChosen();
    void compactFormChoosesTheTimeInASheet();
    void pendingRequestShowsTheBannerAndHidesTheTimes();
    void pendingBannerStandsASectionAboveTheTimes_data();
    void pendingBannerStandsASectionAboveTheTimes();
    void mentorWhoCannotTakeRequestsLeadsToDiscovery();
    void refusedSendFocusesTheFirstMessage_data();
    void refusedSendFocusesTheFirstMessage();
    void noteKeepsTypedPastedAndDroppedTextToItsLimit_data();
    void noteKeepsTypedPastedAndDroppedTextToItsLimit();
    void disabledNoteTakesNoPasteOrDrop_data();
    void disabledNoteTakesNoPasteOrDrop();
};

// Focus goes to the first part still missing, in the order of the form: time before note. With a
// time chosen, the note is next in line. The compact form has no chips of its own, so its tile
// stands in for them.
void RequestSessionScreenUiTest::refusedSendFocusesTheFirstMessage_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("chooseTime");
    QTest::addColumn<QString>("focused"); // objectName of the item that takes the keyboard
    // A plain literal may be streamed into the QString column: QtTest stores it as a QString.
    QTest::newRow("expanded, no time: the first time") << QSize(1280, 800) << false << "slotChip";
    QTest::newRow("expanded, no note: the note") << QSize(1280, 800) << true << "formTextArea";
    QTest::newRow("compact, no time: the time tile")
        << QSize(390, 844) << false << "chosenTimeTile";
}

void RequestSessionScreenUiTest::refusedSendFocusesTheFirstMessage()
{
    QFETCH(QSize, window);
    QFETCH(bool, chooseTime);
    QFETCH(QString, focused);
    m_qml.resizeWindow(window);
    QVERIFY(show(MockFixtures::otherMenteeId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Choose a time")));
    if (chooseTime) {
        QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("slotChip"))));
        QVERIFY(m_qml.waitForText(QStringLiteral("Tue 13 Jan, 10:00–12:00")));
    }
    // Sent from the keyboard: Return on the focused button.
    QQuickItem *send = m_qml.findByName(QStringLiteral("sendRequestButton"));
    QVERIFY(send);
    // Key events go to the item with active focus, so without this the Return below would not
    // reach the button.
    send->forceActiveFocus(Qt::TabFocusReason);
    m_qml.pressKey(Qt::Key_Return);
    // No row writes a note, so this message appears in all three. Waiting for it makes sure the
    // refusal has happened before the focus is looked at.
    QVERIFY(m_qml.waitForText(QStringLiteral("Tell your mentor what you would like help with.")));
    QQuickItem *target = m_qml.findByName(focused);
    QVERIFY(target);
    // Polled, as the focus may move a little after the message appears. The named item may be a
    // wrapper whose inner editor holds the focus, so a descendant counts as well.
    QVERIFY(QmlHarness::waitUntil([&] {
        QQuickItem *focus = m_qml.window().activeFocusItem();
        return focus && (focus == target || target->isAncestorOf(focus));
    }));
}

// Follows one form from empty to sent: the opening texts, a send refused for both missing parts,
// the time and the note filled in, then a send that succeeds. Each step relies on the state the
// one before it left.
void RequestSessionScreenUiTest::expandedFormChecksThenSendsAndGoesToTheSession()
{
    QVERIFY(show(MockFixtures::otherMenteeId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Choose a time")));
    QVERIFY(m_qml.findByText(QStringLiteral("Request a session")));
    QVERIFY(m_qml.findByText(QStringLiteral("Times already booked by others are not shown.")));
    QVERIFY(m_qml.findByText(QStringLiteral("All times are South African Standard Time (SAST).")));
    QVERIFY(m_qml.findByText(QStringLiteral("What would you like help with?")));
    QVERIFY(
        m_qml.findByText(QStringLiteral("A clear note helps Thandi prepare and decide quickly.")));
    QVERIFY(m_qml.findByText(QStringLiteral("Your note")));
    QVERIFY(m_qml.findByText(QStringLiteral("0 of 300 characters")));
    // The summary panel stands beside the form, with the only "Send request".
    QVERIFY(m_qml.findByText(QStringLiteral("Your request")));
    QVERIFY(m_qml.findByText(QStringLiteral("Not chosen yet")));
    QVERIFY(m_qml.findByText(QStringLiteral("Not written yet")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Confirm")));
    // The search is limited to one column at a time: the button has to be found in the side column
    // and must be missing from the main one.
    QVERIFY(m_qml.findByText(
        QStringLiteral("Send request"), m_qml.findByName(QStringLiteral("sideColumn"))));
    QVERIFY(!m_qml.findByText(
        QStringLiteral("Send request"), m_qml.findByName(QStringLiteral("mainColumn"))));
    // The three open Tuesdays, 13, 20 and 27 January, each show the same hours, hence at least
    // three matches.
    QCOMPARE(m_qml.findAllByText(kTimes).size() >= 3, true);

    // Nothing is filled in yet, so a single press must bring up both messages, not just the first.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Send request"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Choose a time first.")));
    QVERIFY(m_qml.findByText(QStringLiteral("Tell your mentor what you would like help with.")));

    // The first chip is the earliest open time, 13 January, as the text awaited next confirms.
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("slotChip"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Tue 13 Jan, 10:00–12:00")));
    // The time's message goes as soon as a time is chosen, unlike the note's message, which is
    // checked further down.
    QVERIFY(goneText(QStringLiteral("Choose a time first.")));

    m_qml.typeText(kNote, m_qml.findByName(QStringLiteral("formTextArea")));
    // The length shows in two places: this counter with the limit belongs to the field, and the
    // shorter "37 characters" replaces "Not written yet" in the summary.
    QVERIFY(m_qml.waitForText(QStringLiteral("37 of 300 characters")));
    QVERIFY(m_qml.findByText(QStringLiteral("37 characters")));
    // The rule's message stays until the next submission.
    QVERIFY(m_qml.findByText(QStringLiteral("Tell your mentor what you would like help with.")));

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Send request"))));
    // The answer may come after the click returns, so the test waits for a message before it
    // compares the list.
    QVERIFY(QmlHarness::waitUntil([&] { return !m_screen.messages.shown.isEmpty(); }));
    QCOMPARE(m_screen.messages.shown, QStringList { QStringLiteral("Request sent to Thandi.") });
    // Only the start is compared, because the new session's id is not known here.
    QVERIFY(m_screen.router->location().startsWith(QStringLiteral("/sessions/")));
}

// In the second row the clock stands at 12 January 09:00 UTC and the slot begins on 13 January at
// 08:00 UTC. That is 23 hours ahead, so a complete form is still refused.
void RequestSessionScreenUiTest::sendRequestAlwaysAnswersInView_data()
{
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing chosen") << false << QStringLiteral("Choose a time first.");
    QTest::newRow("refused, less than a day ahead")
        << true << QStringLiteral("Sessions must be requested at least 24 hours in advance.");
}

// On a low expanded window "Send request" stands in the side column while the form's messages
// lie below the fold of the main column: a press scrolls its answer into view.
void RequestSessionScreenUiTest::sendRequestAlwaysAnswersInView()
{
    QFETCH(bool, choose);
    QFETCH(QString, message);
    // Monday 11:00: Tuesday's 10:00 is offered but is less than a day ahead.
    m_screen.clock.set(Instant::fromUtc(2026, 1, 12, 9, 0));
    m_qml.resizeWindow(QSize(1280, 520));
    QVERIFY(show(MockFixtures::otherMenteeId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Choose a time")));
    if (choose) {
        QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("slotChip"))));
        QVERIFY(m_qml.waitForText(QStringLiteral("Tue 13 Jan, 10:00–12:00")));
        m_qml.typeText(kNote, m_qml.findByName(QStringLiteral("formTextArea")));
        QVERIFY(m_qml.waitForText(QStringLiteral("37 characters")));
    }
    QQuickItem *column = m_qml.findByName(QStringLiteral("mainColumn"));
    QVERIFY(column);
    // Choosing a time and typing may have scrolled the column. Starting again from the top means
    // that a message in view was brought there by the press.
    column->setProperty("contentY", 0);
    m_qml.settle();

    QVERIFY(m_qml.click(m_qml.findByText(
        QStringLiteral("Send request"), m_qml.findByName(QStringLiteral("sideColumn")))));
    QVERIFY(m_qml.waitForText(message));
    // waitForText() shows that the message exists, not that scrolling has ended; its place is
    // measured only once things are still.
    m_qml.settle();
    QQuickItem *shown = m_qml.findByText(message);
    // Mapped to the column itself, not to its scrolled content, so the scroll offset is already
    // taken off. With contentY at 200, an item 600 down the content maps to 400. Visible therefore
    // means between 0 and the column's height.
    const QRectF place
        = shown->mapRectToItem(column, QRectF(0, 0, shown->width(), shown->height()));
    QVERIFY2(place.top() >= 0 && place.bottom() <= column->height(),
        qPrintable(QStringLiteral("%1 stands at %2..%3 of a column %4 high")
                       .arg(message)
                       .arg(place.top())
                       .arg(place.bottom())
                       .arg(column->height())));
    // Only the form gives the refusal. A message here, such as the one for a sent request, would
    // mean that the press did something else as well.
    QVERIFY(m_screen.messages.shown.isEmpty());
}

void RequestSessionScreenUiTest::timeNamedByTheMentorPageIsShownChosen()
{
    // 08:00 UTC is 10:00 SAST. The 20th is the second open Tuesday, so a screen that merely picked
    // the first time would fail.
    QVERIFY(show(MockFixtures::otherMenteeId(), MockFixtures::mentorId(),
        Instant::fromUtc(2026, 1, 20, 8, 0).toIso()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Tue 20 Jan, 10:00–12:00")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Not chosen yet")));
}

void RequestSessionScreenUiTest::compactFormChoosesTheTimeInASheet()
{
    m_qml.resizeWindow(QSize(390, 844));
    QVERIFY(show(MockFixtures::otherMenteeId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Tap to see open times")));
    QVERIFY(m_qml.findByText(QStringLiteral("Choose")));
    QVERIFY(m_qml.findByText(QStringLiteral("Confirm")));
    QVERIFY(m_qml.findByText(QStringLiteral(
        "Your request stays pending until Thandi replies. Chat opens once it is confirmed.")));
    // The compact form has no summary panel; the "Confirm" part found above takes its place.
    QVERIFY(!m_qml.findByText(QStringLiteral("Your request")));
    QVERIFY(!m_qml.findByText(QStringLiteral("All times are South African Standard Time (SAST).")));

    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("chosenTimeTile"))));
    // Waits until the sheet reports itself opened, not merely present, before anything in it is
    // clicked.
    QVERIFY(QmlHarness::waitUntil([&] { return sheet() && sheet()->property("opened").toBool(); }));
    QQuickItem *picker = m_qml.findByName(QStringLiteral("sheetSlotPicker"));
    QVERIFY(picker);
    // The search starts at the sheet's own picker, so a chip elsewhere in the window cannot be
    // clicked by mistake.
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("slotChip"), picker)));
    // Choosing a time closes the sheet by itself; no further press is made.
    QVERIFY(QmlHarness::waitUntil([&] { return !sheet()->property("visible").toBool(); }));

    // The tile now spells out the choice: 10:00 to 12:00 gives the 120 minutes, and "Change" is
    // offered where "Choose" was.
    QVERIFY(m_qml.waitForText(QStringLiteral("Tuesday 13 January")));
    QVERIFY(m_qml.findByText(QStringLiteral("10:00–12:00 SAST, 120 minutes")));
    QVERIFY(m_qml.findByText(QStringLiteral("Change")));
}

void RequestSessionScreenUiTest::pendingRequestShowsTheBannerAndHidesTheTimes()
{
    QVERIFY(show(MockFixtures::menteeId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("You already have a pending request with Thandi")));
    QVERIFY(m_qml.findByText(QStringLiteral(
        "Wait for a reply to your request for Fri 9 Jan, 11:30, or cancel it first.")));
    QVERIFY(m_qml.findByText(
        QStringLiteral("Times are hidden while you have a pending request with Thandi.")));
    // No slot text may remain anywhere in the window: the times are taken away, not just disabled.
    QVERIFY(!m_qml.findByText(kTimes));
    QVERIFY(!m_qml.findByName(QStringLiteral("noteField"))->isEnabled());
    QVERIFY(!m_qml.findByName(QStringLiteral("sendRequestButton"))->isEnabled());

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("View your request"))));
    // The link must lead to the very request that is pending in the fixtures, so the full location
    // is compared.
    QCOMPARE(m_screen.router->location(),
        QStringLiteral("/sessions/") + MockFixtures::sessionIdFor(SessionStatus::pending));
}

void RequestSessionScreenUiTest::pendingBannerStandsASectionAboveTheTimes_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("compact, one column") << QSize(390, 844);
    QTest::newRow("medium, two columns") << QSize(1024, 768);
    QTest::newRow("expanded, two columns") << QSize(1440, 900);
}

void RequestSessionScreenUiTest::pendingBannerStandsASectionAboveTheTimes()
{
    QFETCH(QSize, window);
    m_qml.resizeWindow(window);
    QQuickItem *screen = show(MockFixtures::menteeId());
    QVERIFY(screen);
    // show() fits only the height to the window; the width decides between one column and two, so
    // it is set here for each row.
    screen->setWidth(window.width());
    QVERIFY(m_qml.waitForText(QStringLiteral("You already have a pending request with Thandi")));
    m_qml.settle();
    QQuickItem *banner = m_qml.findByName(QStringLiteral("pendingBanner"));
    QQuickItem *step = m_qml.findByName(QStringLiteral("timeStep"));
    // Both edges are taken in scene coordinates, since the banner and the step may have different
    // parents. The banner's lower edge is its own height mapped to the scene.
    const qreal bannerBottom = banner->mapToScene(QPointF(0, banner->height())).y();
    const qreal stepTop = step->mapToScene(QPointF(0, 0)).y();
    // The banner is a section of its own, apart from the first step as sections are.
    QCOMPARE(stepTop - bannerBottom, m_qml.theme()->dims().sectionGap);
}

void RequestSessionScreenUiTest::mentorWhoCannotTakeRequestsLeadsToDiscovery()
{
    // A mentor with another standing in the fixtures, so the page shows a refusal with a way to
    // other mentors and no "Retry".
    QVERIFY(show(MockFixtures::otherMenteeId(), MockFixtures::pendingMentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("This mentor cannot take requests")));
    QVERIFY(m_qml.findByText(QStringLiteral("This mentor is not currently available.")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Retry")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Discover mentors"))));
    QCOMPARE(m_screen.router->location(), QStringLiteral("/mentors"));
}

void RequestSessionScreenUiTest::noteKeepsTypedPastedAndDroppedTextToItsLimit_data()
{
    // The limit has to agree with the "of 300 characters" text that the test below builds.
    addLimitedFieldRows(300);
}

void RequestSessionScreenUiTest::noteKeepsTypedPastedAndDroppedTextToItsLimit()
{
    QVERIFY(show(MockFixtures::otherMenteeId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("0 of 300 characters")));
    QQuickItem *box = m_qml.findByName(QStringLiteral("noteField"));
    // noteField wraps the real text item, which its "field" property hands out. A missing wrapper
    // is passed on as null. The lambda gives the counter expected for a length, for example "37 of
    // 300 characters" for 37.
    checkLimitedFieldRow(
        m_qml, box ? box->property("field").value<QQuickItem *>() : nullptr, [](qsizetype length) {
            return QString::number(length) + QStringLiteral(" of 300 characters");
        });
}

void RequestSessionScreenUiTest::disabledNoteTakesNoPasteOrDrop_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::newRow("a paste") << false;
    QTest::newRow("a drop") << true;
}

void RequestSessionScreenUiTest::disabledNoteTakesNoPasteOrDrop()
{
    QFETCH(bool, dropped);
    // With a request pending, the note is disabled and keeps what it holds.
    QVERIFY(show(MockFixtures::menteeId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("You already have a pending request with Thandi")));
    QQuickItem *box = m_qml.findByName(QStringLiteral("noteField"));
    QVERIFY(box && !box->isEnabled());
    auto *field = box->property("field").value<QQuickItem *>();
    // Writing the property from code works on a disabled item, so the field holds 12 characters
    // that the paste or drop must leave alone.
    field->setProperty("text", QStringLiteral("Typed before"));
    // Short enough to fit: 12 and 50 make 62, far below 300. If the text stays out, it is because
    // the note is disabled and not because of the limit.
    const QString pasted(50, QLatin1Char('p'));
    if (dropped) {
        QMimeData data;
        data.setText(pasted);
        const QPoint at = field->mapToScene(field->boundingRect().center()).toPoint();
        // A drag has to enter before it can drop, because the window hands the drop to the item
        // that accepted the enter. sendEvent() delivers at once, so the data and both events can
        // live on the stack.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_qml.window(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_qml.window(), &drop);
    } else {
        QGuiApplication::clipboard()->setText(pasted);
        m_qml.pressKey(Qt::Key_V, Qt::ControlModifier);
    }
    m_qml.settle();
    QCOMPARE(field->property("text").toString(), QStringLiteral("Typed before"));
    // The counter is checked as well, so a text that slipped in and was counted would show here.
    QVERIFY(m_qml.findByText(QStringLiteral("12 of 300 characters")));
}

// Creates a GUI application, which the window and the clipboard need, and then runs the slots.
QTEST_MAIN(RequestSessionScreenUiTest)
#include "tst_request_session_screen_ui.moc"
