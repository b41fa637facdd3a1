// The local store of the caching repository: JSON objects under text keys.
#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>
#include <optional>

// Every operation is asynchronous and completes in the order it was called; a read after a
// write of the same key sees the written value. Arguments are taken by value so that they
// outlive the caller's frame while the task is suspended. Failures (for example a file that
// can no longer be written) reach the caller as exceptions.
class KeyValueStore
{
public:
    virtual ~KeyValueStore() = default;

    // The object saved under the key, or none. The result is the caller's own copy.
    virtual QCoro::Task<std::optional<QJsonObject>> read(QString key) = 0;
    // Saves the object under the key, replacing any earlier one.
    virtual QCoro::Task<> write(QString key, QJsonObject value) = 0;
    // Removes the record of the key; an absent key is no failure.
    virtual QCoro::Task<> remove(QString key) = 0;
    // Removes every record whose key begins with the prefix.
    virtual QCoro::Task<> deleteWithPrefix(QString prefix) = 0;
    // Forces every completed change onto the disk, so that it outlasts a crash of the system
    // or a power cut; the other operations leave that to the operating system.
    virtual QCoro::Task<> sync() = 0;
};
