// The mentor discovery page as a user meets it on the offscreen platform, over the demo
// backend: the cards, the count line and the side panel on a wide window, the chip row and
// the filter sheet on a narrow one, the search box, paging, the empty and error states, a
// card opening the profile, and the list coming back as it was after the profile is closed.
#include "failures.h"
#include "screens/mentee/discover_screen.h"
#include "support/discovery_fixtures.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// A statically linked QML plugin has to be imported by name; otherwise its types are not
// registered in the test program and its components cannot load.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

class DiscoverScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    std::unique_ptr<DiscoveryScope> m_scope;
    // Declared after m_scope and so destroyed before it: the loaded QML goes before the scope it
    // reads.
    QmlHarness m_qml;

    QQuickItem *show(FixtureSet data, const QString &domain = QString())
    {
        // The scope stays for the whole run, so a test swaps the data inside its repository. This
        // comes before the page is loaded, because the page searches as soon as it starts.
        m_scope->repository->data() = std::move(data);
        m_scope->repository->signInAs(MockFixtures::menteeId());
        // A null from either load makes the caller's QVERIFY(show(...)) stop the test.
        if (!m_qml.loadComponent(QStringLiteral("DialogLayer"))) return nullptr;
        return m_qml.loadComponent(
            QStringLiteral("DiscoverScreen"), { { QStringLiteral("domain"), domain } });
    }
    // Scrolls the page's main column until the item's centre is in the window.
    QQuickItem *inView(QQuickItem *item)
    {
        auto *column = m_qml.findByName(QStringLiteral("mainColumn"));
        if (!item || !column) return item;
        // The centre is measured from the top of the visible column, so adding contentY gives its
        // place in the content, and taking off half the height puts it in the middle. With a
        // column 800 high, contentY 100 and the centre at 900, the new contentY is 100 + 900 - 400
        // = 600, which brings the centre to 400.
        const qreal centre = item->mapToItem(column, QPointF(0, item->height() / 2)).y();
        const qreal contentY = column->property("contentY").toReal();
        // An item near the top would give a negative position, so the scroll stops at 0.
        column->setProperty("contentY", qMax<qreal>(0, contentY + centre - column->height() / 2));
        // The layout has to follow the new position before the caller clicks the item.
        m_qml.settle();
        return item;
    }
    QQuickItem *inPanel(const QString &text, const char *panel = "panelFilterControls")
    {
        // The search stays inside one set of controls, because an area name such as "Design" can
        // also stand in the chip row.
        return m_qml.findByText(text, m_qml.findByName(QString::fromLatin1(panel)));
    }
    bool shown(const QString &objectName)
    {
        // A missing item and a hidden one both count as not shown, so a check does not depend on
        // how the page leaves a part out.
        QQuickItem *item = m_qml.findByName(objectName);
        return item && item->isVisible();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Made before m_qml starts, so this is the scope the QML singleton meets first.
        m_scope = std::make_unique<DiscoveryScope>(DiscoveryFixtures::mentors(), true);
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    void init()
    {
        // The tests share one scope and one harness, so what an earlier one changed is put back
        // here: the window size, the failure, the recorded searches and the route. The mentor data
        // is not; each test sets its own.
        m_qml.resizeWindow(QSize(1280, 800));
        m_scope->repository->mentorsFailure = nullptr;
        m_scope->repository->searches.clear();
        m_scope->router->go(QStringLiteral("/mentors"));
    }
    void cleanup()
    {
        // This runs after each test, so a QML warning is charged to the test that raised it and
        // not to a later one.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void wideWindowShowsCardsAndTheFilterPanel();
    void narrowWindowShowsTheChipRowAndTheSheet();
    void routeAreaShowsAsChosen();
    void typedSearchIsAppliedAndClearedByTheCross();
    void nextPageLoadsTheSecondPage();
    void aNewPageStartsAtItsTop_data();
    void aNewPageStartsAtItsTop();
    void switchWithoutMatchesOffersToClearTheFilters();
    void failedLoadShowsOnlyTheErrorState();
    void cardOpensTheProfileAndTheListComesBackAsItWas();
};

void DiscoverScreenUiTest::wideWindowShowsCardsAndTheFilterPanel()
{
    QVERIFY(show(DiscoveryFixtures::mentors()));
    QVERIFY(m_qml.waitForText(QStringLiteral("2 mentors available")));
    QVERIFY(m_qml.findByText(QStringLiteral("Discover mentors")));
    QVERIFY(m_qml.findByText(QStringLiteral("Thandi Mokoena")));
    QVERIFY(m_qml.findByText(QStringLiteral("1 open slot this week")));
    QVERIFY(m_qml.findByText(QStringLiteral("No open slots this week")));
    QVERIFY(m_qml.findByText(QStringLiteral("Search by name or what they do")));
    QVERIFY(m_qml.findByText(QStringLiteral("Filters")));
    QVERIFY(m_qml.findByText(QStringLiteral("Has open slots this week")));
    QVERIFY(m_qml.findByText(QStringLiteral("Only mentors you can book in the next 7 days")));
    QVERIFY(m_qml.findByText(QStringLiteral("Show mentors in any of the areas you choose.")));
    // The area names come from a read of their own and may arrive after the mentors, so they are
    // waited for.
    QVERIFY(m_qml.waitForText(QStringLiteral("Finance")));
    QVERIFY(!shown(QStringLiteral("compactFilterRow")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Clear")));
    // Two mentors fit on one page of 12.
    QVERIFY(!shown(QStringLiteral("pagination")));

    // An area chip of the panel filters at once, and "Clear" appears.
    QVERIFY(m_qml.click(inPanel(QStringLiteral("Design"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("1 mentor match")));
    // Thandi does not have the design area, so the one match left is Sipho.
    QVERIFY(!m_qml.findByText(QStringLiteral("Thandi Mokoena")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Clear"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("2 mentors available")));
}

void DiscoverScreenUiTest::narrowWindowShowsTheChipRowAndTheSheet()
{
    // init() has set the wide size. The narrow one is set before the page loads, so the compact
    // layout is there from the start.
    m_qml.resizeWindow(QSize(390, 844));
    QVERIFY(show(DiscoveryFixtures::mentors()));
    QVERIFY(m_qml.waitForText(QStringLiteral("2 mentors available")));
    QVERIFY(shown(QStringLiteral("compactFilterRow")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Filters")));
    QVERIFY(m_qml.findByText(QStringLiteral("Open slots this week")));

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Interests"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Filter mentors")));
    // The title can be found while the sheet is still on its way in, so the clicks wait until it
    // reports itself open.
    QVERIFY(QmlHarness::waitUntil([&] {
        QObject *sheet = m_qml.findObject(QStringLiteral("adaptiveSheet"));
        return sheet && sheet->property("opened").toBool();
    }));
    QVERIFY(QmlHarness::waitUntil(
        [&] { return inPanel(QStringLiteral("Data Science"), "sheetFilterControls"); }));
    // Each change in the sheet applies behind it at once.
    QVERIFY(m_qml.click(inPanel(QStringLiteral("Data Science"), "sheetFilterControls")));
    QVERIFY(m_qml.waitForText(QStringLiteral("Interests (1)")));
    // The button just closes the sheet; the area was applied by the click on its chip.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Show mentors"))));
    // The sheet has to be gone before the row behind it is used.
    QVERIFY(QmlHarness::waitUntil([&] { return !m_qml.findByText("Filter mentors"); }));
    QVERIFY(m_qml.waitForText(QStringLiteral("1 mentor match")));

    // The chosen area stands in the row and can be removed there.
    QQuickItem *remove = m_qml.findByName(QStringLiteral("chipRemove"));
    QVERIFY(remove);
    QVERIFY(m_qml.click(remove));
    QVERIFY(m_qml.waitForText(QStringLiteral("2 mentors available")));
    // Once no area is chosen, the label loses its number as well.
    QVERIFY(m_qml.findByText(QStringLiteral("Interests")));
}

void DiscoverScreenUiTest::routeAreaShowsAsChosen()
{
    m_qml.resizeWindow(QSize(390, 844));
    QVERIFY(show(DiscoveryFixtures::mentors(), DiscoveryFixtures::designId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("1 mentor match")));
    QVERIFY(m_qml.findByText(QStringLiteral("Interests (1)")));
    QVERIFY(m_qml.waitForText(QStringLiteral("Design")));
    // init() emptied the recorded searches, so first() is this page's first load, and it already
    // carries the area from the route.
    QCOMPARE(m_scope->repository->searches.first().domainIds,
        QStringList { DiscoveryFixtures::designId() });
}

void DiscoverScreenUiTest::typedSearchIsAppliedAndClearedByTheCross()
{
    QVERIFY(show(DiscoveryFixtures::mentors()));
    QVERIFY(m_qml.waitForText(QStringLiteral("2 mentors available")));

    m_qml.typeText(QStringLiteral("sipho"), m_qml.findByName(QStringLiteral("mentorSearchField")));
    // The wait after typing runs on the scope's clock, so the test moves it by hand instead of
    // waiting.
    m_scope->clock.advanceMillis(DiscoverScreenState::kSearchDelayMs);
    QVERIFY(m_qml.waitForText(QStringLiteral("1 mentor match")));
    QCOMPARE(m_scope->repository->searches.last().search, QStringLiteral("sipho"));
    QVERIFY(!m_qml.findByText(QStringLiteral("Thandi Mokoena")));

    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("clearSearchButton"))));
    // Emptying the field is a change of its text like typing, so the clock is moved past the delay
    // again.
    m_scope->clock.advanceMillis(DiscoverScreenState::kSearchDelayMs);
    QVERIFY(m_qml.waitForText(QStringLiteral("2 mentors available")));
    // The full list alone would not show that the box itself was emptied, so its text is read too.
    QCOMPARE(m_qml.findByName(QStringLiteral("mentorSearchField"))->property("text").toString(),
        QString());
}

void DiscoverScreenUiTest::nextPageLoadsTheSecondPage()
{
    // 11 extra mentors and the two of the fixtures make 13, so page 2 holds one card: Thandi, the
    // last by name.
    QVERIFY(show(DiscoveryFixtures::withExtraMentors(11)));
    QVERIFY(m_qml.waitForText(QStringLiteral("13 mentors available, page 1 of 2")));
    QVERIFY(m_qml.findByText(QStringLiteral("Page 1 of 2")));
    QVERIFY(!m_qml.findByName(QStringLiteral("previousPage"))->isEnabled());

    // The button sits below twelve cards, outside the window at first, and has to be scrolled into
    // view before it can be clicked.
    QVERIFY(m_qml.click(inView(m_qml.findByText(QStringLiteral("Next")))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Page 2 of 2")));
    QVERIFY(m_qml.findByText(QStringLiteral("Thandi Mokoena")));
    // On the last page the two buttons have changed roles: "Next" is off and "Previous" is on.
    QVERIFY(!m_qml.findByName(QStringLiteral("nextPage"))->isEnabled());
    QVERIFY(m_qml.findByName(QStringLiteral("previousPage"))->isEnabled());
}

void DiscoverScreenUiTest::aNewPageStartsAtItsTop_data()
{
    QTest::addColumn<QSize>("size");
    // Both layouts are tried, as the compact and the wide page arrange the column differently.
    QTest::newRow("compact 390x844") << QSize(390, 844);
    QTest::newRow("expanded 1280x800") << QSize(1280, 800);
}

void DiscoverScreenUiTest::aNewPageStartsAtItsTop()
{
    QFETCH(QSize, size);
    m_qml.resizeWindow(size);
    QVERIFY(show(DiscoveryFixtures::withExtraMentors(30)));
    QVERIFY(m_qml.waitForText(QStringLiteral("32 mentors available, page 1 of 3")));
    // The column is looked up once and used for all three presses, so it has to stay the same item
    // while the pages change.
    QQuickItem *column = m_qml.findByName(QStringLiteral("mainColumn"));
    QVERIFY(column);

    // "Next" and "Previous" sit under the cards: each is pressed scrolled down to it.
    const auto pressAtTheBottom = [&](const char *button, const QString &label) {
        QQuickItem *target = inView(m_qml.findByName(QString::fromLatin1(button)));
        // The column must really be scrolled before the click, or finding it at 0 afterwards would
        // prove nothing.
        QVERIFY(column->property("contentY").toReal() > 0);
        QVERIFY(m_qml.click(target));
        QVERIFY(m_qml.waitForText(label));
        // The label can change before the scrolling is done, so the page settles before its
        // position is read.
        m_qml.settle();
        QCOMPARE(column->property("contentY").toReal(), 0.0);
    };
    // 32 mentors make three pages, so the presses go 1 to 2, 2 to 3 and back to 2, covering both
    // directions.
    pressAtTheBottom("nextPage", QStringLiteral("Page 2 of 3"));
    pressAtTheBottom("nextPage", QStringLiteral("Page 3 of 3"));
    pressAtTheBottom("previousPage", QStringLiteral("Page 2 of 3"));
}

void DiscoverScreenUiTest::switchWithoutMatchesOffersToClearTheFilters()
{
    FixtureSet data = DiscoveryFixtures::mentors();
    // Without weekly times no mentor has an open slot, so the switch alone empties the list while
    // both mentors stay approved.
    data.slots.clear();
    QVERIFY(show(data));
    QVERIFY(m_qml.waitForText(QStringLiteral("2 mentors available")));

    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("openSlotsSwitch"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("No mentors match")));
    QVERIFY(m_qml.findByText(QStringLiteral("Try a different search, choose more interest "
                                            "areas, or include mentors without open slots.")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Clear filters"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("2 mentors available")));
    // The full list is back because the switch was really turned off in the request.
    QCOMPARE(m_scope->repository->searches.last().onlyOpen, false);
}

void DiscoverScreenUiTest::failedLoadShowsOnlyTheErrorState()
{
    // Set before show(), because the page loads its first list as it opens; show() leaves the
    // failure in place.
    m_scope->repository->mentorsFailure = std::make_exception_ptr(ConnectionFailure());
    QVERIFY(show(DiscoveryFixtures::mentors()));
    QVERIFY(m_qml.waitForText(QStringLiteral("We could not load this")));
    QVERIFY(m_qml.findByText(
        QStringLiteral("We could not reach Tandrel. Check your connection and try again.")));
    // The search box and the filter panel are absent too, since there is no list for them to act
    // on.
    QVERIFY(!m_qml.findByText(QStringLiteral("Search by name or what they do")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Filters")));

    // The failure has to go before "Retry" is clicked, or the second load would fail like the
    // first.
    m_scope->repository->mentorsFailure = nullptr;
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Retry"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("2 mentors available")));
}

void DiscoverScreenUiTest::cardOpensTheProfileAndTheListComesBackAsItWas()
{
    // show() is not used here, because it loads the page alone. The stack below takes its pages
    // from the router, so the profile can open over the list.
    m_scope->repository->data() = DiscoveryFixtures::withExtraMentors(11);
    QVERIFY(m_qml.loadComponent(QStringLiteral("DialogLayer")));
    QVERIFY(m_qml.load(QStringLiteral("PageStack { pages: AppScope.router.shellPages }")));
    QVERIFY(m_qml.waitForText(QStringLiteral("13 mentors available, page 1 of 2")));
    // Kept to compare after the profile is closed: the same pointer means that the page was held
    // and not built again.
    QQuickItem *list = m_qml.findByName(QStringLiteral("mentorGrid"));
    QVERIFY(list);
    QVERIFY(m_qml.click(inView(m_qml.findByText(QStringLiteral("Next")))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Page 2 of 2")));
    // Typed while page 2 is shown, so the line below also proves the return to page one. "o" is in
    // "Mentor", "Sipho" and "Mokoena", so the total stays 13 and just the wording changes to
    // "match".
    m_qml.typeText(QStringLiteral("o"), m_qml.findByName(QStringLiteral("mentorSearchField")));
    m_scope->clock.advanceMillis(DiscoverScreenState::kSearchDelayMs);
    QVERIFY(m_qml.waitForText(QStringLiteral("13 mentors match, page 1 of 2")));
    // Counted after the search has landed, so a reload on the way back would show as one more.
    const int searches = m_scope->repository->searches.size();

    // Mentor 01 is first by name and so stands on page one.
    QVERIFY(m_qml.click(inView(m_qml.findByText(QStringLiteral("Mentor 01")))));
    QCOMPARE(m_scope->router->location(),
        QStringLiteral("/mentors/a2100000-0000-4000-7100-000000000001"));
    QVERIFY(m_qml.waitForText(QStringLiteral("Mentor profile")));

    m_scope->router->pop();
    QVERIFY(m_qml.waitForText(QStringLiteral("13 mentors match, page 1 of 2")));
    // The same page, with its search and results, and nothing asked again.
    QCOMPARE(m_qml.findByName(QStringLiteral("mentorGrid")), list);
    QCOMPARE(m_qml.findByName(QStringLiteral("mentorSearchField"))->property("text").toString(),
        QStringLiteral("o"));
    // An unchanged count shows that the list came back from the held page, not from a new request.
    QCOMPARE(m_scope->repository->searches.size(), searches);
}

// This page needs a real window and mouse and key events, so the main makes a full GUI
// application, unlike the test of the state alone.
QTEST_MAIN(DiscoverScreenUiTest)
#include "tst_discover_screen_ui.moc"
