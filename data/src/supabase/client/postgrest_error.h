// An error reply of the hosted REST interface (tables, views and procedures).
#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>
#include <stdexcept>

struct HttpResponse;

class PostgrestError : public std::runtime_error
{
public:
    PostgrestError(int httpStatus, std::optional<QString> code, QString message,
        QJsonValue details = {}, std::optional<QString> hint = std::nullopt);

    // A JSON body {"code","message","details","hint"} (each may be null or absent). A body
    // that is not a JSON object (a gateway's HTML page, an empty HEAD reply) gives code =
    // the status as text, message = the body, details = the reason phrase.
    static PostgrestError fromResponse(const HttpResponse &response);

    int httpStatus() const { return m_httpStatus; }
    const std::optional<QString> &code() const { return m_code; }
    const QString &message() const { return m_message; }
    const QJsonValue &details() const { return m_details; }
    const std::optional<QString> &hint() const { return m_hint; }

private:
    int m_httpStatus;
    std::optional<QString> m_code;
    QString m_message;
    QJsonValue m_details;
    std::optional<QString> m_hint;
};
