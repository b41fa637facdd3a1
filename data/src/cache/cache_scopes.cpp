#include "cache/cache_scopes.h"

#include "tandrel_repository.h"

#include <QJsonArray>
#include <QJsonDocument>

QString CacheStatus::toString() const
{
    return QStringLiteral("CacheStatus(%1, stale: %2)")
        .arg(at ? at->toIso() : QStringLiteral("null"),
            stale ? QStringLiteral("true") : QStringLiteral("false"));
}

QString CacheScopes::session(const QString &sessionId)
{
    return QStringLiteral("session:") + sessionId;
}

QString CacheScopes::chat(const QString &sessionId)
{
    return QStringLiteral("chat:") + sessionId;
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

QString CacheScopes::sessionLog(const QString &sessionId)
{
    return QStringLiteral("sessionlog:") + sessionId;
}

QString CacheScopes::cohortOutcomes(const QString &cohortId, bool includeArchived)
{
    return QStringLiteral("outcomes:") + cohortId + QLatin1Char(':')
        + (includeArchived ? QStringLiteral("all") : QStringLiteral("active"));
}
