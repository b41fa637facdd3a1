// Files of the cache store kept in memory, on a disk of a chosen size: for tests and fuzzing.
#pragma once

#include "cache/cache_store_files.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

// Behaves as a local disk does for the store: a replacement takes the place of the old file
// whole, a handle open on a replaced file keeps reading the old one, and a lock is held by
// one holder at a time whatever its file holds. A full disk takes the part of a write that
// fits, and no new file (a lock file included) while no byte is free; shortening a file
// frees its bytes.
class MemoryStoreFiles : public CacheStoreFiles
{
public:
    MemoryStoreFiles();
    ~MemoryStoreFiles() override;

    // The bytes all files may hold together; none for no limit.
    void setCapacity(std::optional<qint64> bytes);
    // The bytes all files hold now.
    qint64 used() const;

    // Puts a file (or a lock file left behind) in place, as another program would.
    void put(const QString &path, const QByteArray &bytes);
    // A file's bytes, or none when it is absent.
    std::optional<QByteArray> contents(const QString &path) const;

    bool makeFolder(const QString &folder) override;
    bool exists(const QString &path) override;
    ExclusiveLockFile::Outcome lock(const QString &path, std::unique_ptr<Lock> &held) override;
    std::unique_ptr<QIODevice> openForReading(const QString &path) override;
    std::unique_ptr<QIODevice> openForAppending(const QString &path) override;
    bool resize(QIODevice &appending, qint64 size) override;
    bool sync(QIODevice &appending) override;
    std::unique_ptr<QIODevice> beginReplacing(const QString &path) override;
    bool commitReplacing(QIODevice &replacement) override;
    void removeUnfinishedReplacement(const QString &path) override;

    struct Disk;

private:
    std::shared_ptr<Disk> m_disk;
};
