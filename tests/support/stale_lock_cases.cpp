#include "support/stale_lock_cases.h"

#include <QByteArray>
#include <QSysInfo>
#include <QTest>
#include <limits>

void addStaleLockRows()
{
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<int>("mode");
    QTest::newRow("empty, after a power cut") << QByteArray() << 0600;
    QTest::newRow("bytes that are no lock") << QByteArray("\0\xff\xfe garbage\n\n", 14) << 0600;
    QTest::newRow("another machine's, from a restored backup")
        << QByteArray("4242\nTandrel\nbackup-host.example\n") << 0600;
    QTest::newRow("a process of this machine that has ended")
        << QByteArray::number(std::numeric_limits<int>::max()) + "\nTandrel\n"
            + QSysInfo::machineHostName().toUtf8() + "\n"
        << 0600;
    // Root reads it anyway; the damaged bytes make it unreadable as a lock there too.
    QTest::newRow("restored without read permission") << QByteArray("\x01\x02", 2) << 0;
}
