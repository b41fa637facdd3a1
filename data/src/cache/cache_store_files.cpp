#include "cache/cache_store_files.h"

#include "cache/owner_only_folder.h"

#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_WIN)
#include <io.h>
#include <windows.h>
#elif defined(Q_OS_UNIX)
#include <cstdio>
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

bool syncFile(QFileDevice &file)
{
#if defined(Q_OS_WIN)
    return ::_commit(file.handle()) == 0;
#elif defined(Q_OS_UNIX)
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

// Puts the file at `from` in the place of the one at `to` in one step.
bool renameOver(const QString &from, const QString &to)
{
#if defined(Q_OS_WIN)
    return ::MoveFileExW(reinterpret_cast<const wchar_t *>(from.utf16()),
        reinterpret_cast<const wchar_t *>(to.utf16()),
        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

// The new file of a replacement, written beside the file it replaces under a name of its
// own, so that what a kill leaves of it can be found and removed; removed when dropped
// without a commit.
class Replacement : public QFile
{
public:
    explicit Replacement(const QString &path)
        : QFile(CacheStoreFiles::replacementPath(path))
        , m_target(path)
    {
    }
    ~Replacement() override
    {
        if (!m_committed) remove();
    }

    bool commit()
    {
        if (m_committed || !isOpen()) return false;
        const bool written = syncFile(*this);
        close();
        if (!written || error() != QFileDevice::NoError || !renameOver(fileName(), m_target))
            return false;
        m_committed = true;
        return true;
    }

private:
    QString m_target;
    bool m_committed = false;
};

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
        return file && syncFile(*file);
    }

    std::unique_ptr<QIODevice> beginReplacing(const QString &path) override
    {
        auto file = std::make_unique<Replacement>(path);
        // Made afresh (whatever was left at its name goes first), owner-only before anything
        // goes into it. Unbuffered, so that a write the disk cuts short shows in its result.
        QFile::remove(file->fileName());
        if (!file->open(
                QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, kOwnerOnlyFile))
            return nullptr;
        return file;
    }

    bool commitReplacing(QIODevice &replacement) override
    {
        auto *file = dynamic_cast<Replacement *>(&replacement);
        if (!file || !file->commit()) return false;
        syncFolder(QFileInfo(file->fileName()).absolutePath());
        return true;
    }

    void removeUnfinishedReplacement(const QString &path) override
    {
        QFile::remove(replacementPath(path));
    }
};

} // namespace

std::shared_ptr<CacheStoreFiles> CacheStoreFiles::disk()
{
    static const std::shared_ptr<CacheStoreFiles> files = std::make_shared<DiskFiles>();
    return files;
}
