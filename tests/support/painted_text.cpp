#include "support/painted_text.h"

#include "support/item_tree.h"

#include <QColor>
#include <QQuickWindow>

// Within the namespace: the test helpers are built as one unit, next to helpers of the same names.
namespace painted_text {
namespace {

// Less than this much of an overlap is two line boxes touching, not texts drawn over each other.
constexpr qreal kTouch = 1.5;

bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput")
        || item->inherits("QQuickTextEdit");
}

qreal real(const QQuickItem *item, const char *name)
{
    return item->property(name).toReal();
}

// Where the laid-out text stands in the item, from its alignment, padding and content size.
QRectF laidOut(const QQuickItem *item)
{
    const qreal left = real(item, "leftPadding");
    const qreal top = real(item, "topPadding");
    const qreal roomX = item->width() - left - real(item, "rightPadding");
    const qreal roomY = item->height() - top - real(item, "bottomPadding");
    qreal w = real(item, "contentWidth");
    qreal h = real(item, "contentHeight");
    // A text field scrolls its text inside itself.
    if (!item->inherits("QQuickText")) {
        w = qMin(w, roomX);
        h = qMin(h, roomY);
    }
    const int hAlign = item->property("effectiveHorizontalAlignment").toInt();
    const int vAlign = item->property("verticalAlignment").toInt();
    const qreal x = hAlign & Qt::AlignRight ? left + roomX - w
        : hAlign & Qt::AlignHCenter         ? left + (roomX - w) / 2
                                            : left;
    const qreal y = vAlign & Qt::AlignBottom ? top + roomY - h
        : vAlign & Qt::AlignVCenter          ? top + (roomY - h) / 2
                                             : top;
    return QRectF(x, y, w, h);
}

qreal shownOpacity(const QQuickItem *item)
{
    qreal opacity = 1;
    for (const QQuickItem *p = item; p; p = p->parentItem())
        opacity *= p->opacity();
    return opacity;
}

const QQuickItem *clipper(const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem())
        if (p->clip()) return p;
    return nullptr;
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QString describe(const PaintedText &text)
{
    const QRectF &r = text.drawn;
    return QStringLiteral("\"%1\" (%2,%3 %4x%5)")
        .arg(text.text.left(60).replace(u'\n', u' '))
        .arg(r.x(), 0, 'f', 0)
        .arg(r.y(), 0, 'f', 0)
        .arg(r.width(), 0, 'f', 0)
        .arg(r.height(), 0, 'f', 0);
}

// The popup (a dialog, a sheet, a tooltip) the item is shown in, or null on the page: a popup
// stands over the page by design.
const QQuickItem *layerOf(const QQuickItem *item)
{
    for (const QQuickItem *p = item; p && p->parentItem(); p = p->parentItem())
        if (p->parentItem()->inherits("QQuickOverlay")) return p;
    return nullptr;
}

bool related(const QQuickItem *a, const QQuickItem *b)
{
    return a->isAncestorOf(b) || b->isAncestorOf(a);
}

// Along the axes a scroller scrolls, its content runs on past its edges by design.
QString runsPast(const PaintedText &text)
{
    if (text.item->property("truncated").toBool()) return {};
    const QQuickItem *clip = clipper(text.item);
    const QRectF bounds
        = clip ? sceneRect(clip) : QRectF(QPointF(0, 0), QSizeF(text.item->window()->size()));
    const bool scrolls = clip && clip->inherits("QQuickFlickable");
    const bool acrossX = scrolls && real(clip, "contentWidth") > clip->width() + 0.5;
    const bool acrossY = scrolls && real(clip, "contentHeight") > clip->height() + 0.5;
    const QRectF &r = text.drawn;
    const bool pastX
        = !acrossX && (r.left() < bounds.left() - kTouch || r.right() > bounds.right() + kTouch);
    const bool pastY
        = !acrossY && (r.top() < bounds.top() - kTouch || r.bottom() > bounds.bottom() + kTouch);
    if (!pastX && !pastY) return {};
    const QString by = clip
        ? QString::fromLatin1(clip->metaObject()->className()) + u' ' + clip->objectName()
        : QStringLiteral("the window");
    return QStringLiteral("%1 runs past %2 (%3,%4 %5x%6)")
        .arg(describe(text), by.trimmed())
        .arg(bounds.x(), 0, 'f', 0)
        .arg(bounds.y(), 0, 'f', 0)
        .arg(bounds.width(), 0, 'f', 0)
        .arg(bounds.height(), 0, 'f', 0);
}

bool isShape(const QQuickItem *item)
{
    if (!item->inherits("QQuickRectangle") || real(item, "radius") < 4) return false;
    return item->property("color").value<QColor>().alpha() > 0 && item->width() >= 8
        && item->height() >= 8;
}

// A neighbour a text may not run under: an icon or small image, or a button.
bool isMark(const QQuickItem *item)
{
    if (item->inherits("QQuickAbstractButton")) return true;
    return item->inherits("QQuickImage") && item->width() <= 64 && item->height() <= 64;
}

// The items that show (visible, drawn, with an area) under `root`.
QList<QQuickItem *> shownItems(QQuickItem *root, bool (*kind)(const QQuickItem *))
{
    QList<QQuickItem *> items;
    collectItems(
        root,
        [kind](QQuickItem *item) {
            return item->isVisible() && kind(item) && shownOpacity(item) >= 0.01
                && item->width() > 0 && item->height() > 0;
        },
        items);
    return items;
}

} // namespace

QRectF shownPart(const QQuickItem *item, const QRectF &rect)
{
    QRectF shown = item->mapRectToScene(rect);
    for (const QQuickItem *p = item; p; p = p->parentItem())
        if (p->clip()) shown &= sceneRect(p);
    if (item->window()) shown &= QRectF(QPointF(0, 0), QSizeF(item->window()->size()));
    return shown;
}

QList<PaintedText> shownTexts(QQuickItem *root)
{
    QList<QQuickItem *> items;
    collectItems(
        root,
        [](QQuickItem *item) {
            return isText(item) && item->isVisible()
                && !item->property("text").toString().isEmpty();
        },
        items);
    QList<PaintedText> texts;
    for (QQuickItem *item : std::as_const(items)) {
        if (shownOpacity(item) < 0.01) continue;
        const QRectF local = laidOut(item);
        const QRectF shown = shownPart(item, local);
        if (shown.width() <= 0 || shown.height() <= 0) continue;
        texts.append(
            { item, item->property("text").toString(), item->mapRectToScene(local), shown });
    }
    return texts;
}

QStringList layoutFaults(QQuickItem *root)
{
    const QList<PaintedText> texts = shownTexts(root);
    QStringList faults;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const QRectF both = texts[i].shown & texts[j].shown;
            if (both.width() > kTouch && both.height() > kTouch
                && layerOf(texts[i].item) == layerOf(texts[j].item)
                && !related(texts[i].item, texts[j].item))
                faults.append(QStringLiteral("%1 is drawn over %2")
                                  .arg(describe(texts[i]), describe(texts[j])));
        }
        if (texts[i].item->inherits("QQuickText")) {
            const QString past = runsPast(texts[i]);
            if (!past.isEmpty()) faults.append(past);
        }
    }
    return faults;
}

QStringList placeFaults(QQuickItem *root)
{
    const QList<PaintedText> texts = shownTexts(root);
    const QList<QQuickItem *> shapes = shownItems(root, isShape);
    const QList<QQuickItem *> marks = shownItems(root, isMark);
    QStringList faults;
    for (const PaintedText &text : texts) {
        const QQuickItem *item = text.item;
        if (!item->inherits("QQuickText") || item->property("lineCount").toInt() != 1) continue;
        // An elided text keeps to its item; the item may still stand out of place.
        const qreal room = item->width() - real(item, "leftPadding") - real(item, "rightPadding");
        if (!item->property("truncated").toBool() && real(item, "contentWidth") > room + kTouch) {
            faults.append(QStringLiteral("%1 is drawn %2 px wide in %3 px")
                              .arg(describe(text))
                              .arg(real(item, "contentWidth"), 0, 'f', 0)
                              .arg(room, 0, 'f', 0));
            continue;
        }
        // The smallest rounded shape it starts on that belongs to what holds it (a card's or a
        // pill's face, not a page card scrolled under a bar), drawn beneath it.
        const QPointF start(text.shown.left() + 1, text.shown.center().y());
        const QQuickItem *shape = nullptr;
        for (const QQuickItem *candidate : shapes) {
            if (item->isAncestorOf(candidate)) continue;
            if (!candidate->isAncestorOf(item)
                && !(candidate->parentItem() && candidate->parentItem()->isAncestorOf(item)))
                continue;
            const QRectF r = sceneRect(candidate);
            if (!r.contains(start)) continue;
            if (!shape || r.width() * r.height() < shape->width() * shape->height())
                shape = candidate;
        }
        if (shape) {
            const QRectF r = sceneRect(shape);
            if (text.shown.left() < r.left() - kTouch || text.shown.right() > r.right() + kTouch)
                faults.append(QStringLiteral("%1 runs out of the shape it stands on (%2,%3 %4x%5)")
                                  .arg(describe(text))
                                  .arg(r.x(), 0, 'f', 0)
                                  .arg(r.y(), 0, 'f', 0)
                                  .arg(r.width(), 0, 'f', 0)
                                  .arg(r.height(), 0, 'f', 0));
        }
        for (const QQuickItem *mark : marks) {
            if (related(mark, item) || layerOf(mark) != layerOf(item)) continue;
            // A text on a shape laid over the mark, not around it (a count on its icon),
            // stands there by design.
            if (shape && !sceneRect(shape).contains(sceneRect(mark))
                && sceneRect(shape).intersects(sceneRect(mark)))
                continue;
            const QRectF both
                = text.shown & shownPart(mark, QRectF(0, 0, mark->width(), mark->height()));
            if (both.width() > kTouch && both.height() > kTouch)
                faults.append(QStringLiteral("%1 runs under %2 \"%3\"")
                                  .arg(describe(text),
                                      QString::fromLatin1(mark->metaObject()->className())
                                          .section(u'_', 0, 0),
                                      mark->objectName()));
        }
    }
    return faults;
}

} // namespace painted_text
