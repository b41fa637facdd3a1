/*
 * Builds test records by hand: ids computed from a prefix and a number, single records filled with
 * fixed defaults, and two ready data sets. Records refer to one another by calling the same id
 * functions again, so a link holds without any lookup. people() makes the base set, and
 * withSessionsInEachStatus() starts from it and appends sessions of the main mentor and mentee.
 * People and slots carry one constant creation time, while those sessions are placed relative to
 * the caller's now.
 */
#include "support/mock_fixtures.h"

QString MockFixtures::fixtureId(const char *prefix, int n)
{
    // The number is padded with zeros to twelve digits, so ("b1000000", 1) gives
    // b1000000-0000-4000-7000-000000000001. An int has at most ten digits, so a positive n always
    // fits.
    return QLatin1String(prefix) + QStringLiteral("-0000-4000-7000-")
        + QString::number(n).rightJustified(12, QLatin1Char('0'));
}

// Numbering restarts under each prefix: the main mentor and the main mentee are both number 1 and
// differ only in the prefix.
QString MockFixtures::mentorId()
{
    return fixtureId("a2000000", 1);
}
QString MockFixtures::otherMentorId()
{
    return fixtureId("a2000000", 2);
}
QString MockFixtures::pendingMentorId()
{
    return fixtureId("a2000000", 3);
}
QString MockFixtures::rejectedMentorId()
{
    return fixtureId("a2000000", 4);
}
QString MockFixtures::menteeId()
{
    return fixtureId("a1000000", 1);
}
QString MockFixtures::otherMenteeId()
{
    return fixtureId("a1000000", 2);
}
QString MockFixtures::adminId()
{
    return fixtureId("a3000000", 1);
}
QString MockFixtures::weeklySlotId()
{
    return fixtureId("b1000000", 1);
}

Profile MockFixtures::profile(
    const QString &id, UserRole role, ProfileStatus status, const QString &name)
{
    Profile p;
    p.id = id;
    p.role = role;
    p.status = status;
    p.name = name;
    p.email = name.toLower().replace(QLatin1Char(' '), QLatin1Char('.'))
        + QStringLiteral("@example.org");
    p.createdAt = Instant::fromUtc(2025, 1, 6, 9);
    p.updatedAt = p.createdAt;
    p.popiaConsentAt = p.createdAt;
    return p;
}

AvailabilitySlot MockFixtures::weeklySlot(
    const QString &id, const QString &mentorId, int dayOfWeek, LocalTime start, LocalTime end)
{
    AvailabilitySlot s;
    s.id = id;
    s.mentorId = mentorId;
    s.dayOfWeek = dayOfWeek;
    s.startTime = start;
    s.endTime = end;
    s.isRecurring = true;
    s.createdAt = Instant::fromUtc(2025, 1, 6, 9);
    return s;
}

AvailabilityOverride MockFixtures::dateException(const QString &id, const QString &mentorId,
    const QDate &date, LocalTime start, LocalTime end, bool cancelled)
{
    AvailabilityOverride o;
    o.id = id;
    o.mentorId = mentorId;
    o.date = date;
    o.startTime = start;
    o.endTime = end;
    o.isCancelled = cancelled;
    o.createdAt = Instant::fromUtc(2025, 1, 6, 9);
    return o;
}

Session MockFixtures::session(const QString &id, SessionStatus status,
    std::optional<Instant> scheduledAt, const QString &mentorId, const QString &menteeId,
    std::optional<Instant> createdAt)
{
    Session s;
    s.id = id;
    s.mentorId = mentorId;
    s.menteeId = menteeId;
    s.status = status;
    // Only the last four characters of the id go into the room name, so an id ending in 0003 gives
    // tandrel-fixture-0003, and ids with the same ending share a room.
    s.jitsiRoomId = QStringLiteral("tandrel-fixture-") + id.right(4);
    s.requestNote = QStringLiteral("I would like to talk about my first year.");
    s.scheduledAt = scheduledAt;
    s.durationMinutes = Session::kDefaultDurationMinutes;
    s.createdAt = createdAt;
    // Without a createdAt argument both times stay empty.
    s.updatedAt = createdAt;
    return s;
}

Message MockFixtures::message(const QString &id, const QString &sessionId, const QString &senderId,
    const QString &body, Instant sentAt)
{
    // Filled by position: the first three values are all strings, so swapping two of them would
    // still compile.
    return Message { id, sessionId, senderId, body, sentAt };
}

AppNotification MockFixtures::notification(const QString &id, const QString &userId,
    NotificationType type, const QString &message, Instant createdAt, bool isRead)
{
    AppNotification n;
    n.id = id;
    n.userId = userId;
    n.type = type;
    n.message = message;
    n.createdAt = createdAt;
    n.isRead = isRead;
    return n;
}

FixtureSet MockFixtures::people()
{
    FixtureSet set;
    set.profiles = {
        mentor(),
        profile(otherMentorId(), UserRole::mentor, ProfileStatus::active,
            QStringLiteral("Sipho Dlamini")),
        profile(pendingMentorId(), UserRole::mentor, ProfileStatus::pending,
            QStringLiteral("Pieter van Wyk")),
        profile(rejectedMentorId(), UserRole::mentor, ProfileStatus::suspended,
            QStringLiteral("Nomsa Khumalo")),
        mentee(),
        profile(otherMenteeId(), UserRole::mentee, ProfileStatus::active,
            QStringLiteral("Ayesha Patel")),
        admin(),
    };
    // Index 3 is the rejected mentor in the list above; reordering that list would give the reason
    // to someone else.
    set.profiles[3].rejectionReason = QStringLiteral("Please add your work history.");
    set.slots = { weeklySlot(weeklySlotId(), mentorId(), 2, LocalTime(10, 0), LocalTime(12, 0)) };
    return set;
}

QString MockFixtures::sessionIdFor(SessionStatus status)
{
    // The id follows the status's position in its enum, not the order of the table below, so that
    // table can be reordered without changing ids.
    return fixtureId("c1000000", enumPosition(status) + 1);
}

FixtureSet MockFixtures::withSessionsInEachStatus(Instant now)
{
    FixtureSet set = people();
    const struct
    {
        SessionStatus status;
        qint64 startMinutesFromNow;
    } placed[] = {
        { SessionStatus::pending, 3 * 24 * 60 },
        { SessionStatus::confirmed, 2 * 24 * 60 },
        { SessionStatus::inProgress, -10 },
        { SessionStatus::completed, -2 * 24 * 60 },
        { SessionStatus::cancelled, 4 * 24 * 60 },
        { SessionStatus::noShow, -5 * 24 * 60 },
    };
    // Grows by one per row: the pending session is created 1 hour before now, the confirmed one 2
    // hours, and the noShow one 6 hours.
    qint64 hoursAgo = 1;
    for (const auto &p : placed) {
        set.sessions.append(
            session(sessionIdFor(p.status), p.status, now.addMinutes(p.startMinutesFromNow),
                mentorId(), menteeId(), now.addHours(-hoursAgo++)));
    }
    return set;
}
