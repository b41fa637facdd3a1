#include "cache/cache_store_files.h"

#include "cache/owner_only_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#if defined(Q_OS_WIN)
#include <io.h>
#elif defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFile
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Forces a rename inside the folder onto the disk. Best effort: a folder that cannot be
// opened this way still holds the renamed file.
void syncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
#else
    Q_UNUSED(folder);
#endif
}

class DiskLock : public CacheStoreFiles::Lock
{
public:
    explicit DiskLock(std::unique_ptr<ExclusiveLockFile> file)
        : m_file(std::move(file))
    {
    }

private:
    std::unique_ptr<ExclusiveLockFile> m_file;
};

class DiskFiles : public CacheStoreFiles
{
public:
    bool makeFolder(const QString &folder) override { return makeOwnerOnlyFolder(folder); }

    bool exists(const QString &path) override { return QFileInfo::exists(path); }

    ExclusiveLockFile::Outcome lock(const QString &path, std::unique_ptr<Lock> &held) override
    {
        ExclusiveLockFile::Attempt attempt = ExclusiveLockFile::take(path);
        if (attempt.lock) held = std::make_unique<DiskLock>(std::move(attempt.lock));
        return attempt.outcome;
    }

    std::unique_ptr<QIODevice> openForReading(const QString &path) override
    {
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return nullptr;
        return file;
    }

    std::unique_ptr<QIODevice> openForAppending(const QString &path) override
    {
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return nullptr;
        return file;
    }

    bool resize(QIODevice &appending, qint64 size) override
    {
        auto *file = qobject_cast<QFileDevice *>(&appending);
        return file && file->resize(size);
    }

    bool sync(QIODevice &appending) override
    {
        auto *file = qobject_cast<QFileDevice *>(&appending);
        if (!file) return false;
#if defined(Q_OS_WIN)
        return ::_commit(file->handle()) == 0;
#elif defined(Q_OS_UNIX)
        return ::fsync(file->handle()) == 0;
#else
        return file->flush();
#endif
    }

    std::unique_ptr<QIODevice> beginReplacing(const QString &path) override
    {
        auto file = std::make_unique<QSaveFile>(path);
        // Owner-only before anything goes into the new file. Unbuffered, so that a write the
        // disk cuts short shows in its result: QSaveFile loses an error of the buffer's last
        // flush and would put a shortened file in place.
        if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)
            || !file->setPermissions(kOwnerOnlyFile)) {
            file->cancelWriting();
            return nullptr;
        }
        return file;
    }

    bool commitReplacing(QIODevice &replacement) override
    {
        auto *file = qobject_cast<QSaveFile *>(&replacement);
        if (!file || !file->commit()) return false;
        syncFolder(QFileInfo(file->fileName()).absolutePath());
        return true;
    }
};

} // namespace

std::shared_ptr<CacheStoreFiles> CacheStoreFiles::disk()
{
    static const std::shared_ptr<CacheStoreFiles> files = std::make_shared<DiskFiles>();
    return files;
}
