// The chat page's state: loads the session, decides whether its chat is open, follows the
// session's messages live while keeping them marked read, and sends what the user typed.
#pragma once

#include "features/message_model.h"
#include "features/session_item.h"
#include "models_core.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"
#include "streams.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class ChatScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sessionId READ sessionId WRITE setSessionId NOTIFY sessionIdChanged)
    // Loads the session (getSession); the page's AsyncView shows it.
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)

    // Of the loaded session; empty before it loaded.
    Q_PROPERTY(bool chatOpen READ chatOpen NOTIFY sessionChanged)
    // Its messages can be read: an open chat, or one that closed with the session (read only).
    Q_PROPERTY(bool chatReadable READ chatReadable NOTIFY sessionChanged)
    // Why there is no chat, for a session whose chat is not open.
    Q_PROPERTY(QString closedMessage READ closedMessage NOTIFY sessionChanged)
    Q_PROPERTY(SessionItem session READ sessionItem NOTIFY sessionChanged)
    Q_PROPERTY(QString status READ statusName NOTIFY sessionChanged)
    Q_PROPERTY(PersonItem counterpart READ counterpartItem NOTIFY sessionChanged)
    Q_PROPERTY(QString counterpartRoleLine READ counterpartRoleLine NOTIFY sessionChanged)
    // "Session with <name>. Open session details".
    Q_PROPERTY(QString headerLabel READ headerLabel NOTIFY sessionChanged)
    // "<date>, <range> SAST"; empty without a scheduled start.
    Q_PROPERTY(QString scheduleLine READ scheduleLine NOTIFY sessionChanged)
    // The side panel's "Tuesday 6 January" and "11:30–12:30 SAST"; empty without a start.
    Q_PROPERTY(QString startDateLong READ startDateLong NOTIFY sessionChanged)
    Q_PROPERTY(QString rangeLine READ rangeLine NOTIFY sessionChanged)
    // The join button belongs beside a confirmed or running session with a start.
    Q_PROPERTY(bool showJoin READ showJoin NOTIFY sessionChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY sessionChanged)
    Q_PROPERTY(QString composerHint READ composerHint NOTIFY sessionChanged)
    Q_PROPERTY(QString myId READ myId NOTIFY sessionChanged)

    // The message area: "waiting" (before the first list), "empty", "messages" or "error".
    Q_PROPERTY(QString messagesStatus READ messagesStatus NOTIFY messagesChanged)
    // The transcript's rows, kept by the page for its life and changed message by message.
    Q_PROPERTY(MessageModel *messageModel READ messageModel CONSTANT)
    Q_PROPERTY(QString messagesError READ messagesError NOTIFY messagesChanged)

    // The composer's text as typed; cleared after a message went.
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    // Sends: busy while a message is under way.
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)

public:
    static constexpr int kMaxLength = 1000;

    explicit ChatScreenState(QObject *parent = nullptr);
    ~ChatScreenState() override;

    QString sessionId() const { return m_sessionId; }
    void setSessionId(const QString &id);
    AsyncViewState *view() const { return m_view; }

    // The loaded session; none before it loaded.
    std::optional<SessionView> loaded() const { return m_loaded; }
    bool chatOpen() const;
    bool chatReadable() const;
    QString closedMessage() const;
    SessionItem sessionItem() const;
    QString statusName() const;
    PersonItem counterpartItem() const;
    QString counterpartRoleLine() const;
    QString headerLabel() const;
    QString scheduleLine() const;
    QString startDateLong() const;
    QString rangeLine() const;
    bool showJoin() const;
    QString emptyMessage() const;
    QString composerHint() const;
    QString myId() const;

    QString messagesStatus() const;
    MessageModel *messageModel() const { return m_messageModel; }
    QList<Message> messageList() const { return m_messages.value_or(QList<Message>()); }
    QString messagesError() const { return m_messagesError; }

    QString draft() const { return m_draft; }
    // Keeps at most 1000 UTF-16 units, never half a surrogate pair.
    void setDraft(const QString &text);
    ActionRunner *actions() const { return m_actions; }
    bool canSend() const;
    static int maxLength() { return kMaxLength; }

    // Why a session's chat is not open, as the person viewing reads it; empty when it is open.
    static QString closedMessageFor(const SessionView &view, const QString &viewerId);

    // The first placement of the conversation: marks the chat read and starts following its
    // messages (also of a chat that closed with the session). Later calls change nothing.
    Q_INVOKABLE void startConversation();
    // After the stream failed: follows the messages on a new subscription.
    Q_INVOKABLE void retryMessages();
    // Goes to the session's page.
    Q_INVOKABLE void openDetails();

    // Sends the trimmed draft; nothing when it is blank, a message is under way or the chat
    // is closed.
    Q_INVOKABLE void send();
    QCoro::Task<> doSend();

Q_SIGNALS:
    void sessionIdChanged();
    void sessionChanged();
    void messagesChanged();
    void draftChanged();
    void canSendChanged();
    // The composer should take the keyboard focus again.
    void focusComposer();

private:
    void applyLoaded(const SessionView &view);
    void subscribe();
    void receive(const QList<Message> &messages);
    void fail(std::exception_ptr error);
    void markRead();
    PersonSummary counterpart() const;

    QString m_sessionId;
    AsyncViewState *m_view;
    std::optional<SessionView> m_loaded;

    // The only subscription of the page: cancelled when the page goes or Retry replaces it.
    std::unique_ptr<MessagesSubscription> m_subscription;
    bool m_started = false;
    std::optional<QList<Message>> m_messages;
    MessageModel *m_messageModel;
    QString m_messagesError;

    QString m_draft;
    ActionRunner *m_actions;
};
