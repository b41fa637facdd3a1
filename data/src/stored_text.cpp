#include "stored_text.h"

bool leftOutOfStoredText(QChar unit, TextLines lines)
{
    const char16_t u = unit.unicode();
    if (u == u'\t' || u == u'\n' || u == u'\r') return lines == TextLines::single;
    // C0, DEL and C1.
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return true;
    // Left-to-right and right-to-left embedding, pop, and overrides; then the isolates.
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString storedText(QStringView text, TextLines lines)
{
    QString kept;
    bool cut = false;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!leftOutOfStoredText(text.at(i), lines)) continue;
        if (!cut) kept.reserve(text.size() - 1);
        cut = true;
        kept.append(text.mid(from, i - from));
        from = i + 1;
    }
    if (!cut) return text.toString();
    kept.append(text.mid(from));
    return kept;
}
