// A complete HTTP reply as the hosted transport received it.
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <optional>
#include <utility>

struct HttpResponse
{
    int status = 0;
    QByteArray reasonPhrase;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    bool isSuccess() const { return status >= 200 && status < 300; }
    // The value of a header (names compare without regard to case); empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // The Content-Type without parameters, in lower case.
    QByteArray mediaType() const;
    // application/json or any "+json" type.
    bool isJsonMediaType() const;
    // The body decoded as JSON of any kind (object, array, text, number, boolean, null);
    // none when the body is empty or not JSON.
    std::optional<QJsonValue> json() const;
};

// Decodes a JSON text of any kind, including a bare scalar; none when it is not JSON.
std::optional<QJsonValue> decodeJsonValue(const QByteArray &text);
