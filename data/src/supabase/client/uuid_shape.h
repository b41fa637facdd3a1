// Whether a text has the shape of a UUID, checked before an id from a route goes into a
// REST filter.
#pragma once

#include <QString>

// Exactly 8-4-4-4-12 hexadecimal digits (either case) with dashes; nothing around them.
bool isUuidShaped(const QString &text);
