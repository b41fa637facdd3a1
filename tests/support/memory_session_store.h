// A session store in memory for tests, which can be told to fail like a missing keychain.
#pragma once

#include "supabase/client/session_store.h"

#include <map>

class MemorySessionStore : public SessionStore
{
public:
    std::map<Entry, QByteArray> entries;
    bool failing = false;
    int reads = 0;
    int writes = 0;
    int clears = 0;

    QCoro::Task<std::optional<QByteArray>> read(Entry entry) override
    {
        ++reads;
        if (failing) throw SessionStoreError(QStringLiteral("The test store is unavailable."));
        const auto found = entries.find(entry);
        if (found == entries.end()) co_return std::nullopt;
        co_return QByteArray(found->second); // a copy: QCoro moves from lvalues
    }

    QCoro::Task<> write(Entry entry, QByteArray secret) override
    {
        ++writes;
        if (failing) throw SessionStoreError(QStringLiteral("The test store is unavailable."));
        entries[entry] = secret;
        co_return;
    }

    QCoro::Task<> clear(Entry entry) override
    {
        ++clears;
        if (failing) throw SessionStoreError(QStringLiteral("The test store is unavailable."));
        entries.erase(entry);
        co_return;
    }

    bool has(Entry entry) const { return entries.count(entry) > 0; }
};

// The credential store of the desktop, which outlives each run of the application: every run
// gets one of these over the same entries.
class KeptSessionStore : public SessionStore
{
public:
    explicit KeptSessionStore(MemorySessionStore &kept)
        : m_kept(kept)
    {
    }
    QCoro::Task<std::optional<QByteArray>> read(Entry entry) override { return m_kept.read(entry); }
    QCoro::Task<> write(Entry entry, QByteArray secret) override
    {
        return m_kept.write(entry, std::move(secret));
    }
    QCoro::Task<> clear(Entry entry) override { return m_kept.clear(entry); }

private:
    MemorySessionStore &m_kept;
};
