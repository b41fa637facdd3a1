/*
 * Finds where each key's latest value lies in a cache file without keeping the values. forEachLine
 * cuts the device's bytes into lines, and the visitor in indexFile classifies them: the first must
 * be the header, the others are record lines. The readable changes are collected in file order and
 * replayed into the index only after reading ends. A last line without its line feed is reported
 * apart and never replayed.
 */
#include "cache/cache_file_index.h"

#include "cache/cache_store_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <cstring>
#include <vector>

namespace cachefile {

namespace {

// Calls visit(line, offset, overlong, endsWithLineFeed) for each line of the device until it
// returns false; the line excludes its line feed, the offset is where it begins.
template<typename Visit>
void forEachLine(QIODevice &device, qint64 chunkBytes, qsizetype lineLimit, Visit visit)
{
    // One buffer serves every read, so a view passed to `visit` holds only during that call.
    QByteArray chunk(chunkBytes, Qt::Uninitialized);
    QByteArray pending; // a line begun in an earlier chunk
    qint64 pendingOffset = 0;
    bool skipping = false; // inside an overlong line
    qint64 chunkOffset = 0;
    for (;;) {
        const qint64 got = device.read(chunk.data(), chunk.size());
        if (got < 0) throw CacheStoreError(QStringLiteral("The cache file could not be read."));
        if (got == 0) break;
        const char *const begin = chunk.constData();
        const char *cursor = begin;
        const char *const end = begin + got;
        while (cursor < end) {
            const auto *lineFeed
                = static_cast<const char *>(std::memchr(cursor, '\n', size_t(end - cursor)));
            const qsizetype length = (lineFeed ? lineFeed : end) - cursor;
            const qint64 offset = chunkOffset + (cursor - begin);
            if (skipping) {
                if (lineFeed) skipping = false;
            } else if (pending.size() + length > lineLimit) {
                // The limit applies to the joined length: with a limit of 10, 6 pending bytes and
                // a piece of 5 make 11 and are dropped. The line is reported once, here, and its
                // remaining pieces are skipped.
                pending.clear();
                if (!visit(QByteArrayView(), offset, true, true)) return;
                skipping = !lineFeed;
            } else if (!lineFeed) {
                // Only the first piece sets the offset. With 8-byte chunks "ab\ncdefg" and "hi\n",
                // "cdefg" is kept with offset 3 and later visited as "cdefghi" at 3.
                if (pending.isEmpty()) pendingOffset = offset;
                pending.append(cursor, length);
            } else if (!pending.isEmpty()) {
                pending.append(cursor, length);
                const bool goOn = visit(QByteArrayView(pending), pendingOffset, false, true);
                pending.clear();
                if (!goOn) return;
            } else if (!visit(QByteArrayView(cursor, length), offset, false, true)) {
                return;
            }
            cursor = lineFeed ? lineFeed + 1 : end;
        }
        chunkOffset += got;
    }
    if (!pending.isEmpty()) visit(QByteArrayView(pending), pendingOffset, false, false);
}

} // namespace

FileIndex indexFile(QIODevice &device, qint64 chunkBytes, qsizetype lineLimit)
{
    FileIndex index;
    // The index is built after the whole file has been read. Filling it line by line would
    // put its lasting allocations between the parser's short-lived ones and make every parse
    // work in fresh, cold memory.
    struct Change
    {
        Span span;
        qsizetype keyStart = 0;
        qsizetype keyLength = 0;
        bool deletion = false;
    };
    std::vector<Change> changes;
    QString keys; // the keys of all changes, one after another
    bool first = true;
    forEachLine(device, chunkBytes, lineLimit,
        [&](QByteArrayView line, qint64 offset, bool overlong, bool endsWithLineFeed) {
            // A 10-byte line at offset 40 ends at 51 with its line feed and at 50 without.
            index.endOffset = offset + line.size() + (endsWithLineFeed ? 1 : 0);
            if (!endsWithLineFeed) {
                // The kind starts as unreadable and is changed below only if the line can be read.
                index.unfinished.emplace();
                index.unfinished->offset = offset;
            }
            if (first) {
                first = false;
                index.header = !overlong && isHeader(line);
                if (index.header && index.unfinished)
                    index.unfinished->kind = UnfinishedLine::Kind::header;
                // False ends the reading, so nothing after a bad header is indexed.
                return index.header;
            }
            const RecordLine record = overlong ? RecordLine() : readRecordLine(line, false);
            if (record.kind == RecordLine::Kind::unreadable) {
                // An unreadable unfinished line does not count as damage; `unfinished` already
                // reports it.
                if (endsWithLineFeed) index.damaged = true;
                return true;
            }
            if (index.unfinished) {
                *index.unfinished = UnfinishedLine { offset, UnfinishedLine::Kind::record,
                    Span { offset, line.size() }, record.key,
                    record.kind == RecordLine::Kind::deletion };
                return true;
            }
            // The key's start is the length of `keys` before the append below, so the two steps
            // must keep this order. Keys "a" and "bc" get starts 0 and 1.
            changes.push_back({ Span { offset, line.size() }, keys.size(), record.key.size(),
                record.kind == RecordLine::Kind::deletion });
            keys.append(record.key);
            return true;
        });
    index.records.reserve(qsizetype(changes.size()));
    // Replaying in file order lets the last line of a key win: value, deletion, value for one key
    // leaves one record with the third span, while recordLines is 3.
    for (const Change &change : changes) {
        QString key(keys.constData() + change.keyStart, change.keyLength);
        if (change.deletion)
            index.records.remove(key);
        else
            index.records.insert(std::move(key), change.span);
    }
    index.recordLines = qint64(changes.size());
    return index;
}

} // namespace cachefile
