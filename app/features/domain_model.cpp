/*
 * Answers a view's requests for rows of interest areas, making the "Added" and "Remove" texts from
 * the stored records on each read. The selection is kept apart from the rows as a list of ids, so
 * setSelectedIds changes no row and announces one role alone.
 */
#include "features/domain_model.h"

#include "format/formatters.h"
#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(DomainModel);

namespace {

QString addedText(const Domain &domain)
{
    if (!domain.createdAt) return {};
    return QStringLiteral("Added ") + Sast::dateWithYear(*domain.createdAt);
}

} // namespace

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
    case AddedTextRole:
        return addedText(domain);
    case RemoveTipRole:
        return QStringLiteral("Remove ") + domain.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> DomainModel::roleNames() const
{
    return { { DomainIdRole, "domainId" }, { NameRole, "name" }, { IsSelectedRole, "isSelected" },
        { AddedTextRole, "addedText" }, { RemoveTipRole, "removeTip" } };
}

void DomainModel::setSelectedIds(const QStringList &ids)
{
    if (ids == m_selectedIds) return;
    m_selectedIds = ids;
    // The whole range is announced because the ids are not compared row by row. Without rows there
    // is no first or last index to name.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { IsSelectedRole });
}
