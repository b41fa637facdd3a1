// The caching repository's discovery and availability operations: the shared directory
// (interest areas, mentors, their open times) is saved for every user under "dir:" keys.
#include "cache/cached_tandrel_repository.h"

QCoro::Task<QList<Domain>> CachedTandrelRepository::listDomains()
{
    const QString scope = CacheScopes::domains();
    auto task = _cachedRead(
        CacheScopes::keyFor(_userName(), scope), scope,
        [=, this] { return m_hosted.listDomains(); }, encodeDomains, decodeDomains);
    const QList<Domain> domains = co_await std::move(task);
    co_return QList<Domain>(domains);
}

QCoro::Task<Page<MentorSummary>> CachedTandrelRepository::listMentors(
    QStringList domainIds, bool onlyOpen, int page, std::optional<QString> search)
{
    // The backend gets the query as asked; only the record is shared by equivalent queries.
    const QString scope = CacheScopes::mentorList(domainIds, onlyOpen, page, search);
    auto task = _cachedRead(
        CacheScopes::keyFor(_userName(), scope), scope,
        [=, this] { return m_hosted.listMentors(domainIds, onlyOpen, page, search); },
        encodeMentorPage, decodeMentorPage);
    const Page<MentorSummary> mentors = co_await std::move(task);
    co_return Page<MentorSummary>(mentors);
}

QCoro::Task<MentorDetail> CachedTandrelRepository::getMentor(QString mentorId)
{
    const QString scope = CacheScopes::mentor(mentorId);
    auto task = _cachedRead(
        CacheScopes::keyFor(_userName(), scope), scope,
        [=, this] { return m_hosted.getMentor(mentorId); }, encodeMentorDetail, decodeMentorDetail);
    const MentorDetail detail = co_await std::move(task);
    co_return MentorDetail(detail);
}

QCoro::Task<QList<OpenSlot>> CachedTandrelRepository::openSlots(
    QString mentorId, Instant from, Instant to)
{
    // One record per mentor, whatever range it was fetched for; served slots are cut to this
    // call's range and to those still in the future.
    const QString scope = CacheScopes::openSlots(mentorId);
    const QString key = CacheScopes::keyFor(_userName(), scope);
    std::optional<QList<OpenSlot>> fetched;
    const bool ready = co_await _hostedUserReady();
    bool unreachable = !ready;
    if (ready) {
        try {
            QList<OpenSlot> slots = co_await m_hosted.openSlots(mentorId, from, to);
            fetched = std::move(slots);
        } catch (const ConnectionFailure &) {
            unreachable = true;
        }
    }
    if (!unreachable) {
        _setOnline(true);
        _markFresh(scope);
        co_await _put(key, encodeOpenSlots(*fetched, from, to));
        co_return QList<OpenSlot>(*fetched);
    }

    _setOnline(false);
    const std::optional<Saved> saved = co_await _get(key);
    if (!saved) throw NeedsConnection(NeedsConnection::notSavedMessage());
    _markStale(scope, saved->at);
    const Instant now = _now();
    QList<OpenSlot> kept;
    for (const OpenSlot &slot : decodeOpenSlots(QJsonValue(saved->data)))
        if (slot.startsAt > now && slot.startsAt >= from && slot.startsAt <= to) kept.append(slot);
    co_return kept;
}
