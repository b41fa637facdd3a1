// How well the edges of a window's controls stand out from what lies around them, by the WCAG
// contrast ratio, 3 : 1 for each: the outline a control draws (a field's, an outlined
// button's, a chip's) and the focus ring it shows when the keyboard reaches it (read from its
// FocusRing and the theme's ring colour, so that a control need not be focused to be judged).
// Controls that are disabled are left out, as the guideline leaves them.
#pragma once

#include <QColor>
#include <QStringList>

class QImage;
class QQuickItem;

namespace control_edges {

// One line per outline and per focus ring under `root` that falls short against the pixels
// just outside it in `frame` (the window's rendered frame at `scale` pixels per unit), naming
// the control, both colours and the ratio; empty when every edge stands out enough. A ring is
// drawn in `ringColour`.
QStringList contrastFaults(
    const QImage &frame, qreal scale, QQuickItem *root, const QColor &ringColour);

} // namespace control_edges
