// Engagement, analytics and progress reports, and the at-risk mentees of a cohort.
#pragma once

#include "enums.h"
#include "instant.h"
#include "models_core.h"
#include "ordered_json.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// Every reader below throws FormatError on a reply that breaks its shape; nothing partial
// is returned. Counts that are absent or null read as 0, and fractional counts are cut
// toward zero. Fields are declared in reply-table order so that the demo backend can build
// the records with designated initialisers.

// Sessions completed and missed in one week.
struct WeeklyActivity
{
    Instant weekStart; // UTC midnight of the week's first day
    qint64 completed = 0;
    qint64 noShow = 0;

    static WeeklyActivity fromJson(const QJsonObject &map);
};

// One mentor's line in the platform engagement report.
struct MentorEngagement
{
    QString id;
    QString name;
    qint64 mentees = 0;
    qint64 completed = 0;
    qint64 noShow = 0;
    qint64 pending = 0;
    qint64 waitingTooLong = 0;
    std::optional<Instant> lastCompletedAt;
    std::optional<double> averageRating;

    static MentorEngagement fromJson(const QJsonObject &map);
};

// A mentee who is losing touch with the programme.
struct DriftingMentee
{
    PersonSummary mentee; // id, name and photo only
    std::optional<Instant> lastCompletedAt;
    QList<AttentionReason> reasons;

    static DriftingMentee fromJson(const QJsonObject &map);
};

// A session request that has waited long for the mentor's answer.
struct StaleRequest
{
    Instant requestedAt;
    std::optional<QString> note;
    PersonSummary mentee; // id and name only
    PersonSummary mentor; // id and name only
    qint64 waitingHours = 0;

    static StaleRequest fromJson(const QJsonObject &map);
};

// The engagement goal: `target` completed sessions within `windowDays` days.
struct NorthStar
{
    qint64 target = 0;
    qint64 windowDays = 0;
    qint64 completedInWindow = 0;

    static NorthStar fromJson(const QJsonObject &map);
};

struct AttendanceStats
{
    qint64 held = 0; // attended plus missed
    qint64 attended = 0;
    qint64 missed = 0;
    std::optional<qint64> rate; // whole percentage; none when nothing was held
    qint64 tracked = 0; // attended sessions with at least one recorded join time
    qint64 menteeAbsent = 0;
    qint64 mentorAbsent = 0;
    qint64 minutes = 0;

    static AttendanceStats fromJson(const QJsonObject &map);
};

// The platform engagement report administrators follow.
struct PlatformEngagement
{
    AttendanceStats attendance;
    NorthStar northStar; // completedInWindow is always 0 here
    qint64 pairs = 0;
    qint64 pairsMet = 0;
    qint64 waitingRequests = 0;
    qint64 waitingTooLong = 0;
    QList<StaleRequest> staleRequests;
    qint64 activeMentees = 0;
    qint64 driftingCount = 0;
    QList<DriftingMentee> driftingMentees;
    QList<MentorEngagement> mentors;
    QList<WeeklyActivity> weekly;

    static PlatformEngagement fromJson(const QJsonObject &reply);
};

// A mentor's totals over their own mentees.
struct MentorAnalyticsSummary
{
    qint64 mentees = 0;
    qint64 needingAttention = 0;
    qint64 completed = 0;
    qint64 noShow = 0;
    std::optional<qint64> attendanceRate;
    qint64 minutes = 0;
    qint64 pendingRequests = 0;
    qint64 waitingTooLong = 0;
    qint64 northStarMet = 0;
    qint64 northStarTarget = 0;
    std::optional<double> averageRating;
    qint64 ratingCount = 0;

    static MentorAnalyticsSummary fromJson(const QJsonObject &map);
};

// One mentee in a mentor's analytics.
struct MentorMenteeStat
{
    PersonSummary mentee; // id, name, photo and institution only
    qint64 completed = 0;
    std::optional<qint64> attendanceRate;
    std::optional<Instant> lastCompletedAt;
    std::optional<Instant> nextAt;
    qint64 inWindow = 0;
    std::optional<QString> lastNote;
    std::optional<QString> cohortId;
    QList<AttentionReason> reasons;

    static MentorMenteeStat fromJson(const QJsonObject &map);
    bool needsAttention() const { return !reasons.isEmpty(); }
};

struct MentorAnalytics
{
    MentorAnalyticsSummary summary;
    QList<MentorMenteeStat> mentees;

    static MentorAnalytics fromJson(const QJsonObject &reply);
};

struct MenteeSessionCounts
{
    qint64 completed = 0;
    qint64 cancelled = 0;
    qint64 minutes = 0;
    std::optional<Instant> firstAt;
    std::optional<Instant> lastCompletedAt;
    std::optional<Instant> nextAt;

    static MenteeSessionCounts fromJson(const QJsonObject &map);
};

struct ChatActivity
{
    qint64 menteeMessages = 0;
    qint64 mentorMessages = 0;
    std::optional<Instant> lastMenteeMessageAt;

    static ChatActivity fromJson(const QJsonObject &map);
};

// One of a mentee's recent session requests.
struct HelpRequest
{
    QString sessionId;
    Instant requestedAt;
    std::optional<QString> note;
    SessionStatus status = SessionStatus::pending;
    std::optional<Instant> scheduledAt;
    std::optional<QString> mentorName;
    std::optional<qint64> waitingHours; // none when not waiting

    static HelpRequest fromJson(const QJsonObject &map);
};

struct MenteeHelp
{
    qint64 requests = 0;
    qint64 waiting = 0;
    QList<HelpRequest> recent;

    static MenteeHelp fromJson(const QJsonObject &map);
};

// A mentee's progress in one cohort.
struct CohortProgress
{
    QString id;
    QString name;
    qint64 outcomesTotal = 0;
    qint64 outcomesCovered = 0;
    qint64 logsConfirmed = 0;
    qint64 logsUnconfirmed = 0;
    qint64 unloggedSessions = 0;

    static CohortProgress fromJson(const QJsonObject &map);
};

// One mentee's progress as a mentor or an administrator sees it.
struct MenteeProgress
{
    bool platformScope = false; // an administrator's view; otherwise one mentor's sessions only
    PersonSummary mentee;
    QList<AttentionReason> reasons;
    MenteeSessionCounts sessions;
    AttendanceStats attendance;
    NorthStar northStar;
    ChatActivity chat;
    std::optional<Instant> lastActiveAt;
    MenteeHelp help;
    QList<CohortProgress> cohorts;

    static MenteeProgress fromJson(const QJsonObject &reply);
};

// A cohort mentee listed as at risk. The only report record that is also written back.
struct AtRiskMentee
{
    QString id;
    QString name;
    std::optional<QString> photoUrl;
    std::optional<QString> mentorName;
    Instant joinedAt;
    std::optional<Instant> lastSessionAt;
    std::optional<Instant> lastConfirmedLogAt;
    QList<AtRiskReason> reasons;

    static AtRiskMentee fromJson(const QJsonObject &map);
    OrderedJsonObject toJson() const;
};
