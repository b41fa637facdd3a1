// SoftShadow: a card's soft shadows as one item, drawn from one small picture per look that
// every card of the window shares. Beside an opaque card only the part past its edges (and
// its rounded corners) is drawn, so the card's face is not blended over twice.
#pragma once

#include "theme/tone_pair.h"

#include <QList>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class SoftShadow : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The palette's card shadows (a list of cardShadow): none draws nothing.
    Q_PROPERTY(QVariantList shadows READ shadows WRITE setShadows NOTIFY appearanceChanged)
    // The card's corner radius.
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY appearanceChanged)
    // The card lets what is beneath it show through: the shadows are drawn under it too.
    Q_PROPERTY(bool filled READ filled WRITE setFilled NOTIFY appearanceChanged)
public:
    explicit SoftShadow(QQuickItem *parent = nullptr);

    QVariantList shadows() const;
    void setShadows(const QVariantList &shadows);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    bool filled() const { return m_filled; }
    void setFilled(bool filled);

Q_SIGNALS:
    void appearanceChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void changed();

    QList<CardShadow> m_shadows;
    double m_radius = 0;
    bool m_filled = false;
};
