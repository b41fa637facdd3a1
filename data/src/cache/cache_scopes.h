// The freshness of one cache scope, and the builders of the scope texts of the offline cache.
#pragma once

#include "instant.h"

#include <QString>
#include <QStringList>
#include <optional>

// When the data behind a scope was fetched (fresh) or saved (stale, served from the device
// because the backend could not be reached). No time and not stale: never read in this run.
struct CacheStatus
{
    std::optional<Instant> at;
    bool stale = false;

    // "CacheStatus(<ISO time or null>, stale: <true|false>)"
    QString toString() const;

    bool operator==(const CacheStatus &other) const = default;
};

// The scope of a record is its key without the "dir:" or per-user prefix.
class CacheScopes
{
public:
    CacheScopes() = delete;

    static QString session(const QString &sessionId);
    static QString chat(const QString &sessionId);
    static QString openSlots(const QString &mentorId);
    static QString mentor(const QString &mentorId);
    // Queries that differ only in blanks around the search or in the order of the interest
    // areas share one scope: [trimmed search, sorted ids, flag, page, page size 12].
    static QString mentorList(const QStringList &domainIds, bool onlyOpen, int page,
        const std::optional<QString> &search);
    static QString sessionLog(const QString &sessionId);
    static QString cohortOutcomes(const QString &cohortId, bool includeArchived);
};
