/*
 * Builds the mentee's home page from one load of sessions, sorted into the next session, others
 * ahead, requests waiting for a reply and completed ones to rate. A change of the session view's
 * data or of the signed-in user leads to rebuild(), which derives everything anew and then
 * signals. The interest areas load through a second view straight into their own model, so neither
 * load waits for the other.
 */
#include "screens/mentee/mentee_home_screen.h"

#include "core/screen_context.h"
#include "features/join_window.h"
#include "features/session_order.h"
#include "format/display_texts.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "screen_state/push_then_reload.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <QUrlQuery>
#include <algorithm>

namespace {

// Each holds its repository handle for as long as its call runs.
QCoro::Task<QList<SessionView>> loadSessions(RepositoryHandle repo)
{
    co_return co_await repo->mySessions(std::nullopt);
}

QCoro::Task<QList<Domain>> loadDomains(RepositoryHandle repo)
{
    co_return co_await repo->listDomains();
}

// The time is tested first, so JoinWindow::isOver() is not asked about a session without one. A
// confirmed session whose window has passed is no longer ahead, although its status still says
// confirmed.
bool isAhead(const SessionView &view, const Instant &now)
{
    const Session &s = view.session;
    return s.scheduledAt
        && (s.status == SessionStatus::confirmed || s.status == SessionStatus::inProgress)
        && !JoinWindow::isOver(s, now);
}

} // namespace

MenteeHomeScreenState::MenteeHomeScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_domainsView(new AsyncViewState(this))
    , m_domains(new DomainModel(this))
    , m_waiting(new SessionModel(this))
    , m_toRate(new SessionModel(this))
    , m_alsoComing(new SessionModel(this))
{
    m_view->setLoader([] { return loadSessions(ScreenContext::current().repoPointer()); });
    m_domainsView->setLoader([] { return loadDomains(ScreenContext::current().repoPointer()); });
    m_domainsView->setEmptyTest<QList<Domain>>(
        [](const QList<Domain> &domains) { return domains.isEmpty(); });
    connect(m_view, &AsyncViewState::dataChanged, this, &MenteeHomeScreenState::rebuild);
    m_domainsView->onLoaded<QList<Domain>>(
        this, [this](const QList<Domain> &domains) { m_domains->setRows(domains); });
    // Without a current scope there is nothing to connect to, and rebuild() then follows the
    // session view alone.
    if (AppScope *scope = AppScope::current())
        connect(scope, &AppScope::meChanged, this, &MenteeHomeScreenState::rebuild);
    // Fills the greeting and the empty lists at once, before the first answer.
    rebuild();
}

// Gives an empty list before the first load, so rebuild() needs no separate case for it.
QList<SessionView> MenteeHomeScreenState::sessions() const
{
    const auto *loaded = m_view->loaded<QList<SessionView>>();
    return loaded ? *loaded : QList<SessionView>();
}

// Asked afresh on each call and not stored, so pendingReview() and the greeting use the user as
// the repository has it at that moment.
std::optional<Profile> MenteeHomeScreenState::me() const
{
    const ScreenContext context = ScreenContext::current();
    return context.isValid() ? context.repo().currentUser() : std::nullopt;
}

// Selects by status alone: a pending request whose proposed time has passed stays in the list.
QList<SessionView> MenteeHomeScreenState::waitingOf(
    const QList<SessionView> &sessions, const Instant &now)
{
    QList<SessionView> waiting;
    for (const SessionView &view : sessions)
        if (view.session.status == SessionStatus::pending) waiting.append(view);
    sortByTime(waiting, now);
    return waiting;
}

// Keeps the order of the loaded list, unlike the two lists that are sorted by time. Once
// myFeedback is set, the session drops out at the next rebuild.
QList<SessionView> MenteeHomeScreenState::toRateOf(const QList<SessionView> &sessions)
{
    QList<SessionView> toRate;
    for (const SessionView &view : sessions)
        if (view.session.status == SessionStatus::completed && !view.myFeedback)
            toRate.append(view);
    return toRate;
}

// The next session is left out by its id, as it is shown separately: with a, b and c ahead and a
// as next, b and c remain. Without a next session, all that are ahead stay.
QList<SessionView> MenteeHomeScreenState::alsoComingOf(
    const QList<SessionView> &sessions, const std::optional<SessionView> &next, const Instant &now)
{
    QList<SessionView> ahead;
    for (const SessionView &view : sessions)
        if (isAhead(view, now) && !(next && next->session.id == view.session.id))
            ahead.append(view);
    sortByTime(ahead, now);
    return ahead;
}

void MenteeHomeScreenState::rebuild()
{
    const ScreenContext context = ScreenContext::current();
    const Clock &clock = context.clockOrSystem();
    // Read once, so the waiting and coming lists are judged against the same moment.
    const Instant now = clock.now();
    const QList<SessionView> all = sessions();

    const std::optional<Profile> user = me();
    m_greeting = ::greeting(user ? user->firstName() : QString(), clock);
    // Must come before alsoComingOf() below, which leaves out this session; with the old value, a
    // session could appear twice or be absent.
    m_next = nextSession(all, clock);
    m_waiting->setRows(waitingOf(all, now));
    m_toRate->setRows(toRateOf(all));
    m_alsoComing->setRows(alsoComingOf(all, m_next, now));
    m_completed = int(std::count_if(all.cbegin(), all.cend(),
        [](const SessionView &v) { return v.session.status == SessionStatus::completed; }));
    // Signalled after all values are in place, so a binding that reads several of them does not
    // mix old and new.
    Q_EMIT headerChanged();
    Q_EMIT leadChanged();
    Q_EMIT countsChanged();
}

QString MenteeHomeScreenState::subtitle() const
{
    return hasSessions() ? QStringLiteral("Here is where your mentorship stands today.")
                         : QStringLiteral("Welcome to Tandrel.");
}

bool MenteeHomeScreenState::pendingReview() const
{
    const std::optional<Profile> user = me();
    // This is the status of the user's profile, not of a session; without a user the answer is
    // false.
    return user && user->status == ProfileStatus::pending;
}

// Returns a key, not a text to show: "start" without sessions, "next" with a next session, "none"
// when there are sessions but none comes next.
QString MenteeHomeScreenState::lead() const
{
    if (!hasSessions()) return QStringLiteral("start");
    return m_next ? QStringLiteral("next") : QStringLiteral("none");
}

QString MenteeHomeScreenState::noNextLine() const
{
    return waitingCount() > 0
        ? QStringLiteral("Your mentors have not replied yet. Confirmed sessions will appear here.")
        : QStringLiteral("Request a session with a mentor to get one on the calendar.");
}

// Passes the session view along with the route, as leaveFeedback() does, because a visit there can
// change which list a session belongs to.
void MenteeHomeScreenState::open(const QString &sessionId)
{
    pushThenReload(this, m_view, Paths::session(sessionId));
}

void MenteeHomeScreenState::leaveFeedback(const QString &sessionId)
{
    pushThenReload(this, m_view, Paths::sessionFeedback(sessionId));
}

void MenteeHomeScreenState::allSessions()
{
    const ScreenContext context = ScreenContext::current();
    // Uses go() where open() uses the push helper, and does nothing without a valid context.
    if (context.isValid()) context.router().go(Paths::sessions());
}

void MenteeHomeScreenState::findMentor()
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().go(Paths::mentors());
}

// Opens the mentor list with this area in the route, whereas findMentor() opens it without one.
void MenteeHomeScreenState::openDomain(const QString &domainId)
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) return;
    context.router().go(Paths::mentorsInDomain(domainId));
}
