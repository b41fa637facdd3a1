// The session kept in the operating system's credential store through QtKeychain.
#pragma once

#include "supabase/client/session_store.h"

#include <QString>

class KeychainSessionStore : public SessionStore
{
public:
    // Entries are kept under `service` with the keys "session" and "pkce_verifier".
    explicit KeychainSessionStore(QString service = QStringLiteral("Tandrel"));

    // Every failed job (no credential service, access refused, ...) throws
    // SessionStoreError; without a desktop session that happens within milliseconds.
    QCoro::Task<std::optional<QByteArray>> read(Entry entry) override;
    QCoro::Task<> write(Entry entry, QByteArray secret) override;
    QCoro::Task<> clear(Entry entry) override;

    static QString keyOf(Entry entry);

private:
    QString m_service;
};
