// Administration in the demo backend: statistics, applications, users, audit log, sessions, interest areas.
#include "mock_tandrel_repository.h"

#include "failures.h"

#include <stdexcept>

// Not built yet: each stub below is replaced by the real operation.

QCoro::Task<PlatformStats> MockTandrelRepository::adminStats()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<UserAdminView>> MockTandrelRepository::adminPendingMentors()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> MockTandrelRepository::adminApproveMentor(QString userId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> MockTandrelRepository::adminRejectMentor(QString userId, QString reason)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<UserAdminView>> MockTandrelRepository::adminListUsers(QString query, std::optional<UserRole> role, std::optional<ProfileStatus> status)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<UserAdminView> MockTandrelRepository::adminGetUser(QString userId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> MockTandrelRepository::adminSuspendUser(QString userId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Profile> MockTandrelRepository::adminReactivateUser(QString userId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<AuditLogEntry>> MockTandrelRepository::adminAuditLog(QString userId, std::optional<Instant> before, int limit)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<SessionView>> MockTandrelRepository::adminListSessions()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<Message>> MockTandrelRepository::adminSessionChat(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Domain> MockTandrelRepository::adminAddDomain(QString name)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> MockTandrelRepository::adminRemoveDomain(QString domainId)
{
    throw std::logic_error("not built yet");
}

UserAdminView MockTandrelRepository::_adminView(const Profile &profile) const
{
    throw std::logic_error("not built yet");
}
