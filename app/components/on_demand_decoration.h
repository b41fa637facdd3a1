// OnDemandDecoration: what a control declares for a part that shows only now and then (its
// focus ring, its state layer, its tooltip). It is no item itself, so it costs the page no
// item while it shows nothing: the first time `needed` turns true it makes its part, an
// instance of the type `shapeType` of the Tandrel module, and keeps it from then on. An item
// part goes into the item the decoration is declared in, at the place the decoration holds
// among that item's children, so it draws over and under what it did when it was declared
// as an item; a popup part takes that item as its parent.
//
// The part reads everything it shows from the decoration, given to it as `decoration`, so a
// control sets the decoration's properties as it would set the part's: the decoration offers
// an item's `parent`, `anchors.fill` (its parent unless set; `undefined` for none),
// `anchors.centerIn`, `width` and `height` for the part to follow.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;

// Where the part is anchored, set with the same words as an item's anchors.
class DecorationAnchors : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem *fill READ fill WRITE setFill RESET clearFill NOTIFY fillChanged)
    Q_PROPERTY(QQuickItem *centerIn READ centerIn WRITE setCenterIn NOTIFY centerInChanged)
    QML_ANONYMOUS

public:
    explicit DecorationAnchors(QQuickItem *host, QObject *parent);

    QQuickItem *fill() const { return m_fillSet ? m_fill.data() : m_host.data(); }
    void setFill(QQuickItem *fill);
    void clearFill();
    QQuickItem *centerIn() const { return m_centerIn; }
    void setCenterIn(QQuickItem *centerIn);

Q_SIGNALS:
    void fillChanged();
    void centerInChanged();

private:
    QPointer<QQuickItem> m_host;
    QPointer<QQuickItem> m_fill;
    QPointer<QQuickItem> m_centerIn;
    bool m_fillSet = false;
};

class OnDemandDecoration : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QQuickItem *parent READ parentItem CONSTANT)
    Q_PROPERTY(DecorationAnchors *anchors READ anchors CONSTANT)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(qreal height READ height WRITE setHeight NOTIFY heightChanged)
    Q_PROPERTY(QString shapeType READ shapeType WRITE setShapeType NOTIFY shapeTypeChanged)
    Q_PROPERTY(bool needed READ isNeeded WRITE setNeeded NOTIFY neededChanged)
    Q_PROPERTY(QObject *shape READ shape NOTIFY shapeChanged)
    QML_ELEMENT

public:
    explicit OnDemandDecoration(QObject *parent = nullptr);
    ~OnDemandDecoration() override;

    // The item it is declared in.
    QQuickItem *parentItem() const { return qobject_cast<QQuickItem *>(QObject::parent()); }
    DecorationAnchors *anchors();
    qreal width() const { return m_width; }
    void setWidth(qreal width);
    qreal height() const { return m_height; }
    void setHeight(qreal height);
    QString shapeType() const { return m_shapeType; }
    void setShapeType(const QString &shapeType);
    bool isNeeded() const { return m_needed; }
    void setNeeded(bool needed);
    // The part, null until it was first needed.
    QObject *shape() const { return m_shape; }

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void widthChanged();
    void heightChanged();
    void shapeTypeChanged();
    void neededChanged();
    void shapeChanged();

private:
    void make();
    void placeAmongSiblings(QQuickItem *item) const;

    DecorationAnchors *m_anchors = nullptr;
    QPointer<QObject> m_shape;
    QString m_shapeType;
    qreal m_width = 0;
    qreal m_height = 0;
    bool m_needed = false;
    bool m_complete = false;
};
