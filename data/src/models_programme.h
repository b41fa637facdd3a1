// Organisations, cohorts, outcomes, session logs, administration records and import results.
#pragma once

#include "enums.h"
#include "instant.h"
#include "models_core.h"
#include "ordered_json.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// An organisation that runs programmes. Its logo address is read but not kept.
struct Organisation
{
    QString id;
    QString name;
    QString slug; // lower-case letters, digits and hyphens
    QString contactEmail;
    bool isActive = true;

    static Organisation fromRow(const QJsonObject &row); // throws FormatError
};

// A grant of organisation-admin rights.
struct OrgAdmin
{
    QString orgId;
    QString userId;
    std::optional<Instant> createdAt;

    static OrgAdmin fromRow(const QJsonObject &row); // throws FormatError
};

// The answer to granting organisation-admin rights: the person the grant names.
struct OrgAdminEntry
{
    PersonSummary person;
};

// An organisation admin as the overview lists them.
struct OrgAdminSummary
{
    QString id; // profile id
    QString name;
    UserRole role = UserRole::mentee;
    std::optional<QString> photoUrl;
};

// An organisation's counts.
struct OrgStats
{
    qint64 totalSessions = 0;
    qint64 completedSessions = 0;
    qint64 mentorCount = 0;
    qint64 menteeCount = 0;
};

// A programme of an organisation. Dates are calendar dates.
struct Cohort
{
    QString id;
    QString orgId;
    QString name;
    std::optional<QString> description;
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    bool isActive = true;
    std::optional<Instant> createdAt;

    static Cohort fromRow(const QJsonObject &row); // throws FormatError
};

// A cohort in the organisation overview.
struct CohortSummary
{
    Cohort cohort;
    qint64 memberCount = 0;
    qint64 assignmentCount = 0; // mentor-mentee matches
};

// An organisation with its admins, cohorts and counts.
struct OrgOverview
{
    Organisation organisation;
    QList<OrgAdminSummary> admins;
    QList<CohortSummary> cohorts;
    OrgStats stats;

    static OrgOverview fromJson(const QJsonObject &reply); // throws FormatError
};

// A member of one cohort.
struct CohortMember
{
    QString id; // member id
    QString cohortId;
    QString profileId;
    CohortRole memberRole = CohortRole::mentee;
    std::optional<qint64> maxMentees; // the mentor's mentee limit in this cohort
    std::optional<Instant> addedAt;

    static CohortMember fromRow(const QJsonObject &row); // throws FormatError
};

// A member as the roster lists them.
struct CohortRosterEntry
{
    CohortMember member;
    PersonSummary person;
};

// A mentor-mentee match in a cohort.
struct CohortAssignment
{
    QString id;
    QString cohortId;
    QString mentorMemberId;
    QString menteeMemberId;
    QString mentorId; // profile id
    QString menteeId; // profile id
    std::optional<Instant> createdAt;

    static CohortAssignment fromRow(const QJsonObject &row); // throws FormatError
};

struct CohortAssignmentView
{
    CohortAssignment assignment;
    PersonSummary mentor;
    PersonSummary mentee;
};

// A cohort's figures for its managers.
struct CohortStats
{
    qint64 mentorCount = 0;
    qint64 menteeCount = 0;
    qint64 totalAssignments = 0;
    qint64 completionRate = 0; // whole percentage of completed sessions
    QList<PersonSummary> menteesWithNoSessions;

    static CohortStats fromJson(const QJsonObject &reply); // throws FormatError
};

// Fields a CohortOutcome copy may change. A description is only removed through
// clearDescription, so that an emptied editor field does not silently keep the old text.
struct CohortOutcomePatch
{
    // Each member is initialised, so that a patch names only the fields it changes.
    std::optional<QString> title {};
    std::optional<QString> description {};
    std::optional<bool> isActive {};
    std::optional<qint64> position {};
    std::optional<Instant> updatedAt {};
    bool clearDescription = false; // wins over description
};

// One outcome a programme works towards.
struct CohortOutcome
{
    QString id;
    QString cohortId;
    QString title; // 1 to 120 characters
    std::optional<QString> description; // up to 500 characters
    qint64 position = 0; // from 0
    bool isActive = true; // false once archived
    std::optional<QString> createdBy;
    std::optional<Instant> createdAt;
    std::optional<Instant> updatedAt;

    static CohortOutcome fromRow(const QJsonObject &row); // throws FormatError
    OrderedJsonObject toRow() const;
    CohortOutcome copyWith(const CohortOutcomePatch &patch) const;
};

// An outcome as a session record lists it.
struct LoggedOutcome
{
    QString id;
    QString title;
    qint64 position = 0;
    bool isActive = true;

    static LoggedOutcome fromJson(const QJsonObject &map); // throws FormatError
    OrderedJsonObject toJson() const;
};

struct SessionLogPatch
{
    // Each member is initialised, so that a patch names only the fields it changes.
    std::optional<QString> summary {};
    std::optional<Instant> mentorSignedAt {};
    std::optional<Instant> menteeConfirmedAt {};
    std::optional<QList<LoggedOutcome>> outcomes {};
};

// The mentor's record of a completed session. Once the mentee confirmed it, it no longer
// changes.
struct SessionLog
{
    QString id;
    QString sessionId;
    std::optional<QString> cohortId;
    QString mentorId;
    QString menteeId;
    QString summary;
    Instant mentorSignedAt; // when the mentor last saved it
    std::optional<Instant> menteeConfirmedAt;
    QList<LoggedOutcome> outcomes;

    static SessionLog fromJson(const QJsonObject &reply); // throws FormatError
    OrderedJsonObject toJson() const;
    SessionLog copyWith(const SessionLogPatch &patch) const;
};

// A user as the administration pages show them.
struct UserAdminView
{
    Profile profile; // with e-mail
    QList<Domain> domains;
    qint64 sessionCount = 0; // sessions the user takes part in
};

// One administrative action.
struct AuditLogEntry
{
    QString id;
    std::optional<QString> adminId; // who acted
    std::optional<QString> targetUserId; // whom it concerned
    QString action; // a snake-case code such as "mentor_approved"
    QJsonObject metadata; // empty when absent
    Instant createdAt;

    static AuditLogEntry fromRow(const QJsonObject &row); // throws FormatError
};

struct DomainCount
{
    Domain domain;
    qint64 count = 0;
};

// The administrators' overview counts.
struct PlatformStats
{
    qint64 totalUsers = 0;
    qint64 activeMentors = 0; // status active or verified
    qint64 activeMentees = 0; // status active or verified
    qint64 pendingMentors = 0;
    qint64 sessionsThisMonth = 0; // scheduled in the current South African month
    qint64 completedThisMonth = 0; // of those, the completed ones
    QList<DomainCount> popularDomains; // most popular first, at most 6
    QMap<SessionStatus, qint64> sessionsByStatus; // one entry for each status
};

// One imported member row's outcome.
struct CsvRowResult
{
    qint64 row = 0; // counted from 1 after the header
    QString email; // empty when the row had none
    CsvRowStatus status = CsvRowStatus::invalid;
    QStringList errors;

    static CsvRowResult fromJson(const QJsonObject &map); // throws FormatError
};

// The outcome of a cohort member import.
struct CsvImportResult
{
    bool imported = false; // false when rows had problems and nothing was changed
    qint64 totalRows = 0;
    QList<CsvRowResult> rows;

    static CsvImportResult fromJson(const QJsonObject &reply); // throws FormatError
    qint64 createdCount() const;
    qint64 addedCount() const;
    qint64 problemCount() const;
};
