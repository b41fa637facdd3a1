// One running copy per user: the first start holds the lock and takes the start URIs that
// later starts (other processes) hand over, a start after a crashed copy runs itself, and a
// later start waits for a running copy that is busy and never runs beside it.
#include "core/single_instance.h"
#include "support/stale_lock_cases.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using namespace std::chrono_literals;

const char *const kChildVariable = "TANDREL_SINGLE_INSTANCE_CHILD";
const char *const kLockVariable = "TANDREL_SINGLE_INSTANCE_LOCK";
const char *const kSocketVariable = "TANDREL_SINGLE_INSTANCE_SOCKET";
const char *const kUriVariable = "TANDREL_SINGLE_INSTANCE_URI";
// Unset: the claim's own patience, as the application waits.
const char *const kPatienceVariable = "TANDREL_SINGLE_INSTANCE_PATIENCE_MS";

const char *nameOf(SingleInstance::Claim claim)
{
    switch (claim) {
    case SingleInstance::Claim::running:
        return "running";
    case SingleInstance::Claim::handedOver:
        return "handedOver";
    case SingleInstance::Claim::busy:
        return "busy";
    case SingleInstance::Claim::alone:
        return "alone";
    }
    return "?";
}

// A later start of the application, in a process of its own.
class LaterStart
{
public:
    LaterStart(const QString &lockPath, const QString &socketName, const QString &uri,
        std::optional<std::chrono::milliseconds> patience = 10s)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
        environment.insert(QString::fromLatin1(kLockVariable), lockPath);
        environment.insert(QString::fromLatin1(kSocketVariable), socketName);
        environment.insert(QString::fromLatin1(kUriVariable), uri);
        if (patience)
            environment.insert(
                QString::fromLatin1(kPatienceVariable), QString::number(qint64(patience->count())));
        m_process.setProcessEnvironment(environment);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process,
            [this] { m_output += m_process.readAllStandardOutput(); });
        m_process.start(
            QCoreApplication::applicationFilePath(), { QStringLiteral("childProcess") });
    }
    ~LaterStart() { kill(); }

    // Whether the start has begun its claim; this process serves its own events meanwhile.
    bool claiming()
    {
        return QTest::qWaitFor([&] { return m_output.split('\n').contains("claiming"); }, 20000);
    }
    // What the start's claim came to; this process serves its own events meanwhile. The
    // running copy here reads the start's confirmation on a later turn of its event loop, after
    // the start printed its claim (and maybe ended): its signal is waited for, not assumed.
    QByteArray claim()
    {
        QByteArray claim;
        const bool answered = QTest::qWaitFor(
            [&] {
                for (const QByteArray &line : m_output.split('\n'))
                    if (line.startsWith("claim ")) claim = line.mid(6);
                return !claim.isEmpty();
            },
            40000);
        return answered ? claim : QByteArrayLiteral("<no answer>");
    }
    // Whether the start ended on its own, without a failure.
    bool ended()
    {
        return QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, 20000)
            && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    qint64 processId() const { return m_process.processId(); }
    // SIGKILL, as a crash would end it.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void aLaterStartHandsItsUriToTheRunningCopy_data();
    void aLaterStartHandsItsUriToTheRunningCopy();
    void aStartAfterTheRunningCopyDiedRunsItself();
    void aLockFileWithoutALiveHolderIsTakenAtOnce_data();
    void aLockFileWithoutALiveHolderIsTakenAtOnce();
    void aLaterStartWaitsForABusyRunningCopy();
    void aStartEndsWithoutAWindowWhenTheRunningCopyNeverAnswers_data();
    void aStartEndsWithoutAWindowWhenTheRunningCopyNeverAnswers();
    void aStartWaitingForABusyCopyRunsItselfWhenThatCopyDies();
    void theSocketIsInAFolderOfThisUser();
    // Not a test of its own: the tests start this binary with it as a later start.
    void childProcess();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_lockPath;
    QString m_socketName;
};

void SingleInstanceTest::init()
{
    // A later start works in the folder of the test that started it; one of its own would be
    // left behind whenever the start is killed.
    if (!qEnvironmentVariableIsEmpty(kChildVariable)) return;
    m_dir = std::make_unique<QTemporaryDir>();
    m_lockPath = m_dir->filePath(QStringLiteral("support/tandrel.lock"));
    m_socketName = m_dir->filePath(QStringLiteral("tandrel.socket"));
}

void SingleInstanceTest::aLaterStartHandsItsUriToTheRunningCopy_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("received");
    QTest::newRow("a recovery link") << "tandrel://start/reset-password?code=4f2a-9c1e"
                                     << "tandrel://start/reset-password?code=4f2a-9c1e";
    QTest::newRow("a start from the menu") << ""
                                           << "";
    QTest::newRow("a path with launch options")
        << "tandrel://start/mentors?domain=d%201&demo=mentor"
        << "tandrel://start/mentors?domain=d%201&demo=mentor";
    QTest::newRow("a line feed and other characters are encoded")
        << QStringLiteral("tandrel://start/sessions?note=Zo\u00eb\nx")
        << "tandrel://start/sessions?note=Zo%C3%AB%0Ax";
}

void SingleInstanceTest::aLaterStartHandsItsUriToTheRunningCopy()
{
    QFETCH(QString, uri);
    QFETCH(QString, received);
    {
        SingleInstance running(m_lockPath, m_socketName);
        QCOMPARE(running.claim(QString()), SingleInstance::Claim::running);
        QVERIFY(QFile::exists(m_lockPath));
#ifdef Q_OS_UNIX
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(m_lockPath).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), 0600);
#endif
        QSignalSpy handed(&running, &SingleInstance::startUriReceived);

        LaterStart later(m_lockPath, m_socketName, uri);
        QCOMPARE(later.claim(), QByteArray("handedOver"));
        QVERIFY(later.ended());
        QTRY_COMPARE(handed.size(), 1);
        QCOMPARE(handed.at(0).at(0).toString(), received);
    }
    // The lock goes with the running copy.
    QVERIFY(!QFile::exists(m_lockPath));
}

void SingleInstanceTest::aStartAfterTheRunningCopyDiedRunsItself()
{
    {
        LaterStart crashing(m_lockPath, m_socketName, QString());
        QCOMPARE(crashing.claim(), QByteArray("running"));
        crashing.kill(); // leaves its lock file and its socket behind
    }
    QVERIFY(QFile::exists(m_lockPath));
    SingleInstance running(m_lockPath, m_socketName);
    QCOMPARE(
        running.claim(QStringLiteral("tandrel://start/sessions")), SingleInstance::Claim::running);

    // Its own socket replaced the one left behind: a later start reaches it.
    QSignalSpy handed(&running, &SingleInstance::startUriReceived);
    LaterStart later(m_lockPath, m_socketName, QStringLiteral("tandrel://start/login"));
    QCOMPARE(later.claim(), QByteArray("handedOver"));
    QTRY_COMPARE(handed.size(), 1);
    QCOMPARE(handed.at(0).at(0).toString(), QStringLiteral("tandrel://start/login"));
}

void SingleInstanceTest::aLockFileWithoutALiveHolderIsTakenAtOnce_data()
{
    addStaleLockRows();
}

void SingleInstanceTest::aLockFileWithoutALiveHolderIsTakenAtOnce()
{
    QFETCH(QByteArray, lock);
    QFETCH(int, mode);
    QVERIFY(QDir().mkpath(QFileInfo(m_lockPath).path()));
    {
        QFile file(m_lockPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(lock), lock.size());
    }
    QVERIFY(QFile::setPermissions(m_lockPath, QFileDevice::Permissions::fromInt(mode)));

    SingleInstance running(m_lockPath, m_socketName);
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(running.claim(QString()), SingleInstance::Claim::running);
    // Taken at once, without waiting for a holder to answer.
    QVERIFY2(waited.elapsed() < 1000, qPrintable(QString::number(waited.elapsed())));

    // This start is the one later starts hand over to.
    QSignalSpy handed(&running, &SingleInstance::startUriReceived);
    LaterStart later(m_lockPath, m_socketName, QStringLiteral("tandrel://start/login"));
    QCOMPARE(later.claim(), QByteArray("handedOver"));
    QVERIFY(later.ended());
    QTRY_COMPARE(handed.size(), 1);
    QCOMPARE(handed.at(0).at(0).toString(), QStringLiteral("tandrel://start/login"));
}

void SingleInstanceTest::aLaterStartWaitsForABusyRunningCopy()
{
    SingleInstance running(m_lockPath, m_socketName);
    QCOMPARE(running.claim(QString()), SingleInstance::Claim::running);
    QSignalSpy handed(&running, &SingleInstance::startUriReceived);

    // A link opened while the window lays out a large paste: its main thread serves no event
    // for longer than a start once waited for an answer (five seconds).
    LaterStart later(m_lockPath, m_socketName,
        QStringLiteral("tandrel://start/reset-password?code=4f2a-9c1e"), std::nullopt);
    QVERIFY(later.claiming());
    std::this_thread::sleep_for(6s);

    QCOMPARE(later.claim(), QByteArray("handedOver"));
    QVERIFY(later.ended());
    QTRY_COMPARE(handed.size(), 1);
    QCOMPARE(handed.at(0).at(0).toString(),
        QStringLiteral("tandrel://start/reset-password?code=4f2a-9c1e"));
}

void SingleInstanceTest::aStartEndsWithoutAWindowWhenTheRunningCopyNeverAnswers_data()
{
    QTest::addColumn<bool>("listening");
    QTest::newRow("the lock's holder does not listen") << false;
    // This thread waits in the claim, so the running copy here cannot answer.
    QTest::newRow("the running copy is busy") << true;
}

void SingleInstanceTest::aStartEndsWithoutAWindowWhenTheRunningCopyNeverAnswers()
{
    QFETCH(bool, listening);
    QVERIFY(QDir().mkpath(QFileInfo(m_lockPath).path()));
    QLockFile holder(m_lockPath);
    SingleInstance running(m_lockPath, m_socketName);
    if (listening)
        QCOMPARE(running.claim(QString()), SingleInstance::Claim::running);
    else
        QVERIFY(holder.tryLock(0));
    QSignalSpy handed(&running, &SingleInstance::startUriReceived);

    SingleInstance later(m_lockPath, m_socketName);
    QElapsedTimer waited;
    waited.start();
    // Not a second window on the running copy's data folder: the start says it is busy.
    QCOMPARE(
        later.claim(QStringLiteral("tandrel://start/login"), 300ms), SingleInstance::Claim::busy);
    QVERIFY(waited.elapsed() >= 300);
    QVERIFY(waited.elapsed() < 5000);
    // The lock stays with its holder.
    QVERIFY(QFile::exists(m_lockPath));
    // The start that gave up never confirmed: its URI is not opened once the copy is free.
    QTest::qWait(50);
    QCOMPARE(handed.size(), 0);
}

void SingleInstanceTest::aStartWaitingForABusyCopyRunsItselfWhenThatCopyDies()
{
    // A running copy that never answers (it serves no events), killed while this start waits.
    LaterStart stuck(m_lockPath, m_socketName, QString());
    QCOMPARE(stuck.claim(), QByteArray("running"));
    const auto pid = pid_t(stuck.processId());
    std::thread crash([pid] {
        std::this_thread::sleep_for(1s);
        ::kill(pid, SIGKILL);
    });

    SingleInstance later(m_lockPath, m_socketName);
    const SingleInstance::Claim claim = later.claim(QStringLiteral("tandrel://start/login"), 20s);
    crash.join();
    // The lock, free again, makes this start the running copy.
    QCOMPARE(claim, SingleInstance::Claim::running);
    QSignalSpy handed(&later, &SingleInstance::startUriReceived);
    LaterStart next(m_lockPath, m_socketName, QStringLiteral("tandrel://start/sessions"));
    QCOMPARE(next.claim(), QByteArray("handedOver"));
    QTRY_COMPARE(handed.size(), 1);
    QCOMPARE(handed.at(0).at(0).toString(), QStringLiteral("tandrel://start/sessions"));
}

void SingleInstanceTest::theSocketIsInAFolderOfThisUser()
{
    const QString name = SingleInstance::socketNameFor(m_lockPath);
    QVERIFY(name.contains(QStringLiteral("tandrel-")));
    QVERIFY(name != SingleInstance::socketNameFor(m_dir->filePath(QStringLiteral("other.lock"))));
#ifdef Q_OS_UNIX
    const QString folder = QFileInfo(name).path();
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
    QCOMPARE(info.st_uid, ::getuid());
    QCOMPARE(int(info.st_mode & 0077), 0);
#endif
}

void SingleInstanceTest::childProcess()
{
    if (qgetenv(kChildVariable).isEmpty()) QSKIP("Runs only as a later start of the tests.");
    SingleInstance instance(QString::fromLocal8Bit(qgetenv(kLockVariable)),
        QString::fromLocal8Bit(qgetenv(kSocketVariable)));
    std::printf("claiming\n");
    std::fflush(stdout);
    const QString uri = QString::fromUtf8(qgetenv(kUriVariable));
    bool hasPatience = false;
    const int patience = qEnvironmentVariableIntValue(kPatienceVariable, &hasPatience);
    const SingleInstance::Claim claim = hasPatience
        ? instance.claim(uri, std::chrono::milliseconds(patience))
        : instance.claim(uri);
    std::printf("claim %s\n", nameOf(claim));
    std::fflush(stdout);
    // A running copy stays until it is killed.
    if (claim == SingleInstance::Claim::running) std::this_thread::sleep_for(120s);
}

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
