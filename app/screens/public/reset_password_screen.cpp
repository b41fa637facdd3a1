/*
 * Lets the holder of a recovery session choose a new password and then moves them to their home
 * page. Saving checks both fields, sends the password through the action runner and navigates once
 * a profile comes back. Whether a session is held is never stored here: the page is told to ask
 * the repository again when the user changes or a save fails.
 */
#include "screens/public/reset_password_screen.h"

#include "core/auth_state.h"
#include "core/screen_context.h"
#include "format/validators.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <QPointer>

ResetPasswordScreenState::ResetPasswordScreenState(QObject *parent)
    : QObject(parent)
    , m_passwords(new PasswordVisibility(this))
    , m_actions(new ActionRunner(this))
{
    connect(m_actions, &ActionRunner::errorTextChanged, this,
        &ResetPasswordScreenState::errorTextChanged);
    const ScreenContext context = ScreenContext::current();
    // Connected once, here: a state built without a valid context gets no announcements of user
    // changes later on.
    if (context.isValid())
        connect(&context.repo(), &TandrelRepository::authChanges, this,
            &ResetPasswordScreenState::recoverySessionChanged);
}

bool ResetPasswordScreenState::hasRecoverySession() const
{
    const ScreenContext context = ScreenContext::current();
    return context.isValid() && context.repo().hasRecoverySession();
}

void ResetPasswordScreenState::setPassword(const QString &password)
{
    if (password == m_password) return;
    m_password = password;
    Q_EMIT passwordChanged();
}

void ResetPasswordScreenState::setConfirmation(const QString &confirmation)
{
    if (confirmation == m_confirmation) return;
    m_confirmation = confirmation;
    Q_EMIT confirmationChanged();
}

// Both fields are checked each time, so both messages can show together. "abc1 " against "abc1"
// counts as a mismatch.
bool ResetPasswordScreenState::validate()
{
    const QString passwordError = Validators::newPassword(m_password).value_or(QString());
    // Compared as typed: a trailing blank is part of a password.
    const QString confirmationError = m_confirmation == m_password
        ? QString()
        : QStringLiteral("The two passwords do not match.");
    if (passwordError != m_passwordError || confirmationError != m_confirmationError) {
        m_passwordError = passwordError;
        m_confirmationError = confirmationError;
        Q_EMIT fieldErrorsChanged();
    }
    return passwordError.isEmpty() && confirmationError.isEmpty();
}

void ResetPasswordScreenState::save()
{
    doSave();
}

QCoro::Task<> ResetPasswordScreenState::doSave()
{
    if (m_actions->busy() || !validate()) co_return;
    const QPointer<ResetPasswordScreenState> self(this);
    // The password is copied into the closure, so typing during the save does not alter what is
    // sent.
    auto task = m_actions->run<Profile>(
        [repo = ScreenContext::current().repoPointer(), password = m_password]()
            -> QCoro::Task<Profile> { co_return co_await repo->updatePassword(password); },
        { .failureInline = true });
    const std::optional<Profile> updated = co_await std::move(task);
    // The page may have been destroyed during the wait, so this test precedes the signal below,
    // which uses the object.
    if (!self) co_return;
    if (!updated) {
        // Makes bindings read hasRecoverySession again, so the page can swap the form for the
        // expired-link view if the session is gone.
        Q_EMIT recoverySessionChanged();
        co_return;
    }
    // The person of the recovery session is current (the save answers with that profile); the
    // guard takes one without consent on to "/consent".
    const ScreenContext context = ScreenContext::current();
    context.router().go(context.scope().auth()->homePath());
}

void ResetPasswordScreenState::forgotPassword()
{
    ScreenContext::current().router().go(Paths::forgotPassword());
}

void ResetPasswordScreenState::backToSignIn()
{
    ScreenContext::current().router().go(Paths::login());
}
