// A PKCE verifier and its S256 challenge for the reset-mail and sign-up links.
#pragma once

#include <QString>

struct PkceCodes
{
    QString verifier; // base64url without padding of 56 random bytes
    QString challenge; // base64url without padding of SHA-256 of the verifier

    static PkceCodes generate();
    static QString challengeOf(const QString &verifier);
};
