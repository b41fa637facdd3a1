// A sign-in session of the authentication service: tokens, expiry and the user.
#pragma once

#include "instant.h"
#include "supabase/client/auth_user.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

struct AuthSession
{
    QString accessToken;
    QString tokenType;
    qint64 expiresIn = 0; // seconds, as granted
    qint64 expiresAt = 0; // Unix seconds
    QString refreshToken;
    AuthUser user;

    // Reads the service's session reply. Without "expires_at" the expiry is `now` plus
    // "expires_in". Throws FormatError on a missing token, expiry or user.
    static AuthSession fromJson(const QJsonObject &json, Instant now);
    // The form kept in the credential store (and read back by fromKept).
    QJsonObject toJson() const;
    // Reads a kept session: the bytes of toJson() as saved. Throws FormatError when they are
    // not a JSON object or fromJson refuses the object.
    static AuthSession fromKept(const QByteArray &record, Instant now);

    qint64 secondsLeft(Instant now) const;
    bool isExpired(Instant now) const { return secondsLeft(now) <= 0; }
};
