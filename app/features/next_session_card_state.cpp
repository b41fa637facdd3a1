#include "features/next_session_card_state.h"

#include "format/common_texts.h"
#include "format/formatters.h"
#include "features/record_maps.h"
#include "features/session_maps.h"
#include "components/ticker.h"

#include <cmath>

NextSessionCardState::NextSessionCardState(QObject *parent)
    : QObject(parent)
    , m_call(this)
{
    connect(&m_call, &JoinCallState::changed, this, &NextSessionCardState::changed);
}

void NextSessionCardState::setViewMap(const QVariant &view)
{
    m_map = view;
    m_view = sessionViewFromVariant(view);
    m_call.setSession(m_view.session);
}

void NextSessionCardState::setView(const SessionView &view)
{
    m_map = toVariant(view);
    m_view = view;
    m_call.setSession(view.session);
}

void NextSessionCardState::setViewerIdValue(const QVariant &viewerId)
{
    m_viewerIdValue = viewerId;
    m_viewerId = userIdFromVariant(viewerId).value_or(QString());
    Q_EMIT changed();
}

void NextSessionCardState::setViewerId(const QString &viewerId)
{
    setViewerIdValue(viewerId);
}

void NextSessionCardState::setNow(const QDateTime &now)
{
    m_call.setNow(now);
}

void NextSessionCardState::setNowInstant(std::optional<Instant> now)
{
    m_call.setNowInstant(now);
}

Instant NextSessionCardState::at() const
{
    const QDateTime now = m_call.now();
    return now.isValid() ? Instant::fromDateTime(now) : Ticker::scopeClock().now().toUtc();
}

PersonSummary NextSessionCardState::counterpart() const
{
    return m_view.counterpart(m_viewerId);
}

QString NextSessionCardState::heading() const
{
    return live() ? QStringLiteral("Live now") : QStringLiteral("Next session");
}

QString NextSessionCardState::dayText() const
{
    const auto &start = m_view.session.scheduledAt;
    if (!start) return QString();
    const FixedClock clock(at());
    const QString label = Sast::dayLabel(*start, clock);
    if (label == QLatin1String("Today") || label == QLatin1String("Tomorrow")
        || label == QLatin1String("Yesterday"))
        return label + QLatin1String(", ") + Sast::date(*start);
    return Sast::dateLong(*start);
}

QString NextSessionCardState::rangeText() const
{
    const auto &start = m_view.session.scheduledAt;
    if (!start) return QString();
    return Sast::range(*start, *m_view.session.endsAt());
}

QString NextSessionCardState::counterpartLine() const
{
    return roleLineOf(counterpart());
}

QString NextSessionCardState::accessibleLabel() const
{
    return heading() + QLatin1String(" with ") + counterpartName() + QLatin1String(", ") + dayText()
        + QLatin1String(", ") + rangeText() + QLatin1String(" SAST");
}

bool NextSessionCardState::isWide(double contentWidth)
{
    if (!std::isfinite(contentWidth)) return true;
    return contentWidth >= kWideContentWidth;
}
