// A destination of the shell, and the destinations as a list the rail and the bottom bar
// show, known by their paths.
#pragma once

#include "screen_state/record_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct NavDestination
{
    QString path;
    QString label;
    QString icon; // outlined form, shown when not selected
    QString selectedIcon; // filled form

    bool operator==(const NavDestination &other) const = default;
};

class NavDestinationModel : public RecordModel<NavDestination>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the shell")

public:
    enum Role { PathRole = Qt::UserRole + 1, LabelRole, IconNameRole, SelectedIconNameRole };

    using RecordModel::RecordModel;

    // "path", "label", "iconName" (outlined) and "selectedIconName" (filled).
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const NavDestination &destination) const override { return destination.path; }
};
