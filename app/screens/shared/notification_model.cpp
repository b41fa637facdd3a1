/*
 * Turns notification records into what list views read: a row's type becomes a title and an icon
 * name through two switch functions, and the other roles come straight from the row. Both models
 * go through the same two functions, so a notification and its line in the per-type list show the
 * same words and icon. The rows are set by the screen's state; nothing here loads or counts.
 */
#include "screens/shared/notification_model.h"

#include "enum_table.h"
#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(NotificationModel);
TANDREL_LIST_MODEL(NotificationTypeCountModel);

QString notificationTitle(NotificationType type)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a type is added; a value outside the list falls through to the empty string below.
    switch (type) {
    case NotificationType::sessionRequest:
        return QStringLiteral("New session request");
    case NotificationType::sessionConfirmed:
        return QStringLiteral("Session confirmed");
    case NotificationType::sessionDeclined:
        return QStringLiteral("Request declined");
    case NotificationType::sessionCancelled:
        return QStringLiteral("Session cancelled");
    case NotificationType::accountApproved:
        return QStringLiteral("Account approved");
    case NotificationType::accountRejected:
        return QStringLiteral("Application not approved");
    case NotificationType::sessionExpired:
        return QStringLiteral("Request expired");
    case NotificationType::sessionLogRecorded:
        return QStringLiteral("Session record ready to confirm");
    }
    return {};
}

QString notificationIcon(NotificationType type)
{
    switch (type) {
    case NotificationType::sessionRequest:
        return QStringLiteral("mark_email_unread");
    case NotificationType::sessionConfirmed:
        return QStringLiteral("event_available");
    case NotificationType::sessionDeclined:
        return QStringLiteral("event_busy");
    case NotificationType::sessionCancelled:
        return QStringLiteral("cancel");
    case NotificationType::accountApproved:
        return QStringLiteral("verified");
    case NotificationType::accountRejected:
        return QStringLiteral("gpp_bad");
    case NotificationType::sessionExpired:
        return QStringLiteral("timer_off");
    case NotificationType::sessionLogRecorded:
        return QStringLiteral("assignment_turned_in");
    }
    return {};
}

QHash<int, QByteArray> NotificationModel::roleNames() const
{
    // QML delegates read the roles by these names, so a new role needs an entry here as well as a
    // case in data().
    return { { NotificationIdRole, "notificationId" }, { TitleRole, "title" },
        { IconNameRole, "iconName" }, { MessageRole, "message" }, { AgeTextRole, "ageText" },
        { UnreadRole, "unread" } };
}

QVariant NotificationModel::data(const QModelIndex &index, int role) const
{
    // A row equal to the count is already past the end: with 3 rows, row 3 gives an empty value
    // and at() is not called.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const NotificationRow &row = at(index.row());
    switch (role) {
    case NotificationIdRole:
        return row.notification.id;
    case TitleRole:
        return notificationTitle(row.notification.type);
    case IconNameRole:
        return notificationIcon(row.notification.type);
    case MessageRole:
        return row.notification.message;
    case AgeTextRole:
        return row.ageText;
    case UnreadRole:
        return !row.notification.isRead;
    default:
        return {};
    }
}

QHash<int, QByteArray> NotificationTypeCountModel::roleNames() const
{
    return { { TitleRole, "title" }, { IconNameRole, "iconName" }, { CountRole, "count" } };
}

QVariant NotificationTypeCountModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const NotificationTypeCount &row = at(index.row());
    switch (role) {
    case TitleRole:
        return notificationTitle(row.type);
    case IconNameRole:
        return notificationIcon(row.type);
    case CountRole:
        return row.count;
    default:
        return {};
    }
}

QString NotificationTypeCountModel::keyOf(const NotificationTypeCount &row) const
{
    // The key is the type alone: a row whose count goes from 2 to 0 keeps its key, and two rows of
    // one type would share one.
    return enumName(row.type);
}
