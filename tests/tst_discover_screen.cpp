// The mentor discovery page's state without a window, over the demo backend: what each
// search asks for, the count line and paging, the debounced search box, the route's interest
// area, the empty and error states, the compact row's area chips and where a card leads.
#include "failures.h"
#include "screens/mentee/discover_screen.h"
#include "support/discovery_fixtures.h"
#include "support/model_roles.h"

#include <QTest>
#include <memory>

namespace {

using Search = DiscoveryRepository::Search;

// A page state started as QML starts it, its first page loaded.
std::unique_ptr<DiscoverScreenState> started(const QString &domain = QString())
{
    // The area is set before start(), so it is already part of the first search instead of causing
    // a second one. view()->start() then loads page one; unless the repository has a delay or a
    // failure set, the results can be read as soon as this returns.
    auto state = std::make_unique<DiscoverScreenState>();
    state->setDomain(domain);
    state->start();
    state->view()->start();
    return state;
}

// The names come in row order, so comparing the whole list also checks how the results are sorted.
QStringList names(const DiscoverScreenState &state)
{
    return roleTexts(*state.mentors(), "name");
}

// The card's roles by name, as its delegate reads them.
QVariantMap cardNamed(const DiscoverScreenState &state, const QString &name)
{
    const MentorModel &model = *state.mentors();
    const QHash<int, QByteArray> roles = model.roleNames();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        // A name that is not on the loaded page ends in the empty map below, where texts read as
        // empty and flags as false. A check for a false flag therefore needs a check of some text
        // beside it.
        if (model.data(index, MentorModel::NameRole).toString() != name) continue;
        QVariantMap card;
        for (auto it = roles.cbegin(); it != roles.cend(); ++it)
            card.insert(QString::fromLatin1(it.value()), model.data(index, it.key()));
        return card;
    }
    return {};
}

QString describe(const Search &search)
{
    // The flag prints as 0 or 1 and the area ids are joined by commas: no area and the search
    // "sip" on page 1 give [] open=0 page=1 "sip". The search text is filled in last, so a "%1"
    // typed in it would stay as it is.
    return QStringLiteral("[%1] open=%2 page=%3 \"%4\"")
        .arg(search.domainIds.join(QLatin1Char(',')))
        .arg(search.onlyOpen)
        .arg(search.page)
        .arg(search.search);
}

QString lastSearch(const DiscoveryScope &scope)
{
    // last() must not be called on an empty list. Before the first search this gives an empty
    // text, which fails the comparison in the test instead.
    return scope.repository->searches.isEmpty() ? QString()
                                                : describe(scope.repository->searches.last());
}

} // namespace

// Each test builds its own DiscoveryScope and then a page state, so the recorded searches count
// from zero and the first of them is the load made by started(). The state is given no argument,
// yet its searches land in the scope's repository, so the scope has to exist before it. Being
// declared first, the scope also outlives the state. The search box's wait passes when a test
// advances scope.clock.
class DiscoverScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstPageAsksForEveryMentorOnPageOne();
    void cardsSayWhoTheMentorIsAndTheirOpenSlots();
    void countLineAndPaging_data();
    void countLineAndPaging();
    void nextAndPreviousAskForTheNeighbouringPage();
    void chosenAreasAreSentSortedAndKeptInTheOrderChosen();
    void choosingAnAreaOnALaterPageLoadsPageOne();
    void switchFiltersAndReturnsToPageOne();
    void countLineBelongsToTheListShown();
    void searchWaitsForAPauseAndIsTrimmed();
    void typingAgainRestartsTheWait();
    void unchangedSearchOnPageOneLoadsNothing();
    void routeAreaStartsChosen();
    void newRouteAreaReplacesTheChoiceButKeepsSearchAndSwitch();
    void routeWithoutAreaChangesNothing();
    void emptyResults_data();
    void emptyResults();
    void clearResetsSearchAreasSwitchAndPage();
    void failedSearchShowsTheErrorAndRetryAsksAgain();
    void compactRowNamesOnlyChosenAreasItKnows();
    void failedAreaNamesLeaveTheRowWithoutAreaChips();
    void cardPushesTheMentorsProfileOverTheList();
    void filterSheetOpensTitled();
};

void DiscoverScreenTest::firstPageAsksForEveryMentorOnPageOne()
{
    DiscoveryScope scope;
    auto state = started();

    // Setting the area, starting the state and starting its view add up to one search, not one for
    // each call.
    QCOMPARE(scope.repository->searches.size(), 1);
    QCOMPARE(lastSearch(scope), QStringLiteral("[] open=0 page=1 \"\""));
    QCOMPARE(state->view()->status(), QStringLiteral("data"));
    // The fixtures hold Thandi first, but the list is in name order, so Sipho leads.
    QCOMPARE(names(*state), QStringList({ "Sipho Dlamini", "Thandi Mokoena" }));
    QCOMPARE(state->countLine(), QStringLiteral("2 mentors available"));
    QVERIFY(!state->showPagination());
    QVERIFY(!state->filtered());
    QCOMPARE(state->interestsLabel(), QStringLiteral("Interests"));
    // The interest areas are asked for once, for the chips of the compact row.
    QCOMPARE(scope.repository->domainReads, 1);
    // A second start() on a running state must not read the areas again.
    state->start();
    QCOMPARE(scope.repository->domainReads, 1);
}

void DiscoverScreenTest::cardsSayWhoTheMentorIsAndTheirOpenSlots()
{
    FixtureSet data = DiscoveryFixtures::mentors();
    // profiles[0] is Thandi, whose id is MockFixtures::mentorId(). Her fields are filled before
    // the scope is built from the data, so the first load already shows them.
    data.profiles[0].jobTitle = QStringLiteral("Data Engineer");
    data.profiles[0].company = QStringLiteral("Ukhozi Software");
    data.profiles[0].bio = QStringLiteral("I help with SQL.");
    DiscoveryScope scope(data);
    auto state = started();

    const QVariantMap thandi = cardNamed(*state, QStringLiteral("Thandi Mokoena"));
    QCOMPARE(thandi.value("mentorId").toString(), MockFixtures::mentorId());
    QCOMPARE(
        thandi.value("roleLine").toString(), QStringLiteral("Data Engineer at Ukhozi Software"));
    QCOMPARE(thandi.value("bio").toString(), QStringLiteral("I help with SQL."));
    QCOMPARE(thandi.value("slotsText").toString(), QStringLiteral("1 open slot this week"));
    QVERIFY(thandi.value("hasOpenSlots").toBool());
    QCOMPARE(thandi.value("accessibleLabel").toString(), QStringLiteral("View Thandi Mokoena"));
    // The areas reach the card as a model inside a variant, not as a list of names, so the pointer
    // is taken out before its rows are read.
    QCOMPARE(roleTexts(*thandi.value("domains").value<DomainModel *>(), "name").first(),
        QStringLiteral("Data Science"));
    QVERIFY(thandi.value("hasDomains").toBool());
    // With no average to show, the role gives an invalid variant rather than 0, which a card could
    // not tell from a real value.
    QVERIFY(!thandi.value("average").isValid());

    const QVariantMap sipho = cardNamed(*state, QStringLiteral("Sipho Dlamini"));
    // The text is checked before the flag, because a card that was not found would also read as
    // having no open slots.
    QCOMPARE(sipho.value("slotsText").toString(), QStringLiteral("No open slots this week"));
    QVERIFY(!sipho.value("hasOpenSlots").toBool());

    // The fixture mentors have one open slot or none, so the plural is checked on the static
    // function itself.
    QCOMPARE(DiscoverScreenState::slotsText(2), QStringLiteral("2 open slots this week"));
}

void DiscoverScreenTest::countLineAndPaging_data()
{
    QTest::addColumn<int>("extraMentors");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("countLine");
    QTest::addColumn<bool>("pagination");
    QTest::addColumn<QString>("pageLabel");
    QTest::addColumn<bool>("canGoBack");
    QTest::addColumn<bool>("canGoOn");

    // The total is the two fixture mentors plus the extra ones: 10 + 2 = 12 fills one page of 12
    // exactly, so neither the page part of the line nor the paging appears.
    QTest::newRow("12 in all: one page")
        << 10 << "" << 1 << "12 mentors available" << false << "Page 1 of 1" << false << false;
    // One mentor more makes 13, which needs a second page for a single card.
    QTest::newRow("13 in all: two pages") << 11 << "" << 1 << "13 mentors available, page 1 of 2"
                                          << true << "Page 1 of 2" << false << true;
    QTest::newRow("last page") << 11 << "" << 2 << "13 mentors available, page 2 of 2" << true
                               << "Page 2 of 2" << true << false;
    // A search text changes the wording from "available" to "match", and a single result takes the
    // singular noun.
    QTest::newRow("one match") << 0 << "thandi" << 1 << "1 mentor match" << false << "Page 1 of 1"
                               << false << false;
    // "mentor" is found in the 30 extra names but not in Sipho's or Thandi's, so the total is 30
    // and not 32. That makes pages of 12, 12 and 6, and the middle one can go both ways.
    QTest::newRow("matches over three pages")
        << 30 << "mentor" << 2 << "30 mentors match, page 2 of 3" << true << "Page 2 of 3" << true
        << true;
}

void DiscoverScreenTest::countLineAndPaging()
{
    QFETCH(int, extraMentors);
    QFETCH(QString, search);
    QFETCH(int, page);
    DiscoveryScope scope(DiscoveryFixtures::withExtraMentors(extraMentors));
    auto state = started();
    // The search comes before the page change, because applying it returns the list to page one.
    // The clock moves by the whole delay, so the search has run by the time searchText() is
    // compared.
    if (!search.isEmpty()) {
        state->setFieldText(search);
        scope.clock.advanceMillis(DiscoverScreenState::kSearchDelayMs);
        QCOMPARE(state->searchText(), search);
    }
    if (page != 1) state->goToPage(page);

    QCOMPARE(scope.repository->searches.last().page, page);
    QTEST(state->countLine(), "countLine");
    QTEST(state->showPagination(), "pagination");
    QTEST(state->pageLabel(), "pageLabel");
    QTEST(state->canGoBack(), "canGoBack");
    QTEST(state->canGoOn(), "canGoOn");
    // A page holds 12 cards, or what is left on the last one. For 13 mentors on page 2 that is
    // min(12, 13 - 12) = 1; for 30 matches on page 2 it is min(12, 30 - 12) = 12.
    QCOMPARE(state->mentors()->rowCount(), qMin(12, state->results()->total - (page - 1) * 12));
}

void DiscoverScreenTest::nextAndPreviousAskForTheNeighbouringPage()
{
    // With the two fixture mentors this makes 32, in pages of 12, 12 and 8.
    DiscoveryScope scope(DiscoveryFixtures::withExtraMentors(30));
    auto state = started();

    state->nextPage();
    QCOMPARE(lastSearch(scope), QStringLiteral("[] open=0 page=2 \"\""));
    state->nextPage();
    QCOMPARE(state->pageLabel(), QStringLiteral("Page 3 of 3"));
    QVERIFY(!state->canGoOn());
    state->nextPage(); // nothing beyond the last page
    // The three are the first load and two page changes; the third nextPage() stopped before it
    // reached the repository.
    QCOMPARE(scope.repository->searches.size(), 3);
    state->previousPage();
    QCOMPARE(lastSearch(scope), QStringLiteral("[] open=0 page=2 \"\""));
    // Page 2 starts at the 13th name. The extra mentors sort before Sipho and Thandi, so that is
    // Mentor 13.
    QCOMPARE(names(*state).first(), QStringLiteral("Mentor 13"));
}

void DiscoverScreenTest::chosenAreasAreSentSortedAndKeptInTheOrderChosen()
{
    DiscoveryScope scope;
    auto state = started();

    state->setDomains({ DiscoveryFixtures::designId(), DiscoveryFixtures::dataId() });
    // Chosen as design then data, the ids are sent as data then design. Sorting makes the request
    // the same whichever area was chosen first.
    QCOMPARE(scope.repository->searches.last().domainIds,
        QStringList({ DiscoveryFixtures::dataId(), DiscoveryFixtures::designId() }));
    // The state itself keeps the order of choosing, which the chips of the compact row follow.
    QCOMPARE(state->domainIds(),
        QStringList({ DiscoveryFixtures::designId(), DiscoveryFixtures::dataId() }));
    QCOMPARE(state->interestsLabel(), QStringLiteral("Interests (2)"));
    // Thandi has the data area and Sipho the design one, and neither has both. Two matches
    // therefore mean that one of the chosen areas is enough.
    QCOMPARE(state->countLine(), QStringLiteral("2 mentors match"));

    state->removeDomain(DiscoveryFixtures::designId());
    QCOMPARE(lastSearch(scope),
        QStringLiteral("[%1] open=0 page=1 \"\"").arg(DiscoveryFixtures::dataId()));
    QCOMPARE(names(*state), QStringList({ "Thandi Mokoena" }));
    QCOMPARE(state->countLine(), QStringLiteral("1 mentor match"));
}

void DiscoverScreenTest::choosingAnAreaOnALaterPageLoadsPageOne()
{
    DiscoveryScope scope(DiscoveryFixtures::withExtraMentors(30));
    auto state = started();
    // The filtered list below has three pages as well, so landing on page one shows a real reset
    // and not a page number cut down to fit.
    state->goToPage(3);
    QCOMPARE(state->page(), 3);

    state->setDomains({ DiscoveryFixtures::dataId() });
    QCOMPARE(state->page(), 1);
    QCOMPARE(lastSearch(scope),
        QStringLiteral("[%1] open=0 page=1 \"\"").arg(DiscoveryFixtures::dataId()));
    // The 30 extra mentors have the data area as Thandi does: 30 + 1 = 31, which takes 3 pages of
    // 12.
    QCOMPARE(state->countLine(), QStringLiteral("31 mentors match, page 1 of 3"));
}

void DiscoverScreenTest::switchFiltersAndReturnsToPageOne()
{
    DiscoveryScope scope(DiscoveryFixtures::withExtraMentors(20));
    auto state = started();
    // Leaving page one first is what gives the page=1 in the next search its meaning.
    state->goToPage(2);

    state->setOnlyOpen(true);
    QCOMPARE(lastSearch(scope), QStringLiteral("[] open=1 page=1 \"\""));
    // Only the main mentor has a weekly time in the next seven days.
    QCOMPARE(names(*state), QStringList({ "Thandi Mokoena" }));
    QCOMPARE(state->countLine(), QStringLiteral("1 mentor match"));
    // The switch counts as a filter on its own, without an area or a search text.
    QVERIFY(state->filtered());
}

void DiscoverScreenTest::countLineBelongsToTheListShown()
{
    DiscoveryScope scope(DiscoveryFixtures::withExtraMentors(20));
    auto state = started();
    QCOMPARE(state->countLine(), QStringLiteral("22 mentors available, page 1 of 2"));
    // The delay is set after the first load, so that one is complete and the searches from here on
    // take 300 ms.
    scope.repository->mentorsDelay = std::chrono::milliseconds(300);

    // While the filtered list is on its way, the line still speaks of the list shown.
    state->setDomains({ DiscoveryFixtures::dataId() });
    // The flag changes at once, so the line cannot be built from it: it would read "22 mentors
    // match" over a list that is not filtered yet.
    QVERIFY(state->filtered());
    QCOMPARE(state->countLine(), QStringLiteral("22 mentors available, page 1 of 2"));
    // The 20 extra mentors and Thandi make 21. QTRY_COMPARE keeps the event loop running until the
    // delayed result arrives.
    QTRY_COMPARE(state->countLine(), QStringLiteral("21 mentors match, page 1 of 2"));

    // The same in the other direction: the filters are gone at once, but the list shown is still
    // the filtered one.
    state->clear();
    QVERIFY(!state->filtered());
    QCOMPARE(state->countLine(), QStringLiteral("21 mentors match, page 1 of 2"));
    QTRY_COMPARE(state->countLine(), QStringLiteral("22 mentors available, page 1 of 2"));
}

void DiscoverScreenTest::searchWaitsForAPauseAndIsTrimmed()
{
    DiscoveryScope scope(DiscoveryFixtures::withExtraMentors(20));
    auto state = started();
    state->goToPage(2);
    const int before = scope.repository->searches.size();

    state->setFieldText(QStringLiteral("  thandi  "));
    // One millisecond short of the delay nothing may have been sent. The single millisecond added
    // below then finds the exact edge.
    scope.clock.advanceMillis(DiscoverScreenState::kSearchDelayMs - 1);
    QCOMPARE(scope.repository->searches.size(), before);
    QCOMPARE(state->searchText(), QString());

    scope.clock.advanceMillis(1);
    QCOMPARE(scope.repository->searches.size(), before + 1);
    QCOMPARE(lastSearch(scope), QStringLiteral("[] open=0 page=1 \"thandi\""));
    // Trimming applies to searchText() and the request, not to the field. Changing the field under
    // the user's hands would swallow the space typed before a next word.
    QCOMPARE(state->fieldText(), QStringLiteral("  thandi  "));
    QCOMPARE(names(*state), QStringList({ "Thandi Mokoena" }));
}

void DiscoverScreenTest::typingAgainRestartsTheWait()
{
    DiscoveryScope scope;
    auto state = started();

    state->setFieldText(QStringLiteral("tha"));
    // This step has to be shorter than kSearchDelayMs, or the search for "tha" would run here.
    scope.clock.advanceMillis(250);
    state->setFieldText(QStringLiteral("sip"));
    scope.clock.advanceMillis(DiscoverScreenState::kSearchDelayMs - 1);
    // Past the pause after the first key, but not after the last one: nothing searched yet.
    QCOMPARE(scope.repository->searches.size(), 1);

    scope.clock.advanceMillis(1);
    // The two are the first load and "sip"; "tha" was replaced before its wait was over.
    QCOMPARE(scope.repository->searches.size(), 2);
    QCOMPARE(lastSearch(scope), QStringLiteral("[] open=0 page=1 \"sip\""));
    // The wait ended with its search: nothing more comes of it.
    scope.clock.advanceMillis(10 * DiscoverScreenState::kSearchDelayMs);
    QCOMPARE(scope.repository->searches.size(), 2);
}

void DiscoverScreenTest::unchangedSearchOnPageOneLoadsNothing()
{
    DiscoveryScope scope;
    auto state = started();
    state->setFieldText(QStringLiteral("sipho"));
    scope.clock.advanceMillis(DiscoverScreenState::kSearchDelayMs);
    QCOMPARE(scope.repository->searches.size(), 2);

    // Trimmed, this equals the search already in force, and the list is on page one, so there is
    // nothing new to ask for.
    state->setFieldText(QStringLiteral(" sipho "));
    scope.clock.advanceMillis(DiscoverScreenState::kSearchDelayMs);
    QCOMPARE(state->searchText(), QStringLiteral("sipho"));
    QCOMPARE(scope.repository->searches.size(), 2);
}

void DiscoverScreenTest::routeAreaStartsChosen()
{
    DiscoveryScope scope;
    auto state = started(DiscoveryFixtures::dataId());

    QCOMPARE(state->domainIds(), QStringList({ DiscoveryFixtures::dataId() }));
    QCOMPARE(state->interestsLabel(), QStringLiteral("Interests (1)"));
    QCOMPARE(state->page(), 1);
    // A single search shows that the area was in place before loading, with no unfiltered list
    // fetched first.
    QCOMPARE(scope.repository->searches.size(), 1);
    QCOMPARE(lastSearch(scope),
        QStringLiteral("[%1] open=0 page=1 \"\"").arg(DiscoveryFixtures::dataId()));
    QCOMPARE(names(*state), QStringList({ "Thandi Mokoena" }));
}

void DiscoverScreenTest::newRouteAreaReplacesTheChoiceButKeepsSearchAndSwitch()
{
    DiscoveryScope scope(DiscoveryFixtures::withExtraMentors(20));
    auto state = started(DiscoveryFixtures::dataId());
    state->setOnlyOpen(true);
    state->setFieldText(QStringLiteral("o"));
    scope.clock.advanceMillis(DiscoverScreenState::kSearchDelayMs);
    QCOMPARE(state->searchText(), QStringLiteral("o"));
    state->setDomains({ DiscoveryFixtures::dataId(), DiscoveryFixtures::financeId() });
    // The switch goes off before the page change, because with it on Thandi is the one match and
    // there is no page 2. With it off, the 20 extra mentors and Thandi match both the data area
    // and the "o", and 21 or more fill a second page.
    state->setOnlyOpen(false);
    state->goToPage(2);

    // A route area that arrives after start() loads by itself. It replaces both chosen areas and
    // returns to page one, but leaves the search text alone.
    state->setDomain(DiscoveryFixtures::designId());
    QCOMPARE(state->domainIds(), QStringList({ DiscoveryFixtures::designId() }));
    QCOMPARE(state->page(), 1);
    QCOMPARE(state->searchText(), QStringLiteral("o"));
    QCOMPARE(lastSearch(scope),
        QStringLiteral("[%1] open=0 page=1 \"o\"").arg(DiscoveryFixtures::designId()));
}

void DiscoverScreenTest::routeWithoutAreaChangesNothing()
{
    DiscoveryScope scope;
    auto state = started(DiscoveryFixtures::dataId());
    state->setDomains({ DiscoveryFixtures::designId() });
    const int before = scope.repository->searches.size();

    // A route without an area does not mean "no areas": the choice made on the page stands and
    // nothing is loaded.
    state->setDomain(QString());
    QCOMPARE(state->domainIds(), QStringList({ DiscoveryFixtures::designId() }));
    QCOMPARE(scope.repository->searches.size(), before);
}

void DiscoverScreenTest::emptyResults_data()
{
    QTest::addColumn<bool>("onlyOpen");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    // With no filter on there is nothing the user could loosen, so the text asks them to come
    // back.
    QTest::newRow("no filter")
        << false << "No mentors yet"
        << "Mentors appear here once Quorvane approves them. Check back soon.";
    // Both rows use the same data. The text goes by whether a filter is on, not by why the list
    // came back empty.
    QTest::newRow("only the switch")
        << true << "No mentors match"
        << "Try a different search, choose more interest areas, or include mentors without "
           "open slots.";
}

void DiscoverScreenTest::emptyResults()
{
    QFETCH(bool, onlyOpen);
    FixtureSet data = DiscoveryFixtures::mentors();
    // Nobody approved yet, and no weekly times.
    data.profiles[0].status = ProfileStatus::pending;
    // Both profiles have to be pending, since one approved mentor would be enough to fill the
    // unfiltered list.
    data.profiles[1].status = ProfileStatus::pending;
    DiscoveryScope scope(data);
    auto state = started();
    if (onlyOpen) state->setOnlyOpen(true);

    QVERIFY(state->noMentors());
    QCOMPARE(state->filtered(), onlyOpen);
    QTEST(state->emptyTitle(), "title");
    QTEST(state->emptyMessage(), "message");
    QVERIFY(!state->showPagination());
}

void DiscoverScreenTest::clearResetsSearchAreasSwitchAndPage()
{
    DiscoveryScope scope(DiscoveryFixtures::withExtraMentors(30));
    auto state = started(DiscoveryFixtures::dataId());
    state->setFieldText(QStringLiteral("mentor"));
    // "mentor" within the data area leaves the 30 extra mentors, enough for the page 2 asked for
    // below.
    scope.clock.advanceMillis(DiscoverScreenState::kSearchDelayMs);
    QCOMPARE(state->searchText(), QStringLiteral("mentor"));
    state->setOnlyOpen(true);
    state->setOnlyOpen(false);
    state->goToPage(2);
    state->setFieldText(QStringLiteral("mentor 1")); // still waiting when cleared

    // One call has to undo the applied search, the area and the page, and drop the text still
    // waiting in the field.
    state->clear();
    QCOMPARE(state->fieldText(), QString());
    QCOMPARE(state->searchText(), QString());
    QCOMPARE(state->domainIds(), QStringList());
    QVERIFY(!state->onlyOpen());
    QCOMPARE(state->page(), 1);
    QVERIFY(!state->filtered());
    QCOMPARE(lastSearch(scope), QStringLiteral("[] open=0 page=1 \"\""));
    // Counted after the load that clear() itself makes, so a late search would show as one more.
    const int after = scope.repository->searches.size();
    // The pending search went with the clear.
    scope.clock.advanceMillis(10 * DiscoverScreenState::kSearchDelayMs);
    QCOMPARE(scope.repository->searches.size(), after);
    QCOMPARE(state->countLine(), QStringLiteral("32 mentors available, page 1 of 3"));
}

void DiscoverScreenTest::failedSearchShowsTheErrorAndRetryAsksAgain()
{
    DiscoveryScope scope;
    // Set before started(), so the very first load meets the failure.
    scope.repository->mentorsFailure = std::make_exception_ptr(ConnectionFailure());
    auto state = started(DiscoveryFixtures::dataId());

    QCOMPARE(state->view()->status(), QStringLiteral("error"));
    QCOMPARE(state->view()->errorText(),
        QStringLiteral("We could not reach Tandrel. Check your connection and try again."));
    QVERIFY(!state->hasResults());

    // The failure stays in force until it is reset, so it has to go before the reload.
    scope.repository->mentorsFailure = nullptr;
    state->view()->reload();
    // A search that fails is recorded too: index 0 is the failed one and index 1 the retry. Both
    // describe the same request, so the retry keeps the area and the page.
    QCOMPARE(scope.repository->searches.size(), 2);
    QCOMPARE(describe(scope.repository->searches[1]), describe(scope.repository->searches[0]));
    QCOMPARE(state->view()->status(), QStringLiteral("data"));
    QCOMPARE(state->countLine(), QStringLiteral("1 mentor match"));
}

void DiscoverScreenTest::compactRowNamesOnlyChosenAreasItKnows()
{
    DiscoveryScope scope;
    auto state = started();
    const QString unknown = QStringLiteral("d9000000-0000-4000-7100-000000000009");

    // The unknown id stands between two known ones, so the chips must close the gap and still keep
    // the order chosen.
    state->setDomains({ DiscoveryFixtures::designId(), unknown, DiscoveryFixtures::dataId() });
    const QStringList chips = roleTexts(*state->chosenAreas(), "name");
    QCOMPARE(chips, QStringList({ "Design", "Data Science" }));
    // The unknown area still counts and still filters.
    QCOMPARE(state->interestsLabel(), QStringLiteral("Interests (3)"));
    QCOMPARE(scope.repository->searches.last().domainIds.size(), 3);
}

void DiscoverScreenTest::failedAreaNamesLeaveTheRowWithoutAreaChips()
{
    DiscoveryScope scope;
    // Just the area names fail here. The mentor search is a separate request, so the page still
    // reaches "data".
    scope.repository->domainsFailure = std::make_exception_ptr(RepositoryException("down"));
    auto state = started(DiscoveryFixtures::dataId());

    QVERIFY(state->chosenAreas()->isEmpty());
    // The number counts the chosen ids, which are there even without their names.
    QCOMPARE(state->interestsLabel(), QStringLiteral("Interests (1)"));
    QCOMPARE(state->view()->status(), QStringLiteral("data"));
}

void DiscoverScreenTest::cardPushesTheMentorsProfileOverTheList()
{
    DiscoveryScope scope;
    // The router stands on the list first, so the profile has a page beneath it.
    scope.router->go(QStringLiteral("/mentors"));
    auto state = started();

    state->openMentor(MockFixtures::mentorId());
    QCOMPARE(scope.router->location(), QStringLiteral("/mentors/") + MockFixtures::mentorId());
    // Both pages are in the stack, the list first, so closing the profile leads back to it.
    QCOMPARE(scope.shellPages(),
        QStringList({ QStringLiteral("DiscoverScreen /mentors"),
            QStringLiteral("MentorProfileScreen /mentors/") + MockFixtures::mentorId() }));
    QVERIFY(scope.router->canPop());
}

void DiscoverScreenTest::filterSheetOpensTitled()
{
    DiscoveryScope scope;
    auto state = started();

    state->openFilterSheet();
    // The state asks for the sheet through the scope's dialogs, which record the request, so the
    // title can be checked without a window.
    QCOMPARE(scope.dialogs.sheetRequests.size(), 1);
    QCOMPARE(scope.dialogs.sheetRequests.first().title, QStringLiteral("Filter mentors"));
}

// The guiless main makes a plain core application: no window system is needed, but there is an
// event loop, which the delayed searches rely on.
QTEST_GUILESS_MAIN(DiscoverScreenTest)
#include "tst_discover_screen.moc"
