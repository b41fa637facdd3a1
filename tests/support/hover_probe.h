// What the pointer leaves behind it: the controls that show themselves hovered, and the
// pointer leaving the window as the windowing system reports it.
#pragma once

#include <QStringList>

class QQuickWindow;

namespace HoverProbe {

// The shown items of the window (its popups included) that say they are hovered, which their
// state layers then draw, described for messages.
QStringList hoveredItems(QQuickWindow *window);
// The pointer leaves the window: the leave event the window gets from the platform, with no
// move after it.
void leaveWindow(QQuickWindow *window);

} // namespace HoverProbe
