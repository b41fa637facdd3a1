/*
 * Drives the session record card. The loader fetches a SessionLogData from the current inputs, and
 * the getters derive the card's texts and buttons from that data, the viewer's role and the two
 * names, keeping no copies of their own. Editing and confirming both end in a reload, so the card
 * shows what the repository returns and not a local guess. Input changes are passed on as
 * recordChanged, because the derived values depend on both.
 */
#include "features/session_log_section.h"

#include "core/screen_context.h"
#include "format/record_dates.h"
#include "tandrel_repository.h"

#include <utility>

namespace {

// Copies of everything the load needs: the state may go away while the answers travel.
QCoro::Task<SessionLogData> loadSessionLog(RepositoryHandle repo, QString sessionId,
    std::optional<QString> cohortId, SessionLogViewer viewer)
{
    SessionLogData data;
    // Both requests are made before either answer is awaited, so the mentor's load need not wait
    // for them one after the other.
    auto logTask = repo->sessionLog(sessionId);
    // Only the mentor picks outcomes, so only the mentor's load asks for them.
    if (viewer == SessionLogViewer::mentor && cohortId) {
        auto outcomesTask = repo->cohortOutcomes(*cohortId, false);
        auto both = loadBoth(std::move(logTask), std::move(outcomesTask));
        auto answers = co_await std::move(both);
        data.log = std::move(answers.first);
        data.outcomes = std::move(answers.second);
    } else {
        auto answer = co_await std::move(logTask);
        data.log = std::move(answer);
    }
    co_return data;
}

} // namespace

SessionLogSectionState::SessionLogSectionState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_actions(new ActionRunner(this, m_view))
    , m_editor(new EditorSheet(this))
{
    // The members are read when the loader runs, not here, so each load uses the inputs as they
    // stand by then.
    m_view->setLoader([this] {
        return loadSessionLog(
            ScreenContext::current().repoPointer(), m_sessionId, m_cohortId, m_viewer);
    });
    m_view->onLoaded<SessionLogData>(
        this, [this](const SessionLogData &) { Q_EMIT recordChanged(); });
    // Status, buttons and lock text also depend on the viewer and the names, so they must be read
    // again when an input changes, even without a new load.
    connect(
        this, &SessionLogSectionState::inputChanged, this, &SessionLogSectionState::recordChanged);
}

void SessionLogSectionState::setSessionId(const QString &id)
{
    if (id == m_sessionId) return;
    m_sessionId = id;
    Q_EMIT inputChanged();
}

void SessionLogSectionState::setCohortId(const std::optional<QString> &id)
{
    // An empty id becomes none before the comparison, so going from none to an empty text signals
    // nothing, and the load never asks for outcomes of an empty id.
    const std::optional<QString> value = id && !id->isEmpty() ? id : std::nullopt;
    if (value == m_cohortId) return;
    m_cohortId = value;
    Q_EMIT inputChanged();
}

QVariant SessionLogSectionState::cohortIdValue() const
{
    return m_cohortId ? QVariant(*m_cohortId) : QVariant();
}

void SessionLogSectionState::setCohortIdValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        setCohortId(std::nullopt);
    else
        setCohortId(value.toString());
}

void SessionLogSectionState::setViewer(SessionLogViewer viewer)
{
    if (viewer == m_viewer) return;
    m_viewer = viewer;
    Q_EMIT inputChanged();
}

void SessionLogSectionState::setViewerName(const QString &name)
{
    const std::optional<SessionLogViewer> viewer = tryParseEnum<SessionLogViewer>(name);
    // An unknown name leaves the current viewer in place and signals nothing.
    if (!viewer) {
        qWarning("SessionLogSectionState: unknown viewer \"%s\"", qPrintable(name));
        return;
    }
    setViewer(*viewer);
}

void SessionLogSectionState::setMentorName(const QString &name)
{
    if (name == m_mentorName) return;
    m_mentorName = name;
    Q_EMIT inputChanged();
}

void SessionLogSectionState::setMenteeName(const QString &name)
{
    if (name == m_menteeName) return;
    m_menteeName = name;
    Q_EMIT inputChanged();
}

std::optional<SessionLog> SessionLogSectionState::log() const
{
    // There is no data before a load has succeeded, so none here can mean either "not loaded" or
    // "no record"; canRecord has to tell the two apart.
    const auto *data = m_view->loaded<SessionLogData>();
    return data ? data->log : std::nullopt;
}

QList<CohortOutcome> SessionLogSectionState::outcomes() const
{
    const auto *data = m_view->loaded<SessionLogData>();
    return data ? data->outcomes : QList<CohortOutcome>();
}

QString SessionLogSectionState::introFor(
    SessionLogViewer viewer, const QString &mentorName, const QString &menteeName)
{
    switch (viewer) {
    case SessionLogViewer::mentor:
        return QStringLiteral("Write down what you covered with ") + menteeName
            + QStringLiteral(", and which outcomes it moved. ") + menteeName
            + QStringLiteral(" then confirms it.");
    case SessionLogViewer::mentee:
        return mentorName
            + QStringLiteral(" has not recorded this session yet. You will be asked to confirm "
                             "it once they do.");
    // An administrator gets the neutral sentence below, which names nobody and asks for nothing.
    case SessionLogViewer::admin:
        break;
    }
    return QStringLiteral("No record has been written for this session.");
}

QString SessionLogSectionState::statusFor(SessionLogViewer viewer, const SessionLog &log,
    const QString &mentorName, const QString &menteeName)
{
    // A confirmation takes over the whole line: once it is set, the signing date is no longer
    // shown.
    if (log.menteeConfirmedAt) {
        const QString date = Sast::recordStamp(*log.menteeConfirmedAt);
        if (viewer == SessionLogViewer::mentee)
            return QStringLiteral("You confirmed this record on ") + date;
        return QStringLiteral("Confirmed by ") + menteeName + QStringLiteral(" on ") + date;
    }
    // The viewer's own name gives way to "you". With mentee Sam, the mentor reads "Signed by you
    // on ... Waiting for Sam to confirm."; an administrator reads both names.
    const QString signer = viewer == SessionLogViewer::mentor ? QStringLiteral("you") : mentorName;
    const QString confirmer
        = viewer == SessionLogViewer::mentee ? QStringLiteral("you") : menteeName;
    return QStringLiteral("Signed by ") + signer + QStringLiteral(" on ")
        + Sast::recordStamp(log.mentorSignedAt) + QStringLiteral(". Waiting for ") + confirmer
        + QStringLiteral(" to confirm.");
}

QString SessionLogSectionState::introText() const
{
    return introFor(m_viewer, m_mentorName, m_menteeName);
}

bool SessionLogSectionState::canRecord() const
{
    // hasLog is also false before the first load, so the loaded data is checked too; otherwise the
    // button would show before it is known whether a record exists.
    return m_view->loaded<SessionLogData>() && !hasLog() && m_viewer == SessionLogViewer::mentor;
}

QString SessionLogSectionState::summary() const
{
    const auto current = log();
    return current ? current->summary : QString();
}

QStringList SessionLogSectionState::outcomeTitles() const
{
    // Titles come from the record itself, not from the loaded outcomes, which are empty for
    // everyone but the mentor.
    QStringList titles;
    if (const auto current = log())
        for (const LoggedOutcome &outcome : current->outcomes)
            titles.append(outcome.title);
    return titles;
}

bool SessionLogSectionState::confirmed() const
{
    const auto current = log();
    return current && current->menteeConfirmedAt.has_value();
}

QString SessionLogSectionState::statusText() const
{
    const auto current = log();
    return current ? statusFor(m_viewer, *current, m_mentorName, m_menteeName) : QString();
}

bool SessionLogSectionState::canEdit() const
{
    // Editing ends with the mentee's confirmation. Together with canRecord and canConfirm, at most
    // one of the three is true at a time.
    return hasLog() && !confirmed() && m_viewer == SessionLogViewer::mentor;
}

bool SessionLogSectionState::canConfirm() const
{
    return hasLog() && !confirmed() && m_viewer == SessionLogViewer::mentee;
}

QString SessionLogSectionState::lockText() const
{
    if (!confirmed() || m_viewer != SessionLogViewer::mentor) return {};
    return QStringLiteral("A confirmed record is locked and cannot be changed.");
}

// QML does not wait for the task. QCoro starts the coroutine at once and lets it run on after the
// returned task is dropped.
void SessionLogSectionState::edit()
{
    doEdit();
}

QCoro::Task<> SessionLogSectionState::doEdit()
{
    const ScreenContext context = ScreenContext::current();
    const auto *loaded = m_view->loaded<SessionLogData>();
    if (!context.isValid() || !loaded) co_return;
    // Copied because the loaded pointer belongs to the view, whose data may be replaced while the
    // sheet is open.
    const SessionLogData data = *loaded;
    // Fixed before the sheet opens, so the title and the closing message agree on whether this was
    // a first record or an edit.
    const bool existed = data.log.has_value();
    auto editing = m_editor->open(
        existed ? QStringLiteral("Edit session log") : QStringLiteral("Record this session"),
        QVariant::fromValue(SessionLogEditorInput { m_sessionId, data.log, data.outcomes }));
    const bool saved = co_await std::move(editing);
    if (!saved) co_return;

    // The editor saved the record itself: only what the card says and shows follows here.
    context.showMessage(existed ? QStringLiteral("Record updated. Waiting for ") + m_menteeName
                + QStringLiteral(" to confirm.")
                                : QStringLiteral("Session log saved. ") + m_menteeName
                + QStringLiteral(" has been asked to confirm it."));
    auto reload = m_view->reloadAfterAction();
    co_await std::move(reload);
}

void SessionLogSectionState::confirm()
{
    doConfirm();
}

QCoro::Task<> SessionLogSectionState::doConfirm()
{
    // The id is captured now, so a change of sessionId during the call cannot redirect the
    // confirmation to another session.
    auto task = m_actions->run(
        [repo = ScreenContext::current().repoPointer(), id = m_sessionId]() -> QCoro::Task<> {
            co_await repo->confirmSessionLog(id);
        },
        { .success = QStringLiteral("Thanks. The record is confirmed."), .reload = true });
    co_await std::move(task);
}
