// What users see of the session components at fixed SAST times: the join button and its
// caption, the ticker that moves them on, the session tile in lists and grids, the
// next-session card, and where their buttons lead; and the facts card at the head of a
// session's page.
#include "features/session_item.h"
#include "format/formatters.h"
#include "screen_state/ticker.h"
#include "support/fake_repository.h"
#include "support/qml_harness.h"
#include "support/screen_scope.h"
#include "theme/theme.h"

#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// The QML module is linked in as a static plugin. Without this reference the linker may drop it,
// and the QML snippets below could not find its types.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

Q_DECLARE_METATYPE(Instant)
Q_DECLARE_METATYPE(SessionStatus)

namespace {

// An instant given by its SAST wall clock (UTC + 2).
Instant sast(int y, int mo, int d, int h, int mi = 0, int s = 0)
{
    // The fields are first read as if they were UTC and then moved back two hours, so the borrow
    // across midnight is left to the instant arithmetic. sast(2026, 3, 6, 10) is 08:00 UTC, and
    // sast(2026, 3, 7, 0, 30) is 22:30 UTC on 6 March.
    return Instant::fromUtc(y, mo, d, h, mi, s).addHours(-2);
}

// Friday 6 March 2026, 10:00 SAST.
const Instant kTen = sast(2026, 3, 6, 10);

// The one session that the tests vary. By default it is confirmed and runs for 60 minutes from
// 10:00, so it ends at 11:00 SAST. Passing nullopt as the start gives a session without a time.
// The id "s1" comes back in the expected router paths, and the two person ids match the profiles
// that the tests sign in with.
SessionView sessionView(SessionStatus status = SessionStatus::confirmed,
    std::optional<Instant> start = kTen, qint64 unread = 0,
    std::optional<QString> note = std::nullopt)
{
    SessionView v;
    v.session.id = QStringLiteral("s1");
    v.session.mentorId = QStringLiteral("mentor");
    v.session.menteeId = QStringLiteral("mentee");
    v.session.status = status;
    v.session.scheduledAt = start;
    v.session.durationMinutes = 60;
    v.session.requestNote = note;
    v.mentor.id = QStringLiteral("mentor");
    v.mentor.name = QStringLiteral("Thandi Mokoena");
    v.mentor.jobTitle = QStringLiteral("Engineer");
    v.mentor.company = QStringLiteral("Karoo Labs");
    v.mentee.id = QStringLiteral("mentee");
    v.mentee.name = QStringLiteral("Sipho Dlamini");
    v.mentee.institution = QStringLiteral("Wits University");
    v.unreadMessages = unread;
    return v;
}

// A card of a given inner width, so that its padding is the card's own.
const char *kCardOfWidth = R"(
Item {
    property alias card: card
    property real inner: 640
    property sessionItem view
    implicitHeight: card.implicitHeight
    NextSessionCard {
        id: card
        objectName: "card"
        width: inner + 2 * padding
        view: parent.view
    }
}
)";

// With at most one column the tile gets the full grid width, so gridWidth sets the tile's width
// directly. The view is passed as root.view because a bare "view" inside SessionTile would mean
// the tile's own property.
const char *kTileInGrid = R"(
Item {
    id: root
    property real gridWidth: 480
    property sessionItem view
    implicitHeight: grid.implicitHeight
    CardGrid {
        id: grid
        width: gridWidth
        maxColumns: 1
        SessionTile { objectName: "tile"; view: root.view }
    }
}
)";

// Wraps the view in the value type that the QML properties declare as sessionItem, ready to be
// handed over as an initial property.
QVariant itemOf(const SessionView &view)
{
    return QVariant::fromValue(SessionItem(view));
}

// The name screen readers hear for an item (from its attached Accessible object).
QString accessibleName(QObject *item)
{
    // The attached object is a child of the item, and its class is private to Qt Quick, so it is
    // recognised by its class name and not by a cast. A null item or one without the attached
    // object gives an empty string, which then fails the caller's comparison instead of crashing.
    if (!item) return QString();
    for (QObject *child : item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child->property("name").toString();
    return QString();
}

// The item's rectangle in the window.
QRectF sceneRect(const QQuickItem *item)
{
    // Items with different parents have positions in different coordinate systems. Mapping both to
    // the scene makes their edges comparable.
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

// Qt Test calls initTestCase() once, then init() and cleanup() around every test function and
// every data row. The tests share one screen scope, one repository and one QML harness, so what a
// test changes in them has to be put back there. Most tests follow one path: set the clock, sign
// somebody in if the mentor will not do, load a component through one of the load helpers, then
// look its parts up by object name or by text.
class SessionComponentsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void joinButtonAtFixedTimes_data();
    void joinButtonAtFixedTimes();
    void joinButtonShowsNothingForSessionsThatCannotBeJoined_data();
    void joinButtonShowsNothingForSessionsThatCannotBeJoined();
    void pressingJoinPushesTheCallPageOnlyWhileOpen();
    void joinButtonChangesStateAtTheNextTick();
    void tickerReadsTheClockAfreshOnlyWhileRunning();

    void tileTitleAndAvatarFollowTheViewer_data();
    void tileTitleAndAvatarFollowTheViewer();
    void tileWhenText_data();
    void tileWhenText();
    void tileUnreadPillAndNote_data();
    void tileUnreadPillAndNote();
    void tileInAGridIsWideFrom480Px_data();
    void tileInAGridIsWideFrom480Px();
    void tileOutsideAGridIsNarrowOnlyOnCompactWindows();
    void tileTapAndTrailingItem();

    void cardTextsAtFixedTimes_data();
    void cardTextsAtFixedTimes();
    void cardPutsColumnsSideBySideFrom640Px_data();
    void cardPutsColumnsSideBySideFrom640Px();
    void cardButtonsPushTheirPages_data();
    void cardButtonsPushTheirPages();
    void cardGoesLiveAtTheNextTick();
    void cardNamesTheSignedInUsersCounterpart();

    void factsCardShowsTheFactsThenThePagesRows_data();
    void factsCardShowsTheFactsThenThePagesRows();

    void typedValuesReachQml();

private:
    QQuickItem *loadJoinButton(const SessionView &view);
    QQuickItem *loadTile(const SessionView &view, bool showNote = false, bool forViewer = true);
    QQuickItem *loadCard(const SessionView &view, double innerWidth = 800);
    // How many pills show this text.
    int pillsShowing(const QString &text) const;
    // Lets the ticker behind `name` fire soon instead of in 15 seconds.
    bool hurryTicker(const QString &name);

    // The order of these three members matters. The repository reference is taken from the scope,
    // so the scope must be constructed first. The harness comes last and is therefore destroyed
    // first, while the scope still exists.
    ScreenScope m_screen;
    FakeRepository &m_repository = m_screen.own<FakeRepository>();
    QmlHarness m_qml;
};

void SessionComponentsTest::initTestCase()
{
    // The clock is given its fixed time before the scope starts, so whatever starts with it finds
    // 10:00 SAST and not the time of the test run.
    m_screen.at(kTen).fakes(ScreenScope::Fake::clock).start();
    m_repository.announce(
        FakeRepository::profile(QStringLiteral("mentor"), UserRole::mentor, "Thandi Mokoena"));
    QVERIFY(m_qml.start());
}

// Undoes what an earlier test or row left behind: a moved clock, another or no signed-in user, a
// pushed page. Tests that need something else change it after this, before they load their
// component.
void SessionComponentsTest::init()
{
    m_screen.clock.set(kTen);
    m_repository.announce(
        FakeRepository::profile(QStringLiteral("mentor"), UserRole::mentor, "Thandi Mokoena"));
    m_screen.router->go(QStringLiteral("/sessions"));
    // Checked here so that a later comparison of the location measures the test's own clicks and
    // not a failed reset.
    QCOMPARE(m_screen.router->location(), QStringLiteral("/sessions"));
}

// Runs after a failed test too. The loaded items go first, so the window returns to its usual size
// without them, and the check for QML warnings comes last, after both steps.
void SessionComponentsTest::cleanup()
{
    m_qml.clear();
    m_qml.resizeWindow(QSize(1280, 800));
    QML_VERIFY_NO_WARNINGS(m_qml);
}

// The wrapper passes on the button's implicit height, so a test can read from the root how much
// room the component asks for. "join" names the whole component, while "joinCallButton" is the
// pressable part inside it.
QQuickItem *SessionComponentsTest::loadJoinButton(const SessionView &view)
{
    return m_qml.load(
        QStringLiteral("Item { property sessionItem session; implicitHeight: button.implicitHeight;"
                       " JoinCallButton { id: button; objectName: \"join\";"
                       " width: parent.width; session: parent.session } }"),
        { { "session", itemOf(view) } });
}

// Loads the tile on its own, outside any grid, so that it has to judge its width by the window.
// tileInAGridIsWideFrom480Px() covers the other case.
QQuickItem *SessionComponentsTest::loadTile(const SessionView &view, bool showNote, bool forViewer)
{
    return m_qml.loadComponent(QStringLiteral("SessionTile"),
        { { "view", itemOf(view) }, { "showNote", showNote }, { "forViewer", forViewer } });
}

// Returns the card and not the wrapper around it, so callers can read the card's own properties. A
// failed load gives null, which the callers check first.
QQuickItem *SessionComponentsTest::loadCard(const SessionView &view, double innerWidth)
{
    QQuickItem *root = m_qml.load(
        QString::fromUtf8(kCardOfWidth), { { "inner", innerWidth }, { "view", itemOf(view) } });
    return root ? m_qml.findByName(QStringLiteral("card"), root) : nullptr;
}

// A text may be found on more than one item. Pills are told apart by their "tone" property:
// property() returns an invalid variant for a name the item does not have, so plain labels are not
// counted.
int SessionComponentsTest::pillsShowing(const QString &text) const
{
    int count = 0;
    for (QQuickItem *item : m_qml.findAllByText(text))
        if (item->property("tone").isValid()) ++count;
    return count;
}

// Checks before it changes anything: the ticker must exist, be running and still have the default
// period. False therefore also means that a component stopped its ticker or set a period of its
// own. Afterwards it fires every 20 ms, and the caller waits for the effect.
bool SessionComponentsTest::hurryTicker(const QString &name)
{
    auto *ticker = qobject_cast<Ticker *>(m_qml.findObject(name));
    if (!ticker || ticker->period() != Ticker::kDefaultPeriodMs || !ticker->isTicking())
        return false;
    ticker->setPeriod(20);
    return true;
}

void SessionComponentsTest::joinButtonAtFixedTimes_data()
{
    // The session runs from 10:00 to 11:00 and the call opens ten minutes early. The rows sit on
    // the edges of that window: closed at 09:49:59, open at 09:50:00, closed again at exactly
    // 11:00:00.
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<Instant>("now");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("liveDot");
    QTest::addColumn<QString>("caption");

    const auto confirmed = SessionStatus::confirmed;
    // One second is left, and the caption says 1 min, not 0.
    QTest::newRow("09:49:59") << confirmed << sast(2026, 3, 6, 9, 49, 59) << "Join call" << false
                              << false << "Join opens at 09:50 SAST today (in 1 min).";
    QTest::newRow("09:50:00") << confirmed << sast(2026, 3, 6, 9, 50) << "Join call" << true << true
                              << "Live now. The call closes at 11:00 SAST.";
    QTest::newRow("11:00:00") << confirmed << sast(2026, 3, 6, 11) << "Call ended" << false << false
                              << "This call has ended.";
    QTest::newRow("in progress, 10:30")
        << SessionStatus::inProgress << sast(2026, 3, 6, 10, 30) << "Join call" << true << true
        << "Live now. The call closes at 11:00 SAST.";
    // The clock outranks the status: a session still marked as in progress at 11:20 is shown as
    // ended, because its 60 minutes were over at 11:00.
    QTest::newRow("in progress past its end")
        << SessionStatus::inProgress << sast(2026, 3, 6, 11, 20) << "Call ended" << false << false
        << "This call has ended.";
    // From 20:00 to 09:50 is 13 hours and 50 minutes. The caption gives the whole hours, 13, and
    // does not round up to 14.
    QTest::newRow("the evening before") << confirmed << sast(2026, 3, 5, 20) << "Join call" << false
                                        << false << "Join opens at 09:50 SAST tomorrow (in 13 h).";
}

void SessionComponentsTest::joinButtonAtFixedTimes()
{
    QFETCH(SessionStatus, status);
    QFETCH(Instant, now);
    QFETCH(QString, label);
    // The clock is set before the button is loaded, so the first state it shows is already the one
    // for this time. No tick is needed here.
    m_screen.clock.set(now);
    QQuickItem *root = loadJoinButton(sessionView(status));
    QVERIFY(root);
    QQuickItem *button = m_qml.findByName(QStringLiteral("joinCallButton"));
    QVERIFY(button);
    QCOMPARE(button->property("text").toString(), label);
    // QTEST compares with the column of that name in the current row, which is why "enabled",
    // "liveDot" and "caption" are not fetched above.
    QTEST(button->isEnabled(), "enabled");
    QVERIFY(m_qml.findByText(label));
    QQuickItem *dot = m_qml.findByName(QStringLiteral("joinCallLiveDot"));
    QVERIFY(dot);
    // The dot exists in both states and is merely hidden, so finding it proves nothing. Its
    // visibility is what counts.
    QTEST(dot->isVisible(), "liveDot");
    QVERIFY(m_qml.findByName(QStringLiteral("joinCallCaption")));
    QTEST(m_qml.findByName(QStringLiteral("joinCallCaption"))->property("text").toString(),
        "caption");
    // The component must be taller than its button, which leaves room for the caption.
    QVERIFY(root->implicitHeight() > button->height());
}

void SessionComponentsTest::joinButtonShowsNothingForSessionsThatCannotBeJoined_data()
{
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<bool>("scheduled");
    // Three rows have a good start but the wrong status, and the last has the right status but no
    // start. Either one alone must hide the button.
    QTest::newRow("pending") << SessionStatus::pending << true;
    QTest::newRow("completed") << SessionStatus::completed << true;
    QTest::newRow("cancelled") << SessionStatus::cancelled << true;
    QTest::newRow("confirmed without a start") << SessionStatus::confirmed << false;
}

void SessionComponentsTest::joinButtonShowsNothingForSessionsThatCannotBeJoined()
{
    QFETCH(SessionStatus, status);
    QFETCH(bool, scheduled);
    // 09:55 lies inside the join window of a 10:00 session. A confirmed one would show an open
    // button now, so only the status or the missing start can be the reason for showing nothing.
    m_screen.clock.set(sast(2026, 3, 6, 9, 55));
    QQuickItem *root
        = loadJoinButton(sessionView(status, scheduled ? std::optional(kTen) : std::nullopt));
    QVERIFY(root);
    QQuickItem *join = m_qml.findByName(QStringLiteral("join"), root);
    QVERIFY(join);
    QVERIFY(!join->isVisible());
    // Hiding is not enough. The implicit size must be zero as well, or a layout that goes by it
    // could still reserve room for the button.
    QCOMPARE(join->implicitWidth(), 0.0);
    QCOMPARE(join->implicitHeight(), 0.0);
    QVERIFY(!m_qml.findByText(QStringLiteral("Join call")));
    // Nothing to judge again: its ticker stands still.
    auto *ticker = qobject_cast<Ticker *>(m_qml.findObject(QStringLiteral("joinCallTicker")));
    QVERIFY(ticker);
    QVERIFY(!ticker->isTicking());
}

void SessionComponentsTest::pressingJoinPushesTheCallPageOnlyWhileOpen()
{
    m_screen.clock.set(sast(2026, 3, 6, 9, 40));
    QVERIFY(loadJoinButton(sessionView()));
    QQuickItem *button = m_qml.findByName(QStringLiteral("joinCallButton"));
    QVERIFY(!button->isEnabled());
    // At 09:40 the button is disabled. The click must be carried out all the same, and the
    // unchanged location below shows that it led nowhere.
    QVERIFY(m_qml.click(button));
    QCOMPARE(m_screen.router->location(), QStringLiteral("/sessions"));
    // The first button has to go before the second is loaded, so that the lookup by name finds the
    // one judged at 09:55.
    m_qml.clear();

    m_screen.clock.set(sast(2026, 3, 6, 9, 55));
    QVERIFY(loadJoinButton(sessionView()));
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("joinCallButton"))));
    QCOMPARE(m_screen.router->location(), QStringLiteral("/sessions/s1/call"));
    // Pushed onto the stack, not gone to: the list is still under it.
    QVERIFY(m_screen.router->canPop());
    m_screen.router->pop();
    QCOMPARE(m_screen.router->location(), QStringLiteral("/sessions"));
}

void SessionComponentsTest::joinButtonChangesStateAtTheNextTick()
{
    m_screen.clock.set(sast(2026, 3, 6, 9, 49, 59));
    QVERIFY(loadJoinButton(sessionView()));
    QQuickItem *button = m_qml.findByName(QStringLiteral("joinCallButton"));
    QVERIFY(!button->isEnabled());

    // The clock moves on, but nothing is rebuilt before the ticker fires.
    m_screen.clock.set(sast(2026, 3, 6, 9, 50));
    // Pending work gets its turn here, and the button must still be disabled. That shows its state
    // hangs on the ticker's last reading and not on the clock itself.
    m_qml.settle();
    QVERIFY(!button->isEnabled());
    QVERIFY(hurryTicker(QStringLiteral("joinCallTicker")));
    // The tick comes from the event loop, so the change is waited for and not read at once.
    QVERIFY(QmlHarness::waitUntil([&] { return button->isEnabled(); }));
    QVERIFY(m_qml.findByText(QStringLiteral("Live now. The call closes at 11:00 SAST.")));
    QVERIFY(m_qml.findByName(QStringLiteral("joinCallLiveDot")));

    // The ticker keeps its short period, so moving the clock is enough this time. The same button
    // goes on from open to ended without being loaded again.
    m_screen.clock.set(sast(2026, 3, 6, 11));
    QVERIFY(QmlHarness::waitUntil([&] { return m_qml.findByText(QStringLiteral("Call ended")); }));
    QVERIFY(!button->isEnabled());
    QVERIFY(m_qml.findByText(QStringLiteral("This call has ended.")));
}

void SessionComponentsTest::tickerReadsTheClockAfreshOnlyWhileRunning()
{
    // This test drives a ticker directly, without QML, on a clock of its own. The ticker is handed
    // a pointer to that clock, so the clock is declared first and outlives it.
    FixedClock clock(kTen);
    Ticker ticker;
    QSignalSpy rebuilt(&ticker, &Ticker::nowChanged);
    ticker.setClock(&clock);
    // The literal pins the default at 15 seconds. hurryTicker() compares with the named constant
    // and would not notice if that changed.
    QCOMPARE(ticker.period(), 15'000);
    // Not yet shown: no timer.
    QVERIFY(!ticker.isTicking());
    ticker.setPeriod(10);
    // The QML engine makes this call for an object declared in QML. Here there is no engine, so
    // the test makes it, and the timer starts with the 10 ms period set just before.
    ticker.componentComplete();
    QVERIFY(ticker.isTicking());
    QCOMPARE(ticker.nowInstant(), kTen);
    QCOMPARE(ticker.now(), kTen.toDateTime());

    // Every tick is a rebuild, even when the clock stood still.
    rebuilt.clear();
    // The spy was emptied first, so the signal seen here must come from a tick and not from the
    // setup above.
    QVERIFY(rebuilt.wait(1000));
    QCOMPARE(ticker.nowInstant(), kTen);
    clock.advanceSecs(15);
    // The clock has moved but the reading follows at the next tick, so the test polls for up to a
    // second.
    QVERIFY(QTest::qWaitFor([&] { return ticker.nowInstant() == kTen.addSecs(15); }, 1000));

    ticker.setRunning(false);
    QVERIFY(!ticker.isTicking());
    // Emptied after the stop, so that earlier ticks do not count against the silence checked
    // below.
    rebuilt.clear();
    clock.advanceSecs(15);
    // Kept: the stopped ticker's timer must not tick meanwhile.
    QTest::qWait(50);
    QCOMPARE(rebuilt.count(), 0);
    // The clock already stands at 10:00:30, while the stopped ticker keeps the 10:00:15 it read
    // last.
    QCOMPARE(ticker.nowInstant(), kTen.addSecs(15));

    // Shown again: the time it was hidden at is not shown.
    ticker.setRunning(true);
    QVERIFY(ticker.isTicking());
    // Read straight after the restart, with no wait: starting must take a fresh reading at once.
    // Two steps of 15 seconds make 30.
    QCOMPARE(ticker.nowInstant(), kTen.addSecs(30));
}

void SessionComponentsTest::tileTitleAndAvatarFollowTheViewer_data()
{
    // Title and avatar depend on two things: who is signed in and whether the tile is meant for
    // that person. The last two rows reach the same result in different ways, one by turning
    // forViewer off and one by signing nobody in.
    QTest::addColumn<QString>("signedIn"); // empty: nobody
    QTest::addColumn<bool>("forViewer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("avatarId");
    QTest::newRow("mentor sees the mentee") << "mentor" << true << "Sipho Dlamini"
                                            << "mentee";
    QTest::newRow("mentee sees the mentor") << "mentee" << true << "Thandi Mokoena"
                                            << "mentor";
    QTest::newRow("an administrator's list: both, with the mentor's avatar")
        << "mentor" << false << "Thandi Mokoena with Sipho Dlamini"
        << "mentor";
    QTest::newRow("nobody signed in: both") << "" << true << "Thandi Mokoena with Sipho Dlamini"
                                            << "mentor";
}

void SessionComponentsTest::tileTitleAndAvatarFollowTheViewer()
{
    QFETCH(QString, signedIn);
    QFETCH(bool, forViewer);
    QFETCH(QString, title);
    // "mentor" needs no branch, because init() has already signed the mentor in. The user is
    // changed before the tile is loaded.
    if (signedIn.isEmpty())
        m_repository.announce(std::nullopt);
    else if (signedIn == QStringLiteral("mentee"))
        m_repository.announce(
            FakeRepository::profile(QStringLiteral("mentee"), UserRole::mentee, "Sipho Dlamini"));
    QQuickItem *tile = loadTile(sessionView(), false, forViewer);
    QVERIFY(tile);
    QVERIFY(m_qml.findByText(title));
    QQuickItem *avatar = m_qml.findByName(QStringLiteral("sessionTileAvatar"));
    QVERIFY(avatar);
    QTEST(avatar->property("personId").toString(), "avatarId");
    // The expected initials follow from the title. A title that starts with the mentor's name,
    // alone or followed by the mentee's, goes with the mentor's avatar, and any other title here
    // with the mentee's.
    const QString initials = title.startsWith(u'T') ? QStringLiteral("TM") : QStringLiteral("SD");
    QCOMPARE(avatar->property("initials").toString(), initials);
    // One button for screen readers.
    QCOMPARE(accessibleName(m_qml.findByName(QStringLiteral("sessionTileCard"))),
        title + QStringLiteral(", Today, 10:00–11:00, Confirmed"));
}

void SessionComponentsTest::tileWhenText_data()
{
    // The column is a QVariant so that one row can leave the start out. tileWhenText() turns an
    // invalid variant into nullopt.
    QTest::addColumn<QVariant>("start"); // an Instant, or invalid for none
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("statusLabel");
    QTest::newRow("today") << QVariant::fromValue(kTen) << SessionStatus::confirmed
                           << "Today, 10:00–11:00"
                           << "Confirmed";
    // 00:30 on 7 March in SAST is 22:30 UTC on 6 March, the same UTC date as now. A comparison of
    // UTC dates would call it today. The row expects tomorrow.
    QTest::newRow("tomorrow, by SAST date") << QVariant::fromValue(sast(2026, 3, 7, 0, 30))
                                            << SessionStatus::pending << "Tomorrow, 00:30–01:30"
                                            << "Pending";
    QTest::newRow("later") << QVariant::fromValue(sast(2026, 3, 10, 10))
                           << SessionStatus::inProgress << "Tue 10 Mar, 10:00–11:00"
                           << "In progress";
    QTest::newRow("no start") << QVariant() << SessionStatus::pending << "Time to be confirmed"
                              << "Pending";
}

void SessionComponentsTest::tileWhenText()
{
    QFETCH(QVariant, start);
    QFETCH(SessionStatus, status);
    QFETCH(QString, when);
    QFETCH(QString, statusLabel);
    const std::optional<Instant> at
        = start.isValid() ? std::optional(start.value<Instant>()) : std::nullopt;
    QQuickItem *tile = loadTile(sessionView(status, at));
    QVERIFY(tile);
    QCOMPARE(
        m_qml.findByName(QStringLiteral("sessionTileWhen"))->property("text").toString(), when);
    QVERIFY(m_qml.findByText(statusLabel));
    // The mentor is signed in, so the name begins with the mentee. A session without a start is
    // announced with the same replacement text that the tile shows.
    QCOMPARE(accessibleName(m_qml.findByName(QStringLiteral("sessionTileCard"))),
        QStringLiteral("Sipho Dlamini, ") + when + QStringLiteral(", ") + statusLabel);
}

void SessionComponentsTest::tileUnreadPillAndNote_data()
{
    QTest::addColumn<qint64>("unread");
    QTest::addColumn<bool>("showNote");
    QTest::addColumn<QVariant>("note"); // invalid: none
    QTest::addColumn<QString>("newPill"); // empty: none shown
    QTest::addColumn<QString>("shownNote"); // empty: none shown
    const QVariant advice(QStringLiteral("I would like advice on moving into data science."));
    // The column holds qint64, and Qt Test wants the exact type for each value, hence 0LL. A plain
    // 0 is an int and would be refused when the row is built.
    QTest::newRow("no unread, note asked for") << 0LL << true << advice << "" << advice.toString();
    QTest::newRow("three unread, note not asked for") << 3LL << false << advice << "3 new"
                                                      << "";
    // QVariant(QString()) is valid and holds an empty note, while QVariant() in the next row means
    // no note at all. The tile must hide its note line in both cases.
    QTest::newRow("empty note") << 1LL << true << QVariant(QString()) << "1 new"
                                << "";
    QTest::newRow("no note") << 0LL << true << QVariant() << ""
                             << "";
}

void SessionComponentsTest::tileUnreadPillAndNote()
{
    QFETCH(qint64, unread);
    QFETCH(bool, showNote);
    QFETCH(QVariant, note);
    QFETCH(QString, newPill);
    QFETCH(QString, shownNote);
    const auto requestNote = note.isValid() ? std::optional(note.toString()) : std::nullopt;
    QVERIFY(loadTile(sessionView(SessionStatus::confirmed, kTen, unread, requestNote), showNote));
    // Gathers the distinct visible texts that end in " new", so a pill with a wrong count or an
    // unwanted "0 new" fails the comparison too, not just a missing one. Repeats are skipped
    // because a text may be reported more than once; pillsShowing() then makes sure there is a
    // single pill.
    QStringList pills;
    for (const QString &text : m_qml.visibleTexts())
        if (text.endsWith(QStringLiteral(" new")) && !pills.contains(text)) pills.append(text);
    QCOMPARE(pills, newPill.isEmpty() ? QStringList() : QStringList { newPill });
    if (!newPill.isEmpty()) QCOMPARE(pillsShowing(newPill), 1);
    QQuickItem *noteItem = m_qml.findByName(QStringLiteral("sessionTileNote"));
    QVERIFY(noteItem);
    // The note item exists in every row, so its visibility decides, and its text is compared just
    // where one is expected.
    QCOMPARE(noteItem->isVisible(), !shownNote.isEmpty());
    if (!shownNote.isEmpty()) {
        QCOMPARE(noteItem->property("text").toString(), shownNote);
        QCOMPARE(noteItem->property("maximumLineCount").toInt(), 2);
    }
}

void SessionComponentsTest::tileInAGridIsWideFrom480Px_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("wide");
    // The two rows sit one pixel apart on either side of the limit, so 480 itself must already
    // count as wide.
    QTest::newRow("479 px: narrow") << 479.0 << false;
    QTest::newRow("480 px: wide") << 480.0 << true;
}

void SessionComponentsTest::tileInAGridIsWideFrom480Px()
{
    QFETCH(double, width);
    QFETCH(bool, wide);
    // Two unread messages put a second pill on the tile, so that the placement of both can be
    // checked.
    QQuickItem *root = m_qml.load(QString::fromUtf8(kTileInGrid),
        { { "gridWidth", width },
            { "view", itemOf(sessionView(SessionStatus::confirmed, kTen, 2)) } });
    QVERIFY(root);
    QQuickItem *tile = m_qml.findByName(QStringLiteral("tile"), root);
    // The grid may size its tile in a later layout pass. Reading "wide" before the tile has its
    // final width could judge the wrong layout.
    QVERIFY(QmlHarness::waitUntil([&] { return tile->width() == width; }));
    m_qml.settle();
    QCOMPARE(tile->property("wide").toBool(), wide);

    QQuickItem *when = m_qml.findByName(QStringLiteral("sessionTileWhen"), root);
    QQuickItem *status = m_qml.findByText(QStringLiteral("Confirmed"), root);
    QQuickItem *unread = m_qml.findByText(QStringLiteral("2 new"), root);
    QVERIFY(when && status && unread);
    // Exactly one pill for each text: the tile must not show a pill in both its wide and its
    // narrow place.
    QCOMPARE(pillsShowing(QStringLiteral("Confirmed")), 1);
    QCOMPARE(pillsShowing(QStringLiteral("2 new")), 1);
    const QRectF whenRect = sceneRect(when);
    // In a wide tile a pill starts at or beyond the right edge of the when text and overlaps its
    // height or lies above it. In a narrow tile it starts at or below the bottom edge of that text
    // and to the left of its right edge.
    for (QQuickItem *pill : { status, unread }) {
        const QRectF pillRect = sceneRect(pill);
        if (wide) {
            // At the right end of the row, beside the title and when text.
            QVERIFY2(
                pillRect.left() >= whenRect.right(), qPrintable(pill->property("text").toString()));
            QVERIFY(pillRect.top() < whenRect.bottom());
        } else {
            // Under the title, in the column.
            QVERIFY2(
                pillRect.top() >= whenRect.bottom(), qPrintable(pill->property("text").toString()));
            QVERIFY(pillRect.left() < whenRect.right());
        }
    }
}

void SessionComponentsTest::tileOutsideAGridIsNarrowOnlyOnCompactWindows()
{
    // The window is 1280 pixels across at this point, so the tile starts out wide. The same tile
    // is then kept through both resizes and has to change over by itself.
    QQuickItem *tile = loadTile(sessionView());
    QVERIFY(tile);
    QVERIFY(tile->property("wide").toBool());
    m_qml.resizeWindow(QSize(599, 800));
    QCOMPARE(m_qml.theme()->windowClassName(), QStringLiteral("compact"));
    QVERIFY(!tile->property("wide").toBool());
    // 599 pixels is still compact and 600 is not, so the tile must turn wide again at exactly 600.
    m_qml.resizeWindow(QSize(600, 800));
    QVERIFY(tile->property("wide").toBool());
}

void SessionComponentsTest::tileTapAndTrailingItem()
{
    // The tile counts its own clicks in "taps" and those of the button placed inside it in
    // "accepted", so the test can tell which of the two reacted.
    QQuickItem *tile = m_qml.load(
        QStringLiteral("SessionTile { id: tile; property int taps: 0; property int accepted: 0;"
                       " onClicked: taps++;"
                       " AppButton { objectName: \"accept\"; text: \"Accept\";"
                       " onClicked: tile.accepted++ } }"),
        { { "view", itemOf(sessionView(SessionStatus::pending)) } });
    QVERIFY(tile);
    QQuickItem *accept = m_qml.findByName(QStringLiteral("accept"));
    QVERIFY(accept);
    // Under the title, indented past the avatar in a wide tile.
    QQuickItem *title = m_qml.findByName(QStringLiteral("sessionTileTitle"));
    QCOMPARE(sceneRect(accept).left(), sceneRect(title).left());
    QVERIFY(sceneRect(accept).top() > sceneRect(title).bottom());

    // A click on the title must reach the tile, as the text is part of the tappable surface.
    QVERIFY(m_qml.click(title));
    QCOMPARE(tile->property("taps").toInt(), 1);
    // The trailing button acts alone: it does not open the session as well.
    QVERIFY(m_qml.click(accept));
    QCOMPARE(tile->property("accepted").toInt(), 1);
    // Still 1 from the click on the title. A 2 here would mean that the press on the button had
    // reached the tile as well.
    QCOMPARE(tile->property("taps").toInt(), 1);
}

void SessionComponentsTest::cardTextsAtFixedTimes_data()
{
    // The card derives several texts from the same start and clock: heading, day, button label and
    // caption. Each row fixes them together, so that they cannot drift apart.
    QTest::addColumn<Instant>("start");
    QTest::addColumn<Instant>("now");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("join");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("caption");

    QTest::newRow("an hour before")
        << kTen << sast(2026, 3, 6, 9) << "Next session"
        << "Today, Fri 6 Mar"
        << "Join call" << false << "Join opens at 09:50 SAST today (in 51 min).";
    // At 09:50 the session itself has not begun, yet the heading already says live. It follows the
    // join window, which opens ten minutes before the start.
    QTest::newRow("live") << kTen << sast(2026, 3, 6, 9, 50) << "Live now"
                          << "Today, Fri 6 Mar"
                          << "Join call" << true << "Live now. The call closes at 11:00 SAST.";
    // At 11:00 the heading falls back to the ordinary one while the button and the caption say
    // that the call is over.
    QTest::newRow("at its end") << kTen << sast(2026, 3, 6, 11) << "Next session"
                                << "Today, Fri 6 Mar"
                                << "Call ended" << false << "This call has ended.";
    // Joining opens at 08:50, which is 22 hours and 50 minutes after 10:00 the day before. The
    // caption gives 22 whole hours.
    QTest::newRow("tomorrow") << sast(2026, 3, 7, 9) << sast(2026, 3, 6, 10) << "Next session"
                              << "Tomorrow, Sat 7 Mar"
                              << "Join call" << false
                              << "Join opens at 08:50 SAST tomorrow (in 22 h).";
    // Four dates ahead, the card spells out weekday and month, while the caption keeps the short
    // form. From 10:00 on 6 March to 09:50 on 10 March is 3 days, 23 hours and 50 minutes, shown
    // as 3 days.
    QTest::newRow("later: the long date")
        << sast(2026, 3, 10, 10) << sast(2026, 3, 6, 10) << "Next session"
        << "Tuesday 10 March"
        << "Join call" << false << "Join opens at 09:50 SAST on Tue 10 Mar (in 3 days).";
}

void SessionComponentsTest::cardTextsAtFixedTimes()
{
    QFETCH(Instant, start);
    QFETCH(Instant, now);
    QFETCH(QString, heading);
    QFETCH(QString, day);
    QFETCH(QString, join);
    QFETCH(bool, enabled);
    m_screen.clock.set(now);
    QQuickItem *card = loadCard(sessionView(SessionStatus::confirmed, start));
    QVERIFY(card);
    QVERIFY(m_qml.findByText(heading));
    // The dot must be visible exactly when the heading says live, so the heading column serves for
    // both and the table needs no extra one.
    QCOMPARE(m_qml.findByName(QStringLiteral("nextSessionLiveDot"))->isVisible(),
        heading == QStringLiteral("Live now"));
    QVERIFY(m_qml.findByText(day));
    // The expected range is built with the end 60 minutes after the start, the duration set in
    // sessionView(). The spoken name below uses it again.
    const QString range = Sast::range(start, start.addMinutes(60));
    QVERIFY(m_qml.findByText(range));
    QVERIFY(m_qml.findByText(QStringLiteral("SAST")));
    QVERIFY(m_qml.findByText(QStringLiteral("Sipho Dlamini")));
    QVERIFY(m_qml.findByText(QStringLiteral("SD")));
    QVERIFY(m_qml.findByText(QStringLiteral("Wits University")));
    QQuickItem *button = m_qml.findByName(QStringLiteral("nextSessionJoin"));
    QCOMPARE(button->property("text").toString(), join);
    QCOMPARE(button->isEnabled(), enabled);
    QTEST(m_qml.findByName(QStringLiteral("nextSessionCaption"))->property("text").toString(),
        "caption");
    // Details and chat are always there to press.
    for (const QString &label : { QStringLiteral("Details"), QStringLiteral("Chat") }) {
        QQuickItem *text = m_qml.findByText(label);
        QVERIFY(text);
        // The text found is just the label. Climbing to the nearest ancestor with a non-null
        // "iconName" reaches the button that owns it, and that is the item whose enabled state
        // matters. If there is none, owner ends up null and the check fails.
        QQuickItem *owner = text;
        while (owner && owner->property("iconName").isNull())
            owner = owner->parentItem();
        QVERIFY(owner && owner->isEnabled());
    }
    QCOMPARE(accessibleName(card),
        heading + QStringLiteral(" with Sipho Dlamini, ") + day + QStringLiteral(", ") + range
            + QStringLiteral(" SAST"));
}

void SessionComponentsTest::cardPutsColumnsSideBySideFrom640Px_data()
{
    QTest::addColumn<double>("inner");
    QTest::addColumn<bool>("sideBySide");
    // The limit applies to the width inside the padding and not to the card's outer width, which
    // is why the wrapper adds the padding on both sides.
    QTest::newRow("639 px inside: stacked") << 639.0 << false;
    QTest::newRow("640 px inside: side by side") << 640.0 << true;
}

void SessionComponentsTest::cardPutsColumnsSideBySideFrom640Px()
{
    QFETCH(double, inner);
    QFETCH(bool, sideBySide);
    QQuickItem *card = loadCard(sessionView(), inner);
    QVERIFY(card);
    // Confirms that the wrapper's sum works out: the card must see precisely the inner width that
    // the row asks for.
    QCOMPARE(card->property("contentWidth").toDouble(), inner);
    QCOMPARE(card->property("wide").toBool(), sideBySide);
    const QRectF info = sceneRect(m_qml.findByName(QStringLiteral("nextSessionInfo")));
    const QRectF actions = sceneRect(m_qml.findByName(QStringLiteral("nextSessionActions")));
    // Side by side, the actions have a fixed width of 300 pixels and end level with the
    // information. Stacked, they lie below it and take the full inner width.
    if (sideBySide) {
        QCOMPARE(actions.width(), 300.0);
        QVERIFY(actions.left() >= info.right());
        QCOMPARE(actions.bottom(), info.bottom());
    } else {
        QVERIFY(actions.top() >= info.bottom());
        QCOMPARE(actions.width(), inner);
    }
}

void SessionComponentsTest::cardButtonsPushTheirPages_data()
{
    // The first column is the visible label, because the test presses what a user reads and does
    // not look the buttons up by name.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("location");
    QTest::newRow("join") << "Join call"
                          << "/sessions/s1/call";
    QTest::newRow("details") << "Details"
                             << "/sessions/s1";
    QTest::newRow("chat") << "Chat"
                          << "/sessions/s1/chat";
}

void SessionComponentsTest::cardButtonsPushTheirPages()
{
    QFETCH(QString, button);
    QFETCH(QString, location);
    // The join row needs an open call, and 09:55 is inside its window. The other two buttons work
    // at any of the times tested for this card.
    m_screen.clock.set(sast(2026, 3, 6, 9, 55));
    QVERIFY(loadCard(sessionView()));
    QVERIFY(m_qml.click(m_qml.findByText(button)));
    QCOMPARE(m_screen.router->location(), location);
    // The page must lie on top of the list, so that going back returns there.
    QVERIFY(m_screen.router->canPop());
}

void SessionComponentsTest::cardGoesLiveAtTheNextTick()
{
    // One second before the call opens, as in the test of the join button, but here the card's own
    // ticker has to carry the change to the heading and to its button.
    m_screen.clock.set(sast(2026, 3, 6, 9, 49, 59));
    QQuickItem *card = loadCard(sessionView());
    QVERIFY(card);
    QVERIFY(m_qml.findByText(QStringLiteral("Next session")));
    // The clock moves before the ticker is hurried, so the first quick tick already reads 09:50.
    m_screen.clock.set(sast(2026, 3, 6, 9, 50));
    QVERIFY(hurryTicker(QStringLiteral("nextSessionTicker")));
    QVERIFY(QmlHarness::waitUntil([&] { return m_qml.findByText(QStringLiteral("Live now")); }));
    QVERIFY(m_qml.findByName(QStringLiteral("nextSessionJoin"))->isEnabled());
}

void SessionComponentsTest::cardNamesTheSignedInUsersCounterpart()
{
    // Replaces the mentor that init() signed in. It has to happen before the card is loaded, as
    // the test expects the mentee's view from the start.
    m_repository.announce(
        FakeRepository::profile(QStringLiteral("mentee"), UserRole::mentee, "Sipho Dlamini"));
    QQuickItem *card = loadCard(sessionView());
    QVERIFY(card);
    QCOMPARE(
        m_qml.findByName(QStringLiteral("nextSessionCounterpart"))->property("text").toString(),
        QStringLiteral("Thandi Mokoena"));
    QVERIFY(m_qml.findByText(QStringLiteral("TM")));
    // The signed-in user's own name must be absent. The card names just the other person, unlike a
    // tile that shows both names when nobody is signed in.
    QVERIFY(!m_qml.findByText(QStringLiteral("Sipho Dlamini")));
}

void SessionComponentsTest::factsCardShowsTheFactsThenThePagesRows_data()
{
    // The card is handed finished strings for the day and the time, so the rows give them as text.
    // The pill's label is different: the card has to work it out from the status name,
    // "inProgress" becoming "In progress".
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("pill");
    QTest::addColumn<QString>("dateLine");
    QTest::addColumn<QString>("timeLine");
    QTest::newRow("scheduled") << "inProgress"
                               << "In progress"
                               << "Friday 6 March"
                               << "10:00–11:00 SAST, 60 minutes";
    QTest::newRow("without a start") << "pending"
                                     << "Pending"
                                     << ""
                                     << "";
}

void SessionComponentsTest::factsCardShowsTheFactsThenThePagesRows()
{
    QFETCH(QString, status);
    QFETCH(QString, pill);
    QFETCH(QString, dateLine);
    QFETCH(QString, timeLine);

    // The rectangle goes into the slot beside the pill, and the text declared directly inside the
    // card stands for a row that a page adds. The three varying values are set from the data row.
    QQuickItem *card = m_qml.load(
        QStringLiteral("SessionFactsCard { width: 480; headline: \"Session with Sipho Dlamini\";"
                       " besidePill: Rectangle { objectName: \"beside\"; implicitWidth: 44;"
                       " implicitHeight: 44 }"
                       " AppText { objectName: \"pageRow\"; text: \"Call room\" } }"),
        { { "status", status }, { "dateLine", dateLine }, { "timeLine", timeLine } });
    QVERIFY(card);
    m_qml.settle();
    QQuickItem *statusPill = m_qml.findByName(QStringLiteral("statusPill"));
    QVERIFY(statusPill);
    // The search is limited to the pill, so the same words elsewhere in the card would not satisfy
    // it.
    QVERIFY(m_qml.findByText(pill, statusPill));
    QQuickItem *headline = m_qml.findByName(QStringLiteral("headline"));
    QVERIFY(headline);
    QCOMPARE(headline->property("text").toString(), QStringLiteral("Session with Sipho Dlamini"));
    QCOMPARE(accessibleName(headline), QStringLiteral("Session with Sipho Dlamini"));

    // The day and the time only for a session with a start.
    const bool scheduled = !dateLine.isEmpty();
    QQuickItem *date = m_qml.findByName(QStringLiteral("dateLine"));
    QQuickItem *time = m_qml.findByName(QStringLiteral("timeLine"));
    QVERIFY(date && time);
    // Both lines exist even without a start and are then hidden, so an empty text alone would not
    // pass.
    QCOMPARE(date->isVisible(), scheduled);
    QCOMPARE(time->isVisible(), scheduled);
    QCOMPARE(date->property("text").toString(), dateLine);
    QCOMPARE(time->property("text").toString(), timeLine);

    // The page's own rows follow the facts.
    QQuickItem *row = m_qml.findByName(QStringLiteral("pageRow"));
    QVERIFY(row);
    // The order is checked from top to bottom by scene edges. Most steps demand a real gap, but
    // the time may touch the day above it, hence the looser comparison there.
    QVERIFY(sceneRect(headline).top() > sceneRect(statusPill).bottom());
    if (scheduled) {
        QVERIFY(sceneRect(date).top() > sceneRect(headline).bottom());
        QVERIFY(sceneRect(time).top() >= sceneRect(date).bottom());
    }
    // Without a start the headline is the last visible fact, so the page's row is measured against
    // that. The hidden time line would be no useful mark.
    QVERIFY(sceneRect(row).top() > sceneRect(scheduled ? time : headline).bottom());

    // The item beside the pill ends the pill's row, at the card's inner edge.
    QQuickItem *beside = m_qml.findByName(QStringLiteral("beside"));
    QVERIFY(beside);
    // The inner edge is the card's right side less its right padding, and the item beside the pill
    // must end exactly there.
    const qreal innerRight = sceneRect(card).right() - card->property("rightPadding").toDouble();
    QCOMPARE(sceneRect(beside).right(), innerRight);
    QVERIFY(sceneRect(beside).left() > sceneRect(statusPill).right());
    // The item is 44 pixels high and may be taller than the pill, so the headline has to clear the
    // item too and not just the pill.
    QVERIFY(sceneRect(beside).bottom() < sceneRect(headline).top());
}

void SessionComponentsTest::typedValuesReachQml()
{
    SessionView view = sessionView(SessionStatus::inProgress);
    // The line joins the properties in QML itself, so it shows what a binding reads. A property
    // that QML did not know would appear as "undefined" in the text and fail the comparison.
    QQuickItem *root = m_qml.load(
        QStringLiteral("Item { property sessionItem session; property personItem person;"
                       " readonly property string line: session.id + '|' + session.status + '|'"
                       " + person.id + '|' + person.name + '|' + person.firstName + '|'"
                       " + person.initials }"),
        { { "session", itemOf(view) },
            { "person", QVariant::fromValue(PersonItem(view.mentee)) } });
    QVERIFY(root);
    // The status arrives as its name and not as a number. The first name and the initials are
    // derived from the mentee's full name, as sessionView() sets nothing but that.
    QCOMPARE(root->property("line").toString(),
        QStringLiteral("s1|inProgress|mentee|Sipho Dlamini|Sipho|SD"));
}

// These tests open a window and send clicks, so they need a GUI application object, unlike a test
// that runs on the guiless main.
QTEST_MAIN(SessionComponentsTest)
#include "tst_session_components.moc"
