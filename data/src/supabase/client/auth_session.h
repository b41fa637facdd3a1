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
    qint64 expiresAt = 0; // Unix seconds on this device's clock
    QString refreshToken;
    AuthUser user;

    // Reads the service's session reply, timed from `received` (this device's clock when it
    // came): the expiry is `received` plus "expires_in". The service's "expires_at" is read
    // only without "expires_in": it is on the service's clock, which this device's clock may
    // be hours away from. Throws FormatError on a missing token, expiry or user.
    static AuthSession fromJson(const QJsonObject &json, Instant received);
    // The form kept in the credential store (and read back by fromKept).
    QJsonObject toJson() const;
    // Reads a kept session: the bytes of toJson() as saved, whose "expires_at" is already on
    // this device's clock (without one, `now` plus "expires_in"). Throws FormatError when they
    // are not a JSON object or miss a token, expiry or user.
    static AuthSession fromKept(const QByteArray &record, Instant now);

    qint64 secondsLeft(Instant now) const;
    bool isExpired(Instant now) const { return secondsLeft(now) <= 0; }
};
