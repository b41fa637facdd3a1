#include "screens/public/login_screen.h"

#include "core/auth_state.h"
#include "core/screen_context.h"
#include "format/validators.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

LoginScreenState::LoginScreenState(QObject *parent)
    : QObject(parent)
    , m_passwords(new PasswordVisibility(this))
    , m_actions(new ActionRunner(this))
{
    connect(m_actions, &ActionRunner::errorTextChanged, this, &LoginScreenState::errorTextChanged);
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) {
        m_auth = context.scope().auth();
        connect(
            m_auth, &AuthState::sessionEndedTextChanged, this, &LoginScreenState::errorTextChanged);
    }
}

QString LoginScreenState::errorText() const
{
    const QString failure = m_actions->errorText();
    if (!failure.isEmpty() || m_attempted || !m_auth) return failure;
    return m_auth->sessionEndedText();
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

void LoginScreenState::signIn()
{
    doSignIn();
}

QCoro::Task<> LoginScreenState::doSignIn()
{
    // The done key of the password field can fire while the button is already busy.
    if (m_actions->busy() || !validate()) co_return;
    // The word on the ended session gives way to this attempt, as an earlier failure does.
    const bool hadNotice = !errorText().isEmpty();
    m_attempted = true;
    if (hadNotice) Q_EMIT errorTextChanged();
    // Only the address is trimmed: blanks may belong to a password.
    auto task = m_actions->run(
        [repo = ScreenContext::current().repoPointer(), email = m_email.trimmed(),
            password = m_password]() -> QCoro::Task<> { co_await repo->signIn(email, password); },
        // A success stays busy: the router moves on only once the user's organisations
        // answered, and until then the page must neither look idle nor take another press.
        { .failureInline = true, .stayBusy = true });
    co_await std::move(task);
}

void LoginScreenState::forgotPassword()
{
    ScreenContext::current().router().go(Paths::forgotPassword());
}

void LoginScreenState::createAccount()
{
    ScreenContext::current().router().go(Paths::registration());
}
