// A key-value store in memory: the run's store when the cache file cannot be opened (nothing is
// kept past the run), and the tests' store, which can be told to fail like a broken file.
#pragma once

#include "cache/key_value_store.h"

#include <QJsonObject>
#include <QString>
#include <map>
#include <stdexcept>

class MemoryKeyValueStore : public KeyValueStore
{
public:
    // Ordered by key so that tests can compare the whole content at once.
    std::map<QString, QJsonObject> records;
    // When set, every operation fails with a std::runtime_error before touching records.
    bool failing = false;
    int reads = 0;
    int writes = 0;
    int removes = 0;
    int prefixDeletes = 0;
    // The records as the last sync left them: what a crash of the system would keep.
    std::map<QString, QJsonObject> synced;

    QCoro::Task<std::optional<QJsonObject>> read(QString key) override;
    QCoro::Task<> write(QString key, QJsonObject value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<> deleteWithPrefix(QString prefix) override;
    QCoro::Task<> sync() override;

    bool has(const QString &key) const { return records.count(key) > 0; }
};
