/*
 * Serves organisations to the list's cards by role, most of them straight from the record, with
 * the initials and the spoken label built from the name on each read.
 */
#include "screens/admin/organisation_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(OrganisationModel);

QVariant OrganisationModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const Organisation &org = m_rows.at(index.row());
    switch (role) {
    case OrgIdRole:
        return org.id;
    case NameRole:
        return org.name;
    case ContactEmailRole:
        return org.contactEmail;
    case SlugRole:
        return org.slug;
    case InitialsRole:
        return initialsOf(org.name);
    case AccessibleLabelRole:
        // The label tells a screen reader what pressing the card does: "North Hub" is read as
        // "North Hub, open organisation".
        return org.name + QStringLiteral(", open organisation");
    default:
        return {};
    }
}

QHash<int, QByteArray> OrganisationModel::roleNames() const
{
    return { { OrgIdRole, "orgId" }, { NameRole, "name" }, { ContactEmailRole, "contactEmail" },
        { SlugRole, "slug" }, { InitialsRole, "initials" },
        { AccessibleLabelRole, "accessibleLabel" } };
}
