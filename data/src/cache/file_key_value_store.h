// The key-value store kept in one JSON-lines file, with the file's text held in memory.
#pragma once

#include "cache_file_index.h"
#include "key_value_store.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>

// The file starts with a header line; each completed write or delete appends one line, and
// the last line of a key decides its record. Memory holds an index from each key to where
// its current line lies in the file; the line is read and parsed when the record is read,
// so a large cache costs little memory and opens at nearly the speed of parsing its lines.
// The file is rewritten whole (a new owner-only file renamed over the old one, keeping the
// current lines in their order) when it has gathered as many stale lines as current ones,
// and at once when opening found it damaged. Operations never suspend, so they complete in
// the order they were called. Throws CacheStoreError when the file cannot be used.
class FileKeyValueStore : public KeyValueStore
{
public:
    // Opens the store at the path (made absolute), creating the file (0600) and any missing
    // folders (0700) when absent. Unreadable lines are dropped and the file rewritten; a file
    // without a readable header is started afresh, empty.
    static QCoro::Task<std::unique_ptr<FileKeyValueStore>> open(QString path);
    ~FileKeyValueStore() override;

    // Fails with CacheStoreError when the record's line can no longer be read as it was
    // written (the file was changed by someone else).
    QCoro::Task<std::optional<QJsonObject>> read(QString key) override;
    QCoro::Task<> write(QString key, QJsonObject value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<> deleteWithPrefix(QString prefix) override;

    // Rewrites the file so that it holds the header and one line per current record.
    QCoro::Task<> compact();

    const QString &path() const { return m_path; }
    // Current records, and the record lines the file holds now (for tests and diagnostics).
    qsizetype recordCount() const { return m_records.size(); }
    QStringList keys() const { return m_records.keys(); }
    qint64 fileLineCount() const { return m_fileLines; }

private:
    using Span = cachefile::Span;

    explicit FileKeyValueStore(QString path);

    void load();
    void append(const QByteArray &lines, qint64 lineCount);
    bool rewrite();
    bool openHandles();
    void compactWhenStale();

    QString m_path;
    QHash<QString, Span> m_records;
    QFile m_appender;
    QFile m_reader;
    qint64 m_fileBytes = 0; // the file's size as this store wrote it
    qint64 m_fileLines = 0; // record lines after the header
    qint64 m_compactionFloor = 0; // after a failed rewrite: stale lines before the next try
    bool m_needsRewrite = false; // an append failed and part of its line may remain
};
