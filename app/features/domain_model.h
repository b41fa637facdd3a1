// Interest areas as QML lists them: each area's id and name, whether it is among the chosen
// ones (for the chooser's chips), and the day it was added and its remove button's tooltip
// (for the administrator's list).
#pragma once

#include "models_core.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class DomainModel : public RecordModel<Domain>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by a state")

public:
    enum Role {
        DomainIdRole = Qt::UserRole + 1,
        NameRole,
        IsSelectedRole,
        // "Added 6 Jan 2026" in SAST; empty for an area without a creation time.
        AddedTextRole,
        // "Remove <name>".
        RemoveTipRole,
    };

    using RecordModel<Domain>::RecordModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QStringList selectedIds() const { return m_selectedIds; }
    void setSelectedIds(const QStringList &ids);

protected:
    QString keyOf(const Domain &domain) const override { return domain.id; }

private:
    QStringList m_selectedIds;
};
