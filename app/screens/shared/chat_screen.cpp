/*
 * Runs the chat page: it loads a session, decides from its status whether the chat is open,
 * readable only or closed, and follows and sends messages. The first loaded session is kept in
 * m_loaded, from which the header, schedule and closed texts are derived. startConversation then
 * marks the chat read and subscribes; lists arrive in receive and errors in fail, and both emit
 * messagesChanged. Sending goes through m_actions and does not touch the list, which changes only
 * when the subscription delivers.
 */
#include "screens/shared/chat_screen.h"

#include "core/screen_context.h"
#include "failures.h"
#include "features/closed_chat.h"
#include "features/join_call_state.h"
#include "features/message_list.h"
#include "features/session_view_loader.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "format/text_cut.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <QPointer>

namespace {

// Started without being awaited: a read mark that fails is of no interest to the user.
QCoro::Task<> markReadQuietly(RepositoryHandle repo, QString sessionId)
{
    // The parameters are taken by value because the coroutine goes on after its caller has
    // returned.
    if (!repo) co_return;
    try {
        co_await repo->markSessionRead(sessionId);
    } catch (...) {
    }
}

bool chatIsOpen(SessionStatus status)
{
    // A completed session still counts as open, so messages can be sent after it; only joining
    // ends with it, see showJoin.
    return status == SessionStatus::confirmed || status == SessionStatus::inProgress
        || status == SessionStatus::completed;
}

} // namespace

ChatScreenState::ChatScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_messageModel(new MessageModel(this))
    , m_actions(new ActionRunner(this))
{
    m_view->setLoader(
        [this] { return loadSessionView(ScreenContext::current().repoPointer(), m_sessionId); });
    m_view->onLoaded<SessionView>(this, [this](const SessionView &view) { applyLoaded(view); });
    // canSend() is false while the runner is busy, so the send button has to be told when that
    // changes.
    connect(m_actions, &ActionRunner::busyChanged, this, &ChatScreenState::canSendChanged);
}

ChatScreenState::~ChatScreenState() = default;

void ChatScreenState::setSessionId(const QString &id)
{
    if (id == m_sessionId) return;
    m_sessionId = id;
    Q_EMIT sessionIdChanged();
}

void ChatScreenState::applyLoaded(const SessionView &view)
{
    // The first answer decides between conversation and closed view for the page's life.
    if (m_loaded) return;
    m_loaded = view;
    // The model gets the viewer's id before sessionChanged is emitted, because a listener may
    // start the conversation and so bring in messages.
    m_messageModel->setOwnUserId(myId());
    Q_EMIT sessionChanged();
    Q_EMIT canSendChanged();
}

QString ChatScreenState::myId() const
{
    return ScreenContext::current().viewer().id;
}

PersonSummary ChatScreenState::counterpart() const
{
    return m_loaded ? ScreenContext::current().viewer().counterpart(*m_loaded) : PersonSummary();
}

bool ChatScreenState::chatOpen() const
{
    return m_loaded && chatIsOpen(m_loaded->session.status);
}

bool ChatScreenState::chatReadable() const
{
    // Wider than chatOpen: a closed chat may still be followed and marked read, but canSend asks
    // chatOpen, so nothing can be written to it.
    return chatOpen() || (m_loaded && closedChatReadable(*m_loaded));
}

QString ChatScreenState::closedMessageFor(const SessionView &view, const QString &viewerId)
{
    // The statuses that return an empty text must match those in chatIsOpen. There is no default,
    // so a compiler can warn when a new status is not handled.
    switch (view.session.status) {
    case SessionStatus::confirmed:
    case SessionStatus::inProgress:
    case SessionStatus::completed:
        return {};
    case SessionStatus::pending:
        // The mentor is the one who approves, so only the mentor is addressed directly; the other
        // person reads the mentor's first name.
        if (viewerId == view.session.mentorId)
            return QStringLiteral("Chat opens once you approve the request.");
        return QStringLiteral("Chat opens once ") + view.mentor.firstName()
            + QStringLiteral(" approves the request. You will be notified.");
    case SessionStatus::cancelled:
    case SessionStatus::noShow:
        break;
    }
    const QString closed = closedChatSentence(view);
    // The general sentence below is used only when closedChatSentence has nothing to say about
    // this session.
    if (!closed.isEmpty()) return closed;
    return QStringLiteral("This session was not confirmed, so chat was never opened.");
}

QString ChatScreenState::closedMessage() const
{
    return m_loaded ? closedMessageFor(*m_loaded, myId()) : QString();
}

SessionItem ChatScreenState::sessionItem() const
{
    return m_loaded ? SessionItem(*m_loaded) : SessionItem();
}

QString ChatScreenState::statusName() const
{
    return m_loaded ? enumName(m_loaded->session.status) : QString();
}

PersonItem ChatScreenState::counterpartItem() const
{
    return m_loaded ? PersonItem(counterpart()) : PersonItem();
}

QString ChatScreenState::counterpartRoleLine() const
{
    return m_loaded ? roleLineOf(counterpart()) : QString();
}

QString ChatScreenState::headerLabel() const
{
    if (!m_loaded) return {};
    return QStringLiteral("Session with ") + counterpart().name
        + QStringLiteral(". Open session details");
}

QString ChatScreenState::scheduleLine() const
{
    if (!m_loaded || !m_loaded->session.scheduledAt) return {};
    const Instant start = *m_loaded->session.scheduledAt;
    return Sast::date(start) + QStringLiteral(", ") + rangeLine();
}

QString ChatScreenState::startDateLong() const
{
    if (!m_loaded || !m_loaded->session.scheduledAt) return {};
    return Sast::dateLong(*m_loaded->session.scheduledAt);
}

QString ChatScreenState::rangeLine() const
{
    if (!m_loaded || !m_loaded->session.scheduledAt) return {};
    const Session &session = m_loaded->session;
    return Sast::range(*session.scheduledAt, *session.endsAt()) + QStringLiteral(" SAST");
}

bool ChatScreenState::showJoin() const
{
    // Narrower than chatOpen: a completed session keeps its chat but offers no join button.
    return m_loaded && m_loaded->session.scheduledAt
        && (m_loaded->session.status == SessionStatus::confirmed
            || m_loaded->session.status == SessionStatus::inProgress);
}

QString ChatScreenState::emptyMessage() const
{
    return QStringLiteral("Say hello to ") + counterpart().firstName()
        + QStringLiteral(" and share what you would like to cover in the session.");
}

QString ChatScreenState::composerHint() const
{
    return QStringLiteral("Message ") + counterpart().firstName();
}

QString ChatScreenState::messagesStatus() const
{
    // An error wins even when an earlier list is still held. After that, no list means none has
    // arrived yet, while an empty list is an answer and gives "empty".
    if (!m_messagesError.isEmpty()) return QStringLiteral("error");
    if (!m_messages) return QStringLiteral("waiting");
    return m_messages->isEmpty() ? QStringLiteral("empty") : QStringLiteral("messages");
}

void ChatScreenState::startConversation()
{
    // A call made before the session has loaded, or for an unreadable chat, leaves m_started
    // unset, so a later call can still start the conversation.
    if (m_started || !chatReadable()) return;
    m_started = true;
    markRead();
    subscribe();
}

void ChatScreenState::retryMessages()
{
    if (!m_started) return;
    // Dropping the list and the error takes messagesStatus back to "waiting". The model keeps its
    // old rows until the new subscription delivers a list.
    m_messages.reset();
    m_messagesError.clear();
    Q_EMIT messagesChanged();
    subscribe();
}

void ChatScreenState::subscribe()
{
    // Dropping the old subscription cancels it: nothing more arrives from it.
    m_subscription.reset();
    const ScreenContext context = ScreenContext::current();
    // Without a context there is no subscription, and the message area stays in the state it had.
    if (!context.isValid()) return;
    m_subscription = context.repo().watchMessages(m_sessionId);
    // Each handler remembers which subscription it was made for and compares it with the current
    // one, so a late signal from a replaced subscription cannot overwrite newer messages or show
    // an old error.
    MessagesSubscription *subscription = m_subscription.get();
    connect(subscription, &MessagesSubscription::messagesChanged, this,
        [this, subscription](const QList<Message> &messages) {
            if (subscription == m_subscription.get()) receive(messages);
        });
    connect(subscription, &Subscription::errorOccurred, this,
        [this, subscription](std::exception_ptr error) {
            if (subscription == m_subscription.get()) fail(error);
        });
    // Called after both signals are connected, so that a list or an error delivered straight away
    // is not missed.
    subscription->listen();
}

void ChatScreenState::receive(const QList<Message> &messages)
{
    // Every subscription, the one after a Retry included, keeps the chat marked read.
    if (!messages.isEmpty()) markRead();
    // The list, the cleared error and the model are all updated before messagesChanged, so a
    // listener that reads the status finds matching rows. A list that arrives after an error also
    // ends the error state.
    m_messages = messages;
    m_messagesError.clear();
    m_messageModel->setMessages(messages);
    Q_EMIT messagesChanged();
}

void ChatScreenState::fail(std::exception_ptr error)
{
    m_messagesError = friendlyError(error);
    Q_EMIT messagesChanged();
}

void ChatScreenState::markRead()
{
    const ScreenContext context = ScreenContext::current();
    // The task is dropped and the coroutine runs on by itself, so marking as read delays nothing
    // here.
    if (context.isValid()) markReadQuietly(context.repoPointer(), m_sessionId);
}

void ChatScreenState::setDraft(const QString &text)
{
    // The cut comes before the comparison, so a text that differs from the draft only beyond the
    // limit counts as unchanged.
    const QString value = cutToLimit(text, kMaxLength);
    if (value == m_draft) return;
    // Sendability is compared before and after because most edits leave it alone: going from "a"
    // to "ab" emits only draftChanged, while going from blank to "a" emits both signals.
    const bool couldSend = canSend();
    m_draft = value;
    Q_EMIT draftChanged();
    if (couldSend != canSend()) Q_EMIT canSendChanged();
}

bool ChatScreenState::canSend() const
{
    return chatOpen() && !m_actions->busy() && !m_draft.trimmed().isEmpty();
}

void ChatScreenState::send()
{
    doSend();
}

QCoro::Task<> ChatScreenState::doSend()
{
    // The text is copied here, so edits made while the message is under way do not change what is
    // sent.
    const QString body = m_draft.trimmed();
    // Checked again although the page can read canSend, because send() can be called regardless,
    // for instance twice in quick succession.
    if (!canSend()) co_return;
    ActionOptions options;
    // The message reaches the list through the stream, not from this answer.
    options.afterSuccess = [this] {
        setDraft(QString());
        Q_EMIT focusComposer();
    };
    // A failure keeps the text, for another try.
    options.afterFailure = [this](const std::exception_ptr &) {
        Q_EMIT focusComposer();
        return false;
    };
    // The request holds its own copies of the repository, id and text, so it does not depend on
    // the page's members while it runs.
    auto sent
        = m_actions->run([repo = ScreenContext::current().repoPointer(), id = m_sessionId,
                             body]() -> QCoro::Task<> { co_await repo->sendMessage(id, body); },
            std::move(options));
    co_await std::move(sent);
}

void ChatScreenState::openDetails()
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().go(Paths::session(m_sessionId));
}
