// The notifications page's state: loads the signed-in user's notifications, counts the unread
// ones and each type the user's role hears about, and marks them all read.
#pragma once

#include "enums.h"
#include "models_core.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"
#include "screens/shared/notification_model.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

class NotificationsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)
    Q_PROPERTY(NotificationModel *notifications READ notifications CONSTANT)
    Q_PROPERTY(NotificationTypeCountModel *typeRows READ typeRows CONSTANT)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY countsChanged)
    // "3 unread notifications", or "No unread notifications".
    Q_PROPERTY(QString headerText READ headerText NOTIFY countsChanged)
    // Something unread and no action under way.
    Q_PROPERTY(bool canMarkAllRead READ canMarkAllRead NOTIFY canMarkAllReadChanged)

public:
    explicit NotificationsScreenState(QObject *parent = nullptr);

    AsyncViewState *view() const { return m_view; }
    ActionRunner *actions() const { return m_actions; }
    NotificationModel *notifications() const { return m_notifications; }
    NotificationTypeCountModel *typeRows() const { return m_typeRows; }

    // The loaded list in the repository's order; empty before the first load.
    QList<AppNotification> loaded() const;
    int unreadCount() const;
    QString headerText() const;
    bool canMarkAllRead() const { return unreadCount() > 0 && !m_actions->busy(); }

    // The types the side panel lists for a role, in the page's order (all of them without one).
    static QList<NotificationType> typesFor(std::optional<UserRole> role);

    // Marks every notification read and loads the list again; a failure is said in a short
    // message and the list stays as it was. Ignored while it runs.
    Q_INVOKABLE void markAllRead();
    QCoro::Task<> doMarkAllRead();

Q_SIGNALS:
    // The unread count and the rows, after each load and each change of who is signed in.
    void countsChanged();
    void canMarkAllReadChanged();

private:
    // The rows again from the loaded list, the clock and who is signed in.
    void refill();

    AsyncViewState *m_view;
    ActionRunner *m_actions;
    NotificationModel *m_notifications;
    NotificationTypeCountModel *m_typeRows;
};
