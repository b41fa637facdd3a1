/*
 * Works out where the cache file lies and opens the key-value store there; openCacheStore refuses
 * an empty application data folder before a path is built from it.
 */
#include "cache/cache_store_io.h"

#include "cache/cache_store_error.h"

#include <QStandardPaths>

QString cacheStorePath(const QString &directory)
{
    qsizetype end = directory.size();
    // "/srv//" ends as "/srv/tandrel_cache.db", while "/" and an empty folder both end as
    // "/tandrel_cache.db".
    while (end > 0 && directory.at(end - 1) == QLatin1Char('/'))
        --end;
    return directory.left(end) + QLatin1Char('/') + QString::fromUtf16(cacheStoreFileName);
}

QCoro::Task<std::unique_ptr<FileKeyValueStore>> openCacheStoreIo(QString directory)
{
    co_return co_await FileKeyValueStore::open(cacheStorePath(directory));
}

QString cacheStoreDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QCoro::Task<std::unique_ptr<FileKeyValueStore>> openCacheStore()
{
    const QString directory = cacheStoreDirectory();
    if (directory.isEmpty())
        throw CacheStoreError(QStringLiteral("This device has no folder for application data."));
    co_return co_await openCacheStoreIo(directory);
}
