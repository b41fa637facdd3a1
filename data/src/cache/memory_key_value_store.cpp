/*
 * Answers from a sorted map without ever suspending. The read, write and delete counters rise
 * before the failure check, so refused calls are counted too; the throw happens inside the
 * coroutine and reaches the caller when the task is awaited. A sync copies the whole map as the
 * state that would last.
 */
#include "cache/memory_key_value_store.h"

namespace {

void failIfAsked(bool failing)
{
    if (failing) throw std::runtime_error("The key-value store is unavailable.");
}

} // namespace

QCoro::Task<std::optional<QJsonObject>> MemoryKeyValueStore::read(QString key)
{
    ++reads;
    failIfAsked(failing);
    const auto found = records.find(key);
    if (found == records.end()) co_return std::nullopt;
    co_return QJsonObject(found->second); // a copy: QCoro moves from lvalues
}

QCoro::Task<> MemoryKeyValueStore::write(QString key, QJsonObject value)
{
    ++writes;
    failIfAsked(failing);
    records[key] = value;
    co_return;
}

QCoro::Task<> MemoryKeyValueStore::remove(QString key)
{
    ++removes;
    failIfAsked(failing);
    records.erase(key);
    co_return;
}

QCoro::Task<> MemoryKeyValueStore::deleteWithPrefix(QString prefix)
{
    ++prefixDeletes;
    failIfAsked(failing);
    // Erasing returns the next entry, so the iterator stays valid.
    for (auto it = records.begin(); it != records.end();) {
        if (it->first.startsWith(prefix))
            it = records.erase(it);
        else
            ++it;
    }
    co_return;
}

QCoro::Task<> MemoryKeyValueStore::sync()
{
    failIfAsked(failing);
    synced = records;
    co_return;
}
