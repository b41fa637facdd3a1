#include "cache/file_key_value_store.h"

#include "cache/cache_file_index.h"
#include "cache/cache_file_lines.h"
#include "cache/cache_store_error.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr qsizetype kWriteChunkBytes = 1024 * 1024;
// Fewer stale lines or bytes than these never trigger a rewrite, so a small store is not
// rewritten on nearly every change.
constexpr qint64 kMinStaleLines = 1000;
constexpr qint64 kMinStaleBytes = 256 * 1024;

qint64 headerBytes()
{
    static const qint64 bytes = cachefile::headerLine().size();
    return bytes;
}

// Reads stretches of a file in increasing order through a window, so that copying the
// current lines of a file costs one pass over it rather than one read per line.
class WindowReader
{
public:
    explicit WindowReader(QIODevice *file)
        : m_file(file)
    {
    }

    // The bytes at [offset, offset + length), or an empty view when the file ends first.
    QByteArrayView at(qint64 offset, qsizetype length)
    {
        if (offset < m_start || offset + length > m_start + m_window.size()) {
            if (!m_file || !m_file->seek(offset)) return {};
            // No larger than what is left of the file: a small file needs no large buffer.
            const qint64 left = m_file->size() - offset;
            m_window
                = m_file->read(std::max<qint64>(std::min(cachefile::readChunkBytes, left), length));
            m_start = offset;
            if (m_window.size() < length) return {};
        }
        return QByteArrayView(m_window).sliced(offset - m_start, length);
    }

private:
    QIODevice *m_file;
    QByteArray m_window;
    qint64 m_start = 0;
};

} // namespace

FileKeyValueStore::FileKeyValueStore(QString path, std::shared_ptr<CacheStoreFiles> files)
    : m_path(std::move(path))
    , m_files(std::move(files))
{
}

FileKeyValueStore::~FileKeyValueStore()
{
    // The handles close before the lock goes, so that the next holder finds them closed.
    m_appender.reset();
    m_reader.reset();
    m_lock.reset();
}

QCoro::Task<std::unique_ptr<FileKeyValueStore>> FileKeyValueStore::open(QString path)
{
    co_return co_await open(std::move(path), CacheStoreFiles::disk());
}

QCoro::Task<std::unique_ptr<FileKeyValueStore>> FileKeyValueStore::open(
    QString path, std::shared_ptr<CacheStoreFiles> files)
{
    std::unique_ptr<FileKeyValueStore> store(
        new FileKeyValueStore(QFileInfo(path).absoluteFilePath(), std::move(files)));
    store->lock();
    store->load();
    co_return store;
}

void FileKeyValueStore::lock()
{
    if (!m_files->makeFolder(QFileInfo(m_path).absolutePath()))
        throw CacheStoreError(QStringLiteral("The cache folder could not be created."));
    switch (m_files->lock(lockPath(m_path), m_lock)) {
    case ExclusiveLockFile::Outcome::held:
        // Holding the lock, no one else is writing a replacement of the file: one that is
        // there was cut off by a crash or a kill.
        m_files->removeUnfinishedReplacement(m_path);
        return;
    case ExclusiveLockFile::Outcome::inUse:
        throw CacheStoreError(QStringLiteral("The cache file is in use by another process."));
    case ExclusiveLockFile::Outcome::unavailable:
        // No other store can have made a lock here either; reading changes nothing.
        m_readOnly = true;
        return;
    }
}

void FileKeyValueStore::requireWritable() const
{
    if (m_readOnly)
        throw CacheStoreError(
            QStringLiteral("The cache file can only be read: its lock file could not be made."));
}

void FileKeyValueStore::load()
{
    bool header = false;
    bool damaged = false; // a line other than an unfinished last one could not be read
    if (m_files->exists(m_path)) {
        std::unique_ptr<QIODevice> file = m_files->openForReading(m_path);
        if (!file) throw CacheStoreError(QStringLiteral("The cache file could not be opened."));
        // One chunk for a file smaller than the usual chunk: a large buffer costs more to
        // allocate than a small file takes to read.
        cachefile::FileIndex index = cachefile::indexFile(
            *file, std::clamp<qint64>(file->size() + 1, 1, cachefile::readChunkBytes));
        file.reset();
        header = index.header;
        damaged = index.damaged;
        m_records = std::move(index.records);
        m_fileLines = index.recordLines;
        m_liveBytes = 0;
        for (const Span &span : std::as_const(m_records))
            m_liveBytes += span.length + 1;
        m_fileBytes = index.endOffset;
        if (header && index.unfinished) {
            using Kind = cachefile::UnfinishedLine::Kind;
            const cachefile::UnfinishedLine &last = *index.unfinished;
            // A damaged file is rewritten whole anyway; otherwise the unfinished line gets its
            // line feed, or the file is cut back to the last whole line. Read-only, a whole
            // line is read as it is.
            const bool whole = last.kind != Kind::unreadable;
            const bool kept = damaged || m_readOnly ? whole : finishLastLine(last.offset, whole);
            if (kept && last.kind == Kind::record) {
                if (const auto old = m_records.constFind(last.key); old != m_records.constEnd())
                    m_liveBytes -= old->length + 1;
                if (last.deletion)
                    m_records.remove(last.key);
                else
                    m_records.insert(last.key, last.span);
                if (!last.deletion) m_liveBytes += last.span.length + 1;
                ++m_fileLines;
            }
            // Without its header's line feed nothing is left to keep: started afresh.
            if (!kept && last.kind == Kind::header) damaged = true;
        }
    }
    if (!header) {
        m_records.clear(); // started afresh: the lines after a lost header are not trusted
        m_liveBytes = 0;
    }
    if (m_readOnly) {
        // What could be read stays as it is, to be mended by a start that holds the lock.
        if (m_files->exists(m_path) && !openHandles())
            throw CacheStoreError(QStringLiteral("The cache file could not be opened."));
        return;
    }
    if (!header || damaged) {
        if (!rewrite())
            throw CacheStoreError(QStringLiteral("The cache file could not be written."));
        return;
    }
    if (!m_appender && !openHandles())
        throw CacheStoreError(QStringLiteral("The cache file could not be opened for writing."));
}

bool FileKeyValueStore::finishLastLine(qint64 cutAt, bool wholeLine)
{
    if (!openHandles())
        throw CacheStoreError(QStringLiteral("The cache file could not be opened for writing."));
    // A whole line that lacks only its line feed gets it, when the disk takes one more byte.
    if (wholeLine && m_appender->write("\n", 1) == 1) {
        m_fileBytes += 1;
        return true;
    }
    // Shortening the file in place needs no free space, unlike a rewrite.
    if (!m_files->resize(*m_appender, cutAt))
        throw CacheStoreError(QStringLiteral("The cache file could not be written."));
    m_fileBytes = cutAt;
    return false;
}

bool FileKeyValueStore::openHandles()
{
    m_appender.reset();
    m_reader.reset();
    // Each line reaches the operating system before the operation completes, and reads
    // always see what the appender wrote.
    if (!m_readOnly) {
        m_appender = m_files->openForAppending(m_path);
        if (!m_appender) return false;
    }
    m_reader = m_files->openForReading(m_path);
    if (m_reader) return true;
    m_appender.reset();
    return false;
}

bool FileKeyValueStore::rewrite()
{
    std::unique_ptr<QIODevice> out = m_files->beginReplacing(m_path);
    if (!out) return false;
    // The current lines keep the order they had in the old file.
    std::vector<QHash<QString, Span>::iterator> current;
    current.reserve(size_t(m_records.size()));
    for (auto it = m_records.begin(); it != m_records.end(); ++it)
        current.push_back(it);
    std::sort(current.begin(), current.end(),
        [](const auto &left, const auto &right) { return left->offset < right->offset; });

    std::unique_ptr<QIODevice> source;
    if (!current.empty()) {
        source = m_files->openForReading(m_path);
        if (!source) return false;
    }
    WindowReader window(source.get());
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
            complete = out->write(chunk) == chunk.size();
            written += chunk.size();
            chunk.clear();
            if (!complete) break;
        }
    }
    complete = complete && out->write(chunk) == chunk.size();
    written += chunk.size();
    source.reset();
    if (!complete) return false;
    // Some systems refuse to replace a file that is open.
    m_appender.reset();
    m_reader.reset();
    const bool committed = m_files->commitReplacing(*out);
    if (committed) {
        for (size_t index = 0; index < current.size(); ++index)
            current[index]->offset = offsets[index];
        m_fileBytes = written;
        m_fileLines = m_records.size();
        m_liveBytes = written - headerBytes();
        m_needsRewrite = false;
        m_compactionFloor = 0;
        m_compactionByteFloor = 0;
    }
    // A failure here shows on the next operation, which tries again.
    openHandles();
    return committed;
}

void FileKeyValueStore::append(const QByteArray &lines, qint64 lineCount)
{
    requireWritable();
    if (m_needsRewrite && !rewrite())
        throw CacheStoreError(QStringLiteral("The cache file could not be written."));
    if (!m_appender && !openHandles())
        throw CacheStoreError(QStringLiteral("The cache file could not be opened for writing."));
    if (m_appender->write(lines) != lines.size()) {
        // Cut off whatever part reached the file, or the next line would run on from it.
        if (!m_files->resize(*m_appender, m_fileBytes)) m_needsRewrite = true;
        throw CacheStoreError(QStringLiteral("The cache file could not be written."));
    }
    m_fileBytes += lines.size();
    m_fileLines += lineCount;
}

qint64 FileKeyValueStore::liveBytes() const
{
    return headerBytes() + m_liveBytes;
}

void FileKeyValueStore::compactWhenStale()
{
    // By lines, for many small changes; by bytes, for a few large records saved again and
    // again (one line each), which would otherwise grow the file by a whole copy per save.
    const qint64 records = m_records.size();
    const qint64 stale = m_fileLines - records;
    const qint64 staleBytes = m_fileBytes - headerBytes() - m_liveBytes;
    const bool manyLines = stale >= std::max(kMinStaleLines, records) && stale >= m_compactionFloor;
    const bool manyBytes = staleBytes >= std::max(kMinStaleBytes, m_liveBytes)
        && staleBytes >= m_compactionByteFloor;
    if (!manyLines && !manyBytes) return;
    // The change itself is already in the file; a failed rewrite only waits for more stale
    // lines and bytes before the next attempt.
    if (!rewrite()) {
        m_compactionFloor = stale + std::max(kMinStaleLines, records);
        m_compactionByteFloor = staleBytes + std::max(kMinStaleBytes, m_liveBytes);
    }
}

QCoro::Task<std::optional<QJsonObject>> FileKeyValueStore::read(QString key)
{
    const auto found = m_records.constFind(key);
    if (found == m_records.constEnd()) co_return std::nullopt;
    if (!m_reader && !openHandles())
        throw CacheStoreError(QStringLiteral("The cache file could not be opened."));
    QByteArray line;
    if (m_reader->seek(found->offset)) line = m_reader->read(found->length);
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
    if (const auto old = m_records.constFind(key); old != m_records.constEnd())
        m_liveBytes -= old->length + 1;
    m_records.insert(key, Span { m_fileBytes - line.size(), line.size() - 1 });
    m_liveBytes += line.size();
    compactWhenStale();
    co_return;
}

QCoro::Task<> FileKeyValueStore::remove(QString key)
{
    // Deleting an absent key changes nothing, so it adds no line.
    if (!m_records.contains(key)) co_return;
    append(cachefile::deletionLine(key), 1);
    m_liveBytes -= m_records.take(key).length + 1;
    compactWhenStale();
}

QCoro::Task<> FileKeyValueStore::deleteWithPrefix(QString prefix)
{
    QStringList keys;
    for (auto it = m_records.cbegin(); it != m_records.cend(); ++it)
        if (it.key().startsWith(prefix)) keys.append(it.key());
    if (keys.isEmpty()) co_return;
    requireWritable();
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
    if (m_readOnly) co_return; // it made no change to save
    if (!m_appender && !openHandles())
        throw CacheStoreError(QStringLiteral("The cache file could not be opened for writing."));
    if (!m_files->sync(*m_appender))
        throw CacheStoreError(QStringLiteral("The cache file could not be saved to the disk."));
    co_return;
}

QCoro::Task<> FileKeyValueStore::compact()
{
    requireWritable();
    if (!rewrite()) throw CacheStoreError(QStringLiteral("The cache file could not be rewritten."));
    co_return;
}
