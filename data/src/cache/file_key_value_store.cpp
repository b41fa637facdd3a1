#include "cache/file_key_value_store.h"

#include "cache/cache_file_index.h"
#include "cache/cache_file_lines.h"
#include "cache/cache_store_error.h"
#include "cache/owner_only_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#if defined(Q_OS_WIN)
#include <io.h>
#elif defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFile
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr qsizetype kWriteChunkBytes = 1024 * 1024;
// Fewer stale lines than this never trigger a rewrite, so a small store is not rewritten on
// nearly every change.
constexpr qint64 kMinStaleLines = 1000;

// Forces what was written to the open file onto the disk.
bool syncFile(QFile &file)
{
#if defined(Q_OS_WIN)
    return ::_commit(file.handle()) == 0;
#elif defined(Q_OS_UNIX)
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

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

// Reads stretches of a file in increasing order through a window, so that copying the
// current lines of a file costs one pass over it rather than one read per line.
class WindowReader
{
public:
    explicit WindowReader(QFile &file)
        : m_file(file)
    {
    }

    // The bytes at [offset, offset + length), or an empty view when the file ends first.
    QByteArrayView at(qint64 offset, qsizetype length)
    {
        if (offset < m_start || offset + length > m_start + m_window.size()) {
            if (!m_file.seek(offset)) return {};
            m_window = m_file.read(std::max<qint64>(cachefile::readChunkBytes, length));
            m_start = offset;
            if (m_window.size() < length) return {};
        }
        return QByteArrayView(m_window).sliced(offset - m_start, length);
    }

private:
    QFile &m_file;
    QByteArray m_window;
    qint64 m_start = 0;
};

} // namespace

FileKeyValueStore::FileKeyValueStore(QString path)
    : m_path(std::move(path))
{
}

FileKeyValueStore::~FileKeyValueStore() = default;

QCoro::Task<std::unique_ptr<FileKeyValueStore>> FileKeyValueStore::open(QString path)
{
    std::unique_ptr<FileKeyValueStore> store(
        new FileKeyValueStore(QFileInfo(path).absoluteFilePath()));
    store->lock();
    store->load();
    co_return store;
}

void FileKeyValueStore::lock()
{
    if (!makeOwnerOnlyFolder(QFileInfo(m_path).absolutePath()))
        throw CacheStoreError(QStringLiteral("The cache folder could not be created."));
    auto held = std::make_unique<QLockFile>(lockPath(m_path));
    // Held for a whole run: only a lock whose process has ended is stale, never an old one.
    held->setStaleLockTime(0);
    if (!held->tryLock(0)) {
        if (held->error() == QLockFile::LockFailedError)
            throw CacheStoreError(QStringLiteral("The cache file is in use by another process."));
        throw CacheStoreError(QStringLiteral("The cache file could not be locked."));
    }
    QFile::setPermissions(lockPath(m_path), kOwnerOnlyFile);
    m_lock = std::move(held);
}

void FileKeyValueStore::load()
{
    QFile file(m_path);
    bool header = false;
    bool damaged = false; // a line other than an unfinished last one could not be read
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw CacheStoreError(QStringLiteral("The cache file could not be opened."));
        cachefile::FileIndex index = cachefile::indexFile(file);
        file.close();
        header = index.header;
        damaged = index.damaged;
        m_records = std::move(index.records);
        m_fileLines = index.recordLines;
        m_fileBytes = index.endOffset;
        if (header && index.unfinished) {
            using Kind = cachefile::UnfinishedLine::Kind;
            const cachefile::UnfinishedLine &last = *index.unfinished;
            // A damaged file is rewritten whole anyway; otherwise the unfinished line gets its
            // line feed, or the file is cut back to the last whole line.
            const bool kept = damaged || finishLastLine(last.offset, last.kind != Kind::unreadable);
            if (kept && last.kind == Kind::record) {
                if (last.deletion)
                    m_records.remove(last.key);
                else
                    m_records.insert(last.key, last.span);
                ++m_fileLines;
            }
            // Without its header's line feed nothing is left to keep: started afresh.
            if (!kept && last.kind == Kind::header) damaged = true;
        }
    }
    if (!header) m_records.clear(); // started afresh: the lines after a lost header are not trusted
    if (!header || damaged) {
        if (!rewrite())
            throw CacheStoreError(QStringLiteral("The cache file could not be written."));
        return;
    }
    if (!m_appender.isOpen() && !openHandles())
        throw CacheStoreError(QStringLiteral("The cache file could not be opened for writing."));
}

bool FileKeyValueStore::finishLastLine(qint64 cutAt, bool wholeLine)
{
    if (!openHandles())
        throw CacheStoreError(QStringLiteral("The cache file could not be opened for writing."));
    // A whole line that lacks only its line feed gets it, when the disk takes one more byte.
    if (wholeLine && m_appender.write("\n", 1) == 1) {
        m_fileBytes += 1;
        return true;
    }
    // Shortening the file in place needs no free space, unlike a rewrite.
    if (!m_appender.resize(cutAt))
        throw CacheStoreError(QStringLiteral("The cache file could not be written."));
    m_fileBytes = cutAt;
    return false;
}

bool FileKeyValueStore::openHandles()
{
    m_appender.close();
    m_reader.close();
    m_appender.setFileName(m_path);
    m_reader.setFileName(m_path);
    // Unbuffered: each line reaches the operating system before the operation completes,
    // and reads always see what the appender wrote.
    return m_appender.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)
        && m_reader.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool FileKeyValueStore::rewrite()
{
    QSaveFile out(m_path);
    // Owner-only before any record goes into the new file.
    // Unbuffered, so that a write the disk cuts short shows in its result: QSaveFile loses
    // an error of the buffer's last flush and would put a shortened file in place.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !out.setPermissions(kOwnerOnlyFile)) {
        out.cancelWriting();
        return false;
    }
    // The current lines keep the order they had in the old file.
    std::vector<QHash<QString, Span>::iterator> current;
    current.reserve(size_t(m_records.size()));
    for (auto it = m_records.begin(); it != m_records.end(); ++it)
        current.push_back(it);
    std::sort(current.begin(), current.end(),
        [](const auto &left, const auto &right) { return left->offset < right->offset; });

    QFile source(m_path);
    if (!current.empty() && !source.open(QIODevice::ReadOnly)) {
        out.cancelWriting();
        return false;
    }
    WindowReader window(source);
    QByteArray chunk = cachefile::headerLine();
    qint64 written = 0;
    std::vector<qint64> offsets;
    offsets.reserve(current.size());
    bool complete = true;
    for (const auto &it : current) {
        const QByteArrayView line = window.at(it->offset, it->length);
        if (line.size() != it->length) {
            complete = false;
            break;
        }
        offsets.push_back(written + chunk.size());
        chunk.append(line).append('\n');
        if (chunk.size() >= kWriteChunkBytes) {
            complete = out.write(chunk) == chunk.size();
            written += chunk.size();
            chunk.clear();
            if (!complete) break;
        }
    }
    complete = complete && out.write(chunk) == chunk.size();
    written += chunk.size();
    source.close();
    if (!complete) {
        out.cancelWriting();
        return false;
    }
    // Some systems refuse to replace a file that is open.
    m_appender.close();
    m_reader.close();
    const bool committed = out.commit();
    if (committed) {
        syncFolder(QFileInfo(m_path).absolutePath());
        for (size_t index = 0; index < current.size(); ++index)
            current[index]->offset = offsets[index];
        m_fileBytes = written;
        m_fileLines = m_records.size();
        m_needsRewrite = false;
        m_compactionFloor = 0;
    }
    // A failure here shows on the next operation, which tries again.
    openHandles();
    return committed;
}

void FileKeyValueStore::append(const QByteArray &lines, qint64 lineCount)
{
    if (m_needsRewrite && !rewrite())
        throw CacheStoreError(QStringLiteral("The cache file could not be written."));
    if (!m_appender.isOpen() && !openHandles())
        throw CacheStoreError(QStringLiteral("The cache file could not be opened for writing."));
    if (m_appender.write(lines) != lines.size()) {
        // Cut off whatever part reached the file, or the next line would run on from it.
        if (!m_appender.resize(m_fileBytes)) m_needsRewrite = true;
        throw CacheStoreError(QStringLiteral("The cache file could not be written."));
    }
    m_fileBytes += lines.size();
    m_fileLines += lineCount;
}

void FileKeyValueStore::compactWhenStale()
{
    const qint64 records = m_records.size();
    const qint64 stale = m_fileLines - records;
    if (stale < std::max(kMinStaleLines, records) || stale < m_compactionFloor) return;
    // The change itself is already in the file; a failed rewrite only waits for more stale
    // lines before the next attempt.
    if (!rewrite()) m_compactionFloor = stale + std::max(kMinStaleLines, records);
}

QCoro::Task<std::optional<QJsonObject>> FileKeyValueStore::read(QString key)
{
    const auto found = m_records.constFind(key);
    if (found == m_records.constEnd()) co_return std::nullopt;
    if (!m_reader.isOpen() && !openHandles())
        throw CacheStoreError(QStringLiteral("The cache file could not be opened."));
    QByteArray line;
    if (m_reader.seek(found->offset)) line = m_reader.read(found->length);
    // Parsed afresh each time, so the caller gets an object of its own.
    cachefile::RecordLine record = cachefile::readRecordLine(line);
    if (line.size() != found->length || record.kind != cachefile::RecordLine::Kind::value
        || record.key != key)
        throw CacheStoreError(QStringLiteral("The cached record could not be read."));
    co_return std::move(record.value);
}

QCoro::Task<> FileKeyValueStore::write(QString key, QJsonObject value)
{
    const QByteArray line = cachefile::valueLine(key, value);
    append(line, 1);
    m_records.insert(key, Span { m_fileBytes - line.size(), line.size() - 1 });
    compactWhenStale();
    co_return;
}

QCoro::Task<> FileKeyValueStore::remove(QString key)
{
    // Deleting an absent key changes nothing, so it adds no line.
    if (!m_records.contains(key)) co_return;
    append(cachefile::deletionLine(key), 1);
    m_records.remove(key);
    compactWhenStale();
}

QCoro::Task<> FileKeyValueStore::deleteWithPrefix(QString prefix)
{
    QStringList keys;
    for (auto it = m_records.cbegin(); it != m_records.cend(); ++it)
        if (it.key().startsWith(prefix)) keys.append(it.key());
    if (keys.isEmpty()) co_return;
    if (keys.size() == 1) {
        co_await remove(keys.front());
        co_return;
    }
    // Several deletion lines appended at once could be cut short by a crash and apply only
    // some of them; the rewritten file replaces the old one all at once. On failure the old
    // file and the index stay as they were.
    QHash<QString, Span> removed;
    removed.reserve(keys.size());
    for (const QString &key : std::as_const(keys))
        removed.insert(key, m_records.take(key));
    if (!rewrite()) {
        m_records.insert(removed);
        throw CacheStoreError(QStringLiteral("The cache file could not be rewritten."));
    }
}

QCoro::Task<> FileKeyValueStore::sync()
{
    if (!m_appender.isOpen() && !openHandles())
        throw CacheStoreError(QStringLiteral("The cache file could not be opened for writing."));
    if (!syncFile(m_appender))
        throw CacheStoreError(QStringLiteral("The cache file could not be saved to the disk."));
    co_return;
}

QCoro::Task<> FileKeyValueStore::compact()
{
    if (!rewrite()) throw CacheStoreError(QStringLiteral("The cache file could not be rewritten."));
    co_return;
}
