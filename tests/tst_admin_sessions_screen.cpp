// The administrators' sessions list without a window, over a scripted repository: the chips'
// counts, the filter and its empty card, the count line, the table's texts, table or tiles by
// the list's width, and the pushed session page.
#include "screens/admin/admin_sessions_screen.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/model_roles.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QTest>
#include <limits>

namespace {

// Sets only the id and the name; anything else in a PersonSummary keeps its default.
PersonSummary person(const QString &id, const QString &name)
{
    PersonSummary p;
    p.id = id;
    p.name = name;
    return p;
}

// A session of the main pair with that status, starting at `start` (none: not scheduled).
SessionView sessionView(const QString &id, SessionStatus status, std::optional<Instant> start,
    const QString &menteeName = QStringLiteral("Lerato Nkosi"))
{
    SessionView view;
    // The session and the two people are filled in separately, so a test can swap a person and
    // leave the session alone, as the table test does with its third row.
    view.session = MockFixtures::session(id, status, start);
    view.mentor = person(MockFixtures::mentorId(), QStringLiteral("Thandi Mokoena"));
    view.mentee = person(MockFixtures::menteeId(), menteeName);
    return view;
}

// Newest first, as the repository gives them.
QList<SessionView> platformSessions()
{
    // 09:30 UTC on this Friday is 11:30 in South Africa, the time the table test expects for s5.
    // The other dated sessions are counted back from it: s4 falls on 6 January, s2 on 31 December
    // and s1 on 30 December.
    const Instant start = Instant::fromUtc(2026, 1, 9, 9, 30);
    // Two pending, two completed and one no-show, so three of the statuses have no session and
    // show a zero on their chips. s3 has no start yet stands between dated sessions, which makes
    // any re-sorting by the screen visible.
    return { sessionView(QStringLiteral("s5"), SessionStatus::pending, start),
        sessionView(QStringLiteral("s4"), SessionStatus::completed, start.addDays(-3)),
        sessionView(QStringLiteral("s3"), SessionStatus::pending, std::nullopt),
        sessionView(QStringLiteral("s2"), SessionStatus::noShow, start.addDays(-9)),
        sessionView(QStringLiteral("s1"), SessionStatus::completed, start.addDays(-10)) };
}

// Created before the screen state in the tests that have one, so it is in force when the state is
// built. Locals are destroyed in reverse order, so it also outlives the state.
struct AdminScope : ScreenScope
{
    AdminScope()
    {
        at(Instant::fromUtc(2026, 1, 6, 9, 30))
            .fakes(Fake::messages | Fake::dialogs | Fake::clock)
            .signedIn(MockFixtures::admin())
            .on(QStringLiteral("/admin/sessions"))
            .start();
    }

    // Default member initialisers run before the constructor body, so the fake repository exists
    // by the time start() is called above.
    FakeRepository &repository = own<FakeRepository>();
};

// Puts brackets round a selected chip, so one list comparison checks the chips' texts, their order
// and the selection together.
QStringList chipTexts(const StatusChipModel &chips)
{
    QStringList texts;
    for (const StatusChip &chip : chips.rows())
        texts << (chip.selected ? QStringLiteral("[") + chip.text + QStringLiteral("]")
                                : chip.text);
    return texts;
}

// Reads the ids from the model the page shows, after the filter, so the result also proves the
// order.
QStringList shownIds(const AdminSessionsScreenState &state)
{
    QStringList ids;
    for (const SessionView &view : state.shown()->rows())
        ids << view.session.id;
    return ids;
}

} // namespace

// A test that loads scripts the answer first, then builds the state and runs doReload() to its end
// through runTask, and only then reads chips, rows or texts. The width test calls a static
// function and needs no scope, and the open test checks the router without loading anything.
class AdminSessionsScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chipsCountEveryStatusInDeclaredOrder();
    void filterNarrowsInTheLoadedOrder();
    void filterWithoutMatchesOffersShowAll();
    void countLineFollowsTheShownSessions_data();
    void countLineFollowsTheShownSessions();
    void tableRowsSayWhoWhenAndStatus();
    void tableOrTilesByListWidth_data();
    void tableOrTilesByListWidth();
    void noSessionsIsTheEmptyView();
    void failedLoadShowsItsText();
    void openPushesTheSessionPage();
};

void AdminSessionsScreenTest::chipsCountEveryStatusInDeclaredOrder()
{
    AdminScope f;
    f.repository.scripts.adminListSessions.answer(platformSessions());
    AdminSessionsScreenState state;
    runTask(state.view()->doReload());
    // The status counts add up to the first chip: 2 + 0 + 0 + 2 + 0 + 1 = 5. A status without
    // sessions keeps its chip. Two spaces separate text and number, and the comparison is exact.
    QCOMPARE(chipTexts(*state.chips()),
        (QStringList { QStringLiteral("[All  5]"), QStringLiteral("Pending  2"),
            QStringLiteral("Confirmed  0"), QStringLiteral("In progress  0"),
            QStringLiteral("Completed  2"), QStringLiteral("Cancelled  0"),
            QStringLiteral("No-show  1") }));
    // The rows and all the counts come from one read.
    QCOMPARE(f.repository.scripts.adminListSessions.calls(), 1);
}

void AdminSessionsScreenTest::filterNarrowsInTheLoadedOrder()
{
    AdminScope f;
    f.repository.scripts.adminListSessions.answer(platformSessions());
    AdminSessionsScreenState state;
    runTask(state.view()->doReload());

    // A chip is chosen by its status name. s4 stays ahead of s1, as in the loaded list.
    state.selectChip(QStringLiteral("completed"));
    QCOMPARE(shownIds(state), (QStringList { QStringLiteral("s4"), QStringLiteral("s1") }));
    // Index 4 because All is 0, followed by pending, confirmed, in progress and completed.
    QCOMPARE(chipTexts(*state.chips()).at(4), QStringLiteral("[Completed  2]"));
    // The chosen chip again keeps it; the counts never follow the filter.
    state.selectChip(QStringLiteral("completed"));
    QCOMPARE(state.filterName(), QStringLiteral("completed"));
    QCOMPARE(chipTexts(*state.chips()).at(0), QStringLiteral("All  5"));

    // The null string stands for the All chip and removes the filter.
    state.selectChip(QString());
    QCOMPARE(shownIds(state).size(), 5);
    // Still one call after three choices: filtering works on the sessions already loaded.
    QCOMPARE(f.repository.scripts.adminListSessions.calls(), 1);
}

void AdminSessionsScreenTest::filterWithoutMatchesOffersShowAll()
{
    AdminScope f;
    f.repository.scripts.adminListSessions.answer(platformSessions());
    AdminSessionsScreenState state;
    runTask(state.view()->doReload());
    // None of the five sessions is cancelled, so the list is empty through the filter and not for
    // lack of data.
    state.selectChip(QStringLiteral("cancelled"));
    QCOMPARE(state.shownCount(), 0);
    QCOMPARE(state.filterEmptyTitle(), QStringLiteral("No cancelled sessions"));
    QVERIFY(!state.filterIcon().isEmpty());
    state.showAll();
    // QString compares null and empty as equal, so either form of "no filter" passes.
    QCOMPARE(state.filterName(), QString());
    QCOMPARE(state.shownCount(), 5);
}

void AdminSessionsScreenTest::countLineFollowsTheShownSessions_data()
{
    QTest::addColumn<QString>("filter");
    // How many sessions to load, counted from the front of the list; the line itself depends on
    // how many the filter then leaves.
    QTest::addColumn<int>("sessions");
    QTest::addColumn<QString>("line");
    QTest::newRow("one") << QString() << 1 << QStringLiteral("1 session, newest first");
    // The single loaded session is s5, which is pending, so the confirmed filter leaves 0, and
    // zero takes the plural.
    QTest::newRow("one hidden by the filter")
        << QStringLiteral("confirmed") << 1 << QStringLiteral("0 sessions, newest first");
    QTest::newRow("five") << QString() << 5 << QStringLiteral("5 sessions, newest first");
    // Five are loaded and the filter keeps s5 and s3, so the line says 2, not 5.
    QTest::newRow("two pending") << QStringLiteral("pending") << 5
                                 << QStringLiteral("2 sessions, newest first");
}

void AdminSessionsScreenTest::countLineFollowsTheShownSessions()
{
    QFETCH(QString, filter);
    QFETCH(int, sessions);
    QFETCH(QString, line);
    AdminScope f;
    f.repository.scripts.adminListSessions.answer(platformSessions().mid(0, sessions));
    AdminSessionsScreenState state;
    runTask(state.view()->doReload());
    // Sets the filter directly instead of through a chip; the empty name in two of the rows means
    // no filter.
    state.setFilterName(filter);
    QCOMPARE(state.countLine(), line);
}

void AdminSessionsScreenTest::tableRowsSayWhoWhenAndStatus()
{
    AdminScope f;
    QList<SessionView> sessions = platformSessions();
    // The repository names a person it found no profile for.
    sessions[2].mentee = person(QStringLiteral("gone"), QStringLiteral("Unknown person"));
    f.repository.scripts.adminListSessions.answer(sessions);
    AdminSessionsScreenState state;
    runTask(state.view()->doReload());
    const AdminSessionModel &rows = *state.shown();
    QCOMPARE(rows.rowCount(), 5);
    // Row 0 is s5, the first session in the repository's answer.
    QCOMPARE(roleValue(rows, 0, "sessionId").toString(), QStringLiteral("s5"));
    QCOMPARE(
        roleValue(rows, 0, "mentor").value<PersonItem>().name(), QStringLiteral("Thandi Mokoena"));
    QCOMPARE(
        roleValue(rows, 0, "mentee").value<PersonItem>().name(), QStringLiteral("Lerato Nkosi"));
    // 09:30 UTC plus two hours gives 11:30, and the fixture session lasts an hour.
    QCOMPARE(roleValue(rows, 0, "whenText").toString(), QStringLiteral("Fri 9 Jan, 11:30–12:30"));
    QCOMPARE(roleValue(rows, 0, "status").toString(), QStringLiteral("pending"));
    QCOMPARE(roleValue(rows, 0, "label").toString(),
        QStringLiteral("Thandi Mokoena with Lerato Nkosi, Pending"));
    // Row 2 is s3, which has no start; its label still names both people and the status.
    QCOMPARE(roleValue(rows, 2, "whenText").toString(), QStringLiteral("Not scheduled"));
    QCOMPARE(roleValue(rows, 2, "label").toString(),
        QStringLiteral("Thandi Mokoena with Unknown person, Pending"));
    QCOMPARE(roleValue(rows, 3, "label").toString(),
        QStringLiteral("Thandi Mokoena with Lerato Nkosi, No-show"));
}

void AdminSessionsScreenTest::tableOrTilesByListWidth_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("table");
    // 680 is the narrowest width here that gives the table; one pixel less gives tiles.
    QTest::newRow("680") << 680.0 << true;
    QTest::newRow("679") << 679.0 << false;
    QTest::newRow("1200") << 1200.0 << true;
    // A width of zero counts as unknown, not as narrow, so the table is chosen before layout.
    QTest::newRow("not laid out yet") << 0.0 << true;
    // Comparisons with NaN are false, so a bare "width >= 680" would pick tiles here; this row
    // holds the function to the table.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << true;
}

void AdminSessionsScreenTest::tableOrTilesByListWidth()
{
    QFETCH(double, width);
    QFETCH(bool, table);
    QCOMPARE(AdminSessionsScreenState::showsTable(width), table);
}

void AdminSessionsScreenTest::noSessionsIsTheEmptyView()
{
    AdminScope f;
    // An empty list is a successful load, so the status is "empty" and not "error".
    f.repository.scripts.adminListSessions.answer({});
    AdminSessionsScreenState state;
    runTask(state.view()->doReload());
    QCOMPARE(state.view()->status(), QStringLiteral("empty"));
}

void AdminSessionsScreenTest::failedLoadShowsItsText()
{
    AdminScope f;
    f.repository.scripts.adminListSessions.failWith(
        NeedsConnection(NeedsConnection::actionMessage()));
    AdminSessionsScreenState state;
    runTask(state.view()->doReload());
    QCOMPARE(state.view()->status(), QStringLiteral("error"));
    QCOMPARE(state.view()->errorText(), NeedsConnection::actionMessage());
}

void AdminSessionsScreenTest::openPushesTheSessionPage()
{
    AdminScope f;
    AdminSessionsScreenState state;
    // Nothing was loaded or scripted: opening needs only the id, which becomes the last part of
    // the route.
    state.open(QStringLiteral("c0000000-0000-4000-8000-000000000001"));
    QCOMPARE(f.router->location(),
        QStringLiteral("/admin/sessions/c0000000-0000-4000-8000-000000000001"));
}

// Runs on a QCoreApplication, which is enough for the event loop and needs no display.
QTEST_GUILESS_MAIN(AdminSessionsScreenTest)
#include "tst_admin_sessions_screen.moc"
