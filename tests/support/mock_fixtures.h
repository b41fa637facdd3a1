// Small hand-made data sets for tests of the demo backend: a few people at fixed ids, a weekly
// slot, extra times and one session of the main pair in each status.
#pragma once

#include "mock/fixture_set.h"

#include <QDate>
#include <QString>
#include <optional>

struct MockFixtures
{
    // Ids have the data set's shape with "-7000-", so they never meet generated or run-time ids:
    // the prefix (eight hex digits) names the kind, n the record.
    static QString fixtureId(const char *prefix, int n);
    static QString mentorId(); // Thandi Mokoena, an active mentor
    static QString otherMentorId(); // Sipho Dlamini, an active mentor
    static QString pendingMentorId(); // Pieter van Wyk, a mentor awaiting approval
    static QString rejectedMentorId(); // Nomsa Khumalo, a rejected applicant (suspended, reason)
    static QString menteeId(); // Lerato Nkosi, an active mentee
    static QString otherMenteeId(); // Ayesha Patel, an active mentee
    static QString adminId(); // Quorvane Admin, a platform administrator
    // The main mentor's weekly slot: Tuesdays 10:00 to 12:00 South African time.
    static QString weeklySlotId();

    static Profile profile(
        const QString &id, UserRole role, ProfileStatus status, const QString &name);
    static Profile mentor()
    {
        return profile(
            mentorId(), UserRole::mentor, ProfileStatus::active, QStringLiteral("Thandi Mokoena"));
    }
    static Profile mentee()
    {
        return profile(
            menteeId(), UserRole::mentee, ProfileStatus::active, QStringLiteral("Lerato Nkosi"));
    }
    static Profile admin()
    {
        return profile(
            adminId(), UserRole::admin, ProfileStatus::active, QStringLiteral("Quorvane Admin"));
    }

    // A recurring weekly slot (dayOfWeek 0 = Sunday … 6 = Saturday), times in South African time.
    static AvailabilitySlot weeklySlot(
        const QString &id, const QString &mentorId, int dayOfWeek, LocalTime start, LocalTime end);
    // A date exception: an extra time offered, or (cancelled) a weekly time removed on that date.
    static AvailabilityOverride dateException(const QString &id, const QString &mentorId,
        const QDate &date, LocalTime start, LocalTime end, bool cancelled);
    // A session of the given pair with a call room "tandrel-fixture-<id>", created at createdAt.
    static Session session(const QString &id, SessionStatus status,
        std::optional<Instant> scheduledAt, const QString &mentorId = MockFixtures::mentorId(),
        const QString &menteeId = MockFixtures::menteeId(),
        std::optional<Instant> createdAt = std::nullopt);
    static Message message(const QString &id, const QString &sessionId, const QString &senderId,
        const QString &body, Instant sentAt);
    static AppNotification notification(const QString &id, const QString &userId,
        NotificationType type, const QString &message, Instant createdAt, bool isRead = false);

    // The seven people and the main mentor's weekly slot; no sessions.
    static FixtureSet people();

    // people(), plus one session of the main mentor and mentee in each status, placed relative
    // to now, each created an hour earlier than the one before in this order:
    //   pending      in 3 days          confirmed   in 2 days
    //   inProgress   started 10 min ago completed   2 days ago
    //   cancelled    in 4 days          noShow      5 days ago
    static FixtureSet withSessionsInEachStatus(Instant now);
    static QString sessionIdFor(SessionStatus status);
};
