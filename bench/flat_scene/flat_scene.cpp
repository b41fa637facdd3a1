/*
 * Turns what a window shows at the moment of the call into static QML text, and measures how far
 * two images differ. Both writers make the directory first, have captureVisibleScene fill it and
 * return a tree of nodes, then pass that tree through the recursive qml() and write the text
 * beside the captured files. writeFlatScene puts one body into two roots, an Item and a Window;
 * writeFlatScroller swaps one node of the tree for a scrollable group. Failures come back as an
 * empty optional, with the reason in `error` when the caller gave a pointer. Files already written
 * by then stay on disk.
 */
#include "flat_scene.h"

#include "support/visible_scene.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <cmath>
#include <functional>

namespace {

QString colour(const QColor &color)
{
    // HexArgb puts alpha first, the order QML reads eight digits in: half-transparent red becomes
    // "#80ff0000".
    return u'"' + color.name(QColor::HexArgb) + u'"';
}

// What to write for a node instead of itself; empty to write the node.
using NodeWriter = std::function<QString(const SceneNode &, int indent)>;

// The scene's items as QML, each line indented by `indent` levels.
QString qml(const QList<SceneNode> &nodes, int indent, const NodeWriter &instead = {})
{
    QString out;
    const QString pad(indent * 4, u' ');
    for (const SceneNode &node : nodes) {
        // An empty string from the writer means "write this node as usual". Any other text stands
        // for the node and its whole subtree, since the `continue` skips the children too.
        if (instead)
            if (const QString other = instead(node, indent); !other.isEmpty()) {
                out += other;
                continue;
            }
        out += pad + node.type + QStringLiteral(" {\n");
        out += pad + QStringLiteral("    ") + node.head.join(QStringLiteral("; ")) + u'\n';
        for (const QString &line : node.lines)
            out += pad + QStringLiteral("    ") + line + u'\n';
        // The writer goes down with the recursion, so a node can be replaced at any depth.
        out += qml(node.children, indent + 1, instead);
        out += pad + QStringLiteral("}\n");
    }
    return out;
}

QString number(double value)
{
    // Twelve significant digits, as the default six would round a far position in long content:
    // 12345.678 would become 12345.7.
    return QString::number(value, 'g', 12);
}

// The clipping group of `scroller` as a plain Flickable at its place, as tall as its content,
// holding the group's items twice, the one below the other, each cut to a screen and moved down
// a screen at a time as it scrolls: what shows of the group now, wherever it is scrolled.
QString flatScroller(const SceneNode &group, const QQuickItem *scroller, int indent)
{
    const QString pad(indent * 4, u' ');
    const QString in = pad + QStringLiteral("    ");
    const QString tile = in + QStringLiteral("    ");
    // The scroller's height now, written as a plain number: it is both the height of a copy and
    // the step it moves by.
    const QString height = number(scroller->height());
    QString out = pad + QStringLiteral("Flickable {\n");
    out += in + QStringLiteral("id: flatScroller\n");
    out += in + QStringLiteral("objectName: \"flatScroller\"\n");
    // x, y, width and height, then the clip.
    out += in + group.head.join(QStringLiteral("; ")) + u'\n';
    // The content keeps its full height though only two copies exist, so the scrolling range is
    // that of the real scroller.
    out += in + QStringLiteral("contentWidth: width; contentHeight: ")
        + number(scroller->property("contentHeight").toDouble()) + u'\n';
    out += in + QStringLiteral("boundsBehavior: Flickable.StopAtBounds\n");
    out += in + QStringLiteral("maximumFlickVelocity: ")
        + number(scroller->property("maximumFlickVelocity").toDouble())
        + QStringLiteral("; flickDeceleration: ")
        + number(scroller->property("flickDeceleration").toDouble()) + u'\n';
    // Two copies are enough, as a view one screen tall never touches more than two screen-high
    // steps. With a height of 600 and contentY at 1500, the first copy sits at floor(2.5) * 600 =
    // 1200 and the second at 1800, covering 1200 to 2400 around the view's 1500 to 2100.
    for (int copy = 0; copy < 2; ++copy) {
        out += in + QStringLiteral("Item {\n");
        // Only the first copy takes the id, which must be unique in a QML file; the second places
        // itself by it.
        if (copy == 0) out += tile + QStringLiteral("id: flatTile\n");
        // Each copy cut to its screen: the card around the rows is as tall as all of them.
        out += tile + QStringLiteral("width: flatScroller.width; height: ") + height
            + QStringLiteral("; clip: true\n");
        out += tile
            + (copy == 0
                    ? QStringLiteral("y: Math.floor(flatScroller.contentY / height) * height\n")
                    : QStringLiteral("y: flatTile.y + height\n"));
        // Called without a writer, so the items inside the group are written as they are.
        out += qml(group.children, indent + 2);
        out += in + QStringLiteral("}\n");
    }
    out += pad + QStringLiteral("}\n");
    return out;
}

bool writeFile(const QString &path, const QString &text, QString *error)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0)
        return true;
    if (error) *error = QStringLiteral("cannot write ") + path;
    return false;
}

} // namespace

std::optional<FlatScene> writeFlatScene(
    QQuickWindow *window, const QString &directory, QString *error)
{
    QDir dir(directory);
    if (!dir.mkpath(QStringLiteral("."))) {
        if (error) *error = QStringLiteral("cannot make ") + directory;
        return std::nullopt;
    }
    // The directory has to exist before this call, which is given its absolute path for the files
    // that go with the scene.
    const VisibleScene visible = captureVisibleScene(window, dir.absolutePath());
    if (!visible.error.isEmpty()) {
        if (error) *error = visible.error;
        return std::nullopt;
    }
    // Indented by one level because both files nest it directly in their root.
    const QString body = qml(visible.nodes, 1);
    FlatScene scene;
    scene.size = window->size();
    scene.windowColor = window->color();
    scene.counts = visible.counts;
    const QString size = QStringLiteral("    width: ") + QString::number(scene.size.width())
        + QStringLiteral("; height: ") + QString::number(scene.size.height()) + u'\n';
    const QString head = QStringLiteral("// The visible items of a settled page, flat and static.\n"
                                        "import QtQuick\n\n");
    scene.pagePath = dir.filePath(QStringLiteral("page.qml"));
    scene.windowPath = dir.filePath(QStringLiteral("window.qml"));
    if (!writeFile(scene.pagePath,
            head + QStringLiteral("Item {\n") + size + body + QStringLiteral("}\n"), error))
        return std::nullopt;
    if (!writeFile(scene.windowPath,
            head + QStringLiteral("Window {\n    visible: true\n") + size
                + QStringLiteral("    color: ") + colour(scene.windowColor) + u'\n' + body
                + QStringLiteral("}\n"),
            error))
        return std::nullopt;
    return scene;
}

double differingPixelShare(const QImage &a, const QImage &b, int tolerance)
{
    // With equal sizes, checking `a` for null covers `b` as well, and keeps the division at the
    // end from having zero pixels below it.
    if (a.size() != b.size() || a.isNull()) return 1;
    // One 32-bit format for both, so that each scan line can be read as QRgb whatever the images
    // came in.
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        // A pixel counts once however many channels differ, and alpha is not compared. The limit
        // itself still passes: at a tolerance of 24, 100 against 124 is equal and 100 against 125
        // differs.
        for (int x = 0; x < left.width(); ++x)
            if (std::abs(qRed(l[x]) - qRed(r[x])) > tolerance
                || std::abs(qGreen(l[x]) - qGreen(r[x])) > tolerance
                || std::abs(qBlue(l[x]) - qBlue(r[x])) > tolerance)
                ++differing;
    }
    return double(differing) / (double(left.width()) * left.height());
}

std::optional<FlatScene> writeFlatScroller(
    QQuickWindow *window, QQuickItem *scroller, const QString &directory, QString *error)
{
    QDir dir(directory);
    if (!dir.mkpath(QStringLiteral("."))) {
        if (error) *error = QStringLiteral("cannot make ") + directory;
        return std::nullopt;
    }
    const auto *content = scroller->property("contentItem").value<QQuickItem *>();
    // The scroller's own bars and other children beside its content are left out.
    const VisibleScene visible = captureVisibleScene(window, dir.absolutePath(),
        [&](const QQuickItem *item) { return item->parentItem() == scroller && item != content; });
    if (!visible.error.isEmpty()) {
        if (error) *error = visible.error;
        return std::nullopt;
    }
    // Set from inside the writer while qml() walks the tree, so it means something only after that
    // call returns.
    bool replaced = false;
    const QString body = qml(visible.nodes, 1, [&](const SceneNode &node, int indent) {
        // Both conditions are needed: the node must come from the scroller and be written as an
        // Item, the form flatScroller() takes its head and children from.
        if (node.item != scroller || node.type != QLatin1String("Item")) return QString();
        replaced = true;
        return flatScroller(node, scroller, indent);
    });
    if (!replaced) {
        if (error) *error = QStringLiteral("the scroller does not clip what it holds");
        return std::nullopt;
    }
    // windowPath stays empty here, as this scene is written only as an Item to load.
    FlatScene scene;
    scene.size = window->size();
    scene.windowColor = window->color();
    scene.counts = visible.counts;
    scene.pagePath = dir.filePath(QStringLiteral("scroller.qml"));
    if (!writeFile(scene.pagePath,
            QStringLiteral("// The visible items of a settled page, flat, with its scroller.\n"
                           "import QtQuick\n\nItem {\n    width: ")
                + QString::number(scene.size.width()) + QStringLiteral("; height: ")
                + QString::number(scene.size.height()) + u'\n' + body + QStringLiteral("}\n"),
            error))
        return std::nullopt;
    return scene;
}
