// The demo data set: generated people, availability, programme, sessions, chats and more,
// placed relative to the instant it is built at.
#pragma once

#include "models_availability.h"
#include "models_core.h"
#include "models_programme.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// A profile tagged with an interest area.
struct ProfileDomain
{
    QString profileId;
    QString domainId;
};

// (session id, user id): the instant up to which that user has read the session's chat.
using ReadMarkKey = QPair<QString, QString>;

// The data set's random source: a 31-bit linear congruential generator with a fixed seed, so
// every launch draws the same pattern. Each draw changes all later ones, so the order in which
// the generator is asked is part of the data.
class FixtureGenerator
{
public:
    static constexpr quint32 kSeed = 20261008;

    // Advances the state and returns the new one.
    constexpr quint32 next()
    {
        m_state = quint32((quint64(m_state) * 1103515245u + 12345u) & 0x7fffffffu);
        return m_state;
    }
    // One draw taken modulo n: 0 to n - 1.
    constexpr int below(int n) { return int(next() % quint32(n)); }
    constexpr quint32 state() const { return m_state; }

private:
    quint32 m_state = kSeed;
};

class FixtureSet
{
public:
    // Builds the whole set from `now` (converted to UTC). Two builds at the same instant are
    // identical.
    static FixtureSet build(Instant now);

    QList<Domain> domains;
    QList<Profile> profiles; // in population order
    QList<ProfileDomain> profileDomains;
    QList<AvailabilitySlot> slots;
    QList<AvailabilityOverride> overrides;
    QList<Session> sessions;
    QList<Organisation> organisations;
    QList<OrgAdmin> orgAdmins;
    QList<Cohort> cohorts;
    QList<CohortMember> cohortMembers;
    QList<CohortAssignment> assignments;
    QList<Message> messages;
    QList<Feedback> feedback;
    QList<AppNotification> notifications;
    QList<CohortOutcome> outcomes;
    QList<SessionLog> sessionLogs; // each log's own outcome list is empty: see logOutcomes
    QHash<QString, QStringList> logOutcomes; // session-log id → outcome ids it covers
    QList<AuditLogEntry> auditLog;
    QHash<ReadMarkKey, Instant> readMarks;

    // The cohort in which the mentor and the mentee work together on the South African date
    // of `asOf` (of the build instant when not given), or none.
    std::optional<QString> sharedCohortId(const QString &mentorId, const QString &menteeId,
        std::optional<Instant> asOf = std::nullopt) const;

    Instant builtAt() const { return m_now; }
    // Ids of the 24 active mentors (the demo mentor first) and of the demo mentee followed by
    // the 24 mentees who have an institution.
    const QStringList &mentorIds() const { return m_mentorIds; }
    const QStringList &menteeIds() const { return m_menteeIds; }

    // Fixed ids and addresses the demo sign-ins rely on.
    static QString demoAdminId() { return QStringLiteral("a3000000-0000-4000-8000-000000000001"); }
    static QString demoMentorId() { return QStringLiteral("a2000000-0000-4000-8000-000000000001"); }
    static QString demoMenteeId() { return QStringLiteral("a1000000-0000-4000-8000-000000000001"); }
    static QString demoOrganisationId()
    {
        return QStringLiteral("0a100000-0000-4000-8000-000000000001");
    }
    static QString demoAdminEmail();
    static QString demoMentorEmail();
    static QString demoMenteeEmail();

private:
    friend class FixtureBuilder;
    Instant m_now;
    QStringList m_mentorIds;
    QStringList m_menteeIds;
};
