// A successful reply of an edge function, read by its Content-Type.
#pragma once

#include <QByteArray>
#include <QJsonValue>

struct FunctionReply
{
    int status = 0;
    QByteArray mediaType; // lower case, without parameters
    // The decoded JSON for a JSON type, the text for a text type, null for an empty body or
    // any other type (whose bytes are in `body`).
    QJsonValue data;
    QByteArray body;
};
