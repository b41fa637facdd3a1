// An organisation's administrators as its page lists them: name, initials and role.
#pragma once

#include "models_programme.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Rows are administrators keyed by their id, filled by the organisation page's refresh() through
// setRows().
class OrgAdminModel : public RecordModel<OrgAdminSummary>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the organisation page's state")

public:
    // The values start above Qt::UserRole to stay clear of Qt's built-in roles such as
    // Qt::DisplayRole: AdminIdRole is 257 and RoleRole is 260.
    enum Role { AdminIdRole = Qt::UserRole + 1, NameRole, InitialsRole, RoleRole };
    using RecordModel<OrgAdminSummary>::RecordModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const OrgAdminSummary &admin) const override { return admin.id; }
};
