/*
 * Lets the rail and the bottom bar read the destinations by role name, with roleNames() and data()
 * covering the same four roles.
 */
#include "shell/nav_destination_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(NavDestinationModel);

QHash<int, QByteArray> NavDestinationModel::roleNames() const
{
    return { { PathRole, QByteArrayLiteral("path") }, { LabelRole, QByteArrayLiteral("label") },
        { IconNameRole, QByteArrayLiteral("iconName") },
        { SelectedIconNameRole, QByteArrayLiteral("selectedIconName") } };
}

QVariant NavDestinationModel::data(const QModelIndex &index, int role) const
{
    // Keeps at() within the list: with 4 destinations, row 4 gets an invalid QVariant, as an
    // unknown role does.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const NavDestination &destination = at(index.row());
    switch (role) {
    case PathRole:
        return destination.path;
    case LabelRole:
        return destination.label;
    case IconNameRole:
        return destination.icon;
    case SelectedIconNameRole:
        return destination.selectedIcon;
    default:
        return {};
    }
}
