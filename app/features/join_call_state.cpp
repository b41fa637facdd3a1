#include "features/join_call_state.h"

#include "core/app_scope.h"
#include "features/join_window.h"
#include "features/record_maps.h"
#include "features/session_maps.h"
#include "components/ticker.h"

JoinCallState::JoinCallState(QObject *parent)
    : QObject(parent)
{
}

void JoinCallState::setSessionMap(const QVariant &session)
{
    const bool wasShown = shown();
    m_map = session;
    m_session = sessionFromVariant(session);
    Q_EMIT changed();
    if (shown() != wasShown) Q_EMIT shownChanged();
}

void JoinCallState::setSession(const Session &session)
{
    const bool wasShown = shown();
    m_map = toVariant(session);
    m_session = session;
    Q_EMIT changed();
    if (shown() != wasShown) Q_EMIT shownChanged();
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
    return m_session.scheduledAt
        && (m_session.status == SessionStatus::confirmed
            || m_session.status == SessionStatus::inProgress);
}

bool JoinCallState::isOpen() const
{
    return JoinWindow::isOpen(m_session, at());
}

bool JoinCallState::isOver() const
{
    return JoinWindow::isOver(m_session, at());
}

QString JoinCallState::label() const
{
    return isOver() ? QStringLiteral("Call ended") : QStringLiteral("Join call");
}

QString JoinCallState::caption() const
{
    return joinCaption(m_session, at());
}

QString JoinCallState::callLocation(const QString &sessionId)
{
    return detailLocation(sessionId) + QLatin1String("/call");
}

QString JoinCallState::detailLocation(const QString &sessionId)
{
    return QLatin1String("/sessions/") + sessionId;
}

QString JoinCallState::chatLocation(const QString &sessionId)
{
    return detailLocation(sessionId) + QLatin1String("/chat");
}

void JoinCallState::join()
{
    // Judged at the time the button was drawn for, as its enabled state is.
    if (!isOpen()) return;
    pushLocation(callLocation(m_session.id));
}

void JoinCallState::openDetails()
{
    pushLocation(detailLocation(m_session.id));
}

void JoinCallState::openChat()
{
    pushLocation(chatLocation(m_session.id));
}

void pushLocation(const QString &location)
{
    if (AppScope *scope = AppScope::current()) scope->router()->push(location);
}
