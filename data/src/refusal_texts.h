// The one vocabulary of refusals: the code every refusal carries, the sentence it says, and
// the code the hosted service writes for it.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <string_view>

// What a rule of the programme refused. A screen that acts on one refusal compares this code,
// never the sentence.
enum class Refusal {
    notAuthenticated,
    profileNotFound,
    accountSuspended,
    forbiddenRole,
    selfRequest,
    invalidNote,
    mentorNotFound,
    duplicatePending,
    slotNotFound,
    invalidSlot,
    slotDateMismatch,
    slotUnavailable,
    noticeTooShort,
    slotTaken,
    sessionNotFound,
    invalidStatus,
    invalidReason,
    notJoinable,
    joinTooEarly,
    joinWindowClosed,
    notInProgress,
    invalidRange,
    rangeTooLarge,
    invalidTimeRange,
    sessionConflict,
    notSuspended,
    userNotFound,
    notAMentor,
    cannotSuspendAdmin,
    cohortNotFound,
    orgNotFound,
    noAccount,
    mentorMemberNotFound,
    menteeMemberNotFound,
    invalidRole,
    invalidEmail,
    samePerson,
    mentorAtCapacity,
    alreadyMember,
    alreadyAssigned,
    alreadyOrgAdmin,
    invalidQuery,
    maxDomains,
    invalidTitle,
    duplicateOutcome,
    outcomeNotFound,
    invalidDirection,
    sessionNotCompleted,
    invalidSummary,
    invalidOutcome,
    logConfirmed,
    logNotFound,
    alreadyConfirmed,
    menteeNotInCohort,
    menteeNotFound,
    // Refusals the hosted service makes without a code of its own, or that only this
    // application makes.
    permissionDenied,
    mentorUnavailable,
    noCallRoom,
    feedbackNotOpen,
    messagingClosed,
    cohortNotActive,
    unreadableFile,
    alreadyExists,
    valueNotAllowed,
    recordMissing,
    notFound,
    notDone,
    unknownCode,
};

struct RefusalEntry
{
    Refusal refusal;
    // The code the hosted service writes before the sentence ("slot_taken: ..."); empty for a
    // refusal it never names.
    std::string_view hostedCode;
    // The sentence shown when the refusal comes without wording of its own.
    std::string_view text;
};

// In the enumeration's order (checked below): first the service's codes in the programme's
// order, then the rest.
inline constexpr std::array<RefusalEntry, 68> refusalTable { {
    { Refusal::notAuthenticated, "not_authenticated", "You need to sign in." },
    { Refusal::profileNotFound, "profile_not_found", "Finish setting up your profile first." },
    { Refusal::accountSuspended, "account_suspended",
        "This account is suspended. Contact Quorvane for help." },
    { Refusal::forbiddenRole, "forbidden_role", "You are not allowed to do this." },
    { Refusal::selfRequest, "self_request", "Cannot request a session with yourself." },
    { Refusal::invalidNote, "invalid_note",
        "Please add a note of at least 10 characters describing what you want to discuss." },
    { Refusal::mentorNotFound, "mentor_not_found", "Mentor not found or not active." },
    { Refusal::duplicatePending, "duplicate_pending",
        "You already have a pending request with this mentor." },
    { Refusal::slotNotFound, "slot_not_found", "Slot does not belong to this mentor." },
    { Refusal::invalidSlot, "invalid_slot",
        "Choose either a weekly time or a one-off time, not both." },
    { Refusal::slotDateMismatch, "slot_date_mismatch",
        "That date does not fall on the weekday of this slot." },
    { Refusal::slotUnavailable, "slot_unavailable", "That time is not available." },
    { Refusal::noticeTooShort, "notice_too_short",
        "Sessions must be requested at least 24 hours in advance." },
    { Refusal::slotTaken, "slot_taken", "That time slot was just booked. Please choose another." },
    { Refusal::sessionNotFound, "session_not_found", "Session not found." },
    { Refusal::invalidStatus, "invalid_status", "That is not possible in the current status." },
    { Refusal::invalidReason, "invalid_reason", "The reason must be 300 characters or fewer." },
    { Refusal::notJoinable, "not_joinable", "This session cannot be joined right now." },
    { Refusal::joinTooEarly, "join_too_early",
        "It is too early to join. You can join 10 minutes before the start." },
    { Refusal::joinWindowClosed, "join_window_closed",
        "The join window for this session has passed." },
    { Refusal::notInProgress, "not_in_progress", "Session is not in progress." },
    { Refusal::invalidRange, "invalid_range",
        "from and to are required and from must not be after to." },
    { Refusal::rangeTooLarge, "range_too_large", "That date range is too large." },
    { Refusal::invalidTimeRange, "invalid_time_range", "Start time must be before end time." },
    { Refusal::sessionConflict, "session_conflict",
        "You have a confirmed session at this time. Cancel the session first." },
    { Refusal::notSuspended, "not_suspended", "Only suspended profiles can do that." },
    { Refusal::userNotFound, "user_not_found", "User not found." },
    { Refusal::notAMentor, "not_a_mentor", "Only mentor profiles can be reviewed." },
    { Refusal::cannotSuspendAdmin, "cannot_suspend_admin", "Cannot suspend an ADMIN account." },
    { Refusal::cohortNotFound, "cohort_not_found", "Cohort not found." },
    { Refusal::orgNotFound, "org_not_found", "Organisation not found." },
    { Refusal::noAccount, "no_account",
        "No account found for that email. Use CSV import to create new accounts." },
    { Refusal::mentorMemberNotFound, "mentor_member_not_found",
        "Mentor member not found in this cohort." },
    { Refusal::menteeMemberNotFound, "mentee_member_not_found",
        "Mentee member not found in this cohort." },
    { Refusal::invalidRole, "invalid_role", "Member role must be MENTOR or MENTEE." },
    { Refusal::invalidEmail, "invalid_email", "Enter a valid email address." },
    { Refusal::samePerson, "same_person", "Cannot assign a person to themselves." },
    { Refusal::mentorAtCapacity, "mentor_at_capacity",
        "That mentor has reached their mentee limit." },
    { Refusal::alreadyMember, "already_member", "User is already a member of this cohort." },
    { Refusal::alreadyAssigned, "already_assigned",
        "Mentee is already assigned a mentor in this cohort." },
    { Refusal::alreadyOrgAdmin, "already_org_admin",
        "That person is already an admin of this organisation." },
    { Refusal::invalidQuery, "invalid_query", "Type at least 2 characters to search." },
    { Refusal::maxDomains, "max_domains", "A profile can have at most 5 domains." },
    { Refusal::invalidTitle, "invalid_title",
        "An outcome title must be 1 to 120 characters and its description 500 or fewer." },
    { Refusal::duplicateOutcome, "duplicate_outcome",
        "This cohort already has an outcome with that title." },
    { Refusal::outcomeNotFound, "outcome_not_found", "Outcome not found." },
    { Refusal::invalidDirection, "invalid_direction", "An outcome can only move up or down." },
    { Refusal::sessionNotCompleted, "session_not_completed",
        "A session can be logged once it is completed." },
    { Refusal::invalidSummary, "invalid_summary",
        "The summary must be between 10 and 1000 characters." },
    { Refusal::invalidOutcome, "invalid_outcome",
        "Choose only active outcomes of the cohort this session belongs to." },
    { Refusal::logConfirmed, "log_confirmed",
        "The mentee has confirmed this record, so it can no longer be changed." },
    { Refusal::logNotFound, "log_not_found", "This session has no record yet." },
    { Refusal::alreadyConfirmed, "already_confirmed", "You have already confirmed this record." },
    { Refusal::menteeNotInCohort, "mentee_not_in_cohort",
        "That person is not a mentee in this cohort." },
    { Refusal::menteeNotFound, "mentee_not_found", "Mentee not found." },
    { Refusal::permissionDenied, {}, "You do not have permission to do that." },
    { Refusal::mentorUnavailable, {}, "This mentor is not currently available." },
    { Refusal::noCallRoom, {}, "This session has no call room yet." },
    { Refusal::feedbackNotOpen, {}, "Feedback opens once the session is completed." },
    { Refusal::messagingClosed, {},
        "Messages can only be sent while the session is confirmed or in progress." },
    { Refusal::cohortNotActive, {}, "This cohort is not active." },
    { Refusal::unreadableFile, {}, "That file cannot be read." },
    { Refusal::alreadyExists, {}, "That already exists." },
    { Refusal::valueNotAllowed, {}, "That value is not allowed." },
    { Refusal::recordMissing, {}, "That person or record does not exist." },
    { Refusal::notFound, {}, "We could not find that." },
    { Refusal::notDone, {}, "That could not be done." },
    { Refusal::unknownCode, {}, "Something went wrong. Please try again." },
} };

constexpr bool refusalTableInOrder()
{
    for (size_t i = 0; i < refusalTable.size(); ++i)
        if (static_cast<size_t>(refusalTable[i].refusal) != i) return false;
    return true;
}
static_assert(refusalTableInOrder(), "refusalTable must follow the order of Refusal");

constexpr std::string_view refusalSentence(Refusal refusal)
{
    return refusalTable[static_cast<size_t>(refusal)].text;
}

inline QString refusalText(Refusal refusal)
{
    const std::string_view text = refusalSentence(refusal);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The code the hosted service writes for a refusal; empty for one it never names.
inline QString hostedCode(Refusal refusal)
{
    const std::string_view code = refusalTable[static_cast<size_t>(refusal)].hostedCode;
    return QString::fromLatin1(code.data(), qsizetype(code.size()));
}

// The refusal a code of the hosted service stands for, compared exactly; none for a code the
// table lacks.
inline std::optional<Refusal> refusalForHostedCode(const QString &code)
{
    if (code.isEmpty()) return std::nullopt;
    for (const auto &entry : refusalTable) {
        if (code == QLatin1String(entry.hostedCode.data(), qsizetype(entry.hostedCode.size())))
            return entry.refusal;
    }
    return std::nullopt;
}
