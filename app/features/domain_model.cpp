#include "features/domain_model.h"

QVariant DomainModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const Domain &domain = m_rows.at(index.row());
    switch (role) {
    case DomainIdRole:
        return domain.id;
    case NameRole:
        return domain.name;
    case IsSelectedRole:
        return m_selectedIds.contains(domain.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> DomainModel::roleNames() const
{
    return { { DomainIdRole, "domainId" }, { NameRole, "name" }, { IsSelectedRole, "isSelected" } };
}

void DomainModel::setSelectedIds(const QStringList &ids)
{
    if (ids == m_selectedIds) return;
    m_selectedIds = ids;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { IsSelectedRole });
}
