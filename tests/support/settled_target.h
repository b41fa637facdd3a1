// Before a press, a wheel turn or a key: waits until the target has come to rest, as a person
// waits before pressing something that still moves. A press sent while a sheet slides in, a
// page enters or a layout still takes its sizes lands where the target was a frame ago, or on
// the overlay of a popup that is not open yet.
//
// Settled means, over consecutive drawn frames (never a clock):
//  - its centre lies inside the window (for a press), or some part of it (for the wheel);
//  - no popup of the window is opening or closing, no page stack that holds it is changing
//    pages, no scroller that holds it is moving and no finite animation declared on it or on
//    what holds it is running;
//  - its place in the scene stayed the same over the last two frames.
#pragma once

#include <QString>

class QQuickItem;
class QQuickWindow;

namespace SettledTarget {

// How the target is aimed at: a press at its centre, the wheel over the part of it that shows,
// or keys sent to it as the window's focus item (wherever it stands).
enum class Aim { Centre, Wheel, Keys };

inline constexpr int kDeadlineMs = 5000;

// Empty once the item is settled; when the deadline passes first, why not: the item (type,
// name, text) and the condition that did not settle.
QString waitFor(QQuickItem *item, Aim aim = Aim::Centre, int deadlineMs = kDeadlineMs);

// Asks the window for a frame and processes events until it has been drawn; false when the
// deadline passed first.
bool nextFrame(QQuickWindow *window, int deadlineMs = kDeadlineMs);

} // namespace SettledTarget
