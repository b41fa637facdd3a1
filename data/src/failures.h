// The five failures a repository operation can end with, the reader error, and the
// sentence a screen shows for any error.
#pragma once

#include "refusal_texts.h"

#include <QString>
#include <exception>
#include <optional>
#include <stdexcept>

// Root of the five failures. Each carries exactly one message, shown unchanged.
class Failure : public std::exception
{
public:
    explicit Failure(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A sign-in is needed, has expired or was refused.
class AuthFailure : public Failure
{
public:
    using Failure::Failure;
};

// A rule of the programme refuses the action. It always carries its code, so that a page
// reacting to one refusal never compares sentences.
class RuleViolation : public Failure
{
public:
    // Says the code's own sentence.
    explicit RuleViolation(Refusal refusal)
        : RuleViolation(refusal, refusalText(refusal))
    {
    }
    // Says the given wording (even an empty one) in place of the code's sentence.
    RuleViolation(Refusal refusal, QString message)
        : Failure(std::move(message))
        , m_refusal(refusal)
    {
    }
    Refusal refusal() const noexcept { return m_refusal; }

private:
    Refusal m_refusal;
};

// A problem on the server side, or an unexpected one.
class RepositoryException : public Failure
{
public:
    using Failure::Failure;
};

// The backend could not be reached.
class ConnectionFailure : public RepositoryException
{
public:
    using RepositoryException::RepositoryException;
    static QString defaultMessage()
    {
        return QStringLiteral("We could not reach Tandrel. Check your connection and try again.");
    }
    ConnectionFailure()
        : RepositoryException(defaultMessage())
    {
    }
};

// Raised by the caching layer: the action needs the backend, or nothing is saved locally.
class NeedsConnection : public ConnectionFailure
{
public:
    using ConnectionFailure::ConnectionFailure;
    static QString actionMessage()
    {
        return QStringLiteral("This needs a connection. Connect to the internet and try again.");
    }
    static QString notSavedMessage()
    {
        return QStringLiteral(
            "This has not been saved on this device yet. Connect to the internet to load it.");
    }
    static QString chatNotSavedMessage()
    {
        return QStringLiteral("This chat has not been saved on this device yet. Connect to the "
                              "internet to load it.");
    }
};

// A row or reply that does not have the expected shape. Not one of the five failures:
// readers never repair data, and this passes through untranslated.
class FormatError : public std::runtime_error
{
public:
    explicit FormatError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromStdString(what()); }
};

// The error as an `F` (a copy), when it is one; none for no error or another kind.
template<class F> std::optional<F> failureOf(const std::exception_ptr &error)
{
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const F &failure) {
        return failure;
    } catch (...) {
        return std::nullopt;
    }
}

// The sentence shown to the user for an error: a failure's own message, else a generic one.
QString friendlyError(std::exception_ptr error);

inline QString unexpectedErrorText()
{
    return QStringLiteral("Something unexpected happened. Please try again.");
}
