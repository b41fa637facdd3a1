#include "features/session_tile_state.h"

#include "format/common_texts.h"
#include "format/formatters.h"
#include "features/record_maps.h"
#include "features/session_maps.h"
#include "components/ticker.h"

#include <cmath>

SessionTileState::SessionTileState(QObject *parent)
    : QObject(parent)
{
}

void SessionTileState::setViewMap(const QVariant &view)
{
    m_map = view;
    m_view = sessionViewFromVariant(view);
    Q_EMIT changed();
}

void SessionTileState::setView(const SessionView &view)
{
    m_map = toVariant(view);
    m_view = view;
    Q_EMIT changed();
}

void SessionTileState::setViewerIdValue(const QVariant &viewerId)
{
    m_viewerIdValue = viewerId;
    m_viewerId = userIdFromVariant(viewerId);
    Q_EMIT changed();
}

void SessionTileState::setViewerId(const std::optional<QString> &viewerId)
{
    m_viewerIdValue = viewerId ? QVariant(*viewerId) : QVariant();
    m_viewerId = viewerId;
    Q_EMIT changed();
}

void SessionTileState::setShowNote(bool show)
{
    if (show == m_showNote) return;
    m_showNote = show;
    Q_EMIT changed();
}

PersonSummary SessionTileState::shownPerson() const
{
    return m_viewerId ? m_view.counterpart(*m_viewerId) : m_view.mentor;
}

QVariantMap SessionTileState::person() const
{
    return toVariant(shownPerson());
}

QString SessionTileState::title() const
{
    if (m_viewerId) return shownPerson().name;
    return m_view.mentor.name + QLatin1String(" with ") + m_view.mentee.name;
}

QString SessionTileState::whenText() const
{
    const Session &session = m_view.session;
    if (!session.scheduledAt) return QStringLiteral("Time to be confirmed");
    return Sast::dayLabel(*session.scheduledAt, Ticker::scopeClock()) + QLatin1String(", ")
        + Sast::range(*session.scheduledAt, *session.endsAt());
}

QString SessionTileState::status() const
{
    return enumName(m_view.session.status);
}

QString SessionTileState::unreadText() const
{
    if (m_view.unreadMessages <= 0) return QString();
    return QString::number(m_view.unreadMessages) + QLatin1String(" new");
}

QString SessionTileState::note() const
{
    if (!m_showNote) return QString();
    return m_view.session.requestNote.value_or(QString());
}

QString SessionTileState::accessibleLabel() const
{
    return title() + QLatin1String(", ") + whenText() + QLatin1String(", ")
        + sessionStatusLook(m_view.session.status).label;
}

bool SessionTileState::isWide(double tileWidth, const QString &windowClass)
{
    if (!std::isnan(tileWidth)) return tileWidth >= kWideTileWidth;
    return windowClass != QLatin1String("compact");
}
