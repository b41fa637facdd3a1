// The content floor of a page: the least work that can put the page's pixels on screen. Once the
// page has settled, its visible rectangles, texts and images are written as one flat, static
// QML scene (absolute geometry, effective opacity, clipping ancestors as clipping groups; icons
// and painted items as image files; a card's shadows as the stretches of their picture the card
// draws), which the benchmarks then time beside the page itself.
#pragma once

#include "support/visible_scene.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

class QQuickItem;
class QQuickWindow;

struct FlatScene
{
    QString pagePath; // an Item of the window's size holding the scene, to load into a window
    QString windowPath; // the same scene in a plain Window, for a process of its own
    QSize size;
    QColor windowColor;
    SceneCounts counts;
};

// Writes the window's visible items as `page.qml` and `window.qml` into `directory` (made when
// missing), with the images beside them. None, with the reason in `error`, when a file could
// not be written.
std::optional<FlatScene> writeFlatScene(
    QQuickWindow *window, const QString &directory, QString *error = nullptr);

// The window's visible items as one flat scene (`scroller.qml`, an Item of the window's size,
// in `directory` with its images) in which `scroller`, a Flickable that clips, is a plain
// Flickable at its place and of its content's height and flicking, holding what shows in it
// now repeated down the whole content: scrolled, it shows rows like those it showed, with no
// rows to make. None, with the reason in `error`, when it could not be written.
std::optional<FlatScene> writeFlatScroller(
    QQuickWindow *window, QQuickItem *scroller, const QString &directory, QString *error = nullptr);

// The share (0 to 1) of pixels whose colour differs by more than `tolerance` in a channel;
// 1 when the sizes differ.
double differingPixelShare(const QImage &a, const QImage &b, int tolerance = 24);
