// Sentences both backends say in the same words: the refused sign-ins, and the particular
// wording some refusals carry in place of their code's own sentence (a refusal's code is a
// `Refusal`; these are no codes).
#pragma once

#include <QString>
#include <array>
#include <string_view>

enum class SharedSentence {
    invalidCredentials,
    adminSelfRegistration,
    consentRequired,
    passwordTooShort,
    emailInUse,
    recoveryLinkExpired,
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

struct SharedSentenceEntry
{
    SharedSentence sentence;
    std::string_view text;
};

// In the enumeration's order (checked below).
inline constexpr std::array<SharedSentenceEntry, 21> sharedSentenceTable { {
    { SharedSentence::invalidCredentials, "Invalid email or password." },
    { SharedSentence::adminSelfRegistration, "Admin accounts cannot be self-registered." },
    { SharedSentence::consentRequired, "You must accept the privacy notice to register." },
    { SharedSentence::passwordTooShort, "Use a password of at least 8 characters." },
    { SharedSentence::emailInUse, "An account with this email already exists." },
    { SharedSentence::recoveryLinkExpired, "This link has expired. Ask for a new one." },
    { SharedSentence::onlyMenteesRequest, "Only mentees can request sessions." },
    { SharedSentence::onlyMentorsApprove, "Only mentors can approve session requests." },
    { SharedSentence::onlyMentorsDecline, "Only mentors can decline session requests." },
    { SharedSentence::onlyMentorsResubmit, "Only mentors can resubmit an application." },
    { SharedSentence::onlyMentorsChangeAvailability,
        "Only mentors can change their availability." },
    { SharedSentence::onlyMentorsSeeAnalytics, "Only mentors can see their own analytics." },
    { SharedSentence::onlyAdministrators, "Only administrators can do this." },
    { SharedSentence::notOrgAdmin, "Not an org admin." },
    { SharedSentence::onlyMentorsAndAdministrators,
        "Only mentors and administrators can see this." },
    { SharedSentence::onlyOwnMentees, "You can only see mentees you have sessions with." },
    { SharedSentence::onlySuspendedResubmit,
        "Only suspended profiles can be re-submitted for review." },
    { SharedSentence::onlyMentorsApproved, "Only mentor profiles can be approved." },
    { SharedSentence::onlyMentorsRejected, "Can only reject MENTOR profiles." },
    { SharedSentence::rejectionReasonLength, "The reason must be between 10 and 500 characters." },
    { SharedSentence::sessionExpired, "Your session has expired. Please sign in again." },
} };

constexpr bool sharedSentenceTableInOrder()
{
    for (size_t i = 0; i < sharedSentenceTable.size(); ++i)
        if (static_cast<size_t>(sharedSentenceTable[i].sentence) != i) return false;
    return true;
}
static_assert(
    sharedSentenceTableInOrder(), "sharedSentenceTable must follow the order of SharedSentence");

constexpr std::string_view sharedSentenceView(SharedSentence sentence)
{
    return sharedSentenceTable[static_cast<size_t>(sentence)].text;
}

inline QString sharedSentence(SharedSentence sentence)
{
    const std::string_view text = sharedSentenceView(sentence);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
