#include "support/control_edges.h"

#include "support/item_tree.h"
#include "support/painted_text.h"
#include "support/text_contrast.h"

#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

namespace control_edges {
namespace {

constexpr double kLeast = 3.0;

bool disabled(const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem())
        if (!p->isEnabled()) return true;
    return false;
}

qreal shownOpacity(const QQuickItem *item)
{
    qreal opacity = 1;
    for (const QQuickItem *p = item; p; p = p->parentItem())
        opacity *= p->opacity();
    return opacity;
}

// What the keyboard reaches: an item on the Tab chain, a control that takes focus by Tab, or
// a text field.
bool takesFocus(const QQuickItem *item)
{
    if (item->activeFocusOnTab()) return true;
    if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) return true;
    return item->inherits("QQuickControl")
        && (item->property("focusPolicy").toInt() & Qt::TabFocus) != 0;
}

// A field one types into (a read-only text that can be selected is no field).
bool isTextField(const QQuickItem *item)
{
    return (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        && !item->property("readOnly").toBool();
}

// The text field at most `depth` levels below `item`.
const QQuickItem *fieldBelow(const QQuickItem *item, int depth)
{
    if (isTextField(item)) return item;
    if (depth == 0) return nullptr;
    const auto children = item->childItems();
    for (const QQuickItem *child : children)
        if (const QQuickItem *found = fieldBelow(child, depth - 1)) return found;
    return nullptr;
}

bool isCard(const QQuickItem *control)
{
    for (const QMetaObject *type = control->metaObject(); type; type = type->superClass())
        if (QLatin1String(type->className()).startsWith(QLatin1String("SurfaceCard"))) return true;
    return false;
}

// The control a bordered rectangle outlines: a control that takes focus by Tab whose
// background it is (or lies in), or the text field it holds or stands beside (a field's box).
// A card stands out by its shadow and fill, not by its hairline: its face is no outline.
const QQuickItem *outlinedControl(const QQuickItem *rect)
{
    int level = 0;
    for (const QQuickItem *p = rect->parentItem(); p && level < 3; p = p->parentItem(), ++level) {
        // Buttons, chips and drop-downs: what a person activates, not a container (a rail, a
        // pane) that takes the focus to hand it on.
        if (!p->inherits("QQuickAbstractButton") && !p->inherits("QQuickComboBox")) continue;
        auto *background = p->property("background").value<QQuickItem *>();
        if (!background || !(background == rect || background->isAncestorOf(rect))) continue;
        if ((p->property("focusPolicy").toInt() & Qt::TabFocus) == 0 || isCard(p)) return nullptr;
        return p;
    }
    if (const QQuickItem *field = fieldBelow(rect, 3)) return field;
    if (!rect->parentItem()) return nullptr;
    const auto siblings = rect->parentItem()->childItems();
    for (const QQuickItem *sibling : siblings)
        if (sibling != rect)
            if (const QQuickItem *field = fieldBelow(sibling, 3)) return field;
    return nullptr;
}

QString nameOf(const QQuickItem *control)
{
    for (const QQuickItem *p = control; p; p = p->parentItem()) {
        for (const char *property : { "text", "label", "tooltip", "displayText" }) {
            const QString value = p->property(property).toString();
            if (!value.isEmpty() && !p->inherits("QQuickTextInput"))
                return u'"' + value.left(40) + u'"';
        }
        if (!p->objectName().isEmpty()) return p->objectName();
        if (p != control && takesFocus(p)) break;
    }
    return QString::fromLatin1(control->metaObject()->className()).section(u'_', 0, 0);
}

// The colour most pixels of a one-pixel band have: `inside` pixels in from the scene
// rectangle's edge (negative: outside it).
QColor bandColour(const QImage &frame, const QRectF &scene, qreal scale, int inside)
{
    const QRect r = QRectF(scene.x() * scale, scene.y() * scale, scene.width() * scale,
                        scene.height() * scale)
                        .toAlignedRect()
                        .adjusted(inside, inside, -inside, -inside)
        & frame.rect();
    // The straight parts of the band: a rounded shape's corners are left out.
    return text_contrast::commonestOnEdge(frame, r, r.width() / 4, r.height() / 4);
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <= 12;
}

// Shown whole: not clipped by an ancestor nor cut by the window's edge, a pixel around it
// included.
bool shownWhole(const QQuickItem *host, const QRectF &scene)
{
    const QRectF around = scene.adjusted(-2, -2, 2, 2);
    const QRectF shown = painted_text::shownPart(host, host->mapRectFromScene(around));
    return shown.width() >= around.width() - 0.5 && shown.height() >= around.height() - 0.5;
}

QString fault(const QString &what, const QColor &drawn, const QColor &beneath)
{
    const double r = text_contrast::ratio(drawn, beneath);
    if (r + 1e-6 >= kLeast) return {};
    return QStringLiteral("%1 (%2 on %3) stands out %4 : 1, less than %5 : 1")
        .arg(what, drawn.name(), beneath.name())
        .arg(r, 0, 'f', 2)
        .arg(kLeast, 0, 'f', 1);
}

QString outlineFault(const QImage &frame, qreal scale, const QQuickItem *rect)
{
    auto *border = rect->property("border").value<QObject *>();
    if (!border || border->property("width").toReal() < 0.5) return {};
    const QColor colour = border->property("color").value<QColor>();
    const qreal alpha = colour.alphaF() * shownOpacity(rect);
    // An edge in the fill's own colour is the fill's edge, not an outline.
    if (alpha < 0.01 || colour == rect->property("color").value<QColor>()) return {};
    const QQuickItem *control = outlinedControl(rect);
    if (!control || disabled(control) || disabled(rect)) return {};
    const QRectF scene = rect->mapRectToScene(QRectF(0, 0, rect->width(), rect->height()));
    if (scene.width() < 4 || scene.height() < 4 || !shownWhole(rect, scene)) return {};
    const QColor beneath = bandColour(frame, scene, scale, -1);
    const QColor drawn = text_contrast::over(colour, alpha, beneath);
    // What covers the outline (a bar over a scrolled field) is no part of it.
    if (!near(bandColour(frame, scene, scale, 0), drawn)) return {};
    return fault(QStringLiteral("outline of %1").arg(nameOf(control)), drawn, beneath);
}

// Where a FocusRing's shape is drawn, in scene coordinates, as FocusRingShape places it.
QRectF ringRect(const QObject *ring, const QQuickItem *host)
{
    const qreal gap = ring->property("gap").toReal();
    auto *anchors = ring->property("anchors").value<QObject *>();
    auto *fill = anchors ? anchors->property("fill").value<QQuickItem *>() : nullptr;
    auto *centerIn = anchors ? anchors->property("centerIn").value<QQuickItem *>() : nullptr;
    if (fill)
        return fill->mapRectToScene(QRectF(0, 0, fill->width(), fill->height()))
            .adjusted(-gap, -gap, gap, gap);
    const QSizeF size(
        ring->property("width").toReal() + 2 * gap, ring->property("height").toReal() + 2 * gap);
    if (centerIn) {
        const QPointF middle
            = centerIn->mapToScene(QPointF(centerIn->width() / 2, centerIn->height() / 2));
        return QRectF(middle - QPointF(size.width() / 2, size.height() / 2), size);
    }
    return QRectF(host->mapToScene(QPointF(0, 0)), size);
}

QString ringFault(const QImage &frame, qreal scale, const QObject *ring, const QColor &colour)
{
    auto *host = qobject_cast<QQuickItem *>(ring->parent());
    if (!host || disabled(host) || shownOpacity(host) < 0.01) return {};
    // Shown only to the keyboard: a control that does not take focus now never shows it.
    const QQuickItem *control = host;
    for (int level = 0; control && !takesFocus(control) && level < 3; ++level)
        control = control->parentItem();
    if (!control || !takesFocus(control)) return {};
    const QRectF scene = ringRect(ring, host);
    if (scene.width() < 4 || scene.height() < 4 || !shownWhole(host, scene)) return {};
    const QColor beneath = bandColour(frame, scene, scale, -1);
    // A ring given a colour of its own (on a gradient) is drawn in it.
    const QColor own = ring->property("color").value<QColor>();
    return fault(QStringLiteral("focus ring of %1").arg(nameOf(control)),
        own.alpha() > 0 ? own : colour, beneath);
}

} // namespace

QStringList contrastFaults(
    const QImage &frame, qreal scale, QQuickItem *root, const QColor &ringColour)
{
    QList<QQuickItem *> items;
    collectItems(
        root, [](QQuickItem *item) { return item->isVisible() && item->width() > 0; }, items);
    QStringList found;
    for (const QQuickItem *item : std::as_const(items)) {
        if (!item->isVisible()) continue;
        if (item->inherits("QQuickRectangle")) {
            const QString outline = outlineFault(frame, scale, item);
            if (!outline.isEmpty()) found.append(outline);
        }
        const QObjectList children = item->children();
        for (const QObject *child : children) {
            if (child->property("shapeType").toString() != QStringLiteral("FocusRingShape"))
                continue;
            const QString ring = ringFault(frame, scale, child, ringColour);
            if (!ring.isEmpty()) found.append(ring);
        }
    }
    found.removeDuplicates();
    return found;
}

} // namespace control_edges
