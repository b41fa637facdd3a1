// The authentication service's user: id, e-mail, metadata, identities and the raw object.
#pragma once

#include "instant.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

struct AuthUser
{
    QString id;
    std::optional<QString> email;
    QJsonObject userMetadata;
    // None when the reply has no "identities" list; an empty list is the service's answer
    // to a sign-up with an address that is already registered.
    std::optional<QJsonArray> identities;
    std::optional<Instant> createdAt;
    QJsonObject raw; // the object as it came, kept with the session

    static AuthUser fromJson(const QJsonObject &json); // throws FormatError
};
