/*
 * Takes an address through checking, a reset request and a confirmation. doSend() validates, runs
 * the request through the action runner and records the address on success; that stored address is
 * what switches the page to its confirmation, and clearing it switches back.
 */
#include "screens/public/forgot_password_screen.h"

#include "core/screen_context.h"
#include "format/validators.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <QPointer>

ForgotPasswordScreenState::ForgotPasswordScreenState(QObject *parent)
    : QObject(parent)
    , m_actions(new ActionRunner(this))
{
    // errorText() reads straight from the runner, so its signal must be passed on for bindings to
    // update.
    connect(m_actions, &ActionRunner::errorTextChanged, this,
        &ForgotPasswordScreenState::errorTextChanged);
}

void ForgotPasswordScreenState::setEmail(const QString &email)
{
    if (email == m_email) return;
    m_email = email;
    Q_EMIT emailChanged();
}

QString ForgotPasswordScreenState::confirmationText() const
{
    return QStringLiteral("If an account exists for ") + m_sentTo
        + QStringLiteral(", a link to reset your password is on its way.");
}

bool ForgotPasswordScreenState::validate()
{
    const QString error = Validators::email(m_email).value_or(QString());
    if (error != m_emailError) {
        m_emailError = error;
        Q_EMIT emailErrorChanged();
    }
    return error.isEmpty();
}

void ForgotPasswordScreenState::send()
{
    doSend();
}

QCoro::Task<> ForgotPasswordScreenState::doSend()
{
    // The field's return key can fire while a request is already running.
    if (m_actions->busy() || !validate()) co_return;
    // A copy, because the field may be edited during the request and the confirmation must name
    // the address actually used.
    const QString address = m_email.trimmed();
    // The page can be destroyed while the request is awaited, so members are touched afterwards
    // only if this pointer still holds.
    const QPointer<ForgotPasswordScreenState> self(this);
    auto task = m_actions->run(
        [repo = ScreenContext::current().repoPointer(), address]() -> QCoro::Task<> {
            co_await repo->sendPasswordReset(address);
        },
        { .failureInline = true });
    const bool done = co_await std::move(task);
    if (!self || !done) co_return;
    m_sentTo = address;
    Q_EMIT sentToChanged();
}

void ForgotPasswordScreenState::useDifferentEmail()
{
    if (m_sentTo.isEmpty()) return;
    m_sentTo.clear();
    Q_EMIT sentToChanged();
}

void ForgotPasswordScreenState::backToSignIn()
{
    ScreenContext::current().router().go(Paths::login());
}
