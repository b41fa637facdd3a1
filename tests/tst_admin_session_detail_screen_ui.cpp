// The administrators' read-only session page on the offscreen platform, over the demo
// backend: a completed session's record and named transcript (the chat never marked read nor
// watched), a pending one without room or messages, a declined one's banner, the participant
// cards leading to accounts, and an unknown session's way back.
#include "support/mock_fixtures.h"
#include "support/programme_fixtures.h"
#include "support/qml_harness.h"
#include "support/screen_scope.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Shows the session page in a QML window over the demo backend and checks what the administrator
// can read and where clicks lead. Each test takes a fresh fixture set from data(), edits the
// session it is about and hands the set to show(), which replaces the backend's data, signs the
// administrator in and loads the page for one session id. The backend counts the calls that would
// reveal a reader to the participants. One scope and one harness serve the whole run, so show()
// also sets those counters back to zero. The later tests check layout at several window widths,
// not content.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// The demo backend, counting what would tell the participants someone read their chat.
class WatchedRepository : public RecordingMockRepository
{
public:
    using RecordingMockRepository::RecordingMockRepository;

    // Both counters are zeroed in show(), so they cover one page load and what follows it.
    int marks = 0;
    int watches = 0;

    // Counts at the moment of the call and then lets the demo backend do its normal work, so the
    // page behaves as it would uncounted.
    QCoro::Task<> markSessionRead(QString sessionId) override
    {
        ++marks;
        co_await MockTandrelRepository::markSessionRead(sessionId);
    }
    std::unique_ptr<MessagesSubscription> watchMessages(QString sessionId) override
    {
        ++watches;
        return MockTandrelRepository::watchMessages(sessionId);
    }
};

// Holds the demo backend and the signed-in administrator. The clock is set before the backend is
// created, and both use the instant the fixtures are dated from.
struct WatchedScope : ScreenScope
{
    WatchedScope()
    {
        at(ProgrammeScope::now());
        repository = &own<WatchedRepository>(MockScenario::normal,
            MockFixtures::withSessionsInEachStatus(ProgrammeScope::now()), mockOptions());
        fakes(Fake::messages | Fake::clock).signedIn(MockFixtures::adminId()).start();
    }
    // Assigned in the constructor body, after the clock is set; the scope keeps the object.
    WatchedRepository *repository = nullptr;
};

// The shown items below `root` with this objectName.
void collectShown(QQuickItem *root, const QString &name, QList<QQuickItem *> &found)
{
    // Looks only below the root, depth first, and appends to the list it is given without clearing
    // it.
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        // A hidden child is skipped with everything under it.
        if (!child->isVisible()) continue;
        if (child->objectName() == name) found.append(child);
        collectShown(child, name, found);
    }
}

// Relies on the fixtures holding a session for each status, so tests can pick one by status and
// not by id.
QString sessionOf(SessionStatus status)
{
    return MockFixtures::sessionIdFor(status);
}

} // namespace

class AdminSessionDetailScreenUiTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<WatchedScope> m_scope;
    QmlHarness m_qml;

    // The order matters: the data is swapped first, the administrator signs in against the new
    // data, and the counters are zeroed last before loading, so only calls from the page count.
    // The component is loaded directly and not by the router, so the id is given both in the route
    // and as a property.
    QQuickItem *show(const QString &sessionId, FixtureSet data)
    {
        m_scope->repository->data() = std::move(data);
        m_scope->repository->signInAs(MockFixtures::adminId());
        m_scope->repository->marks = 0;
        m_scope->repository->watches = 0;
        m_scope->router->go(QStringLiteral("/admin/sessions/") + sessionId);
        return m_qml.loadComponent(QStringLiteral("AdminSessionDetailScreen"),
            { { QStringLiteral("sessionId"), sessionId } });
    }
    // Builds a new set on every call, so a test can edit it without touching what another test
    // will show.
    static FixtureSet data()
    {
        return MockFixtures::withSessionsInEachStatus(ProgrammeScope::now());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_scope = std::make_unique<WatchedScope>();
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    void init() { m_qml.resizeWindow(QSize(1280, 800)); }
    void cleanup()
    {
        // Clears the page before checking, so warnings from its teardown count too.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void completedSessionShowsRecordAndNamedTranscriptReadOnly();
    void pendingSessionWithoutRoomOrMessages();
    void declinedSessionShowsTheReason();
    void participantCardOpensTheAccount();
    void unknownSessionLeadsBackToAllSessions();
    void transcriptKeepsItsHeightAcrossWidths_data();
    void transcriptKeepsItsHeightAcrossWidths();
    void participantNamesShowWhole_data();
    void participantNamesShowWhole();
};

void AdminSessionDetailScreenUiTest::completedSessionShowsRecordAndNamedTranscriptReadOnly()
{
    const QString id = sessionOf(SessionStatus::completed);
    FixtureSet set = data();
    // Drops the demo's own messages of this session, so the count line depends only on the two
    // added below.
    set.messages.removeIf([&](const Message &m) { return m.sessionId == id; });
    const Instant at = ProgrammeScope::now().addDays(-2);
    set.messages.append(MockFixtures::message(QStringLiteral("m1"), id, MockFixtures::mentorId(),
        QStringLiteral("See you <b>soon</b>"), at));
    // Sent by neither participant. Such a sender is labelled as the mentee, so this message is
    // what brings up "Lerato Nkosi (mentee)" in the transcript.
    set.messages.append(MockFixtures::message(QStringLiteral("m2"), id, MockFixtures::adminId(),
        QStringLiteral("A note from elsewhere"), at.addMinutes(5)));
    QVERIFY(show(id, set));
    QVERIFY(m_qml.waitForText(QStringLiteral("Thandi Mokoena with Lerato Nkosi")));
    QVERIFY(m_qml.shown({ QStringLiteral("Session"), QStringLiteral("Completed"),
        QStringLiteral("Call room"), QStringLiteral("Session record"), QStringLiteral("Read only"),
        QStringLiteral("Chat"), QStringLiteral("2 messages, read only"),
        QStringLiteral("You are reading this conversation as an admin. You cannot post, and "
                       "participants are not notified."),
        QStringLiteral("See you <b>soon</b>"), QStringLiteral("Thandi Mokoena (mentor)"),
        QStringLiteral("Lerato Nkosi (mentee)"), QStringLiteral("Participants"),
        QStringLiteral("MENTOR"), QStringLiteral("MENTEE") }));
    // The item holds the raw string whatever its format, so the format is compared as well to show
    // that the tags stay plain text.
    QCOMPARE(
        m_qml.findByText(QStringLiteral("See you <b>soon</b>"))->property("textFormat").toInt(),
        int(Qt::PlainText));
    QVERIFY(!m_qml.findByText(QStringLiteral("No messages")));
    // The condition is never true, so this simply keeps the event loop running for 200 ms; a late
    // call to mark or watch the chat would be counted before the checks below.
    QmlHarness::waitUntil([] { return false; }, 200);
    QCOMPARE(m_scope->repository->marks, 0);
    QCOMPARE(m_scope->repository->watches, 0);
}

void AdminSessionDetailScreenUiTest::pendingSessionWithoutRoomOrMessages()
{
    const QString id = sessionOf(SessionStatus::pending);
    FixtureSet set = data();
    set.messages.removeIf([&](const Message &m) { return m.sessionId == id; });
    // Removes the room in the set's copy, before show() hands it over.
    for (Session &s : set.sessions)
        if (s.id == id) s.jitsiRoomId.reset();
    QVERIFY(show(id, set));
    QVERIFY(m_qml.waitForText(QStringLiteral("Pending")));
    QVERIFY(m_qml.shown({ QStringLiteral("Not assigned"), QStringLiteral("No messages"),
        QStringLiteral("The participants have not chatted in this session."),
        QStringLiteral("0 messages, read only"), QStringLiteral("Request note") }));
    // A pending session has neither a record nor a decline banner; both lookups come after the
    // page has loaded.
    QVERIFY(!m_qml.findByText(QStringLiteral("Session record")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Declined by the mentor")));
}

void AdminSessionDetailScreenUiTest::declinedSessionShowsTheReason()
{
    const QString id = sessionOf(SessionStatus::cancelled);
    FixtureSet set = data();
    // A decline is stored as the cancelled status plus a reason. The tags check that the reason,
    // too, appears as typed.
    for (Session &s : set.sessions)
        if (s.id == id) s.declineReason = QStringLiteral("Away that <i>week</i>.");
    QVERIFY(show(id, set));
    QVERIFY(m_qml.waitForText(QStringLiteral("Declined by the mentor")));
    QVERIFY(m_qml.shown({ QStringLiteral("Reason: Away that <i>week</i>.") }));
}

void AdminSessionDetailScreenUiTest::participantCardOpensTheAccount()
{
    // The scope's clock and the fixtures share one instant, so the confirmed session keeps its
    // status in relation to the page's time.
    QVERIFY(show(sessionOf(SessionStatus::confirmed), data()));
    QVERIFY(m_qml.waitForText(QStringLiteral("MENTEE")));
    QQuickItem *card = m_qml.findByName(QStringLiteral("menteeCard"));
    QVERIFY(card);
    QVERIFY(m_qml.click(card));
    QCOMPARE(
        m_scope->router->location(), QStringLiteral("/admin/users/") + MockFixtures::menteeId());
}

void AdminSessionDetailScreenUiTest::unknownSessionLeadsBackToAllSessions()
{
    // A well-formed id that the data does not hold, so the refusal comes from the backend.
    QVERIFY(show(QStringLiteral("c9000000-0000-4000-8000-000000000009"), data()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Session not found")));
    QVERIFY(m_qml.shown({ QStringLiteral("Session not found."), QStringLiteral("All sessions") }));
    // Asking again would give the same refusal, so the page offers the way back in place of a
    // retry.
    QVERIFY(!m_qml.findByText(QStringLiteral("Retry")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("All sessions"))));
    QCOMPARE(m_scope->router->location(), QStringLiteral("/admin/sessions"));
}

void AdminSessionDetailScreenUiTest::transcriptKeepsItsHeightAcrossWidths_data()
{
    // Each row is a path of window widths, not a set: a height kept from the previous width would
    // show in one direction and not in the other.
    QTest::addColumn<QList<int>>("widths");
    QTest::newRow("widening") << QList<int> { 390, 1024, 1440 };
    QTest::newRow("narrowing") << QList<int> { 1440, 1024, 390 };
    QTest::newRow("back and forth") << QList<int> { 1024, 390, 1440, 390 };
}

// The transcript is as tall as its bubbles at every width (long ones rewrap), without the
// page and the list chasing each other's height.
void AdminSessionDetailScreenUiTest::transcriptKeepsItsHeightAcrossWidths()
{
    QFETCH(QList<int>, widths);
    const QString id = sessionOf(SessionStatus::completed);
    FixtureSet set = data();
    set.messages.removeIf([&](const Message &m) { return m.sessionId == id; });
    const Instant at = ProgrammeScope::now().addDays(-3);
    const QString longText = QStringLiteral("We went through the plan for the quarter, the reading "
                                            "list and the two interviews coming up next week. ");
    // Alternates the senders and mixes lengths: every third message is a short "Thanks!", the
    // others repeat the long text one to four times, for example twice for i = 1 and four times
    // for i = 7. At seven hours apart, the 24 messages span 161 hours and so several days.
    for (int i = 0; i < 24; ++i) {
        set.messages.append(MockFixtures::message(QStringLiteral("t%1").arg(i), id,
            i % 2 ? MockFixtures::menteeId() : MockFixtures::mentorId(),
            i % 3 ? longText.repeated(1 + i % 4) : QStringLiteral("Thanks!"),
            at.addSecs(qint64(i) * 7 * 3600)));
    }
    // The page is first laid out at the row's starting width, so the first pass of the loop checks
    // a fresh layout.
    m_qml.resizeWindow(QSize(widths.first(), 800));
    QVERIFY(show(id, set));
    QVERIFY(m_qml.waitForText(QStringLiteral("24 messages, read only")));
    for (int width : widths) {
        m_qml.resizeWindow(QSize(width, width < 600 ? 844 : 800));
        m_qml.settle();
        // Runs the event loop for another 50 ms, so that heights still reacting to each other
        // would have moved by the time they are compared.
        QmlHarness::waitUntil([] { return false; }, 50);
        QQuickItem *frame = m_qml.findByName(QStringLiteral("transcript"));
        QVERIFY(frame);
        // The list is the frame's first child item; value() gives null if there is none.
        auto *list = frame->childItems().value(0);
        QVERIFY(list);
        // contentHeight leaves out the margins, so they are added to get the full height the list
        // needs.
        const qreal content = list->property("contentHeight").toReal()
            + list->property("topMargin").toReal() + list->property("bottomMargin").toReal();
        QCOMPARE(frame->height(), list->height());
        // With the list as tall as its content, nothing is left for it to scroll, and the page
        // does the scrolling.
        QCOMPARE(list->height(), content);
        // Every bubble lies inside the frame.
        QList<QQuickItem *> bubbles;
        collectShown(frame, QStringLiteral("bubble"), bubbles);
        // All 24 messages must have a bubble on show, so none is left out at any width.
        QCOMPARE(bubbles.size(), 24);
        for (QQuickItem *bubble : bubbles) {
            // Converted to the frame's coordinates, where 0 is its top edge and its height the
            // bottom; the failure text gives these numbers and the width.
            const QRectF place = bubble->mapRectToItem(frame, bubble->boundingRect());
            QVERIFY2(place.top() >= 0 && place.bottom() <= frame->height(),
                qPrintable(QStringLiteral("bubble at %1..%2 of %3 at width %4")
                               .arg(place.top())
                               .arg(place.bottom())
                               .arg(frame->height())
                               .arg(width)));
        }
    }
}

void AdminSessionDetailScreenUiTest::participantNamesShowWhole_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("390") << QSize(390, 844);
    QTest::newRow("1024") << QSize(1024, 768);
    QTest::newRow("1440") << QSize(1440, 900);
}

// Names as long as the demo's fit the participant cards, also in the narrowest side column.
void AdminSessionDetailScreenUiTest::participantNamesShowWhole()
{
    QFETCH(QSize, window);
    FixtureSet set = data();
    // The names are changed on the profiles alone, so the cards have to take them from there.
    for (Profile &p : set.profiles) {
        if (p.id == MockFixtures::menteeId()) p.name = QStringLiteral("Naledi Mahlangu");
        if (p.id == MockFixtures::mentorId()) p.name = QStringLiteral("Sipho Ndlovu");
    }
    m_qml.resizeWindow(window);
    QVERIFY(show(sessionOf(SessionStatus::confirmed), set));
    QVERIFY(m_qml.waitForText(QStringLiteral("MENTEE")));
    QQuickItem *panel = m_qml.findByName(QStringLiteral("participants"));
    QVERIFY(panel);
    for (const QString &name :
        { QStringLiteral("Naledi Mahlangu"), QStringLiteral("Sipho Ndlovu") }) {
        // Searched inside the participants panel, so the same name elsewhere on the page does not
        // count.
        QQuickItem *text = m_qml.findByText(name, panel);
        QVERIFY2(text, qPrintable(name));
        // A text item sets this when it had to cut its text short; finding the name proves nothing
        // by itself, because the text property keeps the whole string.
        QVERIFY2(!text->property("truncated").toBool(), qPrintable(name));
    }
}

QTEST_MAIN(AdminSessionDetailScreenUiTest)
#include "tst_admin_session_detail_screen_ui.moc"
