/*
 * Fills the data tables for leftover and odd lock files, and makes and checks the odd ones on
 * disk. The stale rows carry only bytes and a mode, so the test writes those files itself. For the
 * other kinds a test calls makeLockFileOfKind(), runs the code that meets the file, then asks
 * lockFileOfKindIsIntact(). Those two share targetOf() and kLinkTarget, so they agree on where a
 * link leads and what its target holds.
 */
#include "support/stale_lock_cases.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTest>
#include <limits>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

void addStaleLockRows()
{
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<int>("mode");
    QTest::newRow("empty, after a power cut") << QByteArray() << 0600;
    // The length is given because the first byte is a NUL, where a length measured from the text
    // would stop at 0. The 14 bytes are the 13 written ones and the literal's closing NUL.
    QTest::newRow("bytes that are no lock") << QByteArray("\0\xff\xfe garbage\n\n", 14) << 0600;
    QTest::newRow("another machine's, from a restored backup")
        << QByteArray("4242\nTandrel\nbackup-host.example\n") << 0600;
    // The largest int, 2147483647, is a number no running process is expected to have. The host
    // name is this machine's own, so unlike in the row above it cannot show the lock to be stale.
    QTest::newRow("a process of this machine that has ended")
        << QByteArray::number(std::numeric_limits<int>::max()) + "\nTandrel\n"
            + QSysInfo::machineHostName().toUtf8() + "\n"
        << 0600;
    // Root reads it anyway; the damaged bytes make it unreadable as a lock there too.
    QTest::newRow("restored without read permission") << QByteArray("\x01\x02", 2) << 0;
}

namespace {

const QByteArray kLinkTarget = "not a lock file\n";

QString targetOf(const QString &path)
{
    return path + QStringLiteral(".target");
}

} // namespace

void addLockFileKindRows()
{
    QTest::addColumn<LockFileKind>("kind");
    QTest::addColumn<bool>("otherUser");
    QTest::newRow("a FIFO") << LockFileKind::fifo << false;
    // Readable but not writable, and its mode cannot be changed: only a read-only open is
    // left, which on a FIFO no one writes to would wait for ever.
    QTest::newRow("a FIFO of another user that no one writes to") << LockFileKind::fifo << true;
    QTest::newRow("a folder") << LockFileKind::folder << false;
    QTest::newRow("a link to a file") << LockFileKind::linkToFile << false;
    QTest::newRow("a link to nowhere") << LockFileKind::linkToNowhere << false;
}

// The path must be free, since mkfifo, mkdir and symlink all fail on a name that exists. The FIFO
// gets a chmod as well because the umask cuts the mode given to mkfifo: under 077 it would be
// 0600, which others could not read.
QString makeLockFileOfKind(const QString &path, LockFileKind kind)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    const QByteArray target = QFile::encodeName(targetOf(path));
    switch (kind) {
    case LockFileKind::fifo:
        // Readable by others, writable by its owner only.
        if (::mkfifo(name.constData(), 0644) != 0 || ::chmod(name.constData(), 0644) != 0)
            return QStringLiteral("no FIFO could be made");
        return QString();
    case LockFileKind::folder:
        return ::mkdir(name.constData(), 0700) == 0 ? QString() : QStringLiteral("no folder");
    case LockFileKind::linkToFile: {
        QFile file(targetOf(path));
        if (!file.open(QIODevice::WriteOnly) || file.write(kLinkTarget) != kLinkTarget.size())
            return QStringLiteral("no link target could be written");
        // Puts the buffered bytes into the file before a link leads to it.
        file.close();
        return ::symlink(target.constData(), name.constData()) == 0 ? QString()
                                                                    : QStringLiteral("no link");
    }
    case LockFileKind::linkToNowhere:
        return ::symlink(target.constData(), name.constData()) == 0 ? QString()
                                                                    : QStringLiteral("no link");
    }
    return QStringLiteral("an unknown kind");
#else
    Q_UNUSED(path);
    Q_UNUSED(kind);
    return QStringLiteral("FIFOs and links are made on Unix only");
#endif
}

bool lockFileOfKindIsIntact(const QString &path, LockFileKind kind)
{
#ifdef Q_OS_UNIX
    struct stat found;
    // lstat looks at the link itself; stat would follow it, report a plain file for linkToFile and
    // fail for linkToNowhere.
    if (::lstat(QFile::encodeName(path).constData(), &found) != 0) return false;
    switch (kind) {
    case LockFileKind::fifo:
        // Judged by its mode alone, as opening it to read could wait for a writer.
        return S_ISFIFO(found.st_mode);
    case LockFileKind::folder:
        return S_ISDIR(found.st_mode);
    case LockFileKind::linkToFile: {
        QFile file(targetOf(path));
        return S_ISLNK(found.st_mode) && file.open(QIODevice::ReadOnly)
            && file.readAll() == kLinkTarget;
    }
    case LockFileKind::linkToNowhere:
        // Opening a dangling link with leave to create makes its target, so a target that now
        // exists shows that something wrote through the link.
        return S_ISLNK(found.st_mode) && !QFileInfo::exists(targetOf(path));
    }
#else
    Q_UNUSED(path);
    Q_UNUSED(kind);
#endif
    return false;
}
