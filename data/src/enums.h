// The model's enumerations with their stored texts.
#pragma once

#include "enum_table.h"

// Gives the model its closed sets of values and ties each value to its declared name and stored
// text through an EnumTable specialisation. The templates in enum_table.h read these tables:
// dbValue and enumName go from value to text, tryParseEnum and parseEnum go back by exact match.
// The compiler does not compare an enumeration with its table, so a new value needs its own row
// and a larger array size in the same change. Without the row, enumEntry falls back to the first
// entry and the value is written with that entry's text.
enum class UserRole { mentor, mentee, admin };
enum class ProfileStatus { pending, verified, active, suspended };
enum class SessionStatus { pending, confirmed, inProgress, completed, cancelled, noShow };
enum class NotificationType {
    sessionRequest,
    sessionConfirmed,
    sessionDeclined,
    sessionCancelled,
    accountApproved,
    accountRejected,
    sessionExpired,
    sessionLogRecorded,
};
// A member's role inside one cohort.
enum class CohortRole { mentor, mentee };
// One imported member row's outcome.
enum class CsvRowStatus { created, added, invalid, failed };
// Why a cohort mentee is listed as at risk. Unknown stored texts fail the read.
enum class AtRiskReason { noSession, noConfirmedLog };
// Why a mentee needs attention in the reports. Unknown stored texts are skipped when read.
enum class AttentionReason { inactive, missedSession, requestWaiting, neverBooked };

// Stored in capitals and matched with case: "MENTOR" parses to mentor, while "mentor" gives
// nothing from tryParseEnum and a FormatError from parseEnum.
template<> struct EnumTable<UserRole>
{
    static constexpr std::string_view typeName = "UserRole";
    // The size must equal the number of rows. A size one too large still compiles, and the spare
    // entry is zero-initialised to mentor with empty texts, so an empty stored text would parse as
    // mentor.
    static constexpr std::array<EnumEntry<UserRole>, 3> entries { {
        { UserRole::mentor, "mentor", "MENTOR" },
        { UserRole::mentee, "mentee", "MENTEE" },
        { UserRole::admin, "admin", "ADMIN" },
    } };
};

// Name and stored text are equal here but serve different functions, so renaming a value in code
// must leave its third column alone or stored rows stop parsing.
template<> struct EnumTable<ProfileStatus>
{
    static constexpr std::string_view typeName = "ProfileStatus";
    static constexpr std::array<EnumEntry<ProfileStatus>, 4> entries { {
        { ProfileStatus::pending, "pending", "pending" },
        { ProfileStatus::verified, "verified", "verified" },
        { ProfileStatus::active, "active", "active" },
        { ProfileStatus::suspended, "suspended", "suspended" },
    } };
};

template<> struct EnumTable<SessionStatus>
{
    static constexpr std::string_view typeName = "SessionStatus";
    // Row order is what enumPosition and enumValues report: completed is at position 3, and moving
    // a row changes that.
    static constexpr std::array<EnumEntry<SessionStatus>, 6> entries { {
        { SessionStatus::pending, "pending", "pending" },
        { SessionStatus::confirmed, "confirmed", "confirmed" },
        { SessionStatus::inProgress, "inProgress", "in_progress" },
        { SessionStatus::completed, "completed", "completed" },
        { SessionStatus::cancelled, "cancelled", "cancelled" },
        { SessionStatus::noShow, "noShow", "no_show" },
    } };
};

template<> struct EnumTable<NotificationType>
{
    static constexpr std::string_view typeName = "NotificationType";
    static constexpr std::array<EnumEntry<NotificationType>, 8> entries { {
        { NotificationType::sessionRequest, "sessionRequest", "session_request" },
        { NotificationType::sessionConfirmed, "sessionConfirmed", "session_confirmed" },
        { NotificationType::sessionDeclined, "sessionDeclined", "session_declined" },
        { NotificationType::sessionCancelled, "sessionCancelled", "session_cancelled" },
        { NotificationType::accountApproved, "accountApproved", "account_approved" },
        { NotificationType::accountRejected, "accountRejected", "account_rejected" },
        { NotificationType::sessionExpired, "sessionExpired", "session_expired" },
        { NotificationType::sessionLogRecorded, "sessionLogRecorded", "session_log_recorded" },
    } };
};

// Shares its stored texts with UserRole but has no admin, so "ADMIN" does not parse as a
// CohortRole.
template<> struct EnumTable<CohortRole>
{
    static constexpr std::string_view typeName = "CohortRole";
    static constexpr std::array<EnumEntry<CohortRole>, 2> entries { {
        { CohortRole::mentor, "mentor", "MENTOR" },
        { CohortRole::mentee, "mentee", "MENTEE" },
    } };
};

template<> struct EnumTable<CsvRowStatus>
{
    // Becomes the prefix in enumText, as in "CsvRowStatus.added", and the type named in
    // parseEnum's error.
    static constexpr std::string_view typeName = "CsvRowStatus";
    static constexpr std::array<EnumEntry<CsvRowStatus>, 4> entries { {
        { CsvRowStatus::created, "created", "created" },
        { CsvRowStatus::added, "added", "added" },
        { CsvRowStatus::invalid, "invalid", "invalid" },
        { CsvRowStatus::failed, "failed", "failed" },
    } };
};

template<> struct EnumTable<AtRiskReason>
{
    static constexpr std::string_view typeName = "AtRiskReason";
    static constexpr std::array<EnumEntry<AtRiskReason>, 2> entries { {
        { AtRiskReason::noSession, "noSession", "no_session" },
        { AtRiskReason::noConfirmedLog, "noConfirmedLog", "no_confirmed_log" },
    } };
};

template<> struct EnumTable<AttentionReason>
{
    static constexpr std::string_view typeName = "AttentionReason";
    static constexpr std::array<EnumEntry<AttentionReason>, 4> entries { {
        { AttentionReason::inactive, "inactive", "inactive" },
        { AttentionReason::missedSession, "missedSession", "missed_session" },
        { AttentionReason::requestWaiting, "requestWaiting", "request_waiting" },
        { AttentionReason::neverBooked, "neverBooked", "never_booked" },
    } };
};
