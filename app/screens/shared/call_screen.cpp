/*
 * Loads a session for the call page, joins its call when joining is allowed, and turns the result
 * into what the page shows. The loader set on m_view runs loadCall; its CallData reaches
 * applyLoaded, which stores it with the time of arrival and emits dataChanged, and the getters
 * work out their texts from that stored pair. The call clock is separate: stages start and stop
 * it, and a reload does not reset it because its start time is kept outside the loaded data.
 * Completing the session goes through m_actions, whose busy state feeds the page's ending state.
 */
#include "screens/shared/call_screen.h"

#include "core/screen_context.h"
#include "failures.h"
#include "features/closed_chat.h"
#include "features/join_call_state.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <QPointer>

namespace {

// Without a valid screen context the system clock stands in, so the time code needs no check of
// its own. The reference outlives the local context object, so the clock must be owned elsewhere.
const Clock &scopeClock()
{
    const ScreenContext context = ScreenContext::current();
    return context.isValid() ? context.clock() : Clock::system();
}

bool hasRoom(const Session &session)
{
    return session.jitsiRoomId && !session.jitsiRoomId->isEmpty();
}

// Opening the page inside the window joins the call at once: the join is what hands out the
// credentials.
QCoro::Task<CallData> loadCall(RepositoryHandle repo, QString sessionId)
{
    // Filled in stages, and shown() reads how far it got: no join info or canJoin false gives
    // "notOpen", credentials with an address give "stage", and credentials whose address was
    // refused give "failed".
    CallData data;
    data.view = co_await repo->getSession(sessionId);
    if (!hasRoom(data.view.session)) co_return data;
    data.join = co_await repo->joinInfo(sessionId);
    if (!data.join->canJoin) co_return data;

    std::optional<CallCredentials> credentials;
    try {
        credentials = co_await repo->joinCall(sessionId);
    } catch (const ConnectionFailure &) {
        // Handlers are tried in order, so this one keeps a connection failure as it is instead of
        // letting the next one reword it as a call set-up error.
        throw;
    } catch (const RepositoryException &) {
        // A server-side problem with the call service says nothing useful to the user.
        throw RepositoryException(CallScreenState::secureCallError());
    }
    // The join reply brings its own session, which replaces the one read before joining. It and
    // the address parts must be read before credentials is moved from below.
    data.view = credentials->session;
    data.meetingUri = CallScreenState::meetingAddress(
        credentials->domain, credentials->room, credentials->token);
    data.credentials = std::move(credentials);
    co_return data;
}

// Pads but never cuts: 5 gives "05" and 100 stays "100", which lets the hours grow past two
// digits.
QString twoDigits(qint64 value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace

CallScreenState::CallScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_actions(new ActionRunner(this, m_view))
{
    // The repository and the session id are read when the loader runs, not here, so a reload uses
    // the id set by then.
    m_view->setLoader(
        [this] { return loadCall(ScreenContext::current().repoPointer(), m_sessionId); });
    // ending() depends on the runner's busy state, so each change of that state has to be
    // announced as a change of ending too.
    connect(m_actions, &ActionRunner::busyChanged, this, &CallScreenState::endingChanged);
    m_view->onLoaded<CallData>(this, [this](const CallData &data) { applyLoaded(data); });
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &CallScreenState::tick);
}

CallScreenState::~CallScreenState() = default;

std::optional<QUrl> CallScreenState::meetingAddress(
    const QString &domain, const QString &room, const QString &token)
{
    // An empty room needs no test here: splitting it below yields one empty part, which is
    // refused.
    if (token.isEmpty() || domain.isEmpty()) return std::nullopt;
    // Only a host with an optional port: a user, a path, a query or a fragment in the domain
    // would let the reply steer the token somewhere else.
    for (const QChar c : domain) {
        if (c.isSpace() || c == u'/' || c == u'\\' || c == u'?' || c == u'#' || c == u'@')
            return std::nullopt;
    }
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    // Strict parsing leaves the URL invalid for a malformed authority, such as a port that is not
    // a number, instead of repairing it; the next check then refuses it.
    url.setAuthority(domain, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return std::nullopt;
    // A "/" separates the parts of a room ("<tenant>/<room>"); each part is encoded as one
    // segment, so a "?" or "#" cannot leave it, and an empty, "." or ".." part, which would
    // name another room once the path is normalised, is refused.
    QString path;
    // "team/room 1" becomes "/team/room%201", while "team//room" and "team/" contain an empty part
    // and give no address.
    for (const QString &part : room.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return std::nullopt;
        path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(part));
    }
    url.setPath(path, QUrl::StrictMode);
    // Encoding the token keeps characters such as "&" or "#" inside the jwt value; left raw, they
    // would end it early.
    url.setQuery(QStringLiteral("jwt=") + QString::fromLatin1(QUrl::toPercentEncoding(token)),
        QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

QString CallScreenState::clockFor(qint64 elapsedSeconds)
{
    // A clock set back during the call could make the elapsed time negative; it then shows as
    // zero.
    const qint64 seconds = qMax<qint64>(0, elapsedSeconds);
    // For 3665 seconds: 3665 / 3600 is 1 hour, 61 % 60 is 1 minute and 3665 % 60 is 5 seconds, so
    // "01:01:05".
    return twoDigits(seconds / 3600) + QLatin1Char(':') + twoDigits(seconds / 60 % 60)
        + QLatin1Char(':') + twoDigits(seconds % 60);
}

void CallScreenState::setSessionId(const QString &id)
{
    if (id == m_sessionId) return;
    m_sessionId = id;
    Q_EMIT sessionIdChanged();
}

void CallScreenState::applyLoaded(const CallData &data)
{
    // One stored time serves the icon, title, message and retry flag, so they cannot disagree when
    // the window opens between two reads. Both members are set before the signal because its
    // listeners read them at once.
    m_data = data;
    m_judgedAt = scopeClock().now().toUtc();
    Q_EMIT dataChanged();
}

QString CallScreenState::shown() const
{
    if (!m_data) return {};
    if (!m_data->join || !m_data->join->canJoin) return QStringLiteral("notOpen");
    if (m_data->credentials && m_data->meetingUri) return QStringLiteral("stage");
    return QStringLiteral("failed");
}

// When data is loaded and this returns false, join is set; the callers rely on that to dereference
// it without a test. Before loading it also returns false, so they check m_data first.
bool CallScreenState::hasNoCall() const
{
    if (!m_data) return false;
    const SessionStatus status = m_data->view.session.status;
    // A request not yet approved, a declined one (a cancelled session) and a missed one have no
    // call whatever their room and times say: judged by the window alone, a pending request
    // would read "ended" during its own time.
    return !m_data->join || status == SessionStatus::pending || status == SessionStatus::cancelled
        || status == SessionStatus::noShow;
}

QString CallScreenState::notOpenIcon() const
{
    if (!m_data) return {};
    if (hasNoCall()) return QStringLiteral("videocam_off");
    const JoinInfo &join = *m_data->join;
    // A window with either end missing counts as having no time. Testing that first also keeps the
    // comparison from dereferencing an empty opensAt.
    if (!join.opensAt || !join.closesAt || m_judgedAt < *join.opensAt)
        return QStringLiteral("schedule");
    return QStringLiteral("call_end");
}

QString CallScreenState::notOpenTitle() const
{
    if (!m_data) return {};
    if (hasNoCall()) return QStringLiteral("There is no call for this session");
    const JoinInfo &join = *m_data->join;
    if (!join.opensAt || !join.closesAt) return QStringLiteral("The call has no time yet");
    if (m_judgedAt < *join.opensAt) return QStringLiteral("The call is not open yet");
    return QStringLiteral("This call has ended");
}

// Goes through the cases in the same order as notOpenIcon and notOpenTitle. A case added to one
// belongs in all three, or a title would stand above the text of another case.
QString CallScreenState::notOpenMessage() const
{
    if (!m_data) return {};
    if (hasNoCall()) {
        if (m_data->view.session.status == SessionStatus::pending)
            return QStringLiteral("The call room is created when ")
                + m_data->view.mentor.firstName() + QStringLiteral(" approves the request.");
        const QString closed = closedCallSentence(m_data->view);
        if (!closed.isEmpty()) return closed;
        return QStringLiteral("This session was not confirmed, so it has no call.");
    }
    const JoinInfo &join = *m_data->join;
    if (!join.opensAt || !join.closesAt)
        return QStringLiteral("This session has no scheduled time, so there is no call window.");
    // Only the time and date come from opensAt; the ten minutes are fixed wording and do not
    // follow a change in the window.
    if (m_judgedAt < *join.opensAt)
        return QStringLiteral("It opens at ") + Sast::time(*join.opensAt)
            + QStringLiteral(" SAST on ") + Sast::date(*join.opensAt)
            + QStringLiteral(", ten minutes before the session starts.");
    return QStringLiteral("The call closed at ") + Sast::time(*join.closesAt)
        + QStringLiteral(" SAST. Chat stays open if you want to follow up.");
}

// True only where a later load may answer differently. With a window from 09:50 to 11:00, data
// that arrived at 09:45 allows another check, and data that arrived at 11:05 does not.
bool CallScreenState::canCheckAgain() const
{
    if (!m_data || hasNoCall()) return false;
    const JoinInfo &join = *m_data->join;
    return !join.opensAt || !join.closesAt || m_judgedAt < *join.opensAt;
}

QString CallScreenState::stageLabel() const
{
    return QStringLiteral("Video call area for room ") + room();
}

PersonSummary CallScreenState::counterpart() const
{
    if (!m_data) return {};
    return ScreenContext::current().viewer().counterpart(m_data->view);
}

QString CallScreenState::counterpartRoleLine() const
{
    return m_data ? roleLineOf(counterpart()) : QString();
}

QString CallScreenState::scheduledLine() const
{
    if (!m_data) return {};
    const Session &session = m_data->view.session;
    const auto end = session.endsAt();
    if (!session.scheduledAt || !end) return {};
    return Sast::date(*session.scheduledAt) + QStringLiteral(", ")
        + Sast::range(*session.scheduledAt, *end) + QStringLiteral(" SAST");
}

QString CallScreenState::room() const
{
    // Taken from the join info, whereas the meeting address is built from the room in the
    // credentials.
    return m_data && m_data->join ? m_data->join->roomId : QString();
}

QString CallScreenState::closesText() const
{
    if (m_data && m_data->join && m_data->join->closesAt)
        return Sast::time(*m_data->join->closesAt) + QStringLiteral(" SAST");
    // Worded to fit after "Until " in untilLine when no closing time is known.
    return QStringLiteral("the end of the session");
}

QString CallScreenState::requestNote() const
{
    if (!m_data || !m_data->view.session.requestNote) return {};
    return *m_data->view.session.requestNote;
}

void CallScreenState::startStage()
{
    ++m_shownStages;
    // Set once and kept when stages stop, so hidden time counts: first shown at 10:00 and shown
    // again at 10:05, the clock reads "00:05:00".
    if (!m_stageStart) m_stageStart = scopeClock().now();
    // A stage shown again reads the time in call from its first frame, not the value it had
    // when it was last hidden.
    tick();
    if (!m_timer.isActive()) m_timer.start();
}

// The count is held at zero. If an unmatched stop took it to -1, the next start and stop would end
// at -1 again and the timer would keep running.
void CallScreenState::stopStage()
{
    // A stage made again (a reload) starts before the old one goes: the clock stops only when
    // no stage is left.
    if (m_shownStages > 0) --m_shownStages;
    if (m_shownStages == 0) m_timer.stop();
}

void CallScreenState::tick()
{
    if (!m_stageStart) return;
    // Measured from the start time rather than by counting ticks, so late or skipped ticks add no
    // drift. 65,400,000 microseconds give 65 whole seconds, shown as "00:01:05".
    const qint64 elapsed = m_stageStart->microsTo(scopeClock().now()) / 1'000'000;
    m_elapsedSeconds = elapsed;
    Q_EMIT clockChanged();
}

void CallScreenState::openExternalCall()
{
    if (!m_data || !m_data->meetingUri) return;
    ScreenContext::current().openExternally(*m_data->meetingUri);
}

void CallScreenState::openChat()
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().push(Paths::sessionChat(m_sessionId));
}

void CallScreenState::backToSession()
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().go(Paths::session(m_sessionId));
}

void CallScreenState::leave()
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) return;
    Router &router = context.router();
    if (router.canPop())
        router.pop();
    else
        router.go(Paths::session(m_sessionId));
}

void CallScreenState::endSession()
{
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and runs on
    // without its task object.
    doEndSession();
}

QCoro::Task<> CallScreenState::doEndSession()
{
    // Stops a second request while one is running, and also after success, since m_ended stays
    // set.
    if (ending()) co_return;
    const QString id = m_sessionId;
    // The page may be destroyed during the await. The id is copied and the request captures no
    // page pointer, so after the await no member may be touched until self has been checked.
    const QPointer<CallScreenState> self(this);
    auto task = m_actions->run([repo = ScreenContext::current().repoPointer(),
                                   id]() -> QCoro::Task<> { co_await repo->endSession(id); });
    const bool done = co_await std::move(task);
    if (!self || !done) co_return;
    // Still ending: the feedback page replaces this one.
    m_ended = true;
    Q_EMIT endingChanged();
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().go(Paths::sessionFeedback(id));
}
