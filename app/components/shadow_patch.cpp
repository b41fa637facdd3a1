// A card's soft shadows drawn once as a small picture that stretches around a card of any
// size: the corners keep their size and the middle of each edge stretches.
#include "components/shadow_patch.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// The middle of the common picture, which stretches along a card's edges.
constexpr double kStretch = 2;

// One widening outline of a shadow: around the card, offset by the shadow and grown by a
// third of its blur per step (half as much downwards), fading with each step.
struct Outline
{
    QRectF rect;
    double radius = 0;
    double opacity = 1;
};

QList<Outline> outlinesAround(const QList<CardShadow> &shadows, QSizeF card, double radius)
{
    QList<Outline> outlines;
    for (const CardShadow &shadow : shadows) {
        for (int step = 1; step <= 3; ++step) {
            const double spread = shadow.blur * step / 3;
            outlines.append({ QRectF(shadow.dx - spread / 2, shadow.dy - spread / 4,
                                  card.width() + spread, card.height() + spread / 2),
                radius + spread / 2, 0.6 / step });
        }
    }
    return outlines;
}

QMargins reachOf(const QList<Outline> &outlines, QSizeF card)
{
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const Outline &o : outlines) {
        left = std::max(left, -o.rect.left());
        top = std::max(top, -o.rect.top());
        right = std::max(right, o.rect.right() - card.width());
        bottom = std::max(bottom, o.rect.bottom() - card.height());
    }
    // A pixel more for the smoothed outer edge.
    return QMargins(int(std::ceil(left)) + 1, int(std::ceil(top)) + 1, int(std::ceil(right)) + 1,
        int(std::ceil(bottom)) + 1);
}

// How far in from the card's edges any outline's rounded corner (or the card's own) reaches,
// and a pixel more for its smoothed edge.
double insetOf(const QList<CardShadow> &shadows, double radius)
{
    double inset = radius;
    const QSizeF card(1000, 1000);
    for (const Outline &o : outlinesAround(shadows, card, radius)) {
        inset = std::max({ inset, o.rect.left() + o.radius, o.rect.top() + o.radius,
            card.width() - (o.rect.right() - o.radius),
            card.height() - (o.rect.bottom() - o.radius) });
    }
    return std::ceil(inset) + 1;
}

} // namespace

QSizeF smallestStretchedCard(const QList<CardShadow> &shadows, double radius)
{
    const double side = 2 * insetOf(shadows, radius) + kStretch;
    return QSizeF(side, side);
}

QString shadowPatchKey(const QList<CardShadow> &shadows, double radius, double dpr, QSizeF exact)
{
    QString key
        = QStringLiteral("%1 %2 %3x%4").arg(radius).arg(dpr).arg(exact.width()).arg(exact.height());
    for (const CardShadow &shadow : shadows)
        key += QStringLiteral(" %1,%2,%3,%4")
                   .arg(shadow.color.name(QColor::HexArgb))
                   .arg(shadow.dx)
                   .arg(shadow.dy)
                   .arg(shadow.blur);
    return key;
}

ShadowPatch drawShadowPatch(
    const QList<CardShadow> &shadows, double radius, double dpr, QSizeF exact)
{
    ShadowPatch patch;
    const double inset = insetOf(shadows, radius);
    patch.card = exact.isEmpty() ? smallestStretchedCard(shadows, radius) : exact;
    patch.insetX = exact.isEmpty() ? inset : exact.width() / 2;
    patch.insetY = exact.isEmpty() ? inset : exact.height() / 2;
    const QList<Outline> outlines = outlinesAround(shadows, patch.card, radius);
    patch.reach = reachOf(outlines, patch.card);

    const QSizeF size(patch.reach.left() + patch.card.width() + patch.reach.right(),
        patch.reach.top() + patch.card.height() + patch.reach.bottom());
    // Drawn at 16 bits a channel: the outlines are faint, and eight bits would lose a
    // good part of each to rounding as they are laid one over another.
    patch.image = QImage((size * dpr).toSize(), QImage::Format_RGBA64_Premultiplied);
    patch.image.setDevicePixelRatio(dpr);
    patch.image.fill(Qt::transparent);
    QPainter painter(&patch.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.translate(patch.reach.left(), patch.reach.top());
    qsizetype index = 0;
    for (const Outline &o : outlines) {
        painter.setOpacity(o.opacity);
        painter.setBrush(shadows.at(index++ / 3).color);
        // Clamped to half the shorter side, as a rounded rectangle's corners are.
        const double r = std::min({ o.radius, o.rect.width() / 2, o.rect.height() / 2 });
        painter.drawRoundedRect(o.rect, r, r);
    }
    painter.end();
    patch.image.convertTo(QImage::Format_ARGB32_Premultiplied);

    // What shows past each edge in the stretching middle of the edge, beside an opaque card.
    const QRect middle = QRectF(patch.reach.left() + patch.insetX, patch.reach.top() + patch.insetY,
        std::max(1.0, patch.card.width() - 2 * patch.insetX),
        std::max(1.0, patch.card.height() - 2 * patch.insetY))
                             .toRect();
    const auto shows = [&](QRect logical) {
        const QRect area = QRectF(QRectF(logical).topLeft() * dpr, QRectF(logical).size() * dpr)
                               .toAlignedRect()
                               .intersected(patch.image.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qAlpha(patch.image.pixel(x, y)) > 0) return true;
        return false;
    };
    const int cardRight = patch.reach.left() + int(std::ceil(patch.card.width()));
    const int cardBottom = patch.reach.top() + int(std::ceil(patch.card.height()));
    patch.edgeShows[0] = shows(QRect(0, middle.top(), patch.reach.left(), middle.height()));
    patch.edgeShows[1] = shows(QRect(middle.left(), 0, middle.width(), patch.reach.top()));
    patch.edgeShows[2]
        = shows(QRect(cardRight, middle.top(), patch.reach.right(), middle.height()));
    patch.edgeShows[3]
        = shows(QRect(middle.left(), cardBottom, middle.width(), patch.reach.bottom()));
    return patch;
}
