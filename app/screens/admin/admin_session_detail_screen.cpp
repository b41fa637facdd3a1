/*
 * Shows one session to an administrator, with its facts, its two participants and a read-only
 * chat. The session and its messages are loaded together as one AdminSessionData; refill() hands
 * the messages to the model and signals the properties, whose getters read the loaded data afresh.
 * The session id must be set before a load, because the loader reads it at that moment. A refused
 * load shows through notFound(), which is signalled with each change of the view.
 */
#include "screens/admin/admin_session_detail_screen.h"

#include "core/screen_context.h"
#include "enum_table.h"
#include "error_mapping.h"
#include "failures.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "supabase/client/uuid_shape.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <utility>

namespace {

QCoro::Task<AdminSessionData> loadSession(RepositoryHandle repo, QString sessionId)
{
    // An id from the location that is not one names no session; it never reaches a filter.
    if (!isUuidShaped(sessionId)) failWith(Refusal::sessionNotFound);
    // Both tasks are created before either is awaited, so the two requests run side by side
    // instead of one after the other.
    auto session = repo->getSession(sessionId);
    auto chat = repo->adminSessionChat(sessionId);
    auto [view, messages] = co_await loadBoth(std::move(session), std::move(chat));
    co_return AdminSessionData { std::move(view), std::move(messages) };
}

// A missing text and an empty one count as the same, so callers may dereference the optional once
// this is true.
bool present(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

AdminSessionDetailScreenState::AdminSessionDetailScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_messages(new MessageModel(this))
{
    m_messages->setShowNames(true);
    // The id is copied into the coroutine when a load starts, so a later setSessionId() does not
    // alter a load under way.
    m_view->setLoader(
        [this] { return loadSession(ScreenContext::current().repoPointer(), m_sessionId); });
    m_view->onLoaded<AdminSessionData>(
        this, [this](const AdminSessionData &data) { refill(data); });
    // The error comes and goes with each load.
    connect(
        m_view, &AsyncViewState::changed, this, &AdminSessionDetailScreenState::notFoundChanged);
}

// Stores the id and signals it, but starts no load itself. Setting the same id again signals
// nothing.
void AdminSessionDetailScreenState::setSessionId(const QString &id)
{
    if (id == m_sessionId) return;
    m_sessionId = id;
    Q_EMIT sessionIdChanged();
}

void AdminSessionDetailScreenState::refill(const AdminSessionData &data)
{
    // The mentor's messages stand on the own side.
    m_messages->setOwnUserId(data.session.mentor.id);
    m_messages->setMessages(data.messages);
    Q_EMIT factsChanged();
    Q_EMIT recordChanged();
    Q_EMIT chatChanged();
    Q_EMIT participantsChanged();
}

// True for any RuleViolation, which is how a refusal is told from other failures such as a lost
// connection; those leave it false although hasError() is true.
bool AdminSessionDetailScreenState::notFound() const
{
    return m_view->hasError() && failureOf<RuleViolation>(m_view->error()).has_value();
}

// The result points into the data held by the view, so it is fetched anew in each getter and not
// stored. It is a SessionView, whose own session member holds the plain facts; hence view->session
// in the getters.
const SessionView *AdminSessionDetailScreenState::loaded() const
{
    const AdminSessionData *data = m_view->loaded<AdminSessionData>();
    return data ? &data->session : nullptr;
}

QString AdminSessionDetailScreenState::statusName() const
{
    const auto view = loaded();
    return view ? enumName(view->session.status) : QString();
}

QString AdminSessionDetailScreenState::headline() const
{
    const auto view = loaded();
    return view ? view->mentor.name + QStringLiteral(" with ") + view->mentee.name : QString();
}

QString AdminSessionDetailScreenState::dateLine() const
{
    const auto view = loaded();
    if (!view || !view->session.scheduledAt) return {};
    return Sast::dateLong(*view->session.scheduledAt);
}

QString AdminSessionDetailScreenState::timeLine() const
{
    const auto view = loaded();
    // The check also stands for endsAt(), which is dereferenced below and relies on a scheduled
    // start. A start at 10:00 with 45 minutes gives a range up to 10:45, followed by the length in
    // minutes.
    if (!view || !view->session.scheduledAt) return {};
    const Session &s = view->session;
    return Sast::range(*s.scheduledAt, *s.endsAt()) + QStringLiteral(" SAST, ")
        + QString::number(s.durationMinutes) + QStringLiteral(" minutes");
}

// An empty string means nothing is loaded yet; "Not assigned" means the session is loaded and has
// no room.
QString AdminSessionDetailScreenState::callRoomText() const
{
    const auto view = loaded();
    if (!view) return {};
    return present(view->session.jitsiRoomId) ? *view->session.jitsiRoomId
                                              : QStringLiteral("Not assigned");
}

QString AdminSessionDetailScreenState::requestedText() const
{
    const auto view = loaded();
    if (!view || !view->session.createdAt) return {};
    return Sast::dateTime(*view->session.createdAt);
}

// Depends on the reason alone and not on the status, so any session with a stored reason shows it.
QString AdminSessionDetailScreenState::declinedMessage() const
{
    const auto view = loaded();
    if (!view || !present(view->session.declineReason)) return {};
    return QStringLiteral("Reason: ") + *view->session.declineReason;
}

bool AdminSessionDetailScreenState::hasNote() const
{
    const auto view = loaded();
    return view && present(view->session.requestNote);
}

QString AdminSessionDetailScreenState::noteText() const
{
    if (!loaded()) return {};
    // hasNote() guards the dereference. An empty note reads "No note." just like a missing one.
    return hasNote() ? *loaded()->session.requestNote : QStringLiteral("No note.");
}

bool AdminSessionDetailScreenState::showRecord() const
{
    const auto view = loaded();
    return view && view->session.status == SessionStatus::completed;
}

// Without a cohort the QVariant is invalid, which QML sees as undefined and not as an empty
// string.
QVariant AdminSessionDetailScreenState::cohortId() const
{
    const auto view = loaded();
    return view && present(view->session.cohortId) ? QVariant(*view->session.cohortId) : QVariant();
}

QString AdminSessionDetailScreenState::mentorFirstName() const
{
    const auto view = loaded();
    return view ? view->mentor.firstName() : QString();
}

QString AdminSessionDetailScreenState::menteeFirstName() const
{
    const auto view = loaded();
    return view ? view->mentee.firstName() : QString();
}

QString AdminSessionDetailScreenState::chatSubtitle() const
{
    return plural(messageCount(), QStringLiteral("message")) + QStringLiteral(", read only");
}

// Before the first load this is a default PersonItem, so the page can bind to its fields at once.
PersonItem AdminSessionDetailScreenState::mentor() const
{
    const auto view = loaded();
    return view ? PersonItem(view->mentor) : PersonItem();
}

PersonItem AdminSessionDetailScreenState::mentee() const
{
    const auto view = loaded();
    return view ? PersonItem(view->mentee) : PersonItem();
}

QString AdminSessionDetailScreenState::mentorLine() const
{
    const auto view = loaded();
    // Each card's role is known: a mentor without a job title is still a mentor.
    return view ? roleLineOf(view->mentor, UserRole::mentor) : QString();
}

QString AdminSessionDetailScreenState::menteeLine() const
{
    const auto view = loaded();
    return view ? roleLineOf(view->mentee, UserRole::mentee) : QString();
}

// Only the mentor's id is compared; every other id is given the mentee's name. This holds as long
// as the chat has just these two senders.
QString AdminSessionDetailScreenState::senderName(const QString &userId) const
{
    const auto view = loaded();
    if (!view) return {};
    if (userId == view->mentor.id) return view->mentor.name + QStringLiteral(" (mentor)");
    return view->mentee.name + QStringLiteral(" (mentee)");
}

// Pushed, so that going back returns to this session, whereas allSessions() goes to the list
// without stacking it here.
void AdminSessionDetailScreenState::openPerson(const QString &personId)
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid() || personId.isEmpty()) return;
    context.router().push(Paths::adminUser(personId));
}

void AdminSessionDetailScreenState::allSessions()
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().go(Paths::adminSessions());
}
