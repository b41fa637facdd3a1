// The users list's state without a window, over a scripted repository: the search applied
// once typing settled (trimmed, one load per settled text), the role and status filters, the
// empty result's texts, clearing, a refused one-character search that keeps what was typed,
// what each entry says and where it leads, and the widths that choose table and columns.
#include "failures.h"
#include "screens/admin/admin_users_screen.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/model_roles.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QTest>
#include <memory>

namespace {

// Fixed time given to each scope's clock, so it moves only when a test advances it and no test has
// to sleep through the search pause.
const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);
const QString kShortSearch = QStringLiteral("Type at least 2 characters to search.");

// An administrator signed in on the users route, with two users scripted. The members declared
// below are initialised before the constructor body runs, so the repository is in place when
// start() is called and list already refers to its script.
struct UsersScope : ScreenScope
{
    UsersScope()
    {
        at(kNow)
            .fakes(allFakes())
            .signedIn(MockFixtures::admin())
            .on(QStringLiteral("/admin/users"))
            .start();
        // The two users stand until a test calls list.answer() or list.failWith(). A test that
        // needs other rows in the first load must set them before it calls started().
        repository.scripts.adminListUsers.answer(
            { user("u1", "Ada Lovelace"), user("u2", "Ben Okri") });
    }

    // Gives each entry the mentor role. Tests that need another role, status or email change the
    // returned value before handing it to the script.
    static UserAdminView user(const QString &id, const QString &name)
    {
        UserAdminView view;
        view.profile = FakeRepository::profile(id, UserRole::mentor, name);
        return view;
    }

    // Must stay declared above list, which binds to a script inside this repository while the
    // members are being initialised.
    FakeRepository &repository = own<FakeRepository>();
    Script<QList<UserAdminView>> &list = repository.scripts.adminListUsers;
};

// What the recorded arguments hold for a role or status that is not filtered. An absent search is
// recorded as an empty string instead, so the plain list reads "", "none", "none".
QString none()
{
    return QStringLiteral("none");
}

// The recorded arguments hold a filter as its enum value in decimal text. Building the expectation
// from the enum keeps the tests right if the values are renumbered.
QString number(UserRole role)
{
    return QString::number(int(role));
}

QString number(ProfileStatus status)
{
    return QString::number(int(status));
}

// Runs the first load to its end before returning, so it is already counted: tests that use this
// start from one call, not zero. The scope has to exist first, because the load goes to its
// repository.
std::unique_ptr<AdminUsersScreenState> started()
{
    auto state = std::make_unique<AdminUsersScreenState>();
    runTask(state->view()->doReload());
    return state;
}

// Moves the clock past the search box's pause: the search applies and the load it starts
// answers (the scripted repository answers at once).
void settle(ScreenScope &scope)
{
    // The full delay is needed: one millisecond less starts no load, as
    // typingWithinTheDelayRestartsTheWait() checks.
    scope.clock.advanceMillis(AdminUsersScreenState::kSearchDelayMs);
}

} // namespace

class AdminUsersScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstLoadIsThePlainList();
    void settledSearchLoadsOnceForTheTrimmedText();
    void typingWithinTheDelayRestartsTheWait();
    void clearingTheFieldByHandBringsBackThePlainList();
    void filtersReachTheRepository_data();
    void filtersReachTheRepository();
    void choosingTheChosenChipAgainLoadsNothing();
    void emptyResultSaysWhetherAnythingNarrowedIt_data();
    void emptyResultSaysWhetherAnythingNarrowedIt();
    void clearEmptiesFieldSearchAndFilters();
    void refusedShortSearchKeepsWhatWasTyped();
    void entriesSayWhoTheyAreAndOpenTheirPage();
    void widthsChooseTableAndInterests_data();
    void widthsChooseTableAndInterests();
};

void AdminUsersScreenTest::firstLoadIsThePlainList()
{
    UsersScope scope;
    const auto state = started();
    QCOMPARE(scope.list.calls(), 1);
    // Arguments are those of the latest call, in the order search, role, status.
    QCOMPARE(scope.list.arguments(), (QStringList { "", none(), none() }));
    QCOMPARE(state->countText(), QStringLiteral("2 users"));
    QVERIFY(!state->filtered());
}

void AdminUsersScreenTest::settledSearchLoadsOnceForTheTrimmedText()
{
    UsersScope scope;
    const auto state = started();
    for (const char *typed : { "a", "ad", "ada", " ada  " })
        state->setFieldText(typed);
    // Four edits without the clock moving have loaded nothing; the one call is still the first
    // load. After settle() the count is 2, for the last text alone, with " ada  " trimmed to
    // "ada".
    QCOMPARE(scope.list.calls(), 1);
    settle(scope);
    QCOMPARE(scope.list.calls(), 2);
    QCOMPARE(scope.list.arguments(), (QStringList { "ada", none(), none() }));
    QCOMPARE(state->searchText(), QStringLiteral("ada"));
    QVERIFY(state->filtered());

    // Blanks around the same text do not search again.
    state->setFieldText(QStringLiteral("ada "));
    settle(scope);
    // "ada " trims to the search already applied, so the pause ends without a load and the count
    // stays at 2.
    QCOMPARE(scope.list.calls(), 2);
}

void AdminUsersScreenTest::typingWithinTheDelayRestartsTheWait()
{
    UsersScope scope;
    const auto state = started();
    state->setFieldText(QStringLiteral("ad"));
    // Has to stay shorter than kSearchDelayMs, otherwise "ad" would be applied here and the counts
    // below would be one too high.
    scope.clock.advanceMillis(200);
    state->setFieldText(QStringLiteral("adm"));
    // Past the pause after the first key, not after the last one.
    scope.clock.advanceMillis(AdminUsersScreenState::kSearchDelayMs - 1);
    QCOMPARE(scope.list.calls(), 1);
    // The clock now stands at kSearchDelayMs + 199 after the first text, but only at
    // kSearchDelayMs - 1 after the second. This millisecond completes the second wait.
    scope.clock.advanceMillis(1);
    QCOMPARE(scope.list.calls(), 2);
    QCOMPARE(scope.list.arguments().first(), QStringLiteral("adm"));
}

void AdminUsersScreenTest::clearingTheFieldByHandBringsBackThePlainList()
{
    UsersScope scope;
    const auto state = started();
    state->setFieldText(QStringLiteral("ben"));
    settle(scope);
    state->setFieldText(QString());
    settle(scope);
    // One load each for the start, "ben" and the emptied field. An empty text waits out the same
    // pause as any other and is then loaded as the plain list.
    QCOMPARE(scope.list.calls(), 3);
    QCOMPARE(scope.list.arguments(), (QStringList { "", none(), none() }));
    QVERIFY(!state->filtered());
}

void AdminUsersScreenTest::filtersReachTheRepository_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("status");
    // The expected search, role and status of the last load. An empty list marks a row that must
    // not load at all.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("a role alone") << ""
                                  << "mentee"
                                  << "" << QStringList { "", number(UserRole::mentee), none() };
    QTest::newRow("a status alone")
        << ""
        << ""
        << "suspended" << QStringList { "", none(), number(ProfileStatus::suspended) };
    QTest::newRow("both with a search")
        << "ok"
        << "admin"
        << "pending"
        << QStringList { "ok", number(UserRole::admin), number(ProfileStatus::pending) };
    QTest::newRow("an unknown name changes nothing") << ""
                                                     << "owner"
                                                     << "" << QStringList();
}

void AdminUsersScreenTest::filtersReachTheRepository()
{
    QFETCH(QString, search);
    QFETCH(QString, role);
    QFETCH(QString, status);
    QFETCH(QStringList, arguments);
    UsersScope scope;
    const auto state = started();
    if (!search.isEmpty()) {
        state->setFieldText(search);
        settle(scope);
    }
    // Counted after the search has settled, so that its own load is not mistaken for one caused by
    // the filters.
    const int before = scope.list.calls();
    state->setRoleName(role);
    // The arguments are compared after both setters, so in the row with both filters the role has
    // to survive the setting of the status.
    state->setStatusName(status);
    // Lets queued events run first, so a load started late would still show up in the row that
    // expects none.
    QTest::qWait(0);
    if (arguments.isEmpty()) {
        QCOMPARE(scope.list.calls(), before);
        // The unknown name is dropped rather than stored, so the role filter still reads as unset.
        QCOMPARE(state->roleName(), QString());
        return;
    }
    QCOMPARE(scope.list.arguments(), arguments);
    QCOMPARE(state->roleName(), role);
    QCOMPARE(state->statusName(), status);
    QVERIFY(state->filtered());
}

void AdminUsersScreenTest::choosingTheChosenChipAgainLoadsNothing()
{
    UsersScope scope;
    const auto state = started();
    state->setRoleName(QStringLiteral("mentor"));
    // Taken after the first choice, which may load, so the comparison covers the repeated choice
    // alone.
    const int calls = scope.list.calls();
    state->setRoleName(QStringLiteral("mentor"));
    QCOMPARE(scope.list.calls(), calls);
    QCOMPARE(state->roleLabel(), QStringLiteral("Mentor"));
    state->setStatusName(QStringLiteral("pending"));
    // The label is a text of its own, not the name with a capital: "pending" reads "Pending
    // review".
    QCOMPARE(state->statusLabel(), QStringLiteral("Pending review"));
}

void AdminUsersScreenTest::emptyResultSaysWhetherAnythingNarrowedIt_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing narrowed") << ""
                                      << ""
                                      << "No users yet"
                                      << "People appear here once they register.";
    QTest::newRow("a search") << "zz"
                              << ""
                              << "No users match"
                              << "Try another name or email, or clear the filters.";
    QTest::newRow("a role") << ""
                            << "admin"
                            << "No users match"
                            << "Try another name or email, or clear the filters.";
}

void AdminUsersScreenTest::emptyResultSaysWhetherAnythingNarrowedIt()
{
    QFETCH(QString, search);
    QFETCH(QString, role);
    UsersScope scope;
    // Replaces the scope's two users before the first load, and goes on answering the loads that
    // the role and the search start.
    scope.list.answer({});
    const auto state = started();
    state->setRoleName(role);
    if (!search.isEmpty()) {
        state->setFieldText(search);
        settle(scope);
    }
    QTRY_COMPARE(state->view()->status(), QStringLiteral("empty"));
    // QTEST compares with the named column of the current data row, which is why title and message
    // are not fetched above.
    QTEST(state->emptyTitle(), "title");
    QTEST(state->emptyMessage(), "message");
}

void AdminUsersScreenTest::clearEmptiesFieldSearchAndFilters()
{
    UsersScope scope;
    const auto state = started();
    state->setFieldText(QStringLiteral("ada"));
    settle(scope);
    state->setRoleName(QStringLiteral("mentor"));
    state->setStatusName(QStringLiteral("active"));
    state->setFieldText(QStringLiteral("adam")); // still waiting when cleared
    const int calls = scope.list.calls();

    state->clear();
    QCOMPARE(state->fieldText(), QString());
    QVERIFY(!state->filtered());
    settle(scope);
    // A single load covers the search, both filters and the waiting text. Had "adam" kept its
    // wait, settle() would have brought a further load or left it in the arguments.
    QCOMPARE(scope.list.calls(), calls + 1);
    QCOMPARE(scope.list.arguments(), (QStringList { "", none(), none() }));
}

void AdminUsersScreenTest::refusedShortSearchKeepsWhatWasTyped()
{
    UsersScope scope;
    const auto state = started();
    state->setRoleName(QStringLiteral("mentee"));
    // Set after the role's load, so only the search is refused. The failure stands until answer()
    // replaces it further down.
    scope.list.failWith(RuleViolation(Refusal::invalidQuery, kShortSearch));
    state->setFieldText(QStringLiteral(" a "));
    settle(scope);
    QCOMPARE(state->view()->status(), QStringLiteral("error"));
    QCOMPARE(state->view()->errorText(), kShortSearch);
    // The field keeps its blanks, although searches are sent trimmed. Putting the trimmed text
    // back would change what the user is typing.
    QCOMPARE(state->fieldText(), QStringLiteral(" a "));
    QCOMPARE(state->roleName(), QStringLiteral("mentee"));

    // Typing on from there searches again.
    scope.list.answer({ UsersScope::user("u1", "Ada Lovelace") });
    state->setFieldText(QStringLiteral(" ad "));
    settle(scope);
    QCOMPARE(state->view()->status(), QStringLiteral("data"));
    // The role chosen before the refusal is still sent along with the new search, so a failed load
    // does not reset the filters.
    QCOMPARE(scope.list.arguments(), (QStringList { "ad", number(UserRole::mentee), none() }));
}

void AdminUsersScreenTest::entriesSayWhoTheyAreAndOpenTheirPage()
{
    UsersScope scope;
    UserAdminView ada = UsersScope::user("u1", "Ada Lovelace");
    ada.profile.status = ProfileStatus::pending;
    ada.profile.email = QStringLiteral("ada@example.org");
    ada.domains
        = { Domain { "d1", "Data", std::nullopt }, Domain { "d2", "Design", std::nullopt } };
    // One session here and three for the other user cover both the singular and the plural text.
    ada.sessionCount = 1;
    UserAdminView ben = UsersScope::user("u2", "Ben Okri");
    ben.profile.role = UserRole::mentee;
    ben.sessionCount = 3;
    // Without an email the model gives an empty string, as it does for the interests of a user
    // with no domains.
    ben.profile.email.reset();
    scope.list.answer({ ada, ben });
    const auto state = started();

    const UserAdminModel &users = *state->users();
    QCOMPARE(roleValue(users, 0, "accessibleLabel").toString(),
        QStringLiteral("Ada Lovelace, Mentor, Pending review"));
    QCOMPARE(roleValue(users, 0, "interestsText").toString(), QStringLiteral("Data, Design"));
    QCOMPARE(roleValue(users, 0, "sessionsText").toString(), QStringLiteral("1 session"));
    QCOMPARE(roleValue(users, 0, "email").toString(), QStringLiteral("ada@example.org"));
    QCOMPARE(roleValue(users, 1, "accessibleLabel").toString(),
        QStringLiteral("Ben Okri, Mentee, Active"));
    QCOMPARE(roleValue(users, 1, "interestsText").toString(), QString());
    QCOMPARE(roleValue(users, 1, "sessionsText").toString(), QStringLiteral("3 sessions"));
    QCOMPARE(roleValue(users, 1, "email").toString(), QString());
    // Row 2 is one past the last of the two rows. It gives an invalid value, as an unknown role
    // name does on a row that exists.
    QVERIFY(!roleValue(users, 2, "name").isValid());
    QVERIFY(!roleValue(users, 0, "nothing").isValid());

    state->open(QStringLiteral("u2"));
    QCOMPARE(scope.router->location(), QStringLiteral("/admin/users/u2"));
    // The page is opened on top of the list, so going back returns there.
    QVERIFY(scope.router->canPop());
}

// Each limit is tried on both sides: the table starts at exactly 680 and its interests column at
// exactly 900, so between them the table shows without interests.
void AdminUsersScreenTest::widthsChooseTableAndInterests_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<bool>("table");
    QTest::addColumn<bool>("interests");
    QTest::newRow("679: cards") << qreal(679) << false << false;
    QTest::newRow("680: the table") << qreal(680) << true << false;
    QTest::newRow("899: no interests") << qreal(899) << true << false;
    QTest::newRow("900: interests") << qreal(900) << true << true;
}

void AdminUsersScreenTest::widthsChooseTableAndInterests()
{
    QFETCH(qreal, width);
    // Both functions are static and depend on the width alone, so no scope or state is set up
    // here.
    QTEST(AdminUsersScreenState::showsTable(width), "table");
    QTEST(AdminUsersScreenState::showsInterests(width), "interests");
}

// Nothing here creates a window, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(AdminUsersScreenTest)
#include "tst_admin_users_screen.moc"
