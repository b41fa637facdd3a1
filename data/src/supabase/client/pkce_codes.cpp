/*
 * Makes a random verifier for a PKCE sign-in and derives the challenge that can be sent ahead of
 * it.
 */
#include "supabase/client/pkce_codes.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

} // namespace

PkceCodes PkceCodes::generate()
{
    // The size must stay a multiple of 4, as the generator fills whole 32-bit words: 56 bytes are
    // 14 words and give 75 base64url characters.
    QByteArray random(56, Qt::Uninitialized);
    // The system generator: the verifier is a secret and must not be predictable.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(random.data()),
        reinterpret_cast<quint32 *>(random.data() + random.size()));
    PkceCodes codes;
    codes.verifier = QString::fromLatin1(random.toBase64(kBase64Url));
    codes.challenge = challengeOf(codes.verifier);
    return codes;
}

QString PkceCodes::challengeOf(const QString &verifier)
{
    // The hash covers the verifier's text, not the random bytes behind it.
    const QByteArray digest
        = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toBase64(kBase64Url));
}
