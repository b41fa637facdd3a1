#include "components/async_view.h"

#include "core/app_scope.h"

#include "failures.h"

#include <QCoro/QCoroSignal>
#include <QJSEngine>
#include <QPointer>
#include <QtQml/qqml.h>
#include <stdexcept>

namespace {

int dataRevision()
{
    const AppScope *scope = AppScope::current();
    return scope ? scope->dataRevision() : 0;
}

std::exception_ptr jsError(const QJSValue &error)
{
    return std::make_exception_ptr(
            std::runtime_error("QML loader failed: " + error.toString().toStdString()));
}

} // namespace

void AsyncPromiseSettler::resolve(const QJSValue &value)
{
    if (m_done) return;
    m_done = true;
    m_value = value.toVariant();
    Q_EMIT settled();
}

void AsyncPromiseSettler::reject(const QJSValue &reason)
{
    if (m_done) return;
    m_done = true;
    m_error = std::make_exception_ptr(
            std::runtime_error("QML loader rejected: " + reason.toString().toStdString()));
    Q_EMIT settled();
}

void AsyncPromiseSettler::abandon()
{
    if (m_done) return;
    m_done = true;
    m_error = std::make_exception_ptr(std::runtime_error("QML loader abandoned"));
    Q_EMIT settled();
}

AsyncViewState::AsyncViewState(QObject *parent) : QObject(parent) { }

void AsyncViewState::setVariantLoader(AsyncLoader loader)
{
    m_loader = std::move(loader);
    m_typedLoader = nullptr;
    Q_EMIT loaderChanged();
}

void AsyncViewState::setEmptyTest(AsyncEmptyTest test)
{
    m_emptyTest = std::move(test);
    Q_EMIT changed();
}

void AsyncViewState::setErasedLoader(async_view_detail::ErasedLoader loader)
{
    m_typedLoader = std::move(loader);
    m_loader = nullptr;
    Q_EMIT loaderChanged();
}

void AsyncViewState::setErasedEmptyTest(async_view_detail::ErasedEmptyTest test)
{
    m_typedEmptyTest = std::move(test);
    Q_EMIT changed();
}

void AsyncViewState::setJsLoader(const QJSValue &loader)
{
    if (!loader.isCallable() && !loader.isUndefined() && !loader.isNull())
        qWarning("AsyncViewState: the loader must be a function");
    m_jsLoader = loader;
    Q_EMIT loaderChanged();
}

void AsyncViewState::setJsEmptyTest(const QJSValue &test)
{
    if (!test.isCallable() && !test.isUndefined() && !test.isNull())
        qWarning("AsyncViewState: the empty test must be a function");
    m_jsEmptyTest = test;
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

QCoro::Task<> AsyncViewState::reload()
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

    QVariant value;
    std::any typed;
    std::exception_ptr failure;
    try {
        if (m_typedLoader) {
            // A copy lives in this frame: the loader's captures stay valid while its task
            // runs, even when the screen sets another loader or this state goes away.
            const async_view_detail::ErasedLoader loader = m_typedLoader;
            typed = co_await loader();
        } else {
            value = co_await runLoader();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the newest load of a view that is still shown is applied.
    if (!self || m_stopped || number != m_loadNumber) co_return;
    m_knownRevision = dataRevision();
    if (failure) {
        m_error = failure;
    } else {
        m_data = std::move(value);
        m_value = std::move(typed);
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
    co_await reload();
    // A newer load took over, or the view went: this load's outcome is nobody's to tell.
    if (!self || m_stopped || number != m_loadNumber || !m_error) co_return;
    if (const QPointer<AppScope> scope = AppScope::current())
        scope->messages().showMessage(errorText());
}

QCoro::Task<QVariant> AsyncViewState::runLoader()
{
    if (m_loader) {
        // A copy lives in this frame: the loader's captures stay valid while its task runs,
        // even when the screen sets another loader or this state goes away meanwhile.
        const AsyncLoader loader = m_loader;
        co_return co_await loader();
    }
    if (m_jsLoader.isCallable()) co_return co_await runJsLoader(m_jsLoader);
    throw std::logic_error("AsyncViewState has no loader");
}

QCoro::Task<QVariant> AsyncViewState::runJsLoader(QJSValue loader)
{
    const QJSValue result = loader.call();
    if (result.isError()) throw std::runtime_error("QML loader failed: "
                                                   + result.toString().toStdString());
    if (!result.isObject() || !result.property(QStringLiteral("then")).isCallable())
        co_return result.toVariant();

    QJSEngine *engine = qjsEngine(this);
    if (!engine) throw std::logic_error("AsyncViewState: a promise needs a QML engine");
    auto *settler = new AsyncPromiseSettler;
    QJSEngine::setObjectOwnership(settler, QJSEngine::CppOwnership);
    const QJSValue attach = engine->evaluate(QStringLiteral(
            "(function (promise, settler) {"
            "  promise.then(function (value) { settler.resolve(value) },"
            "               function (reason) { settler.reject(reason) }) })"));
    const QJSValue attached = attach.call({ result, engine->newQObject(settler) });
    if (attached.isError()) {
        delete settler;
        std::rethrow_exception(jsError(attached));
    }
    connect(this, &QObject::destroyed, settler, &AsyncPromiseSettler::abandon);
    if (!settler->done()) co_await qCoro(settler, &AsyncPromiseSettler::settled);
    const QVariant value = settler->value();
    const std::exception_ptr error = settler->error();
    // Deleted later: the promise's callback that settled it may still be on the stack.
    settler->deleteLater();
    if (error) std::rethrow_exception(error);
    co_return value;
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
    if (m_typedEmptyTest) return m_typedEmptyTest(m_value);
    if (m_emptyTest) return m_emptyTest(m_data);
    if (m_jsEmptyTest.isCallable()) {
        QJSValue test = m_jsEmptyTest;
        QJSEngine *engine = qjsEngine(this);
        const QJSValue answer
                = test.call({ engine ? engine->toScriptValue(m_data) : QJSValue() });
        if (answer.isError()) {
            qWarning("AsyncViewState: the empty test failed: %s", qPrintable(answer.toString()));
            return false;
        }
        return answer.toBool();
    }
    return false;
}

