// Where the texts of a window are drawn, as a person sees them: each text's drawn rectangle
// in window coordinates and the part of it its clipping ancestors let show, to tell texts
// drawn over one another and texts cut off at the edge of what clips them.
#pragma once

#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QStringList>

struct PaintedText
{
    QQuickItem *item = nullptr;
    QString text;
    QRectF drawn; // the laid-out text, in window coordinates
    QRectF shown; // `drawn` as far as the clipping ancestors and the window show it
};

namespace painted_text {

// The rectangle (in the item's coordinates) as far as the item's clipping ancestors, the item
// itself when it clips, and the window show it, in window coordinates.
QRectF shownPart(const QQuickItem *item, const QRectF &rect);

// The texts under `root` (Text, TextInput and TextEdit with a text) that show at least in
// part: visible, not wholly transparent through their ancestors, not wholly clipped away.
QList<PaintedText> shownTexts(QQuickItem *root);

// One line per pair of shown texts drawn over each other, and per text that runs past the
// item that clips it without being elided (across a scroller's scrolling axis a text may run
// on: it scrolls into view); empty when there is none.
QStringList layoutFaults(QQuickItem *root);

// One line per text drawn on one line that takes more room than it is given: wider than its
// item without being elided, running out of the rounded shape (a card, a pill, a field) it
// stands on, or under a neighbour it is not part of (an icon, an image, a button); empty
// when there is none.
QStringList placeFaults(QQuickItem *root);

} // namespace painted_text
