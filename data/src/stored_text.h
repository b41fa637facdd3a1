// What a text field stores of what was typed, pasted or set: no control characters (they draw
// as boxes, and a spreadsheet or terminal may act on them) and no bidirectional embedding,
// override or isolate characters (one of them turns the rest of a message around). Emoji,
// right-to-left scripts, joiners and marks stay. Lengths are counted after this.
#pragma once

#include <QString>
#include <QStringView>

enum class TextLines { single, multiple };

// Whether the unit is one that stored text leaves out; a multi-line text keeps its tabs and
// line breaks (LF and CR).
bool leftOutOfStoredText(QChar unit, TextLines lines);

// `text` without the units leftOutOfStoredText names.
QString storedText(QStringView text, TextLines lines);
