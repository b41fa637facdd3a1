/*
 * Loads an account with its audit history and turns them into texts for the page. Each load passes
 * through refill(), which fills the models and sends the change signals; the getters then read the
 * account through loaded() and give empty or false values until there is one. Changing the status
 * copies what it needs, asks for confirmation, runs the repository call and reloads, so the page
 * shows the stored status and not an assumed one.
 */
#include "screens/admin/admin_user_detail_screen.h"

#include "core/screen_context.h"
#include "enum_table.h"
#include "error_mapping.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "supabase/client/uuid_shape.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <utility>

namespace {

const QString kNotProvided = QStringLiteral("Not provided");

// Takes the id by value because the coroutine can outlast the caller's string, and m_userId may
// change while the reads are under way.
QCoro::Task<AdminUserData> loadUser(RepositoryHandle repo, QString userId)
{
    // An id from the location that is not one names nobody; it never reaches a filter.
    if (!isUuidShaped(userId)) failWith(Refusal::userNotFound);
    // Both requests are created before either is awaited, so the audit read does not depend on the
    // account's answer.
    auto user = repo->adminGetUser(userId);
    auto audit = repo->adminAuditLog(userId);
    auto [view, entries] = co_await loadBoth(std::move(user), std::move(audit));
    co_return AdminUserData { std::move(view), std::move(entries) };
}

QString orNotProvided(const std::optional<QString> &text)
{
    // An empty string counts as missing, just like an absent value.
    return text && !text->isEmpty() ? *text : kNotProvided;
}

} // namespace

// m_actions is built from m_view, so m_view must stay declared before it in the class: members are
// initialised in declaration order.
AdminUserDetailScreenState::AdminUserDetailScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_actions(new ActionRunner(this, m_view))
    , m_domains(new DomainModel(this))
    , m_audit(new AuditEntryModel(this))
{
    // Reads m_userId when the loader runs, not when it is set, so an id assigned after
    // construction is the one loaded.
    m_view->setLoader(
        [this] { return loadUser(ScreenContext::current().repoPointer(), m_userId); });
    m_view->onLoaded<AdminUserData>(this, [this](const AdminUserData &data) { refill(data); });
    // "by you" depends on who is signed in.
    if (AppScope *scope = AppScope::current())
        connect(scope, &AppScope::meChanged, this, [this] {
            // Rebuilds the audit rows from the data already held, without a new request; before
            // the first load that is an empty list.
            const AdminUserData *data = m_view->loaded<AdminUserData>();
            fillAudit(data ? data->audit : QList<AuditLogEntry>());
        });
}

void AdminUserDetailScreenState::setUserId(const QString &id)
{
    if (id == m_userId) return;
    m_userId = id;
    Q_EMIT userIdChanged();
}

// The pointer leads into the view's own data, so use it at once and do not keep it across a
// co_await or a reload.
const UserAdminView *AdminUserDetailScreenState::loaded() const
{
    const AdminUserData *data = m_view->loaded<AdminUserData>();
    return data ? &data->user : nullptr;
}

void AdminUserDetailScreenState::refill(const AdminUserData &data)
{
    // Comes before detailsChanged, because domainCount() reads the model's row count when QML
    // answers that signal.
    m_domains->setRows(data.user.domains);
    Q_EMIT headerChanged();
    Q_EMIT detailsChanged();
    fillAudit(data.audit);
}

void AdminUserDetailScreenState::fillAudit(const QList<AuditLogEntry> &entries)
{
    // Read afresh at each fill, since the rows compare the entries with whoever is signed in now.
    const QString viewerId = ScreenContext::current().viewer().id;
    QList<AuditEntryRow> rows;
    for (const AuditLogEntry &entry : entries)
        rows.append(AuditEntryRow::of(entry, viewerId));
    m_audit->setRows(rows);
    Q_EMIT auditChanged();
}

PersonItem AdminUserDetailScreenState::person() const
{
    const auto user = loaded();
    return user ? PersonItem(PersonSummary::fromProfile(user->profile)) : PersonItem();
}

QString AdminUserDetailScreenState::name() const
{
    const auto user = loaded();
    return user ? user->profile.name : QString();
}

QString AdminUserDetailScreenState::email() const
{
    const auto user = loaded();
    return user ? user->profile.email.value_or(QString()) : QString();
}

QString AdminUserDetailScreenState::roleLabel() const
{
    const auto user = loaded();
    return user ? roleLook(user->profile.role).label : QString();
}

QString AdminUserDetailScreenState::statusName() const
{
    const auto user = loaded();
    return user ? enumName(user->profile.status) : QString();
}

// False before the first load as well as for an administrator; toggleStatus() relies on this test
// too, not just the button.
bool AdminUserDetailScreenState::hasStatusAction() const
{
    const auto user = loaded();
    return user && user->profile.role != UserRole::admin;
}

bool AdminUserDetailScreenState::suspended() const
{
    const auto user = loaded();
    return user && user->profile.status == ProfileStatus::suspended;
}

QString AdminUserDetailScreenState::statusActionLabel() const
{
    // Tested first because suspended() is also false without an account, which would otherwise
    // give "Suspend account" with nobody loaded.
    if (!hasStatusAction()) return {};
    return suspended() ? QStringLiteral("Reactivate account") : QStringLiteral("Suspend account");
}

QString AdminUserDetailScreenState::rejectionMessage() const
{
    const auto user = loaded();
    // The order matters: the account, then the optional, then its text. An empty reason gives no
    // message, so "Reason: " never stands alone.
    if (!user || !user->profile.rejectionReason || user->profile.rejectionReason->isEmpty())
        return {};
    return QStringLiteral("Reason: ") + *user->profile.rejectionReason;
}

bool AdminUserDetailScreenState::showProgress() const
{
    return isMentee();
}

bool AdminUserDetailScreenState::isMentor() const
{
    const auto user = loaded();
    return user && user->profile.role == UserRole::mentor;
}

bool AdminUserDetailScreenState::isMentee() const
{
    const auto user = loaded();
    return user && user->profile.role == UserRole::mentee;
}

QString AdminUserDetailScreenState::sessionsText() const
{
    const auto user = loaded();
    return user ? plural(user->sessionCount, QStringLiteral("session")) : QString();
}

QString AdminUserDetailScreenState::joinedText() const
{
    const auto user = loaded();
    if (!user || !user->profile.createdAt) return {};
    return Sast::dateWithYear(*user->profile.createdAt);
}

QString AdminUserDetailScreenState::provinceText() const
{
    const auto user = loaded();
    return user ? orNotProvided(user->profile.province) : QString();
}

QString AdminUserDetailScreenState::institutionText() const
{
    const auto user = loaded();
    return user ? orNotProvided(user->profile.institution) : QString();
}

QString AdminUserDetailScreenState::companyText() const
{
    const auto user = loaded();
    return user ? orNotProvided(user->profile.company) : QString();
}

QString AdminUserDetailScreenState::jobTitleText() const
{
    const auto user = loaded();
    return user ? orNotProvided(user->profile.jobTitle) : QString();
}

QString AdminUserDetailScreenState::experienceText() const
{
    const auto user = loaded();
    if (!user) return {};
    // Tests whether a value is present, not its size: a stored 0 is shown as a number of years,
    // and just an absent value becomes "Not provided".
    return user->profile.experienceYears
        ? plural(*user->profile.experienceYears, QStringLiteral("year"))
        : kNotProvided;
}

QString AdminUserDetailScreenState::linkedinText() const
{
    const auto user = loaded();
    return user ? orNotProvided(user->profile.linkedinUrl) : QString();
}

QString AdminUserDetailScreenState::bioText() const
{
    const auto user = loaded();
    return user ? orNotProvided(user->profile.bio) : QString();
}

QString AdminUserDetailScreenState::interestsTitle() const
{
    if (isMentor()) return QStringLiteral("Expertise");
    if (isMentee()) return QStringLiteral("Interests");
    return {};
}

void AdminUserDetailScreenState::toggleStatus()
{
    // A QCoro task starts at once and carries on when its returned object is dropped, so QML gets
    // a plain call while C++ callers can await doToggleStatus().
    doToggleStatus();
}

QCoro::Task<> AdminUserDetailScreenState::doToggleStatus()
{
    const auto user = loaded();
    if (m_actions->busy() || !user || !hasStatusAction()) co_return;
    // Decided and copied before the dialog opens. The view's data may be replaced while it waits,
    // and the question, the call and the success text must all concern the same account and the
    // same direction.
    const bool suspend = user->profile.status != ProfileStatus::suspended;
    const QString id = user->profile.id;
    const QString fullName = user->profile.name;
    const QString firstName = user->profile.firstName();

    ConfirmRequest request = suspend
        ? ConfirmRequest { QStringLiteral("Suspend ") + firstName + QLatin1Char('?'),
              fullName
                  + QStringLiteral(" will not be able to sign in until reactivated. This is "
                                   "recorded in the audit log."),
              QStringLiteral("Suspend account"), true }
        : ConfirmRequest { QStringLiteral("Reactivate ") + firstName + QLatin1Char('?'),
              fullName + QStringLiteral(" will be able to sign in and use Tandrel again."),
              QStringLiteral("Reactivate"), false };
    // The page may be closed while the dialog is open. The QPointer turns null when the runner is
    // destroyed, so after the wait it is checked before use, and no member of this object is
    // touched.
    const QPointer<ActionRunner> actions = m_actions;
    auto ask = m_actions->confirm(std::move(request));
    const bool confirmed = co_await std::move(ask);
    if (!actions || !confirmed) co_return;

    // The call works on the captured id and direction, not on the page. For an active account
    // suspend is true; after the reload suspended() is true and the button reads "Reactivate
    // account".
    auto task = actions->run(
        [repo = ScreenContext::current().repoPointer(), id, suspend]() -> QCoro::Task<> {
            if (suspend)
                co_await repo->adminSuspendUser(id);
            else
                co_await repo->adminReactivateUser(id);
        },
        { .success = suspend ? QStringLiteral("Account suspended.")
                             : QStringLiteral("Account reactivated."),
            .reload = true });
    co_await std::move(task);
}

void AdminUserDetailScreenState::viewProgress()
{
    const ScreenContext context = ScreenContext::current();
    // showProgress() is true just for a loaded mentee, so it also guarantees that loaded() on the
    // next line is not null.
    if (!context.isValid() || !showProgress()) return;
    context.router().push(Paths::engagementMentee(loaded()->profile.id));
}
