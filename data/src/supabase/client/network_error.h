// A request of the hosted client that got no HTTP reply: unreachable, dropped or too slow.
#pragma once

#include <QString>
#include <stdexcept>

class NetworkError : public std::runtime_error
{
public:
    enum class Kind { Connection, Timeout };

    NetworkError(Kind kind, const QString &message)
        : std::runtime_error(message.toStdString())
        , m_kind(kind)
        , m_message(message)
    {
    }

    Kind kind() const { return m_kind; }
    bool isTimeout() const { return m_kind == Kind::Timeout; }
    const QString &message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};
