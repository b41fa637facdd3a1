// Where a text that must stay within a length is cut. Lengths count UTF-16 code units; a cut
// never falls between the two halves of a surrogate pair, so it may keep one unit fewer.
#pragma once

#include <QString>

// The units [from, to) of an edited text that go so that it keeps within its limit.
struct TextOverflow
{
    qsizetype from = 0;
    qsizetype to = 0;
};

// What of an edit goes when the edited text is longer than the limit. `before` is the text
// as it was (within the limit), `after` the text the edit made and `cursor` the caret in it
// (the end of what was typed or pasted). What the edit put in is cut at its end, so the text
// before and after it stays and the caret stays after what was kept; a full field takes
// nothing. A text that was over the limit without an edit (set from outside) keeps its start.
TextOverflow overflowOfEdit(
    const QString &before, const QString &after, qsizetype cursor, qsizetype limit);

// The text kept within the limit: its start, cut off the middle of a surrogate pair.
QString cutToLimit(const QString &text, qsizetype limit);
