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

// The scope of a record is its key without the "dir:" or per-user prefix. A per-user scope
// holds one user's data and goes when that user is forgotten (sign-out, a refused session);
// a directory scope is shared by every user and stays.
class CacheScopes
{
public:
    CacheScopes() = delete;

    // --- per-user scopes
    static QString sessions();
    static QString session(const QString &sessionId);
    static QString chat(const QString &sessionId);
    static QString sessionLog(const QString &sessionId);
    static QString cohortOutcomes(const QString &cohortId, bool includeArchived);

    // --- directory scopes
    static QString domains();
    static QString openSlots(const QString &mentorId);
    static QString mentor(const QString &mentorId);
    // Queries that differ only in blanks around the search or in the order of the interest
    // areas share one scope: [trimmed search, sorted ids, flag, page, page size 12].
    static QString mentorList(const QStringList &domainIds, bool onlyOpen, int page,
        const std::optional<QString> &search);

    // Whether a per-user builder above made the scope.
    static bool isPerUser(const QString &scope);
    // The prefix of every key of one user's records: "u:<user>:".
    static QString userPrefix(const QString &user);
    // The key a scope's record is saved under: the user's prefix and the scope for a
    // per-user scope, "dir:" and the scope for a directory scope.
    static QString keyFor(const QString &user, const QString &scope);
};
