// The key-value store kept in one JSON-lines file, with the file's text held in memory.
#pragma once

#include "cache/cache_file_index.h"
#include "cache/cache_store_files.h"
#include "cache/key_value_store.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>

// The file starts with a header line; each completed write or delete appends one line, and
// the last line of a key decides its record. Memory holds an index from each key to where
// its current line lies in the file; the line is read and parsed when the record is read,
// so a large cache costs little memory and opens at nearly the speed of parsing its lines.
// The file is rewritten whole (a new owner-only file renamed over the old one, keeping the
// current lines in their order) when it has gathered as many stale lines as current ones
// (1,000 at least), or as many stale bytes as current ones (256 KiB at least), so that it
// stays within about twice its current size; when opening found a line it could not read, and for a
// delete of several records, which a rename applies all at once where appended lines cut short
// would apply only some. Operations never suspend, so they complete in the order they were called.
// Throws CacheStoreError when the file cannot be used.
//
// One store at a time uses a file: it holds the lock file beside it (the file's name with
// ".lock") for as long as it is open. Two stores over one file would each keep an index of
// their own and write over each other's changes. Where the lock file cannot be made at all (a
// full or read-only disk), the store opens read-only: it reads the file as it is and refuses
// every change with CacheStoreError, leaving the file untouched.
class FileKeyValueStore : public KeyValueStore
{
public:
    // Opens the store at the path (made absolute), creating the file (0600) and any missing
    // folders (0700) when absent. A last line without its line feed (a write cut off) is cut
    // back to the last whole line in place, which needs no free space; other unreadable lines
    // are dropped and the file rewritten; a file without a readable header is started afresh,
    // empty. The new file of a rewrite that a crash or a kill cut off is removed, unless the
    // store opens read-only. Fails, leaving the file untouched, while another store (in any
    // process) holds it.
    static QCoro::Task<std::unique_ptr<FileKeyValueStore>> open(QString path);
    // The same on the given files (memory, in tests and fuzzing).
    static QCoro::Task<std::unique_ptr<FileKeyValueStore>> open(
        QString path, std::shared_ptr<CacheStoreFiles> files);
    ~FileKeyValueStore() override;

    // Fails with CacheStoreError when the record's line can no longer be read as it was
    // written (the file was changed by someone else).
    QCoro::Task<std::optional<QJsonObject>> read(QString key) override;
    QCoro::Task<> write(QString key, QJsonObject value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<> deleteWithPrefix(QString prefix) override;
    QCoro::Task<> sync() override;

    // Rewrites the file so that it holds the header and one line per current record.
    QCoro::Task<> compact();

    const QString &path() const { return m_path; }
    // Opened without its lock: every change fails.
    bool readOnly() const { return m_readOnly; }
    // The lock file held while the store is open.
    static QString lockPath(const QString &path) { return path + QStringLiteral(".lock"); }
    // Current records, and the record lines the file holds now (for tests and diagnostics).
    qsizetype recordCount() const { return m_records.size(); }
    QStringList keys() const { return m_records.keys(); }
    qint64 fileLineCount() const { return m_fileLines; }
    // The bytes of the file, and those of its header and current lines.
    qint64 fileBytes() const { return m_fileBytes; }
    qint64 liveBytes() const;

private:
    using Span = cachefile::Span;

    FileKeyValueStore(QString path, std::shared_ptr<CacheStoreFiles> files);

    void lock();
    void requireWritable() const;
    void load();
    // Ends the file at an unfinished last line that begins at `cutAt`: a whole line gets its
    // line feed when the disk takes it (true), otherwise the line is cut off (false).
    bool finishLastLine(qint64 cutAt, bool wholeLine);
    void append(const QByteArray &lines, qint64 lineCount);
    bool rewrite();
    bool openHandles();
    void compactWhenStale();

    QString m_path;
    std::shared_ptr<CacheStoreFiles> m_files;
    std::unique_ptr<CacheStoreFiles::Lock> m_lock;
    bool m_readOnly = false;
    QHash<QString, Span> m_records;
    std::unique_ptr<QIODevice> m_appender; // none while read-only or when it cannot be opened
    std::unique_ptr<QIODevice> m_reader;
    qint64 m_fileBytes = 0; // the file's size as this store wrote it
    qint64 m_fileLines = 0; // record lines after the header
    qint64 m_liveBytes = 0; // the current records' lines with their line feeds
    qint64 m_compactionFloor = 0; // after a failed rewrite: stale lines before the next try
    qint64 m_compactionByteFloor = 0; // and stale bytes
    bool m_needsRewrite = false; // an append failed and part of its line may remain
};
