// The call page as a user meets it on the offscreen platform, over a scripted repository at a
// fixed time: the stage and its facts in the compact and expanded layouts, the join button
// handing the exact address to the URL opener, "Check again" opening the stage once the window
// opened, the failed set-up, and the stage's actions.
#include "support/qml_harness.h"
#include "support/session_page_fixture.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

using F = SessionPageFixture;

const QString kToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJyb29tIjoicy0xIn0.c2lnbmF0dXJl");

} // namespace

class CallScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    std::unique_ptr<F> m_fixture;
    QmlHarness m_qml;

    void script(const SessionView &view, const QString &token = kToken)
    {
        auto &scripts = m_fixture->repository.scripts;
        scripts.getSession.answer(view);
        scripts.joinInfo.answer(joinInfoFor(view.session, m_fixture->clock.now()));
        CallCredentials credentials;
        credentials.session = view;
        credentials.session.session.status = SessionStatus::inProgress;
        credentials.room = F::room();
        credentials.domain = QStringLiteral("meet.jit.si");
        credentials.token = token;
        scripts.joinCall.answer(credentials);
    }
    QQuickItem *show(QSize size = QSize(1440, 900))
    {
        m_qml.resizeWindow(size);
        return m_qml.loadComponent(
            QStringLiteral("CallScreen"), { { QStringLiteral("sessionId"), F::sessionId() } });
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_fixture = std::make_unique<F>();
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    void init()
    {
        m_fixture->reset();
        m_fixture->signInAs(F::mentor());
    }
    void cleanup()
    {
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void expandedStageShowsTheCallAndItsFacts();
    void joinButtonOpensTheMeetingAddress();
    void compactStageShowsWhenTheCallCloses();
    void checkAgainOpensTheStageOnceTheWindowOpened();
    void endedCallOffersOnlyTheWayBack();
    void refusedSetUpShowsTheSecureCallError();
    void completeSessionLeadsToFeedback();
    void leaveCallGoesToTheSession();
    void actionsStandInOneRowOrOneColumn_data();
    void actionsStandInOneRowOrOneColumn();
};

void CallScreenUiTest::expandedStageShowsTheCallAndItsFacts()
{
    script(F::view(SessionStatus::confirmed, F::now().addMinutes(5), true,
        QStringLiteral("Practise a first interview")));
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("Your video call is ready")));
    for (const char *text : { "Live", "00:00:00",
             "It opens in the Jitsi Meet app if you have it, otherwise in your browser.",
             "Join the video call", "Chat", "Complete session", "Leave call", "In this call",
             "Lerato Nkosi", "Wits University", "Scheduled", "Tue 6 Jan, 11:35–12:35 SAST", "Room",
             "tandrel-s-1", "Call closes", "12:35 SAST", "Request note",
             "Practise a first interview" })
        QVERIFY2(m_qml.findByText(QString::fromUtf8(text)), text);
    QVERIFY(!m_qml.findByText(QStringLiteral("Until 12:35 SAST")));
}

void CallScreenUiTest::joinButtonOpensTheMeetingAddress()
{
    script(F::view(SessionStatus::inProgress, F::now().addMinutes(-20)));
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("Join the video call")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Join the video call"))));
    QCOMPARE(m_fixture->urlOpener.opened.size(), 1);
    QCOMPARE(m_fixture->urlOpener.opened.first().toString(QUrl::FullyEncoded),
        QStringLiteral("https://meet.jit.si/tandrel-s-1?jwt=") + kToken);
    // The address is never put on the screen.
    for (const QString &text : m_qml.visibleTexts())
        QVERIFY2(!text.contains(kToken), qPrintable(text));
}

void CallScreenUiTest::compactStageShowsWhenTheCallCloses()
{
    script(F::view(SessionStatus::confirmed, F::now().addMinutes(5)));
    QVERIFY(show(QSize(390, 844)));
    QVERIFY(m_qml.waitForText(QStringLiteral("Your video call is ready")));
    QVERIFY(m_qml.findByText(QStringLiteral("Until 12:35 SAST")));
    QVERIFY(m_qml.findByText(QStringLiteral("Lerato Nkosi")));
    QVERIFY(m_qml.findByText(QStringLiteral("Leave call")));
    QVERIFY(!m_qml.findByText(QStringLiteral("In this call")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Call closes")));
}

void CallScreenUiTest::checkAgainOpensTheStageOnceTheWindowOpened()
{
    const SessionView view = F::view(SessionStatus::confirmed, F::now().addMinutes(30));
    script(view);
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("The call is not open yet")));
    QVERIFY(m_qml.findByText(QStringLiteral(
        "It opens at 11:50 SAST on Tue 6 Jan, ten minutes before the session starts.")));
    QVERIFY(m_qml.findByText(QStringLiteral("Back to session")));

    m_fixture->clock.advanceSecs(25 * 60);
    script(view);
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Check again"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Your video call is ready")));
    QCOMPARE(m_fixture->repository.scripts.joinCall.calls(), 1);
}

void CallScreenUiTest::endedCallOffersOnlyTheWayBack()
{
    script(F::view(SessionStatus::confirmed, F::now().addMinutes(-150)));
    QVERIFY(show(QSize(1024, 768)));
    QVERIFY(m_qml.waitForText(QStringLiteral("This call has ended")));
    QVERIFY(m_qml.findByText(QStringLiteral(
        "The call closed at 10:00 SAST. Chat stays open if you want to follow up.")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Check again")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Back to session"))));
    QCOMPARE(m_fixture->router->location(), QStringLiteral("/sessions/s-1"));
}

void CallScreenUiTest::refusedSetUpShowsTheSecureCallError()
{
    script(F::view(SessionStatus::confirmed, F::now()), QString());
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("We could not set up a secure call. Try again.")));
    QVERIFY(m_qml.findByText(QStringLiteral("Retry")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Join the video call")));

    script(F::view(SessionStatus::confirmed, F::now()));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Retry"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Join the video call")));
}

void CallScreenUiTest::completeSessionLeadsToFeedback()
{
    script(F::view(SessionStatus::confirmed, F::now()));
    m_fixture->repository.scripts.endSession.answer(F::view(SessionStatus::completed, F::now()));
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("Complete session")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Complete session"))));
    QVERIFY(QmlHarness::waitUntil(
        [&] { return m_fixture->router->location() == QStringLiteral("/sessions/s-1/feedback"); }));
}

void CallScreenUiTest::leaveCallGoesToTheSession()
{
    script(F::view(SessionStatus::confirmed, F::now()));
    m_fixture->router->go(QStringLiteral("/sessions"));
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("Leave call")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Leave call"))));
    QCOMPARE(m_fixture->router->location(), QStringLiteral("/sessions/s-1"));
}

void CallScreenUiTest::actionsStandInOneRowOrOneColumn_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("column");
    // A phone has no room for the three side by side: never one button alone on a row.
    QTest::newRow("compact 390") << QSize(390, 844) << true;
    QTest::newRow("medium 1024") << QSize(1024, 768) << false;
    QTest::newRow("expanded 1440") << QSize(1440, 900) << false;
}

void CallScreenUiTest::actionsStandInOneRowOrOneColumn()
{
    QFETCH(QSize, size);
    QFETCH(bool, column);
    script(F::view(SessionStatus::confirmed, F::now()));
    QVERIFY(show(size));
    QVERIFY(m_qml.waitForText(QStringLiteral("Leave call")));
    m_qml.settle();
    QQuickItem *actions = m_qml.findByName(QStringLiteral("callActions"));
    QVERIFY(actions);
    const QRectF box = actions->mapRectToScene(QRectF(0, 0, actions->width(), actions->height()));
    QList<QRectF> buttons;
    for (const char *text : { "Chat", "Complete session", "Leave call" }) {
        QQuickItem *label = m_qml.findByText(QString::fromUtf8(text), actions);
        QVERIFY2(label, text);
        QQuickItem *button = label;
        while (button && button->parentItem() != actions)
            button = button->parentItem();
        QVERIFY2(button, text);
        buttons << button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    }
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const QRectF &b = buttons.at(i);
        QVERIFY(box.contains(b));
        if (column) {
            // Each the column's full width, one under the other.
            QCOMPARE(b.left(), box.left());
            QCOMPARE(b.width(), box.width());
            if (i > 0) QVERIFY(b.top() >= buttons.at(i - 1).bottom());
        } else {
            // One row, left to right.
            QCOMPARE(b.top(), buttons.first().top());
            if (i > 0) QVERIFY(b.left() >= buttons.at(i - 1).right());
        }
    }
    if (!column) {
        // Centred in the stage's width.
        QVERIFY(qAbs((buttons.first().left() - box.left()) - (box.right() - buttons.last().right()))
            < 1);
    }
}

QTEST_MAIN(CallScreenUiTest)
#include "tst_call_screen_ui.moc"
