/*
 * Turns each Domain into what a list row shows: its id and name as stored, and an added date and
 * tooltip put together on each request.
 */
#include "screens/admin/admin_domain_model.h"

#include "format/formatters.h"

QVariant AdminDomainModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const Domain &domain = m_rows.at(index.row());
    switch (role) {
    case DomainIdRole:
        return domain.id;
    case NameRole:
        return domain.name;
    case AddedTextRole:
        return addedText(domain);
    case RemoveTipRole:
        return QStringLiteral("Remove ") + domain.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> AdminDomainModel::roleNames() const
{
    // A role missing from this table could not be bound by name in a delegate, even if data()
    // handled it.
    return { { DomainIdRole, "domainId" }, { NameRole, "name" }, { AddedTextRole, "addedText" },
        { RemoveTipRole, "removeTip" } };
}

QString AdminDomainModel::addedText(const Domain &domain)
{
    if (!domain.createdAt) return {};
    return QStringLiteral("Added ") + Sast::dateWithYear(*domain.createdAt);
}
