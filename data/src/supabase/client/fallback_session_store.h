// The credential store first, an owner-only file where no credential service runs.
#pragma once

#include "supabase/client/session_store.h"

#include <memory>

class FallbackSessionStore : public SessionStore
{
public:
    FallbackSessionStore(
        std::unique_ptr<SessionStore> primary, std::unique_ptr<SessionStore> fallback);

    // The keychain under "Tandrel", falling back to files in the application's data
    // folder ("session" below it).
    static std::unique_ptr<SessionStore> openDefault();

    // Once a primary job has failed, the rest of the run uses the fallback only (a missing
    // credential service does not come back, and every attempt costs a D-Bus round trip).
    // A read that finds nothing in the primary also looks in the fallback, where an earlier
    // run without a credential service left the session; a successful primary write removes
    // that copy so no stale secret stays in a file. Clearing clears both.
    QCoro::Task<std::optional<QByteArray>> read(Entry entry) override;
    QCoro::Task<> write(Entry entry, QByteArray secret) override;
    QCoro::Task<> clear(Entry entry) override;

    bool usesFallback() const { return m_primaryFailed; }

private:
    void primaryFailed(const std::exception &error);

    std::unique_ptr<SessionStore> m_primary;
    std::unique_ptr<SessionStore> m_fallback;
    bool m_primaryFailed = false;
};
