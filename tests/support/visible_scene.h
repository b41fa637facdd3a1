// What a window draws, item by item: its visible rectangles, texts and images in drawing order,
// with absolute geometry, effective opacity, colours and fonts, and clipping ancestors as
// groups. The benchmarks write it as a flat QML scene (bench/flat_scene); the sweeps compare a
// page's scene with the scene of the same location opened fresh.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QQuickItem;
class QQuickWindow;

struct SceneNode
{
    // "Rectangle", "Text", "TextInput", "TextEdit", "Image", or "Item" for a clipping group.
    QString type;
    // Where it sits: the names of the item and its ancestors (object name, else type).
    QString path;
    // "x: 12", "y: 40", "width: ..", "height: ..", then scale, opacity (or "clip: true").
    QStringList head;
    // The rest, as QML property lines: "color: ...", "text: ...", "font.pixelSize: 14".
    QStringList lines;
    // A clipping group's items.
    QList<SceneNode> children;
    // The item that drew it, or the clipping item of a group.
    const QQuickItem *item = nullptr;
};

struct SceneCounts
{
    int built = 0; // the items in the window's tree, shown or not, but pages not shown
    int drawn = 0; // the items in the scene, each one that draws
    int rectangles = 0;
    int texts = 0; // Text, TextInput and TextEdit
    int images = 0; // images, icons and painted items
    int grabbed = 0; // of those, items of other kinds (drawn through a grab of the item)
    int clipGroups = 0;
};

struct VisibleScene
{
    QList<SceneNode> nodes;
    SceneCounts counts;
    QString error; // an image that could not be written
};

// The window's scene. With an image directory, images are written there as files (a card's
// shadows as the stretches of their picture it draws, and the items of other kinds that draw
// are grabbed, children included) and named by their files; without one, images are named by
// what they show and nothing is written. Items `leftOut` names are left out with what they hold.
VisibleScene captureVisibleScene(QQuickWindow *window, const QString &imageDirectory = {},
    const std::function<bool(const QQuickItem *)> &leftOut = {});

// The first difference of `shown` from `expected`: the item (its path), the property and both
// values, or an item one has and the other lacks; empty when they are equal.
QString firstSceneDifference(const VisibleScene &shown, const VisibleScene &expected);
