// The headline tiles of a dashboard: a label, a count, an icon, an optional tone, where a tap
// leads and an optional footer.
#pragma once

#include "screen_state/record_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct KpiTile
{
    QString key;
    QString label;
    qint64 value = 0;
    QString iconName;
    // An AppPalette tone's name, or "" for the card's usual colours.
    QString toneName;
    // Where a tap goes, or "" when the tile does not lead anywhere.
    QString target;
    QString footer;
};

class KpiTileModel : public RecordModel<KpiTile>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by a screen's state")

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        LabelRole,
        ValueTextRole,
        IconNameRole,
        ToneNameRole,
        TappableRole,
        FooterRole,
    };

    using RecordModel<KpiTile>::RecordModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const KpiTile &tile) const override { return tile.key; }
};
