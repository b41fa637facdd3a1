// The page layout's arithmetic for QML (the singleton `PageLayout`), and `TileWidth`, the
// width of the card-grid tile an item sits in.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <cmath>
#include <limits>

class QQuickItem;
class Theme;

// What an item reads as `TileWidth.width`: the width of the grid tile it sits in, NaN outside
// a CardGrid (`TileWidth.inGrid` false).
class TileWidthAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double width READ width NOTIFY widthChanged)
    Q_PROPERTY(bool inGrid READ inGrid NOTIFY widthChanged)
public:
    using QObject::QObject;
    double width() const { return m_width; }
    bool inGrid() const { return !std::isnan(m_width); }
    // A width that is not a number always counts as a change.
    void setWidth(double width);

Q_SIGNALS:
    void widthChanged();

private:
    double m_width = std::numeric_limits<double>::quiet_NaN();
};

class TileWidth : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TileWidth is an attached property.")
    QML_ATTACHED(TileWidthAttached)
public:
    static TileWidthAttached *qmlAttachedProperties(QObject *object);
};

class PageLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE double sidePanelWidth(double contentWidth) const;
    Q_INVOKABLE int cardGridColumns(
        double availableWidth, double minTileWidth, int maxColumns, double gap) const;
    Q_INVOKABLE double cardGridTileWidth(double availableWidth, int columns, double gap) const;
    // Two columns only on expanded windows whose content is at least 820 wide.
    Q_INVOKABLE bool twoColumns(bool hasSideItems, const QString &windowClass,
        double availableWidth, double pagePadding) const;
    // Tells an item the width of the tile it sits in (NaN: it left the grid).
    Q_INVOKABLE void setTileWidth(QObject *item, double width) const;
    // The width a grid tile told the item, NaN outside a grid.
    Q_INVOKABLE double tileWidthOf(QObject *item) const;
};
