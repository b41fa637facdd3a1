// GradientBox: a rounded box filled with a two-colour linear gradient in any direction
// (Qt Quick's Rectangle only draws vertical or horizontal ones).
#include "components/gradient_box.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

GradientBox::GradientBox(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void GradientBox::setStartColor(const QColor &color)
{
    if (color == m_start) return;
    m_start = color;
    changed();
}

void GradientBox::setEndColor(const QColor &color)
{
    if (color == m_end) return;
    m_end = color;
    changed();
}

void GradientBox::setRadius(double radius)
{
    if (radius == m_radius) return;
    m_radius = radius;
    changed();
}

void GradientBox::setDiagonal(bool diagonal)
{
    if (diagonal == m_diagonal) return;
    m_diagonal = diagonal;
    changed();
}

// The setters call this only when the value really differs, so a binding that writes the same
// value again costs no repaint. One signal serves all four properties.
void GradientBox::changed()
{
    update();
    Q_EMIT appearanceChanged();
}

void GradientBox::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A move alone keeps what was painted; a new size shifts the gradient's end points and the
    // radius limit, so it needs a repaint.
    if (newGeometry.size() != oldGeometry.size()) update();
}

void GradientBox::paint(QPainter *painter)
{
    const QRectF box(0, 0, width(), height());
    if (box.isEmpty()) return;
    // In a 200 by 100 box the diagonal runs from (0, 0) to (200, 100), the other direction from
    // (0, 50) to (200, 50).
    const QPointF from = m_diagonal ? box.topLeft() : QPointF(box.left(), box.center().y());
    const QPointF to = m_diagonal ? box.bottomRight() : QPointF(box.right(), box.center().y());
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, m_start);
    gradient.setColorAt(1, m_end);
    // The early return for an empty box keeps the upper limit above zero, as clamp needs. A radius
    // of 80 in a 200 by 100 box becomes 50.
    const double r = std::clamp(m_radius, 0.0, std::min(box.width(), box.height()) / 2);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawRoundedRect(box, r, r);
}
