#include "screens/mentee/discover_filter_controls.h"

#include "core/app_scope.h"
#include "features/record_maps.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <stdexcept>

namespace {

QCoro::Task<QVariant> loadAreas(QPointer<TandrelRepository> repo)
{
    if (!repo) throw std::logic_error("DiscoverFilterControlsState: no repository");
    // Named first: GCC 12 mishandles a task made inside the co_await expression.
    auto request = repo->listDomains();
    auto answer = co_await std::move(request);
    co_return QVariant(toVariantList(answer));
}

} // namespace

DiscoverFilterControlsState::DiscoverFilterControlsState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
{
    m_view->setLoader([] {
        AppScope *scope = AppScope::current();
        return loadAreas(scope ? scope->repo() : nullptr);
    });
    m_view->setEmptyTest([](const QVariant &data) { return data.toList().isEmpty(); });
    connect(
        m_view, &AsyncViewState::dataChanged, this, &DiscoverFilterControlsState::domainsChanged);
}

QVariantList DiscoverFilterControlsState::domains() const
{
    return m_view->hasData() ? m_view->data().toList() : QVariantList();
}
