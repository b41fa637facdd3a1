/*
 * Stores each entry as a file of its own, with pathOf giving read, write and clear the same
 * location. The coroutines await nothing, so the file work runs without suspending, and failures
 * come out as SessionStoreError.
 */
#include "supabase/client/file_session_store.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

FileSessionStore::FileSessionStore(QString directory)
    : m_directory(std::move(directory))
{
}

QString FileSessionStore::pathOf(Entry entry) const
{
    // Any entry other than Session maps to the verifier file.
    return QDir(m_directory)
        .filePath(entry == Entry::Session ? QStringLiteral("session.json")
                                          : QStringLiteral("pkce_verifier"));
}

QCoro::Task<std::optional<QByteArray>> FileSessionStore::read(Entry entry)
{
    QFile file(pathOf(entry));
    // A missing file gives no value, while an existing empty one gives an empty byte array.
    if (!file.exists()) co_return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw SessionStoreError(QStringLiteral("The sign-in file could not be read."));
    co_return file.readAll();
}

QCoro::Task<> FileSessionStore::write(Entry entry, QByteArray secret)
{
    QDir directory(m_directory);
    if (!directory.exists()) {
        if (!QDir().mkpath(m_directory))
            throw SessionStoreError(QStringLiteral("The sign-in folder could not be created."));
        // Reached only for a folder just created here; one that already exists keeps its
        // permissions.
        QFile::setPermissions(
            m_directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Written whole or not at all; the temporary file is made owner-only before the secret
    // goes into it, so no other user can read it at any moment.
    QSaveFile file(pathOf(entry));
    // The checks stop at the first failure, so commit runs only after a complete write: if 10 of
    // 40 bytes go in, the earlier file stays in place.
    if (!file.open(QIODevice::WriteOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(secret) != secret.size() || !file.commit()) {
        file.cancelWriting();
        throw SessionStoreError(QStringLiteral("The sign-in file could not be written."));
    }
    co_return;
}

QCoro::Task<> FileSessionStore::clear(Entry entry)
{
    QFile file(pathOf(entry));
    // Clearing an absent entry succeeds, so repeated clears do no harm.
    if (file.exists() && !file.remove())
        throw SessionStoreError(QStringLiteral("The sign-in file could not be removed."));
    co_return;
}
