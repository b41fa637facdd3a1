#include "screens/public/consent_screen.h"

#include "core/auth_state.h"
#include "core/screen_context.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <memory>
#include <utility>

ConsentScreenState::ConsentScreenState(QObject *parent)
    : QObject(parent)
    , m_actions(new ActionRunner(this))
{
    connect(m_actions, &ActionRunner::busyChanged, this, &ConsentScreenState::acceptingChanged);
    connect(
        m_actions, &ActionRunner::errorTextChanged, this, &ConsentScreenState::errorTextChanged);
    connect(this, &ConsentScreenState::agreedChanged, this, &ConsentScreenState::canAcceptChanged);
    connect(m_actions, &ActionRunner::busyChanged, this, &ConsentScreenState::canAcceptChanged);
}

void ConsentScreenState::setAgreed(bool agreed)
{
    if (agreed == m_agreed) return;
    m_agreed = agreed;
    Q_EMIT agreedChanged();
}

void ConsentScreenState::accept()
{
    doAccept();
}

QCoro::Task<> ConsentScreenState::doAccept()
{
    if (!canAccept()) co_return;
    const QPointer<ConsentScreenState> self(this);
    auto task = m_actions->run<Profile>(
        [repo = ScreenContext::current().repoPointer()]() -> QCoro::Task<Profile> {
            co_return co_await repo->recordPopiaConsent();
        },
        { .failureInline = true });
    const std::optional<Profile> updated = co_await std::move(task);
    if (!self || !updated) co_return;
    // The repository made the updated profile current before it answered, so the auth state's
    // home is the consenting person's.
    const ScreenContext context = ScreenContext::current();
    context.router().go(context.scope().auth()->homePath());
}

void ConsentScreenState::signOut()
{
    doSignOut();
}

QCoro::Task<> ConsentScreenState::doSignOut()
{
    if (m_actions->busy()) co_return;
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) co_return;
    const QPointer<Router> router = &context.router();
    const QPointer<ConsentScreenState> self(this);
    // Known even when the page went meanwhile, which a sign-out itself brings about.
    const auto signedOut = std::make_shared<bool>(false);
    m_signingOut = true;
    auto task = m_actions->run(
        [repo = context.repoPointer(), signedOut]() -> QCoro::Task<> {
            co_await repo->signOut();
            *signedOut = true;
        },
        { .quietFailure = true });
    co_await std::move(task);
    if (self) m_signingOut = false;
    // Signing out already makes the guard leave this page (for "/login" with this page as
    // `from`), which may have destroyed it; the sign-in page is still asked for plainly.
    if (*signedOut && router) router->go(Paths::login());
}
