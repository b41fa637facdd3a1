/*
 * Presents two session stores as one: each operation tries the primary and turns to the fallback
 * when that throws SessionStoreError. The three operations share one flag, so a failure in any of
 * them sends all later calls straight to the fallback.
 */
#include "supabase/client/fallback_session_store.h"

#include "supabase/client/file_session_store.h"
#include "supabase/client/keychain_session_store.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcSessionStore, "tandrel.session")

FallbackSessionStore::FallbackSessionStore(
    std::unique_ptr<SessionStore> primary, std::unique_ptr<SessionStore> fallback)
    : m_primary(std::move(primary))
    , m_fallback(std::move(fallback))
{
}

std::unique_ptr<SessionStore> FallbackSessionStore::openDefault()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return std::make_unique<FallbackSessionStore>(std::make_unique<KeychainSessionStore>(),
        std::make_unique<FileSessionStore>(QDir(data).filePath(QStringLiteral("session"))));
}

void FallbackSessionStore::primaryFailed(const std::exception &error)
{
    // Operations that overlap can each fail in the primary, so only the first failure is logged.
    if (!m_primaryFailed)
        qCInfo(lcSessionStore) << "Using the owner-only session file:" << error.what();
    m_primaryFailed = true;
}

QCoro::Task<std::optional<QByteArray>> FallbackSessionStore::read(Entry entry)
{
    if (!m_primaryFailed) {
        try {
            std::optional<QByteArray> secret = co_await m_primary->read(entry);
            // An empty result is not a failure: the flag stays unset and the read moves on to the
            // fallback.
            if (secret) co_return secret;
        } catch (const SessionStoreError &error) {
            primaryFailed(error);
        }
    }
    co_return co_await m_fallback->read(entry);
}

QCoro::Task<> FallbackSessionStore::write(Entry entry, QByteArray secret)
{
    if (!m_primaryFailed) {
        try {
            // The secret is passed without a move because the fallback write below still needs it
            // if this one throws.
            co_await m_primary->write(entry, secret);
            // The inner try keeps a failed file removal from reaching the outer handler, which
            // would mark a working primary as failed.
            try {
                co_await m_fallback->clear(entry);
            } catch (const SessionStoreError &) {
                // The kept copy is current in the primary; a file that cannot be removed
                // is retried on the next write or clear.
            }
            co_return;
        } catch (const SessionStoreError &error) {
            primaryFailed(error);
        }
    }
    // Awaited here because C++ forbids co_await inside a catch handler.
    co_await m_fallback->write(entry, std::move(secret));
}

QCoro::Task<> FallbackSessionStore::clear(Entry entry)
{
    if (!m_primaryFailed) {
        try {
            co_await m_primary->clear(entry);
        } catch (const SessionStoreError &error) {
            primaryFailed(error);
        }
    }
    co_await m_fallback->clear(entry);
}
