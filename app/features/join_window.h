// When a session's call may be joined, and the session texts of the homes and join buttons.
#pragma once

#include "clock.h"
#include "instant.h"
#include "models_core.h"

#include <QList>
#include <QString>
#include <optional>

// The call of a confirmed or running session may be joined from 10 minutes before its start,
// included, until its end, excluded.
class JoinWindow
{
public:
    static constexpr qint64 kEarlySeconds = 600;

    // The start minus 10 minutes; none without a scheduled start.
    static std::optional<Instant> opensAt(const Session &session);
    static bool isOpen(const Session &session, const Instant &now);
    // True from the end on, whatever the status; false without a scheduled start.
    static bool isOver(const Session &session, const Instant &now);
    // A join button belongs to a scheduled session that is confirmed or in progress, open
    // or not.
    static bool hasJoin(const Session &session);
};

// The session the homes feature: of the scheduled, confirmed or running sessions whose call
// is not over, the one that starts first (the first in the list on a tie); none otherwise.
std::optional<SessionView> nextSession(
    const QList<SessionView> &views, const Clock &clock = Clock::system());

// The sentence under a join button at `now`: "Live now. The call closes at 11:00 SAST.",
// "This call has ended." or "Join opens at 09:50 SAST today (in 51 min)."; empty without a
// scheduled start.
QString joinCaption(const Session &session, const Instant &now);

// "today", "tomorrow" or "on Fri 7 Mar" (also for yesterday), by SAST calendar date.
QString onDayText(const Instant &instant, const Clock &clock = Clock::system());
