// The cache's file store: the exact lines it writes, what a reopen gives back, recovery from
// damaged files, owner-only permissions, and processes killed while writing or compacting.
#include "support/another_user.h"
#include "support/fifo_watchdog.h"
#include "support/run_task.h"
#include "support/stale_lock_cases.h"

#include "cache/cache_store_error.h"
#include "cache/cache_store_io.h"
#include "cache/file_key_value_store.h"
#include "cache/memory_store_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

// Checks a file-backed key-value store byte by byte: a header line, then one JSON line per change,
// where a key's last readable line decides its state. Tests prepare a file with put() or through a
// store, open it with openStore(), and compare contents() and readKey() with what is expected,
// often again after a reopen. A store has to be closed before its file is opened anew, as a live
// one holds the lock. Full disks are played by a file size limit or by files in memory. The kill
// tests start this binary again as childProcess(), kill it, and compare the reopened file with a
// replay of the operations it reported.
const QByteArray kHeader = "{\"format\":\"tandrel-cache\",\"version\":1}\n";
// Lines of a small file, as the store writes them.
const QByteArray kLineA = "{\"key\":\"a\",\"store\":\"cache\",\"value\":{\"v\":1}}\n";
// Exactly as long as the line of "a", 44 bytes with its line feed.
// recordChangedBehindTheStoreFailsToRead() needs that to lay one precisely over the other.
const QByteArray kLineB = "{\"key\":\"b\",\"store\":\"cache\",\"value\":{\"v\":2}}\n";
// The same key as in the first line with another value, so a file that holds both must give back
// 3.
const QByteArray kLineA3 = "{\"key\":\"a\",\"store\":\"cache\",\"value\":{\"v\":3}}\n";
// The key stands before "deleted", although a QJsonObject keeps its members sorted by name and
// would put "deleted" first. The expected line is therefore spelled out here and not made with
// QJsonDocument.
const QByteArray kDeleteA = "{\"key\":\"a\",\"deleted\":true,\"store\":\"cache\"}\n";

// The child's mode and file travel in the environment, because the command line belongs to QtTest,
// which reads test names from it. Without the mode variable childProcess() skips itself, as it
// does in an ordinary run.
const char *const kChildModeVariable = "TANDREL_FILE_STORE_CHILD";
const char *const kChildPathVariable = "TANDREL_FILE_STORE_CHILD_PATH";
// Records the compaction child writes before it starts compacting, so that each rewrite
// takes long enough for the kill to land inside it.
constexpr qint64 kCompactionRecords = 20000;
// Once the 20000 records are written, the child compacts after operations 20000, 20200, 20400 and
// so on.
constexpr qint64 kCompactionEvery = 200;

// Text that does not parse gives an empty object without complaint, so a slip in a test's literal
// shows up as a comparison with {}.
QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// A file that cannot be opened gives a marker text instead of nothing, so that a missing file is
// never taken for an empty one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return file.readAll();
}

// A failed check in here marks the test as failed but returns from this helper only, and the
// caller goes on. The file is closed, and so flushed, when the helper returns.
void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Waits for the open to finish and hands the store to the caller, whose pointer decides how long
// the lock is held. A failed open comes out as a CacheStoreError.
std::unique_ptr<FileKeyValueStore> openStore(const QString &path)
{
    return runTask(FileKeyValueStore::open(path));
}

// Gives none for a key the store does not hold, and throws CacheStoreError when it holds the key
// but cannot read its record.
std::optional<QJsonObject> readKey(KeyValueStore &store, const QString &key)
{
    return runTask(store.read(key));
}

QJsonObject nested(int depth)
{
    QJsonObject value { { QStringLiteral("leaf"), true } };
    for (int level = 1; level < depth; ++level)
        value = QJsonObject { { QStringLiteral("a"), value } };
    return value;
}

// The message a failing store operation gives, or an empty text when it succeeds.
QString failureOf(const std::function<void()> &operation)
{
    // Only the store's own error is turned into text. Another kind of exception passes through and
    // fails the test, so it cannot be mistaken for an expected refusal.
    try {
        operation();
    } catch (const CacheStoreError &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

// Compared word for word, so that a test can tell a file held by someone else from one that opened
// without a lock.
const QString kInUse = QStringLiteral("The cache file is in use by another process.");
const QString kReadOnly
    = QStringLiteral("The cache file can only be read: its lock file could not be made.");

#ifdef Q_OS_LINUX
// A disk that takes no further byte in any file of this process while it lives, as when it
// is full (the files can still be opened, made and shortened).
class FullDisk
{
public:
    // Without the ignored signal, the first write beyond the limit would end the process, as that
    // is the default action of SIGXFSZ. With it ignored, the write fails with an error that the
    // store has to handle.
    FullDisk()
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (::getrlimit(RLIMIT_FSIZE, &m_original) != 0) throw std::runtime_error("getrlimit");
        rlimit limited = m_original;
        // Only the soft limit is lowered. The hard one stays, so an ordinary user can raise the
        // soft limit again in the destructor.
        limited.rlim_cur = 0;
        if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) throw std::runtime_error("setrlimit");
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_original);
        // The handler comes back after the limit has been raised. In the other order a write in
        // between could still end the process.
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_original {};
    void (*m_previousHandler)(int) = nullptr;
};
#endif

#ifdef Q_OS_UNIX
// Gives the nine permission bits without the file type, or -1 when the file cannot be examined,
// which equals no expected mode.
int modeOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    return int(info.st_mode & 0777);
}
#endif

// The operations the kill-test children run, numbered so that the parent can replay exactly
// the ones a child reported complete.
struct Operation
{
    QString key;
    std::optional<QJsonObject> value; // none: delete the key
};

// Depends on the index alone, so parent and child reach the same operations without exchanging
// them. It goes round 53 keys and deletes at every index that leaves 5 when divided by 11:
// operation 5 deletes a key that is not there yet, while operation 60 deletes "u:7:item", written
// by operation 7.
Operation writerOperation(qint64 index)
{
    Operation operation;
    operation.key = QStringLiteral("u:%1:item").arg(index % 53);
    if (index % 11 == 5) return operation;
    // Every fifth value is large, so a kill often lands while its line is being written.
    const int padding = index % 5 == 0 ? 70000 : 40;
    // The index inside the value tells which write of a key survived: operations 1 and 54 both
    // write "u:1:item" and differ in nothing else.
    operation.value = QJsonObject { { QStringLiteral("i"), index },
        { QStringLiteral("pad"), QString(padding, QLatin1Char('x')) } };
    return operation;
}

// The first 20000 operations write each key once. After that the keys are written over in the same
// order, except that every index divisible by 13 deletes: the first is 20007, which removes "r:7".
Operation compactionOperation(qint64 index)
{
    Operation operation;
    operation.key = QStringLiteral("r:%1").arg(index % kCompactionRecords);
    if (index >= kCompactionRecords && index % 13 == 0) return operation;
    operation.value = QJsonObject { { QStringLiteral("i"), index },
        { QStringLiteral("pad"), QString(200, QLatin1Char('y')) } };
    return operation;
}

using State = std::map<QString, QJsonObject>;

// Works out in memory what a store should hold after operations 0 to count - 1. A count of 0 gives
// an empty state, and erasing an absent key changes nothing, just as in the store.
State replay(Operation (*operationAt)(qint64), qint64 count)
{
    State state;
    for (qint64 index = 0; index < count; ++index) {
        Operation operation = operationAt(index);
        if (operation.value)
            state[operation.key] = *operation.value;
        else
            state.erase(operation.key);
    }
    return state;
}

// Asks for the keys named by the first keyCount operations, so keyCount has to reach round all
// keys once: 53 for the writer and 20000 for the compaction. A record that cannot be read throws
// here and fails the test.
State storedState(KeyValueStore &store, Operation (*operationAt)(qint64), qint64 keyCount)
{
    State state;
    for (qint64 index = 0; index < keyCount; ++index) {
        const QString key = operationAt(index).key;
        if (const auto value = readKey(store, key)) state[key] = *value;
    }
    return state;
}

// Flushed line by line, because output into a pipe is held back in larger blocks and a killed
// process loses what it has not handed over. A finished change would then go unreported.
void report(const char *line)
{
    std::fputs(line, stdout);
    std::fflush(stdout);
}

// What a killed child printed: how many operations it reported complete, and whether it
// was still compacting when it died.
struct ChildReport
{
    qint64 completed = 0;
    // True when the last progress line was "compacting", with neither "compacted" nor another
    // "done" behind it.
    bool diedCompacting = false;
};

// Goes through the lines in order and lets later ones overrule earlier ones. Lines with other
// beginnings, such as QtTest's own output in the child, are passed over.
ChildReport readReport(const QByteArray &output)
{
    ChildReport result;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("done ")) {
            // Operations count from 0, so "done 41" means that 42 are complete, which is the count
            // replay() takes.
            result.completed = line.mid(5).toLongLong() + 1;
            result.diedCompacting = false;
        } else if (line == "compacting") {
            result.diedCompacting = true;
        } else if (line.startsWith("compacted ")) {
            result.diedCompacting = false;
        }
    }
    return result;
}

// Starts the child and hands each line it prints to `decide`, which answers how many
// microseconds to wait before killing it (SIGKILL), or none to let it go on. Returns all the
// child printed.
QByteArray runAndKill(const QString &mode, const QString &path,
    const std::function<std::optional<int>(QByteArrayView)> &decide)
{
    // The child inherits the parent's environment with the two variables added, so it runs in the
    // same surroundings as the parent.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildModeVariable), mode);
    environment.insert(QString::fromLatin1(kChildPathVariable), path);
    child.setProcessEnvironment(environment);
    // The test's name as the argument makes QtTest run only that function in the new process.
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("childProcess") });
    if (!child.waitForStarted(10000)) return QByteArray("<not started>");
    QByteArray output;
    qsizetype scanned = 0;
    // Asked once with an empty line before anything is read, so that a caller can have the child
    // killed straight away. Callers that wait for a certain line answer none to it.
    std::optional<int> delay = decide(QByteArrayView());
    // Ends as soon as a delay is given or the child has stopped by itself, so a child that fails
    // early does not hang the test.
    while (!delay && child.state() == QProcess::Running) {
        child.waitForReadyRead(50);
        output += child.readAllStandardOutput();
        // `scanned` marks the start of the first line not yet handed over. A line without its line
        // feed stays in `output` until the rest arrives, and scanning stops at the first line that
        // brings a delay.
        for (qsizetype lineFeed; !delay && (lineFeed = output.indexOf('\n', scanned)) >= 0;
             scanned = lineFeed + 1)
            delay = decide(QByteArrayView(output).sliced(scanned, lineFeed - scanned));
    }
    if (delay) std::this_thread::sleep_for(std::chrono::microseconds(*delay));
    child.kill();
    child.waitForFinished(10000);
    // Takes in what the child printed between the decision and its death. Changes reported in that
    // time count as complete too, and without them the replay would fall short.
    output += child.readAllStandardOutput();
    return output;
}

} // namespace

class FileStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newFileHoldsOnlyTheHeaderOwnerOnly();
    void eachChangeAppendsItsLineExactly();
    void reopeningGivesBackEveryChangeWithoutRewriting();
    void readGivesACopyAndNoneForAbsentKeys();
    void deleteWithPrefixRemovesOnlyKeysBeginningWithIt();
    void unreadableLineIsDroppedAndFileRewritten_data();
    void unreadableLineIsDroppedAndFileRewritten();
    void damagedFileKeepsLastReadableLineOfEachKey_data();
    void damagedFileKeepsLastReadableLineOfEachKey();
    void largeDamagedFileKeepsEveryRecord();
    void unreadableHeaderStartsAfresh_data();
    void unreadableHeaderStartsAfresh();
    void valuesBeyondTheLimitsAreRefusedUntouched();
    void staleLinesAreCompactedIntoANewOwnerOnlyFile();
    void aLargeRecordSavedAgainKeepsTheFileNearItsLiveSize();
    void failedAppendLeavesNoPartOfItsLine();
    void recordChangedBehindTheStoreFailsToRead();
    void cacheStorePathDropsOnlyTrailingSlashes_data();
    void cacheStorePathDropsOnlyTrailingSlashes();
    void trailingSlashesOpenTheSameFile();
    void openFailsWhenTheFileCannotBeUsed_data();
    void openFailsWhenTheFileCannotBeUsed();
    void aFileHeldByAnotherStoreIsRefusedUntouched_data();
    void aFileHeldByAnotherStoreIsRefusedUntouched();
    void aLockFileWithoutALiveHolderIsTakenOver_data();
    void aLockFileWithoutALiveHolderIsTakenOver();
    void aLiveHolderIsRefusedWhateverItsLockFileHolds();
    void aLockFileOfAnotherKindIsNeverWaitedOn_data();
    void aLockFileOfAnotherKindIsNeverWaitedOn();
    void aFullDiskOpensTheStoreWithItsRecords_data();
    void aFullDiskOpensTheStoreWithItsRecords();
    void aLockThatCannotBeMadeOpensTheFileReadOnly();
    void withoutRoomForALockTheStoreOpensReadOnly_data();
    void withoutRoomForALockTheStoreOpensReadOnly();
    void aCutLastLineOnAFullDiskIsCutBackInPlace_data();
    void aCutLastLineOnAFullDiskIsCutBackInPlace();
    void aPrefixDeleteCutShortByACrashRemovesAllOrNone();
    void aRewriteTheDiskCannotHoldLeavesTheFileAsItWas_data();
    void aRewriteTheDiskCannotHoldLeavesTheFileAsItWas();
    void aRewriteCutOffByAKillLeavesNoFileBehind_data();
    void aRewriteCutOffByAKillLeavesNoFileBehind();
    void killedWhileWritingKeepsEveryReportedChange_data();
    void killedWhileWritingKeepsEveryReportedChange();
    void killedWhileCompactingKeepsEveryReportedChange_data();
    void killedWhileCompactingKeepsEveryReportedChange();
    // Not a test of its own: the kill tests start this binary with it as the child.
    void childProcess();
};

void FileStoreTest::newFileHoldsOnlyTheHeaderOwnerOnly()
{
    QTemporaryDir dir;
    // Neither "app" nor "support" exists yet, so the store has to make both, and with access for
    // their owner alone.
    const QString path = dir.filePath(QStringLiteral("app/support/tandrel_cache.db"));
    auto store = openStore(path);
    QCOMPARE(store->path(), path);
    QCOMPARE(contents(path), kHeader);
    QCOMPARE(readKey(*store, QStringLiteral("me")), std::nullopt);
#ifdef Q_OS_UNIX
    QCOMPARE(modeOf(path), 0600);
    QCOMPARE(modeOf(dir.filePath(QStringLiteral("app"))), 0700);
    QCOMPARE(modeOf(dir.filePath(QStringLiteral("app/support"))), 0700);
#endif
}

void FileStoreTest::eachChangeAppendsItsLineExactly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    auto store = openStore(path);
    QByteArray expected = kHeader;

    // The name is given before the id, but the line holds the id first, since a QJsonObject keeps
    // its members sorted. Letters beyond ASCII go out as plain UTF-8, while quotes and backslashes
    // are escaped.
    runTask(store->write(QStringLiteral("me"),
        json(R"({"name":"Zoë \"Z\" O'Neil","id":"u1","tags":["C++","a\\b"]})")));
    expected += "{\"key\":\"me\",\"store\":\"cache\",\"value\":"
                "{\"id\":\"u1\",\"name\":\"Zo\xC3\xAB \\\"Z\\\" "
                "O'Neil\",\"tags\":[\"C++\",\"a\\\\b\"]}}\n";
    QCOMPARE(contents(path), expected);

    // A replacing write, numbers that need all 64 bits, nesting and null.
    runTask(store->write(QStringLiteral("me"),
        json(R"({"big":4611686018427387905,"list":[1,2.5,null,true,{"b":{}}]})")));
    // 4611686018427387905 is 2^62 + 1, which a double cannot hold. Finding it whole in the file
    // proves that it was not written by way of one.
    expected += "{\"key\":\"me\",\"store\":\"cache\",\"value\":"
                "{\"big\":4611686018427387905,\"list\":[1,2.5,null,true,{\"b\":{}}]}}\n";
    QCOMPARE(contents(path), expected);

    // Keys that need escaping, a lone surrogate among them, and an empty object.
    const QString oddKey = QStringLiteral("u:\"1\"\\\n:") + QChar(0xD800);
    runTask(store->write(oddKey, QJsonObject()));
    expected += "{\"key\":\"u:\\\"1\\\"\\\\\\n:\\ud800\",\"store\":\"cache\",\"value\":{}}\n";
    QCOMPARE(contents(path), expected);

    runTask(store->remove(QStringLiteral("me")));
    expected += "{\"key\":\"me\",\"deleted\":true,\"store\":\"cache\"}\n";
    QCOMPARE(contents(path), expected);

    // Deleting what is not there changes nothing, so it adds no line.
    runTask(store->remove(QStringLiteral("me")));
    runTask(store->remove(QStringLiteral("never")));
    runTask(store->deleteWithPrefix(QStringLiteral("nothing:")));
    QCOMPARE(contents(path), expected);

    runTask(store->write(QStringLiteral("u:2:b"), json(R"({"v":2})")));
    runTask(store->write(QStringLiteral("u:2:a"), json(R"({"v":1})")));
    expected += "{\"key\":\"u:2:b\",\"store\":\"cache\",\"value\":{\"v\":2}}\n"
                "{\"key\":\"u:2:a\",\"store\":\"cache\",\"value\":{\"v\":1}}\n";
    // A prefix that begins one key only deletes it with one line.
    runTask(store->deleteWithPrefix(QStringLiteral("u:2:b")));
    expected += "{\"key\":\"u:2:b\",\"deleted\":true,\"store\":\"cache\"}\n";
    QCOMPARE(contents(path), expected);
    // Seven lines besides the header: "me" twice, the odd key, the deletion of "me", "u:2:b",
    // "u:2:a" and the deletion of "u:2:b". Two records are left, the odd key and "u:2:a".
    QCOMPARE(store->fileLineCount(), 7);
    QCOMPARE(store->recordCount(), 2);
    // Forcing the changes onto the disk adds nothing to the file.
    runTask(store->sync());
    QCOMPARE(contents(path), expected);

    // Several keys: the file is rewritten without them, keeping the rest in their order.
    runTask(store->write(QStringLiteral("u:2:c"), json(R"({"v":3})")));
    // Now "u:2:a" and "u:2:c" both begin with the prefix. With two or more keys to go, the store
    // writes a new file instead of appending deletions, which also sheds the stale lines gathered
    // so far.
    runTask(store->deleteWithPrefix(QStringLiteral("u:2:")));
    QCOMPARE(contents(path),
        kHeader + "{\"key\":\"u:\\\"1\\\"\\\\\\n:\\ud800\",\"store\":\"cache\",\"value\":{}}\n");
    QCOMPARE(store->fileLineCount(), 1);
    QCOMPARE(store->recordCount(), 1);
    QCOMPARE(store->keys(), QStringList { oddKey });
}

void FileStoreTest::reopeningGivesBackEveryChangeWithoutRewriting()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    // The smallest and the largest 64-bit integer, along with a fraction, nested lists and a null,
    // have to survive the way through the file.
    const QJsonObject profile
        = json(R"({"id":"u1","name":"Ayanda","big":-9223372036854775808,"max":9223372036854775807,
                     "rating":4.25,"nested":{"list":[{"deep":[[]]}],"none":null}})");
    // The second half of a surrogate pair on its own. Such a key can only come back equal if its
    // escape is read as well as written.
    const QString surrogateKey = QStringLiteral("k") + QChar(0xDC00);
    {
        // The inner scope closes the store and so gives up its lock. The open further down would
        // be refused otherwise.
        auto store = openStore(path);
        runTask(store->write(QStringLiteral("me"), json(R"({"old":true})")));
        runTask(store->write(QStringLiteral("me"), profile));
        runTask(store->write(QStringLiteral("gone"), json(R"({"v":1})")));
        runTask(store->remove(QStringLiteral("gone")));
        runTask(store->write(surrogateKey, json(R"({"v":2})")));
    }
    const QByteArray before = contents(path);
    auto store = openStore(path);
    QCOMPARE(readKey(*store, QStringLiteral("me")), profile);
    QCOMPARE(readKey(*store, QStringLiteral("me"))->value(QStringLiteral("big")).toInteger(),
        std::numeric_limits<qint64>::min());
    QCOMPARE(readKey(*store, QStringLiteral("me"))->value(QStringLiteral("max")).toInteger(),
        std::numeric_limits<qint64>::max());
    QCOMPARE(readKey(*store, QStringLiteral("gone")), std::nullopt);
    QCOMPARE(readKey(*store, surrogateKey), json(R"({"v":2})"));
    QCOMPARE(store->recordCount(), 2);
    // The file holds five lines for two records, yet opening it changes no byte: a few stale lines
    // are no reason for a rewrite.
    QCOMPARE(contents(path), before);

    // Appends after a reopen continue the same file.
    runTask(store->write(QStringLiteral("later"), json(R"({"v":3})")));
    QCOMPARE(
        contents(path), before + "{\"key\":\"later\",\"store\":\"cache\",\"value\":{\"v\":3}}\n");
}

void FileStoreTest::readGivesACopyAndNoneForAbsentKeys()
{
    QTemporaryDir dir;
    auto store = openStore(dir.filePath(QStringLiteral("tandrel_cache.db")));
    const QJsonObject stored = json(R"({"profile":{"name":"Lwazi","domains":["a","b"]}})");
    runTask(store->write(QStringLiteral("me"), stored));

    // Changes the returned object at three levels: the list, the object around it and the top.
    // None of it may reach what the store gives out next.
    QJsonObject copy = *readKey(*store, QStringLiteral("me"));
    QJsonObject profile = copy.value(QStringLiteral("profile")).toObject();
    QJsonArray domains = profile.value(QStringLiteral("domains")).toArray();
    domains.append(QStringLiteral("c"));
    profile.insert(QStringLiteral("domains"), domains);
    profile.insert(QStringLiteral("name"), QStringLiteral("changed"));
    copy.insert(QStringLiteral("profile"), profile);
    copy.insert(QStringLiteral("extra"), 1);
    QCOMPARE(readKey(*store, QStringLiteral("me")), stored);

    QCOMPARE(readKey(*store, QStringLiteral("never written")), std::nullopt);
    runTask(store->remove(QStringLiteral("me")));
    QCOMPARE(readKey(*store, QStringLiteral("me")), std::nullopt);
}

void FileStoreTest::deleteWithPrefixRemovesOnlyKeysBeginningWithIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    // Two of the seven keys begin with "u:42:". The others come close: "u:421:profile" lacks the
    // colon, "u:4" is too short, "x:u:42:" has the prefix further in, and "U:42:a" differs in
    // case.
    const QStringList keys { QStringLiteral("me"), QStringLiteral("u:42:profile"),
        QStringLiteral("u:42:sessions:page:1"), QStringLiteral("u:421:profile"),
        QStringLiteral("u:4"), QStringLiteral("x:u:42:"), QStringLiteral("U:42:a") };
    {
        auto store = openStore(path);
        for (const QString &key : keys)
            runTask(store->write(key, QJsonObject { { key, 1 } }));
        runTask(store->deleteWithPrefix(QStringLiteral("u:42:")));
        QCOMPARE(store->recordCount(), 5);
    }
    auto store = openStore(path);
    for (const QString &key : keys) {
        const bool gone = key.startsWith(QStringLiteral("u:42:"));
        QCOMPARE(readKey(*store, key).has_value(), !gone);
    }
    // An empty prefix begins every key.
    runTask(store->deleteWithPrefix(QString()));
    QCOMPARE(store->recordCount(), 0);
    store.reset();
    QCOMPARE(openStore(path)->recordCount(), 0);
}

void FileStoreTest::unreadableLineIsDroppedAndFileRewritten_data()
{
    // Each row is a single line that is put between two good ones. Lines that look like records
    // mostly name the key "c", so accepting one would show as a third record.
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("garbage") << QByteArray("not json at all");
    QTest::newRow("empty line") << QByteArray("");
    QTest::newRow("blanks") << QByteArray("   \t ");
    QTest::newRow("two objects") << QByteArray(R"({"key":"c","store":"cache","value":{}}{"x":1})");
    QTest::newRow("array at top") << QByteArray(R"([{"key":"c","store":"cache","value":{}}])");
    QTest::newRow("text at top") << QByteArray(R"("c")");
    QTest::newRow("number key") << QByteArray(R"({"key":5,"store":"cache","value":{"v":9}})");
    QTest::newRow("null key") << QByteArray(R"({"key":null,"store":"cache","value":{"v":9}})");
    QTest::newRow("object key") << QByteArray(R"({"key":{"k":1},"store":"cache","value":{}})");
    QTest::newRow("list key") << QByteArray(R"({"key":["c"],"store":"cache","value":{}})");
    QTest::newRow("boolean key") << QByteArray(R"({"key":true,"deleted":true,"store":"cache"})");
    QTest::newRow("no key") << QByteArray(R"({"store":"cache","value":{"v":9}})");
    QTest::newRow("other store") << QByteArray(R"({"key":"c","store":"other","value":{}})");
    QTest::newRow("no store") << QByteArray(R"({"key":"c","value":{}})");
    QTest::newRow("store not text") << QByteArray(R"({"key":"c","store":1,"value":{}})");
    QTest::newRow("value a list") << QByteArray(R"({"key":"c","store":"cache","value":[1]})");
    QTest::newRow("value a text") << QByteArray(R"({"key":"c","store":"cache","value":"{}"})");
    QTest::newRow("value null") << QByteArray(R"({"key":"c","store":"cache","value":null})");
    QTest::newRow("no value") << QByteArray(R"({"key":"c","store":"cache"})");
    // Aimed at "a", which the file does hold: if anything but a true "deleted" counted as a
    // deletion, the record of "a" would be gone.
    QTest::newRow("deleted false") << QByteArray(R"({"key":"a","deleted":false,"store":"cache"})");
    QTest::newRow("deleted text") << QByteArray(R"({"key":"a","deleted":"true","store":"cache"})");
    QTest::newRow("invalid UTF-8")
        << QByteArray("{\"key\":\"c\",\"store\":\"cache\",\"value\":{\"s\":\"\xff\xfe\"}}");
    // A complete record with one NUL byte after it: whatever follows the object on its line makes
    // the line unreadable.
    QTest::newRow("NUL byte") << QByteArray(R"({"key":"c","store":"cache","value":{}})") + '\0';
    // 1e400 lies far beyond the largest double, about 1.8e308, so the number has no value that
    // could be kept.
    QTest::newRow("number too large")
        << QByteArray(R"({"key":"c","store":"cache","value":{"n":1e400}})");
    QByteArray deep = R"({"key":"c","store":"cache","value":)";
    deep += QByteArray(5000, '[') + QByteArray(5000, ']') + "}";
    QTest::newRow("nested 5000 deep") << deep;
    // A parser that called itself once for each brace could run out of stack here, which would end
    // the process instead of dropping the line.
    QByteArray unclosed = R"({"key":"c","store":"cache","value":{"a":)" + QByteArray(1000000, '{');
    QTest::newRow("a million unclosed objects") << unclosed;
    // The value has 1024 levels and the record around it adds one. That is a single level more
    // than valuesBeyondTheLimitsAreRefusedUntouched() shows to be accepted.
    QByteArray justTooDeep = R"({"key":"c","store":"cache","value":)";
    justTooDeep += QJsonDocument(nested(1024)).toJson(QJsonDocument::Compact) + "}";
    QTest::newRow("line 1025 deep") << justTooDeep;
    // A line longer than the store would write itself: write() already refuses a value holding a
    // text of 32 MiB.
    QByteArray huge = R"({"key":"c","store":"cache","value":{"s":")";
    huge += QByteArray(33 * 1024 * 1024, 'h') + "\"}}";
    QTest::newRow("line of 33 MiB") << huge;
}

void FileStoreTest::unreadableLineIsDroppedAndFileRewritten()
{
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    put(path, kHeader + kLineA + line + "\n" + kLineB);
    auto store = openStore(path);
    QCOMPARE(readKey(*store, QStringLiteral("a")), json(R"({"v":1})"));
    QCOMPARE(readKey(*store, QStringLiteral("b")), json(R"({"v":2})"));
    QCOMPARE(readKey(*store, QStringLiteral("c")), std::nullopt);
    QCOMPARE(store->recordCount(), 2);
    // The damage is taken out of the file during the open, so the next open finds nothing left to
    // mend.
    QCOMPARE(contents(path), kHeader + kLineA + kLineB);
#ifdef Q_OS_UNIX
    // The file came from put() with ordinary permissions. Its rewritten form has to be the owner's
    // alone.
    QCOMPARE(modeOf(path), 0600);
#endif
}

void FileStoreTest::damagedFileKeepsLastReadableLineOfEachKey_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("rewritten");
    QTest::newRow("cut in the last line")
        << kHeader + kLineA + kLineB + "{\"key\":\"a\",\"store\":\"cache\",\"val"
        << kHeader + kLineA + kLineB;
    // Only the line feed is missing. The record is complete, so it is kept and gets its line feed
    // in the rewrite.
    QTest::newRow("cut before the last line feed")
        << kHeader + kLineA + kLineB.chopped(1) << kHeader + kLineA + kLineB;
    // The replacing line breaks off after 30 bytes, inside the word "value", so the earlier value
    // of "a" still holds.
    QTest::newRow("cut in a replacing line")
        << kHeader + kLineA + kLineA3.left(30) << kHeader + kLineA;
    // Damage in the middle does not stop the reading: the line after it still replaces the one
    // before it.
    QTest::newRow("replaced after the damage")
        << kHeader + kLineA + "###\n" + kLineA3 << kHeader + kLineA3;
    QTest::newRow("deleted after the damage")
        << kHeader + kLineA + kLineB + "{]\n" + kDeleteA << kHeader + kLineB;
    // Twenty bytes of the line of "b" run straight into a whole line of "a", with no line feed
    // between them. Both are lost as one unreadable line, so "a" keeps 1, and "b" comes from the
    // last line.
    QTest::newRow("cut line glued to a later one")
        << kHeader + kLineA + kLineB.left(20) + kLineA3 + kLineB << kHeader + kLineA + kLineB;
    QTest::newRow("header without its line feed") << kHeader.chopped(1) << kHeader;
}

void FileStoreTest::damagedFileKeepsLastReadableLineOfEachKey()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, rewritten);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    put(path, file);
    {
        auto store = openStore(path);
        // The open alone has mended the file, before any change is made through the store.
        QCOMPARE(contents(path), rewritten);
        // The next change starts a line of its own.
        runTask(store->write(QStringLiteral("z"), json(R"({"v":26})")));
    }
    const QByteArray zLine = "{\"key\":\"z\",\"store\":\"cache\",\"value\":{\"v\":26}}\n";
    QCOMPARE(contents(path), rewritten + zLine);
    auto store = openStore(path);
    QCOMPARE(readKey(*store, QStringLiteral("z")), json(R"({"v":26})"));
    // A third open finds a sound file and leaves it as it is, the appended line included.
    QCOMPARE(contents(path), rewritten + zLine);
}

void FileStoreTest::largeDamagedFileKeepsEveryRecord()
{
    // Lines of every length up to 3 KiB, so that many of them cross the reader's 1 MiB
    // chunks, and a damaged line at the end that makes the reopen rewrite all of them.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    // "é" takes two bytes in UTF-8, so the end of a chunk can fall inside a character as well as
    // inside a line.
    auto valueOf = [](int index) {
        return QJsonObject { { QStringLiteral("i"), index },
            { QStringLiteral("text"), QString(index % 3000, QChar(u'é')) } };
    };
    {
        auto store = openStore(path);
        for (int index = 0; index < 3000; ++index)
            runTask(store->write(QStringLiteral("k:%1").arg(index), valueOf(index)));
    }
    QFile file(path);
    // The store has been closed by now, so these bytes reach the file behind its back. They are
    // the beginning of a line for "k:1", whose earlier value has to stand.
    QVERIFY(file.open(QIODevice::Append));
    file.write("{\"key\":\"k:1\",\"store\"");
    file.close();
    const qint64 damagedSize = QFileInfo(path).size();

    auto store = openStore(path);
    QCOMPARE(store->recordCount(), 3000);
    // The file held no stale lines, since each key was written once. The rewrite therefore sheds
    // just the 20 bytes of the broken line.
    QVERIFY(QFileInfo(path).size() < damagedSize);
    for (int index = 0; index < 3000; ++index)
        QCOMPARE(readKey(*store, QStringLiteral("k:%1").arg(index)), valueOf(index));
}

void FileStoreTest::unreadableHeaderStartsAfresh_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("header cut") << kHeader.left(12);
    // The records are readable by themselves, but without a header nothing tells that the file is
    // in this format, so they are not taken over.
    QTest::newRow("records without a header") << kLineA + kLineB;
    QTest::newRow("garbage first") << "garbage\n" + kHeader + kLineA;
    QTest::newRow("other version")
        << QByteArray("{\"format\":\"tandrel-cache\",\"version\":2}\n") + kLineA;
    QTest::newRow("version as text")
        << QByteArray("{\"format\":\"tandrel-cache\",\"version\":\"1\"}\n") + kLineA;
    QTest::newRow("other format") << QByteArray("{\"format\":\"other\",\"version\":1}\n") + kLineA;
    QTest::newRow("no format") << QByteArray("{\"version\":1}\n") + kLineA;
    // The length is given because the bytes end in three NULs, at the first of which a plain C
    // string would stop.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) + kLineA;
    QTest::newRow("huge first line") << QByteArray(33 * 1024 * 1024, '{') + "\n" + kLineA;
}

void FileStoreTest::unreadableHeaderStartsAfresh()
{
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    put(path, file);
#ifdef Q_OS_UNIX
    // Opens the file to reading by everyone first, so that the check for 0600 below proves that
    // starting afresh also tightens the permissions.
    QFile::setPermissions(path,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther);
#endif
    auto store = openStore(path);
    QCOMPARE(store->recordCount(), 0);
    QCOMPARE(readKey(*store, QStringLiteral("a")), std::nullopt);
    QCOMPARE(contents(path), kHeader);
#ifdef Q_OS_UNIX
    QCOMPARE(modeOf(path), 0600);
#endif
}

void FileStoreTest::valuesBeyondTheLimitsAreRefusedUntouched()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    auto store = openStore(path);
    runTask(store->write(QStringLiteral("deep"), json(R"({"v":0})")));
    const QByteArray before = contents(path);

    // One level too many once the record is counted. The key already has a value, so the test also
    // sees that a refused write leaves the old one in place.
    QVERIFY_THROWS_EXCEPTION(
        CacheStoreError, runTask(store->write(QStringLiteral("deep"), nested(1024))));
    // Lists count as levels like objects do, so 2000 of them inside one another are refused as
    // well.
    QJsonArray deepList;
    for (int level = 0; level < 2000; ++level) {
        // Not `QJsonArray { deepList }`: some compilers read a braced copy as a copy.
        QJsonArray outer;
        outer.append(deepList);
        deepList = outer;
    }
    QVERIFY_THROWS_EXCEPTION(CacheStoreError,
        runTask(store->write(
            QStringLiteral("deep"), QJsonObject { { QStringLiteral("l"), deepList } })));
    // The text alone fills 32 MiB, and with the key and the braces around it the line goes beyond
    // that.
    const QJsonObject huge { { QStringLiteral("s"), QString(32 * 1024 * 1024, QLatin1Char('h')) } };
    QVERIFY_THROWS_EXCEPTION(CacheStoreError, runTask(store->write(QStringLiteral("deep"), huge)));
    QCOMPARE(contents(path), before);
    QCOMPARE(readKey(*store, QStringLiteral("deep")), json(R"({"v":0})"));

    // The deepest value accepted comes back after a reopen.
    runTask(store->write(QStringLiteral("deep"), nested(1023)));
    store.reset();
    store = openStore(path);
    QCOMPARE(readKey(*store, QStringLiteral("deep")), nested(1023));
    // The first value and the deepest accepted one. The three refused writes added no line, and
    // the reopen kept the stale one.
    QCOMPARE(store->fileLineCount(), 2);
}

void FileStoreTest::staleLinesAreCompactedIntoANewOwnerOnlyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    auto store = openStore(path);
#ifdef Q_OS_UNIX
    // Widens the permissions so that the check after the rewrite shows that the new file does not
    // take them over from the old one.
    QFile::setPermissions(path,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther);
#endif
    runTask(store->write(QStringLiteral("b"), json(R"({"v":2})")));
    runTask(store->write(QStringLiteral("gone"), json(R"({"v":0})")));
    runTask(store->remove(QStringLiteral("gone")));
    // Up to 999 stale lines are left alone...
    for (int round = 0; round < 998; ++round)
        runTask(store->write(QStringLiteral("a"), QJsonObject { { QStringLiteral("v"), round } }));
    // "b", "gone" and its deletion make 3 lines and the 998 writes of "a" bring them to 1001. Two
    // of these are current, so 999 are stale, one short of the limit. The header is not counted
    // here but adds a line feed to the file.
    QCOMPARE(store->fileLineCount(), 1001);
    QCOMPARE(contents(path).count('\n'), 1002);
    // ...and the 1000th rewrites the file with the current line of each record, in the order
    // they were written.
    runTask(store->write(QStringLiteral("a"), json(R"({"v":3})")));
    QCOMPARE(store->fileLineCount(), 2);
    QCOMPARE(contents(path), kHeader + kLineB + kLineA3);
#ifdef Q_OS_UNIX
    QCOMPARE(modeOf(path), 0600);
#endif
    // The rewrite goes through a second file, and none may be left beside the cache. The lock file
    // is expected because the store is still open.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
        QStringList(
            { QStringLiteral("tandrel_cache.db"), QStringLiteral("tandrel_cache.db.lock") }));
    QCOMPARE(readKey(*store, QStringLiteral("a")), json(R"({"v":3})"));
    QCOMPARE(readKey(*store, QStringLiteral("b")), json(R"({"v":2})"));

    // Appending goes on in the new file.
    runTask(store->remove(QStringLiteral("a")));
    QCOMPARE(contents(path), kHeader + kLineB + kLineA3 + kDeleteA);
    // Asked for directly, a compaction does not wait for a thousand stale lines: here it removes
    // just the old value of "a" and its deletion.
    runTask(store->compact());
    QCOMPARE(contents(path), kHeader + kLineB);
    store.reset();
    QCOMPARE(readKey(*openStore(path), QStringLiteral("b")), json(R"({"v":2})"));
}

// A saved chat is one record holding its whole thread: saving it again must not grow the
// file by a whole copy each time until a thousand lines have gone stale.
void FileStoreTest::aLargeRecordSavedAgainKeepsTheFileNearItsLiveSize()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    auto store = openStore(path);
    runTask(store->write(QStringLiteral("me"), json(R"({"v":1})")));
    // Each save holds one message more than the one before, so every write is a new, slightly
    // longer copy of the whole thread.
    const auto thread = [](int save) {
        QJsonArray messages;
        for (int index = 0; index < 2500 + save; ++index)
            messages.append(QJsonObject { { QStringLiteral("id"), index },
                { QStringLiteral("body"),
                    QStringLiteral("A message of the chat, number %1.").arg(index) } });
        return QJsonObject { { QStringLiteral("messages"), messages } };
    };
    const qint64 oneCopy
        = QByteArray(QJsonDocument(thread(0)).toJson(QJsonDocument::Compact)).size();
    // Makes sure that one copy is large enough for the size of the stale lines to matter, since 40
    // saves come nowhere near a thousand lines.
    QVERIFY2(oneCopy > 100 * 1024, qPrintable(QString::number(oneCopy)));
    qint64 largest = 0;
    for (int save = 0; save < 40; ++save) {
        runTask(store->write(QStringLiteral("u:1:chat:s1"), thread(save)));
        const qint64 size = QFileInfo(path).size();
        // The store's own count has to follow the size on disk through appends and rewrites alike,
        // because the bound below is measured against the same file.
        QCOMPARE(size, store->fileBytes());
        QVERIFY2(size <= 3 * store->liveBytes(),
            qPrintable(QStringLiteral("save %1: %2 bytes for %3 live")
                           .arg(save)
                           .arg(size)
                           .arg(store->liveBytes())));
        largest = std::max(largest, size);
    }
    // The other side of the bound: a store that rewrote the file at every save would also stay
    // under three times the live size, but would never reach two copies.
    QVERIFY(largest > 2 * oneCopy); // it did gather stale copies between rewrites
    // A small record saved again stays appended until the stale bytes reach the floor.
    const qint64 before = store->fileLineCount();
    runTask(store->write(QStringLiteral("me"), json(R"({"v":2})")));
    QCOMPARE(store->fileLineCount(), before + 1);
    store.reset();
    store = openStore(path);
    QCOMPARE(readKey(*store, QStringLiteral("u:1:chat:s1")), thread(39));
    QCOMPARE(readKey(*store, QStringLiteral("me")), json(R"({"v":2})"));
    // Counts the bytes by hand: the header, the line of "me" with 1 for its line feed, then the
    // beginning of the chat's line, its value, and 2 for the closing brace and the line feed.
    QCOMPARE(store->liveBytes(),
        qint64(kHeader.size())
            + QByteArray(R"({"key":"me","store":"cache","value":{"v":2}})").size() + 1
            + QByteArray(R"({"key":"u:1:chat:s1","store":"cache","value":)").size()
            + QJsonDocument(thread(39)).toJson(QJsonDocument::Compact).size() + 2);
}

void FileStoreTest::failedAppendLeavesNoPartOfItsLine()
{
#ifndef Q_OS_LINUX
    QSKIP("Needs a file size limit to make the disk refuse a write.");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    auto store = openStore(path);
    runTask(store->write(QStringLiteral("a"), json(R"({"v":1})")));
    const qint64 size = QFileInfo(path).size();

    // A disk that takes only ten more bytes, as when it fills up.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit original {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit limited = original;
    // The new line is 44 bytes long, so its first ten fit and the rest is refused. That leaves a
    // partly written line, which the store has to take back.
    limited.rlim_cur = rlim_t(size + 10);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool refused = false;
    // The error is caught and noted, and checked only after the limit is lifted. A check that
    // failed in here would return from the test and leave the limit on for the tests after it.
    try {
        runTask(store->write(QStringLiteral("b"), json(R"({"v":2})")));
    } catch (const CacheStoreError &) {
        refused = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);
    QVERIFY(refused);

    QCOMPARE(QFileInfo(path).size(), size);
    QCOMPARE(readKey(*store, QStringLiteral("b")), std::nullopt);
    // Had any of the ten bytes stayed behind, this line would be glued to them and be lost at the
    // next open.
    runTask(store->write(QStringLiteral("c"), json(R"({"v":3})")));
    const QByteArray expected
        = kHeader + kLineA + "{\"key\":\"c\",\"store\":\"cache\",\"value\":{\"v\":3}}\n";
    QCOMPARE(contents(path), expected);
    store.reset();
    store = openStore(path);
    QCOMPARE(store->recordCount(), 2);
    QCOMPARE(contents(path), expected);
#endif
}

void FileStoreTest::recordChangedBehindTheStoreFailsToRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    auto store = openStore(path);
    runTask(store->write(QStringLiteral("a"), json(R"({"v":1})")));
    runTask(store->write(QStringLiteral("b"), json(R"({"v":2})")));
    // Another program puts b's line where a's was, and cuts the file short.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The line of "b" covers that of "a" exactly, so a readable record stands there, but of
    // another key. Cutting the file right behind it leaves the store's place for "b" beyond the
    // end.
    QVERIFY(file.seek(kHeader.size()));
    QCOMPARE(file.write(kLineB), kLineB.size());
    QVERIFY(file.resize(kHeader.size() + kLineB.size()));
    file.close();
    // Both reads fail instead of giving the value of the wrong key or claiming that there is none.
    // A key that was never written still gives none.
    QVERIFY_THROWS_EXCEPTION(CacheStoreError, readKey(*store, QStringLiteral("a")));
    QVERIFY_THROWS_EXCEPTION(CacheStoreError, readKey(*store, QStringLiteral("b")));
    QCOMPARE(readKey(*store, QStringLiteral("c")), std::nullopt);
}

void FileStoreTest::cacheStorePathDropsOnlyTrailingSlashes_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << "/home/ayo/.local/share/Tandrel"
                           << "/home/ayo/.local/share/Tandrel/tandrel_cache.db";
    QTest::newRow("one slash") << "/data/Tandrel/"
                               << "/data/Tandrel/tandrel_cache.db";
    QTest::newRow("three slashes") << "/data/Tandrel///"
                                   << "/data/Tandrel/tandrel_cache.db";
    QTest::newRow("inner slashes stay") << "/data//Tandrel"
                                        << "/data//Tandrel/tandrel_cache.db";
    // A backslash is an ordinary character here: it is neither dropped nor taken as the separator,
    // so a slash follows it.
    QTest::newRow("backslash stays") << "C:\\Users\\Ayo\\AppData\\"
                                     << "C:\\Users\\Ayo\\AppData\\/tandrel_cache.db";
    QTest::newRow("slash after backslash") << "C:\\Data\\/"
                                           << "C:\\Data\\/tandrel_cache.db";
    // Dropping all trailing slashes leaves nothing, and the slash put before the file's name makes
    // it a path at the root again.
    QTest::newRow("root") << "/"
                          << "/tandrel_cache.db";
}

void FileStoreTest::cacheStorePathDropsOnlyTrailingSlashes()
{
    QFETCH(QString, directory);
    QFETCH(QString, path);
    QCOMPARE(cacheStorePath(directory), path);
}

void FileStoreTest::trailingSlashesOpenTheSameFile()
{
    QTemporaryDir dir;
    {
        // Opened by way of the folder, with three slashes behind it, and closed at the end of the
        // scope so that the second open can have the lock.
        auto store = runTask(openCacheStoreIo(dir.path() + QStringLiteral("///")));
        QCOMPARE(store->path(), dir.filePath(QStringLiteral("tandrel_cache.db")));
        runTask(store->write(QStringLiteral("me"), json(R"({"id":"u1"})")));
    }
    auto store = runTask(openCacheStoreIo(dir.path()));
    QCOMPARE(readKey(*store, QStringLiteral("me")), json(R"({"id":"u1"})"));
}

void FileStoreTest::openFailsWhenTheFileCannotBeUsed_data()
{
    QTest::addColumn<QString>("blocker"); // a name made a folder or a file before opening
    QTest::addColumn<bool>("blockerIsFolder");
    QTest::addColumn<QString>("storePath");
    // Three ways in which the path cannot become a file: a folder stands in its place, its folder
    // is a file, or a folder further out is one, so that the missing "support" cannot be made.
    QTest::newRow("the path is a folder") << "tandrel_cache.db" << true << "tandrel_cache.db";
    QTest::newRow("the folder is a file") << "support" << false << "support/tandrel_cache.db";
    QTest::newRow("an outer folder is a file") << "app" << false << "app/support/tandrel_cache.db";
}

void FileStoreTest::openFailsWhenTheFileCannotBeUsed()
{
    QFETCH(QString, blocker);
    QFETCH(bool, blockerIsFolder);
    QFETCH(QString, storePath);
    QTemporaryDir dir;
    if (blockerIsFolder)
        QVERIFY(QDir(dir.path()).mkdir(blocker));
    else
        put(dir.filePath(blocker), "not a folder");
    QVERIFY_THROWS_EXCEPTION(CacheStoreError, openStore(dir.filePath(storePath)));
}

void FileStoreTest::aFileHeldByAnotherStoreIsRefusedUntouched_data()
{
    QTest::addColumn<bool>("inAnotherProcess");
    QTest::newRow("another store of this process") << false;
    QTest::newRow("a store of another process") << true;
}

void FileStoreTest::aFileHeldByAnotherStoreIsRefusedUntouched()
{
    QFETCH(bool, inAnotherProcess);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    const QByteArray held
        = kHeader + "{\"key\":\"held\",\"store\":\"cache\",\"value\":{\"v\":1}}\n";
    if (!inAnotherProcess) {
        auto holder = openStore(path);
        runTask(holder->write(QStringLiteral("held"), json(R"({"v":1})")));
        // The lock also works within one process, where a check for another live process would not
        // be enough.
        QVERIFY_THROWS_EXCEPTION(CacheStoreError, openStore(path));
        // The refused open left the holder's lock in place.
        QVERIFY_THROWS_EXCEPTION(CacheStoreError, openStore(path));
        QCOMPARE(contents(path), held);
        // After two refused opens the holder still writes and reads as before.
        runTask(holder->write(QStringLiteral("later"), json(R"({"v":2})")));
        QCOMPARE(readKey(*holder, QStringLiteral("later")), json(R"({"v":2})"));
    } else {
        bool refused = false;
        QByteArray whileHeld;
        const QByteArray output = runAndKill(
            QStringLiteral("hold"), path, [&](QByteArrayView line) -> std::optional<int> {
                // Passes over all lines until the child says that it holds the store. The second
                // open is then tried while the child is still alive.
                if (line != "holding") return std::nullopt;
                try {
                    openStore(path);
                } catch (const CacheStoreError &) {
                    refused = true;
                }
                whileHeld = contents(path);
                // Kills the child without delay once the check is done.
                return 0;
            });
        // Without this line from the child, the callback never tried its open, and the checks
        // below would say nothing.
        QVERIFY2(output.contains("holding\n"), output.constData());
        QVERIFY(refused);
        QCOMPARE(whileHeld, held);
    }
    // Once the holder has closed, or its process has died, the file opens with its records.
    auto store = openStore(path);
    // In the second row the child was killed and could not tidy up, so this open also has to get
    // past whatever lock it left.
    QCOMPARE(readKey(*store, QStringLiteral("held")), json(R"({"v":1})"));
}

void FileStoreTest::aLockFileWithoutALiveHolderIsTakenOver_data()
{
    addStaleLockRows();
}

void FileStoreTest::aLockFileWithoutALiveHolderIsTakenOver()
{
    QFETCH(QByteArray, lock);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    const QString lockPath = FileKeyValueStore::lockPath(path);
    put(path, kHeader + kLineA);
    put(lockPath, lock);
    // Set after the bytes are in, so that a row's mode cannot keep put() from writing the lock
    // file.
    QVERIFY(QFile::setPermissions(lockPath, QFileDevice::Permissions::fromInt(mode)));

    std::unique_ptr<FileKeyValueStore> store;
    const QString failure = failureOf([&] { store = openStore(path); });
    QCOMPARE(failure, QString());
    // Taking over means holding the lock in full: the store accepts changes and has not fallen
    // back to reading.
    QVERIFY(!store->readOnly());
    QCOMPARE(readKey(*store, QStringLiteral("a")), json(R"({"v":1})"));
    runTask(store->write(QStringLiteral("b"), json(R"({"v":2})")));
    QCOMPARE(contents(path), kHeader + kLineA + kLineB);
#ifdef Q_OS_UNIX
    // Whatever mode the row gave the lock file left behind, the one in use belongs to its owner
    // alone.
    QCOMPARE(modeOf(lockPath), 0600);
#endif
    // Taken over, the lock keeps a second store out until this one closes.
    QCOMPARE(failureOf([&] { openStore(path); }), kInUse);
    store.reset();
    // A store that closes in good order removes its lock file, unlike one that is killed.
    QVERIFY(!QFile::exists(lockPath));
    QCOMPARE(openStore(path)->recordCount(), 2);
}

void FileStoreTest::aLiveHolderIsRefusedWhateverItsLockFileHolds()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    auto holder = openStore(path);
    runTask(holder->write(QStringLiteral("a"), json(R"({"v":1})")));
    // Someone empties the lock file of the running store.
    put(FileKeyValueStore::lockPath(path), QByteArray());
    // An emptied lock file no longer names a holder, and the second open is refused all the same.
    // So the contents alone do not decide whether a store is alive.
    QCOMPARE(failureOf([&] { openStore(path); }), kInUse);
    QCOMPARE(contents(path), kHeader + kLineA);
    runTask(holder->write(QStringLiteral("b"), json(R"({"v":2})")));
    QCOMPARE(contents(path), kHeader + kLineA + kLineB);
}

void FileStoreTest::aLockFileOfAnotherKindIsNeverWaitedOn_data()
{
    addLockFileKindRows();
}

void FileStoreTest::aLockFileOfAnotherKindIsNeverWaitedOn()
{
#ifndef Q_OS_UNIX
    QSKIP("FIFOs and links are Unix files.");
#else
    QFETCH(LockFileKind, kind);
    QFETCH(bool, otherUser);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    const QString lockPath = FileKeyValueStore::lockPath(path);
    put(path, kHeader + kLineA);
    // Readable by everyone, since some rows open the store as another user, who must still get at
    // the records.
    QVERIFY(QFile::setPermissions(path,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther));
    // The helper answers with an empty text when the lock file could be made, so a failure shows
    // its reason in the comparison.
    QCOMPARE(makeLockFileOfKind(lockPath, kind), QString());

    // Should the open wait on a FIFO after all, it is released: the case fails, the run goes on.
    FifoWatchdog watchdog(lockPath, std::chrono::seconds(3));
    std::optional<AnotherUser> other;
    if (otherUser) {
        other.emplace(dir.path());
        if (!other->active()) QSKIP("Acting as another user needs a run as root on Linux.");
    }
    QElapsedTimer waited;
    waited.start();
    std::unique_ptr<FileKeyValueStore> store;
    const QString failure = failureOf([&] { store = openStore(path); });
    const qint64 elapsed = waited.elapsed();
    // Ends acting as the other user before the checks, so that the rest of the test and the
    // removal of the folder run as the original one.
    other.reset();
    QVERIFY2(!watchdog.released(), "the store waited on its lock file until it was released");
    QCOMPARE(failure, QString());
    // Well below the three seconds of the watchdog, so an open that only got on because it was
    // released fails here too.
    QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));

    // No lock can be made there: the records are read, nothing is changed.
    QVERIFY(store->readOnly());
    QCOMPARE(readKey(*store, QStringLiteral("a")), json(R"({"v":1})"));
    QCOMPARE(failureOf([&] { runTask(store->write(QStringLiteral("b"), json(R"({"v":2})"))); }),
        kReadOnly);
    store.reset();
    QCOMPARE(contents(path), kHeader + kLineA);
    // The store may neither replace nor remove what stands in the place of its lock file.
    QVERIFY(lockFileOfKindIsIntact(lockPath, kind));
#endif
}

void FileStoreTest::aFullDiskOpensTheStoreWithItsRecords_data()
{
    QTest::addColumn<std::optional<QByteArray>>("lock"); // a lock file left behind, if any
    QTest::newRow("no lock file") << std::optional<QByteArray>();
    QTest::newRow("an empty lock file left behind") << std::optional<QByteArray>(QByteArray());
    // The largest int is above any process number that Linux gives out, so no such process can be
    // alive. The name of this host makes the lock count as one from this machine.
    QTest::newRow("the lock of a process that has ended")
        << std::optional<QByteArray>(QByteArray::number(std::numeric_limits<int>::max())
               + "\nTandrel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
}

void FileStoreTest::aFullDiskOpensTheStoreWithItsRecords()
{
#ifndef Q_OS_LINUX
    QSKIP("Needs a file size limit to make the disk refuse a write.");
#else
    QFETCH(std::optional<QByteArray>, lock);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    put(path, kHeader + kLineA + kLineB);
    if (lock) put(FileKeyValueStore::lockPath(path), *lock);

    std::unique_ptr<FileKeyValueStore> store;
    QString openFailure;
    QString writeFailure;
    std::optional<QJsonObject> read;
    {
        // The limit holds for all files of the process, so results are only gathered in this scope
        // and compared after it.
        const FullDisk full;
        openFailure = failureOf([&] { store = openStore(path); });
        if (store) {
            read = readKey(*store, QStringLiteral("b"));
            writeFailure = failureOf(
                [&] { runTask(store->write(QStringLiteral("c"), json(R"({"v":3})"))); });
        }
    }
    QCOMPARE(openFailure, QString());
    QCOMPARE(read, json(R"({"v":2})"));
    // The message for a failed write and not the one for reading only: the store did get its lock,
    // although no byte could be written to the lock file.
    QCOMPARE(writeFailure, QStringLiteral("The cache file could not be written."));
    QCOMPARE(contents(path), kHeader + kLineA + kLineB);
    // With room again the store takes changes.
    runTask(store->write(QStringLiteral("c"), json(R"({"v":3})")));
    // The same store recovers without a reopen, so the failed write has left nothing behind in its
    // state.
    QCOMPARE(readKey(*store, QStringLiteral("c")), json(R"({"v":3})"));
#endif
}

void FileStoreTest::aLockThatCannotBeMadeOpensTheFileReadOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    put(path, kHeader + kLineA);
    // A folder where the lock file belongs: no lock can be made there.
    QVERIFY(QDir().mkdir(FileKeyValueStore::lockPath(path)));
    auto store = openStore(path);
    // A missing lock does not fail the open. The records can be read, and changes are refused,
    // since another store might be using the file.
    QVERIFY(store->readOnly());
    QCOMPARE(readKey(*store, QStringLiteral("a")), json(R"({"v":1})"));
    QCOMPARE(failureOf([&] { runTask(store->write(QStringLiteral("b"), json(R"({"v":2})"))); }),
        kReadOnly);
    QCOMPARE(contents(path), kHeader + kLineA);
}

void FileStoreTest::withoutRoomForALockTheStoreOpensReadOnly_data()
{
    QTest::addColumn<std::optional<QByteArray>>("file");
    QTest::addColumn<bool>("lockLeftBehind");
    QTest::addColumn<QStringList>("keys"); // the records read, in order of their keys
    const QStringList ab { QStringLiteral("a"), QStringLiteral("b") };
    QTest::newRow("a sound file") << std::optional(kHeader + kLineA + kLineB) << false << ab;
    // Without a lock the file may not be touched. The damaged line is skipped while reading and
    // stays where it is.
    QTest::newRow("a damaged line is skipped, not mended")
        << std::optional(kHeader + kLineA + "{\"key\":\n" + kLineB) << false << ab;
    QTest::newRow("a last line without its line feed is read as it is")
        << std::optional(kHeader + kLineA + kLineB.chopped(1)) << false << ab;
    QTest::newRow("a cut last line is left in place") << std::optional(
        kHeader + kLineA + kLineB.left(20)) << false << QStringList { QStringLiteral("a") };
    QTest::newRow("no header: nothing is read, nothing started afresh")
        << std::optional(QByteArray("not a cache\n") + kLineA) << false << QStringList();
    // A missing file stays missing: without the lock the store opens empty and does not even write
    // a header.
    QTest::newRow("no file: none is made") << std::optional<QByteArray>() << false << QStringList();
    QTest::newRow("a lock left behind is taken: the store takes changes the disk can hold")
        << std::optional(kHeader + kLineA + kLineB) << true << ab;
}

void FileStoreTest::withoutRoomForALockTheStoreOpensReadOnly()
{
    QFETCH(std::optional<QByteArray>, file);
    QFETCH(bool, lockLeftBehind);
    QFETCH(QStringList, keys);
    // The path need not exist on this machine, as the files here are kept in memory, where the
    // free space can be set to the byte.
    const QString path = QStringLiteral("/data/support/tandrel_cache.db");
    const QString lockPath = FileKeyValueStore::lockPath(path);
    auto files = std::make_shared<MemoryStoreFiles>();
    if (file) files->put(path, *file);
    if (lockLeftBehind) files->put(lockPath, "4242\nTandrel\nother-host\n");
    // Not one byte free.
    files->setCapacity(files->used());

    std::unique_ptr<FileKeyValueStore> store;
    QCOMPARE(failureOf([&] { store = runTask(FileKeyValueStore::open(path, files)); }), QString());
    // With a lock file left behind there is one to take over, so that row is writable. In the
    // others the lock would need new bytes, and the store opens for reading only.
    QCOMPARE(store->readOnly(), !lockLeftBehind);
    QStringList stored = store->keys();
    stored.sort();
    QCOMPARE(stored, keys);
    for (const QString &key : std::as_const(keys))
        QCOMPARE(
            readKey(*store, key), json(key == QLatin1String("a") ? R"({"v":1})" : R"({"v":2})"));

    // Every change fails with the store's error and leaves the file as it was.
    const QString refusal
        = lockLeftBehind ? QStringLiteral("The cache file could not be written.") : kReadOnly;
    QCOMPARE(failureOf([&] { runTask(store->write(QStringLiteral("c"), json(R"({"v":3})"))); }),
        refusal);
    if (!keys.isEmpty()) {
        // A deletion also needs room, as it appends a line of its own.
        QCOMPARE(failureOf([&] { runTask(store->remove(keys.front())); }), refusal);
        // Two records or more are deleted by a rewrite.
        QCOMPARE(failureOf([&] { runTask(store->deleteWithPrefix(QString())); }),
            lockLeftBehind ? QStringLiteral("The cache file could not be rewritten.") : kReadOnly);
    }
    if (!lockLeftBehind) {
        QCOMPARE(failureOf([&] { runTask(store->compact()); }), kReadOnly);
        QCOMPARE(files->contents(lockPath), std::nullopt);
    }
    // Compared as an optional, so in the row without a file this also checks that none was made.
    QCOMPARE(files->contents(path), file);
    QCOMPARE(store->keys().size(), keys.size());

    // With room again, the next start holds the lock and mends the file.
    files->setCapacity(std::nullopt);
    // Only the store with the lock has to close first. One that is read-only holds none, so the
    // next store can open beside it.
    if (lockLeftBehind) store.reset();
    auto next = runTask(FileKeyValueStore::open(path, files));
    QVERIFY(!next->readOnly());
    runTask(next->write(QStringLiteral("c"), json(R"({"v":3})")));
    QCOMPARE(readKey(*next, QStringLiteral("c")), json(R"({"v":3})"));
    // The records that could be read before, plus "c": mending the file loses none of them.
    QCOMPARE(next->recordCount(), keys.size() + 1);
}

void FileStoreTest::aCutLastLineOnAFullDiskIsCutBackInPlace_data()
{
    // Lines long enough that the lock file beside them fits under the disk's limit.
    const QString padding(1000, QLatin1Char('p'));
    // Makes a record line of a little over 1000 bytes, so that a limit near the size of the file
    // still leaves room for a small lock file.
    const auto line = [&](const char *key, int v) {
        return QByteArray("{\"key\":\"") + key + "\",\"store\":\"cache\",\"value\":{\"pad\":\""
            + padding.toLatin1() + "\",\"v\":" + QByteArray::number(v) + "}}\n";
    };
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("kept");
    // The last line was to replace "a" with 3 and is cut after 600 bytes, so the earlier value 1
    // remains.
    QTest::newRow("cut in the last line") << kHeader + line("a", 1) + line("b", 2)
            + line("a", 3).left(600) << kHeader + line("a", 1) + line("b", 2);
    QTest::newRow("cut in its key")
        << kHeader + line("a", 1) + line("b", 2).left(5) << kHeader + line("a", 1);
    // The record is complete but needs one more byte for its line feed, and the disk has none. It
    // is cut off here, whereas damagedFileKeepsLastReadableLineOfEachKey() shows it kept when
    // there is room.
    QTest::newRow("a whole last line without its line feed")
        << kHeader + line("a", 1) + line("b", 2).chopped(1) << kHeader + line("a", 1);
}

void FileStoreTest::aCutLastLineOnAFullDiskIsCutBackInPlace()
{
#ifndef Q_OS_LINUX
    QSKIP("Needs a file size limit to make the disk refuse a write.");
#else
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, kept);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    put(path, file);

    // A disk so full that neither a rewritten copy of the file nor one more byte fits.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit original {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit limited = original;
    // A rewritten copy would need kept.size() bytes, one more than allowed. What remains is to
    // shorten the file in place, which the limit does not hinder.
    limited.rlim_cur = rlim_t(kept.size() - 1);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::unique_ptr<FileKeyValueStore> store;
    QString failure;
    try {
        store = openStore(path);
    } catch (const CacheStoreError &error) {
        failure = QString::fromUtf8(error.what());
    }
    ::setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);
    QVERIFY2(store, qPrintable(failure));

    QCOMPARE(contents(path), kept);
    // One line feed belongs to the header, and the lines that are kept all have different keys, so
    // the rest is the number of records.
    QCOMPARE(store->recordCount(), kept.count('\n') - 1);
    QCOMPARE(readKey(*store, QStringLiteral("a"))->value(QStringLiteral("v")).toInt(), 1);
    // The next change starts a line of its own.
    runTask(store->write(QStringLiteral("z"), json(R"({"v":26})")));
    const QByteArray zLine = "{\"key\":\"z\",\"store\":\"cache\",\"value\":{\"v\":26}}\n";
    QCOMPARE(contents(path), kept + zLine);
    store.reset();
    QCOMPARE(openStore(path)->recordCount(), kept.count('\n'));
    QCOMPARE(contents(path), kept + zLine);
#endif
}

void FileStoreTest::aPrefixDeleteCutShortByACrashRemovesAllOrNone()
{
    // A signed-out user's 94 records, among the records of others.
    constexpr int kUserRecords = 94;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    QByteArray before;
    QByteArray after;
    {
        auto store = openStore(path);
        runTask(store->write(QStringLiteral("me"), json(R"({"id":"8"})")));
        for (int index = 0; index < kUserRecords; ++index)
            runTask(store->write(QStringLiteral("u:7:item:%1").arg(index),
                QJsonObject { { QStringLiteral("i"), index } }));
        // Begins with "u:7" but not with "u:7:", so it belongs to another user and has to survive.
        runTask(store->write(QStringLiteral("u:70:item"), json(R"({"v":70})")));
        before = contents(path);
        runTask(store->deleteWithPrefix(QStringLiteral("u:7:")));
        after = contents(path);
        QCOMPARE(store->recordCount(), 2);
    }

    // What a crash during the delete can leave: lines appended to the file may be cut off at
    // any byte; a new file renamed over the old one is either there whole or not at all.
    QList<QByteArray> states;
    // If the delete had been appended, the new content would begin with the old, and each possible
    // cut is tried, byte by byte. If the file was replaced, just the old and the new whole remain
    // as outcomes.
    if (after.startsWith(before)) {
        for (qsizetype length = before.size(); length <= after.size(); ++length)
            states << after.left(length);
    } else {
        states << before << after;
    }
    const QString statePath = dir.filePath(QStringLiteral("state/tandrel_cache.db"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("state")));
    for (const QByteArray &state : std::as_const(states)) {
        // Each pass lays down one possible outcome of the crash and opens it. The store closes at
        // the end of the pass, so that the next one can use the same path.
        put(statePath, state);
        auto store = openStore(statePath);
        const QStringList keys = store->keys();
        const auto left = std::count_if(keys.cbegin(), keys.cend(),
            [](const QString &key) { return key.startsWith(QStringLiteral("u:7:")); });
        // None deleted or all 94 deleted are the two accepted results. Anything between would
        // leave a part of the signed-out user's records behind.
        QVERIFY2(left == 0 || left == kUserRecords,
            qPrintable(QStringLiteral("%1 of %2 records deleted")
                           .arg(kUserRecords - left)
                           .arg(kUserRecords)));
        QVERIFY(keys.contains(QStringLiteral("me")));
        QVERIFY(keys.contains(QStringLiteral("u:70:item")));
    }
    QCOMPARE(openStore(path)->keys().size(), 2);
}

void FileStoreTest::aRewriteTheDiskCannotHoldLeavesTheFileAsItWas_data()
{
    QTest::addColumn<bool>("deleting"); // a delete of several records, or a compaction
    QTest::newRow("compacting") << false;
    QTest::newRow("deleting several records") << true;
}

void FileStoreTest::aRewriteTheDiskCannotHoldLeavesTheFileAsItWas()
{
#ifndef Q_OS_LINUX
    QSKIP("Needs a file size limit to make the disk refuse a write.");
#else
    QFETCH(bool, deleting);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    auto store = openStore(path);
    const auto valueOf = [](int index) {
        return QJsonObject { { QStringLiteral("i"), index },
            { QStringLiteral("pad"), QString(100, QLatin1Char('q')) } };
    };
    // Even numbers go to "u:0:" and odd ones to "u:1:", 20 records each. Removing "u:0:k:0" leaves
    // 39 records and gives the compaction stale lines to drop.
    for (int index = 0; index < 40; ++index)
        runTask(
            store->write(QStringLiteral("u:%1:k:%2").arg(index % 2).arg(index), valueOf(index)));
    runTask(store->remove(QStringLiteral("u:0:k:0")));
    const QByteArray before = contents(path);
    const auto run = [&] {
        if (deleting)
            runTask(store->deleteWithPrefix(QStringLiteral("u:1:")));
        else
            runTask(store->compact());
    };

    // A disk with room for a few lines only.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit original {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit limited = original;
    // The values alone take more than 100 bytes a line, so a new file breaks off after very few of
    // the records it has to hold.
    limited.rlim_cur = rlim_t(kHeader.size() + 300);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool refused = false;
    try {
        run();
    } catch (const CacheStoreError &) {
        refused = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);
    QVERIFY(refused);

    // The rewrite works on a file of its own, so its failure may not change a byte of the old one.
    // The unfinished file has to be gone as well.
    QCOMPARE(contents(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
        QStringList(
            { QStringLiteral("tandrel_cache.db"), QStringLiteral("tandrel_cache.db.lock") }));
    QCOMPARE(store->recordCount(), 39);
    for (int index = 1; index < 40; ++index)
        QCOMPARE(
            readKey(*store, QStringLiteral("u:%1:k:%2").arg(index % 2).arg(index)), valueOf(index));
    // With room again the same change goes through.
    run();
    // Deleting "u:1:" removes the 20 odd records and leaves 19. A compaction keeps all 39.
    QCOMPARE(store->recordCount(), deleting ? 19 : 39);
    store.reset();
    QCOMPARE(openStore(path)->recordCount(), deleting ? 19 : 39);
#endif
}

void FileStoreTest::aRewriteCutOffByAKillLeavesNoFileBehind_data()
{
    QTest::addColumn<bool>("lockable");
    QTest::newRow("the store holds its lock: the new file is removed") << true;
    // Another store may be writing it: it is not this one's to remove.
    QTest::newRow("opened read-only without the lock: left alone") << false;
}

void FileStoreTest::aRewriteCutOffByAKillLeavesNoFileBehind()
{
    QFETCH(bool, lockable);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    put(path, kHeader + kLineA + kLineB);
    // The new file of a rewrite of a large cache, cut off in the middle of a line.
    const QString leftover = CacheStoreFiles::replacementPath(path);
    QByteArray partial = kHeader;
    // More than one 1 MiB chunk of lines that give "a" the value 3, so any use of the leftover
    // would show in the value read for "a".
    while (partial.size() < 1300 * 1000)
        partial += kLineA3;
    partial += kLineB.left(17);
    put(leftover, partial);
    // A folder in the place of the lock file keeps the store from getting its lock, so it opens
    // for reading only.
    if (!lockable) QVERIFY(QDir().mkdir(FileKeyValueStore::lockPath(path)));

    auto store = openStore(path);
    QCOMPARE(store->readOnly(), !lockable);
    QCOMPARE(QFileInfo::exists(leftover), !lockable);
    if (!lockable) QCOMPARE(contents(leftover), partial);
    // The value from the cache file itself. A 3 would mean that the cut-off copy had been taken
    // for the current file.
    QCOMPARE(readKey(*store, QStringLiteral("a")), json(R"({"v":1})"));
    QCOMPARE(readKey(*store, QStringLiteral("b")), json(R"({"v":2})"));
    if (lockable) {
        // A rewrite now goes through and leaves only the file and its lock.
        runTask(store->compact());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList(
                { QStringLiteral("tandrel_cache.db"), QStringLiteral("tandrel_cache.db.lock") }));
    }
    QCOMPARE(contents(path), kHeader + kLineA + kLineB);
}

void FileStoreTest::killedWhileWritingKeepsEveryReportedChange_data()
{
    QTest::addColumn<int>("reportsBeforeKill");
    // With 0 the kill is decided before the child has printed a line, so its file may not even
    // exist yet. The later open must cope with that too.
    QTest::newRow("at once") << 0;
    QTest::newRow("after 1") << 1;
    QTest::newRow("after 40") << 40;
    QTest::newRow("after 700") << 700;
    QTest::newRow("around the first compaction") << 1100;
    QTest::newRow("after 4000") << 4000;
}

void FileStoreTest::killedWhileWritingKeepsEveryReportedChange()
{
    QFETCH(int, reportsBeforeKill);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
    int reports = 0;
    const QByteArray output = runAndKill(
        QStringLiteral("writes"), path, [&](QByteArrayView line) -> std::optional<int> {
            // Counts the reports as they come in and kills without delay once the row's number is
            // reached.
            if (line.startsWith("done ")) ++reports;
            if (reports >= reportsBeforeKill) return 0;
            return std::nullopt;
        });
    QVERIFY2(!output.startsWith("<not started>"), "the child did not start");
    const ChildReport childReport = readReport(output);
    // Can be more than the row asks for, as the child goes on working until the kill arrives and
    // its last lines are still collected.
    QVERIFY(childReport.completed >= reportsBeforeKill);

    auto store = openStore(path);
    // The writer uses 53 keys, so its first 53 operations name all that can be in the file.
    const State stored = storedState(*store, writerOperation, 53);
    // Every reported change is there; at most the one in progress went further.
    const bool matches = stored == replay(writerOperation, childReport.completed)
        || stored == replay(writerOperation, childReport.completed + 1);
    QVERIFY2(matches,
        qPrintable(
            QStringLiteral("state differs after %1 reported writes").arg(childReport.completed)));
    // The recovered file is sound: opening it again reads it unchanged.
    const QByteArray recovered = contents(path);
    store.reset();
    // The whole state is compared, not just the number of records, and the file must stay as the
    // first open left it.
    QCOMPARE(storedState(*openStore(path), writerOperation, 53), stored);
    QCOMPARE(contents(path), recovered);
}

void FileStoreTest::killedWhileCompactingKeepsEveryReportedChange_data()
{
    QTest::addColumn<double>("share");
    // The share of a rewrite's duration after which the child is killed, so that the kills are
    // spread from its beginning to near its end.
    QTest::newRow("as it starts") << 0.0;
    QTest::newRow("a tenth in") << 0.1;
    QTest::newRow("half way") << 0.5;
    QTest::newRow("near the end") << 0.9;
}

void FileStoreTest::killedWhileCompactingKeepsEveryReportedChange()
{
    QFETCH(double, share);
    bool landedInside = false;
    // A kill can arrive after the rewrite has finished; try until one lands inside it.
    for (int attempt = 0; attempt < 5 && !landedInside; ++attempt) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tandrel_cache.db"));
        // Kill during the third rewrite, the given share of the second one's duration in.
        int rewrites = 0;
        qint64 lastDuration = 0;
        const QByteArray output = runAndKill(
            QStringLiteral("compaction"), path, [&](QByteArrayView line) -> std::optional<int> {
                // "compacted " is ten characters long and the rest is the duration in
                // microseconds: "compacted 5200" gives 5200.
                if (line.startsWith("compacted ")) lastDuration = line.sliced(10).toLongLong();
                // The delay is an estimate from the second rewrite: if that took 5200
                // microseconds, a share of 0.5 kills 2600 microseconds into the third.
                if (line == "compacting" && ++rewrites == 3) return int(lastDuration * share);
                return std::nullopt;
            });
        QVERIFY2(!output.startsWith("<not started>"), "the child did not start");
        const ChildReport childReport = readReport(output);
        // The first rewrite begins only after operation 20000 is reported, so with fewer reports
        // the child never came to the part under test.
        QVERIFY(childReport.completed >= kCompactionRecords);
        landedInside = childReport.diedCompacting;

        // Checked in each attempt, also when the kill came too late: the file has to be whole in
        // either case, and only landedInside decides on another try.
        auto store = openStore(path);
        const State stored = storedState(*store, compactionOperation, kCompactionRecords);
        const bool matches = stored == replay(compactionOperation, childReport.completed)
            || stored == replay(compactionOperation, childReport.completed + 1);
        QVERIFY2(matches,
            qPrintable(QStringLiteral("state differs after %1 reported writes")
                           .arg(childReport.completed)));
        QCOMPARE(QFileInfo(path).exists(), true);
        // Nothing of the rewrite the kill cut off is left beside the file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList(
                { QStringLiteral("tandrel_cache.db"), QStringLiteral("tandrel_cache.db.lock") }));
    }
    // Without this the test could pass although none of its kills ever hit a rewrite.
    QVERIFY2(landedInside, "no kill landed while the file was being rewritten");
}

void FileStoreTest::childProcess()
{
    const QByteArray mode = qgetenv(kChildModeVariable);
    if (mode.isEmpty()) QSKIP("Runs only as the child process of the kill tests.");
    auto store = openStore(QString::fromLocal8Bit(qgetenv(kChildPathVariable)));
    // Used by aFileHeldByAnotherStoreIsRefusedUntouched(). The line is printed after the write has
    // finished, so the parent finds both the lock and the record in place.
    if (mode == "hold") {
        // Holds the store open until the parent kills this process.
        runTask(store->write(QStringLiteral("held"), json(R"({"v":1})")));
        report("holding\n");
        std::this_thread::sleep_for(std::chrono::seconds(120));
        return;
    }
    const bool compacting = mode == "compaction";
    Operation (*const operationAt)(qint64) = compacting ? compactionOperation : writerOperation;
    // The parent kills this process; should the parent itself die, stop on our own.
    QElapsedTimer running;
    running.start();
    // The numbers run on without end, and the loop stops after two minutes only if no kill has
    // come.
    for (qint64 index = 0; running.elapsed() < 120000; ++index) {
        Operation operation = operationAt(index);
        if (operation.value)
            runTask(store->write(operation.key, *operation.value));
        else
            runTask(store->remove(operation.key));
        // Printed once the change has returned, never before. A kill between the two leaves one
        // change more in the file than was reported, which is why the parent also accepts one
        // operation further.
        report(QByteArray("done " + QByteArray::number(index) + "\n").constData());
        if (compacting && index >= kCompactionRecords && index % kCompactionEvery == 0) {
            report("compacting\n");
            QElapsedTimer rewriting;
            rewriting.start();
            runTask(store->compact());
            // Nanoseconds are divided by 1000, as the parent reads the duration in microseconds
            // and waits in the same unit.
            report(QByteArray(
                "compacted " + QByteArray::number(rewriting.nsecsElapsed() / 1000) + "\n")
                       .constData());
        }
    }
}

// Needs no window system: the store's tests and their child processes get along with a
// QCoreApplication.
QTEST_GUILESS_MAIN(FileStoreTest)
#include "tst_file_store.moc"
