// The users list as an administrator meets it on the offscreen platform, over a scripted
// repository and the window's own sheets: the table with and without its interests column and
// the cards by the list's width, rows opened from the keyboard, the search typed into the
// field, the compact window's filter sheet and input chips, and a refused one-character
// search that leaves the field in place.
#include "failures.h"
#include "screens/admin/admin_users_screen.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/qml_harness.h"
#include "support/screen_scope.h"
#include "theme/theme.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Refers to the statically linked QML plugin by name. Without such a reference the linker can
// leave it out, and its QML types would then be missing at run time.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);

// All users share the domain "Data" and four sessions, so a test can look for that one word to
// tell whether the interests column is shown.
UserAdminView user(const QString &id, const QString &name, UserRole role)
{
    UserAdminView view;
    view.profile = FakeRepository::profile(id, role, name);
    view.profile.email = id + QStringLiteral("@example.org");
    view.domains = { Domain { QStringLiteral("d1"), QStringLiteral("Data"), std::nullopt } };
    view.sessionCount = 4;
    return view;
}

// The tags in the first name show whether a text item treats it as markup. The order matters too:
// tests take the second entry as u2.
const QList<UserAdminView> kUsers { user("u1", "Ada <i>Lovelace</i>", UserRole::mentor),
    user("u2", "Ben Okri", UserRole::mentee) };

} // namespace

class AdminUsersScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    ScreenScope m_screen;
    // Null until initTestCase() sets it, and used by list() and show() from then on.
    FakeRepository *m_repository = nullptr;
    // Declared after the scope, so it is destroyed first and the QML side goes away while the
    // scope still exists.
    QmlHarness m_qml;

    Script<QList<UserAdminView>> &list() { return m_repository->scripts.adminListUsers; }
    // Puts script and route back to their starting point, because the scope is shared by all tests
    // and an earlier one may have left a failure or another page. The dialog layer is loaded
    // before the screen, for the filter sheet. Returns null if either fails to load. Resize the
    // window before calling this, since its height is copied only once.
    QQuickItem *show()
    {
        list().answer(kUsers);
        m_screen.router->go(QStringLiteral("/admin/users"));
        if (!m_qml.loadComponent(QStringLiteral("DialogLayer"))) return nullptr;
        QQuickItem *screen = m_qml.load(QStringLiteral("AdminUsersScreen { }"));
        if (screen) screen->setHeight(m_qml.window().height());
        return screen;
    }
    // Walks the item tree breadth first and skips a hidden item with everything below it. Siblings
    // come in the order of childItems(), which callers rely on when they take the first or second
    // row.
    QList<QQuickItem *> visibleNamed(const QString &name)
    {
        QList<QQuickItem *> found;
        QList<QQuickItem *> todo { m_qml.window().contentItem() };
        while (!todo.isEmpty()) {
            QQuickItem *item = todo.takeFirst();
            if (!item->isVisible()) continue;
            if (item->objectName() == name) found.append(item);
            todo.append(item->childItems());
        }
        return found;
    }
    // Finds a chip by group and exact text: "role" looks for items named "roleChip", "sheetRole"
    // for "sheetRoleChip". Returns null when no visible chip matches, so a chip in a closed sheet
    // is not found.
    QQuickItem *chip(const QString &group, const QString &text)
    {
        for (QQuickItem *item : visibleNamed(group + QStringLiteral("Chip")))
            if (item->property("text").toString() == text) return item;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_screen.at(kNow);
        // The repository has to be there before start(), and the scope has to be started before
        // the QML engine, whose singleton holds on to it.
        m_repository = &m_screen.own<FakeRepository>();
        m_screen.fakes(ScreenScope::Fake::messages | ScreenScope::Fake::clock)
            .signedIn(MockFixtures::admin())
            .on(QStringLiteral("/admin/users"))
            .start();
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    // Returns to the wide window before each test, so that a compact test does not pass its size
    // on to the next.
    void init() { m_qml.resizeWindow(QSize(1440, 900)); }
    void cleanup()
    {
        // The items are removed before the warnings are checked, so that warnings raised during
        // their removal count as well.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void listWidthChoosesTableColumnsOrCards_data();
    void listWidthChoosesTableColumnsOrCards();
    void rowsOpenFromTheKeyboard();
    void typedSearchAndToolbarChipsLoadTheList();
    void compactWindowFiltersInASheetWithInputChips();
    void refusedShortSearchKeepsTheFieldAboveTheError();
};

void AdminUsersScreenUiTest::listWidthChoosesTableColumnsOrCards_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("wide") << QSize(1440, 900);
    QTest::newRow("medium") << QSize(1024, 768);
    QTest::newRow("narrow medium") << QSize(800, 768);
    QTest::newRow("compact") << QSize(390, 844);
}

void AdminUsersScreenUiTest::listWidthChoosesTableColumnsOrCards()
{
    QFETCH(QSize, window);
    m_qml.resizeWindow(window);
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("2 users")));
    QQuickItem *listItem = m_qml.findByName(QStringLiteral("userList"));
    QVERIFY(listItem);
    // The layout follows the list's own width, not the window's. The expectation is therefore
    // worked out from the measured width with the same functions the state offers.
    const qreal width = listItem->width();
    const bool table = AdminUsersScreenState::showsTable(width);
    QQuickItem *tableItem = m_qml.findByName(QStringLiteral("userTable"));
    QCOMPARE(tableItem->isVisible(), table);
    // Table and cards exclude each other: either no card is visible or one for each of the two
    // users.
    QCOMPARE(visibleNamed(QStringLiteral("userCard")).size(), table ? 0 : 2);
    if (table) {
        QCOMPARE(visibleNamed(QStringLiteral("calmRow")).size(), 2);
        const QString header = m_qml.findByName(QStringLiteral("calmTableHeader"))
                                   ->property("Accessible.name")
                                   .toString();
        QStringList labels { "NAME", "ROLE", "STATUS", "SESSIONS" };
        QQuickItem *row = visibleNamed(QStringLiteral("calmRow")).first();
        QCOMPARE(row->property("label").toString(),
            QStringLiteral("Ada <i>Lovelace</i>, Mentor, Active"));
        // "Data" shows only in the interests column.
        QCOMPARE(m_qml.findByText(QStringLiteral("Data"), tableItem) != nullptr,
            AdminUsersScreenState::showsInterests(width));
    }
    // The name is shown as typed, never as markup.
    QQuickItem *name = m_qml.findByText(QStringLiteral("Ada <i>Lovelace</i>"));
    QVERIFY(name);
    QCOMPARE(name->property("textFormat").toInt(), int(Qt::PlainText));
    // Which of the layouts the sizes above reach.
    if (window.width() == 1440) QVERIFY(AdminUsersScreenState::showsInterests(width));
    // The two outermost sizes are pinned to a layout. Without that, the test would still pass if
    // all four windows led to the same one, since the checks above adapt to the width.
    if (window.width() == 390) QVERIFY(!table);
}

void AdminUsersScreenUiTest::rowsOpenFromTheKeyboard()
{
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("2 users")));
    // init() has set the 1440 wide window, where the list is a table, so the rows exist under this
    // name.
    const QList<QQuickItem *> rows = visibleNamed(QStringLiteral("calmRow"));
    QCOMPARE(rows.size(), 2);
    // The focus is set directly below, so this separately checks that Tab can reach the row.
    QVERIFY(rows.at(1)->property("activeFocusOnTab").toBool());
    rows.at(1)->forceActiveFocus(Qt::TabFocusReason);
    m_qml.pressKey(Qt::Key_Return);
    QTRY_COMPARE(m_screen.router->location(), QStringLiteral("/admin/users/u2"));
    QVERIFY(m_screen.router->canPop());
}

void AdminUsersScreenUiTest::typedSearchAndToolbarChipsLoadTheList()
{
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("2 users")));
    QVERIFY(m_qml.findByName(QStringLiteral("userToolbar"))->isVisible());
    QVERIFY(!m_qml.findByName(QStringLiteral("compactFilterRow"))->isVisible());
    QVERIFY(!m_qml.findByName(QStringLiteral("toolbarClearButton"))->isVisible());
    // Later counts are relative to this one, because the script is shared by the whole run and has
    // already counted earlier loads.
    const int calls = list().calls();

    // Set before typing, so the change from "2 users" to "1 user" proves that the search's own
    // answer reached the screen.
    list().answer({ kUsers.at(1) });
    m_qml.typeText(QStringLiteral("be"), m_qml.findByName(QStringLiteral("userSearchField")));
    // The scope's clock does not run by itself; without this step the typed text would wait
    // forever.
    m_screen.clock.advanceMillis(AdminUsersScreenState::kSearchDelayMs);
    QTRY_COMPARE(list().calls(), calls + 1);
    QCOMPARE(list().arguments().first(), QStringLiteral("be"));
    QVERIFY(m_qml.waitForText(QStringLiteral("1 user")));

    // The choice that means no filter is called "All" for the role but "Any" for the status in the
    // toolbar. The sheet's status group calls it "All".
    QVERIFY(chip("role", "All")->property("selected").toBool());
    QVERIFY(m_qml.click(chip("role", "Mentees")));
    QTRY_COMPARE(list().calls(), calls + 2);
    QCOMPARE(
        list().arguments(), (QStringList { "be", QString::number(int(UserRole::mentee)), "none" }));
    QVERIFY(chip("role", "Mentees")->property("selected").toBool());
    QVERIFY(chip("status", "Any")->property("selected").toBool());

    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("toolbarClearButton"))));
    // The search and the role are dropped together in one load, not one each.
    QTRY_COMPARE(list().calls(), calls + 3);
    QCOMPARE(list().arguments(), (QStringList { "", "none", "none" }));
    QCOMPARE(m_qml.findByName(QStringLiteral("userSearchField"))->property("text").toString(),
        QString());
}

void AdminUsersScreenUiTest::compactWindowFiltersInASheetWithInputChips()
{
    m_qml.resizeWindow(QSize(390, 844));
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("2 users")));
    QVERIFY(!m_qml.findByName(QStringLiteral("userToolbar"))->isVisible());
    const int calls = list().calls();

    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("filtersChip"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Filter users")));
    // The sheet's content may appear later than its title, so wait until a chip can be found
    // before clicking one.
    QVERIFY(QmlHarness::waitUntil([&] { return chip("sheetStatus", "All") != nullptr; }));
    QVERIFY(m_qml.click(chip("sheetRole", "Mentors")));
    // Each choice loads at once while the sheet is still open; nothing is held back until it is
    // closed.
    QTRY_COMPARE(list().calls(), calls + 1);
    QVERIFY(m_qml.click(chip("sheetStatus", "Suspended")));
    QTRY_COMPARE(list().calls(), calls + 2);
    QCOMPARE(list().arguments(),
        (QStringList { "", QString::number(int(UserRole::mentor)),
            QString::number(int(ProfileStatus::suspended)) }));
    // Closes the sheet. The filters are already applied, and the next load expected, calls + 3, is
    // the one for the removed chip.
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("showUsersButton"))));
    QTRY_VERIFY(!m_qml.findByText(QStringLiteral("Filter users")));

    QQuickItem *roleChip = m_qml.findByName(QStringLiteral("roleInputChip"));
    QQuickItem *statusChip = m_qml.findByName(QStringLiteral("statusInputChip"));
    QTRY_VERIFY(roleChip->isVisible() && statusChip->isVisible());
    QCOMPARE(roleChip->property("text").toString(), QStringLiteral("Mentor"));
    QCOMPARE(statusChip->property("text").toString(), QStringLiteral("Suspended"));
    QCOMPARE(statusChip->property("removeTip").toString(), QStringLiteral("Remove status filter"));

    // Removing one keeps the other.
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("chipRemove"), statusChip)));
    // The remove button is looked up inside statusChip, so the role chip's button cannot be hit by
    // mistake.
    QTRY_COMPARE(list().calls(), calls + 3);
    QCOMPARE(
        list().arguments(), (QStringList { "", QString::number(int(UserRole::mentor)), "none" }));
    // The chip is hidden rather than destroyed, so the pointers taken before the removal can still
    // be used here.
    QTRY_VERIFY(!statusChip->isVisible());
    QVERIFY(roleChip->isVisible());
}

void AdminUsersScreenUiTest::refusedShortSearchKeepsTheFieldAboveTheError()
{
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("2 users")));
    // This choice has to outlast the refusal: the chip is checked while the error shows, and the
    // role again in the last arguments.
    QVERIFY(m_qml.click(chip("role", "Admins")));
    list().failWith(RuleViolation(
        Refusal::invalidQuery, QStringLiteral("Type at least 2 characters to search.")));
    QQuickItem *field = m_qml.findByName(QStringLiteral("userSearchField"));
    m_qml.typeText(QStringLiteral("a"), field);
    m_screen.clock.advanceMillis(AdminUsersScreenState::kSearchDelayMs);
    QVERIFY(m_qml.waitForText(QStringLiteral("Type at least 2 characters to search.")));
    QVERIFY(m_qml.findByText(QStringLiteral("Retry")));
    // The same item as before the failure, so the error has not replaced the field and typing can
    // go on in it.
    QVERIFY(field->isVisible());
    QVERIFY(chip("role", "Admins")->property("selected").toBool());

    list().answer(kUsers);
    // Typed after the "a" that is still in the field, which makes the search "ad". If the refusal
    // had emptied the field, the repository would be asked for "d".
    m_qml.typeText(QStringLiteral("d"), field);
    m_screen.clock.advanceMillis(AdminUsersScreenState::kSearchDelayMs);
    QVERIFY(m_qml.waitForText(QStringLiteral("2 users")));
    QCOMPARE(
        list().arguments(), (QStringList { "ad", QString::number(int(UserRole::admin)), "none" }));
}

// The test shows Qt Quick items in a window, so it needs a GUI application, unlike a test of the
// state alone.
QTEST_MAIN(AdminUsersScreenUiTest)
#include "tst_admin_users_screen_ui.moc"
