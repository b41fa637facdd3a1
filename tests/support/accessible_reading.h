// A window as a screen reader reads it, beside what it draws: the checks the assistive sweep
// runs on every page and in every dialog and sheet. Each returns its faults, one a line
// (empty when there is none).
#pragma once

#include <QStringList>

class QQuickWindow;

namespace AccessibleReading {

// Every text the window draws (its visible scene), unless its item is marked decorative or
// lies under an open popup's scrim, is found in the accessibility tree as part of a shown
// node's name, value or description. Names each text missed.
QStringList textsNotRead(QQuickWindow *window);

// No two focusable controls of one section (the shell, the shown page, an open popup) share
// an accessible name, unless their descriptions tell them apart or they do the same thing
// (they say so with the same `sameActionAs` text).
QStringList namesShared(QQuickWindow *window);

// A disabled item reads disabled and an enabled one enabled, a checkable one reads checked as
// it shows, and no node under an open popup's scrim is told showing or focusable.
QStringList statesNotTold(QQuickWindow *window);

} // namespace AccessibleReading
