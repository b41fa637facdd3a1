// The sessions list without a window, over the demo backend: the upcoming and history groups
// and their order, the status counts, the filter by chip and by panel row, the empty view by
// role, a failed load, and the pages a tile and the empty view's button lead to.
#include "mock/mock_tandrel_repository.h"
#include "screens/shared/sessions_screen.h"
#include "support/mock_fixtures.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Tue 6 Jan 2026 09:30 UTC.
const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);

// The demo backend at a fixed time, signed in as the given person, with the router on the
// sessions list.
struct ListScope : ScreenScope
{
    // Takes the fixture data by value and moves it into the repository, so a caller's own
    // FixtureSet stays unchanged and later edits must go through the repository member. A
    // ListScope has to exist before loadedList() is called and must outlive the list it returns.
    explicit ListScope(
        const QString &signedInId, FixtureSet data, MockScenario scenario = MockScenario::normal)
    {
        // The fixtures in these tests are dated relative to the same kNow, so offsets such as "10
        // minutes ago" hold on whatever day the tests run.
        at(kNow);
        repository = &own<MockTandrelRepository>(scenario, std::move(data), mockOptions());
        fakes(Fake::messages | Fake::dialogs | Fake::clock)
            .signedIn(signedInId)
            .on(QStringLiteral("/sessions"))
            .start();
    }

    // A plain pointer that owns nothing. It lets a test change the backend's data between two
    // loads, as reloadKeepsTheFilter does before its second doReload().
    MockTandrelRepository *repository = nullptr;
};

// The state is given no repository or router here, yet its actions move the router of the
// ListScope in force. Declare the scope first in a test, so that the list is destroyed before it.
std::unique_ptr<SessionsScreenState> loadedList()
{
    auto list = std::make_unique<SessionsScreenState>();
    // Runs the load to its end, so callers can check the lists at once without waiting. A failed
    // load also returns normally and shows in view()->status().
    runTask(list->view()->doReload());
    return list;
}

// What a delegate reads: the model's role of that name, row by row.
QVariantList roleValues(const QAbstractItemModel &model, const QByteArray &role)
{
    // Searches the role table backwards, from name to number. The fallback of -1 marks a name the
    // model doesn't have.
    const int key = model.roleNames().key(role, -1);
    QVariantList values;
    // An unknown role still adds one invalid value per row, so the result keeps the model's
    // length. With three rows and a misspelt "sessionId", idsOf() would give three empty strings
    // and a comparison with real ids would fail.
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(key < 0 ? QVariant() : model.data(model.index(row, 0), key));
    return values;
}

// Reads the ids through the model's role, so the order compared is the one a delegate would show.
QStringList idsOf(const SessionModel *model)
{
    QStringList ids;
    for (const QVariant &id : roleValues(*model, "sessionId"))
        ids.append(id.toString());
    return ids;
}

// The same for a plain list, which is what upcomingOf() returns without a model around it.
QStringList idsOf(const QList<SessionView> &views)
{
    QStringList ids;
    for (const SessionView &view : views)
        ids.append(view.session.id);
    return ids;
}

// Serves both sides of a check: the ids expected from withSessionsInEachStatus() and, in
// filterWithoutSessionsNamesTheStatus, the id of a session the test adds itself.
QString idFor(SessionStatus status)
{
    return MockFixtures::sessionIdFor(status);
}

// The texts carry both name and count with two spaces between them, as in "Completed  2". Expected
// values have to match that spacing.
QStringList chipTexts(const SessionsScreenState &list)
{
    QStringList texts;
    for (const QVariant &text : roleValues(*list.chips(), "text"))
        texts.append(text.toString());
    return texts;
}

// The texts (or labels) of the rows whose "selected" role is true.
QStringList selectedOf(const QAbstractItemModel &model, const QByteArray &textRole)
{
    // Both reads give one value per row of the same model, so an index into texts is also valid
    // for selected.
    const QVariantList texts = roleValues(model, textRole);
    const QVariantList selected = roleValues(model, "selected");
    QStringList chosen;
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (selected.at(i).toBool()) chosen.append(texts.at(i).toString());
    return chosen;
}

// Returns a list rather than one text, so comparing it with a single entry also proves that no
// second chip is selected.
QStringList selectedChips(const SessionsScreenState &list)
{
    return selectedOf(*list.chips(), "text");
}

// The panel has no row for "All", so without a filter this is empty, whereas selectedChips() then
// gives the "All" chip.
QStringList selectedRows(const SessionsScreenState &list)
{
    return selectedOf(*list.statusRows(), "label");
}

// The shell's pages, parents first, by the location each shows.
QStringList shellLocations(const Router &router)
{
    QStringList locations;
    for (const PageEntry &page : router.shellPageEntries())
        locations.append(page.location);
    return locations;
}

// Fills in only the session and leaves the rest of the view at its defaults. Mentor and mentee are
// the same for each row, so rows differ just in id, status and times; std::nullopt stands for a
// time that isn't known.
SessionView viewOf(const QString &id, SessionStatus status, std::optional<Instant> start,
    std::optional<Instant> created)
{
    SessionView view;
    view.session = MockFixtures::session(
        id, status, start, MockFixtures::mentorId(), MockFixtures::menteeId(), created);
    return view;
}

} // namespace

// There are no fixture members and no init(): a test that needs a backend builds its own ListScope
// as a local, so no filter or changed data carries over to the next test.
class SessionsScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupsUpcomingByStartAndHistoryInTheRepositoryOrder();
    // Qt Test pairs this with the test by the _data suffix and runs the test once per row it adds.
    // Rename both together, or the QFETCH calls find no data.
    void upcomingSortsByStartElseCreationElseEpoch_data();
    void upcomingSortsByStartElseCreationElseEpoch();
    void withNothingUpcomingEveryoneIsHistory();
    void countsEachStatusAndTheChipCountsAddUpToAll();
    void chipNarrowsToOneStatusAndKeepsItWhenChosenAgain();
    void panelRowTogglesTheFilter();
    void filterWithoutSessionsNamesTheStatus_data();
    void filterWithoutSessionsNamesTheStatus();
    void reloadKeepsTheFilter();
    void reloadChangesTheListsRowByRow();
    void emptyListOffersTheNextStepByRole_data();
    void emptyListOffersTheNextStepByRole();
    void failedLoadShowsTheFailuresText();
    void tilePushesTheSessionOverTheCurrentPages();
};

void SessionsScreenTest::groupsUpcomingByStartAndHistoryInTheRepositoryOrder()
{
    ListScope scope(MockFixtures::menteeId(), MockFixtures::withSessionsInEachStatus(kNow));
    auto list = loadedList();

    QCOMPARE(list->view()->status(), QStringLiteral("data"));
    // The three upcoming and three finished sessions together.
    QCOMPARE(list->total(), 6);
    // In progress started 10 minutes ago, confirmed starts in 2 days, pending in 3.
    QCOMPARE(idsOf(list->upcoming()),
        QStringList({ idFor(SessionStatus::inProgress), idFor(SessionStatus::confirmed),
            idFor(SessionStatus::pending) }));
    QCOMPARE(list->upcomingCount(), 3);
    // The backend lists the newest request first.
    QCOMPARE(idsOf(list->history()),
        QStringList({ idFor(SessionStatus::completed), idFor(SessionStatus::cancelled),
            idFor(SessionStatus::noShow) }));
    QCOMPARE(list->historyCount(), 3);
    // Without a filter this list stays empty instead of repeating all six sessions; the two groups
    // hold them.
    QVERIFY(list->filtered()->isEmpty());
    QCOMPARE(list->filteredCount(), 0);
}

void SessionsScreenTest::upcomingSortsByStartElseCreationElseEpoch_data()
{
    QTest::addColumn<QList<SessionView>>("sessions");
    QTest::addColumn<QStringList>("expected");

    const Instant later = kNow.addDays(3);
    // "untimed" sorts by its creation at 08:30 on 6 January, ahead of the start on 9 January.
    // "later" was created on 28 December, so it would come first if creation time outranked a
    // known start. The input is in the opposite order to the result, so leaving it unsorted fails
    // too.
    QTest::newRow("request without a start sorts by its creation time")
        << QList<SessionView> { viewOf("later", SessionStatus::confirmed, later, kNow.addDays(-9)),
               viewOf("untimed", SessionStatus::pending, std::nullopt, kNow.addHours(-1)) }
        << QStringList({ "untimed", "later" });
    // "bare" has neither time and sorts as the epoch, in 1970, which puts it ahead of a start in
    // 2026.
    QTest::newRow("without start or creation time it comes first")
        << QList<SessionView> { viewOf("dated", SessionStatus::pending, later, std::nullopt),
               viewOf("bare", SessionStatus::pending, std::nullopt, std::nullopt) }
        << QStringList({ "bare", "dated" });
    // All four share the same start and creation time, so status alone decides which one stays.
    QTest::newRow("finished sessions are left out")
        << QList<SessionView> { viewOf("done", SessionStatus::completed, kNow, kNow),
               viewOf("missed", SessionStatus::noShow, kNow, kNow),
               viewOf("off", SessionStatus::cancelled, kNow, kNow),
               viewOf("live", SessionStatus::inProgress, kNow, kNow) }
        << QStringList({ "live" });
}

// Calls the grouping directly on the class with hand-made views, so no ListScope, load or router
// is needed.
void SessionsScreenTest::upcomingSortsByStartElseCreationElseEpoch()
{
    QFETCH(QList<SessionView>, sessions);
    QFETCH(QStringList, expected);
    QCOMPARE(idsOf(SessionsScreenState::upcomingOf(sessions)), expected);
}

void SessionsScreenTest::withNothingUpcomingEveryoneIsHistory()
{
    FixtureSet data = MockFixtures::withSessionsInEachStatus(kNow);
    // Removes the three statuses that count as upcoming, leaving completed, cancelled and no-show.
    // A new status that counts as upcoming would have to be added here.
    data.sessions.removeIf([](const Session &s) {
        return s.status == SessionStatus::pending || s.status == SessionStatus::confirmed
            || s.status == SessionStatus::inProgress;
    });
    ListScope scope(MockFixtures::menteeId(), data);
    auto list = loadedList();

    QCOMPARE(list->upcomingCount(), 0);
    QVERIFY(list->upcoming()->isEmpty());
    QCOMPARE(list->historyCount(), 3);
}

void SessionsScreenTest::countsEachStatusAndTheChipCountsAddUpToAll()
{
    FixtureSet data = MockFixtures::withSessionsInEachStatus(kNow);
    // A second completed session makes one count differ from the others: "Completed" becomes 2 and
    // "All" 7, so counts mixed up between statuses would show.
    data.sessions.append(
        MockFixtures::session(QStringLiteral("c9000000-7000-4000-8000-000000000101"),
            SessionStatus::completed, kNow.addDays(-9)));
    ListScope scope(MockFixtures::mentorId(), data);
    auto list = loadedList();

    QCOMPARE(chipTexts(*list),
        QStringList({ "All  7", "Pending  1", "Confirmed  1", "In progress  1", "Completed  2",
            "Cancelled  1", "No-show  1" }));
    // Adds up 1 + 1 + 1 + 2 + 1 + 1 = 7. Going through enumValues() brings in a status added later
    // without a change here.
    int sum = 0;
    for (const SessionStatus status : enumValues<SessionStatus>())
        sum += list->countOf(status);
    QCOMPARE(sum, list->total());

    // Joins label, icon and count into one string per row, so a single comparison covers the row
    // order and which icon and count belong to which label.
    QStringList rows;
    const QVariantList labels = roleValues(*list->statusRows(), "label");
    const QVariantList icons = roleValues(*list->statusRows(), "iconName");
    const QVariantList counts = roleValues(*list->statusRows(), "count");
    for (qsizetype i = 0; i < labels.size(); ++i)
        rows.append(labels.at(i).toString() + "|" + icons.at(i).toString() + "|"
            + QString::number(counts.at(i).toInt()));
    QCOMPARE(rows,
        QStringList(
            { "Pending|hourglass_top|1", "Confirmed|event_available|1", "In progress|videocam|1",
                "Completed|task_alt|2", "Cancelled|event_busy|1", "No-show|person_off|1" }));
}

void SessionsScreenTest::chipNarrowsToOneStatusAndKeepsItWhenChosenAgain()
{
    ListScope scope(MockFixtures::menteeId(), MockFixtures::withSessionsInEachStatus(kNow));
    auto list = loadedList();
    QCOMPARE(selectedChips(*list), QStringList { "All  6" });

    list->selectChip(QStringLiteral("confirmed"));
    QVERIFY(list->hasFilter());
    QCOMPARE(idsOf(list->filtered()), QStringList { idFor(SessionStatus::confirmed) });
    QCOMPARE(selectedChips(*list), QStringList { "Confirmed  1" });
    QCOMPARE(selectedRows(*list), QStringList { "Confirmed" });

    // Choosing the selected chip again keeps the filter, unlike a panel row, where toggleStatus()
    // clears it.
    list->selectChip(QStringLiteral("confirmed"));
    QCOMPARE(list->filterName(), QStringLiteral("confirmed"));

    // An empty name is how the "All" chip clears the filter.
    list->selectChip(QString());
    QVERIFY(!list->hasFilter());
    QCOMPARE(selectedChips(*list), QStringList { "All  6" });
    QVERIFY(selectedRows(*list).isEmpty());
}

void SessionsScreenTest::panelRowTogglesTheFilter()
{
    ListScope scope(MockFixtures::menteeId(), MockFixtures::withSessionsInEachStatus(kNow));
    auto list = loadedList();

    list->toggleStatus(QStringLiteral("noShow"));
    QCOMPARE(idsOf(list->filtered()), QStringList { idFor(SessionStatus::noShow) });
    QCOMPARE(selectedRows(*list), QStringList { "No-show" });
    // Toggling a different status moves the filter there in one step; only toggling the status
    // already selected clears it.
    list->toggleStatus(QStringLiteral("completed"));
    QCOMPARE(selectedRows(*list), QStringList { "Completed" });
    list->toggleStatus(QStringLiteral("completed"));
    QVERIFY(!list->hasFilter());
    QVERIFY(selectedRows(*list).isEmpty());
}

void SessionsScreenTest::filterWithoutSessionsNamesTheStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("icon");

    // The title puts the status in lower case, which gives "No no-show sessions", and the icon is
    // the one the panel row for that status uses.
    QTest::newRow("confirmed") << "confirmed"
                               << "No confirmed sessions"
                               << "event_available";
    QTest::newRow("in progress") << "inProgress"
                                 << "No in progress sessions"
                                 << "videocam";
    QTest::newRow("no-show") << "noShow"
                             << "No no-show sessions"
                             << "person_off";
}

void SessionsScreenTest::filterWithoutSessionsNamesTheStatus()
{
    QFETCH(QString, status);
    QFETCH(QString, title);
    QFETCH(QString, icon);
    FixtureSet data = MockFixtures::people();
    // One pending session keeps the list from being empty as a whole. With people() alone the
    // view's status would be "empty", and the filter's own empty text would not be what is tested.
    data.sessions.append(MockFixtures::session(
        idFor(SessionStatus::pending), SessionStatus::pending, kNow.addDays(3)));
    ListScope scope(MockFixtures::menteeId(), data);
    auto list = loadedList();

    list->selectChip(status);
    QVERIFY(list->filtered()->isEmpty());
    QCOMPARE(list->filterEmptyTitle(), title);
    QCOMPARE(list->filterIcon(), icon);
    // The pending session was only hidden by the filter, so it is back among the upcoming ones
    // without a reload.
    list->showAll();
    QVERIFY(!list->hasFilter());
    QCOMPARE(list->upcomingCount(), 1);
}

void SessionsScreenTest::reloadKeepsTheFilter()
{
    ListScope scope(MockFixtures::menteeId(), MockFixtures::withSessionsInEachStatus(kNow));
    auto list = loadedList();
    list->selectChip(QStringLiteral("pending"));
    // Changes the backend's data behind the list, which learns of it only at the next doReload().
    scope.repository->data().sessions.append(
        MockFixtures::session(QStringLiteral("c9000000-7000-4000-8000-000000000102"),
            SessionStatus::pending, kNow.addDays(6), MockFixtures::otherMentorId()));

    runTask(list->view()->doReload());

    QCOMPARE(list->filterName(), QStringLiteral("pending"));
    QCOMPARE(list->filteredCount(), 2);
    // The chip is still selected and its text has the new count, so the reload refreshed the chips
    // without dropping the choice.
    QCOMPARE(selectedChips(*list), QStringList { "Pending  2" });
}

void SessionsScreenTest::reloadChangesTheListsRowByRow()
{
    ListScope scope(MockFixtures::menteeId(), MockFixtures::withSessionsInEachStatus(kNow));
    auto list = loadedList();
    // The pointer and the spies are taken after the first load, so the counts cover the reload
    // alone. This relies on the reload updating the same model object rather than replacing it.
    SessionModel *upcoming = list->upcoming();
    QSignalSpy reset(upcoming, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(upcoming, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(upcoming, &QAbstractItemModel::rowsRemoved);
    const QString added = QStringLiteral("c9000000-7000-4000-8000-000000000103");
    // Starts before every other upcoming session: the first row.
    scope.repository->data().sessions.append(MockFixtures::session(
        added, SessionStatus::confirmed, kNow.addMinutes(-20), MockFixtures::otherMentorId()));

    runTask(list->view()->doReload());

    QCOMPARE(idsOf(upcoming),
        QStringList({ added, idFor(SessionStatus::inProgress), idFor(SessionStatus::confirmed),
            idFor(SessionStatus::pending) }));
    // A reset would make an attached view rebuild its rows and could lose its scroll position, so
    // the one new session must arrive as a single insertion.
    QCOMPARE(reset.count(), 0);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(inserted.count(), 1);
    // The arguments of rowsInserted are parent, first and last, so index 1 is the first new row.
    // The session started at 09:10, ahead of the one in progress since 09:20, hence row 0.
    QCOMPARE(inserted.first().at(1).toInt(), 0);
    // The row's view is the session a tile shows.
    const QVariant first = roleValues(*upcoming, "view").first();
    // The row that was first before the reload is in progress, so a confirmed status shows that
    // the view moved along with the id.
    QCOMPARE(first.value<SessionItem>().view.session.status, SessionStatus::confirmed);
    QCOMPARE(first.value<SessionItem>().id(), added);
}

void SessionsScreenTest::emptyListOffersTheNextStepByRole_data()
{
    QTest::addColumn<QString>("personId");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("location");

    QTest::newRow("mentee") << MockFixtures::menteeId()
                            << "When you request a session with a mentor it appears here, along "
                               "with its status."
                            << "Find a mentor"
                            << "explore"
                            << "/mentors";
    QTest::newRow("mentor") << MockFixtures::mentorId()
                            << "Requests from mentees appear here. Keep your availability up to "
                               "date so they can find a time."
                            << "Set availability"
                            << "schedule"
                            << "/availability";
}

void SessionsScreenTest::emptyListOffersTheNextStepByRole()
{
    QFETCH(QString, personId);
    QFETCH(QString, message);
    QFETCH(QString, label);
    QFETCH(QString, icon);
    QFETCH(QString, location);
    ListScope scope(personId, MockFixtures::people());
    auto list = loadedList();

    QCOMPARE(list->view()->status(), QStringLiteral("empty"));
    QCOMPARE(list->emptyMessage(), message);
    QCOMPARE(list->emptyActionLabel(), label);
    QCOMPARE(list->emptyActionIcon(), icon);
    // The button replaces the list instead of opening a page above it: the new location is on top
    // and "/sessions" is gone from the shell's pages.
    list->emptyAction();
    QCOMPARE(scope.router->location(), location);
    QCOMPARE(shellLocations(*scope.router).last(), location);
    QVERIFY(!shellLocations(*scope.router).contains(QStringLiteral("/sessions")));
}

void SessionsScreenTest::failedLoadShowsTheFailuresText()
{
    // The backend holds a full set of sessions, so a total of 0 below comes from the failed load
    // and not from missing data.
    ListScope scope(MockFixtures::menteeId(), MockFixtures::withSessionsInEachStatus(kNow),
        MockScenario::error);
    auto list = loadedList();

    QCOMPARE(list->view()->status(), QStringLiteral("error"));
    QVERIFY(!list->view()->errorText().isEmpty());
    QCOMPARE(list->total(), 0);
}

void SessionsScreenTest::tilePushesTheSessionOverTheCurrentPages()
{
    ListScope scope(MockFixtures::menteeId(), MockFixtures::withSessionsInEachStatus(kNow));
    auto list = loadedList();
    QCOMPARE(shellLocations(*scope.router), QStringList { "/sessions" });

    list->open(idFor(SessionStatus::confirmed));
    QCOMPARE(scope.router->location(), "/sessions/" + idFor(SessionStatus::confirmed));
    QCOMPARE(shellLocations(*scope.router),
        QStringList({ "/sessions", "/sessions/" + idFor(SessionStatus::confirmed) }));

    // Opened from a page above the list, the session still goes on top instead of replacing.
    scope.router->pop();
    // Popping the first session leaves "/sessions", so the stack is the list and the notifications
    // page before the second open() adds a third entry.
    scope.router->push(QStringLiteral("/notifications"));
    list->open(idFor(SessionStatus::pending));
    QCOMPARE(shellLocations(*scope.router),
        QStringList(
            { "/sessions", "/notifications", "/sessions/" + idFor(SessionStatus::pending) }));
}

// Runs on a QCoreApplication, with no window system needed. Code under test here must therefore
// not depend on a QGuiApplication.
QTEST_GUILESS_MAIN(SessionsScreenTest)
#include "tst_sessions_screen.moc"
