// GradientBox: a rounded box filled with a two-colour linear gradient in any direction
// (Qt Quick's Rectangle only draws vertical or horizontal ones).
#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class GradientBox : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY appearanceChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY appearanceChanged)
    // True: from the top left corner to the bottom right one; false: from the centre of the
    // left edge to the centre of the right edge.
    Q_PROPERTY(bool diagonal READ diagonal WRITE setDiagonal NOTIFY appearanceChanged)
public:
    explicit GradientBox(QQuickItem *parent = nullptr);

    QColor startColor() const { return m_start; }
    void setStartColor(const QColor &color);
    QColor endColor() const { return m_end; }
    void setEndColor(const QColor &color);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    bool diagonal() const { return m_diagonal; }
    void setDiagonal(bool diagonal);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void appearanceChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void changed();

    QColor m_start = Qt::black;
    QColor m_end = Qt::black;
    double m_radius = 0;
    bool m_diagonal = true;
};
