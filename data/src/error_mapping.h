// Turning refusals, constraint names and hosted REST error replies into failures.
#pragma once

#include "failures.h"
#include "refusal_texts.h"

#include <QJsonValue>
#include <QString>
#include <array>
#include <exception>
#include <optional>
#include <string_view>

// One row of the constraint table: a database constraint's name, the refusal it stands for
// and the sentence it says.
struct ConstraintEntry
{
    std::string_view key;
    Refusal refusal;
    std::string_view message;
};

// Database constraint names with their messages. The order is the search order used when a
// reply does not quote the constraint's name.
inline constexpr std::array<ConstraintEntry, 32> constraintMessages { {
    { "uq_recurring_slot", Refusal::alreadyExists,
        "You already have a slot that starts at that time on that day." },
    { "chk_slots_time_order", Refusal::valueNotAllowed,
        "The end time must be after the start time." },
    { "chk_overrides_time_order", Refusal::valueNotAllowed,
        "The end time must be after the start time." },
    { "chk_messages_body_len", Refusal::valueNotAllowed,
        "A message must be between 1 and 2000 characters." },
    { "chk_feedback_comment_len", Refusal::valueNotAllowed,
        "Keep your comment to 500 characters or fewer." },
    { "chk_sessions_note_min", Refusal::valueNotAllowed,
        "Please add a note of at least 10 characters." },
    { "chk_domains_name_len", Refusal::valueNotAllowed,
        "A domain name must be between 1 and 100 characters." },
    { "chk_profiles_name_len", Refusal::valueNotAllowed,
        "Your name must be between 2 and 100 characters." },
    { "chk_profiles_bio_len", Refusal::valueNotAllowed,
        "Keep your bio to 1000 characters or fewer." },
    { "chk_profiles_institution_len", Refusal::valueNotAllowed,
        "Keep the institution to 200 characters or fewer." },
    { "chk_profiles_company_len", Refusal::valueNotAllowed,
        "Keep the company to 200 characters or fewer." },
    { "chk_profiles_job_title_len", Refusal::valueNotAllowed,
        "Keep the job title to 100 characters or fewer." },
    { "chk_profiles_province_len", Refusal::valueNotAllowed,
        "Keep the province to 100 characters or fewer." },
    { "chk_profiles_experience", Refusal::valueNotAllowed,
        "Years of experience must be between 0 and 60." },
    { "chk_profiles_linkedin", Refusal::valueNotAllowed,
        "The LinkedIn address must start with http:// or https://." },
    { "chk_profiles_photo_len", Refusal::valueNotAllowed, "That photo address is too long." },
    { "chk_profiles_max_mentees", Refusal::valueNotAllowed,
        "A mentor can take at least 1 mentee." },
    { "chk_orgs_name_len", Refusal::valueNotAllowed,
        "An organisation name must be between 2 and 120 characters." },
    { "chk_orgs_slug", Refusal::valueNotAllowed,
        "The short name must be 2 to 60 characters: lowercase letters, numbers and hyphens." },
    { "chk_orgs_email", Refusal::valueNotAllowed, "Enter a valid contact email address." },
    { "chk_orgs_logo", Refusal::valueNotAllowed,
        "The logo address must start with http:// or https://." },
    { "chk_cohorts_name_len", Refusal::valueNotAllowed,
        "A cohort name must be between 2 and 120 characters." },
    { "chk_cohorts_desc_len", Refusal::valueNotAllowed,
        "Keep the description to 500 characters or fewer." },
    { "chk_cohorts_date_order", Refusal::valueNotAllowed,
        "The start date must not be after the end date." },
    { "chk_cohort_members_capacity", Refusal::valueNotAllowed,
        "A mentor can take at least 1 mentee." },
    { "organisations_slug_key", Refusal::alreadyExists,
        "That short name is already used by another organisation." },
    { "domains_name_key", Refusal::alreadyExists, "That domain already exists." },
    { "feedback_rating_check", Refusal::valueNotAllowed, "Choose between 1 and 5 stars." },
    { "feedback_session_id_reviewer_id_key", Refusal::alreadyExists,
        "You have already left feedback for this session." },
    { "cohort_members_cohort_id_profile_id_key", Refusal::alreadyExists,
        "User is already a member of this cohort." },
    { "org_admins_org_id_user_id_key", Refusal::alreadyExists,
        "That person is already an admin of this organisation." },
    { "availability_overrides_mentor_id_date_start_time_key", Refusal::alreadyExists,
        "You already have a change for that date and time." },
} };

// The table message for a constraint name; none for a name the table lacks.
std::optional<QString> constraintMessage(const QString &name);

// The failure for a refusal, returned rather than raised. A given message (even an empty one)
// replaces the code's sentence; `Refusal::notAuthenticated` is an AuthFailure, every other
// refusal a RuleViolation that carries it.
std::exception_ptr exceptionFor(
    Refusal refusal, const std::optional<QString> &message = std::nullopt);

// Raises the failure exceptionFor gives.
[[noreturn]] void failWith(Refusal refusal, const std::optional<QString> &message = std::nullopt);

// The failure for a code the hosted service wrote: that of its refusal, or of
// `Refusal::unknownCode` for a code the table lacks.
std::exception_ptr exceptionForCode(
    const QString &code, const std::optional<QString> &message = std::nullopt);

// Raises a RuleViolation with the constraint's refusal and message (`Refusal::valueNotAllowed`
// and its sentence for a name the table lacks): used wherever a database would refuse by a
// constraint.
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
