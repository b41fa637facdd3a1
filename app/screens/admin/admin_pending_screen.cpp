/*
 * Shows the mentor applications that wait for a decision and carries out approvals and rejections.
 * Both take the same path: find the applicant, ask through a dialog, then hand an action and a
 * success message to review(), which marks the card busy and runs the action with a reload. The
 * coroutines may outlive the screen while they are suspended, so they hold a QPointer to it and
 * test that before touching any member again.
 */
#include "screens/admin/admin_pending_screen.h"

#include "core/screen_context.h"
#include "format/formatters.h"
#include "format/safe_link.h"
#include "format/validators.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <utility>

namespace {

QCoro::Task<QList<UserAdminView>> loadPending(RepositoryHandle repo)
{
    co_return co_await repo->adminPendingMentors();
}

} // namespace

AdminPendingScreenState::AdminPendingScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_applications(new UserAdminModel(this))
{
    m_view->setLoader([] { return loadPending(ScreenContext::current().repoPointer()); });
    // A load that succeeds with no applications is reported to the view as empty, which it could
    // not tell from the list type by itself.
    m_view->setEmptyTest<QList<UserAdminView>>(
        [](const QList<UserAdminView> &pending) { return pending.isEmpty(); });
    m_view->onLoaded<QList<UserAdminView>>(this, [this](const QList<UserAdminView> &pending) {
        // The rows must be in place before the signal, because countText() counts them.
        m_applications->setUsers(pending);
        Q_EMIT countChanged();
    });
}

// The text promises the order but nothing here sorts: the rows stand as the repository returned
// them.
QString AdminPendingScreenState::countText() const
{
    return plural(m_applications->rowCount(), QStringLiteral("application"))
        + QStringLiteral(" waiting, oldest first.");
}

void AdminPendingScreenState::approve(const QString &userId)
{
    // The returned task is dropped on purpose of the call: a QCoro coroutine starts at once and
    // runs on without its Task object.
    doApprove(userId);
}

QCoro::Task<> AdminPendingScreenState::doApprove(QString userId)
{
    const ScreenContext context = ScreenContext::current();
    const UserAdminView *user = m_applications->find(userId);
    if (!context.isValid() || !user || isBusy(userId)) co_return;
    // The name is copied before the dialog opens. A reload during the wait can replace the model's
    // rows, so the user pointer must not be used after the await.
    const QString name = user->profile.name;

    ConfirmRequest request { QStringLiteral("Approve ") + user->profile.firstName()
            + QLatin1Char('?'),
        name + QStringLiteral(" becomes visible to mentees and can start receiving requests."),
        QStringLiteral("Approve"), false };
    const QPointer<AdminPendingScreenState> self(this);
    auto ask = context.dialogs().confirmAction(std::move(request));
    const bool confirmed = co_await std::move(ask);
    // self is tested first, since the screen may have been closed while the dialog was open;
    // review() below is a member call.
    if (!self || !confirmed) co_return;

    auto task = review(
        userId,
        [repo = context.repoPointer(), userId]() -> QCoro::Task<> {
            co_await repo->adminApproveMentor(userId);
        },
        name + QStringLiteral(" approved."));
    co_await std::move(task);
}

void AdminPendingScreenState::reject(const QString &userId)
{
    doReject(userId);
}

// Takes the id by value, as it is needed again after the dialog, when the caller's string may be
// gone.
QCoro::Task<> AdminPendingScreenState::doReject(QString userId)
{
    const ScreenContext context = ScreenContext::current();
    const UserAdminView *user = m_applications->find(userId);
    if (!context.isValid() || !user || isBusy(userId)) co_return;
    const QString firstName = user->profile.firstName();

    ReasonRequest request { QStringLiteral("Reject ") + firstName
            + QStringLiteral("'s application?"),
        QStringLiteral("The account is suspended and ") + firstName
            + QStringLiteral(" sees your reason, so make it something they can act on."),
        QStringLiteral("Reason (required)"), QStringLiteral("Reject application"), true };
    const QPointer<AdminPendingScreenState> self(this);
    auto ask = context.dialogs().askForReason(std::move(request));
    const std::optional<QString> given = co_await std::move(ask);
    // No value means the dialog was left without an answer. An empty answer is still a value and
    // goes on to the validator.
    if (!self || !given) co_return;

    // The applicant reads this text: it goes out trimmed and only within the rule's length,
    // whatever the dialog let through.
    const QString reason = given->trimmed();
    // The validator returns the problem as text, or nothing when the reason passes. On a problem
    // the coroutine ends before review(), so nothing is sent and the card never turns busy.
    if (const std::optional<QString> problem = Validators::rejectionReason(reason)) {
        context.showMessage(*problem);
        co_return;
    }
    auto task = review(
        userId,
        [repo = context.repoPointer(), userId, reason]() -> QCoro::Task<> {
            co_await repo->adminRejectMentor(userId, reason);
        },
        QStringLiteral("Application rejected."));
    co_await std::move(task);
}

QCoro::Task<> AdminPendingScreenState::review(
    QString userId, ActionRunner::Action action, QString success)
{
    // A dialog of this card may have been answered while another review of it started.
    if (isBusy(userId)) co_return;
    const QPointer<AdminPendingScreenState> self(this);
    auto *runner = new ActionRunner(this, m_view);
    // Set before the first suspension, so a second review of the same applicant is turned away by
    // the isBusy() test above.
    m_applications->setBusy(userId, true);
    auto task = runner->run(std::move(action), { .success = success, .reload = true });
    co_await std::move(task);
    // If the screen is gone, its child runner went with it, so there is nothing left to unmark or
    // delete.
    if (!self) co_return;
    m_applications->setBusy(userId, false);
    runner->deleteLater();
}

void AdminPendingScreenState::openLinkedin(const QString &userId)
{
    const UserAdminView *user = m_applications->find(userId);
    if (!user) return;
    const std::optional<QUrl> link = safeWebLink(user->profile.linkedinUrl);
    if (link) ScreenContext::current().openExternally(*link);
}
