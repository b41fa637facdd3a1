// SoftShadow: a card's soft shadows as one item, drawn from one small picture per look that
// every card of the window shares.
#include "components/soft_shadow.h"

#include "components/shadow_patch.h"

#include <QHash>
#include <QMutex>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <cmath>
#include <memory>

namespace {

// A picture and its texture in one window, held by the nodes that draw it: the last node
// to go (on the render thread, as a texture must) takes the texture with it.
struct ShadowTexture
{
    ShadowPatch patch;
    std::unique_ptr<QSGTexture> texture;
};

// The pictures drawn so far and each window's textures of them. Windows draw on their own
// render threads.
struct ShadowStore
{
    QMutex mutex;
    QHash<QString, ShadowPatch> patches;
    QHash<QPair<const QQuickWindow *, QString>, std::weak_ptr<ShadowTexture>> textures;
};

ShadowStore &store()
{
    static ShadowStore instance;
    return instance;
}

std::shared_ptr<ShadowTexture> shadowTexture(
    QQuickWindow *window, const QList<CardShadow> &shadows, double radius, double dpr, QSizeF exact)
{
    ShadowStore &s = store();
    const QString key = shadowPatchKey(shadows, radius, dpr, exact);
    QMutexLocker lock(&s.mutex);
    const QPair<const QQuickWindow *, QString> windowKey(window, key);
    if (auto shared = s.textures.value(windowKey).lock()) return shared;
    // Pictures for one small card each are not kept: there may be many sizes.
    auto found = s.patches.constFind(key);
    const ShadowPatch patch
        = found != s.patches.cend() ? *found : drawShadowPatch(shadows, radius, dpr, exact);
    if (exact.isEmpty()) s.patches.insert(key, patch);
    auto shared = std::make_shared<ShadowTexture>();
    shared->patch = patch;
    shared->texture.reset(window->createTextureFromImage(patch.image));
    shared->texture->setFiltering(QSGTexture::Linear);
    // Textures of windows gone, or no longer drawn, are forgotten.
    s.textures.removeIf([](const auto &entry) { return entry.value().expired(); });
    s.textures.insert(windowKey, shared);
    return shared;
}

class ShadowNode : public QSGNode
{
public:
    std::shared_ptr<ShadowTexture> texture;
};

// One of the picture's parts drawn at `target`; `source` is in the picture's logical pixels.
void addPart(
    QQuickWindow *window, ShadowNode *node, const QRectF &target, const QRectF &source, double dpr)
{
    QSGImageNode *part = window->createImageNode();
    part->setOwnsTexture(false);
    part->setTexture(node->texture->texture.get());
    part->setFiltering(QSGTexture::Linear);
    part->setRect(target);
    part->setSourceRect(QRectF(source.topLeft() * dpr, source.size() * dpr));
    node->appendChildNode(part);
}

} // namespace

SoftShadow::SoftShadow(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

QVariantList SoftShadow::shadows() const
{
    QVariantList list;
    for (const CardShadow &shadow : m_shadows)
        list.append(QVariant::fromValue(shadow));
    return list;
}

void SoftShadow::setShadows(const QVariantList &shadows)
{
    QList<CardShadow> list;
    for (const QVariant &shadow : shadows)
        list.append(shadow.value<CardShadow>());
    if (list == m_shadows) return;
    m_shadows = list;
    changed();
}

void SoftShadow::setRadius(double radius)
{
    if (radius == m_radius) return;
    m_radius = radius;
    changed();
}

void SoftShadow::setFilled(bool filled)
{
    if (filled == m_filled) return;
    m_filled = filled;
    changed();
}

void SoftShadow::changed()
{
    update();
    Q_EMIT appearanceChanged();
}

void SoftShadow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

bool SoftShadow::drawsNothing() const
{
    return m_shadows.isEmpty() || width() <= 0 || height() <= 0;
}

QSizeF SoftShadow::exactSize() const
{
    const QSizeF smallest = smallestStretchedCard(m_shadows, m_radius);
    return width() < smallest.width() || height() < smallest.height()
        ? QSizeF(std::ceil(width()), std::ceil(height()))
        : QSizeF();
}

QString SoftShadow::patchKey(double dpr) const
{
    return shadowPatchKey(m_shadows, m_radius, dpr, exactSize());
}

ShadowPatch SoftShadow::patch(double dpr) const
{
    return drawShadowPatch(m_shadows, m_radius, dpr, exactSize());
}

QList<ShadowPiece> SoftShadow::pieces(const ShadowPatch &patch) const
{
    const double w = width();
    const double h = height();
    const bool exact = !exactSize().isEmpty();

    // The picture's columns and rows: past the card, its corner, the stretching middle, its
    // other corner, past the card; and where each lands around this card.
    const QMargins &reach = patch.reach;
    const double sx[4]
        = { 0, reach.left() + patch.insetX, reach.left() + patch.card.width() - patch.insetX,
              reach.left() + patch.card.width() + reach.right() };
    const double sy[4]
        = { 0, reach.top() + patch.insetY, reach.top() + patch.card.height() - patch.insetY,
              reach.top() + patch.card.height() + reach.bottom() };
    const double ix = exact ? w / 2 : patch.insetX;
    const double iy = exact ? h / 2 : patch.insetY;
    const double tx[4] = { -double(reach.left()), ix, w - ix, w + reach.right() };
    const double ty[4] = { -double(reach.top()), iy, h - iy, h + reach.bottom() };
    const auto span = [](const double *at, int i) { return std::pair(at[i], at[i + 1]); };

    QList<ShadowPiece> out;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            auto [sl, sr] = span(sx, column);
            auto [st, sb] = span(sy, row);
            auto [tl, tr] = span(tx, column);
            auto [tt, tb] = span(ty, row);
            const bool corner = row != 1 && column != 1;
            if (!m_filled && !corner) {
                // Beside an opaque card only what lies past its edge shows (and a pixel under
                // it, for the card's smoothed edge); nothing of the middle does.
                if (row == 1 && column == 1) continue;
                const int edge = row == 1 ? (column == 0 ? 0 : 2) : (row == 0 ? 1 : 3);
                if (!patch.edgeShows[edge]) continue;
                if (column == 0) sr = sl + reach.left() + 1, tr = tl + reach.left() + 1;
                if (column == 2) sl = sr - reach.right() - 1, tl = tr - reach.right() - 1;
                if (row == 0) sb = st + reach.top() + 1, tb = tt + reach.top() + 1;
                if (row == 2) st = sb - reach.bottom() - 1, tt = tb - reach.bottom() - 1;
            }
            const QRectF target(QPointF(tl, tt), QPointF(tr, tb));
            const QRectF source(QPointF(sl, st), QPointF(sr, sb));
            if (target.width() <= 0 || target.height() <= 0 || source.width() <= 0
                || source.height() <= 0)
                continue;
            out.append({ target, source });
        }
    }
    return out;
}

QSGNode *SoftShadow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (drawsNothing()) {
        delete old;
        return nullptr;
    }
    auto *node = old ? static_cast<ShadowNode *>(old) : new ShadowNode;
    while (QSGNode *part = node->firstChild()) {
        node->removeChildNode(part);
        delete part;
    }

    QQuickWindow *win = window();
    const double dpr = win->effectiveDevicePixelRatio();
    node->texture = shadowTexture(win, m_shadows, m_radius, dpr, exactSize());
    for (const ShadowPiece &piece : pieces(node->texture->patch))
        addPart(win, node, piece.target, piece.source, dpr);
    return node;
}
