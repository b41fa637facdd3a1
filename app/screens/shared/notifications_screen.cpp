/*
 * Loads notifications through the view state, then derives the rows, the per-type counts and the
 * unread count from that one loaded list. refill() rebuilds both models after a load and after a
 * change of the signed-in user; the header text and the mark-all condition are computed when read,
 * so bindings depend on the two signals to read them again. Marking all read goes through the
 * action runner with a reload requested, and that load leads back to refill().
 */
#include "screens/shared/notifications_screen.h"

#include "core/screen_context.h"
#include "enum_table.h"
#include "format/formatters.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <algorithm>

namespace {

QCoro::Task<QList<AppNotification>> loadNotifications(RepositoryHandle repo)
{
    auto task = repo->myNotifications();
    co_return co_await std::move(task);
}

} // namespace

NotificationsScreenState::NotificationsScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_actions(new ActionRunner(this, m_view))
    , m_notifications(new NotificationModel(this))
    , m_typeRows(new NotificationTypeCountModel(this))
{
    // The context is looked up when a load starts, so a later load uses the repository current at
    // that time.
    m_view->setLoader([] { return loadNotifications(ScreenContext::current().repoPointer()); });
    m_view->setEmptyTest<QList<AppNotification>>(
        [](const QList<AppNotification> &all) { return all.isEmpty(); });
    m_view->onLoaded<QList<AppNotification>>(
        this, [this](const QList<AppNotification> &) { refill(); });
    // Busy is half of canMarkAllRead, so a bound button would keep a stale state without this.
    connect(m_actions, &ActionRunner::busyChanged, this,
        &NotificationsScreenState::canMarkAllReadChanged);
    if (AppScope *scope = AppScope::current())
        connect(scope, &AppScope::meChanged, this, &NotificationsScreenState::refill);
    // Before the first load this already lists the role's types with a count of 0.
    refill();
}

QList<AppNotification> NotificationsScreenState::loaded() const
{
    const auto *all = m_view->loaded<QList<AppNotification>>();
    return all ? *all : QList<AppNotification>();
}

int NotificationsScreenState::unreadCount() const
{
    const QList<AppNotification> all = loaded();
    return int(std::count_if(
        all.cbegin(), all.cend(), [](const AppNotification &n) { return !n.isRead; }));
}

QString NotificationsScreenState::headerText() const
{
    const int unread = unreadCount();
    return unread == 0 ? QStringLiteral("No unread notifications")
                       : plural(unread, QStringLiteral("unread notification"));
}

QList<NotificationType> NotificationsScreenState::typesFor(std::optional<UserRole> role)
{
    using T = NotificationType;
    // An empty optional equals neither role, so without a role the full list is returned, as it is
    // for an admin.
    if (role == UserRole::mentor)
        return { T::sessionRequest, T::sessionCancelled, T::accountApproved, T::accountRejected };
    if (role == UserRole::mentee)
        return { T::sessionConfirmed, T::sessionDeclined, T::sessionCancelled, T::sessionExpired };
    return { T::sessionRequest, T::sessionConfirmed, T::sessionDeclined, T::sessionCancelled,
        T::accountApproved, T::accountRejected, T::sessionExpired, T::sessionLogRecorded };
}

void NotificationsScreenState::refill()
{
    const QList<AppNotification> all = loaded();
    const ScreenContext context = ScreenContext::current();
    const Clock &clock = context.isValid() ? context.clock() : Clock::system();

    QList<NotificationRow> rows;
    rows.reserve(all.size());
    for (const AppNotification &n : all)
        rows.append({ n, Sast::ago(n.createdAt, clock) });
    m_notifications->setRows(rows);

    QList<NotificationTypeCount> counts;
    for (const NotificationType type : typesFor(context.viewer().role)) {
        // For a mentor with two sessionRequest and one accountApproved loaded, the counts are 2,
        // 0, 1, 0. A notification of a type outside the role's list is not counted here but still
        // has its row in m_notifications.
        const int count = int(std::count_if(
            all.cbegin(), all.cend(), [type](const AppNotification &n) { return n.type == type; }));
        counts.append({ type, count });
    }
    m_typeRows->setRows(counts);
    Q_EMIT countsChanged();
    Q_EMIT canMarkAllReadChanged();
}

void NotificationsScreenState::markAllRead()
{
    // A QCoro task starts at once and runs on after its handle is dropped.
    doMarkAllRead();
}

QCoro::Task<> NotificationsScreenState::doMarkAllRead()
{
    if (!canMarkAllRead()) co_return;
    auto task = m_actions->run(
        [repo = ScreenContext::current().repoPointer()]() -> QCoro::Task<> {
            co_await repo->markAllNotificationsRead();
        },
        { .reload = true });
    co_await std::move(task);
}
