// How well each text of a window stands out from what is drawn beneath it, by the WCAG
// contrast ratio: the text's colour (with the opacity it is drawn at) against the colour
// around its glyphs in the rendered window. Normal text needs 4.5 : 1, large text (24 px, or
// 18.66 px bold) 3 : 1. Texts of disabled controls are left out, as the guideline leaves them.
#pragma once

#include <QColor>
#include <QStringList>
#include <functional>

class QImage;
class QQuickItem;
class QQuickWindow;
class QRect;
class Theme;

namespace text_contrast {

// The WCAG relative luminance of an opaque colour, and the ratio of two.
double luminance(const QColor &color);
double ratio(const QColor &a, const QColor &b);
// The colour most pixels on the rectangle's edge in the frame have, leaving out `cutX` pixels at
// each end of its top and bottom rows and `cutY` at each end of its side columns.
QColor commonestOnEdge(const QImage &frame, const QRect &rect, int cutX, int cutY);
// The opaque colour that `top`, drawn at `alpha`, makes over `below`.
QColor over(const QColor &top, qreal alpha, const QColor &below);

// One line per text under `root` (in `window`'s rendered frame) whose contrast falls short,
// naming the text, both colours and the ratio; empty when every text stands out enough.
QStringList faults(QQuickWindow *window, QQuickItem *root);
// faults() and the controls' outlines and focus rings (control_edges) in the theme's
// brightness and then in the other one, each line led by "light: " or "dark: "; the theme is
// set back as it was after. `settle` waits for the window to redraw.
QStringList faultsLightAndDark(
    QQuickWindow *window, QQuickItem *root, Theme *theme, const std::function<void()> &settle);

} // namespace text_contrast
