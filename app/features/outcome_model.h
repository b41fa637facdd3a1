// A programme's outcomes as the list shows them: each row's texts and which of its buttons
// can act.
#pragma once

#include "screen_state/record_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

struct OutcomeRow
{
    QString id;
    QString title;
    QString description; // empty when there is none
    bool archived = false;
    // Active rows only: the move, edit and archive buttons; archived rows only: restore.
    bool upEnabled = false;
    bool downEnabled = false;
    bool editEnabled = false;
    bool archiveEnabled = false;
    bool restoreEnabled = false;
    QString upTooltip;
    QString downTooltip;
    QString editTooltip;
    QString archiveTooltip;
    QString restoreTooltip;
};

class OutcomeModel : public RecordModel<OutcomeRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the outcomes section")

public:
    enum Role {
        OutcomeIdRole = Qt::UserRole + 1,
        TitleRole,
        DescriptionRole,
        ArchivedRole,
        UpEnabledRole,
        DownEnabledRole,
        EditEnabledRole,
        ArchiveEnabledRole,
        RestoreEnabledRole,
        UpTooltipRole,
        DownTooltipRole,
        EditTooltipRole,
        ArchiveTooltipRole,
        RestoreTooltipRole,
    };

    using RecordModel::RecordModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const OutcomeRow &row) const override { return row.id; }
};
