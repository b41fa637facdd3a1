// Feeds arbitrary bytes to the cache file's reader as a store file's content, in memory: the
// index must not depend on how the file is cut into chunks, and every record it keeps must
// read back from its line as the store's read does.
#include "cache/cache_file_index.h"
#include "cache/cache_file_lines.h"
#include "cache/cache_store_error.h"

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace {

cachefile::FileIndex indexOf(const QByteArray &content, qint64 chunkBytes, qsizetype lineLimit)
{
    QBuffer buffer;
    buffer.setData(content);
    if (!buffer.open(QIODevice::ReadOnly)) std::abort();
    try {
        return cachefile::indexFile(buffer, chunkBytes, lineLimit);
    } catch (const CacheStoreError &) {
        std::abort(); // reading memory never fails
    }
}

void checkRecords(const QByteArray &content, const cachefile::FileIndex &index, qsizetype lineLimit)
{
    if (!index.header && !index.records.isEmpty()) std::abort();
    if (index.records.size() > index.recordLines || index.endOffset > content.size()) std::abort();
    for (auto it = index.records.cbegin(); it != index.records.cend(); ++it) {
        const cachefile::Span span = it.value();
        if (span.offset < 0 || span.length > lineLimit
            || span.offset + span.length > content.size())
            std::abort();
        const cachefile::RecordLine record
            = cachefile::readRecordLine(QByteArrayView(content).sliced(span.offset, span.length));
        if (record.kind != cachefile::RecordLine::Kind::value || record.key != it.key())
            std::abort();
    }
}

// The end offset counts only for a sound file: one without a header or with damage is
// rewritten at once, and the end of a skipped overlong line is not known exactly.
bool sameIndex(const cachefile::FileIndex &left, const cachefile::FileIndex &right)
{
    return left.header == right.header && left.damaged == right.damaged
        && left.records == right.records && left.recordLines == right.recordLines
        && (!left.header || left.damaged || left.endOffset == right.endOffset);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    // The whole content in one chunk, as the store reads any file under a mebibyte (a chunk
    // of the store's own size costs more in allocation than the reading itself).
    const qint64 wholeChunk = qint64(size) + 1;
    const cachefile::FileIndex whole = indexOf(content, wholeChunk, cachefile::maxLineBytes);
    checkRecords(content, whole, cachefile::maxLineBytes);
    // A sound file was read to its end (or stopped at a first line that is no header).
    if (whole.header && !whole.damaged && whole.endOffset != content.size()) std::abort();

    // Lines across chunk borders, with a chunk size the input picks.
    const qint64 smallChunk = 1 + qint64(size % 17);
    if (!sameIndex(whole, indexOf(content, smallChunk, cachefile::maxLineBytes))) std::abort();

    // A short line limit: longer lines are skipped as unreadable, in any chunking.
    constexpr qsizetype shortLimit = 48;
    const cachefile::FileIndex limited = indexOf(content, smallChunk, shortLimit);
    checkRecords(content, limited, shortLimit);
    if (!sameIndex(limited, indexOf(content, wholeChunk, shortLimit))) std::abort();
    return 0;
}
