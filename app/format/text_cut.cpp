#include "format/text_cut.h"

#include <algorithm>

namespace {

// A cut at `at` moved back off the middle of a surrogate pair.
qsizetype pairSafe(const QString &text, qsizetype at)
{
    if (at > 0 && at < text.size() && text.at(at - 1).isHighSurrogate()
        && text.at(at).isLowSurrogate())
        return at - 1;
    return at;
}

} // namespace

TextOverflow overflowOfEdit(
    const QString &before, const QString &after, qsizetype cursor, qsizetype limit)
{
    const qsizetype n = after.size();
    if (limit < 0 || n <= limit) return { n, n };
    const qsizetype m = before.size();

    // The unchanged end: what follows the caret when it ends the text as it was (a caret
    // that says so tells repeated letters apart), otherwise the longest common end.
    qsizetype suffix = 0;
    if (cursor >= 0 && cursor <= n && n - cursor <= m
        && QStringView(before).endsWith(QStringView(after).mid(cursor))) {
        suffix = n - cursor;
    } else {
        const qsizetype most = std::min(m, n);
        while (suffix < most && before.at(m - 1 - suffix) == after.at(n - 1 - suffix))
            ++suffix;
    }
    qsizetype prefix = 0;
    const qsizetype prefixMost = std::min(m, n) - suffix;
    while (prefix < prefixMost && before.at(prefix) == after.at(prefix))
        ++prefix;
    // Neither the kept start nor the kept end may hold half of a pair.
    if (prefix > 0 && after.at(prefix - 1).isHighSurrogate()) --prefix;
    if (suffix > 0 && after.at(n - suffix).isLowSurrogate()) --suffix;

    if (prefix + suffix > limit) return { pairSafe(after, limit), n };
    // What the edit put in is [prefix, n - suffix); the room left keeps its start.
    return { pairSafe(after, limit - suffix), n - suffix };
}

QString cutToLimit(const QString &text, qsizetype limit)
{
    if (text.size() <= limit) return text;
    return text.left(pairSafe(text, std::max<qsizetype>(0, limit)));
}
