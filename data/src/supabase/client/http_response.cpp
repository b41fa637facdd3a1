#include "supabase/client/http_response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

QByteArray HttpResponse::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

bool HttpResponse::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QByteArray HttpResponse::mediaType() const
{
    QByteArray type = header("content-type");
    const qsizetype semicolon = type.indexOf(';');
    if (semicolon >= 0) type.truncate(semicolon);
    return type.trimmed().toLower();
}

bool HttpResponse::isJsonMediaType() const
{
    const QByteArray type = mediaType();
    return type == "application/json" || type.endsWith("+json");
}

std::optional<QJsonValue> HttpResponse::json() const
{
    return decodeJsonValue(body);
}

std::optional<QJsonValue> decodeJsonValue(const QByteArray &text)
{
    if (text.trimmed().isEmpty()) return std::nullopt;
    // QJsonDocument takes only an object or an array at the top: wrap the text in a list
    // and insist on exactly one element, so "1],[2" is refused rather than half-read.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + text + "]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
    const QJsonArray wrapper = document.array();
    if (wrapper.size() != 1) return std::nullopt;
    return wrapper.first();
}
