// The mentor home as a mentor meets it on the offscreen platform, over the demo backend and
// the window's own dialogs: the texts of the page with a live session and a waiting request,
// approving and declining in place (by mouse and by keyboard), the rejected applicant's banner
// and resubmission, and the page on compact and expanded windows.
#include "support/programme_fixtures.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

class MentorHomeScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    std::unique_ptr<ProgrammeScope> m_scope;
    // Comes after the scope so that it is destroyed before it.
    QmlHarness m_qml;

    QQuickItem *show(const QString &personId)
    {
        // Fresh data on each call makes the pending request answerable again after a test that
        // approved or declined it.
        m_scope->repository->data() = MockFixtures::withSessionsInEachStatus(ProgrammeScope::now());
        m_scope->repository->signInAs(personId);
        m_scope->router->go(QStringLiteral("/home"));
        // The dialog layer is loaded first, so a reason dialog has a place to open as soon as the
        // page can ask for one. If it fails to load, the null result stops the test at its first
        // check.
        if (!m_qml.loadComponent(QStringLiteral("DialogLayer"))) return nullptr;
        return m_qml.loadComponent(QStringLiteral("MentorHomeScreen"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_scope = std::make_unique<ProgrammeScope>(MockFixtures::mentorId(),
            MockFixtures::withSessionsInEachStatus(ProgrammeScope::now()),
            std::chrono::milliseconds(0), true);
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    void init()
    {
        // The scope is shared by the whole run and its messages add up. Without this, a test that
        // compares the exact list would also see those of the tests before it.
        m_scope->messages.shown.clear();
        m_qml.resizeWindow(QSize(1280, 1400));
    }
    void cleanup()
    {
        // Cleared first, so that warnings from closing the page and its dialogs are checked as
        // well.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void mentorSeesTheDayAtAGlance();
    void approveAnswersTheRequestInPlace();
    void enterOnTheFocusedApproveAnswersToo();
    void declineAsksForAReasonInTheDialog();
    void rejectedApplicantResubmitsFromTheBanner();
    void pageFitsEveryWindow_data();
    void pageFitsEveryWindow();
};

void MentorHomeScreenUiTest::mentorSeesTheDayAtAGlance()
{
    QVERIFY(show(MockFixtures::mentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Good morning, Thandi")));
    QVERIFY(m_qml.shown(
        { QStringLiteral("Home"), QStringLiteral("1 request waiting for your decision."),
            QStringLiteral("Live now"), QStringLiteral("Requests waiting for you"),
            QStringLiteral("Approve to confirm and open chat."),
            QStringLiteral("I would like to talk about my first year."), QStringLiteral("Approve"),
            QStringLiteral("Decline"), QStringLiteral("Upcoming sessions"),
            QStringLiteral("At a glance"), QStringLiteral("Sessions in the next 7 days"),
            QStringLiteral("Requests to review"), QStringLiteral("Sessions completed"),
            QStringLiteral("Keep mentees booking"), QStringLiteral("Availability"),
            QStringLiteral("Your mentees") }));
    // The counterparts of what is shown: a live session takes the place of "Up next", a waiting
    // request that of the empty card, and an approved mentor sees neither application banner.
    QVERIFY(m_qml.hidden({ QStringLiteral("Up next"), QStringLiteral("No requests yet"),
        QStringLiteral("Your application is being reviewed"),
        QStringLiteral("Your application was not approved") }));

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Your mentees"))));
    QCOMPARE(m_scope->router->location(), QStringLiteral("/mentees"));
}

void MentorHomeScreenUiTest::approveAnswersTheRequestInPlace()
{
    QVERIFY(show(MockFixtures::mentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Approve")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Approve"))));
    // This sentence appears once the page has taken in the new state, so the checks after it do
    // not run too early.
    QVERIFY(m_qml.waitForText(QStringLiteral("No requests waiting on you.")));
    QCOMPARE(m_scope->messages.shown,
        QStringList { QStringLiteral("Confirmed with Lerato. Chat is now open.") });
    QVERIFY(
        m_qml.hidden({ QStringLiteral("Requests waiting for you"), QStringLiteral("Approve") }));
    // Approving keeps the mentor on the home and does not open the session.
    QCOMPARE(m_scope->router->location(), QStringLiteral("/home"));
}

void MentorHomeScreenUiTest::enterOnTheFocusedApproveAnswersToo()
{
    QVERIFY(show(MockFixtures::mentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Approve")));
    // Looked up by name because the focus has to land on the button itself, not on the text inside
    // it.
    QQuickItem *approve = m_qml.findByName(QStringLiteral("approveButton"));
    QVERIFY(approve);
    approve->forceActiveFocus(Qt::TabFocusReason);
    m_qml.pressKey(Qt::Key_Return);
    QVERIFY(m_qml.waitForText(QStringLiteral("No requests waiting on you.")));
    QCOMPARE(m_scope->messages.shown,
        QStringList { QStringLiteral("Confirmed with Lerato. Chat is now open.") });
}

void MentorHomeScreenUiTest::declineAsksForAReasonInTheDialog()
{
    QVERIFY(show(MockFixtures::mentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Decline")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Decline"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Decline Lerato's request?")));
    QVERIFY(
        m_qml.shown({ QStringLiteral("Add a short reason if you like. Lerato is notified and the "
                                     "time is freed."),
            QStringLiteral("Reason (optional)"), QStringLiteral("Decline request"),
            QStringLiteral("Go back") }));

    // Escape closes the dialog and leaves the request as it was.
    m_qml.pressKey(Qt::Key_Escape);
    // Waited for, as the dialog may need a moment to close. Checking the message and the summary
    // sooner would prove little.
    QVERIFY(QmlHarness::waitUntil(
        [&] { return !m_qml.findByText(QStringLiteral("Decline Lerato's request?")); }));
    QVERIFY(m_scope->messages.shown.isEmpty());
    QVERIFY(m_qml.shown({ QStringLiteral("1 request waiting for your decision.") }));

    // Pressing Decline again shows that leaving the dialog also released the request; a busy mark
    // left behind would block this press.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Decline"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Decline Lerato's request?")));
    m_qml.typeText(
        QStringLiteral("I am away that week."), m_qml.findByName(QStringLiteral("reasonField")));
    // Found by name, since the words "Decline request" say less about which item is meant when the
    // page has a Decline button of its own.
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("dialogConfirmButton"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("No requests waiting on you.")));
    QCOMPARE(m_scope->messages.shown, QStringList { QStringLiteral("Request declined.") });
    // The session is looked up by the id it was seeded with for the pending status; the id stays
    // the same although the session has been declined by now. The result refers into the
    // repository's own data and holds only until that data is replaced.
    const Session &declined = [&]() -> const Session & {
        for (const Session &s : m_scope->repository->data().sessions)
            if (s.id == MockFixtures::sessionIdFor(SessionStatus::pending)) return s;
        // qFatal ends the program, so the lambda needs no return after the loop.
        qFatal("no pending session");
    }();
    QCOMPARE(declined.declineReason, std::optional(QStringLiteral("I am away that week.")));
}

void MentorHomeScreenUiTest::rejectedApplicantResubmitsFromTheBanner()
{
    QVERIFY(show(MockFixtures::rejectedMentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Your application was not approved")));
    QVERIFY(m_qml.shown({ QStringLiteral("Resubmit application"), QStringLiteral("Edit profile"),
        QStringLiteral("No requests waiting on you.") }));
    // With no sessions the empty card might be expected, but it gives way to the banner while the
    // application stands rejected.
    QVERIFY(m_qml.hidden({ QStringLiteral("No requests yet") }));

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Resubmit application"))));
    // The new banner shows that the resubmission went through and the page has read the changed
    // status.
    QVERIFY(m_qml.waitForText(QStringLiteral("Your application is being reviewed")));
    QCOMPARE(m_scope->messages.shown,
        QStringList { QStringLiteral("Application sent for review again.") });
    QVERIFY(m_qml.hidden({ QStringLiteral("Your application was not approved"),
        QStringLiteral("Resubmit application") }));
}

void MentorHomeScreenUiTest::pageFitsEveryWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("compact") << QSize(390, 844);
    QTest::newRow("medium") << QSize(800, 900);
    QTest::newRow("expanded") << QSize(1440, 900);
}

void MentorHomeScreenUiTest::pageFitsEveryWindow()
{
    QFETCH(QSize, size);
    // Set before the page is loaded, replacing the size from init(), so the page is laid out at
    // this width from the start.
    m_qml.resizeWindow(size);
    QVERIFY(show(MockFixtures::mentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Good morning, Thandi")));
    QQuickItem *tile = m_qml.findByName(QStringLiteral("requestTile"));
    QVERIFY(tile);
    // The tile's own rectangle is turned into window coordinates. At a width of 390, a tile from
    // 16 to 374 passes and one from 16 to 400 fails. Only the sides are checked; its height may
    // run past the window.
    const QRectF box = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
    QVERIFY2(box.left() >= 0 && box.right() <= size.width(), "the request tile is clipped");
    // The figures must be there at every width, wherever the layout puts them.
    QVERIFY(m_qml.findByName(QStringLiteral("atAGlance")));
}

// Starts a full GUI application, which a test that loads pages into a window needs.
QTEST_MAIN(MentorHomeScreenUiTest)
#include "tst_mentor_home_screen_ui.moc"
