/*
 * Answers role lookups from the rows that RecordModel keeps, where roleNames() ties the names used
 * in QML to the numbers data() switches on.
 */
#include "screen_state/metric_tile_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(MetricTileModel);

QHash<int, QByteArray> MetricTileModel::roleNames() const
{
    // The tile's key has no role: it serves row matching in RecordModel and is not offered to
    // delegates.
    return { { LabelRole, QByteArrayLiteral("label") }, { ValueRole, QByteArrayLiteral("value") },
        { IconRole, QByteArrayLiteral("iconName") }, { ToneRole, QByteArrayLiteral("toneName") },
        { CaptionRole, QByteArrayLiteral("caption") } };
}

QVariant MetricTileModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const MetricTileItem &tile = at(index.row());
    switch (role) {
    case LabelRole:
        return tile.label;
    case ValueRole:
        return tile.value;
    case IconRole:
        return tile.iconName;
    case ToneRole:
        return tile.toneName;
    case CaptionRole:
        return tile.caption;
    default:
        return {};
    }
}
