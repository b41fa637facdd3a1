// The organisation pages as their users meet them on the offscreen platform, over the demo
// backend and the window's own sheet: the list and its "New organisation" form for platform
// administrators only, creating an organisation, the organisation page's texts, and creating
// a programme through the "New programme" sheet.
#include "support/programme_fixtures.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// The QML module is linked statically, and its plugin has to be imported by name, or the engine
// would not know the module's types.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Builds a new set at each call. signIn() relies on this to throw away what an earlier test added
// to the demo data.
FixtureSet withOrgAdmin()
{
    FixtureSet set = ProgrammeFixtures::programme(ProgrammeScope::now());
    set.orgAdmins.append(OrgAdmin { ProgrammeFixtures::organisationId(), MockFixtures::menteeId(),
        ProgrammeScope::now().addDays(-30) });
    return set;
}

} // namespace

// The tests share one ProgrammeScope and one QML harness for the whole run. They stay independent
// because signIn() puts fresh data in place, init() empties the messages and cleanup() takes the
// page away.
class OrganisationsScreenUiTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ProgrammeScope> m_scope;
    // Declared after m_scope and so destroyed before it: the pages go while the services they use
    // still exist.
    QmlHarness m_qml;

    // The data is replaced before the sign-in, so the person is looked up among the fresh records.
    // A test must call this before it shows a page, or it sees what the test before it left.
    void signIn(const QString &personId)
    {
        m_scope->repository->data() = withOrgAdmin();
        m_scope->repository->signInAs(personId);
    }
    // Puts the dialog layer in place before the page and gives null if either fails to load, which
    // the callers' QVERIFY turns into a failure.
    QQuickItem *showList()
    {
        if (!m_qml.loadComponent(QStringLiteral("DialogLayer"))) return nullptr;
        return m_qml.loadComponent(QStringLiteral("OrganisationsScreen"));
    }
    // As showList(), but the page also gets its orgId as an initial property, so the organisation
    // is known when the page is created.
    QQuickItem *showOrganisation()
    {
        if (!m_qml.loadComponent(QStringLiteral("DialogLayer"))) return nullptr;
        return m_qml.loadComponent(QStringLiteral("OrganisationDetailScreen"),
            { { QStringLiteral("orgId"), ProgrammeFixtures::organisationId() } });
    }
    void typeInto(const QString &fieldName, const QString &text)
    {
        // The name belongs to a wrapper around the input. The keys have to go to the inner item,
        // which the wrapper gives out as its "field" property.
        QQuickItem *field = m_qml.findByName(fieldName);
        QVERIFY2(field, qPrintable(fieldName));
        m_qml.typeText(text, qvariant_cast<QQuickItem *>(field->property("field")));
    }
    // Looks the sheet up afresh at each call and gives null while there is none, so a wait for it
    // to open tests the pointer first.
    QObject *sheet() { return m_qml.findObject(QStringLiteral("adaptiveSheet")); }

private Q_SLOTS:
    void initTestCase()
    {
        // The scope has to stand before the harness starts, as the pages work on its services.
        m_scope = std::make_unique<ProgrammeScope>(
            MockFixtures::adminId(), withOrgAdmin(), std::chrono::milliseconds(0), true);
        QVERIFY(m_qml.start());
        // With motion reduced, the tests do not spend their waits on the sheets' and pages'
        // animations.
        m_qml.theme()->setReducedMotion(true);
    }
    // The messages belong to the shared scope and the tests compare the whole list, so one left
    // from the test before would break them.
    void init() { m_scope->messages.shown.clear(); }
    void cleanup()
    {
        // The page is taken down before the warnings are checked, so that those raised while it is
        // being destroyed count as well.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void listOffersTheFormToPlatformAdministratorsOnly_data();
    void listOffersTheFormToPlatformAdministratorsOnly();
    void createsAnOrganisationWithTheSlugInLowerCase();
    void organisationPageShowsItsCountsProgrammesAndAdmins_data();
    void organisationPageShowsItsCountsProgrammesAndAdmins();
    void createsAProgrammeThroughTheSheet();
    void refusedProgrammeKeepsTheKeyboardAndEscapeCloses();
};

void OrganisationsScreenUiTest::listOffersTheFormToPlatformAdministratorsOnly_data()
{
    QTest::addColumn<QString>("personId");
    QTest::addColumn<bool>("form");
    QTest::newRow("platform administrator") << MockFixtures::adminId() << true;
    QTest::newRow("organisation admin") << MockFixtures::menteeId() << false;
}

void OrganisationsScreenUiTest::listOffersTheFormToPlatformAdministratorsOnly()
{
    QFETCH(QString, personId);
    QFETCH(bool, form);
    signIn(personId);
    QVERIFY(showList());
    // The card's name arrives with the load. Waiting for it also gives sense to the checks below:
    // a missing form on a page still loading would prove nothing.
    QVERIFY(m_qml.waitForText(QStringLiteral("Ubuntu Futures")));
    QVERIFY(m_qml.shown({ QStringLiteral("Organisations"),
        QStringLiteral("Partner universities, incubators and companies running structured "
                       "mentorship cohorts."),
        QStringLiteral("hello@ubuntu-futures.example.org"), QStringLiteral("ubuntu-futures") }));
    // Comparing with the flag covers both directions, so one line demands the form for the
    // administrator and its absence for the organisation admin.
    QCOMPARE(m_qml.findByText(QStringLiteral("New organisation")) != nullptr, form);
    QCOMPARE(m_qml.findByText(QStringLiteral("Create organisation")) != nullptr, form);

    // signIn() has left a single organisation, so the first card found is the one whose id the
    // path must end with.
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("organisationCard"))));
    QCOMPARE(m_scope->router->location(),
        QStringLiteral("/organisations/") + ProgrammeFixtures::organisationId());
}

void OrganisationsScreenUiTest::createsAnOrganisationWithTheSlugInLowerCase()
{
    signIn(MockFixtures::adminId());
    QVERIFY(showList());
    QVERIFY(m_qml.waitForText(QStringLiteral("Create organisation")));
    QVERIFY(
        m_qml.shown({ QStringLiteral("Lowercase letters, numbers and hyphens, like ovra-cs.") }));
    typeInto(QStringLiteral("orgNameField"), QStringLiteral("Ovra Computer Science"));
    // Typed in capitals on purpose: the list has to show the slug in lower case.
    typeInto(QStringLiteral("orgSlugField"), QStringLiteral("OVRA-CS"));
    typeInto(QStringLiteral("orgEmailField"), QStringLiteral("cs@ovra.example.org"));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Create organisation"))));

    QVERIFY(m_qml.waitForText(QStringLiteral("ovra-cs")));
    QCOMPARE(
        m_scope->messages.shown, QStringList { QStringLiteral("Ovra Computer Science created.") });
    QVERIFY(m_qml.shown({ QStringLiteral("cs@ovra.example.org") }));
    // After a creation the input itself must be empty. This reads the text of the inner field,
    // which shows that clearing the state reaches the screen.
    QQuickItem *slug = m_qml.findByName(QStringLiteral("orgSlugField"));
    QCOMPARE(qvariant_cast<QQuickItem *>(slug->property("field"))->property("text").toString(),
        QString());
}

void OrganisationsScreenUiTest::organisationPageShowsItsCountsProgrammesAndAdmins_data()
{
    QTest::addColumn<QString>("personId");
    QTest::addColumn<bool>("form");
    QTest::newRow("platform administrator") << MockFixtures::adminId() << true;
    QTest::newRow("organisation admin") << MockFixtures::menteeId() << false;
}

void OrganisationsScreenUiTest::organisationPageShowsItsCountsProgrammesAndAdmins()
{
    QFETCH(QString, personId);
    QFETCH(bool, form);
    signIn(personId);
    QVERIFY(showOrganisation());
    QVERIFY(m_qml.waitForText(QStringLiteral("Career Launch")));
    // These texts are the same for both users, "New programme" among them; an organisation admin
    // may create programmes but gets no form for granting rights.
    QVERIFY(m_qml.shown({ QStringLiteral("Organisation"), QStringLiteral("Ubuntu Futures"),
        QStringLiteral("Mentors: 1"), QStringLiteral("Mentees: 1"),
        QStringLiteral("Total sessions: 1"), QStringLiteral("Completed: 1"),
        QStringLiteral("Programmes"), QStringLiteral("New programme"),
        QStringLiteral("Second Intake"), QStringLiteral("2 members"), QStringLiteral("0 members"),
        QStringLiteral("Organisation admins"), QStringLiteral("Lerato Nkosi") }));
    QCOMPARE(m_qml.findByText(QStringLiteral("Grant admin access")) != nullptr, form);

    // The first card is Career Launch, the programme with the id that the path has to end with.
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("programmeCard"))));
    QVERIFY(m_scope->router->location().endsWith(
        QStringLiteral("/cohorts/") + ProgrammeFixtures::cohortId()));
}

void OrganisationsScreenUiTest::createsAProgrammeThroughTheSheet()
{
    // An organisation admin goes this way, so creating a programme is shown to work without
    // platform rights.
    signIn(MockFixtures::menteeId());
    QVERIFY(showOrganisation());
    QVERIFY(m_qml.waitForText(QStringLiteral("New programme")));
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("newProgrammeButton"))));
    // "opened" turns true only once the enter transition is over, so the keys typed below do not
    // reach a sheet still on its way in.
    QVERIFY(
        QmlHarness::waitUntil([this] { return sheet() && sheet()->property("opened").toBool(); }));
    QVERIFY(m_qml.shown({ QStringLiteral("Programme name"),
        QStringLiteral("What it is for (optional)"), QStringLiteral("Create programme") }));

    // The name field has the focus when the sheet opens.
    m_qml.typeText(QStringLiteral("Incubation intake 3"));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Create programme"))));

    // A popup stays visible until its exit transition ends. Waiting for that first makes sure that
    // the name looked for next stands on the page and is not the text typed in the sheet.
    QVERIFY(QmlHarness::waitUntil([this] { return !sheet()->property("visible").toBool(); }));
    QVERIFY(m_qml.waitForText(QStringLiteral("Incubation intake 3")));
    QCOMPARE(
        m_scope->messages.shown, QStringList { QStringLiteral("Incubation intake 3 created.") });
}

// A refused name hands the keyboard back to its field, whatever had it; Escape closes the
// sheet unsaved.
void OrganisationsScreenUiTest::refusedProgrammeKeepsTheKeyboardAndEscapeCloses()
{
    signIn(MockFixtures::menteeId());
    QVERIFY(showOrganisation());
    QVERIFY(m_qml.waitForText(QStringLiteral("New programme")));
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("newProgrammeButton"))));
    QVERIFY(
        QmlHarness::waitUntil([this] { return sheet() && sheet()->property("opened").toBool(); }));
    QQuickItem *button = m_qml.findByName(QStringLiteral("createProgrammeButton"));
    QVERIFY(button);
    // Focus goes to the button, so that the name field is without it when the empty form is sent.
    // Otherwise the check for the returned focus would pass without anything having moved.
    button->forceActiveFocus(Qt::TabFocusReason);
    m_qml.pressKey(Qt::Key_Return);
    // The name was left empty, 0 characters against a minimum of 2, so the form stops here and the
    // sheet stays open.
    QVERIFY(m_qml.waitForText(QStringLiteral("Enter a name of at least 2 characters.")));
    QQuickItem *name = m_qml.findByName(QStringLiteral("programmeNameField"))
                           ->property("field")
                           .value<QQuickItem *>();
    QVERIFY(name);
    // The focus may follow a moment after the message, so this waits for it. The lambda can use
    // the pointer because the sheet is still open.
    QVERIFY(QmlHarness::waitUntil([&] { return name->hasActiveFocus(); }));

    m_qml.pressKey(Qt::Key_Escape);
    QVERIFY(QmlHarness::waitUntil([this] { return !sheet()->property("visible").toBool(); }));
    // Closing with Escape gives no programme name, so the page must not announce a creation.
    QVERIFY(m_scope->messages.shown.isEmpty());
}

// Pages need a window system, so this program runs with a GUI application, unlike the tests of the
// states alone.
QTEST_MAIN(OrganisationsScreenUiTest)
#include "tst_organisations_screen_ui.moc"
