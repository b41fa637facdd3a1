#include "features/session_view_loader.h"

#include "tandrel_repository.h"

QCoro::Task<QVariant> loadSessionView(RepositoryHandle repo, QString sessionId)
{
    auto task = repo->getSession(sessionId);
    SessionView view = co_await std::move(task);
    co_return QVariant::fromValue(std::move(view));
}
