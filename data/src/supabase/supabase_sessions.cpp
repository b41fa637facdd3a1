// Hosted sessions, calls, feedback, session records and one person's reports.
#include "supabase_tandrel_repository.h"

#include <stdexcept>

// Not built yet: each stub below is replaced by the real operation.

QCoro::Task<QList<SessionView>> SupabaseTandrelRepository::mySessions(std::optional<QSet<SessionStatus>> statuses)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<SessionView> SupabaseTandrelRepository::getSession(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<SessionView> SupabaseTandrelRepository::requestSession(QString note, OpenSlot slot)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<SessionView> SupabaseTandrelRepository::approveSession(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<SessionView> SupabaseTandrelRepository::declineSession(QString sessionId, QString reason)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<SessionView> SupabaseTandrelRepository::cancelSession(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<SessionView> SupabaseTandrelRepository::endSession(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<JoinInfo> SupabaseTandrelRepository::joinInfo(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<CallCredentials> SupabaseTandrelRepository::joinCall(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Feedback> SupabaseTandrelRepository::submitFeedback(FeedbackInput input)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<std::optional<SessionLog>> SupabaseTandrelRepository::sessionLog(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<SessionLog> SupabaseTandrelRepository::recordSessionLog(SessionLogInput input)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<SessionLog> SupabaseTandrelRepository::confirmSessionLog(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<MentorAnalytics> SupabaseTandrelRepository::myMenteeAnalytics()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<MenteeProgress> SupabaseTandrelRepository::menteeProgress(QString menteeId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QHash<QString, PersonSummary>> SupabaseTandrelRepository::_adminPeople(QSet<QString>)
{
    throw std::logic_error("not built yet");
}

PersonSummary SupabaseTandrelRepository::_personOrUnknown(const QHash<QString, PersonSummary> &, const QString &)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<SessionView> SupabaseTandrelRepository::_adminSessionView(QString)
{
    throw std::logic_error("not built yet");
}
