/*
 * Turns locations into two page stacks, the root navigator's and the shell's, and keeps them in
 * step with the AuthState's user. go, push, pop and refresh ask settledLocation where the guard
 * leaves the user; show rebuilds the stacks from the route chain, while push and pop edit copies
 * of the present ones. Both ways end in setStacks, which assigns the stacks and the location and
 * emits the signals. Keys carry a page's identity from the old stacks to the new.
 */
#include "navigation/app_router.h"

#include "core/auth_state.h"
#include "navigation/guard.h"

namespace {

// A route's own location: its path and those of the location's query items it reads.
QString ownLocation(const QString &path, const RouteDef &route, const ParsedLocation &location)
{
    ParsedLocation own;
    own.path = path;
    // Repeated keys keep all their values, and the fully encoded form keeps an escaped & (%26)
    // from being read as a separator.
    for (const QString &key : route.queryKeys())
        for (const QString &value : location.query.allQueryItemValues(key, QUrl::FullyEncoded))
            own.query.addQueryItem(key, value);
    return own.location();
}

bool carriesAnyOf(const ParsedLocation &location, const QStringList &keys)
{
    for (const QString &key : keys)
        if (location.query.hasQueryItem(key)) return true;
    return false;
}

// The frame's key never changes, so the view keeps one shell while the pages inside it come and
// go. Its own location stays empty, which is why pop reads the last shell page's instead.
PageEntry shellFrame(const QString &location)
{
    PageEntry frame;
    frame.key = Router::shellKey();
    frame.baseKey = frame.key;
    frame.screen = Router::shellScreen();
    frame.params = { { QStringLiteral("path"), parseLocation(location).path } };
    frame.motion = PageMotion::tab;
    return frame;
}

} // namespace

QVariantMap PageEntry::toMap() const
{
    // The index -1 marks pages outside the route table, which have no typed properties and must
    // not reach at().
    return {
        { QStringLiteral("key"), key },
        { QStringLiteral("screen"), screen },
        { QStringLiteral("properties"),
            route < 0 ? QVariantMap() : pageProperties(routeTable().at(route), params) },
        { QStringLiteral("motion"), enumName(motion) },
        { QStringLiteral("location"), location },
        { QStringLiteral("visit"), visit },
    };
}

Router::Router(AuthState *auth, const QString &initialLocation, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
{
    Q_ASSERT(auth);
    m_refresh = connect(auth, &AuthState::changed, this, &Router::refresh);
    go(initialLocation);
}

QString Router::path() const
{
    return parseLocation(m_location).path;
}

QVariantList Router::rootPages() const
{
    QVariantList pages;
    for (const PageEntry &page : m_rootPages)
        pages.append(page.toMap());
    return pages;
}

QVariantList Router::shellPages() const
{
    QVariantList pages;
    for (const PageEntry &page : m_shellPages)
        pages.append(page.toMap());
    return pages;
}

bool Router::shellVisible() const
{
    return !m_rootPages.isEmpty() && m_rootPages.first().key == shellKey();
}

bool Router::shellOnTop() const
{
    return !m_rootPages.isEmpty() && m_rootPages.last().key == shellKey();
}

bool Router::keyInUse(const QString &key) const
{
    for (const QList<PageEntry> *stack : { &m_rootPages, &m_shellPages })
        for (const PageEntry &page : *stack)
            if (page.key == key) return true;
    return false;
}

// The serial only grows, so a page pushed over itself gets a suffix such as #1 and the next clash
// gets #2.
QString Router::freshKey(const QString &baseKey)
{
    return baseKey + QLatin1Char('#') + QString::number(++m_keySerial);
}

PageEntry Router::notFoundPage(const QString &location)
{
    PageEntry page;
    page.baseKey = QStringLiteral("not-found:") + location;
    page.key = keyInUse(page.baseKey) ? freshKey(page.baseKey) : page.baseKey;
    page.screen = notFoundScreen();
    page.params = { { QStringLiteral("location"), location } };
    page.motion = PageMotion::detail;
    page.location = location;
    return page;
}

void Router::go(const QString &location)
{
    // The pointer is null after dispose or once the AuthState is destroyed; there is then no guard
    // to ask, so nothing happens.
    if (!m_auth) return;
    show(settledLocation(*m_auth, parseLocation(location).location()));
}

void Router::show(const QString &target)
{
    const ParsedLocation parsed = parseLocation(target);
    const QString location = parsed.location();
    const auto match = matchRoute(parsed.path);
    if (!match) {
        setStacks({ notFoundPage(location) }, {}, location);
        return;
    }

    const auto user = m_auth ? m_auth->user() : std::nullopt;
    const QList<int> chain = routeChain(match->route);
    QList<PageEntry> root;
    QList<PageEntry> shell;
    for (int level = 0; level < chain.size(); ++level) {
        const RouteDef &route = routeTable().at(chain.at(level));
        const bool leaf = level == chain.size() - 1;
        PageEntry page;
        page.route = chain.at(level);
        page.baseKey = filledPath(route, match->pathParams);
        page.screen = route.screenFor(user);
        page.motion = route.motion;
        page.params = pageParams(route, *match, parsed);
        page.location = leaf ? location : ownLocation(page.baseKey, route, parsed);

        // The page shown before under this key and screen is this page. A list beneath keeps
        // the query values (filters) it had unless the new location gives it others.
        const PageEntry *before = nullptr;
        // The loops run on after a match, so the last one wins, shell pages over root pages. The
        // pointer stays valid because the member stacks are not touched before setStacks.
        for (const QList<PageEntry> *stack : { &m_rootPages, &m_shellPages })
            for (const PageEntry &old : *stack)
                if (old.baseKey == page.baseKey && old.screen == page.screen) before = &old;
        // The page asked for is shown anew; a page left beneath is the one the user left.
        page.visit = ++m_visitSerial;
        if (before) {
            page.key = before->key;
            if (!leaf) page.visit = before->visit;
            if (!leaf && !carriesAnyOf(parsed, route.queryKeys())) {
                page.params = before->params;
                page.location = before->location;
            }
        } else {
            // A key taken here belongs to a page with another screen, so a fresh one makes the
            // view build a new page.
            page.key = keyInUse(page.baseKey) ? freshKey(page.baseKey) : page.baseKey;
        }
        (route.navigator == Navigator::root ? root : shell).append(page);
    }
    // The frame goes first so that root pages of the chain lie above it. A chain without shell
    // pages leaves the shell out altogether.
    if (!shell.isEmpty()) root.prepend(shellFrame(location));
    setStacks(root, shell, location);
}

void Router::push(const QString &location)
{
    if (!m_auth) return;
    const QString requested = parseLocation(location).location();
    const QString target = settledLocation(*m_auth, requested);
    if (target != requested) {
        show(target);
        return;
    }

    const ParsedLocation parsed = parseLocation(target);
    const auto match = matchRoute(parsed.path);
    QList<PageEntry> root = m_rootPages;
    QList<PageEntry> shell = m_shellPages;
    if (!match) {
        root.append(notFoundPage(requested));
    } else {
        const RouteDef &route = routeTable().at(match->route);
        // A shell page added now would be hidden by a covering root page or have no frame to sit
        // in, so its whole chain is shown instead.
        if (route.navigator == Navigator::shell && !shellOnTop()) {
            show(target);
            return;
        }
        PageEntry page;
        page.route = match->route;
        page.baseKey = filledPath(route, match->pathParams);
        page.key = keyInUse(page.baseKey) ? freshKey(page.baseKey) : page.baseKey;
        page.screen = route.screenFor(m_auth->user());
        page.motion = route.motion;
        page.params = pageParams(route, *match, parsed);
        page.location = requested;
        page.visit = ++m_visitSerial;
        (route.navigator == Navigator::root ? root : shell).append(page);
    }
    if (!root.isEmpty() && root.first().key == shellKey()) root.first() = shellFrame(requested);
    setStacks(root, shell, requested);
}

bool Router::canPop() const
{
    // With the frame on top only the shell's pages count, and the first must stay. Under a root
    // page the frame counts too: the shell and a call page make 2, so the call page can go.
    return shellOnTop() ? m_shellPages.size() > 1 : m_rootPages.size() > 1;
}

void Router::pop()
{
    if (!canPop()) return;
    QList<PageEntry> root = m_rootPages;
    QList<PageEntry> shell = m_shellPages;
    if (shellOnTop())
        shell.removeLast();
    else
        root.removeLast();
    const bool shellNowOnTop = root.last().key == shellKey();
    // The frame is in the root stack only together with shell pages, and canPop made sure one page
    // remains, so last() never meets an empty list.
    const QString location = shellNowOnTop ? shell.last().location : root.last().location;
    if (root.first().key == shellKey()) root.first() = shellFrame(location);
    setStacks(root, shell, location);

    // The page beneath was let through earlier, but the user may have changed since.
    if (m_auth) {
        const QString target = settledLocation(*m_auth, m_location);
        if (target != m_location) show(target);
    }
}

void Router::back(const QString &fallback)
{
    if (canPop())
        pop();
    else if (!fallback.isEmpty())
        go(fallback);
}

void Router::refresh()
{
    if (!m_auth) return;
    const QString target = settledLocation(*m_auth, m_location);
    if (target != m_location) {
        show(target);
        return;
    }
    // Staying: a page whose screen depends on the user (the home) is made afresh.
    const auto user = m_auth->user();
    QList<PageEntry> root = m_rootPages;
    QList<PageEntry> shell = m_shellPages;
    for (QList<PageEntry> *stack : { &root, &shell })
        for (PageEntry &page : *stack) {
            if (page.route < 0) continue;
            const QString screen = routeTable().at(page.route).screenFor(user);
            if (screen == page.screen) continue;
            page.screen = screen;
            // The base key stays, so a later show still finds this page by base key and screen and
            // keeps its new key.
            page.key = freshKey(page.baseKey);
        }
    setStacks(root, shell, m_location);
}

void Router::dispose()
{
    disconnect(m_refresh);
    // Clearing the pointer makes go, push and refresh return early; pop still works, without
    // asking the guard.
    m_auth.clear();
}

void Router::setStacks(QList<PageEntry> root, QList<PageEntry> shell, const QString &location)
{
    // The comparisons must come before the moves. The visit number takes part in them, so going to
    // the present location again still announces the pages.
    const bool pagesDiffer = root != m_rootPages || shell != m_shellPages;
    const bool locationDiffers = location != m_location;
    m_rootPages = std::move(root);
    m_shellPages = std::move(shell);
    m_location = location;
    // All three members are set before either signal, so a handler that reads any property sees
    // the new state.
    if (pagesDiffer) Q_EMIT pagesChanged();
    if (locationDiffers) Q_EMIT locationChanged();
}
