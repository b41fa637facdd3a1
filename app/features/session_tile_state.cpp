/*
 * Works out a tile's texts on each read from the held session view and two flags; no text is
 * stored. The properties share one changed signal, so any setter that emits it makes bindings read
 * them all again. Without a signed-in viewer the person is the mentor and the title names both
 * people.
 */
#include "features/session_tile_state.h"

#include "core/screen_context.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "screen_state/ticker.h"

#include <cmath>

SessionTileState::SessionTileState(QObject *parent)
    : QObject(parent)
{
}

void SessionTileState::setView(const SessionItem &view)
{
    // Not compared with the old view, unlike the flags below: setting an equal one still signals.
    m_item = view;
    Q_EMIT changed();
}

void SessionTileState::setForViewer(bool forViewer)
{
    if (forViewer == m_forViewer) return;
    m_forViewer = forViewer;
    Q_EMIT changed();
}

void SessionTileState::setShowNote(bool show)
{
    if (show == m_showNote) return;
    m_showNote = show;
    Q_EMIT changed();
}

Viewer SessionTileState::viewer() const
{
    return m_forViewer ? ScreenContext::current().viewer() : Viewer();
}

PersonSummary SessionTileState::shownPerson() const
{
    const Viewer who = viewer();
    return who.signedIn() ? who.counterpart(m_item.view) : m_item.view.mentor;
}

QString SessionTileState::title() const
{
    if (viewer().signedIn()) return shownPerson().name;
    return m_item.view.mentor.name + QLatin1String(" with ") + m_item.view.mentee.name;
}

QString SessionTileState::whenText() const
{
    const Session &session = m_item.view.session;
    if (!session.scheduledAt) return QStringLiteral("Time to be confirmed");
    return Sast::dayLabel(*session.scheduledAt, Ticker::scopeClock()) + QLatin1String(", ")
        + Sast::range(*session.scheduledAt, *session.endsAt());
}

QString SessionTileState::status() const
{
    return enumName(m_item.view.session.status);
}

QString SessionTileState::unreadText() const
{
    // Zero and negative counts give no text; 3 gives "3 new".
    if (m_item.view.unreadMessages <= 0) return QString();
    return QString::number(m_item.view.unreadMessages) + QLatin1String(" new");
}

QString SessionTileState::note() const
{
    if (!m_showNote) return QString();
    return m_item.view.session.requestNote.value_or(QString());
}

QString SessionTileState::accessibleLabel() const
{
    // Uses the label people read ("In progress"), where status() gives the declared name
    // ("inProgress").
    return title() + QLatin1String(", ") + whenText() + QLatin1String(", ")
        + sessionStatusLook(m_item.view.session.status).label;
}

bool SessionTileState::isWide(double tileWidth, const QString &windowClass)
{
    // NaN has to be sorted out first, as comparing it with 480 would give false and make such a
    // tile narrow in any window.
    if (!std::isnan(tileWidth)) return tileWidth >= kWideTileWidth;
    return windowClass != QLatin1String("compact");
}
