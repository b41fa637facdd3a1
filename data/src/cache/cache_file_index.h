// Reading a cache file into the index of its current records.
#pragma once

#include "cache/cache_file_lines.h"

#include <QHash>
#include <QString>
#include <optional>

class QIODevice;

namespace cachefile {

// How much of the file is read at a time.
inline constexpr qint64 readChunkBytes = 1024 * 1024;

// Where a record's line (without its line feed) lies in the file.
struct Span
{
    qint64 offset = 0;
    qsizetype length = 0;

    bool operator==(const Span &other) const = default;
};

// A last line without its line feed: what a write cut off by a crash leaves (the next append
// would run on from it).
struct UnfinishedLine
{
    enum class Kind { unreadable, header, record };
    qint64 offset = 0; // where it begins
    Kind kind = Kind::unreadable; // header and record: a whole line that lacks only its line feed
    // A record line's change, not applied to FileIndex::records.
    Span span;
    QString key;
    bool deletion = false;
};

struct FileIndex
{
    bool header = false; // the first line is a readable header; nothing after it is read otherwise
    // A line other than an unfinished last one could not be read.
    bool damaged = false;
    QHash<QString, Span> records; // the last line of each key that is not deleted
    qint64 recordLines = 0; // readable record lines after the header, the unfinished one aside
    qint64 endOffset = 0; // just after the last line read
    std::optional<UnfinishedLine> unfinished;
};

// Reads the device from its current position to its end, line by line through one buffer of
// `chunkBytes`. A line longer than `lineLimit` counts as unreadable and is skipped without
// being held in memory. Throws CacheStoreError when the device cannot be read.
FileIndex indexFile(
    QIODevice &device, qint64 chunkBytes = readChunkBytes, qsizetype lineLimit = maxLineBytes);

} // namespace cachefile
