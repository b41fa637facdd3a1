// Where the hosted sign-in session is kept: the owner-only file, the fallback from the
// credential store to that file, and one real attempt at the credential store.
#include "support/memory_session_store.h"
#include "support/run_task.h"

#include "supabase/client/fallback_session_store.h"
#include "supabase/client/file_session_store.h"
#include "supabase/client/keychain_session_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using Entry = SessionStore::Entry;

namespace {

constexpr QFileDevice::Permissions kEveryone = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
    | QFileDevice::ExeOther;

const QByteArray kSession = R"({"access_token":"a","refresh_token":"r","expires_at":1709290800})";

} // namespace

class SupabaseSessionStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileStoreKeepsEntriesOwnerOnly();
    void fileStoreReplacesAndClears();
    void failingCredentialStoreFallsBackToTheFile();
    void workingCredentialStoreLeavesNoFileCopy();
    void readFindsASessionAnEarlierRunLeftInTheFile();
    void clearingClearsBothStores();
    void realCredentialStoreAttemptFallsBackCleanly();
};

void SupabaseSessionStoreTest::fileStoreKeepsEntriesOwnerOnly()
{
    QTemporaryDir root;
    const QString folder = QDir(root.path()).filePath(QStringLiteral("tandrel/session"));
    FileSessionStore store(folder);

    runTask(store.write(Entry::Session, kSession));
    runTask(store.write(Entry::PkceVerifier, "{\"verifier\":\"v\",\"recovery\":true}"));

    for (const Entry entry : { Entry::Session, Entry::PkceVerifier }) {
        const QFileDevice::Permissions permissions = QFile::permissions(store.pathOf(entry));
        QVERIFY(permissions.testFlag(QFileDevice::ReadOwner));
        QVERIFY(permissions.testFlag(QFileDevice::WriteOwner));
        QCOMPARE(permissions & kEveryone, QFileDevice::Permissions());
    }
    QCOMPARE(QFile::permissions(folder) & kEveryone, QFileDevice::Permissions());
    QCOMPARE(runTask(store.read(Entry::Session)), std::optional<QByteArray>(kSession));
    // No temporary copy is left next to the entries.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void SupabaseSessionStoreTest::fileStoreReplacesAndClears()
{
    QTemporaryDir root;
    FileSessionStore store(root.path());
    QCOMPARE(runTask(store.read(Entry::Session)), std::nullopt);
    runTask(store.clear(Entry::Session)); // nothing there: fine

    runTask(store.write(Entry::Session, "old"));
    runTask(store.write(Entry::Session, kSession));
    QCOMPARE(runTask(store.read(Entry::Session)), std::optional<QByteArray>(kSession));
    QCOMPARE(runTask(store.read(Entry::PkceVerifier)), std::nullopt);

    runTask(store.clear(Entry::Session));
    QCOMPARE(runTask(store.read(Entry::Session)), std::nullopt);
    QVERIFY(!QFile::exists(store.pathOf(Entry::Session)));
}

void SupabaseSessionStoreTest::failingCredentialStoreFallsBackToTheFile()
{
    QTemporaryDir root;
    auto keychain = std::make_unique<MemorySessionStore>();
    keychain->failing = true;
    MemorySessionStore *primary = keychain.get();
    FallbackSessionStore store(
        std::move(keychain), std::make_unique<FileSessionStore>(root.path()));

    runTask(store.write(Entry::Session, kSession));
    QVERIFY(store.usesFallback());
    QCOMPARE(runTask(store.read(Entry::Session)), std::optional<QByteArray>(kSession));
    runTask(store.write(Entry::PkceVerifier, "v"));

    // A missing credential service does not come back within a run: it is asked once.
    QCOMPARE(primary->writes + primary->reads + primary->clears, 1);
    QVERIFY(QFile::exists(FileSessionStore(root.path()).pathOf(Entry::Session)));
}

void SupabaseSessionStoreTest::workingCredentialStoreLeavesNoFileCopy()
{
    QTemporaryDir root;
    auto keychain = std::make_unique<MemorySessionStore>();
    MemorySessionStore *primary = keychain.get();
    FileSessionStore file(root.path());
    runTask(file.write(Entry::Session, "stale copy from a run without a keychain"));
    FallbackSessionStore store(
        std::move(keychain), std::make_unique<FileSessionStore>(root.path()));

    runTask(store.write(Entry::Session, kSession));

    QVERIFY(!store.usesFallback());
    QCOMPARE(primary->entries.at(Entry::Session), kSession);
    QVERIFY(!QFile::exists(file.pathOf(Entry::Session)));
    QCOMPARE(runTask(store.read(Entry::Session)), std::optional<QByteArray>(kSession));
}

void SupabaseSessionStoreTest::readFindsASessionAnEarlierRunLeftInTheFile()
{
    QTemporaryDir root;
    FileSessionStore file(root.path());
    runTask(file.write(Entry::Session, kSession));
    FallbackSessionStore store(
        std::make_unique<MemorySessionStore>(), std::make_unique<FileSessionStore>(root.path()));

    QCOMPARE(runTask(store.read(Entry::Session)), std::optional<QByteArray>(kSession));
}

void SupabaseSessionStoreTest::clearingClearsBothStores()
{
    QTemporaryDir root;
    auto keychain = std::make_unique<MemorySessionStore>();
    MemorySessionStore *primary = keychain.get();
    primary->entries[Entry::Session] = kSession;
    FileSessionStore file(root.path());
    runTask(file.write(Entry::Session, kSession));
    FallbackSessionStore store(
        std::move(keychain), std::make_unique<FileSessionStore>(root.path()));

    runTask(store.clear(Entry::Session));

    QVERIFY(!primary->has(Entry::Session));
    QVERIFY(!QFile::exists(file.pathOf(Entry::Session)));
    QCOMPARE(runTask(store.read(Entry::Session)), std::nullopt);
}

void SupabaseSessionStoreTest::realCredentialStoreAttemptFallsBackCleanly()
{
    // Without a desktop session the credential store fails at once ("Cannot autolaunch
    // D-Bus without X11 $DISPLAY"); with one, it works. Either way the entries round-trip
    // and no file is left readable by others.
    QTemporaryDir root;
    const QString service
        = QStringLiteral("tandrel-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    FileSessionStore file(root.path());
    FallbackSessionStore store(std::make_unique<KeychainSessionStore>(service),
        std::make_unique<FileSessionStore>(root.path()));

    QElapsedTimer elapsed;
    elapsed.start();
    runTask(store.write(Entry::Session, kSession));
    QCOMPARE(runTask(store.read(Entry::Session)), std::optional<QByteArray>(kSession));
    QCOMPARE(QFile::exists(file.pathOf(Entry::Session)), store.usesFallback());
    if (store.usesFallback())
        QCOMPARE(QFile::permissions(file.pathOf(Entry::Session)) & kEveryone,
            QFileDevice::Permissions());

    runTask(store.clear(Entry::Session));
    QCOMPARE(runTask(store.read(Entry::Session)), std::nullopt);
    QVERIFY(!QFile::exists(file.pathOf(Entry::Session)));
    QVERIFY(elapsed.elapsed() < 30000);
}

QTEST_GUILESS_MAIN(SupabaseSessionStoreTest)
#include "tst_supabase_session_store.moc"
