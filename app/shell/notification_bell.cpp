// The state of the header's notification bell: the unread count from the repository's
// stream, its tooltip, and where it leads.
#include "shell/notification_bell.h"

#include "core/app_scope.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "streams.h"
#include "tandrel_repository.h"

NotificationBellState::NotificationBellState(QObject *parent)
    : QObject(parent)
{
}

NotificationBellState::~NotificationBellState()
{
    if (m_subscription) m_subscription->cancel();
}

void NotificationBellState::componentComplete()
{
    subscribe(AppScope::current());
}

void NotificationBellState::subscribe(AppScope *scope)
{
    if (m_subscription || !scope || !scope->repo()) return;
    m_scope = scope;
    m_subscription = scope->repo()->watchUnreadCount();
    if (!m_subscription) return;
    connect(m_subscription.get(), &CountSubscription::valueChanged, this,
        &NotificationBellState::setCount);
    // A failing stream shows no unread notifications and keeps listening.
    connect(m_subscription.get(), &Subscription::errorOccurred, this,
        [this](std::exception_ptr) { setCount(0); });
    m_subscription->listen();
}

QString NotificationBellState::tooltip() const
{
    return tooltipFor(m_count);
}

QString NotificationBellState::tooltipFor(int count)
{
    if (count == 0) return QStringLiteral("Notifications");
    return QStringLiteral("Notifications, %1 unread").arg(count);
}

void NotificationBellState::open()
{
    if (m_scope) m_scope->router()->go(Paths::notifications());
}

void NotificationBellState::setCount(int count)
{
    if (count == m_count) return;
    m_count = count;
    Q_EMIT countChanged();
}
