// One request for the hosted transport: method, path under the project, encoded query,
// extra headers, JSON body and whose token goes in the bearer.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

struct HttpRequest
{
    enum class Bearer {
        Session, // the signed-in user's access token (refreshed first when expired), else the
                 // anonymous key
        AnonKey, // always the anonymous key (sign-in, sign-up, refresh, reset mail)
        Explicit, // the token in `token` (calls made for one particular session)
    };

    QByteArray method = "GET";
    QString path; // below the project address, e.g. "/rest/v1/profiles"; already encoded
    QByteArray query; // already percent-encoded, without the leading "?"
    QList<std::pair<QByteArray, QByteArray>> headers;
    std::optional<QByteArray> body; // JSON text
    Bearer bearer = Bearer::Session;
    QString token; // for Bearer::Explicit
};
