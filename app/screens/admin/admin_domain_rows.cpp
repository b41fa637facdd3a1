/*
 * Gives QML four values for each Domain in m_rows, two copied from the record and two composed in
 * data() when asked for, so no display text is stored.
 */
#include "screens/admin/admin_domain_rows.h"

#include "format/formatters.h"

QVariant AdminDomainRows::data(const QModelIndex &index, int role) const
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

QHash<int, QByteArray> AdminDomainRows::roleNames() const
{
    return { { DomainIdRole, "domainId" }, { NameRole, "name" }, { AddedTextRole, "addedText" },
        { RemoveTipRole, "removeTip" } };
}

QString AdminDomainRows::addedText(const Domain &domain)
{
    // The creation time is optional, so it is tested before being dereferenced; without one the
    // text is empty.
    if (!domain.createdAt) return {};
    return QStringLiteral("Added ") + Sast::dateWithYear(*domain.createdAt);
}
