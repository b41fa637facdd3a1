/*
 * Turns each OrgAdminSummary into the values a QML delegate reads by role, with the initials
 * derived from the name and the role enum given as text.
 */
#include "screens/admin/org_admin_model.h"

#include "enum_table.h"
#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(OrgAdminModel);

QVariant OrgAdminModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const OrgAdminSummary &admin = m_rows.at(index.row());
    switch (role) {
    case AdminIdRole:
        return admin.id;
    case NameRole:
        return admin.name;
    case InitialsRole:
        return initialsOf(admin.name);
    case RoleRole:
        return enumName(admin.role);
    default:
        return {};
    }
}

QHash<int, QByteArray> OrgAdminModel::roleNames() const
{
    // Each role named here has a case in data(); one named without a case would read as undefined
    // in QML.
    return { { AdminIdRole, "adminId" }, { NameRole, "name" }, { InitialsRole, "initials" },
        { RoleRole, "role" } };
}
