// Hosted chat and notifications, with their realtime channels.
#include "supabase_tandrel_repository.h"

#include <stdexcept>

// Not built yet: each stub below is replaced by the real operation.

std::unique_ptr<MessagesSubscription> SupabaseTandrelRepository::watchMessages(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Message> SupabaseTandrelRepository::sendMessage(QString sessionId, QString body)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> SupabaseTandrelRepository::markSessionRead(QString sessionId)
{
    throw std::logic_error("not built yet");
}

std::unique_ptr<CountSubscription> SupabaseTandrelRepository::watchUnreadCount()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<AppNotification>> SupabaseTandrelRepository::myNotifications()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> SupabaseTandrelRepository::markAllNotificationsRead()
{
    throw std::logic_error("not built yet");
}
