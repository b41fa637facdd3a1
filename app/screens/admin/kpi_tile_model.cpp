/*
 * Feeds dashboard tiles to QML: data() finds the row's tile and returns the field for the
 * requested role, turning the count into text and the tap target into a yes-or-no flag, under the
 * names from roleNames().
 */
#include "screens/admin/kpi_tile_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(KpiTileModel);

QVariant KpiTileModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const KpiTile &tile = m_rows.at(index.row());
    switch (role) {
    case KeyRole:
        return tile.key;
    case LabelRole:
        return tile.label;
    case ValueTextRole:
        return QString::number(tile.value);
    case IconNameRole:
        return tile.iconName;
    case ToneNameRole:
        return tile.toneName;
    case TappableRole:
        // A delegate learns whether a tap leads somewhere, not where: the target itself has no
        // role here.
        return !tile.target.isEmpty();
    case FooterRole:
        return tile.footer;
    default:
        return {};
    }
}

QHash<int, QByteArray> KpiTileModel::roleNames() const
{
    return {
        { KeyRole, "key" },
        { LabelRole, "label" },
        { ValueTextRole, "valueText" },
        { IconNameRole, "iconName" },
        { ToneNameRole, "toneName" },
        { TappableRole, "tappable" },
        { FooterRole, "footer" },
    };
}
