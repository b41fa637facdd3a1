// SoftShadow: a card's soft shadows as one item, drawn from one small picture per look that
// every card of the window shares. Beside an opaque card only the part past its edges (and
// its rounded corners) is drawn, so the card's face is not blended over twice.
#pragma once

#include "components/shadow_patch.h"
#include "theme/tone_pair.h"

#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One part of the shadow picture as a SoftShadow draws it: `source` in the picture's logical
// pixels, stretched over `target` in the item's.
struct ShadowPiece
{
    QRectF target;
    QRectF source;
};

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

    // Whether it draws nothing: no shadows, or no size.
    bool drawsNothing() const;
    // The key and picture it draws from at the ratio, and the parts of that picture it draws.
    QString patchKey(double dpr) const;
    ShadowPatch patch(double dpr) const;
    QList<ShadowPiece> pieces(const ShadowPatch &patch) const;

Q_SIGNALS:
    void appearanceChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void changed();
    // The card size its picture is drawn around when it is too small to stretch the common
    // one; empty otherwise.
    QSizeF exactSize() const;

    QList<CardShadow> m_shadows;
    double m_radius = 0;
    bool m_filled = false;
};
