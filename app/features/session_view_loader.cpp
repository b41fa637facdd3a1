/*
 * Fetches one session in a coroutine that owns its arguments.
 */
#include "features/session_view_loader.h"

#include "tandrel_repository.h"

QCoro::Task<SessionView> loadSessionView(RepositoryHandle repo, QString sessionId)
{
    auto task = repo->getSession(sessionId);
    co_return co_await std::move(task);
}
