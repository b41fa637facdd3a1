// The mentor profile page as a user meets it on the offscreen platform, over the demo
// backend: the side panels on a wide window and the bottom bar on a narrow one, a time chip
// and the request button leading to the request page, the pending request's banner, the
// LinkedIn button, and the refused profile's way back to the list.
#include "screens/mentee/mentor_profile_screen.h"
#include "support/discovery_fixtures.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Pulls the statically linked QML module into the test, as the linker could otherwise drop its
// registration and the page type would not be found. The macro has to stay outside the namespace.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

const QString kMentor = MockFixtures::mentorId();

// Fills in each header fact, so the texts the tests look for are present. The bold tags in the bio
// are deliberate: the wide window test checks that they appear as typed.
FixtureSet fullProfile()
{
    FixtureSet data = DiscoveryFixtures::mentors();
    Profile &mentor = data.profiles[0];
    mentor.jobTitle = QStringLiteral("Data Engineer");
    mentor.company = QStringLiteral("Ukhozi Software");
    mentor.experienceYears = 6;
    mentor.province = QStringLiteral("Gauteng");
    mentor.bio = QStringLiteral("I help students with SQL and <b>dashboards</b>.");
    mentor.linkedinUrl = QStringLiteral("https://www.linkedin.com/in/thandi");
    return data;
}

} // namespace

// One scope and one QML harness serve the whole run, and show() replaces the data, the route and
// the page for each case. What a test leaves behind is undone in init() and cleanup(), so new
// shared state needs a reset there.
class MentorProfileScreenUiTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<DiscoveryScope> m_scope;
    // Declared after the scope and therefore destroyed before it, so the page goes while the
    // services it uses still exist.
    QmlHarness m_qml;

    // The data goes in first, then the sign-in and the route, and the page is loaded last so that
    // it starts with them in place. The route puts the profile on the router's stack, which lets
    // later pushes be compared with its address. Taking the set by value means the caller's copy
    // survives the move.
    QQuickItem *show(FixtureSet data, const QString &mentorId = kMentor)
    {
        m_scope->repository->data() = std::move(data);
        m_scope->repository->signInAs(MockFixtures::menteeId());
        m_scope->router->go(QStringLiteral("/mentors/") + mentorId);
        return m_qml.load(QStringLiteral("MentorProfileScreen { mentorId: \"%1\" }").arg(mentorId));
    }
    // Gives false both for an item that is hidden and for one that does not exist, so a negated
    // check also passes when the name is misspelt.
    bool shown(const QString &objectName)
    {
        QQuickItem *item = m_qml.findByName(objectName);
        return item && item->isVisible();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_scope = std::make_unique<DiscoveryScope>();
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    void init()
    {
        m_qml.resizeWindow(QSize(1280, 800));
        // The opener outlives a single test, and the LinkedIn test compares the complete list of
        // opened addresses, so earlier entries have to go.
        m_scope->urlOpener.opened.clear();
    }
    void cleanup()
    {
        // The page is torn down before the check, so warnings raised while it is being destroyed
        // fail the test too.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void wideWindowShowsTheProfileBesideTheBookingPanels();
    void narrowWindowKeepsTheRequestInTheBottomBar();
    void timeChipRequestsThatTime();
    void pendingRequestShowsTheBannerAndDisablesTheTimes();
    void linkedinButtonOpensTheAddress();
    void refusedProfileLeadsBackToDiscovery();
};

void MentorProfileScreenUiTest::wideWindowShowsTheProfileBesideTheBookingPanels()
{
    QVERIFY(show(fullProfile()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Thandi Mokoena")));
    // The loop names the missing text on failure. fromUtf8 is needed because the time range
    // contains an en dash, which is not ASCII.
    for (const char *text : { "Mentor profile", "Data Engineer at Ukhozi Software",
             "6 years of experience", "Ukhozi Software", "Gauteng", "LinkedIn profile", "About",
             "Areas of expertise", "Data Science", "Recent feedback", "No feedback yet",
             "Feedback from mentees appears here after their sessions.", "Book a session",
             "Request a session", "Next open times", "Tap a time to request it. SAST.",
             "Weekly availability", "Tue", "10:00–12:00", "No times",
             "Weekly, in SAST. Booked times are hidden from the open list." })
        QVERIFY2(m_qml.findByText(QString::fromUtf8(text)), text);
    // A bio is shown as it was written, never as markup.
    QQuickItem *bio = m_qml.findByName(QStringLiteral("mentorBio"));
    QCOMPARE(bio->property("text").toString(),
        QStringLiteral("I help students with SQL and <b>dashboards</b>."));
    // The text comparison alone would also pass for a label that renders markup, since the
    // property keeps its tags either way. The format check is what proves they are not
    // interpreted.
    QCOMPARE(bio->property("textFormat").toInt(), int(Qt::PlainText));
    QVERIFY(!shown(QStringLiteral("bottomActionBar")));

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Request a session"))));
    QCOMPARE(m_scope->router->location(),
        QStringLiteral("/mentors/") + kMentor + QStringLiteral("/request"));
}

void MentorProfileScreenUiTest::narrowWindowKeepsTheRequestInTheBottomBar()
{
    // Resized before show(), so the page is built at phone width from the start; init() restores
    // the wide size for the next test.
    m_qml.resizeWindow(QSize(390, 844));
    QVERIFY(show(fullProfile()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Thandi Mokoena")));
    QVERIFY(shown(QStringLiteral("bottomActionBar")));
    QVERIFY(shown(QStringLiteral("barRequestAction")));
    QVERIFY(!shown(QStringLiteral("panelRequestAction")));
    // The booking panel follows the header in the one column.
    QQuickItem *header = m_qml.findByName(QStringLiteral("mentorHeader"));
    QQuickItem *book = m_qml.findByName(QStringLiteral("bookPanel"));
    QVERIFY(header && book);
    // A larger y with the same x places the booking panel below the header in one column. Beside
    // the header, as on a wide window, its x would differ.
    QVERIFY(book->mapToScene(QPointF(0, 0)).y() > header->mapToScene(QPointF(0, 0)).y());
    QCOMPARE(book->mapToScene(QPointF(0, 0)).x(), header->mapToScene(QPointF(0, 0)).x());
    // Narrow panels put the day beside a chip of the times.
    QVERIFY(m_qml.findByText(QStringLiteral("Tue 17 Mar")));

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Request a session"))));
    QCOMPARE(m_scope->router->location(),
        QStringLiteral("/mentors/") + kMentor + QStringLiteral("/request"));
}

// The chip found by name is the first open time, Tuesday 17 March at 10:00 SAST, so the request
// page must receive 08:00Z.
void MentorProfileScreenUiTest::timeChipRequestsThatTime()
{
    QVERIFY(show(fullProfile()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Thandi Mokoena")));
    QQuickItem *chip = m_qml.findByName(QStringLiteral("timeChip"));
    QVERIFY(chip);
    QVERIFY(m_qml.click(chip));
    const PageEntry top = m_scope->router->shellPageEntries().last();
    QCOMPARE(top.screen, QStringLiteral("RequestSessionScreen"));
    QCOMPARE(top.params.value("at").toString(), QStringLiteral("2026-03-17T08:00:00.000Z"));
}

void MentorProfileScreenUiTest::pendingRequestShowsTheBannerAndDisablesTheTimes()
{
    FixtureSet data = fullProfile();
    data.sessions.append(
        MockFixtures::session(QStringLiteral("c9000000-0000-4000-7100-000000000001"),
            SessionStatus::pending, DiscoveryFixtures::now().addDays(3), kMentor,
            MockFixtures::menteeId(), DiscoveryFixtures::now().addHours(-1)));
    QVERIFY(show(data));
    QVERIFY(m_qml.waitForText(QStringLiteral("Request pending")));
    QVERIFY(m_qml.findByText(QStringLiteral(
        "You asked Thandi for Sat 14 Mar, 10:00. You can send another request once they reply.")));
    QVERIFY(m_qml.findByText(
        QStringLiteral("Times open up again once your pending request is answered.")));
    // The request button disappears while a request is pending, and "View your request" takes the
    // mentee to the session instead.
    QVERIFY(!m_qml.findByText(QStringLiteral("Request a session")));
    for (QQuickItem *chip : m_qml.findAllByText(QStringLiteral("Tue 17 Mar, 10:00–12:00")))
        QVERIFY(!chip->isEnabled());
    // The loop above passes without checking anything if no chip carries that label, so this makes
    // sure that a chip exists and is disabled.
    QQuickItem *chip = m_qml.findByName(QStringLiteral("timeChip"));
    QVERIFY(chip && !chip->isEnabled());

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("View your request"))));
    QCOMPARE(m_scope->router->location(),
        QStringLiteral("/sessions/c9000000-0000-4000-7100-000000000001"));
}

void MentorProfileScreenUiTest::linkedinButtonOpensTheAddress()
{
    QVERIFY(show(fullProfile()));
    QVERIFY(m_qml.waitForText(QStringLiteral("LinkedIn profile")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("LinkedIn profile"))));
    QCOMPARE(m_scope->urlOpener.opened,
        QList<QUrl>({ QUrl(QStringLiteral("https://www.linkedin.com/in/thandi")) }));

    // The first page is cleared before the second is loaded, so the search for the button cannot
    // find the old one. Waiting for the name shows that the profile has loaded before the button's
    // absence is checked.
    m_qml.clear();
    FixtureSet refused = fullProfile();
    refused.profiles[0].linkedinUrl = QStringLiteral("linkedin.com/in/thandi");
    QVERIFY(show(refused));
    QVERIFY(m_qml.waitForText(QStringLiteral("Thandi Mokoena")));
    QVERIFY(!m_qml.findByText(QStringLiteral("LinkedIn profile")));
}

void MentorProfileScreenUiTest::refusedProfileLeadsBackToDiscovery()
{
    QVERIFY(show(DiscoveryFixtures::mentors(), MockFixtures::pendingMentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("This mentor is not available")));
    QVERIFY(m_qml.findByText(QStringLiteral(
        "This mentor is not currently available. Browse other mentors in the same areas.")));
    // A refused profile has its own title, and the general load error must not appear beside it.
    QVERIFY(!m_qml.findByText(QStringLiteral("We could not load this")));

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Discover mentors"))));
    QCOMPARE(m_scope->router->location(), QStringLiteral("/mentors"));
}

// Needs the GUI application that this macro creates, because real QML items are shown and clicked;
// the guiless variant would not do.
QTEST_MAIN(MentorProfileScreenUiTest)
#include "tst_mentor_profile_screen_ui.moc"
