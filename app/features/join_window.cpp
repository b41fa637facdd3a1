/*
 * Decides from a session's status, start and end whether its call can be joined at a given
 * instant, picks the next such session from a list, and words the outcome. The captions use the
 * same window functions as the button's state, so both agree when they are given the same instant.
 */
#include "features/join_window.h"

#include "format/formatters.h"

namespace {

bool joinable(SessionStatus status)
{
    return status == SessionStatus::confirmed || status == SessionStatus::inProgress;
}

} // namespace

std::optional<Instant> JoinWindow::opensAt(const Session &session)
{
    if (!session.scheduledAt) return std::nullopt;
    return session.scheduledAt->addSecs(-kEarlySeconds);
}

bool JoinWindow::isOpen(const Session &session, const Instant &now)
{
    const auto opens = opensAt(session);
    const auto ends = session.endsAt();
    if (!opens || !ends || !joinable(session.status)) return false;
    // A call from 10:00 to 11:00 is open from 09:50 on and closed at 11:00 sharp, the instant
    // isOver starts to hold, so the two are never true together.
    return now >= *opens && now < *ends;
}

bool JoinWindow::isOver(const Session &session, const Instant &now)
{
    const auto ends = session.endsAt();
    return ends && now >= *ends;
}

bool JoinWindow::hasJoin(const Session &session)
{
    return session.scheduledAt && joinable(session.status);
}

std::optional<SessionView> nextSession(const QList<SessionView> &views, const Clock &clock)
{
    // Read once, so every session in the list is judged at the same instant.
    const Instant now = clock.now().toUtc();
    const SessionView *best = nullptr;
    for (const SessionView &view : views) {
        const Session &session = view.session;
        if (!session.scheduledAt || !joinable(session.status) || JoinWindow::isOver(session, now))
            continue;
        if (!best || *session.scheduledAt < *best->session.scheduledAt) best = &view;
    }
    if (!best) return std::nullopt;
    return *best;
}

QString joinCaption(const Session &session, const Instant &now)
{
    const auto opens = JoinWindow::opensAt(session);
    if (!opens) return QString();
    // An open window implies that the session has an end, which is why endsAt can be dereferenced
    // here without a check.
    if (JoinWindow::isOpen(session, now))
        return QLatin1String("Live now. The call closes at ") + Sast::time(*session.endsAt())
            + QLatin1String(" SAST.");
    if (JoinWindow::isOver(session, now)) return QStringLiteral("This call has ended.");
    // The day and the countdown are read at the same instant as the window itself.
    const FixedClock at(now);
    return QLatin1String("Join opens at ") + Sast::time(*opens) + QLatin1String(" SAST ")
        + onDayText(*opens, at) + QLatin1String(" (") + Sast::until(*opens, at)
        + QLatin1String(").");
}

QString onDayText(const Instant &instant, const Clock &clock)
{
    // The labels are matched by their exact text, so a new wording in Sast::dayLabel has to be
    // followed here.
    const QString label = Sast::dayLabel(instant, clock);
    if (label == QLatin1String("Today")) return QStringLiteral("today");
    if (label == QLatin1String("Tomorrow")) return QStringLiteral("tomorrow");
    // "on Yesterday" would not read; an earlier day is named by its date like any other.
    if (label == QLatin1String("Yesterday")) return QLatin1String("on ") + Sast::date(instant);
    return QLatin1String("on ") + label;
}
