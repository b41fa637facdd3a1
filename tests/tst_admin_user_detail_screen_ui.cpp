// The administrators' account page on the offscreen platform, over the demo backend and the
// window's own dialogs: a mentor's and a rejected applicant's texts, a mentee's progress
// link, suspending through the confirmation (and "Keep it"), plain-text bios, and the audit
// panel beside or below the account by window width.
#include "support/programme_fixtures.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Every test goes through show(), which writes a fresh fixture set into one shared demo
// repository, signs the administrator in, routes to the account and loads the dialog layer and the
// screen. The test then waits for a text of the loaded page before it checks other texts, named
// items or the router's location. The scope and the harness live for the whole run, while init()
// and cleanup() reset window size, messages and loaded components around each test.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

class AdminUserDetailScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    std::unique_ptr<ProgrammeScope> m_scope;
    // Declared after the scope and so destroyed before it: the QML side goes while the scope it
    // uses still exists.
    QmlHarness m_qml;

    // An empty bio or email keeps the fixture's own value. An id that matches no profile changes
    // nothing in the data but is still routed to and loaded, which the unknown-user test relies
    // on. The result is null when either component fails to load, so callers wrap the call in
    // QVERIFY.
    QQuickItem *show(const QString &userId, const QString &bio = {}, const QString &email = {})
    {
        FixtureSet data = MockFixtures::withSessionsInEachStatus(ProgrammeScope::now());
        for (Profile &p : data.profiles) {
            if (p.id != userId) continue;
            if (!bio.isEmpty()) p.bio = bio;
            if (!email.isEmpty()) p.email = email;
        }
        // Replacing the whole set undoes what an earlier test did to it, such as a suspension,
        // before the page reads it.
        m_scope->repository->data() = data;
        m_scope->repository->signInAs(MockFixtures::adminId());
        m_scope->router->go(QStringLiteral("/admin/users/") + userId);
        // The screen is loaded on its own, so the layer for the confirmation has to be loaded
        // beside it.
        if (!m_qml.loadComponent(QStringLiteral("DialogLayer"))) return nullptr;
        return m_qml.loadComponent(
            QStringLiteral("AdminUserDetailScreen"), { { QStringLiteral("userId"), userId } });
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_scope = std::make_unique<ProgrammeScope>(MockFixtures::adminId(),
            MockFixtures::withSessionsInEachStatus(ProgrammeScope::now()),
            std::chrono::milliseconds(0), true);
        // The harness starts only once the scope exists, because the QML singleton holds on to the
        // first scope it meets.
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    void init()
    {
        // The suspend test compares the whole list of messages, so one left over from another test
        // would fail it.
        m_scope->messages.shown.clear();
        // Tests that need another size set it themselves before calling show().
        m_qml.resizeWindow(QSize(1280, 800));
    }
    void cleanup()
    {
        // Components are cleared before the warnings are checked, so a warning raised during their
        // teardown fails the test too.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void mentorAccountShowsItsTexts();
    void rejectedApplicantShowsTheBannerAndReactivate();
    void menteeLeadsToTheirProgress();
    void suspendingAsksFirstThenShowsTheNewStatusAndHistory();
    void unknownUserShowsTheErrorWithRetry();
    void auditPanelStandsBesideOrBelow_data();
    void auditPanelStandsBesideOrBelow();
    void longEmailKeepsToOneLine_data();
    void longEmailKeepsToOneLine();
};

void AdminUserDetailScreenUiTest::mentorAccountShowsItsTexts()
{
    // Shown as rich text, this would lose its tags and turn bold.
    const QString bio = QStringLiteral("<b>Engineer</b> & mentor");
    QVERIFY(show(MockFixtures::mentorId(), bio));
    QVERIFY(m_qml.waitForText(QStringLiteral("Thandi Mokoena")));
    QVERIFY(m_qml.shown({ QStringLiteral("User"), QStringLiteral("thandi.mokoena@example.org"),
        QStringLiteral("Mentor"), QStringLiteral("Active"), QStringLiteral("Suspend account"),
        QStringLiteral("Details"), QStringLiteral("Sessions"), QStringLiteral("Joined"),
        QStringLiteral("6 Jan 2025"), QStringLiteral("Company"), QStringLiteral("Job title"),
        QStringLiteral("Experience"), QStringLiteral("LinkedIn"), QStringLiteral("Bio"), bio,
        QStringLiteral("Expertise"), QStringLiteral("None chosen."),
        QStringLiteral("Audit history"),
        QStringLiteral("No admin actions recorded for this account.") }));
    // Province and Institution belong to a mentee's account; the others to a mentee's progress, a
    // rejection and a suspended account.
    QVERIFY(m_qml.hidden({ QStringLiteral("Province"), QStringLiteral("Institution"),
        QStringLiteral("View progress"), QStringLiteral("Application rejected"),
        QStringLiteral("Reactivate account") }));
    // A text item's string keeps its tags whatever the format, so finding the bio does not prove
    // how it is drawn; the format is checked as well.
    QCOMPARE(m_qml.findByText(bio)->property("textFormat").toInt(), int(Qt::PlainText));
}

// A rejected applicant's account stands as suspended, so the page offers reactivation and adds the
// banner with the reason.
void AdminUserDetailScreenUiTest::rejectedApplicantShowsTheBannerAndReactivate()
{
    QVERIFY(show(MockFixtures::rejectedMentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Nomsa Khumalo")));
    QVERIFY(m_qml.shown({ QStringLiteral("Suspended"), QStringLiteral("Reactivate account"),
        QStringLiteral("Application rejected"),
        QStringLiteral("Reason: Please add your work history.") }));
    QVERIFY(m_qml.hidden({ QStringLiteral("Suspend account") }));
}

void AdminUserDetailScreenUiTest::menteeLeadsToTheirProgress()
{
    QVERIFY(show(MockFixtures::menteeId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Lerato Nkosi")));
    QVERIFY(m_qml.shown({ QStringLiteral("Mentee"), QStringLiteral("Province"),
        QStringLiteral("Institution"), QStringLiteral("Interests") }));
    QVERIFY(m_qml.hidden({ QStringLiteral("Company"), QStringLiteral("Expertise") }));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("View progress"))));
    // Only the router's location is compared, since show() loads this one screen and no progress
    // page.
    QCOMPARE(m_scope->router->location(),
        QStringLiteral("/admin/engagement/mentees/") + MockFixtures::menteeId());
}

void AdminUserDetailScreenUiTest::suspendingAsksFirstThenShowsTheNewStatusAndHistory()
{
    QVERIFY(show(MockFixtures::otherMentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Sipho Dlamini")));

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Suspend account"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Suspend Sipho?")));
    QVERIFY(
        m_qml.shown({ QStringLiteral("Sipho Dlamini will not be able to sign in until reactivated. "
                                     "This is recorded in the audit log.") }));
    // First the way out: the dialog must go, the status must stay Active and the suspend button
    // must still work.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Keep it"))));
    QVERIFY(
        QmlHarness::waitUntil([&] { return !m_qml.findByText(QStringLiteral("Suspend Sipho?")); }));
    QVERIFY(m_qml.shown({ QStringLiteral("Active") }));

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Suspend account"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Suspend Sipho?")));
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("dialogConfirmButton"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Reactivate account")));
    // Comparing the whole list also proves that the cancelled first attempt announced nothing.
    QCOMPARE(m_scope->messages.shown, QStringList { QStringLiteral("Account suspended.") });
    // The history line names an exact minute, so it depends on the scope's time standing at that
    // moment; "by you" appears because the signed-in administrator did it.
    QVERIFY(m_qml.shown({ QStringLiteral("Suspended"), QStringLiteral("Account suspended"),
        QStringLiteral("Tue 6 Jan, 11:30, by you") }));
    QVERIFY(m_qml.hidden({ QStringLiteral("No admin actions recorded for this account.") }));
}

void AdminUserDetailScreenUiTest::unknownUserShowsTheErrorWithRetry()
{
    // No profile has this id, yet show() must succeed: the error is a state of the loaded screen.
    QVERIFY(show(QStringLiteral("a9000000-0000-4000-7000-000000000001")));
    QVERIFY(m_qml.waitForText(QStringLiteral("User not found.")));
    QVERIFY(m_qml.shown({ QStringLiteral("Retry") }));
}

void AdminUserDetailScreenUiTest::auditPanelStandsBesideOrBelow_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("beside");
    QTest::newRow("compact") << QSize(390, 844) << false;
    QTest::newRow("expanded") << QSize(1440, 900) << true;
}

void AdminUserDetailScreenUiTest::auditPanelStandsBesideOrBelow()
{
    QFETCH(QSize, window);
    QFETCH(bool, beside);
    // Overrides the 1280 by 800 from init() before the screen is loaded.
    m_qml.resizeWindow(window);
    QVERIFY(show(MockFixtures::mentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Thandi Mokoena")));
    QQuickItem *person = m_qml.findByName(QStringLiteral("personCard"));
    QQuickItem *audit = m_qml.findByName(QStringLiteral("auditPanel"));
    QVERIFY(person && audit);
    // The two items may have different parents, so their corners are compared in scene
    // coordinates.
    const QPointF p = person->mapToScene({ 0, 0 });
    const QPointF a = audit->mapToScene({ 0, 0 });
    // Beside allows one pixel of rounding: a card from 24 with width 800 ends at 824, and the
    // panel must start past 823. Below allows none.
    if (beside)
        QVERIFY(a.x() > p.x() + person->width() - 1);
    else
        QVERIFY(a.y() > p.y() + person->height());
}

void AdminUserDetailScreenUiTest::longEmailKeepsToOneLine_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("390") << QSize(390, 844);
    QTest::newRow("1024") << QSize(1024, 768);
    QTest::newRow("1440") << QSize(1440, 900);
}

// A university address as long as the demo's stays whole under the name: it has no word
// breaks, so a second line would hold just its last letters.
void AdminUserDetailScreenUiTest::longEmailKeepsToOneLine()
{
    QFETCH(QSize, window);
    m_qml.resizeWindow(window);
    const QString email = QStringLiteral("lerato.nkosi.2026@students.velmar.ac.za");
    QVERIFY(show(MockFixtures::menteeId(), {}, email));
    QVERIFY(m_qml.waitForText(email));
    // The search is kept to the person card, so the same address elsewhere on the page cannot be
    // measured instead.
    QQuickItem *line = m_qml.findByText(email, m_qml.findByName(QStringLiteral("personCard")));
    QVERIFY(line);
    QCOMPARE(line->property("lineCount").toInt(), 1);
    // Eliding would also give a single line, so the address must be uncut as well.
    QVERIFY(!line->property("truncated").toBool());
}

QTEST_MAIN(AdminUserDetailScreenUiTest)
#include "tst_admin_user_detail_screen_ui.moc"
