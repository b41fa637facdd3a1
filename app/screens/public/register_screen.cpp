/*
 * Holds the registration form for both roles and carries it through sign-up to a result. The
 * setters store the text as typed; submitting checks what the chosen role shows, puts a hold on
 * AuthState, sends the input through the action runner and, once a profile comes back, fills the
 * next steps and announces the result. The hold outlasts a successful sign-up until the user
 * continues or signs out, and is dropped at once when the sign-up throws. The page may be
 * destroyed while a call runs, so code after a co_await uses locals or checks a QPointer first.
 */
#include "screens/public/register_screen.h"

#include "core/auth_state.h"
#include "core/screen_context.h"
#include "format/south_africa.h"
#include "format/validators.h"
#include "navigation/app_router.h"
#include "routes/paths.h"

#include <QPointer>
#include <memory>

namespace {

// The handle is taken by value so that the coroutine frame keeps its own copy across the
// suspension; a reference could dangle once the loader lambda has returned.
QCoro::Task<QList<Domain>> loadDomains(RepositoryHandle repo)
{
    co_return co_await repo->listDomains();
}

// Gives a null pointer for an invalid context, so callers test the result before use. The QPointer
// also turns null if the AuthState is destroyed while a coroutine is suspended.
QPointer<AuthState> authOf(const ScreenContext &context)
{
    return context.isValid() ? QPointer<AuthState>(context.scope().auth()) : QPointer<AuthState>();
}

} // namespace

RegisterScreenState::RegisterScreenState(QObject *parent)
    : QObject(parent)
    , m_domainsView(new AsyncViewState(this))
    , m_domains(new DomainModel(this))
    , m_nextSteps(new IconTextModel(this))
    , m_passwords(new PasswordVisibility(this))
    , m_actions(new ActionRunner(this))
{
    // errorText is read straight from the runner, so the runner's signal has to be passed on for
    // bindings to this object to update.
    connect(
        m_actions, &ActionRunner::errorTextChanged, this, &RegisterScreenState::errorTextChanged);
    // The context is looked up each time the loader is called, not once at construction, so a
    // reload uses the repository that is current then.
    m_domainsView->setLoader([] { return loadDomains(ScreenContext::current().repoPointer()); });
    m_domainsView->setEmptyTest<QList<Domain>>(
        [](const QList<Domain> &domains) { return domains.isEmpty(); });
    // The rows go in before the signal because asksForDomains reads the model: announced earlier,
    // a first load would still answer false.
    m_domainsView->onLoaded<QList<Domain>>(this, [this](const QList<Domain> &domains) {
        m_domains->setRows(domains);
        Q_EMIT domainsLoaded();
    });
}

void RegisterScreenState::setAsMentor(bool asMentor)
{
    if (asMentor == m_asMentor) return;
    m_asMentor = asMentor;
    Q_EMIT roleChanged();
}

// Writes one text setter per use. The early return on an equal value keeps a two-way QML binding
// from signalling back and forth. The text is stored untrimmed; signUpInput does the trimming.
#define TANDREL_REGISTER_SETTER(setter, member, signal)                                            \
    void RegisterScreenState::setter(const QString &text)                                          \
    {                                                                                              \
        if (text == member) return;                                                                \
        member = text;                                                                             \
        Q_EMIT signal();                                                                           \
    }
TANDREL_REGISTER_SETTER(setName, m_name, nameChanged)
TANDREL_REGISTER_SETTER(setEmail, m_email, emailChanged)
TANDREL_REGISTER_SETTER(setPassword, m_password, passwordChanged)
TANDREL_REGISTER_SETTER(setCompany, m_company, companyChanged)
TANDREL_REGISTER_SETTER(setJobTitle, m_jobTitle, jobTitleChanged)
TANDREL_REGISTER_SETTER(setYears, m_years, yearsChanged)
TANDREL_REGISTER_SETTER(setLinkedin, m_linkedin, linkedinChanged)
TANDREL_REGISTER_SETTER(setBio, m_bio, bioChanged)
TANDREL_REGISTER_SETTER(setProvince, m_province, provinceChanged)
#undef TANDREL_REGISTER_SETTER

void RegisterScreenState::setDomainIds(const QStringList &ids)
{
    // The comparison depends on order: the same ids picked in another order count as a change and
    // are announced.
    if (ids == m_domainIds) return;
    m_domainIds = ids;
    Q_EMIT domainIdsChanged();
}

void RegisterScreenState::setConsent(bool consent)
{
    if (consent == m_consent) return;
    m_consent = consent;
    Q_EMIT consentChanged();
}

QString RegisterScreenState::emailLabel() const
{
    return m_asMentor ? QStringLiteral("Work email") : QStringLiteral("Email");
}

QString RegisterScreenState::emailHelp() const
{
    if (m_asMentor) return {};
    return QStringLiteral("Use your university or college address (ending in ")
        + academicEmailSuffix() + QStringLiteral(") to be verified straight away.");
}

QString RegisterScreenState::bioHint() const
{
    return m_asMentor ? QStringLiteral("What you do, and what you enjoy helping people with.")
                      : QStringLiteral("What you study, and what you would like guidance on.");
}

QString RegisterScreenState::interestsHeading() const
{
    return m_asMentor ? QStringLiteral("Your expertise") : QStringLiteral("Your interests");
}

QString RegisterScreenState::submitLabel() const
{
    return m_asMentor ? QStringLiteral("Submit application") : QStringLiteral("Create account");
}

// The size counts UTF-16 units, so 120 plain letters give "120 of 500 characters", while one emoji
// outside the basic plane adds two.
QString RegisterScreenState::bioCounterText() const
{
    return QString::number(m_bio.size()) + QStringLiteral(" of ") + QString::number(kBioMaxLength)
        + QStringLiteral(" characters");
}

QString RegisterScreenState::linkedinHint() const
{
    return Validators::linkedinDomain() + QStringLiteral("/in/your-name");
}

QStringList RegisterScreenState::provinces() const
{
    return provinceNames();
}

// Takes the ids as an argument, so a selection can be tested before it is stored in m_domainIds.
// With no interest area loaded it passes an empty set, since a failed or empty load would
// otherwise block the form for good.
QString RegisterScreenState::domainsMessage(const QStringList &ids) const
{
    if (!asksForDomains() || !ids.isEmpty()) return {};
    return m_asMentor ? QStringLiteral("Choose at least one area of expertise.")
                      : QStringLiteral("Choose at least one interest.");
}

// Compares with a blank set through the defaulted operator==, so a message field added to the
// struct is counted without a change here.
bool RegisterScreenState::Errors::any() const
{
    return !(*this == Errors {});
}

// Works out a fresh set of messages without touching m_errors. A validator's missing value means
// the field passed and becomes an empty string, which is how the whole struct marks a pass.
RegisterScreenState::Errors RegisterScreenState::check() const
{
    Errors errors;
    errors.name = Validators::name(m_name).value_or(QString());
    errors.email = Validators::email(m_email).value_or(QString());
    errors.password = Validators::newPassword(m_password).value_or(QString());
    // The fields of the other role are hidden: they neither stop the form nor show a message.
    if (m_asMentor) {
        errors.company
            = Validators::required(m_company, QStringLiteral("Company")).value_or(QString());
        errors.jobTitle
            = Validators::required(m_jobTitle, QStringLiteral("Job title")).value_or(QString());
        errors.years = Validators::years(m_years).value_or(QString());
        errors.linkedin = Validators::linkedin(m_linkedin).value_or(QString());
    } else if (m_province.isEmpty()) {
        errors.province = QStringLiteral("Choose your province.");
    }
    errors.bio = Validators::bio(m_bio).value_or(QString());
    errors.domains = domainsMessage(m_domainIds);
    if (!m_consent)
        errors.consent = QStringLiteral("Please accept the privacy notice to continue.");
    return errors;
}

// Stores and announces the messages only when they differ from those shown, but answers from the
// fresh set, so a second press with the same mistakes still returns false without a signal.
bool RegisterScreenState::validate()
{
    const Errors errors = check();
    if (!(errors == m_errors)) {
        m_errors = errors;
        Q_EMIT fieldErrorsChanged();
    }
    return !errors.any();
}

// Relies on validate having passed, as doSubmit ensures: toLongLong turns text that is no number
// into 0 without complaint, while " 7 " becomes 7. Fields of the role not chosen keep their
// defaults in the result, even if text was typed into them before a switch.
SignUpInput RegisterScreenState::signUpInput() const
{
    SignUpInput input;
    input.name = m_name.trimmed();
    input.email = m_email.trimmed();
    // Blanks may belong to a password.
    input.password = m_password;
    input.role = role();
    input.popiaConsent = m_consent;
    // Nothing to choose from when no area loaded: any ids left from an earlier list go too.
    input.domainIds = asksForDomains() ? m_domainIds : QStringList();
    input.bio = m_bio.trimmed();
    if (m_asMentor) {
        input.company = m_company.trimmed();
        input.jobTitle = m_jobTitle.trimmed();
        input.experienceYears = m_years.trimmed().toLongLong();
        input.linkedinUrl = normaliseLinkedin(m_linkedin);
    } else {
        input.province = m_province;
    }
    return input;
}

// QML calls this plain void method. The dropped task still runs, because a QCoro task starts at
// once and does not need its handle to finish.
void RegisterScreenState::submit()
{
    doSubmit();
}

QCoro::Task<> RegisterScreenState::doSubmit()
{
    // The busy test comes first, so a second press during a running sign-up leaves the messages as
    // they are.
    if (m_actions->busy() || !validate()) co_return;
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) co_return;
    const QPointer<AuthState> auth = authOf(context);
    const QPointer<RegisterScreenState> self(this);
    // Set before the call: the new user may be announced before signUp returns, and the
    // guard must already leave the page in place then.
    if (auth) auth->setRegistering(true);
    // The input is built while the closure is made, so edits typed during the call do not reach
    // the request. The closure holds auth but not this, which lets it clear the hold after the
    // page is gone.
    auto task = m_actions->run<Profile>(
        [repo = context.repoPointer(), input = signUpInput(), auth]() -> QCoro::Task<Profile> {
            try {
                // Awaited inside the try: if the inner task were handed back unawaited, its
                // exception would surface outside this block and the hold would stay set. The
                // rethrow lets the runner report the failure.
                co_return co_await repo->signUp(input);
            } catch (...) {
                if (auth) auth->setRegistering(false);
                throw;
            }
        },
        { .failureInline = true });
    const std::optional<Profile> profile = co_await std::move(task);
    // self is tested before any member is touched; an empty profile means the sign-up failed.
    if (!self || !profile) co_return;
    m_registered = *profile;
    // Needs m_registered already set, and runs before the signal so that the rows are ready when
    // the result view appears.
    fillNextSteps();
    Q_EMIT registeredChanged();
}

bool RegisterScreenState::verified() const
{
    return m_registered && m_registered->status == ProfileStatus::verified;
}

QString RegisterScreenState::resultTitle() const
{
    if (!m_registered) return {};
    return (verified() ? QStringLiteral("You are in, ") : QStringLiteral("Thanks, "))
        + m_registered->firstName();
}

// The wording follows the role in the returned profile, not the card chosen on the form.
QString RegisterScreenState::resultSubtitle() const
{
    if (!m_registered) return {};
    if (verified())
        return QStringLiteral(
            "Your institutional email confirms you are a student, so your account is verified.");
    return m_registered->role == UserRole::mentor
        ? QStringLiteral("Your mentor application is pending review.")
        : QStringLiteral("Your account is pending review.");
}

// Picks the rows by the outcome: none for a verified account, otherwise one set for a mentor and
// another for a mentee.
void RegisterScreenState::fillNextSteps()
{
    if (!m_registered || verified()) {
        m_nextSteps->setRows({});
        return;
    }
    if (m_registered->role == UserRole::mentor) {
        m_nextSteps->setRows({
            { QStringLiteral("checklist"),
                QStringLiteral(
                    "A Quorvane coordinator reviews your application and LinkedIn profile.") },
            { QStringLiteral("notifications"),
                QStringLiteral("You get a notification in Tandrel when a decision is made.") },
            { QStringLiteral("calendar_month"),
                QStringLiteral(
                    "Once approved, set your weekly availability. Mentees can then find you.") },
        });
        return;
    }
    m_nextSteps->setRows({
        { QStringLiteral("checklist"),
            QStringLiteral("Your email is not an institutional (") + academicEmailSuffix()
                + QStringLiteral(") address, so a coordinator checks your details.") },
        { QStringLiteral("notifications"),
            QStringLiteral("You get a notification in Tandrel when your account is approved.") },
        { QStringLiteral("explore"),
            QStringLiteral("Then browse mentors and request your first session.") },
    });
}

void RegisterScreenState::continueIn()
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) return;
    // The hold goes before the navigation, because the guard leaves this page in place while it is
    // set.
    if (AuthState *auth = context.scope().auth()) auth->setRegistering(false);
    // The guard sends a role that may not open discovery to its home.
    context.router().go(Paths::mentors());
}

void RegisterScreenState::finishPending()
{
    doFinishPending();
}

QCoro::Task<> RegisterScreenState::doFinishPending()
{
    if (m_actions->busy()) co_return;
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) co_return;
    // Router and auth are fetched before the wait, so the steps after it need nothing from this
    // object and still run if the page has gone.
    const QPointer<Router> router = &context.router();
    const QPointer<AuthState> auth = authOf(context);
    // Known even when the page went meanwhile.
    const auto signedOut = std::make_shared<bool>(false);
    auto task = m_actions->run(
        [repo = context.repoPointer(), signedOut]() -> QCoro::Task<> {
            co_await repo->signOut();
            *signedOut = true;
        },
        // A refused sign-out leaves the view and the hold as they are.
        { .quietFailure = true });
    co_await std::move(task);
    // The flag is set only after signOut returns without throwing, so false here means the action
    // failed or did not get that far.
    if (!*signedOut) co_return;
    if (auth) auth->setRegistering(false);
    if (router) router->go(Paths::landing());
}

void RegisterScreenState::showPrivacyNotice()
{
    doShowPrivacyNotice();
}

QCoro::Task<> RegisterScreenState::doShowPrivacyNotice()
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) co_return;
    co_await context.dialogs().showPrivacyNotice();
}

void RegisterScreenState::signIn()
{
    ScreenContext::current().router().go(Paths::login());
}
