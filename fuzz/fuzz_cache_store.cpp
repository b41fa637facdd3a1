// Opens the cache store on arbitrary bytes as its file, in memory: the records it gives must
// be those of the last readable line of each key, whether it opens read-only (no room for its
// lock) or not; then writes, removes, a delete of several records, a compaction, a full disk
// and each reopen must keep the records a simple model of them expects.
#include "cache/cache_file_lines.h"
#include "cache/cache_store_error.h"
#include "cache/file_key_value_store.h"
#include "cache/memory_store_files.h"
#include "support/run_task.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonObject>
#include <QList>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace {

using Records = std::map<QString, QJsonObject>;

const QString kPath = QStringLiteral("/data/support/tandrel_cache.db");
// A key the input may hold too.
const QString kOther = QStringLiteral("fuzz:other");

// The last readable line of each key decides: nothing counts without a readable first-line
// header, and a last line without its line feed counts when it is whole.
Records modelOf(const QByteArray &content)
{
    Records records;
    const QList<QByteArray> lines = content.split('\n');
    if (!cachefile::isHeader(lines.front())) return records;
    // After a final line feed split gives one more, empty, element.
    const qsizetype end = content.endsWith('\n') ? lines.size() - 1 : lines.size();
    for (qsizetype index = 1; index < end; ++index) {
        const cachefile::RecordLine line = cachefile::readRecordLine(lines.at(index));
        if (line.kind == cachefile::RecordLine::Kind::value)
            records[line.key] = line.value;
        else if (line.kind == cachefile::RecordLine::Kind::deletion)
            records.erase(line.key);
    }
    return records;
}

void check(bool condition)
{
    if (!condition) std::abort();
}

// Whether the operation failed with the store's own error.
template<typename Operation> bool refused(Operation operation)
{
    try {
        operation();
    } catch (const CacheStoreError &) {
        return true;
    }
    return false;
}

void compare(FileKeyValueStore &store, const Records &expected)
{
    check(store.recordCount() == qsizetype(expected.size()));
    for (const auto &[key, value] : expected)
        check(runTask(store.read(key)) == value);
    if (!expected.count(kOther)) check(!runTask(store.read(kOther)));
}

std::unique_ptr<FileKeyValueStore> open(const std::shared_ptr<MemoryStoreFiles> &files)
{
    return runTask(FileKeyValueStore::open(kPath, files));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The tasks are run through an event loop, which wants an application.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    Records model = modelOf(content);
    auto files = std::make_shared<MemoryStoreFiles>();
    files->put(kPath, content);

    // No room for a lock: read-only, the same records, the file untouched.
    files->setCapacity(files->used());
    auto store = open(files);
    check(store->readOnly());
    compare(*store, model);
    check(refused([&] { runTask(store->write(QStringLiteral("fuzz:new"), QJsonObject())); }));
    check(files->contents(kPath) == content);
    store.reset();

    // With room, the same records, each change applied.
    files->setCapacity(std::nullopt);
    store = open(files);
    check(!store->readOnly());
    compare(*store, model);

    const QJsonObject written { { QStringLiteral("n"), qint64(size) } };
    runTask(store->write(QStringLiteral("fuzz:new"), written));
    model[QStringLiteral("fuzz:new")] = written;
    const QString first = model.begin()->first;
    runTask(store->write(first, QJsonObject { { QStringLiteral("again"), true } }));
    model[first] = QJsonObject { { QStringLiteral("again"), true } };
    if (model.size() > 2) {
        const QString second = std::next(model.begin())->first;
        runTask(store->remove(second));
        model.erase(second);
    }
    runTask(store->remove(kOther));
    model.erase(kOther);

    // A delete of several records by a prefix the input picks.
    const QString prefix = size > 0 ? first.left(1 + data[0] % 3) : QString();
    for (auto it = model.begin(); it != model.end();)
        it = it->first.startsWith(prefix) ? model.erase(it) : std::next(it);
    runTask(store->deleteWithPrefix(prefix));
    compare(*store, model);

    runTask(store->write(QStringLiteral("fuzz:kept"), written));
    model[QStringLiteral("fuzz:kept")] = written;
    runTask(store->compact());

    // A full disk refuses changes and loses nothing.
    files->setCapacity(files->used());
    check(refused([&] { runTask(store->write(QStringLiteral("fuzz:full"), written)); }));
    check(refused([&] { runTask(store->remove(QStringLiteral("fuzz:kept"))); }));
    compare(*store, model);
    files->setCapacity(std::nullopt);

    // Reopened, the file is sound: the same records, and nothing to mend.
    store.reset();
    const std::optional<QByteArray> compacted = files->contents(kPath);
    store = open(files);
    compare(*store, model);
    check(files->contents(kPath) == compacted);
    check(store->fileLineCount() == store->recordCount());
    return 0;
}
