// The files the cache store works on: the disk, or memory (tests, fuzzing, a full disk).
#pragma once

#include "cache/exclusive_lock_file.h"

#include <QIODevice>
#include <QString>
#include <memory>

// Every handle is unbuffered: a write reaches the system before it returns, and a read sees
// what was written through another handle of the same file.
class CacheStoreFiles
{
public:
    // Held until destroyed.
    class Lock
    {
    public:
        virtual ~Lock() = default;
    };

    virtual ~CacheStoreFiles() = default;

    // The real file system.
    static std::shared_ptr<CacheStoreFiles> disk();

    // Makes the folder and every missing one above it, owner-only; true when it is there.
    virtual bool makeFolder(const QString &folder) = 0;
    virtual bool exists(const QString &path) = 0;
    // Takes the lock file at the path without waiting.
    virtual ExclusiveLockFile::Outcome lock(const QString &path, std::unique_ptr<Lock> &held) = 0;

    // None when the file cannot be opened.
    virtual std::unique_ptr<QIODevice> openForReading(const QString &path) = 0;
    // Each write goes to the end of the file (made when missing, owner-only).
    virtual std::unique_ptr<QIODevice> openForAppending(const QString &path) = 0;
    // Sets the size of a file opened for appending; shortening needs no free space.
    virtual bool resize(QIODevice &appending, qint64 size) = 0;
    // Forces what was appended onto the disk.
    virtual bool sync(QIODevice &appending) = 0;

    // A new owner-only file that replaces the one at the path whole when committed; dropped
    // without a commit, it leaves the old file as it was. None when it cannot be made. It is
    // written at `replacementPath`, so only one replacement of a file can be under way.
    virtual std::unique_ptr<QIODevice> beginReplacing(const QString &path) = 0;
    virtual bool commitReplacing(QIODevice &replacement) = 0;
    // Removes what a replacement cut off by a crash or a kill left at `replacementPath`. Only
    // for the holder of the file's lock: no one else can be writing it then.
    virtual void removeUnfinishedReplacement(const QString &path) = 0;
    static QString replacementPath(const QString &path) { return path + QStringLiteral(".new"); }
};
