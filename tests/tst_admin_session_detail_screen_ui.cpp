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

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// The demo backend, counting what would tell the participants someone read their chat.
class WatchedRepository : public RecordingMockRepository
{
public:
    using RecordingMockRepository::RecordingMockRepository;

    int marks = 0;
    int watches = 0;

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

struct WatchedScope : ScreenScope
{
    WatchedScope()
    {
        at(ProgrammeScope::now());
        repository = &own<WatchedRepository>(MockScenario::normal,
            MockFixtures::withSessionsInEachStatus(ProgrammeScope::now()), mockOptions());
        fakes(Fake::messages | Fake::clock).signedIn(MockFixtures::adminId()).start();
    }
    WatchedRepository *repository = nullptr;
};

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

    QQuickItem *show(const QString &sessionId, FixtureSet data)
    {
        m_scope->repository->data() = std::move(data);
        m_scope->repository->signInAs(MockFixtures::adminId());
        m_scope->repository->marks = 0;
        m_scope->repository->watches = 0;
        m_scope->router->go(QStringLiteral("/admin/sessions/") + sessionId);
        return m_qml.loadComponent(QStringLiteral("AdminSessionDetailScreen"),
            { { QStringLiteral("params"), QVariantMap { { QStringLiteral("id"), sessionId } } } });
    }
    static FixtureSet data() { return MockFixtures::withSessionsInEachStatus(ProgrammeScope::now()); }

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
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void completedSessionShowsRecordAndNamedTranscriptReadOnly();
    void pendingSessionWithoutRoomOrMessages();
    void declinedSessionShowsTheReason();
    void participantCardOpensTheAccount();
    void unknownSessionLeadsBackToAllSessions();
};

void AdminSessionDetailScreenUiTest::completedSessionShowsRecordAndNamedTranscriptReadOnly()
{
    const QString id = sessionOf(SessionStatus::completed);
    FixtureSet set = data();
    set.messages.removeIf([&](const Message &m) { return m.sessionId == id; });
    const Instant at = ProgrammeScope::now().addDays(-2);
    set.messages.append(MockFixtures::message(QStringLiteral("m1"), id, MockFixtures::mentorId(),
        QStringLiteral("See you <b>soon</b>"), at));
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
    QCOMPARE(m_qml.findByText(QStringLiteral("See you <b>soon</b>"))->property("textFormat").toInt(),
        int(Qt::PlainText));
    QVERIFY(!m_qml.findByText(QStringLiteral("No messages")));
    QmlHarness::waitUntil([] { return false; }, 200);
    QCOMPARE(m_scope->repository->marks, 0);
    QCOMPARE(m_scope->repository->watches, 0);
}

void AdminSessionDetailScreenUiTest::pendingSessionWithoutRoomOrMessages()
{
    const QString id = sessionOf(SessionStatus::pending);
    FixtureSet set = data();
    set.messages.removeIf([&](const Message &m) { return m.sessionId == id; });
    for (Session &s : set.sessions)
        if (s.id == id) s.jitsiRoomId.reset();
    QVERIFY(show(id, set));
    QVERIFY(m_qml.waitForText(QStringLiteral("Pending")));
    QVERIFY(m_qml.shown({ QStringLiteral("Not assigned"), QStringLiteral("No messages"),
        QStringLiteral("The participants have not chatted in this session."),
        QStringLiteral("0 messages, read only"), QStringLiteral("Request note") }));
    QVERIFY(!m_qml.findByText(QStringLiteral("Session record")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Declined by the mentor")));
}

void AdminSessionDetailScreenUiTest::declinedSessionShowsTheReason()
{
    const QString id = sessionOf(SessionStatus::cancelled);
    FixtureSet set = data();
    for (Session &s : set.sessions)
        if (s.id == id) s.declineReason = QStringLiteral("Away that <i>week</i>.");
    QVERIFY(show(id, set));
    QVERIFY(m_qml.waitForText(QStringLiteral("Declined by the mentor")));
    QVERIFY(m_qml.shown({ QStringLiteral("Reason: Away that <i>week</i>.") }));
}

void AdminSessionDetailScreenUiTest::participantCardOpensTheAccount()
{
    QVERIFY(show(sessionOf(SessionStatus::confirmed), data()));
    QVERIFY(m_qml.waitForText(QStringLiteral("MENTEE")));
    QQuickItem *card = m_qml.findByName(QStringLiteral("menteeCard"));
    QVERIFY(card);
    QVERIFY(m_qml.click(card));
    QCOMPARE(m_scope->router->location(), QStringLiteral("/admin/users/") + MockFixtures::menteeId());
}

void AdminSessionDetailScreenUiTest::unknownSessionLeadsBackToAllSessions()
{
    QVERIFY(show(QStringLiteral("c9000000-0000-4000-8000-000000000009"), data()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Session not found")));
    QVERIFY(m_qml.shown({ QStringLiteral("Session not found."), QStringLiteral("All sessions") }));
    QVERIFY(!m_qml.findByText(QStringLiteral("Retry")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("All sessions"))));
    QCOMPARE(m_scope->router->location(), QStringLiteral("/admin/sessions"));
}

QTEST_MAIN(AdminSessionDetailScreenUiTest)
#include "tst_admin_session_detail_screen_ui.moc"
