// The notifications page's lists: one row per notification, and one row per notification type
// of the "What you hear about" panel with how many of that type were loaded.
#pragma once

#include "enums.h"
#include "models_core.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The title and icon a notification type has on the page.
QString notificationTitle(NotificationType type);
QString notificationIcon(NotificationType type);

// A notification with its age, as of the moment the list was filled.
struct NotificationRow
{
    AppNotification notification;
    QString ageText;
};

class NotificationModel : public RecordModel<NotificationRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by a screen's state")

public:
    enum Role {
        NotificationIdRole = Qt::UserRole + 1,
        TitleRole,
        IconNameRole,
        MessageRole,
        AgeTextRole,
        UnreadRole
    };

    using RecordModel::RecordModel;

    // "notificationId", "title", "iconName", "message", "ageText", "unread".
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const NotificationRow &row) const override { return row.notification.id; }
};

struct NotificationTypeCount
{
    NotificationType type;
    int count = 0;
};

class NotificationTypeCountModel : public RecordModel<NotificationTypeCount>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by a screen's state")

public:
    enum Role { TitleRole = Qt::UserRole + 1, IconNameRole, CountRole };

    using RecordModel::RecordModel;

    // "title", "iconName", "count".
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const NotificationTypeCount &row) const override;
};
