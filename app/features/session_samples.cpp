/*
 * Builds a session view around two fixed people from a few plain values, leaving optional fields
 * unset when a value is missing.
 */
#include "features/session_samples.h"

SessionItem SessionSamples::session(const QString &id, const QString &status,
    const QDateTime &start, int unread, const QString &note) const
{
    SessionView view;
    view.session.id = id;
    // The same ids as the two people below, so the session and its people agree.
    view.session.mentorId = QStringLiteral("m1");
    view.session.menteeId = QStringLiteral("e1");
    // A name that is no status gives a pending session.
    view.session.status = sessionStatusNamed(status).value_or(SessionStatus::pending);
    // An invalid date leaves the session unscheduled.
    if (start.isValid()) view.session.scheduledAt = Instant::fromDateTime(start);
    if (!note.isEmpty()) view.session.requestNote = note;
    view.mentor = { QStringLiteral("m1"), QStringLiteral("Thandi Mokoena"), std::nullopt,
        QStringLiteral("Data engineer"), QStringLiteral("Karoo Labs"), std::nullopt };
    view.mentee = { QStringLiteral("e1"), QStringLiteral("Sipho Dlamini"), std::nullopt,
        std::nullopt, std::nullopt, QStringLiteral("Wits University") };
    view.unreadMessages = unread;
    return SessionItem(std::move(view));
}
