/*
 * Imitates a disk with a map from paths to shared byte arrays and a running total of bytes in use.
 * Opening a file hands out a device that shares the array, so the device outlives a change of what
 * its path names. Appends are visible in the map at once, while a replacement stays outside it
 * until its commit swaps it in. Writes, resizes, commits and removals all adjust the same total,
 * which decides how much the next write may take.
 */
#include "cache/memory_store_files.h"

#include <algorithm>
#include <cstring>
#include <limits>

struct MemoryStoreFiles::Disk
{
    QHash<QString, std::shared_ptr<QByteArray>> files;
    QSet<QString> heldLocks;
    std::optional<qint64> capacity;
    qint64 used = 0; // the named files and the replacements being written

    // Held at zero because the total can exceed the capacity: with a capacity of 10 and 12 bytes
    // in use, the room is 0, not -2.
    qint64 room() const
    {
        return capacity ? std::max<qint64>(0, *capacity - used)
                        : std::numeric_limits<qint64>::max();
    }
};

namespace {

using Disk = MemoryStoreFiles::Disk;

class MemoryFile : public QIODevice
{
public:
    enum class Kind { reading, appending, replacing };

    MemoryFile(
        std::shared_ptr<Disk> disk, QString path, std::shared_ptr<QByteArray> data, Kind kind)
        : m_disk(std::move(disk))
        , m_path(std::move(path))
        , m_data(std::move(data))
        , m_kind(kind)
    {
        // Unbuffered, so that each write reaches the shared array and the total at once instead of
        // waiting in the device.
        open((kind == Kind::reading ? QIODevice::ReadOnly : QIODevice::WriteOnly)
            | QIODevice::Unbuffered);
    }

    ~MemoryFile() override
    {
        // An abandoned replacement gives back the bytes it was charged while being written; a
        // committed one belongs to the map by now and stays charged.
        if (m_kind == Kind::replacing && !m_committed) m_disk->used -= m_data->size();
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_data->size(); }

    bool resizeTo(qint64 size)
    {
        // Negative when the file shrinks, which therefore succeeds on a full disk too: from 10
        // bytes to 4 the growth is -6, and 6 bytes become free.
        const qint64 growth = size - m_data->size();
        if (size < 0 || growth > m_disk->room()) return false;
        m_data->resize(qsizetype(size), '\0');
        m_disk->used += growth;
        return true;
    }

    bool commit()
    {
        if (m_kind != Kind::replacing || m_committed) return false;
        // Only the old file's bytes are taken off, since the new ones were charged as they were
        // written. Replacing 100 bytes with 60 makes the total 160 before the commit and 60 after
        // it.
        if (const auto old = m_disk->files.constFind(m_path); old != m_disk->files.constEnd())
            m_disk->used -= (*old)->size();
        m_disk->files.insert(m_path, m_data);
        m_committed = true;
        return true;
    }

    Kind kind() const { return m_kind; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // The position may lie past the end when the file was shortened after the handle was
        // opened; the clamp turns that into a read of nothing.
        const qint64 available = std::clamp<qint64>(m_data->size() - pos(), 0, maxSize);
        std::memcpy(data, m_data->constData() + pos(), size_t(available));
        return available;
    }

    // Each write goes to the end, taking what the disk has room for.
    qint64 writeData(const char *data, qint64 length) override
    {
        // With 3 bytes of room, a write of 5 stores 3 and returns 3; the next one fails with -1.
        // An empty write succeeds even on a full disk.
        const qint64 taken = std::min(length, m_disk->room());
        if (taken <= 0) return length == 0 ? 0 : -1;
        m_data->append(data, qsizetype(taken));
        m_disk->used += taken;
        return taken;
    }

private:
    std::shared_ptr<Disk> m_disk;
    QString m_path;
    std::shared_ptr<QByteArray> m_data;
    Kind m_kind;
    bool m_committed = false;
};

// Holding the lock is the lifetime of this object: the path is in the set of held locks from
// construction to destruction.
class MemoryLock : public CacheStoreFiles::Lock
{
public:
    MemoryLock(std::shared_ptr<Disk> disk, QString path)
        : m_disk(std::move(disk))
        , m_path(std::move(path))
    {
        m_disk->heldLocks.insert(m_path);
    }

    // As on the disk, the holder removes its lock file.
    ~MemoryLock() override
    {
        m_disk->heldLocks.remove(m_path);
        if (const auto file = m_disk->files.find(m_path); file != m_disk->files.end()) {
            m_disk->used -= (*file)->size();
            m_disk->files.erase(file);
        }
    }

private:
    std::shared_ptr<Disk> m_disk;
    QString m_path;
};

// Gives null for a foreign device or one opened for another purpose, which makes the resize, sync
// or commit that asked for it return false.
MemoryFile *memoryFile(QIODevice &device, MemoryFile::Kind kind)
{
    auto *file = dynamic_cast<MemoryFile *>(&device);
    return file && file->kind() == kind ? file : nullptr;
}

} // namespace

MemoryStoreFiles::MemoryStoreFiles()
    : m_disk(std::make_shared<Disk>())
{
}

MemoryStoreFiles::~MemoryStoreFiles() = default;

void MemoryStoreFiles::setCapacity(std::optional<qint64> bytes)
{
    m_disk->capacity = bytes;
}

qint64 MemoryStoreFiles::used() const
{
    return m_disk->used;
}

void MemoryStoreFiles::put(const QString &path, const QByteArray &bytes)
{
    if (const auto old = m_disk->files.constFind(path); old != m_disk->files.constEnd())
        m_disk->used -= (*old)->size();
    // A new array rather than a change of the old one, so handles already open keep their bytes.
    // The capacity is not consulted here.
    m_disk->files.insert(path, std::make_shared<QByteArray>(bytes));
    m_disk->used += bytes.size();
}

std::optional<QByteArray> MemoryStoreFiles::contents(const QString &path) const
{
    const auto file = m_disk->files.constFind(path);
    if (file == m_disk->files.constEnd()) return std::nullopt;
    return **file;
}

bool MemoryStoreFiles::makeFolder(const QString &)
{
    return true;
}

bool MemoryStoreFiles::exists(const QString &path)
{
    return m_disk->files.contains(path);
}

ExclusiveLockFile::Outcome MemoryStoreFiles::lock(const QString &path, std::unique_ptr<Lock> &held)
{
    // The set decides, not the file: a lock file left behind does not block a new holder, and it
    // lets the lock be taken on a full disk, as no file has to be made.
    if (m_disk->heldLocks.contains(path)) return ExclusiveLockFile::Outcome::inUse;
    if (!m_disk->files.contains(path)) {
        if (m_disk->room() == 0) return ExclusiveLockFile::Outcome::unavailable;
        m_disk->files.insert(path, std::make_shared<QByteArray>());
    }
    held = std::make_unique<MemoryLock>(m_disk, path);
    return ExclusiveLockFile::Outcome::held;
}

std::unique_ptr<QIODevice> MemoryStoreFiles::openForReading(const QString &path)
{
    const auto file = m_disk->files.constFind(path);
    if (file == m_disk->files.constEnd()) return nullptr;
    return std::make_unique<MemoryFile>(m_disk, path, *file, MemoryFile::Kind::reading);
}

std::unique_ptr<QIODevice> MemoryStoreFiles::openForAppending(const QString &path)
{
    auto file = m_disk->files.constFind(path);
    if (file == m_disk->files.constEnd()) {
        if (m_disk->room() == 0) return nullptr;
        file = m_disk->files.insert(path, std::make_shared<QByteArray>());
    }
    return std::make_unique<MemoryFile>(m_disk, path, *file, MemoryFile::Kind::appending);
}

bool MemoryStoreFiles::resize(QIODevice &appending, qint64 size)
{
    MemoryFile *file = memoryFile(appending, MemoryFile::Kind::appending);
    return file && file->resizeTo(size);
}

bool MemoryStoreFiles::sync(QIODevice &appending)
{
    return memoryFile(appending, MemoryFile::Kind::appending) != nullptr;
}

std::unique_ptr<QIODevice> MemoryStoreFiles::beginReplacing(const QString &path)
{
    if (m_disk->room() == 0) return nullptr;
    // The path is the one to be replaced; until the commit, lookups of it still find the old file.
    return std::make_unique<MemoryFile>(
        m_disk, path, std::make_shared<QByteArray>(), MemoryFile::Kind::replacing);
}

bool MemoryStoreFiles::commitReplacing(QIODevice &replacement)
{
    MemoryFile *file = memoryFile(replacement, MemoryFile::Kind::replacing);
    return file && file->commit();
}

void MemoryStoreFiles::removeUnfinishedReplacement(const QString &path)
{
    // A replacement here is held in memory until committed; only a leftover put in place by
    // a test lies at its name.
    if (const auto file = m_disk->files.find(replacementPath(path)); file != m_disk->files.end()) {
        m_disk->used -= (*file)->size();
        m_disk->files.erase(file);
    }
}
