// The caching repository over the hosted repository and the HTTP stand-in, with an in-memory
// key-value store: the conformance suite's subject and the start of the cache tests.
#pragma once

#include "cache/memory_key_value_store.h"
#include "support/hosted_conformance_subject.h"

#include "cache/cached_tandrel_repository.h"

#include <chrono>
#include <functional>
#include <memory>

class CachedSubject : public ConformanceSubject
{
public:
    explicit CachedSubject(
        std::chrono::milliseconds syncPeriod = CachedTandrelRepository::kDefaultSyncPeriod);
    ~CachedSubject() override;

    TandrelRepository &repo() override { return *m_cached; }
    CachedTandrelRepository &cached() { return *m_cached; }
    HostedSubject &hosted() { return m_hosted; }
    SupabaseTandrelRepository &inner() { return m_hosted.hosted(); }
    HostedStandIn &standIn() { return m_hosted.standIn(); }
    FixedClock &clock() { return m_hosted.fixture().clock; }
    MemoryKeyValueStore &store() { return m_store; }

    // Signs the persona in through the caching repository's own signIn; the requests of the
    // sign-in are forgotten and the announcements delivered before it returns.
    void signInAs(Persona persona) override;
    Profile signInWith(const QJsonObject &user, const QJsonObject &profile);
    QString confirmedSessionId() override { return m_hosted.confirmedSessionId(); }
    QString cohortId() override { return m_hosted.cohortId(); }
    QString organisationId() override { return m_hosted.organisationId(); }
    // Runs the event loop briefly so that queued announcements and started work go on.
    void settle() override;
    // Runs the event loop until `done` holds or `timeout` passes; whether it held.
    bool waitUntil(const std::function<bool()> &done,
        std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

private:
    HostedSubject m_hosted;
    MemoryKeyValueStore m_store;
    std::unique_ptr<CachedTandrelRepository> m_cached;
};
