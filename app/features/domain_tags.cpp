/*
 * Works out on each read how many tags to show and how many are left over, from the model's row
 * count and a limit. Nothing is cached, so the single changed signal covers every property.
 */
#include "features/domain_tags.h"

#include <algorithm>

void DomainTagsState::setDomains(QAbstractItemModel *domains)
{
    if (domains == m_domains) return;
    if (m_domains) disconnect(m_domains, nullptr, this, nullptr);
    m_domains = domains;
    if (domains) {
        connect(domains, &QAbstractItemModel::rowsInserted, this, &DomainTagsState::changed);
        connect(domains, &QAbstractItemModel::rowsRemoved, this, &DomainTagsState::changed);
        connect(domains, &QAbstractItemModel::modelReset, this, &DomainTagsState::changed);
    }
    Q_EMIT changed();
}

void DomainTagsState::setMaxShown(int maxShown)
{
    if (maxShown == m_maxShown) return;
    m_maxShown = maxShown;
    Q_EMIT changed();
}

int DomainTagsState::shownCount() const
{
    // With 5 rows a limit of 3 shows 3 and leaves "+2 more"; a limit of 8 or -1 shows all 5 and
    // leaves no text.
    return m_maxShown < 0 ? count() : std::min(m_maxShown, count());
}

QString DomainTagsState::moreText() const
{
    const int hidden = count() - shownCount();
    return hidden > 0 ? QStringLiteral("+%1 more").arg(hidden) : QString();
}
