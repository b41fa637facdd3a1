/*
 * Loads one organisation's overview and runs the two actions that change it. The view calls the
 * loader with the current m_orgId, and each answer goes through refresh(), which fills both list
 * models and signals the page to read its figures again. grant() and newProgramme() start
 * coroutines that finish with a reload, so new admins and programmes arrive by that same path and
 * are never inserted by hand. Each coroutine holds a QPointer to the state, since the page can
 * close while it waits.
 */
#include "screens/admin/organisation_detail_screen.h"

#include "core/screen_context.h"
#include "enum_table.h"
#include "format/validators.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <utility>

namespace {

// The handle and the id are taken by value, so the coroutine owns its copies and does not depend
// on the state once it has started.
QCoro::Task<OrgOverview> loadOverview(RepositoryHandle repo, QString orgId)
{
    co_return co_await repo->orgOverview(orgId);
}

} // namespace

OrganisationDetailScreenState::OrganisationDetailScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_actions(new ActionRunner(this, m_view))
    , m_programmes(new ProgrammeCardModel(this))
    , m_admins(new OrgAdminModel(this))
{
    // The id is read when a load starts, not here, because QML sets orgId after construction.
    m_view->setLoader(
        [this] { return loadOverview(ScreenContext::current().repoPointer(), m_orgId); });
    m_view->onLoaded<OrgOverview>(this, [this](const OrgOverview &overview) { refresh(overview); });
    connect(m_actions, &ActionRunner::errorTextChanged, this,
        &OrganisationDetailScreenState::errorChanged);
    // Who is signed in decides backPath and canGrant, so a change of profile or of sign-in has to
    // make QML read both again.
    if (AppScope *scope = AppScope::current()) {
        connect(scope, &AppScope::meChanged, this, &OrganisationDetailScreenState::whoChanged);
        if (scope->auth())
            connect(scope->auth(), &AuthState::changed, this,
                &OrganisationDetailScreenState::whoChanged);
    }
}

void OrganisationDetailScreenState::setOrgId(const QString &id)
{
    if (id == m_orgId) return;
    m_orgId = id;
    Q_EMIT orgIdChanged();
    // backPath compares the user's home with this organisation's path, so a new id can change it
    // even though the user is the same.
    Q_EMIT whoChanged();
}

void OrganisationDetailScreenState::setProgrammeSheet(QQmlComponent *component)
{
    if (component == m_programmeSheet) return;
    // Held in a QPointer, so a component destroyed elsewhere reads as null here instead of
    // dangling.
    m_programmeSheet = component;
    Q_EMIT programmeSheetChanged();
}

QString OrganisationDetailScreenState::backPath() const
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) return {};
    const QString home = context.scope().auth() ? context.scope().auth()->homePath() : QString();
    // A user whose home is this very page has nowhere to go back to. Everyone else goes to the
    // organisations list, including when there is no auth state to ask for a home.
    if (home == Paths::organisation(m_orgId)) return {};
    return Paths::organisations();
}

bool OrganisationDetailScreenState::canGrant() const
{
    return ScreenContext::current().viewer().role == UserRole::admin;
}

void OrganisationDetailScreenState::refresh(const OrgOverview &overview)
{
    // The rows go in before the signals, because programmeCount and hasAdmins read the models as
    // soon as listsChanged fires. The header and the counts need no copying: their getters read
    // the loaded overview directly.
    m_programmes->setRows(overview.cohorts);
    m_admins->setRows(overview.admins);
    Q_EMIT headerChanged();
    Q_EMIT countsChanged();
    Q_EMIT listsChanged();
}

QString OrganisationDetailScreenState::name() const
{
    const auto overview = loaded();
    return overview ? overview->organisation.name : QString();
}

QString OrganisationDetailScreenState::contactEmail() const
{
    const auto overview = loaded();
    return overview ? overview->organisation.contactEmail : QString();
}

QString OrganisationDetailScreenState::slug() const
{
    const auto overview = loaded();
    return overview ? overview->organisation.slug : QString();
}

int OrganisationDetailScreenState::mentorCount() const
{
    const auto overview = loaded();
    // Until the first answer there is no overview and the figure is 0; the other counts follow the
    // same rule.
    return overview ? int(overview->stats.mentorCount) : 0;
}

int OrganisationDetailScreenState::menteeCount() const
{
    const auto overview = loaded();
    return overview ? int(overview->stats.menteeCount) : 0;
}

int OrganisationDetailScreenState::totalSessions() const
{
    const auto overview = loaded();
    return overview ? int(overview->stats.totalSessions) : 0;
}

int OrganisationDetailScreenState::completedSessions() const
{
    const auto overview = loaded();
    return overview ? int(overview->stats.completedSessions) : 0;
}

void OrganisationDetailScreenState::setAdminEmail(const QString &text)
{
    if (text == m_adminEmail) return;
    m_adminEmail = text;
    Q_EMIT adminEmailChanged();
}

void OrganisationDetailScreenState::openProgramme(const QString &cohortId)
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid() && !cohortId.isEmpty())
        context.router().push(Paths::cohort(m_orgId, cohortId));
}

void OrganisationDetailScreenState::grant()
{
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and runs to its
    // end without anyone holding its Task.
    doGrant();
}

QCoro::Task<> OrganisationDetailScreenState::doGrant()
{
    // The right is tested here as well as in QML, since grant() can be invoked whatever the page
    // shows.
    if (m_actions->busy() || !canGrant()) co_return;
    const QString message = Validators::email(m_adminEmail).value_or(QString());
    // The message is replaced on each attempt, so a corrected address clears the old one; typing
    // alone leaves it in place.
    if (message != m_adminEmailError) {
        m_adminEmailError = message;
        Q_EMIT adminEmailErrorChanged();
    }
    if (!message.isEmpty()) co_return;

    const OrgAdminInput input { .orgId = m_orgId, .email = m_adminEmail.trimmed() };
    const QPointer<OrganisationDetailScreenState> self(this);
    auto task = m_actions->run(
        [repo = ScreenContext::current().repoPointer(), input, self]() -> QCoro::Task<> {
            auto add = repo->addOrgAdmin(input);
            const OrgAdminEntry entry = co_await std::move(add);
            // The page may have closed during the call; then there is no field left to clear, and
            // the confirmation is skipped too.
            if (!self) co_return;
            // Reached only once the call has returned an entry, so a refused address stays in the
            // field to be corrected.
            self->setAdminEmail(QString());
            ScreenContext::current().showMessage(
                entry.person.name + QStringLiteral(" added as an organisation admin."));
        },
        { .reload = true, .failureInline = true });
    co_await std::move(task);
}

void OrganisationDetailScreenState::newProgramme()
{
    doNewProgramme();
}

QCoro::Task<> OrganisationDetailScreenState::doNewProgramme()
{
    const ScreenContext context = ScreenContext::current();
    if (m_actions->busy() || !context.isValid()) co_return;
    const QPointer<OrganisationDetailScreenState> self(this);
    auto sheet = context.dialogs().showAdaptiveSheet(
        SheetRequest { QStringLiteral("New programme"), m_programmeSheet });
    // The coroutine rests here for as long as the sheet is open, hence the check of self right
    // after it.
    const std::optional<QVariant> result = co_await std::move(sheet);
    // The form closes with the new programme's name; anything else created nothing.
    if (!self || !result || result->typeId() != QMetaType::QString) co_return;
    // The sheet's form has already created the programme, so the action has an empty body. It is
    // run for its options: the success text, such as "Maths club created.", and the reload that
    // brings in the new card.
    auto reload = m_actions->run([]() -> QCoro::Task<> { co_return; },
        { .success = result->toString() + QStringLiteral(" created."), .reload = true });
    co_await std::move(reload);
}
