// The sessions list's filters as lists QML shows: the compact row's chips and the rows of the
// "At a glance" panel, one per status, each known by its status.
#pragma once

#include "screen_state/record_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A chip of the compact row.
struct StatusChip
{
    QString status; // the declared name, or "" for "All"
    QString text; // "Pending  2"
    bool selected = false;
};

class StatusChipModel : public RecordModel<StatusChip>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the sessions list")

public:
    enum Role { StatusRole = Qt::UserRole + 1, TextRole, SelectedRole };

    using RecordModel::RecordModel;

    // "status", "text", "selected".
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    // "All" keeps the empty key.
    QString keyOf(const StatusChip &chip) const override { return chip.status; }
};

// A status with its count, in the side panel.
struct StatusCount
{
    QString status; // the declared name
    QString label;
    QString icon;
    int count = 0;
    bool selected = false;
};

class StatusCountModel : public RecordModel<StatusCount>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the sessions list")

public:
    enum Role { StatusRole = Qt::UserRole + 1, LabelRole, IconRole, CountRole, SelectedRole };

    using RecordModel::RecordModel;

    // "status", "label", "iconName", "count", "selected".
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const StatusCount &row) const override { return row.status; }
};
