// The start-up benchmark's runs: whatever a run starts ends with it, daemons that leave their
// parent and session included (as the service a run's session bus starts on demand does).
#include "startup/process_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <vector>

class StartupBenchRunsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRunLeavesNoProcessBehind_data();
    void aRunLeavesNoProcessBehind();
};

void StartupBenchRunsTest::aRunLeavesNoProcessBehind_data()
{
    // Each script leaves a shell and its child running after it ends, and writes both their
    // ids to the file named by its first argument.
    QTest::addColumn<QString>("script");
    const QString leftBehind = QStringLiteral(
        "sh -c 'sleep 120 & echo $$ $! > \"$0\"; wait' \"$1\" </dev/null >/dev/null 2>&1");
    QTest::newRow("a process left running") << leftBehind + u'&';
    QTest::newRow("a daemon: forked twice, in a session of its own")
        << QStringLiteral("( setsid %1 & )").arg(leftBehind);
}

void StartupBenchRunsTest::aRunLeavesNoProcessBehind()
{
    QFETCH(QString, script);
    QTemporaryDir dir;
    const QString idsPath = dir.filePath(QStringLiteral("ids"));
    std::vector<pid_t> ids;
    {
        RunScope scope;
        const Finished finished = run({ "/bin/sh", "-c", script.toStdString(), "sh",
                                          QFile::encodeName(idsPath).toStdString() },
            {}, 10000);
        QVERIFY(finished.started);
        QVERIFY(!finished.timedOut);
        QVERIFY(WIFEXITED(finished.status) && WEXITSTATUS(finished.status) == 0);
        QVERIFY(QTest::qWaitFor(
            [&] {
                QFile file(idsPath);
                if (!file.open(QIODevice::ReadOnly)) return false;
                const QByteArray line = file.readAll();
                if (!line.endsWith('\n')) return false;
                ids.clear();
                for (const QByteArray &id : line.trimmed().split(' '))
                    ids.push_back(pid_t(id.toInt()));
                return true;
            },
            10000));
        QCOMPARE(ids.size(), size_t(2));
        // Running after the run's own process ended.
        for (pid_t id : ids)
            QCOMPARE(::kill(id, 0), 0);
        QVERIFY(scope.end());
    }
    for (pid_t id : ids) {
        QCOMPARE(::kill(id, 0), -1);
        QCOMPARE(errno, ESRCH);
    }
}

QTEST_GUILESS_MAIN(StartupBenchRunsTest)
#include "tst_startup_bench_runs.moc"
