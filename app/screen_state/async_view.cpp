#include "screen_state/async_view.h"

#include "core/app_scope.h"

#include "failures.h"

#include <QPointer>
#include <stdexcept>

namespace {

int dataRevision()
{
    const AppScope *scope = AppScope::current();
    return scope ? scope->dataRevision() : 0;
}

} // namespace

AsyncViewState::AsyncViewState(QObject *parent)
    : QObject(parent)
{
}

void AsyncViewState::setErasedLoader(async_view_detail::ErasedLoader loader)
{
    m_loader = std::move(loader);
}

void AsyncViewState::setErasedEmptyTest(async_view_detail::ErasedEmptyTest test)
{
    m_emptyTest = std::move(test);
    Q_EMIT changed();
}

void AsyncViewState::setReloadKey(const QVariant &key)
{
    // Equal contents are the same key: a record rebuilt with the same values loads nothing.
    if (key == m_reloadKey) return;
    m_reloadKey = key;
    Q_EMIT reloadKeyChanged();
    if (m_loadNumber > 0 && !m_stopped) reload();
}

void AsyncViewState::start()
{
    m_stopped = false;
    if (m_loadNumber == 0) reload();
}

void AsyncViewState::stop()
{
    m_stopped = true;
}

void AsyncViewState::setShown(bool shown)
{
    if (!shown) {
        m_knownRevision = dataRevision();
        return;
    }
    // A load under way answers for what it reads; one that wrote (the call page joining its
    // call) does not make its own view stale.
    if (m_stopped || m_loadNumber == 0 || m_loading || m_knownRevision == dataRevision()) return;
    reload();
}

void AsyncViewState::reload()
{
    doReload();
}

QCoro::Task<> AsyncViewState::doReload()
{
    QPointer self(this);
    const int number = ++m_loadNumber;
    m_knownRevision = dataRevision();
    // The first load starts with the loading flag already set and no error.
    if (number > 1) {
        m_loading = true;
        m_error = nullptr;
    }
    Q_EMIT changed();

    std::any value;
    std::exception_ptr failure;
    try {
        if (!m_loader) throw std::logic_error("AsyncViewState has no loader");
        // A copy lives in this frame: the loader's captures stay valid while its task runs,
        // even when the screen sets another loader or this state goes away meanwhile.
        const async_view_detail::ErasedLoader loader = m_loader;
        auto task = loader();
        value = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the newest load of a view that is still shown is applied.
    if (!self || m_stopped || number != m_loadNumber) co_return;
    m_knownRevision = dataRevision();
    if (failure) {
        m_error = failure;
    } else {
        m_value = std::move(value);
        m_hasData = true;
        Q_EMIT dataChanged();
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> AsyncViewState::reloadAfterAction()
{
    QPointer self(this);
    const int number = m_loadNumber + 1;
    co_await doReload();
    // A newer load took over, or the view went: this load's outcome is nobody's to tell.
    if (!self || m_stopped || number != m_loadNumber || !m_error) co_return;
    if (const QPointer<AppScope> scope = AppScope::current())
        scope->messages().showMessage(errorText());
}

QString AsyncViewState::status() const
{
    if (m_error) return QStringLiteral("error");
    if (!m_hasData) return QStringLiteral("loading");
    return isEmpty() ? QStringLiteral("empty") : QStringLiteral("data");
}

QString AsyncViewState::errorText() const
{
    return m_error ? friendlyError(m_error) : QString();
}

bool AsyncViewState::isEmpty() const
{
    if (!m_hasData) return false;
    return m_emptyTest && m_emptyTest(m_value);
}
