#include "features/join_call_state.h"

#include "core/screen_context.h"
#include "features/join_window.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "screen_state/push_then_reload.h"
#include "screen_state/ticker.h"

namespace {

// Onto the navigation stack of the run's router; nothing outside a run.
void pushLocation(const QString &location)
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().push(location);
}

} // namespace

JoinCallState::JoinCallState(QObject *parent)
    : QObject(parent)
{
}

void JoinCallState::setSessionItem(const SessionItem &item)
{
    const bool wasShown = shown();
    m_item = item;
    Q_EMIT changed();
    if (shown() != wasShown) Q_EMIT shownChanged();
}

void JoinCallState::setSession(const Session &session)
{
    SessionView view;
    view.session = session;
    setSessionItem(SessionItem(std::move(view)));
}

QDateTime JoinCallState::now() const
{
    return m_now ? m_now->toDateTime() : QDateTime();
}

void JoinCallState::setNow(const QDateTime &now)
{
    setNowInstant(now.isValid() ? std::optional(Instant::fromDateTime(now)) : std::nullopt);
}

void JoinCallState::setNowInstant(std::optional<Instant> now)
{
    // A Ticker announces every rebuild, the same time or not, and so does this.
    m_now = now;
    Q_EMIT changed();
}

Instant JoinCallState::at() const
{
    return m_now ? *m_now : Ticker::scopeClock().now().toUtc();
}

bool JoinCallState::shown() const
{
    return JoinWindow::hasJoin(session());
}

bool JoinCallState::isOpen() const
{
    return JoinWindow::isOpen(session(), at());
}

bool JoinCallState::isOver() const
{
    return JoinWindow::isOver(session(), at());
}

QString JoinCallState::label() const
{
    return isOver() ? QStringLiteral("Call ended") : QStringLiteral("Join call");
}

QString JoinCallState::caption() const
{
    return joinCaption(session(), at());
}

void JoinCallState::setReloadAfter(AsyncViewState *view)
{
    if (view == m_reloadAfter) return;
    m_reloadAfter = view;
    Q_EMIT reloadAfterChanged();
}

void JoinCallState::join()
{
    // Judged at the time the button was drawn for, as its enabled state is.
    if (!isOpen()) return;
    // The view outlives this button (which a reload of its page may make again), so it is
    // the one the reload waits on.
    if (m_reloadAfter)
        pushThenReload(m_reloadAfter, m_reloadAfter, Paths::sessionCall(session().id));
    else
        pushLocation(Paths::sessionCall(session().id));
}

void JoinCallState::openDetails()
{
    pushLocation(Paths::session(session().id));
}

void JoinCallState::openChat()
{
    pushLocation(Paths::sessionChat(session().id));
}
