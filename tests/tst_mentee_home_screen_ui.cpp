// The mentee home as a mentee meets it on the offscreen platform, over a scripted repository at
// a fixed time: a new mentee's start card and discovery panel, only waiting requests, a full
// home with the next session, the sessions to rate and the others ahead, the review banner,
// the interest chips leading to discovery, and the failed loads of the home and of its chips,
// on compact and expanded windows.
#include "failures.h"
#include "features/session_item.h"
#include "support/qml_harness.h"
#include "support/session_page_fixture.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Loads the mentee home into an offscreen window and checks the texts shown, the counts and the
// routes its buttons lead to. A test scripts the sessions, lets the page load them by itself and
// waits for one telling text before checking the rest, since a page still loading would pass any
// check for hidden texts. Interest areas arrive through a separate load, which init() scripts with
// two areas. The fixture and harness serve the whole run; init() resets the data, and cleanup()
// removes the page and fails on QML warnings.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

using F = SessionPageFixture;

SessionView session(const QString &id, SessionStatus status, std::optional<Instant> start)
{
    // The id is repeated in the note, so a test can find and click one particular request by its
    // text.
    SessionView view
        = F::view(status, start, status != SessionStatus::pending, QStringLiteral("Note of ") + id);
    view.session.id = id;
    view.session.createdAt = F::now().addSecs(-86400);
    return view;
}

Instant inHours(qint64 hours)
{
    return F::now().addSecs(hours * 3600);
}

Domain domain(const QString &id, const QString &name)
{
    Domain d;
    d.id = id;
    d.name = name;
    return d;
}

} // namespace

class MenteeHomeScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    std::unique_ptr<F> m_fixture;
    // Declared after the fixture and so destroyed before it, which keeps the fixture alive while
    // QML is still there.
    QmlHarness m_qml;

    // The sessions are scripted first because the page asks for them itself once it is loaded.
    // This replaces any earlier mySessions script, so a test of a failed load cannot use it.
    QQuickItem *show(const QList<SessionView> &sessions, QSize size = QSize(1280, 800))
    {
        m_fixture->repository.scripts.mySessions.answer(sessions);
        m_qml.resizeWindow(size);
        return m_qml.loadComponent(QStringLiteral("MenteeHomeScreen"));
    }
    // The numbers of the three count rows, in order.
    QStringList counts()
    {
        // The value item has the same name in every row, so it is searched for inside its own row.
        // A missing row or value gives "?", which a comparison cannot mistake for a count of 0.
        QStringList values;
        for (const char *row : { "confirmedCount", "waitingCount", "completedCount" }) {
            QQuickItem *item = m_qml.findByName(QString::fromLatin1(row));
            QQuickItem *value
                = item ? m_qml.findByName(QStringLiteral("countValue"), item) : nullptr;
            values.append(value ? value->property("text").toString() : QStringLiteral("?"));
        }
        return values;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Built before the harness starts, so this is the scope the QML singleton meets first.
        m_fixture = std::make_unique<F>(F::mentee());
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    void init()
    {
        // The reset comes first, then the usual mentee, the two areas and the location are set
        // again. A test that wants other areas scripts them after this and before loading the
        // page.
        m_fixture->reset();
        m_fixture->signInAs(F::mentee());
        m_fixture->repository.scripts.listDomains.answer(
            { domain(QStringLiteral("d-1"), QStringLiteral("Data science")),
                domain(QStringLiteral("d-2"), QStringLiteral("Law")) });
        m_fixture->router->go(QStringLiteral("/home"));
    }
    void cleanup()
    {
        // The page is removed before the check, so warnings raised during its removal are caught
        // too.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void newMenteeSeesTheStartCard_data();
    void newMenteeSeesTheStartCard();
    void waitingRequestsShowTheirNotes();
    void fullHomeLeadsWithTheNextSession_data();
    void fullHomeLeadsWithTheNextSession();
    void pendingAccountShowsTheReviewBanner();
    void interestChipOpensDiscoveryForThatArea();
    void keyboardPressesTheFocusedButton();
    void failedHomeLoadShowsOnlyTheError();
    void interestAreasFailInsideTheirPanel();
};

void MenteeHomeScreenUiTest::newMenteeSeesTheStartCard_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("expanded") << QSize(1280, 800);
    QTest::newRow("compact") << QSize(390, 844);
}

void MenteeHomeScreenUiTest::newMenteeSeesTheStartCard()
{
    QFETCH(QSize, size);
    QVERIFY(show({}, size));
    // The greeting tells that the sessions have loaded; the texts after it are then checked
    // without further waiting.
    QVERIFY(m_qml.waitForText(QStringLiteral("Good morning, Lerato")));
    QVERIFY(m_qml.shown({ QStringLiteral("Home"), QStringLiteral("Welcome to Tandrel."),
        QStringLiteral("Your mentorship starts here"),
        QStringLiteral("Find a mentor who works in the area you are curious about and request "
                       "your first session."),
        QStringLiteral("Find a mentor"), QStringLiteral("Discover mentors"),
        QStringLiteral("Browse working professionals by interest area and request a time that "
                       "suits you."),
        QStringLiteral("Explore by interest") }));
    // Waits again because the areas come from their own load, which may end after that of the
    // sessions.
    QVERIFY(m_qml.waitForText(QStringLiteral("Data science")));
    // None of these parts has anything to show for a mentee without sessions, so the headings must
    // be gone too and not stand over empty lists.
    QVERIFY(m_qml.hidden({ QStringLiteral("Your mentorship"), QStringLiteral("Waiting for a reply"),
        QStringLiteral("All sessions"), QStringLiteral("How did it go?"),
        QStringLiteral("Also coming up"), QStringLiteral("Your account is pending review") }));
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("findMentor"))));
    QCOMPARE(m_fixture->router->location(), QStringLiteral("/mentors"));
}

void MenteeHomeScreenUiTest::waitingRequestsShowTheirNotes()
{
    // The later request is given first, as the repository need not deliver them in order.
    QVERIFY(show({ session(QStringLiteral("w-2"), SessionStatus::pending, inHours(72)),
        session(QStringLiteral("w-1"), SessionStatus::pending, inHours(26)) }));
    QVERIFY(m_qml.waitForText(QStringLiteral("No confirmed sessions coming up")));
    QVERIFY(m_qml.shown({ QStringLiteral("Here is where your mentorship stands today."),
        QStringLiteral("Your mentors have not replied yet. Confirmed sessions will appear here."),
        QStringLiteral("Waiting for a reply"),
        QStringLiteral("Your mentor approves or declines "
                       "each request."),
        QStringLiteral("All sessions"), QStringLiteral("Note of w-1"),
        QStringLiteral("Note of w-2"), QStringLiteral("Your mentorship"),
        QStringLiteral("Confirmed and coming up"), QStringLiteral("Completed sessions") }));
    // Confirmed, waiting, completed: only the two requests count.
    QCOMPARE(counts(), (QStringList { "0", "2", "0" }));
    QVERIFY(m_qml.hidden({ QStringLiteral("Leave feedback"), QStringLiteral("Next session") }));

    // A click on the note is enough to open the session, so the card as a whole reacts and not
    // just a button on it.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Note of w-1"))));
    QCOMPARE(m_fixture->router->location(), QStringLiteral("/sessions/w-1"));
    // Only the location is put back. The harness loaded the page directly, so it is still there
    // after the route changed and can be clicked again without another show().
    m_fixture->router->go(QStringLiteral("/home"));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("All sessions"))));
    QCOMPARE(m_fixture->router->location(), QStringLiteral("/sessions"));
}

void MenteeHomeScreenUiTest::fullHomeLeadsWithTheNextSession_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("expanded") << QSize(1440, 900);
    QTest::newRow("medium") << QSize(800, 900);
    QTest::newRow("compact") << QSize(390, 844);
}

void MenteeHomeScreenUiTest::fullHomeLeadsWithTheNextSession()
{
    QFETCH(QSize, size);
    SessionView rated = session(QStringLiteral("c-2"), SessionStatus::completed, inHours(-72));
    // Feedback on c-2 keeps it among the completed sessions but out of those to rate.
    rated.myFeedback = Feedback { QStringLiteral("f-1"), QStringLiteral("c-2"), F::mentee().id, 5,
        std::nullopt, std::nullopt };
    // Each session has its own part: "next" in 3 hours leads although it is listed second, "later"
    // in 48 hours is ahead, c-1 is to be rated and c-2 is only counted. "ended" began 2 hours ago
    // and lasted one, so it is confirmed but over.
    QVERIFY(show({ session(QStringLiteral("later"), SessionStatus::confirmed, inHours(48)),
                     session(QStringLiteral("next"), SessionStatus::confirmed, inHours(3)),
                     session(QStringLiteral("c-1"), SessionStatus::completed, inHours(-24)), rated,
                     session(QStringLiteral("ended"), SessionStatus::confirmed, inHours(-2)) },
        size));
    QVERIFY(m_qml.waitForText(QStringLiteral("Next session")));
    QVERIFY(m_qml.shown({ QStringLiteral("How did it go?"),
        QStringLiteral("Your feedback helps mentors and other students."),
        QStringLiteral("Leave feedback"), QStringLiteral("Also coming up") }));
    // The notes are shown on waiting requests only; the cards ahead and those to rate leave them
    // out.
    QVERIFY(m_qml.hidden({ QStringLiteral("Your mentor approves or declines each request."),
        QStringLiteral("All sessions"), QStringLiteral("Note of later"),
        QStringLiteral("Note of c-1") }));
    // The 2 confirmed are "next" and "later", without "ended"; the 2 completed are c-1 and c-2,
    // rated or not.
    QCOMPARE(counts(), (QStringList { "2", "0", "2" }));
    // The next session's card, the session to rate and the one ahead; the ended one nowhere.
    QCOMPARE(m_qml.findByName(QStringLiteral("nextSessionCard"))
                 ->property("view")
                 .value<SessionItem>()
                 .id(),
        QStringLiteral("next"));
    // The mentor's name stands once on each card, so 3 means three cards. A fourth would mean that
    // the ended or the rated session had slipped in.
    QCOMPARE(m_qml.findAllByText(QStringLiteral("Thandi Mokoena")).size(), 3);

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Leave feedback"))));
    // c-1 is the only session to rate, so there is a single button and it must carry that id.
    QCOMPARE(m_fixture->router->location(), QStringLiteral("/sessions/c-1/feedback"));
    QVERIFY(m_fixture->router->canPop());
}

void MenteeHomeScreenUiTest::pendingAccountShowsTheReviewBanner()
{
    Profile pending = F::mentee();
    pending.status = ProfileStatus::pending;
    // Signed in before the page is loaded, so the banner is there from the first load on.
    m_fixture->signInAs(pending);
    QVERIFY(show({}));
    QVERIFY(m_qml.waitForText(QStringLiteral("Your account is pending review")));
    QVERIFY(
        m_qml.shown({ QStringLiteral("A Quorvane coordinator is checking your details. You will be "
                                     "notified once approved.") }));
}

void MenteeHomeScreenUiTest::interestChipOpensDiscoveryForThatArea()
{
    QVERIFY(show({}));
    QVERIFY(m_qml.waitForText(QStringLiteral("Law")));
    // The second of the two areas is chosen, so a chip that always opened the first one would
    // fail: the route must carry d-2.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Law"))));
    QCOMPARE(m_fixture->router->location(), QStringLiteral("/mentors?domain=d-2"));
}

void MenteeHomeScreenUiTest::keyboardPressesTheFocusedButton()
{
    QVERIFY(show({}));
    QVERIFY(m_qml.waitForText(QStringLiteral("Discover mentors")));
    QQuickItem *discover = m_qml.findByName(QStringLiteral("discoverMentors"));
    // The reason matters: visualFocus is true only for focus gained from the keyboard, so a plain
    // forceActiveFocus() would leave it false and the next check would fail.
    discover->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(discover->property("visualFocus").toBool());
    m_qml.pressKey(Qt::Key_Return);
    QCOMPARE(m_fixture->router->location(), QStringLiteral("/mentors"));
}

void MenteeHomeScreenUiTest::failedHomeLoadShowsOnlyTheError()
{
    // Scripted here and loaded by hand, because show() would overwrite the failure with an answer.
    m_fixture->repository.scripts.mySessions.failWith(NeedsConnection());
    m_qml.resizeWindow(QSize(1280, 800));
    QVERIFY(m_qml.loadComponent(QStringLiteral("MenteeHomeScreen")));
    QVERIFY(m_qml.waitForText(QStringLiteral("We could not load this")));
    QVERIFY(m_qml.shown({ QStringLiteral("Retry"),
        QStringLiteral("We could not reach Tandrel. Check your connection and try again.") }));
    // A failed load of the sessions replaces the whole home, unlike a failed load of the areas,
    // which stays in its panel.
    QVERIFY(m_qml.hidden({ QStringLiteral("Find a mentor"), QStringLiteral("Discover mentors") }));

    // Changed before the press, as Retry asks the repository again and gets whatever is scripted
    // by then.
    m_fixture->repository.scripts.mySessions.answer({});
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Retry"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Your mentorship starts here")));
}

void MenteeHomeScreenUiTest::interestAreasFailInsideTheirPanel()
{
    // Takes the place of the two areas scripted in init(). show() sets only the sessions, so this
    // failure is still in force when the page loads.
    m_fixture->repository.scripts.listDomains.failWith(
        RuleViolation(Refusal::notFound, QStringLiteral("Interest areas are not available.")));
    QVERIFY(show({}));
    QVERIFY(m_qml.waitForText(QStringLiteral("Interest areas are not available.")));
    // The start card is still there, so the error took only the panel. Its Retry is the one
    // pressed below.
    QVERIFY(
        m_qml.shown({ QStringLiteral("Your mentorship starts here"), QStringLiteral("Retry") }));

    // An empty list is a success: the panel must change from the error to a text of its own rather
    // than stay blank.
    m_fixture->repository.scripts.listDomains.answer({});
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Retry"))));
    QVERIFY(
        m_qml.waitForText(QStringLiteral("Interest areas will appear here once they are set up.")));
}

// Needs the GUI application, unlike the test of the state alone, because it opens a window and
// sends it keys and clicks.
QTEST_MAIN(MenteeHomeScreenUiTest)
#include "tst_mentee_home_screen_ui.moc"
