// Opens the cache store file in a given folder.
#pragma once

#include "cache/file_key_value_store.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

// The cache file's name inside the folder.
inline constexpr char16_t cacheStoreFileName[] = u"tandrel_cache.db";

// The file path for a folder: every "/" at its end is removed (any other character, a
// backslash included, stays), then "/" and the file name are appended.
QString cacheStorePath(const QString &directory);

// Opens (or creates) the store file in the folder; throws CacheStoreError when it cannot.
QCoro::Task<std::unique_ptr<FileKeyValueStore>> openCacheStoreIo(QString directory);

// The per-user application-support folder (the application data location).
QString cacheStoreDirectory();

// Opens the store file in the per-user application-support folder; throws CacheStoreError
// when there is no such folder or the file cannot be opened.
QCoro::Task<std::unique_ptr<FileKeyValueStore>> openCacheStore();
