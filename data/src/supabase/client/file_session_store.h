// The session kept in owner-only files, for machines without a credential service.
#pragma once

#include "supabase/client/session_store.h"

#include <QString>

class FileSessionStore : public SessionStore
{
public:
    // The files live in `directory` (created owner-only when missing) as "session.json"
    // and "pkce_verifier", readable and writable by the owner only (0600).
    explicit FileSessionStore(QString directory);

    QCoro::Task<std::optional<QByteArray>> read(Entry entry) override;
    QCoro::Task<> write(Entry entry, QByteArray secret) override;
    QCoro::Task<> clear(Entry entry) override;

    QString pathOf(Entry entry) const;

private:
    QString m_directory;
};
