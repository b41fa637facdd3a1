// Where the hosted sign-in session and the waiting PKCE verifier are kept between runs.
#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <stdexcept>

// A store that could not do what was asked. Its message never holds the secret.
class SessionStoreError : public std::runtime_error
{
public:
    explicit SessionStoreError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

class SessionStore
{
public:
    enum class Entry {
        Session, // the session JSON: access and refresh tokens, expiry, user
        PkceVerifier, // the verifier of a link that has not come back yet, with its recovery mark
    };

    virtual ~SessionStore() = default;

    // None when nothing is kept under the entry. Throws SessionStoreError when the store
    // cannot be used.
    virtual QCoro::Task<std::optional<QByteArray>> read(Entry entry) = 0;
    virtual QCoro::Task<> write(Entry entry, QByteArray secret) = 0;
    // Clearing an entry that is not there succeeds.
    virtual QCoro::Task<> clear(Entry entry) = 0;
};
