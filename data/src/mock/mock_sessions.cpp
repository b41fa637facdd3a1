// Booking, the session lifecycle, calls, chat, notifications and feedback in the demo backend.
#include "mock_tandrel_repository.h"

#include "failures.h"

#include <stdexcept>

// Not built yet: each stub below is replaced by the real operation.

QCoro::Task<SessionView> MockTandrelRepository::requestSession(QString note, OpenSlot slot)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<SessionView>> MockTandrelRepository::mySessions(std::optional<QSet<SessionStatus>> statuses)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<SessionView> MockTandrelRepository::getSession(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<SessionView> MockTandrelRepository::approveSession(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<SessionView> MockTandrelRepository::declineSession(QString sessionId, QString reason)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<SessionView> MockTandrelRepository::cancelSession(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<SessionView> MockTandrelRepository::endSession(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<JoinInfo> MockTandrelRepository::joinInfo(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<CallCredentials> MockTandrelRepository::joinCall(QString sessionId)
{
    throw std::logic_error("not built yet");
}

std::unique_ptr<MessagesSubscription> MockTandrelRepository::watchMessages(QString sessionId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Message> MockTandrelRepository::sendMessage(QString sessionId, QString body)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> MockTandrelRepository::markSessionRead(QString sessionId)
{
    throw std::logic_error("not built yet");
}

std::unique_ptr<CountSubscription> MockTandrelRepository::watchUnreadCount()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<AppNotification>> MockTandrelRepository::myNotifications()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> MockTandrelRepository::markAllNotificationsRead()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Feedback> MockTandrelRepository::submitFeedback(FeedbackInput input)
{
    throw std::logic_error("not built yet");
}

Session MockTandrelRepository::_chatSession(const QString &sessionId) const
{
    throw std::logic_error("not built yet");
}

QList<Message> MockTandrelRepository::_messagesFor(const QString &sessionId) const
{
    throw std::logic_error("not built yet");
}

Session MockTandrelRepository::_join(const QString &sessionId)
{
    throw std::logic_error("not built yet");
}

std::optional<QString> MockTandrelRepository::_sharedCohortId(const QString &mentorId, const QString &menteeId) const
{
    throw std::logic_error("not built yet");
}

SessionView MockTandrelRepository::_view(const Session &session) const
{
    throw std::logic_error("not built yet");
}
