#include "screens/public/consent_screen.h"

#include "core/app_scope.h"
#include "failures.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <stdexcept>

ConsentScreenState::ConsentScreenState(QObject *parent)
    : QObject(parent)
{
    connect(this, &ConsentScreenState::agreedChanged, this, &ConsentScreenState::canAcceptChanged);
    connect(this, &ConsentScreenState::busyChanged, this, &ConsentScreenState::canAcceptChanged);
}

void ConsentScreenState::setAgreed(bool agreed)
{
    if (agreed == m_agreed) return;
    m_agreed = agreed;
    Q_EMIT agreedChanged();
}

void ConsentScreenState::setBusy(bool busy)
{
    if (busy == m_busy) return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

QCoro::Task<> ConsentScreenState::accept()
{
    if (!canAccept()) co_return;
    const QPointer<ConsentScreenState> self(this);
    AppScope &scope = AppScope::of();
    const QPointer<TandrelRepository> repo = scope.repo();
    const QPointer<Router> router = scope.router();
    // Busy and no old failure, in one change as far as the page can see.
    m_busy = true;
    m_errorText.clear();
    Q_EMIT errorTextChanged();
    Q_EMIT busyChanged();

    std::optional<Profile> updated;
    std::exception_ptr failure;
    try {
        if (!repo) throw std::logic_error("ConsentScreenState: no repository");
        auto recording = repo->recordPopiaConsent();
        updated = co_await std::move(recording);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        m_errorText = friendlyError(failure);
        Q_EMIT errorTextChanged();
    } else if (router) {
        // The guard sends a mentee who manages organisations on from "/home" to them.
        router->go(
            updated->role == UserRole::admin ? QStringLiteral("/admin") : QStringLiteral("/home"));
        if (!self) co_return;
    }
    setBusy(false);
}

QCoro::Task<> ConsentScreenState::signOut()
{
    if (m_busy) co_return;
    const QPointer<Router> router = AppScope::of().router();
    const QPointer<TandrelRepository> repo = AppScope::of().repo();
    if (!repo) co_return;
    try {
        auto signingOut = repo->signOut();
        co_await std::move(signingOut);
    } catch (...) {
        // Nothing to show: the user is still signed in and may try again.
        co_return;
    }
    // Signing out already makes the guard leave this page (for "/login" with this page as
    // `from`), which may have destroyed it; the sign-in page is still asked for plainly.
    if (router) router->go(QStringLiteral("/login"));
}
