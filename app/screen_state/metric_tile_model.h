// The figures of an analytics page as MetricTiles show them: one row per tile, each known by
// a key of its own so that a changed label keeps its tile.
#pragma once

#include "screen_state/record_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct MetricTileItem
{
    QString key;
    QString label;
    QString value;
    QString iconName;
    QString toneName; // "warning", "success", ... or "" for the card's usual colours
    QString caption; // "" for none
};

class MetricTileModel : public RecordModel<MetricTileItem>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by a screen's state")

public:
    enum Role { LabelRole = Qt::UserRole + 1, ValueRole, IconRole, ToneRole, CaptionRole };

    using RecordModel::RecordModel;

    // "label", "value", "iconName", "toneName", "caption".
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const MetricTileItem &tile) const override { return tile.key; }
};
