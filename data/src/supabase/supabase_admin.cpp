// Hosted administration and platform statistics.
#include "supabase_tandrel_repository.h"

#include <stdexcept>

// Not built yet: each stub below is replaced by the real operation.

QCoro::Task<PlatformStats> SupabaseTandrelRepository::adminStats()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<PlatformEngagement> SupabaseTandrelRepository::platformEngagement()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<UserAdminView>> SupabaseTandrelRepository::adminPendingMentors()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> SupabaseTandrelRepository::adminApproveMentor(QString userId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> SupabaseTandrelRepository::adminRejectMentor(QString userId, QString reason)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<UserAdminView>> SupabaseTandrelRepository::adminListUsers(QString query, std::optional<UserRole> role, std::optional<ProfileStatus> status)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<UserAdminView> SupabaseTandrelRepository::adminGetUser(QString userId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> SupabaseTandrelRepository::adminSuspendUser(QString userId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> SupabaseTandrelRepository::adminReactivateUser(QString userId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<AuditLogEntry>> SupabaseTandrelRepository::adminAuditLog(QString userId, std::optional<Instant> before, int limit)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<SessionView>> SupabaseTandrelRepository::adminListSessions()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<Message>> SupabaseTandrelRepository::adminSessionChat(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Domain> SupabaseTandrelRepository::adminAddDomain(QString name)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> SupabaseTandrelRepository::adminRemoveDomain(QString domainId)
{
    throw std::logic_error("not built yet");
}
