#include "screens/shared/session_detail_screen.h"

#include "core/screen_context.h"
#include "enum_table.h"
#include "failures.h"
#include "features/closed_chat.h"
#include "features/join_window.h"
#include "features/session_view_loader.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "screen_state/push_then_reload.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <utility>

namespace {

bool present(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

SessionDetailScreenState::SessionDetailScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_actions(new ActionRunner(this, m_view))
{
    m_view->setLoader(
        [this] { return loadSessionView(ScreenContext::current().repoPointer(), m_sessionId); });
    connect(m_view, &AsyncViewState::changed, this, &SessionDetailScreenState::emitGroups);
    connect(m_view, &AsyncViewState::dataChanged, this, &SessionDetailScreenState::emitGroups);
    // Who is the mentor here depends on who is signed in.
    if (AppScope *scope = AppScope::current())
        connect(scope, &AppScope::meChanged, this, &SessionDetailScreenState::emitGroups);
}

void SessionDetailScreenState::setSessionId(const QString &id)
{
    if (id == m_sessionId) return;
    m_sessionId = id;
    Q_EMIT sessionIdChanged();
}

void SessionDetailScreenState::emitGroups()
{
    Q_EMIT sessionChanged();
    Q_EMIT summaryChanged();
    Q_EMIT chatChanged();
    Q_EMIT recordChanged();
    Q_EMIT sideChanged();
}

std::optional<SessionView> SessionDetailScreenState::loaded() const
{
    const auto *view = m_view->loaded<SessionView>();
    return view ? std::optional(*view) : std::nullopt;
}

Viewer SessionDetailScreenState::viewer() const
{
    return ScreenContext::current().viewer();
}

PersonSummary SessionDetailScreenState::counterpart() const
{
    const auto view = loaded();
    return view ? viewer().counterpart(*view) : PersonSummary();
}

SessionItem SessionDetailScreenState::session() const
{
    const auto view = loaded();
    return view ? SessionItem(*view) : SessionItem();
}

bool SessionDetailScreenState::showJoin() const
{
    const auto view = loaded();
    return view && JoinWindow::hasJoin(view->session);
}

QString SessionDetailScreenState::statusName() const
{
    const auto view = loaded();
    return view ? enumName(view->session.status) : QString();
}

bool SessionDetailScreenState::viewerIsMentor() const
{
    const auto view = loaded();
    return view && viewer().isMentorOf(*view);
}

QString SessionDetailScreenState::headline() const
{
    if (!loaded()) return {};
    return QStringLiteral("Session with ") + counterpart().name;
}

QString SessionDetailScreenState::dateLine() const
{
    const auto view = loaded();
    if (!view || !view->session.scheduledAt) return {};
    return Sast::dateLong(*view->session.scheduledAt);
}

QString SessionDetailScreenState::timeLine() const
{
    const auto view = loaded();
    if (!view || !view->session.scheduledAt) return {};
    const Session &s = view->session;
    return Sast::range(*s.scheduledAt, *s.endsAt()) + QStringLiteral(" SAST, ")
        + QString::number(s.durationMinutes) + QStringLiteral(" minutes");
}

bool SessionDetailScreenState::canComplete() const
{
    const auto view = loaded();
    return view && view->session.status == SessionStatus::inProgress;
}

bool SessionDetailScreenState::needsDecision() const
{
    const auto view = loaded();
    return view && viewerIsMentor() && view->session.status == SessionStatus::pending;
}

QString SessionDetailScreenState::declinedTitle() const
{
    const auto view = loaded();
    if (!view || view->session.status != SessionStatus::cancelled
        || !present(view->session.declineReason))
        return {};
    return QStringLiteral("Declined by ") + view->mentor.firstName();
}

QString SessionDetailScreenState::declinedMessage() const
{
    if (declinedTitle().isEmpty()) return {};
    return QStringLiteral("Reason: ") + *loaded()->session.declineReason;
}

bool SessionDetailScreenState::hasNote() const
{
    const auto view = loaded();
    return view && present(view->session.requestNote);
}

QString SessionDetailScreenState::noteText() const
{
    if (!loaded()) return {};
    return hasNote() ? *loaded()->session.requestNote : QStringLiteral("No note was added.");
}

bool SessionDetailScreenState::chatOpen() const
{
    const auto view = loaded();
    if (!view) return false;
    const SessionStatus status = view->session.status;
    return status == SessionStatus::confirmed || status == SessionStatus::inProgress
        || status == SessionStatus::completed;
}

bool SessionDetailScreenState::chatReadable() const
{
    const auto view = loaded();
    return view && (chatOpen() || closedChatReadable(*view));
}

QString SessionDetailScreenState::chatTitle() const
{
    if (!chatOpen()) return {};
    return QStringLiteral("Chat with ") + counterpart().firstName();
}

QString SessionDetailScreenState::chatLine() const
{
    if (!chatOpen()) return {};
    const std::optional<ChatPreview> last = loaded()->lastMessage;
    if (!last)
        return QStringLiteral("No messages yet. Say hello and share what you would like to cover.");
    const QString sender
        = viewer().wrote(last->senderId) ? QStringLiteral("You") : counterpart().firstName();
    return sender + QStringLiteral(": ") + last->body;
}

QString SessionDetailScreenState::chatLabel() const
{
    if (!chatReadable()) return {};
    if (!chatOpen())
        return QStringLiteral("Open chat with ") + counterpart().name + QStringLiteral(". ")
            + chatLockedText();
    return QStringLiteral("Open chat with ") + counterpart().name;
}

QString SessionDetailScreenState::unreadText() const
{
    if (!chatOpen()) return {};
    const qint64 unread = loaded()->unreadMessages;
    return unread > 0 ? QString::number(unread) + QStringLiteral(" unread") : QString();
}

QString SessionDetailScreenState::chatLockedText() const
{
    const auto view = loaded();
    if (!view || chatOpen()) return {};
    if (view->session.status == SessionStatus::pending) {
        if (viewerIsMentor()) return QStringLiteral("Chat opens once you approve this request.");
        return QStringLiteral("Chat opens once ") + view->mentor.firstName()
            + QStringLiteral(" approves this request.");
    }
    const QString closed = closedChatSentence(*view);
    if (!closed.isEmpty()) return closed;
    return QStringLiteral("This session was not confirmed, so there is no chat for it.");
}

bool SessionDetailScreenState::showRecord() const
{
    const auto view = loaded();
    return view && view->session.status == SessionStatus::completed;
}

QString SessionDetailScreenState::logViewer() const
{
    return viewerIsMentor() ? QStringLiteral("mentor") : QStringLiteral("mentee");
}

QVariant SessionDetailScreenState::cohortId() const
{
    const auto view = loaded();
    return view && present(view->session.cohortId) ? QVariant(*view->session.cohortId) : QVariant();
}

QString SessionDetailScreenState::mentorFirstName() const
{
    const auto view = loaded();
    return view ? view->mentor.firstName() : QString();
}

QString SessionDetailScreenState::menteeFirstName() const
{
    const auto view = loaded();
    return view ? view->mentee.firstName() : QString();
}

bool SessionDetailScreenState::hasFeedback() const
{
    const auto view = loaded();
    return view && view->myFeedback.has_value();
}

int SessionDetailScreenState::feedbackRating() const
{
    return hasFeedback() ? int(loaded()->myFeedback->rating) : 0;
}

QString SessionDetailScreenState::feedbackComment() const
{
    if (!hasFeedback()) return {};
    return loaded()->myFeedback->comment.value_or(QString());
}

bool SessionDetailScreenState::canCancel() const
{
    const auto view = loaded();
    return view
        && (view->session.status == SessionStatus::pending
            || view->session.status == SessionStatus::confirmed);
}

bool SessionDetailScreenState::withdrawing() const
{
    const auto view = loaded();
    return view && view->session.status == SessionStatus::pending && !viewerIsMentor();
}

QString SessionDetailScreenState::cancelLabel() const
{
    if (!canCancel()) return {};
    return withdrawing() ? QStringLiteral("Withdraw request") : QStringLiteral("Cancel session");
}

QString SessionDetailScreenState::personTitle() const
{
    return viewerIsMentor() ? QStringLiteral("Your mentee") : QStringLiteral("Your mentor");
}

QString SessionDetailScreenState::counterpartLine() const
{
    if (!loaded()) return {};
    // The role is known here; guessing it from the job title would call a mentor without
    // one a mentee.
    return roleLineOf(counterpart(), viewerIsMentor() ? UserRole::mentee : UserRole::mentor);
}

bool SessionDetailScreenState::canViewProfile() const
{
    return loaded() && !viewerIsMentor();
}

QString SessionDetailScreenState::requestedText() const
{
    const auto view = loaded();
    if (!view || !view->session.createdAt) return {};
    return Sast::dateTime(*view->session.createdAt);
}

QString SessionDetailScreenState::callRoomText() const
{
    const auto view = loaded();
    if (!view) return {};
    return present(view->session.jitsiRoomId) ? *view->session.jitsiRoomId
                                              : QStringLiteral("Assigned when the session is "
                                                               "confirmed");
}

void SessionDetailScreenState::approve()
{
    doApprove();
}

QCoro::Task<> SessionDetailScreenState::doApprove()
{
    if (!needsDecision()) co_return;
    const QString id = m_sessionId;
    auto task = m_actions->run([repo = ScreenContext::current().repoPointer(),
                                   id]() -> QCoro::Task<> { co_await repo->approveSession(id); },
        { .success = QStringLiteral("Session confirmed. Chat is now open."), .reload = true });
    co_await std::move(task);
}

void SessionDetailScreenState::decline()
{
    doDecline();
}

QCoro::Task<> SessionDetailScreenState::doDecline()
{
    if (m_actions->busy() || !needsDecision()) co_return;
    const QString id = m_sessionId;

    ReasonRequest request { QStringLiteral("Decline this request?"),
        QStringLiteral("Let ") + menteeFirstName()
            + QStringLiteral(" know why, if you like. The time becomes free again."),
        QStringLiteral("Reason (optional)"), QStringLiteral("Decline request"), false };
    const QPointer<ActionRunner> actions = m_actions;
    auto ask = m_actions->askForReason(std::move(request));
    const std::optional<QString> reason = co_await std::move(ask);
    if (!actions || !reason) co_return;

    auto task = actions->run(
        [repo = ScreenContext::current().repoPointer(), id, text = *reason]() -> QCoro::Task<> {
            co_await repo->declineSession(id, text);
        },
        { .success = QStringLiteral("Request declined."), .reload = true });
    co_await std::move(task);
}

void SessionDetailScreenState::cancel()
{
    doCancel();
}

QCoro::Task<> SessionDetailScreenState::doCancel()
{
    if (m_actions->busy() || !canCancel()) co_return;
    const QString id = m_sessionId;
    const bool withdraw = withdrawing();

    ConfirmRequest request { withdraw ? QStringLiteral("Withdraw this request?")
                                      : QStringLiteral("Cancel this session?"),
        withdraw ? QStringLiteral("Your mentor will no longer see this request and the time is "
                                  "freed for others.")
                 : QStringLiteral("The other person is notified and the time is freed. This "
                                  "cannot be undone."),
        withdraw ? QStringLiteral("Withdraw request") : QStringLiteral("Cancel session"), true };
    const QPointer<ActionRunner> actions = m_actions;
    auto ask = m_actions->confirm(std::move(request));
    const bool confirmed = co_await std::move(ask);
    if (!actions || !confirmed) co_return;

    auto task = actions->run([repo = ScreenContext::current().repoPointer(),
                                 id]() -> QCoro::Task<> { co_await repo->cancelSession(id); },
        { .success = withdraw ? QStringLiteral("Request withdrawn.")
                              : QStringLiteral("Session cancelled."),
            .reload = true });
    co_await std::move(task);
}

void SessionDetailScreenState::endSession()
{
    doEndSession();
}

QCoro::Task<> SessionDetailScreenState::doEndSession()
{
    if (m_actions->busy() || !canComplete()) co_return;
    const QString id = m_sessionId;

    ConfirmRequest request { QStringLiteral("Mark this session as completed?"),
        QStringLiteral("Both participants can then leave feedback on how the session went."),
        QStringLiteral("Complete session"), false };
    const QPointer<ActionRunner> actions = m_actions;
    auto ask = m_actions->confirm(std::move(request));
    const bool confirmed = co_await std::move(ask);
    if (!actions || !confirmed) co_return;

    auto task = actions->run([repo = ScreenContext::current().repoPointer(),
                                 id]() -> QCoro::Task<> { co_await repo->endSession(id); },
        { .success = QStringLiteral("Session completed."), .reload = true });
    co_await std::move(task);
}

void SessionDetailScreenState::openChat()
{
    if (!chatReadable()) return;
    pushThenReload(this, m_view, Paths::sessionChat(m_sessionId));
}

void SessionDetailScreenState::openFeedback()
{
    if (!showRecord() || hasFeedback()) return;
    pushThenReload(this, m_view, Paths::sessionFeedback(m_sessionId));
}

void SessionDetailScreenState::viewProfile()
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid() || !canViewProfile()) return;
    context.router().push(Paths::mentorProfile(counterpart().id));
}
