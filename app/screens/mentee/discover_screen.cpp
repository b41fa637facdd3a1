/*
 * Turns the search text, chosen areas, open-slots switch and page number into one request for a
 * page of mentors. Filter changes go through filtersMoved(), which announces them and gives the
 * view a new reload key; the loader then reads the members, and its answer fills the cards and
 * paging texts. The filters of the moment and the facts of the list shown are kept apart, because
 * filters can move while an answer travels. Until start() or a filter call settles the chosen
 * areas, no reload key is set.
 */
#include "screens/mentee/discover_screen.h"

#include "core/screen_context.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <QUrl>
#include <algorithm>

namespace {

// Copies of everything the load needs: the state may go away while the answer travels.
QCoro::Task<Page<MentorSummary>> loadMentors(
    RepositoryHandle repo, QStringList domainIds, bool onlyOpen, int page, QString search)
{
    // Named first: GCC 12 mishandles a task made inside the co_await expression.
    auto request = repo->listMentors(domainIds, onlyOpen, page, search);
    co_return co_await std::move(request);
}

// Works on its own copy, so the order in which the areas were chosen stays intact in m_domainIds
// for the chips.
QStringList sortedIds(QStringList ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

DiscoverScreenState::DiscoverScreenState(QObject *parent)
    : QObject(parent)
    , m_mentors(new MentorModel(this))
    , m_chosenAreas(new DomainModel(this))
    , m_view(new AsyncViewState(this))
{
    m_debounce.setInterval(kSearchDelayMs);
    // The wait dies with the state, so a search never fires for a page that went.
    connect(&m_debounce, &Debounce::timeout, this, &DiscoverScreenState::applySearch);

    // Notes the key and filter state at the moment of asking. By the time the answer comes the
    // members may hold newer values, which would describe a different list.
    m_view->setLoader([this] {
        m_askedKey = loadKey();
        m_askedFiltered = filtered();
        return loadMentors(ScreenContext::current().repoPointer(), sortedIds(ids()), m_onlyOpen,
            m_page, m_searchText);
    });
    m_view->onLoaded<Page<MentorSummary>>(this, [this](const Page<MentorSummary> &loaded) {
        // Compared before m_shownKey is overwritten. A reload of the same filters and page gives
        // false, so listReplaced stays quiet; the first answer gives true, since m_shownKey is
        // still empty.
        const bool replaced = m_askedKey != m_shownKey;
        m_shownKey = m_askedKey;
        m_shownFiltered = m_askedFiltered;
        m_mentors->setMentors(loaded.items);
        Q_EMIT resultsChanged();
        Q_EMIT textsChanged();
        if (replaced) Q_EMIT listReplaced();
    });
    // The count line and the empty state's wording follow the filters of the moment.
    connect(this, &DiscoverScreenState::filtersChanged, this, &DiscoverScreenState::textsChanged);
    // The chips follow in two steps: filtersChanged raises chosenAreasChanged, which refills the
    // model. loadDomainNames() raises the second signal alone, as names arriving change no filter.
    connect(
        this, &DiscoverScreenState::filtersChanged, this, &DiscoverScreenState::chosenAreasChanged);
    connect(this, &DiscoverScreenState::chosenAreasChanged, this,
        &DiscoverScreenState::showChosenAreas);
}

void DiscoverScreenState::start()
{
    if (!m_domainIds) {
        // Called for its side effect: it settles the set from the route's area, after which
        // filtersMoved() may set reload keys. If a filter call came earlier, the set exists
        // already and this block is skipped.
        ids();
        m_view->setReloadKey(loadKey());
        Q_EMIT filtersChanged();
    }
    if (!m_areasAsked) {
        m_areasAsked = true;
        loadDomainNames();
    }
}

// The writable access, which creates the set on first use and thereby ends the time in which
// setDomain() merely changes the starting value.
QStringList &DiscoverScreenState::ids()
{
    if (!m_domainIds) m_domainIds = m_domain.isEmpty() ? QStringList() : QStringList { m_domain };
    return *m_domainIds;
}

// Gives the same answer as ids() but stores nothing, so a binding that reads it before start()
// does not fix the choice too early.
QStringList DiscoverScreenState::domainIds() const
{
    if (m_domainIds) return *m_domainIds;
    return m_domain.isEmpty() ? QStringList() : QStringList { m_domain };
}

void DiscoverScreenState::setDomain(const QString &domain)
{
    if (domain == m_domain) return;
    const QString previous = m_domain;
    m_domain = domain;
    Q_EMIT domainChanged();
    // Before the first use the set is still to be made from the new value; afterwards only a
    // new area that is given replaces the choice (search and switch stay).
    if (!m_domainIds) {
        Q_EMIT filtersChanged();
        return;
    }
    if (domain.isEmpty()) return;
    m_domainIds = QStringList { domain };
    m_page = 1;
    filtersMoved();
}

void DiscoverScreenState::setFieldText(const QString &text)
{
    if (text == m_fieldText) return;
    m_fieldText = text;
    Q_EMIT fieldTextChanged();
    m_debounce.start();
}

// Runs when the debounce wait ends. Trimming means that "ada" and "ada " search alike: on page 1,
// an added trailing space gives the same key and no new load.
void DiscoverScreenState::applySearch()
{
    m_searchText = m_fieldText.trimmed();
    m_page = 1;
    filtersMoved();
}

void DiscoverScreenState::setFilterSheet(QQmlComponent *component)
{
    if (component == m_filterSheet) return;
    m_filterSheet = component;
    Q_EMIT filterSheetChanged();
}

void DiscoverScreenState::filtersMoved()
{
    // Announced even before the set exists, so bindings show the new values; the load itself waits
    // for start().
    Q_EMIT filtersChanged();
    // An unchanged key loads nothing.
    if (m_domainIds) m_view->setReloadKey(loadKey());
}

// Sorting makes the key independent of the order of choosing: areas "b" then "a" give "a,b", as do
// "a" then "b". Whatever changes the request must be part of this key, or a change of it would not
// load.
QVariantList DiscoverScreenState::loadKey() const
{
    return { m_searchText, sortedIds(domainIds()).join(QLatin1Char(',')), m_onlyOpen, m_page };
}

bool DiscoverScreenState::filtered() const
{
    return !m_searchText.isEmpty() || !domainIds().isEmpty() || m_onlyOpen;
}

QString DiscoverScreenState::interestsLabel() const
{
    const qsizetype chosen = domainIds().size();
    if (chosen == 0) return QStringLiteral("Interests");
    return QStringLiteral("Interests (%1)").arg(chosen);
}

// Looks up the chosen ids one by one, which keeps the order of choosing. An id without a match in
// m_areas is skipped, so until the names have loaded the model is empty although filters are on.
void DiscoverScreenState::showChosenAreas()
{
    QList<Domain> areas;
    for (const QString &id : domainIds()) {
        const auto found = std::find_if(
            m_areas.cbegin(), m_areas.cend(), [&](const Domain &d) { return d.id == id; });
        if (found != m_areas.cend()) areas.append(*found);
    }
    m_chosenAreas->setRows(areas);
}

void DiscoverScreenState::setDomains(const QStringList &ids)
{
    this->ids() = ids;
    m_page = 1;
    filtersMoved();
}

void DiscoverScreenState::removeDomain(const QString &id)
{
    // Edits a copy and hands it to setDomains(), which also returns to page 1.
    QStringList without = domainIds();
    without.removeAll(id);
    setDomains(without);
}

void DiscoverScreenState::setOnlyOpen(bool onlyOpen)
{
    // Settles the set first, because filtersMoved() sets no reload key while m_domainIds is unset.
    ids();
    m_onlyOpen = onlyOpen;
    m_page = 1;
    filtersMoved();
}

void DiscoverScreenState::clear()
{
    resetFilters(QStringList());
}

void DiscoverScreenState::startAgain()
{
    // Differs from clear() when the page was opened with an area: that area is chosen again here,
    // whereas clear() drops it too.
    resetFilters(m_domain.isEmpty() ? QStringList() : QStringList { m_domain });
}

void DiscoverScreenState::resetFilters(const QStringList &domainIds)
{
    // A wait still running would call applySearch() later and put the page back to 1, even if the
    // user had moved on by then.
    m_debounce.stop();
    if (!m_fieldText.isEmpty()) {
        // Cleared directly and not through setFieldText(), which would start a new wait for a
        // search that filtersMoved() below already asks for.
        m_fieldText.clear();
        Q_EMIT fieldTextChanged();
    }
    m_searchText.clear();
    m_domainIds = domainIds;
    m_onlyOpen = false;
    m_page = 1;
    filtersMoved();
}

void DiscoverScreenState::goToPage(int page)
{
    // As in setOnlyOpen(), the set must exist for the new page to reach the reload key. The page
    // number is taken as given; previousPage() and nextPage() check the range.
    ids();
    m_page = page;
    filtersMoved();
}

void DiscoverScreenState::previousPage()
{
    if (!canGoBack()) return;
    // Counts from the loaded page, not from m_page: with page 3 on show, a second call before the
    // answer asks for page 2 again and does not skip to 1.
    goToPage(int(results()->page) - 1);
}

void DiscoverScreenState::nextPage()
{
    if (!canGoOn()) return;
    goToPage(int(results()->page) + 1);
}

void DiscoverScreenState::openMentor(const QString &mentorId)
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid() || mentorId.isEmpty()) return;
    context.router().push(Paths::mentorProfile(mentorId));
}

void DiscoverScreenState::openFilterSheet()
{
    // The task is not awaited, so the call returns to QML while the sheet is open.
    doOpenFilterSheet();
}

QCoro::Task<> DiscoverScreenState::doOpenFilterSheet()
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) co_return;
    SheetRequest request { QStringLiteral("Filter mentors"), m_filterSheet };
    auto sheet = context.dialogs().showAdaptiveSheet(std::move(request));
    // Changes were applied while it was open; how it closed says nothing more.
    co_await std::move(sheet);
}

QCoro::Task<> DiscoverScreenState::loadDomainNames()
{
    const RepositoryHandle repo = ScreenContext::current().repoPointer();
    if (!repo) co_return;
    // The state can be destroyed while the request is under way. After the await, self is tested
    // before any member is touched.
    const QPointer<DiscoverScreenState> self(this);
    QList<Domain> areas;
    try {
        auto answer = repo->listDomains();
        areas = co_await std::move(answer);
    } catch (...) {
        // Without names the compact row simply shows no area chips.
        areas.clear();
    }
    if (!self) co_return;
    m_areas = areas;
    // Raised after a failure too; the list is then empty and the chips stay hidden.
    Q_EMIT chosenAreasChanged();
}

const Page<MentorSummary> *DiscoverScreenState::results() const
{
    return m_view->loaded<Page<MentorSummary>>();
}

bool DiscoverScreenState::noMentors() const
{
    const auto *loaded = results();
    return loaded && loaded->items.isEmpty();
}

QString DiscoverScreenState::countLine() const
{
    const auto *loaded = results();
    if (!loaded) return {};
    // The wording of the list that is shown, not of filters whose answer is still on its way.
    QString line = plural(loaded->total, QStringLiteral("mentor"))
        + (m_shownFiltered ? QStringLiteral(" match") : QStringLiteral(" available"));
    // The page part appears from two pages on: page 2 of 5 adds ", page 2 of 5", a single page
    // adds nothing.
    if (loaded->pageCount() > 1)
        line += QStringLiteral(", page %1 of %2").arg(loaded->page).arg(loaded->pageCount());
    return line;
}

bool DiscoverScreenState::showPagination() const
{
    const auto *loaded = results();
    return loaded && loaded->total != 0 && loaded->pageCount() > 1;
}

QString DiscoverScreenState::pageLabel() const
{
    const auto *loaded = results();
    if (!loaded) return {};
    return QStringLiteral("Page %1 of %2").arg(loaded->page).arg(loaded->pageCount());
}

bool DiscoverScreenState::canGoBack() const
{
    const auto *loaded = results();
    return loaded && loaded->page >= 2;
}

bool DiscoverScreenState::canGoOn() const
{
    const auto *loaded = results();
    return loaded && loaded->hasNext();
}

QString DiscoverScreenState::emptyTitle() const
{
    return filtered() ? QStringLiteral("No mentors match") : QStringLiteral("No mentors yet");
}

QString DiscoverScreenState::emptyMessage() const
{
    return filtered()
        ? QStringLiteral("Try a different search, choose more interest areas, or "
                         "include mentors without open slots.")
        : QStringLiteral("Mentors appear here once Quorvane approves them. Check back soon.");
}
