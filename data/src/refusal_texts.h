// The sentences with which both backends refuse an operation that breaks a rule of the
// contract, so that the demo and the hosted backend say exactly the same thing.
#pragma once

#include <QString>
#include <array>
#include <string_view>

enum class Refusal {
    invalidCredentials,
    suspendedAccount,
    adminSelfRegistration,
    consentRequired,
    passwordTooShort,
    emailInUse,
    recoveryLinkExpired,
    permissionDenied,
    mentorUnavailable,
    noCallRoom,
    feedbackNotOpen,
    messagingClosed,
    onlyMenteesRequest,
    onlyMentorsApprove,
    onlyMentorsDecline,
    onlyMentorsResubmit,
    onlyMentorsChangeAvailability,
    onlyMentorsSeeAnalytics,
    onlyAdministrators,
    notOrgAdmin,
    onlyMentorsAndAdministrators,
    onlyOwnMentees,
    onlySuspendedResubmit,
    onlyMentorsApproved,
    onlyMentorsRejected,
    rejectionReasonLength,
    sessionExpired,
};

struct RefusalEntry
{
    Refusal refusal;
    std::string_view text;
};

// In the enumeration's order (checked below).
inline constexpr std::array<RefusalEntry, 27> refusalTable { {
    { Refusal::invalidCredentials, "Invalid email or password." },
    { Refusal::suspendedAccount, "This account is suspended. Contact Quorvane for help." },
    { Refusal::adminSelfRegistration, "Admin accounts cannot be self-registered." },
    { Refusal::consentRequired, "You must accept the privacy notice to register." },
    { Refusal::passwordTooShort, "Use a password of at least 8 characters." },
    { Refusal::emailInUse, "An account with this email already exists." },
    { Refusal::recoveryLinkExpired, "This link has expired. Ask for a new one." },
    { Refusal::permissionDenied, "You do not have permission to do that." },
    { Refusal::mentorUnavailable, "This mentor is not currently available." },
    { Refusal::noCallRoom, "This session has no call room yet." },
    { Refusal::feedbackNotOpen, "Feedback opens once the session is completed." },
    { Refusal::messagingClosed,
        "Messages can only be sent while the session is confirmed or in progress." },
    { Refusal::onlyMenteesRequest, "Only mentees can request sessions." },
    { Refusal::onlyMentorsApprove, "Only mentors can approve session requests." },
    { Refusal::onlyMentorsDecline, "Only mentors can decline session requests." },
    { Refusal::onlyMentorsResubmit, "Only mentors can resubmit an application." },
    { Refusal::onlyMentorsChangeAvailability, "Only mentors can change their availability." },
    { Refusal::onlyMentorsSeeAnalytics, "Only mentors can see their own analytics." },
    { Refusal::onlyAdministrators, "Only administrators can do this." },
    { Refusal::notOrgAdmin, "Not an org admin." },
    { Refusal::onlyMentorsAndAdministrators, "Only mentors and administrators can see this." },
    { Refusal::onlyOwnMentees, "You can only see mentees you have sessions with." },
    { Refusal::onlySuspendedResubmit, "Only suspended profiles can be re-submitted for review." },
    { Refusal::onlyMentorsApproved, "Only mentor profiles can be approved." },
    { Refusal::onlyMentorsRejected, "Can only reject MENTOR profiles." },
    { Refusal::rejectionReasonLength, "The reason must be between 10 and 500 characters." },
    { Refusal::sessionExpired, "Your session has expired. Please sign in again." },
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
