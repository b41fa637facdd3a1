#include "cache/cache_scopes.h"

#include "tandrel_repository.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <array>

namespace {

// The one list of per-user scopes: the whole session list, and the scopes made of one of the
// prefixes and an id. The per-user builders make their scopes from it and isPerUser knows a
// scope by it, so a scope cannot be saved for a user without also going with them.
const QString kSessions = QStringLiteral("sessions");
const QString kSessionPrefix = QStringLiteral("session:");
const QString kChatPrefix = QStringLiteral("chat:");
const QString kSessionLogPrefix = QStringLiteral("sessionlog:");
const QString kOutcomesPrefix = QStringLiteral("outcomes:");
const std::array<const QString *, 4> kPerUserPrefixes { &kSessionPrefix, &kChatPrefix,
    &kSessionLogPrefix, &kOutcomesPrefix };

} // namespace

QString CacheStatus::toString() const
{
    return QStringLiteral("CacheStatus(%1, stale: %2)")
        .arg(at ? at->toIso() : QStringLiteral("null"),
            stale ? QStringLiteral("true") : QStringLiteral("false"));
}

QString CacheScopes::sessions()
{
    return kSessions;
}

QString CacheScopes::session(const QString &sessionId)
{
    return kSessionPrefix + sessionId;
}

QString CacheScopes::chat(const QString &sessionId)
{
    return kChatPrefix + sessionId;
}

QString CacheScopes::sessionLog(const QString &sessionId)
{
    return kSessionLogPrefix + sessionId;
}

QString CacheScopes::cohortOutcomes(const QString &cohortId, bool includeArchived)
{
    return kOutcomesPrefix + cohortId + QLatin1Char(':')
        + (includeArchived ? QStringLiteral("all") : QStringLiteral("active"));
}

QString CacheScopes::domains()
{
    return QStringLiteral("domains");
}

QString CacheScopes::openSlots(const QString &mentorId)
{
    return QStringLiteral("slots:") + mentorId;
}

QString CacheScopes::mentor(const QString &mentorId)
{
    return QStringLiteral("mentor:") + mentorId;
}

QString CacheScopes::mentorList(
    const QStringList &domainIds, bool onlyOpen, int page, const std::optional<QString> &search)
{
    QStringList sorted = domainIds;
    sorted.sort(Qt::CaseSensitive);
    const QJsonArray query { search.value_or(QString()).trimmed(),
        QJsonArray::fromStringList(sorted), onlyOpen, page, TandrelRepository::kMentorPageSize };
    return QStringLiteral("mentors:")
        + QString::fromUtf8(QJsonDocument(query).toJson(QJsonDocument::Compact));
}

bool CacheScopes::isPerUser(const QString &scope)
{
    if (scope == kSessions) return true;
    for (const QString *prefix : kPerUserPrefixes)
        if (scope.startsWith(*prefix)) return true;
    return false;
}

QString CacheScopes::userPrefix(const QString &user)
{
    return QStringLiteral("u:") + user + QLatin1Char(':');
}

QString CacheScopes::keyFor(const QString &user, const QString &scope)
{
    return isPerUser(scope) ? userPrefix(user) + scope : QStringLiteral("dir:") + scope;
}
