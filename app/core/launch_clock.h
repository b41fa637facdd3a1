// Milliseconds since the process was launched, for the start-up benchmark's report. Header-only
// so that the benchmark's empty baseline window measures exactly the same way without linking
// the application.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QtGlobal>
#include <ctime>
#include <unistd.h>

namespace launch_clock {

// The environment variable a launcher sets to its CLOCK_MONOTONIC reading (nanoseconds) taken
// just before it started the process.
inline constexpr const char *kLaunchVariable = "TANDREL_LAUNCH_NS";

inline double nowNs(clockid_t clock)
{
    timespec ts {};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

// From the launcher's timestamp when one was passed; otherwise from the kernel's start time of
// the process, which only has clock-tick resolution (10 ms on most systems). -1 when neither
// can be read.
inline double millisecondsSinceLaunch()
{
    bool ok = false;
    const qint64 launchNs = qEnvironmentVariable(kLaunchVariable).toLongLong(&ok);
    if (ok && launchNs > 0) return (nowNs(CLOCK_MONOTONIC) - double(launchNs)) / 1e6;

    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold spaces: fields are counted after its end.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) return -1;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Field 22 (starttime) overall is the 20th after the command name.
    if (fields.size() < 20) return -1;
    const double startTicks = fields.at(19).toDouble(&ok);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!ok || ticksPerSecond <= 0) return -1;
    return nowNs(CLOCK_BOOTTIME) / 1e6 - startTicks * 1000.0 / double(ticksPerSecond);
}

} // namespace launch_clock
