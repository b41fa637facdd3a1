#include "screen_state/action_runner.h"

#include "core/screen_context.h"
#include "failures.h"

#include <utility>

ActionRunner::ActionRunner(QObject *owner, AsyncViewState *view)
    : QObject(owner)
    , m_view(view)
{
}

void ActionRunner::setBusy(bool busy)
{
    if (busy == m_busy) return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void ActionRunner::setErrorText(const QString &text)
{
    if (text == m_errorText) return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}

QCoro::Task<bool> ActionRunner::run(Action action, ActionOptions options)
{
    const ScreenContext context = ScreenContext::current();
    if (m_busy || !context.isValid()) co_return false;
    // The runner is a child of the page's state: it goes with the page.
    const QPointer<ActionRunner> self(this);
    // Busy and no old failure, in one change as far as the page can see.
    const bool clearError = options.failureInline && !m_errorText.isEmpty();
    m_busy = true;
    if (clearError) {
        m_errorText.clear();
        Q_EMIT errorTextChanged();
    }
    Q_EMIT busyChanged();

    std::exception_ptr failure;
    try {
        auto task = action();
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return false;

    if (failure) {
        if (options.failureInline)
            setErrorText(friendlyError(failure));
        else if (!options.quietFailure)
            context.showMessage(friendlyError(failure));
        if (options.afterFailure && options.afterFailure(failure) && m_view) {
            // The failure is already said; a failed reload shows the view's error state.
            auto reload = m_view->doReload();
            co_await std::move(reload);
        }
        if (!self) co_return false;
    } else {
        if (!options.success.isEmpty()) context.showMessage(options.success);
        if (options.reload && m_view) {
            // A failed reload shows the view's error state and a short message; it never
            // throws.
            auto reload = m_view->reloadAfterAction();
            co_await std::move(reload);
            if (!self) co_return false;
        }
        // Leaving the page may take the runner with it.
        if (options.afterSuccess) options.afterSuccess();
        if (!self) co_return false;
    }
    if (failure || !options.stayBusy) setBusy(false);
    co_return !failure;
}

QCoro::Task<bool> ActionRunner::confirm(ConfirmRequest request)
{
    const ScreenContext context = ScreenContext::current();
    if (m_busy || !context.isValid()) co_return false;
    const QPointer<ActionRunner> self(this);
    auto ask = context.dialogs().confirmAction(std::move(request));
    const bool confirmed = co_await std::move(ask);
    co_return self &&confirmed && !m_busy;
}

QCoro::Task<std::optional<QString>> ActionRunner::askForReason(ReasonRequest request)
{
    const ScreenContext context = ScreenContext::current();
    if (m_busy || !context.isValid()) co_return std::nullopt;
    const QPointer<ActionRunner> self(this);
    auto ask = context.dialogs().askForReason(std::move(request));
    std::optional<QString> reason = co_await std::move(ask);
    if (!self || m_busy) co_return std::nullopt;
    co_return reason;
}
