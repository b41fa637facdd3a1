// Loads one session with its people for the pages that show it (session, chat, feedback).
#pragma once

#include "core/repository_handle.h"
#include "models_core.h"

#include <QCoro/QCoroTask>
#include <QString>

// The session's SessionView; holds the repository handle for as long as the call runs.
QCoro::Task<SessionView> loadSessionView(RepositoryHandle repo, QString sessionId);
