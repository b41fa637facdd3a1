/*
 * Lists the user's organisations and creates new ones. Loaded lists go into the model and
 * listChanged follows; open() pushes a chosen organisation's page. create() starts doCreate(),
 * which checks all three fields, sends the trimmed input, clears the form and asks for a reload,
 * so the new organisation appears through the normal load. The signed-in user's role decides both
 * whether creating is allowed and where back leads.
 */
#include "screens/admin/organisations_screen.h"

#include "core/screen_context.h"
#include "format/validators.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <utility>

namespace {

QCoro::Task<QList<Organisation>> loadOrganisations(RepositoryHandle repo)
{
    co_return co_await repo->myOrganisations();
}

// Stores a check's outcome, with no message becoming an empty text, and returns whether the field
// changed so that the caller can signal once for several fields.
bool setMessage(QString &field, const std::optional<QString> &message)
{
    const QString text = message.value_or(QString());
    if (text == field) return false;
    field = text;
    return true;
}

} // namespace

OrganisationsScreenState::OrganisationsScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_actions(new ActionRunner(this, m_view))
    , m_organisations(new OrganisationModel(this))
{
    m_view->setLoader([] { return loadOrganisations(ScreenContext::current().repoPointer()); });
    m_view->onLoaded<QList<Organisation>>(this, [this](const QList<Organisation> &list) {
        // The model is filled first, because isEmpty reads it when listChanged fires.
        m_organisations->setRows(list);
        Q_EMIT listChanged();
    });
    connect(
        m_actions, &ActionRunner::errorTextChanged, this, &OrganisationsScreenState::errorChanged);
    if (AppScope *scope = AppScope::current()) {
        connect(scope, &AppScope::meChanged, this, &OrganisationsScreenState::whoChanged);
        if (scope->auth())
            connect(
                scope->auth(), &AuthState::changed, this, &OrganisationsScreenState::whoChanged);
    }
}

QString OrganisationsScreenState::backPath() const
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) return {};
    const QString home = context.scope().auth() ? context.scope().auth()->homePath() : QString();
    // This test comes before the role: a user who starts on this list gets no way back, whatever
    // the role. Otherwise administrators return to their overview and others to their home.
    if (home == Paths::organisations()) return {};
    return canCreate() ? Paths::adminOverview() : Paths::home();
}

bool OrganisationsScreenState::canCreate() const
{
    return ScreenContext::current().viewer().role == UserRole::admin;
}

void OrganisationsScreenState::setName(const QString &text)
{
    if (text == m_name) return;
    m_name = text;
    // The three fields share one signal, so the guard above also spares the other two a needless
    // re-read.
    Q_EMIT formChanged();
}

void OrganisationsScreenState::setSlug(const QString &text)
{
    if (text == m_slug) return;
    m_slug = text;
    Q_EMIT formChanged();
}

void OrganisationsScreenState::setContactEmail(const QString &text)
{
    if (text == m_contactEmail) return;
    m_contactEmail = text;
    Q_EMIT formChanged();
}

// Empties all three fields before the one signal, so QML never sees a half-cleared form. The
// messages need no clearing, as doCreate() gets this far only when they are empty.
void OrganisationsScreenState::clearForm()
{
    m_name.clear();
    m_slug.clear();
    m_contactEmail.clear();
    Q_EMIT formChanged();
}

void OrganisationsScreenState::open(const QString &orgId)
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid() && !orgId.isEmpty()) context.router().push(Paths::organisation(orgId));
}

void OrganisationsScreenState::create()
{
    doCreate();
}

QCoro::Task<> OrganisationsScreenState::doCreate()
{
    if (m_actions->busy() || !canCreate()) co_return;
    bool changed = setMessage(m_nameError, Validators::orgName(m_name));
    // The call stands left of || so that it is always made. With the operands swapped, a changed
    // name message would short-circuit the slug and email checks and leave their old messages
    // standing.
    changed = setMessage(m_slugError, Validators::orgSlug(m_slug)) || changed;
    changed = setMessage(m_emailError, Validators::email(m_contactEmail)) || changed;
    if (changed) Q_EMIT checksChanged();
    if (!m_nameError.isEmpty() || !m_slugError.isEmpty() || !m_emailError.isEmpty()) co_return;

    // The fields were checked as typed and are tidied only now: a slug of " North-Hub " is sent as
    // "north-hub".
    const OrganisationInput input { .name = m_name.trimmed(),
        .slug = m_slug.trimmed().toLower(),
        .contactEmail = m_contactEmail.trimmed() };
    const QPointer<OrganisationsScreenState> self(this);
    auto task = m_actions->run(
        [repo = ScreenContext::current().repoPointer(), input, self]() -> QCoro::Task<> {
            auto create = repo->createOrganisation(input);
            const Organisation org = co_await std::move(create);
            // The state can be gone once the call returns, and both the form and the message
            // belong to a page that is still open.
            if (!self) co_return;
            self->clearForm();
            ScreenContext::current().showMessage(org.name + QStringLiteral(" created."));
        },
        { .reload = true, .failureInline = true });
    co_await std::move(task);
}
