#include "cache/exclusive_lock_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// For whoever looks at the file; a lock does not depend on it.
QByteArray holderText()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n';
}

#if !defined(Q_OS_WIN)
bool sameFile(const struct stat &left, const struct stat &right)
{
    return left.st_dev == right.st_dev && left.st_ino == right.st_ino;
}
#endif

} // namespace

ExclusiveLockFile::ExclusiveLockFile(QString path, qintptr handle)
    : m_path(std::move(path))
    , m_handle(handle)
{
}

#if defined(Q_OS_WIN)

ExclusiveLockFile::Attempt ExclusiveLockFile::take(const QString &path)
{
    // Without write sharing a second open fails while this handle lives; the system closes
    // it when the process ends.
    const HANDLE handle = ::CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()),
        GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
        nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return { error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION
                ? Outcome::inUse
                : Outcome::unavailable,
            nullptr };
    }
    const QByteArray text = holderText();
    DWORD written = 0;
    if (::SetEndOfFile(handle))
        ::WriteFile(handle, text.constData(), DWORD(text.size()), &written, nullptr);
    return { Outcome::held,
        std::unique_ptr<ExclusiveLockFile>(
            new ExclusiveLockFile(path, reinterpret_cast<qintptr>(handle))) };
}

ExclusiveLockFile::~ExclusiveLockFile()
{
    ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    // Fails harmlessly when a new holder has opened it meanwhile.
    ::DeleteFileW(reinterpret_cast<const wchar_t *>(m_path.utf16()));
}

#else

ExclusiveLockFile::Attempt ExclusiveLockFile::take(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Opening never waits (a FIFO would wait for a writer) and never follows a link (whose
    // target is no lock file of ours).
    constexpr int kNoWait = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    // A holder that lets go removes the file: a handle opened on it just before then locks a
    // file that no one else will find, and tries again on the new one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Only a plain file can hold a lock: a FIFO, a folder or a link in its place is left
        // as it is, before anything is opened or changed.
        struct stat found;
        if (::lstat(name.constData(), &found) == 0 && !S_ISREG(found.st_mode))
            return { Outcome::unavailable, nullptr };
        int descriptor = ::open(name.constData(), O_RDWR | O_CREAT | kNoWait, 0600);
        // A file of this user restored without its permissions is made usable again.
        if (descriptor < 0 && errno == EACCES && ::chmod(name.constData(), 0600) == 0)
            descriptor = ::open(name.constData(), O_RDWR | O_CREAT | kNoWait, 0600);
        bool writable = descriptor >= 0;
        // A lock file that cannot be written (a read-only disk) can still be locked.
        if (descriptor < 0) descriptor = ::open(name.constData(), O_RDONLY | kNoWait);
        if (descriptor < 0) return { Outcome::unavailable, nullptr };

        struct stat opened;
        if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(descriptor);
            return { Outcome::unavailable, nullptr };
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(descriptor);
            if (error == EWOULDBLOCK) return { Outcome::inUse, nullptr };
            return { Outcome::unavailable, nullptr }; // the file system has no locks
        }
        struct stat named;
        if (::stat(name.constData(), &named) != 0 || !sameFile(opened, named)) {
            ::close(descriptor);
            continue;
        }
        if (writable) {
            // A full disk may refuse the text; the lock holds without it.
            const QByteArray text = holderText();
            if (::fchmod(descriptor, 0600) == 0 && ::ftruncate(descriptor, 0) == 0) {
                [[maybe_unused]] const ssize_t written
                    = ::write(descriptor, text.constData(), size_t(text.size()));
            }
        }
        return { Outcome::held,
            std::unique_ptr<ExclusiveLockFile>(new ExclusiveLockFile(path, descriptor)) };
    }
    return { Outcome::inUse, nullptr };
}

ExclusiveLockFile::~ExclusiveLockFile()
{
    const int descriptor = int(m_handle);
    const QByteArray name = QFile::encodeName(m_path);
    // Removed while still locked, and only when the name is still this file.
    struct stat held;
    struct stat named;
    if (::fstat(descriptor, &held) == 0 && ::stat(name.constData(), &named) == 0
        && sameFile(held, named))
        ::unlink(name.constData());
    ::close(descriptor);
}

#endif
