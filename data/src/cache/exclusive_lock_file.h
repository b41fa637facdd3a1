// A lock file held by one open handle at a time through the operating system's own lock.
#pragma once

#include <QString>
#include <memory>

// The system drops the lock when its holder ends, crashed or not, so only a live holder keeps
// another start out: what the file holds (nothing, damaged bytes, another machine's name from
// a restored backup) never does. The holder writes its process id and host name into the file
// for whoever looks, when the disk takes them; nothing reads them back. The file is removed
// when the holder lets go.
class ExclusiveLockFile
{
public:
    enum class Outcome {
        held,
        inUse, // a live holder has it, in this process or another
        unavailable, // the file can neither be made nor opened (a full or read-only disk)
    };
    struct Attempt
    {
        Outcome outcome = Outcome::unavailable;
        std::unique_ptr<ExclusiveLockFile> lock; // only when held
    };

    // Never waits. The file is made owner-only (0600). Only a plain file can hold the lock:
    // anything else in its place (a FIFO, a folder, a link) is left alone and the lock is
    // unavailable.
    static Attempt take(const QString &path);
    ~ExclusiveLockFile();

    ExclusiveLockFile(const ExclusiveLockFile &) = delete;
    ExclusiveLockFile &operator=(const ExclusiveLockFile &) = delete;

private:
    ExclusiveLockFile(QString path, qintptr handle);

    QString m_path;
    qintptr m_handle;
};
