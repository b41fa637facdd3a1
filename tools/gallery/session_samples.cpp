/*
 * Builds sample data in memory: a SessionView with two fixed people, wrapped in a SessionItem, and
 * a fixed chat handed to a MessageModel. Neither method keeps state, so calls can come in any
 * order.
 */
#include "session_samples.h"

SessionItem SessionSamples::session(const QString &id, const QString &status,
    const QDateTime &start, int unread, const QString &note) const
{
    SessionView view;
    view.session.id = id;
    view.session.mentorId = QStringLiteral("m1");
    view.session.menteeId = QStringLiteral("e1");
    // An unknown status name gives a pending session instead of failing.
    view.session.status = sessionStatusNamed(status).value_or(SessionStatus::pending);
    // An invalid start leaves the time unset, and an empty note below likewise leaves the request
    // note unset.
    if (start.isValid()) view.session.scheduledAt = Instant::fromDateTime(start);
    if (!note.isEmpty()) view.session.requestNote = note;
    view.mentor = { QStringLiteral("m1"), QStringLiteral("Thandi Mokoena"), std::nullopt,
        QStringLiteral("Data engineer"), QStringLiteral("Karoo Labs"), std::nullopt };
    view.mentee = { QStringLiteral("e1"), QStringLiteral("Sipho Dlamini"), std::nullopt,
        std::nullopt, std::nullopt, QStringLiteral("Wits University") };
    view.unreadMessages = unread;
    return SessionItem(std::move(view));
}

void SessionSamples::fillChat(MessageModel *model) const
{
    // A null model is ignored.
    if (!model) return;
    const auto message
        = [](const char *id, const char *sender, const QString &body, const Instant &sentAt) {
              // The ids and senders are ASCII literals, so Latin-1 decoding is enough; the body
              // comes as a QString because it may hold emoji.
              return Message { QString::fromLatin1(id), QStringLiteral("s1"),
                  QString::fromLatin1(sender), body, sentAt };
          };
    model->setMessages({
        message("1", "mentee", QStringLiteral("Hi Sipho, thanks for accepting!"),
            Instant::fromUtc(2025, 3, 3, 7, 50)),
        message("2", "mentor", QStringLiteral("Pleasure. Bring your CV <b>draft</b>."),
            Instant::fromUtc(2025, 3, 3, 8, 2)),
        message("3", "mentee", QStringLiteral("Will do. See you on Friday \U0001F44D\U0001F642"),
            Instant::fromUtc(2025, 3, 4, 21, 55)),
    });
}
