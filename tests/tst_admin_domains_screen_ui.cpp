// The interest areas page as an administrator meets it on the offscreen platform, over the
// demo backend and the window's own dialogs: the list beside the form, adding with Enter,
// the field's check and a refused name in the form, removing after the confirmation, and the
// empty list with the form above it on a narrow window.
#include "mock/mock_tandrel_repository.h"
#include "support/mock_fixtures.h"
#include "support/qml_harness.h"
#include "support/screen_scope.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Drives the page through a real QML window: tests find items by text or object name, click and
// type, and wait for the outcome to appear. The scope, the mock repository and the harness are set
// up once and shared by the tests, so show() puts fresh data in place before it loads the page.
// After each test the window is emptied and QML warnings count as failures. The import pulls in
// the statically linked QML plugin, without which its types could not be loaded.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// The fixed time for the faked clock, so that results do not depend on the day the tests run.
const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);

Domain domain(const QString &id, const QString &name, std::optional<Instant> createdAt)
{
    Domain d;
    d.id = id;
    d.name = name;
    d.createdAt = createdAt;
    return d;
}

// Replaces just the areas and keeps the people of the fixture, among them the administrator whom
// show() signs in.
FixtureSet withDomains(const QList<Domain> &domains)
{
    FixtureSet data = MockFixtures::people();
    data.domains = domains;
    return data;
}

// 23:00 UTC on 30 November plus two hours is 01:00 on 1 December in South Africa, which is why the
// page is expected to say "Added 1 Dec 2025".
const QList<Domain> kTwo { domain("d1", "Data Science", Instant::fromUtc(2025, 11, 30, 23, 0)),
    domain("d2", "Law", std::nullopt) };

} // namespace

class AdminDomainsScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    ScreenScope m_screen;
    // Not owned here: the scope creates the repository in initTestCase and keeps it. The pointer
    // is null until then.
    MockTandrelRepository *m_repository = nullptr;
    // Declared after the scope and so destroyed before it, which takes the window down while the
    // objects its pages use still exist.
    QmlHarness m_qml;

    QQuickItem *show(const QList<Domain> &domains = kTwo)
    {
        // The repository lives for the whole run, so additions and removals of an earlier test are
        // wiped here, before the page loads its list.
        m_repository->data() = withDomains(domains);
        m_repository->signInAs(MockFixtures::adminId());
        // The confirmation dialogs appear in this layer, so it has to be in the window before a
        // page asks something. A failed load gives null, which the callers check with QVERIFY.
        if (!m_qml.loadComponent(QStringLiteral("DialogLayer"))) return nullptr;
        QQuickItem *screen = m_qml.load(QStringLiteral("AdminDomainsScreen { }"));
        // Takes the window's height as it is now, so a test that wants another size must resize
        // before calling show().
        if (screen) screen->setHeight(m_qml.window().height());
        return screen;
    }
    QQuickItem *nameInput() { return m_qml.findByName(QStringLiteral("credentialInput")); }

private Q_SLOTS:
    void initTestCase()
    {
        m_screen.at(kNow);
        m_repository = &m_screen.own<MockTandrelRepository>(
            MockScenario::normal, withDomains(kTwo), m_screen.mockOptions());
        // Messages are recorded and the clock is fixed, but the dialogs are not in the list, so
        // the real ones open and are clicked. The scope has to be started before the harness.
        m_screen.fakes(ScreenScope::Fake::messages | ScreenScope::Fake::clock)
            .signedIn(MockFixtures::adminId())
            .on(QStringLiteral("/admin/domains"))
            .start();
        QVERIFY(m_qml.start());
        // Keeps animations from delaying the checks on positions and on dialogs that have closed.
        m_qml.theme()->setReducedMotion(true);
    }
    // The narrow test changes the window size and the message list is shared, so both are set back
    // before each test.
    void init()
    {
        m_qml.resizeWindow(QSize(1280, 800));
        m_screen.messages.shown.clear();
    }
    void cleanup()
    {
        // The page is unloaded before the check, so warnings raised while it is taken down are
        // caught too.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void listsTheAreasBesideTheForm()
    {
        QVERIFY(show());
        QVERIFY(m_qml.waitForText(QStringLiteral("2 domains")));
        QVERIFY(m_qml.findByText(QStringLiteral("Domains")));
        QVERIFY(m_qml.findByText(QStringLiteral("Data Science")));
        QVERIFY(m_qml.findByText(QStringLiteral("Added 1 Dec 2025")));
        QVERIFY(m_qml.findByText(QStringLiteral("Law")));
        // One date for two rows: "Law" has no day of adding and must not show a line for it.
        QCOMPARE(m_qml.findAllByText(QStringLiteral("Added 1 Dec 2025")).size(), 1);
        QQuickItem *panel = m_qml.findByName(QStringLiteral("addDomainPanel"));
        QQuickItem *list = m_qml.findByName(QStringLiteral("domainList"));
        // The two items have different parents, so their positions are compared in scene
        // coordinates. A larger x means that the form is to the right of the list.
        QVERIFY(panel->mapToScene(QPointF(0, 0)).x() > list->mapToScene(QPointF(0, 0)).x());
    }

    void enterAddsTheTrimmedNameAndEmptiesTheField()
    {
        QVERIFY(show());
        // The list arrives after the page is shown; waiting for the count makes sure that the "3
        // domains" below is the effect of the addition.
        QVERIFY(m_qml.waitForText(QStringLiteral("2 domains")));
        m_qml.typeText(QStringLiteral("  Robotics "), nameInput());
        m_qml.pressKey(Qt::Key_Return);
        QVERIFY(m_qml.waitForText(QStringLiteral("3 domains")));
        QCOMPARE(m_screen.messages.shown, QStringList { "Robotics added." });
        QVERIFY(m_qml.findByText(QStringLiteral("Robotics")));
        QCOMPARE(nameInput()->property("text").toString(), QString());
    }

    void tabReachesTheButtonAndEnterPressesIt()
    {
        QVERIFY(show());
        QVERIFY(m_qml.waitForText(QStringLiteral("2 domains")));
        m_qml.typeText(QStringLiteral("Film"), nameInput());
        m_qml.pressKey(Qt::Key_Tab);
        QQuickItem *button = m_qml.findByName(QStringLiteral("addDomainButton"));
        QVERIFY(QmlHarness::waitUntil([&] { return button->hasActiveFocus(); }));
        // The search is limited to the button, since other controls may have a focus ring of their
        // own.
        QVERIFY(m_qml.findByName(QStringLiteral("focusRing"), button)->isVisible());
        m_qml.pressKey(Qt::Key_Return);
        QVERIFY(m_qml.waitForText(QStringLiteral("3 domains")));
        QCOMPARE(m_screen.messages.shown, QStringList { "Film added." });
    }

    void refusalsStayInTheForm()
    {
        QVERIFY(show());
        QVERIFY(m_qml.waitForText(QStringLiteral("2 domains")));
        QQuickItem *panel = m_qml.findByName(QStringLiteral("addDomainPanel"));
        QQuickItem *button = m_qml.findByText(QStringLiteral("Add domain"));
        // Measured before the first error appears, so that the comparison after it shows whether
        // the error text pushed the button down.
        const qreal buttonY = button->mapToScene(QPointF(0, 0)).y();

        // Blanks only: the field's own check, and the form does not move for it.
        m_qml.typeText(QStringLiteral("   "), nameInput());
        QVERIFY(m_qml.click(button));
        QVERIFY(m_qml.waitForText(QStringLiteral("Enter a domain name.")));
        QCOMPARE(button->mapToScene(QPointF(0, 0)).y(), buttonY);
        // The keyboard goes back to the field to mend it.
        QVERIFY(QmlHarness::waitUntil([&] { return nameInput()->hasActiveFocus(); }));

        // A name that exists: the backend's refusal in the banner, the typed text kept.
        nameInput()->setProperty("text", QString());
        // Typing adds to what is in the field, hence the emptying above. The lower-case "law" is
        // refused against the existing "Law", so the comparison ignores case.
        m_qml.typeText(QStringLiteral("law"), nameInput());
        QVERIFY(m_qml.click(button));
        QVERIFY(m_qml.waitForText(QStringLiteral("That domain already exists.")));
        // Found anywhere first, then inside the panel: the second search shows that the refusal is
        // in the form.
        QVERIFY(m_qml.findByText(QStringLiteral("That domain already exists."), panel));
        QVERIFY(QmlHarness::waitUntil([&] { return nameInput()->hasActiveFocus(); }));
        QVERIFY(!m_qml.findByText(QStringLiteral("Enter a domain name.")));
        QCOMPARE(nameInput()->property("text").toString(), QStringLiteral("law"));
        QVERIFY(m_screen.messages.shown.isEmpty());
        QVERIFY(m_qml.findByText(QStringLiteral("2 domains")));
    }

    void removingAsksFirst()
    {
        QVERIFY(show());
        QVERIFY(m_qml.waitForText(QStringLiteral("2 domains")));
        QQuickItem *remove = m_qml.findByName(QStringLiteral("removeDomain"));
        // Both rows have a button of this name; the tooltip confirms that the one found belongs to
        // the first row.
        QCOMPARE(remove->property("tooltip").toString(), QStringLiteral("Remove Data Science"));
        QVERIFY(m_qml.click(remove));
        QVERIFY(m_qml.waitForText(QStringLiteral("Remove Data Science?")));
        QVERIFY(m_qml.findByText(QStringLiteral("It disappears from discovery filters, and mentors "
                                                "and mentees lose it from their profiles.")));
        QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Keep it"))));
        // The dialog has to be gone before the row's button is clicked again, or the click could
        // land on the dialog.
        QVERIFY(QmlHarness::waitUntil(
            [&] { return !m_qml.findByText(QStringLiteral("Remove Data Science?")); }));
        QVERIFY(m_qml.findByText(QStringLiteral("Data Science")));

        QVERIFY(m_qml.click(remove));
        QVERIFY(m_qml.waitForText(QStringLiteral("Remove Data Science?")));
        QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Remove"))));
        QVERIFY(m_qml.waitForText(QStringLiteral("1 domain")));
        QCOMPARE(m_screen.messages.shown, QStringList { "Data Science removed." });
        QVERIFY(!m_qml.findByText(QStringLiteral("Data Science")));
    }

    void emptyListOnANarrowWindowPutsTheFormFirst()
    {
        m_qml.resizeWindow(QSize(390, 844));
        // The empty braces are an empty list, not the default of two areas.
        QVERIFY(show({}));
        QVERIFY(m_qml.waitForText(
            QStringLiteral("Add the first interest area so mentors can list their expertise.")));
        // The count line uses these words for zero, and the empty state repeats them.
        QCOMPARE(m_qml.findAllByText(QStringLiteral("No domains yet")).size(), 2);
        QQuickItem *panel = m_qml.findByName(QStringLiteral("addDomainPanel"));
        QQuickItem *empty = m_qml.findByName(QStringLiteral("noDomains"));
        // A smaller y means higher up: on 390 pixels the form stands above the list area instead
        // of beside it.
        QVERIFY(panel->mapToScene(QPointF(0, 0)).y() < empty->mapToScene(QPointF(0, 0)).y());
    }
};

// Unlike the state tests this one needs a GUI application, because it opens a window.
QTEST_MAIN(AdminDomainsScreenUiTest)
#include "tst_admin_domains_screen_ui.moc"
