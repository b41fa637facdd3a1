#include "screens/public/login_screen.h"

#include "core/app_scope.h"
#include "failures.h"
#include "tandrel_repository.h"
#include "format/validators.h"

#include <QPointer>
#include <stdexcept>

LoginScreenState::LoginScreenState(QObject *parent)
    : QObject(parent)
{
}

void LoginScreenState::setEmail(const QString &email)
{
    if (email == m_email) return;
    m_email = email;
    Q_EMIT emailChanged();
}

void LoginScreenState::setPassword(const QString &password)
{
    if (password == m_password) return;
    m_password = password;
    Q_EMIT passwordChanged();
}

void LoginScreenState::setObscured(bool obscured)
{
    if (obscured == m_obscured) return;
    m_obscured = obscured;
    Q_EMIT obscuredChanged();
}

QString LoginScreenState::toggleTooltip() const
{
    return m_obscured ? QStringLiteral("Show password") : QStringLiteral("Hide password");
}

QString LoginScreenState::toggleIcon() const
{
    return m_obscured ? QStringLiteral("visibility") : QStringLiteral("visibility_off");
}

void LoginScreenState::setBusy(bool busy)
{
    if (busy == m_busy) return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void LoginScreenState::setErrorText(const QString &text)
{
    if (text == m_errorText) return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}

bool LoginScreenState::validate()
{
    const QString emailError = Validators::email(m_email).value_or(QString());
    const QString passwordError = Validators::signInPassword(m_password).value_or(QString());
    if (emailError != m_emailError || passwordError != m_passwordError) {
        m_emailError = emailError;
        m_passwordError = passwordError;
        Q_EMIT fieldErrorsChanged();
    }
    return emailError.isEmpty() && passwordError.isEmpty();
}

QCoro::Task<> LoginScreenState::signIn()
{
    // The done key of the password field can fire while the button is already busy.
    if (m_busy || !validate()) co_return;
    const QPointer<LoginScreenState> self(this);
    const QPointer<TandrelRepository> repo = AppScope::of().repo();
    // Busy and no old failure, in one change as far as the page can see.
    m_busy = true;
    m_errorText.clear();
    Q_EMIT errorTextChanged();
    Q_EMIT busyChanged();

    std::exception_ptr failure;
    try {
        if (!repo) throw std::logic_error("LoginScreenState: no repository");
        // Only the address is trimmed: blanks may belong to a password.
        auto signingIn = repo->signIn(m_email.trimmed(), m_password);
        co_await std::move(signingIn);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !failure) co_return;
    // A success stays busy: the router moves on only once the user's organisations answered,
    // and until then the page must neither look idle nor take another press.
    setErrorText(friendlyError(failure));
    setBusy(false);
}

void LoginScreenState::forgotPassword()
{
    AppScope::of().router()->go(QStringLiteral("/forgot-password"));
}

void LoginScreenState::createAccount()
{
    AppScope::of().router()->go(QStringLiteral("/register"));
}
