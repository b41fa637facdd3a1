/*
 * Loads the interest areas through a view of its own and copies each loaded list into the model
 * that the filter controls show. The loader asks for the current repository on every run.
 */
#include "screens/mentee/discover_filter_controls.h"

#include "core/screen_context.h"
#include "tandrel_repository.h"

#include <QPointer>

namespace {

QCoro::Task<QList<Domain>> loadAreas(RepositoryHandle repo)
{
    // Named first: GCC 12 mishandles a task made inside the co_await expression.
    auto request = repo->listDomains();
    co_return co_await std::move(request);
}

} // namespace

DiscoverFilterControlsState::DiscoverFilterControlsState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_domains(new DomainModel(this))
{
    m_view->setLoader([] { return loadAreas(ScreenContext::current().repoPointer()); });
    m_view->setEmptyTest<QList<Domain>>(
        [](const QList<Domain> &domains) { return domains.isEmpty(); });
    // Rows are set before the signal, so a listener that reads domains() finds the new areas.
    m_view->onLoaded<QList<Domain>>(this, [this](const QList<Domain> &domains) {
        m_domains->setRows(domains);
        Q_EMIT domainsChanged();
    });
}
