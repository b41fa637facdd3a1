/*
 * Passes a typed address through checks that stop at the first failure and returns the parsed QUrl
 * when none fails.
 */
#include "format/safe_link.h"

std::optional<QUrl> safeWebLink(const std::optional<QString> &text)
{
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    for (const QChar c : trimmed) {
        if (c.isSpace()) return std::nullopt;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    // Other schemes, such as file or mailto, end here.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
    if (url.host().isEmpty()) return std::nullopt;
    return url;
}
