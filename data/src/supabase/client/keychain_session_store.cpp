/*
 * Keeps one secret per entry kind in the operating system's credential store. Each operation
 * builds a job for the same service, takes its key from keyOf and lets finish run it to the end
 * before looking at the error. A missing entry is an ordinary result when reading or clearing;
 * other errors become a SessionStoreError.
 */
#include "supabase/client/keychain_session_store.h"

#include <QCoro/QCoroSignal>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {

// Runs a job to its end. The wait is armed before the job starts so that an immediate
// answer cannot be missed.
QCoro::Task<> finish(QKeychain::Job &job)
{
    auto finished = qCoro(&job, &QKeychain::Job::finished);
    job.start();
    co_await std::move(finished);
}

SessionStoreError failure(const char *what, const QKeychain::Job &job)
{
    // Both texts go into one arg call, so a % sign in the error text is not taken for a
    // placeholder.
    return SessionStoreError(QStringLiteral("The credential store could not %1 (%2).")
                                 .arg(QLatin1String(what), job.errorString()));
}

} // namespace

KeychainSessionStore::KeychainSessionStore(QString service)
    : m_service(std::move(service))
{
}

QString KeychainSessionStore::keyOf(Entry entry)
{
    return entry == Entry::Session ? QStringLiteral("session") : QStringLiteral("pkce_verifier");
}

QCoro::Task<std::optional<QByteArray>> KeychainSessionStore::read(Entry entry)
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(m_service);
    // The unique_ptr owns the job. With auto-delete left on, the job would also delete itself
    // after finishing, while error() and the data are still to be read.
    job->setAutoDelete(false);
    job->setKey(keyOf(entry));
    co_await finish(*job);
    if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
    if (job->error() != QKeychain::NoError) throw failure("read the sign-in", *job);
    co_return job->binaryData();
}

QCoro::Task<> KeychainSessionStore::write(Entry entry, QByteArray secret)
{
    auto job = std::make_unique<QKeychain::WritePasswordJob>(m_service);
    job->setAutoDelete(false);
    job->setKey(keyOf(entry));
    job->setBinaryData(secret);
    co_await finish(*job);
    if (job->error() != QKeychain::NoError) throw failure("keep the sign-in", *job);
}

QCoro::Task<> KeychainSessionStore::clear(Entry entry)
{
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(m_service);
    job->setAutoDelete(false);
    job->setKey(keyOf(entry));
    co_await finish(*job);
    // An entry that is already gone counts as removed, so clearing twice does not throw.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw failure("remove the sign-in", *job);
}
