#include "screens/mentee/discover_filter_controls.h"

#include "core/screen_context.h"
#include "tandrel_repository.h"

#include <QPointer>

namespace {

QCoro::Task<QVariant> loadAreas(RepositoryHandle repo)
{
    // Named first: GCC 12 mishandles a task made inside the co_await expression.
    auto request = repo->listDomains();
    auto answer = co_await std::move(request);
    co_return QVariant::fromValue(answer);
}

} // namespace

DiscoverFilterControlsState::DiscoverFilterControlsState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_domains(new DomainListModel(this))
{
    m_view->setLoader([] { return loadAreas(ScreenContext::current().repoPointer()); });
    m_view->setEmptyTest(
        [](const QVariant &data) { return data.value<QList<Domain>>().isEmpty(); });
    connect(m_view, &AsyncViewState::dataChanged, this, [this] {
        m_domains->setRows(
            m_view->hasData() ? m_view->data().value<QList<Domain>>() : QList<Domain>());
        Q_EMIT domainsChanged();
    });
}
