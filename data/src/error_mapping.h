// Turning refusal codes, constraint names and hosted REST error replies into failures.
#pragma once

#include "failures.h"
#include "refusal_texts.h"

#include <QJsonValue>
#include <QString>
#include <array>
#include <exception>
#include <optional>
#include <string_view>

// One row of a message table: a refusal code or constraint name and its user-facing text.
struct ErrorMessageEntry
{
    std::string_view key;
    std::string_view message;
};

// Every business refusal code the backends raise, with its message, in the programme's order.
inline constexpr std::array<ErrorMessageEntry, 55> refusalCodeMessages { {
    { "not_authenticated", "You need to sign in." },
    { "profile_not_found", "Finish setting up your profile first." },
    { "account_suspended", refusalSentence(Refusal::suspendedAccount) },
    { "forbidden_role", "You are not allowed to do this." },
    { "self_request", "Cannot request a session with yourself." },
    { "invalid_note",
        "Please add a note of at least 10 characters describing what you want to discuss." },
    { "mentor_not_found", "Mentor not found or not active." },
    { "duplicate_pending", "You already have a pending request with this mentor." },
    { "slot_not_found", "Slot does not belong to this mentor." },
    { "invalid_slot", "Choose either a weekly time or a one-off time, not both." },
    { "slot_date_mismatch", "That date does not fall on the weekday of this slot." },
    { "slot_unavailable", "That time is not available." },
    { "notice_too_short", "Sessions must be requested at least 24 hours in advance." },
    { "slot_taken", "That time slot was just booked. Please choose another." },
    { "session_not_found", "Session not found." },
    { "invalid_status", "That is not possible in the current status." },
    { "invalid_reason", "The reason must be 300 characters or fewer." },
    { "not_joinable", "This session cannot be joined right now." },
    { "join_too_early", "It is too early to join. You can join 10 minutes before the start." },
    { "join_window_closed", "The join window for this session has passed." },
    { "not_in_progress", "Session is not in progress." },
    { "invalid_range", "from and to are required and from must not be after to." },
    { "range_too_large", "That date range is too large." },
    { "invalid_time_range", "Start time must be before end time." },
    { "session_conflict", "You have a confirmed session at this time. Cancel the session first." },
    { "not_suspended", "Only suspended profiles can do that." },
    { "user_not_found", "User not found." },
    { "not_a_mentor", "Only mentor profiles can be reviewed." },
    { "cannot_suspend_admin", "Cannot suspend an ADMIN account." },
    { "cohort_not_found", "Cohort not found." },
    { "org_not_found", "Organisation not found." },
    { "no_account", "No account found for that email. Use CSV import to create new accounts." },
    { "mentor_member_not_found", "Mentor member not found in this cohort." },
    { "mentee_member_not_found", "Mentee member not found in this cohort." },
    { "invalid_role", "Member role must be MENTOR or MENTEE." },
    { "invalid_email", "Enter a valid email address." },
    { "same_person", "Cannot assign a person to themselves." },
    { "mentor_at_capacity", "That mentor has reached their mentee limit." },
    { "already_member", "User is already a member of this cohort." },
    { "already_assigned", "Mentee is already assigned a mentor in this cohort." },
    { "already_org_admin", "That person is already an admin of this organisation." },
    { "invalid_query", "Type at least 2 characters to search." },
    { "max_domains", "A profile can have at most 5 domains." },
    { "invalid_title",
        "An outcome title must be 1 to 120 characters and its description 500 or fewer." },
    { "duplicate_outcome", "This cohort already has an outcome with that title." },
    { "outcome_not_found", "Outcome not found." },
    { "invalid_direction", "An outcome can only move up or down." },
    { "session_not_completed", "A session can be logged once it is completed." },
    { "invalid_summary", "The summary must be between 10 and 1000 characters." },
    { "invalid_outcome", "Choose only active outcomes of the cohort this session belongs to." },
    { "log_confirmed", "The mentee has confirmed this record, so it can no longer be changed." },
    { "log_not_found", "This session has no record yet." },
    { "already_confirmed", "You have already confirmed this record." },
    { "mentee_not_in_cohort", "That person is not a mentee in this cohort." },
    { "mentee_not_found", "Mentee not found." },
} };

// Database constraint names with their messages. The order is the search order used when a
// reply does not quote the constraint's name.
inline constexpr std::array<ErrorMessageEntry, 32> constraintMessages { {
    { "uq_recurring_slot", "You already have a slot that starts at that time on that day." },
    { "chk_slots_time_order", "The end time must be after the start time." },
    { "chk_overrides_time_order", "The end time must be after the start time." },
    { "chk_messages_body_len", "A message must be between 1 and 2000 characters." },
    { "chk_feedback_comment_len", "Keep your comment to 500 characters or fewer." },
    { "chk_sessions_note_min", "Please add a note of at least 10 characters." },
    { "chk_domains_name_len", "A domain name must be between 1 and 100 characters." },
    { "chk_profiles_name_len", "Your name must be between 2 and 100 characters." },
    { "chk_profiles_bio_len", "Keep your bio to 1000 characters or fewer." },
    { "chk_profiles_institution_len", "Keep the institution to 200 characters or fewer." },
    { "chk_profiles_company_len", "Keep the company to 200 characters or fewer." },
    { "chk_profiles_job_title_len", "Keep the job title to 100 characters or fewer." },
    { "chk_profiles_province_len", "Keep the province to 100 characters or fewer." },
    { "chk_profiles_experience", "Years of experience must be between 0 and 60." },
    { "chk_profiles_linkedin", "The LinkedIn address must start with http:// or https://." },
    { "chk_profiles_photo_len", "That photo address is too long." },
    { "chk_profiles_max_mentees", "A mentor can take at least 1 mentee." },
    { "chk_orgs_name_len", "An organisation name must be between 2 and 120 characters." },
    { "chk_orgs_slug",
        "The short name must be 2 to 60 characters: lowercase letters, numbers and hyphens." },
    { "chk_orgs_email", "Enter a valid contact email address." },
    { "chk_orgs_logo", "The logo address must start with http:// or https://." },
    { "chk_cohorts_name_len", "A cohort name must be between 2 and 120 characters." },
    { "chk_cohorts_desc_len", "Keep the description to 500 characters or fewer." },
    { "chk_cohorts_date_order", "The start date must not be after the end date." },
    { "chk_cohort_members_capacity", "A mentor can take at least 1 mentee." },
    { "organisations_slug_key", "That short name is already used by another organisation." },
    { "domains_name_key", "That domain already exists." },
    { "feedback_rating_check", "Choose between 1 and 5 stars." },
    { "feedback_session_id_reviewer_id_key", "You have already left feedback for this session." },
    { "cohort_members_cohort_id_profile_id_key", "User is already a member of this cohort." },
    { "org_admins_org_id_user_id_key", "That person is already an admin of this organisation." },
    { "availability_overrides_mentor_id_date_start_time_key",
        "You already have a change for that date and time." },
} };

// The text a refusal code stands for: its table message, or the generic refusal text for a
// code the table lacks.
QString codeMessage(const QString &code);

// The table message for a constraint name; none for a name the table lacks.
std::optional<QString> constraintMessage(const QString &name);

// The failure for a refusal code, returned rather than raised. A given message (even an
// empty one) replaces the table's text; "not_authenticated" is an AuthFailure, every other
// code a RuleViolation that carries the code.
std::exception_ptr exceptionForCode(
    const QString &code, const std::optional<QString> &message = std::nullopt);

// Raises the failure exceptionForCode gives.
[[noreturn]] void failWith(
    const QString &code, const std::optional<QString> &message = std::nullopt);

// Raises a RuleViolation with the constraint's message ("That value is not allowed." for a
// name the table lacks): used wherever a database would refuse by a constraint.
[[noreturn]] void failConstraint(const QString &name);

// The refusal code an error reply carries: the hint when it is a bare code, else a bare code
// written before the message's first colon.
std::optional<QString> databaseErrorCode(
    const std::optional<QString> &hint, const QString &message);

// The sentence after "code:" in a message, trimmed; none when empty or there is no code.
std::optional<QString> databaseErrorText(const QString &message);

// The failure for an error reply of the hosted REST interface. Never fails itself: a reply
// that fits no rule becomes a RepositoryException.
std::exception_ptr mapDatabaseError(const QString &message, const std::optional<QString> &code,
    const QJsonValue &details, const std::optional<QString> &hint);
