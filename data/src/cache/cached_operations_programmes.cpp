// The caching repository's reports, organisations, cohorts, outcomes and administration:
// only a cohort's outcomes are saved; everything else needs a connection.
#include "cache/cached_tandrel_repository.h"

QCoro::Task<QList<CohortOutcome>> CachedTandrelRepository::cohortOutcomes(
    QString cohortId, bool includeArchived)
{
    const QString scope = CacheScopes::cohortOutcomes(cohortId, includeArchived);
    auto task = _cachedRead(
        CacheScopes::keyFor(_userName(), scope), scope,
        [=, this] { return m_hosted.cohortOutcomes(cohortId, includeArchived); },
        encodeCohortOutcomes, decodeCohortOutcomes);
    const QList<CohortOutcome> outcomes = co_await std::move(task);
    co_return QList<CohortOutcome>(outcomes);
}
