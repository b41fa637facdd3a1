// Loads one session with its people for the pages that show it (session, chat, feedback).
#pragma once

#include "core/repository_handle.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

// The session's SessionView, as the pages' loaders hand it on.
QCoro::Task<QVariant> loadSessionView(RepositoryHandle repo, QString sessionId);
