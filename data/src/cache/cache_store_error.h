// The error the cache store raises when its file cannot be opened, read or written.
#pragma once

#include <QString>
#include <stdexcept>

class CacheStoreError : public std::runtime_error
{
public:
    explicit CacheStoreError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};
