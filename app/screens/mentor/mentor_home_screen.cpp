/*
 * Keeps a mentor's home page in step with one list of sessions and the signed-in profile. New view
 * data or a profile change runs refill, which picks the next session, splits the others into
 * waiting requests and later sessions, counts, and then signals. Approving, declining and
 * resubmitting all pass through act, which marks a key busy while the operation runs and asks its
 * runner for a reload, so that new data comes back by way of refill. The banner getters read the
 * profile afresh at the call.
 */
#include "screens/mentor/mentor_home_screen.h"

#include "core/screen_context.h"
#include "features/join_window.h"
#include "features/rejected_applicant.h"
#include "features/session_order.h"
#include "format/display_texts.h"
#include "format/formatters.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "screen_state/action_runner.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <algorithm>
#include <utility>

namespace {

QCoro::Task<QList<SessionView>> loadHome(RepositoryHandle repo)
{
    // A suspended account may not read sessions; there is nothing to ask for.
    const std::optional<Profile> me = repo->currentUser();
    // The empty list looks the same as that of a mentor without sessions, which is why
    // showNoRequests checks for the suspended status itself.
    if (me && me->status == ProfileStatus::suspended) co_return QList<SessionView>();
    auto task = repo->mySessions(std::nullopt);
    co_return co_await std::move(task);
}

bool confirmedOrRunning(const Session &session)
{
    return session.status == SessionStatus::confirmed
        || session.status == SessionStatus::inProgress;
}

} // namespace

MentorHomeScreenState::MentorHomeScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_requests(new SessionModel(this))
    , m_upcoming(new SessionModel(this))
{
    m_view->setLoader([] { return loadHome(ScreenContext::current().repoPointer()); });
    connect(m_view, &AsyncViewState::dataChanged, this, &MentorHomeScreenState::refill);
    // The banners and the greeting follow the signed-in profile (a resubmission changes it).
    if (AppScope *scope = AppScope::current())
        connect(scope, &AppScope::meChanged, this, &MentorHomeScreenState::refill);
    // Runs once before any data is there: sessions() is then empty, so the models and counts start
    // out defined.
    refill();
}

std::optional<Profile> MentorHomeScreenState::me() const
{
    const ScreenContext context = ScreenContext::current();
    return context.isValid() ? context.repo().currentUser() : std::nullopt;
}

// Gives an empty list both before the first load and for a load without sessions; a caller that
// must tell them apart asks the view's hasData, as showNoRequests does.
QList<SessionView> MentorHomeScreenState::sessions() const
{
    const auto *loaded = m_view->loaded<QList<SessionView>>();
    return loaded ? *loaded : QList<SessionView>();
}

// Searches only the waiting requests, so approve and decline do nothing for a session that is not
// listed there. The result is a copy and stays usable when a reload replaces the rows.
std::optional<SessionView> MentorHomeScreenState::request(const QString &sessionId) const
{
    const int row = m_requests->rowOf(sessionId);
    if (row < 0) return std::nullopt;
    return m_requests->at(row);
}

void MentorHomeScreenState::refill()
{
    const ScreenContext context = ScreenContext::current();
    const Instant now = context.isValid() ? context.clock().now() : Clock::system().now();
    // Pins the time for the whole pass, so that the choice of the next session and the comparisons
    // below agree on one instant.
    const FixedClock atNow(now);
    const QList<SessionView> all = sessions();

    // Must be set before the loop, which leaves this session out of the later ones.
    m_next = nextSession(all, atNow);
    m_live = m_next && JoinWindow::isOpen(m_next->session, now);

    QList<SessionView> waiting;
    QList<SessionView> later;
    int soon = 0;
    int completed = 0;
    const Instant soonEnd = now.addSecs(kSoonSeconds);
    for (const SessionView &view : all) {
        const Session &s = view.session;
        if (s.status == SessionStatus::pending) waiting.append(view);
        if (s.status == SessionStatus::completed) ++completed;
        // Pending and completed sessions are counted above and stop here, as do those without a
        // time; below this line scheduledAt can be read without a check.
        if (!s.scheduledAt || !confirmedOrRunning(s)) continue;
        // Both ends are exclusive: a session starting exactly now or exactly at soonEnd is not
        // counted. The next session does count, because it is left out only from the later list.
        if (*s.scheduledAt > now && *s.scheduledAt < soonEnd) ++soon;
        // A session can still be marked confirmed after its time has passed; the isOver test keeps
        // it off the upcoming list.
        if ((!m_next || s.id != m_next->session.id) && !JoinWindow::isOver(s, now))
            later.append(view);
    }
    sortByTime(waiting, now);
    sortByTime(later, now);
    m_requests->setRows(waiting);
    m_upcoming->setRows(later);
    m_soonCount = soon;
    m_completedCount = completed;
    // The signals come last, so that a getter read in answer to one of them finds the fields and
    // models from the same pass.
    Q_EMIT headerChanged();
    Q_EMIT applicationChanged();
    Q_EMIT nextChanged();
    Q_EMIT countsChanged();
}

QString MentorHomeScreenState::greetingText() const
{
    const std::optional<Profile> profile = me();
    if (!profile) return {};
    // No validity check is needed here, since me() gives a profile only when the context is valid.
    const ScreenContext context = ScreenContext::current();
    return greeting(profile->firstName(), context.clock());
}

QString MentorHomeScreenState::summaryLine() const
{
    const int n = requestCount();
    if (n == 0) return QStringLiteral("No requests waiting on you.");
    return plural(n, QStringLiteral("request")) + QStringLiteral(" waiting for your decision.");
}

bool MentorHomeScreenState::showReview() const
{
    const std::optional<Profile> profile = me();
    return profile && profile->status == ProfileStatus::pending;
}

bool MentorHomeScreenState::showRejected() const
{
    return isRejectedApplicant(me());
}

// Reading the reason without a check relies on isRejectedApplicant being true only for a profile
// that is present and has a rejection reason.
QString MentorHomeScreenState::rejectedMessage() const
{
    const std::optional<Profile> profile = me();
    if (!isRejectedApplicant(profile)) return {};
    return QStringLiteral("Reason: ") + *profile->rejectionReason
        + QStringLiteral("\nUpdate your profile and resubmit when you are ready.");
}

bool MentorHomeScreenState::resubmitBusy() const
{
    const std::optional<Profile> profile = me();
    return profile && m_busyKeys.contains(profile->id);
}

// Looks at all sessions, not just pending ones: a mentor with one completed session and no
// requests gets false. The hasData check keeps it false until a load has answered.
bool MentorHomeScreenState::showNoRequests() const
{
    const std::optional<Profile> profile = me();
    return m_view->hasData() && sessions().isEmpty() && profile
        && profile->status != ProfileStatus::suspended;
}

// One set holds session ids and, for a resubmission, the profile id. The request model gets the
// whole set, and applicationChanged is sent because resubmitBusy reads it too.
void MentorHomeScreenState::setBusy(const QString &key, bool busy)
{
    if (busy)
        m_busyKeys.insert(key);
    else
        m_busyKeys.remove(key);
    m_requests->setBusyIds(m_busyKeys);
    Q_EMIT applicationChanged();
}

QCoro::Task<> MentorHomeScreenState::act(QString key, Operation operation, QString success)
{
    // A second call for a busy key ends at once, while calls for other keys can run side by side.
    if (m_busyKeys.contains(key)) co_return;
    const QPointer<MentorHomeScreenState> self(this);
    // A runner of its own per key: each answer keeps its own busy flag, message and reload.
    const QPointer<ActionRunner> runner = new ActionRunner(this, m_view);
    // Set before the first await, so a repeated tap already finds the key busy.
    setBusy(key, true);
    auto task = runner->run(std::move(operation), { .success = success, .reload = true });
    co_await std::move(task);
    // The screen may be destroyed during the await, and its members must not be touched then.
    if (!self) co_return;
    setBusy(key, false);
    if (runner) runner->deleteLater();
}

void MentorHomeScreenState::approve(const QString &sessionId)
{
    doApprove(sessionId);
}

QCoro::Task<> MentorHomeScreenState::doApprove(const QString &sessionId)
{
    const std::optional<SessionView> view = request(sessionId);
    if (!view) co_return;
    const QString id = sessionId;
    auto task = act(
        id,
        [repo = ScreenContext::current().repoPointer(), id]() -> QCoro::Task<> {
            // The captures live in the lambda object and not in this coroutine's frame, so the
            // operation must be kept alive until the await ends.
            co_await repo->approveSession(id);
        },
        QStringLiteral("Confirmed with ") + view->mentee.firstName()
            + QStringLiteral(". Chat is now open."));
    co_await std::move(task);
}

void MentorHomeScreenState::decline(const QString &sessionId)
{
    doDecline(sessionId);
}

QCoro::Task<> MentorHomeScreenState::doDecline(const QString &sessionId)
{
    const std::optional<SessionView> view = request(sessionId);
    const ScreenContext context = ScreenContext::current();
    // Checking the busy key here avoids asking for a reason while the request is already being
    // handled. act checks again, since an approval can start while the dialog is open.
    if (!view || !context.isValid() || m_busyKeys.contains(sessionId)) co_return;
    const QString id = sessionId;
    const QString first = view->mentee.firstName();
    ReasonRequest ask { QStringLiteral("Decline ") + first + QStringLiteral("'s request?"),
        QStringLiteral("Add a short reason if you like. ") + first
            + QStringLiteral(" is notified and the time is freed."),
        QStringLiteral("Reason (optional)"), QStringLiteral("Decline request"), false };
    const QPointer<MentorHomeScreenState> self(this);
    auto asking = context.dialogs().askForReason(std::move(ask));
    const std::optional<QString> reason = co_await std::move(asking);
    // Only a missing answer stops the decline; an empty text is a valid answer and is sent on as
    // the reason.
    if (!self || !reason) co_return;
    auto task = act(
        id,
        [repo = ScreenContext::current().repoPointer(), id, text = *reason]() -> QCoro::Task<> {
            co_await repo->declineSession(id, text);
        },
        QStringLiteral("Request declined."));
    co_await std::move(task);
}

void MentorHomeScreenState::resubmit()
{
    doResubmit();
}

// The profile id serves as the busy key, the same one that resubmitBusy looks up.
QCoro::Task<> MentorHomeScreenState::doResubmit()
{
    const std::optional<Profile> profile = me();
    if (!isRejectedApplicant(profile)) co_return;
    auto task = act(
        profile->id,
        [repo = ScreenContext::current().repoPointer()]() -> QCoro::Task<> {
            co_await repo->resubmitMentorApplication();
        },
        QStringLiteral("Application sent for review again."));
    co_await std::move(task);
}

void MentorHomeScreenState::open(const QString &sessionId)
{
    const ScreenContext context = ScreenContext::current();
    // An empty id is ignored, so no path without a session is pushed.
    if (context.isValid() && !sessionId.isEmpty()) context.router().push(Paths::session(sessionId));
}

void MentorHomeScreenState::openAvailability()
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().go(Paths::availability());
}

void MentorHomeScreenState::openMentees()
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().go(Paths::mentees());
}

void MentorHomeScreenState::openProfile()
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().go(Paths::profile());
}
