// Records as QML reads them.
#include "features/record_maps.h"

namespace {

QVariant optional(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

QVariant optional(const std::optional<Instant> &instant)
{
    return instant ? QVariant(instant->toIso()) : QVariant();
}

} // namespace

QVariantMap toVariant(const PersonSummary &person)
{
    return {
        { QStringLiteral("id"), person.id },
        { QStringLiteral("name"), person.name },
        { QStringLiteral("photoUrl"), optional(person.photoUrl) },
        { QStringLiteral("jobTitle"), optional(person.jobTitle) },
        { QStringLiteral("company"), optional(person.company) },
        { QStringLiteral("institution"), optional(person.institution) },
        { QStringLiteral("firstName"), person.firstName() },
        { QStringLiteral("initials"), person.initials() },
    };
}

QVariantMap toVariant(const Session &session)
{
    return {
        { QStringLiteral("id"), session.id },
        { QStringLiteral("mentorId"), session.mentorId },
        { QStringLiteral("menteeId"), session.menteeId },
        { QStringLiteral("slotId"), optional(session.slotId) },
        { QStringLiteral("status"), enumName(session.status) },
        { QStringLiteral("jitsiRoomId"), optional(session.jitsiRoomId) },
        { QStringLiteral("requestNote"), optional(session.requestNote) },
        { QStringLiteral("scheduledAt"), optional(session.scheduledAt) },
        { QStringLiteral("endedAt"), optional(session.endedAt) },
        { QStringLiteral("declineReason"), optional(session.declineReason) },
        { QStringLiteral("durationMinutes"), session.durationMinutes },
        { QStringLiteral("createdAt"), optional(session.createdAt) },
        { QStringLiteral("updatedAt"), optional(session.updatedAt) },
        { QStringLiteral("reminderSentAt"), optional(session.reminderSentAt) },
        { QStringLiteral("feedbackPromptSentAt"), optional(session.feedbackPromptSentAt) },
        { QStringLiteral("cohortId"), optional(session.cohortId) },
        { QStringLiteral("mentorJoinedAt"), optional(session.mentorJoinedAt) },
        { QStringLiteral("menteeJoinedAt"), optional(session.menteeJoinedAt) },
        { QStringLiteral("endsAt"), optional(session.endsAt()) },
    };
}

QVariantMap toVariant(const Feedback &feedback)
{
    return {
        { QStringLiteral("id"), feedback.id },
        { QStringLiteral("sessionId"), feedback.sessionId },
        { QStringLiteral("reviewerId"), feedback.reviewerId },
        { QStringLiteral("rating"), feedback.rating },
        { QStringLiteral("comment"), optional(feedback.comment) },
        { QStringLiteral("createdAt"), optional(feedback.createdAt) },
    };
}

QVariantMap toVariant(const ChatPreview &preview)
{
    return {
        { QStringLiteral("body"), preview.body },
        { QStringLiteral("senderId"), preview.senderId },
        { QStringLiteral("sentAt"), preview.sentAt.toIso() },
    };
}

QVariantMap toVariant(const SessionView &view)
{
    return {
        { QStringLiteral("session"), toVariant(view.session) },
        { QStringLiteral("mentor"), toVariant(view.mentor) },
        { QStringLiteral("mentee"), toVariant(view.mentee) },
        { QStringLiteral("myFeedback"),
            view.myFeedback ? QVariant(toVariant(*view.myFeedback)) : QVariant() },
        { QStringLiteral("lastMessage"),
            view.lastMessage ? QVariant(toVariant(*view.lastMessage)) : QVariant() },
        { QStringLiteral("unreadMessages"), view.unreadMessages },
    };
}

QVariantMap toVariant(const Domain &domain)
{
    return {
        { QStringLiteral("id"), domain.id },
        { QStringLiteral("name"), domain.name },
        { QStringLiteral("createdAt"), optional(domain.createdAt) },
    };
}
