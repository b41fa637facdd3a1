// The organisations as their list shows them: name, contact, slug, initials and the card's spoken
// label.
#pragma once

#include "models_programme.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class OrganisationModel : public RecordModel<Organisation>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the organisations page's state")

public:
    enum Role {
        OrgIdRole = Qt::UserRole + 1,
        NameRole,
        ContactEmailRole,
        SlugRole,
        InitialsRole,
        AccessibleLabelRole,
    };
    using RecordModel<Organisation>::RecordModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const Organisation &org) const override { return org.id; }
};
