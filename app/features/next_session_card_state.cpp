/*
 * Derives the next-session card's texts from the session and time held in the join-call state,
 * keeping no copy of either. The setters write into that state, whose changed signal is passed on
 * as this object's own, and the texts are worked out afresh when read. Without a scheduled start,
 * the day and range texts are empty.
 */
#include "features/next_session_card_state.h"

#include "core/screen_context.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "screen_state/ticker.h"

#include <cmath>

NextSessionCardState::NextSessionCardState(QObject *parent)
    : QObject(parent)
    , m_call(this)
{
    connect(&m_call, &JoinCallState::changed, this, &NextSessionCardState::changed);
}

void NextSessionCardState::setView(const SessionItem &view)
{
    // The join state announces the change for both.
    m_call.setSessionItem(view);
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
    return ScreenContext::current().viewer().counterpart(shownView());
}

QString NextSessionCardState::heading() const
{
    return live() ? QStringLiteral("Live now") : QStringLiteral("Next session");
}

QString NextSessionCardState::dayText() const
{
    const auto &start = shownView().session.scheduledAt;
    if (!start) return QString();
    // The label is judged at the card's own time, so "Tomorrow" agrees with the moment the rest of
    // the card shows.
    const FixedClock clock(at());
    const QString label = Sast::dayLabel(*start, clock);
    // Matched word for word: if Sast::dayLabel worded a near day differently, that day would fall
    // through to the long date.
    if (label == QLatin1String("Today") || label == QLatin1String("Tomorrow")
        || label == QLatin1String("Yesterday"))
        return label + QLatin1String(", ") + Sast::date(*start);
    return Sast::dateLong(*start);
}

QString NextSessionCardState::rangeText() const
{
    const auto &start = shownView().session.scheduledAt;
    if (!start) return QString();
    // A session with a start must also have an end, as the end is read without a check of its own.
    return Sast::range(*start, *shownView().session.endsAt());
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
    // NaN would fail the comparison below and count as narrow, so it is answered first. Of the
    // finite widths, 640 is wide and 639.5 is not.
    if (!std::isfinite(contentWidth)) return true;
    return contentWidth >= kWideContentWidth;
}
