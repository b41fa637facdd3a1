// The page layout's arithmetic for QML (the singleton `PageLayout`), and `TileWidth`, the
// width of the card-grid tile an item sits in.
#include "components/page_layout.h"

#include "theme/window_class.h"

#include <QtQml/qqml.h>

void TileWidthAttached::setWidth(double width)
{
    if (width == m_width) return; // NaN never equals itself, so it always notifies
    m_width = width;
    // Both width and inGrid notify through this signal, so the new value must be stored first.
    Q_EMIT widthChanged();
}

TileWidthAttached *TileWidth::qmlAttachedProperties(QObject *object)
{
    // Parented to the item, so it is destroyed along with it.
    return new TileWidthAttached(object);
}

double PageLayout::sidePanelWidth(double contentWidth) const
{
    // Without the leading :: this method would call itself without end, and so would the two grid
    // methods below.
    return ::sidePanelWidth(contentWidth);
}

int PageLayout::cardGridColumns(
    double availableWidth, double minTileWidth, int maxColumns, double gap) const
{
    return ::cardGridColumns(availableWidth, minTileWidth, maxColumns, gap);
}

double PageLayout::cardGridTileWidth(double availableWidth, int columns, double gap) const
{
    return ::cardGridTileWidth(availableWidth, columns, gap);
}

bool PageLayout::twoColumns(
    bool hasSideItems, const QString &windowClass, double availableWidth, double pagePadding) const
{
    // A class name that does not parse counts as expanded, so it does not by itself rule out two
    // columns.
    const auto cls = tryParseEnum<WindowClass>(windowClass).value_or(WindowClass::expanded);
    return paneLayoutTwoColumns(hasSideItems, cls, availableWidth, pagePadding);
}

void PageLayout::setTileWidth(QObject *item, double width) const
{
    if (!item) return;
    // Passing true creates the attached object if the item has none yet.
    auto *attached
        = qobject_cast<TileWidthAttached *>(qmlAttachedPropertiesObject<TileWidth>(item, true));
    if (attached) attached->setWidth(width);
}

double PageLayout::tileWidthOf(QObject *item) const
{
    if (!item) return std::numeric_limits<double>::quiet_NaN();
    // Passing false creates nothing: an item without an attached object reads as NaN, as a null
    // one does.
    auto *attached
        = qobject_cast<TileWidthAttached *>(qmlAttachedPropertiesObject<TileWidth>(item, false));
    return attached ? attached->width() : std::numeric_limits<double>::quiet_NaN();
}
