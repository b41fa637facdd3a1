/*
 * Drives the feedback page of one session from load to a single submission. mode() picks the view
 * from three sources: the loaded session, the feedback stored with it and the feedback just sent
 * from here, which is kept in m_submitted. The form's values and errors live in this object and
 * change through the setters, while submit() checks them, sends a copy and switches the page to
 * its thanks view on success. The texts depend on the session and on the viewer, so a change of
 * either announces them again.
 */
#include "screens/shared/feedback_screen.h"

#include "core/screen_context.h"
#include "failures.h"
#include "features/session_view_loader.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "format/validators.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <memory>

namespace {

} // namespace

FeedbackScreenState::FeedbackScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_actions(new ActionRunner(this, m_view))
{
    m_view->setLoader(
        [this] { return loadSessionView(ScreenContext::current().repoPointer(), m_sessionId); });
    // errorText() reads straight from the runner, so the runner's signal is passed on as this
    // object's own; otherwise the banner's binding would not update.
    connect(
        m_actions, &ActionRunner::errorTextChanged, this, &FeedbackScreenState::errorTextChanged);
    // Both view signals and a change of viewer lead to the same refresh, since mode() depends on
    // the load and texts such as introLine() depend on the viewer's role.
    connect(m_view, &AsyncViewState::changed, this, &FeedbackScreenState::emitGroups);
    connect(m_view, &AsyncViewState::dataChanged, this, &FeedbackScreenState::emitGroups);
    if (AppScope *scope = AppScope::current())
        connect(scope, &AppScope::meChanged, this, &FeedbackScreenState::emitGroups);
}

void FeedbackScreenState::emitGroups()
{
    Q_EMIT sessionChanged();
    Q_EMIT doneChanged();
}

void FeedbackScreenState::setSessionId(const QString &id)
{
    if (id == m_sessionId) return;
    m_sessionId = id;
    Q_EMIT sessionIdChanged();
}

std::optional<SessionView> FeedbackScreenState::loaded() const
{
    const auto *view = m_view->loaded<SessionView>();
    return view ? std::optional(*view) : std::nullopt;
}

QString FeedbackScreenState::mode() const
{
    const auto view = loaded();
    if (!view) return {};
    // A submission made here is tested before the loaded session, whose copy may still lack the
    // new feedback. With a completed session, no myFeedback and m_submitted set, the answer is
    // "done" and not "form".
    if (m_submitted) return QStringLiteral("done");
    // The status is tested before myFeedback, so a session that is not completed gives
    // "notCompleted" even if it carries feedback.
    if (view->session.status != SessionStatus::completed) return QStringLiteral("notCompleted");
    return view->myFeedback ? QStringLiteral("done") : QStringLiteral("form");
}

bool FeedbackScreenState::viewerIsMentee() const
{
    const Viewer viewer = ScreenContext::current().viewer();
    return viewer.role == UserRole::mentee;
}

PersonSummary FeedbackScreenState::counterpart() const
{
    const auto view = loaded();
    // Before the load this is an empty person, so the callers that build sentences check loaded()
    // first.
    return view ? ScreenContext::current().viewer().counterpart(*view) : PersonSummary();
}

QString FeedbackScreenState::starLabel(int rating)
{
    switch (rating) {
    case 1:
        return QStringLiteral("Poor");
    case 2:
        return QStringLiteral("Fair");
    case 3:
        return QStringLiteral("Good");
    case 4:
        return QStringLiteral("Very good");
    case 5:
        return QStringLiteral("Excellent");
    default:
        return {};
    }
}

QString FeedbackScreenState::starTooltip(int rating)
{
    return QString::number(rating)
        + (rating == 1 ? QStringLiteral(" star, ") : QStringLiteral(" stars, "))
        + starLabel(rating);
}

QString FeedbackScreenState::ratingLabel() const
{
    // Zero means that no star is chosen yet; chooseRating() accepts only 1 to 5, so a rating once
    // chosen can be changed but not taken back.
    return m_rating == 0 ? QStringLiteral("Tap a star") : starLabel(m_rating);
}

void FeedbackScreenState::chooseRating(int rating)
{
    // Taps are ignored during a submission, so the stars keep showing the rating that is being
    // sent.
    if (rating < 1 || rating > 5 || m_actions->busy()) return;
    // Returning early leaves no stale message behind: the rating error is set only while the
    // rating is 0, and choosing a star clears it.
    if (rating == m_rating) return;
    m_rating = rating;
    // The form checks again only when it is sent; a chosen star answers the rule at once.
    m_ratingError.clear();
    Q_EMIT formChanged();
}

void FeedbackScreenState::setComment(const QString &comment)
{
    if (comment == m_comment) return;
    m_comment = comment;
    Q_EMIT formChanged();
}

void FeedbackScreenState::setRatingError(const QString &text)
{
    if (text == m_ratingError) return;
    m_ratingError = text;
    Q_EMIT formChanged();
}

QString FeedbackScreenState::counterpartLine() const
{
    const auto view = loaded();
    if (!view) return {};
    const Viewer viewer = ScreenContext::current().viewer();
    // The role shown is the other person's, so a mentor of this session sees a mentee line. Any
    // other viewer, including one who is not part of the session, gets the mentor line.
    return roleLineOf(
        counterpart(), viewer.isMentorOf(*view) ? UserRole::mentee : UserRole::mentor);
}

QString FeedbackScreenState::headline() const
{
    if (!loaded()) return {};
    return QStringLiteral("How was your session with ") + counterpart().firstName()
        + QStringLiteral("?");
}

QString FeedbackScreenState::introLine() const
{
    return QStringLiteral("Your rating helps ")
        + (viewerIsMentee() ? QStringLiteral("other students choose mentors")
                            : QStringLiteral("Quorvane support mentees"))
        + QStringLiteral(". You can only rate a session once.");
}

QString FeedbackScreenState::whenValue() const
{
    const auto view = loaded();
    if (!view || !view->session.scheduledAt) return {};
    const Instant start = *view->session.scheduledAt;
    // Relies on endsAt() having a value whenever the session has a start.
    return Sast::date(start) + QStringLiteral(", ") + Sast::range(start, *view->session.endsAt());
}

QString FeedbackScreenState::whenLine() const
{
    const QString value = whenValue();
    // An empty value is passed through, so a session without a start does not show a lone "SAST".
    return value.isEmpty() ? value : value + QStringLiteral(" SAST");
}

QString FeedbackScreenState::requestNote() const
{
    const auto view = loaded();
    return view ? view->session.requestNote.value_or(QString()) : QString();
}

QString FeedbackScreenState::whoSeesText() const
{
    return viewerIsMentee()
        ? QStringLiteral("Your star rating counts towards the mentor's average. Comments may "
                         "appear on their profile with your first name.")
        : QStringLiteral("Your rating is shared with Quorvane to support the mentee. It is not "
                         "shown publicly.");
}

std::optional<Feedback> FeedbackScreenState::shownFeedback() const
{
    // The feedback just sent takes precedence, so the thanks view can show it without waiting for
    // the session to load again.
    if (m_submitted) return m_submitted;
    const auto view = loaded();
    return view ? view->myFeedback : std::nullopt;
}

QString FeedbackScreenState::doneTitle() const
{
    return justSubmitted() ? QStringLiteral("Thank you for your feedback")
                           : QStringLiteral("You have already rated this session");
}

QString FeedbackScreenState::doneIcon() const
{
    return justSubmitted() ? QStringLiteral("favorite") : QStringLiteral("task_alt");
}

QString FeedbackScreenState::doneMessage() const
{
    const auto feedback = shownFeedback();
    // A missing comment and an empty one are treated alike; otherwise the view would show a bare
    // pair of quotation marks.
    if (feedback && feedback->comment && !feedback->comment->isEmpty())
        return QStringLiteral("\"") + *feedback->comment + QStringLiteral("\"");
    return QStringLiteral("Feedback can be given once per session.");
}

int FeedbackScreenState::doneRating() const
{
    const auto feedback = shownFeedback();
    return feedback ? int(feedback->rating) : 0;
}

void FeedbackScreenState::submit()
{
    doSubmit();
}

QCoro::Task<> FeedbackScreenState::doSubmit()
{
    // Only "form" passes, which means a loaded, completed session without feedback. The busy check
    // stops a second tap from sending the rating twice.
    if (m_actions->busy() || m_submitted || mode() != QStringLiteral("form")) co_return;

    // Both rules are checked before returning, so a comment that is too long and a missing rating
    // are reported together.
    const std::optional<QString> commentProblem
        = Validators::optionalMax(m_comment, kCommentMaxLength);
    const QString ratingProblem
        = m_rating == 0 ? QStringLiteral("Choose between 1 and 5 stars.") : QString();
    // The comparison also clears an old message once the comment passes, and emits only when the
    // text really changes.
    if (commentProblem.value_or(QString()) != m_commentError) {
        m_commentError = commentProblem.value_or(QString());
        Q_EMIT formChanged();
    }
    setRatingError(ratingProblem);
    if (commentProblem || !ratingProblem.isEmpty()) co_return;

    const QPointer<FeedbackScreenState> self(this);
    ActionOptions options;
    options.failureInline = true;
    // The input is copied here, before the wait, so typing on during the submission does not alter
    // what is sent. The lambda holds the repository handle itself and does not use this object.
    std::function<QCoro::Task<Feedback>()> send =
        [repo = ScreenContext::current().repoPointer(),
            input = FeedbackInput { m_sessionId, m_rating, m_comment }]() -> QCoro::Task<Feedback> {
        auto task = repo->submitFeedback(input);
        co_return co_await std::move(task);
    };
    auto running = m_actions->run<Feedback>(std::move(send), std::move(options));
    const std::optional<Feedback> stored = co_await std::move(running);
    // The page may be gone after the wait, and an empty result means the submission failed. In
    // that case m_submitted stays empty, so the form remains with its values and can be sent
    // again.
    if (!self || !stored) co_return;
    // Storing the answer is what turns mode() to "done" and blocks further submissions; it has to
    // happen before the signal, because bindings read it at once.
    self->m_submitted = stored;
    Q_EMIT self->doneChanged();
}

void FeedbackScreenState::backToSession()
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) return;
    Router &router = context.router();
    // With the form or the "not completed" view showing, or with no page below, the router goes to
    // the session's own path instead of popping.
    if (mode() == QStringLiteral("done") && router.canPop())
        router.pop();
    else
        router.go(Paths::session(m_sessionId));
}
