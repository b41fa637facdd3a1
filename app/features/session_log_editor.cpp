/*
 * Holds the form behind the record's editor sheet: start fills it from the loaded log, setSummary
 * and setPicked take the edits, and validate and saveAction supply the form's check and its save.
 * The picks live twice, as an ordered list that is sent and as a set in the chip model, so a
 * change has to reach both.
 */
#include "features/session_log_editor.h"

#include "core/screen_context.h"
#include "tandrel_repository.h"

#include <utility>

SessionLogEditorState::SessionLogEditorState(QObject *parent)
    : EditorFormState(parent)
    , m_choices(new SessionLogChoiceModel(this))
{
    startsFrom(&SessionLogEditorState::start);
}

void SessionLogEditorState::start(const SessionLogEditorInput &input)
{
    if (!beginStart()) return;
    m_sessionId = input.sessionId;
    m_summary = input.log ? input.log->summary : QString();
    // Repeated outcomes keep their first place: A, B, A becomes A, B.
    m_picked.clear();
    if (input.log)
        for (const LoggedOutcome &outcome : input.log->outcomes)
            if (!m_picked.contains(outcome.id)) m_picked.append(outcome.id);
    // The picks go in before the rows, so new rows already read as selected when they appear.
    m_choices->setAllPicked(m_picked);
    m_choices->setRows(choicesFor(input.log, input.outcomes));
    Q_EMIT summaryChanged();
    Q_EMIT choicesChanged();
}

QList<SessionLogChoice> SessionLogEditorState::choicesFor(
    const std::optional<SessionLog> &log, const QList<CohortOutcome> &outcomes)
{
    QList<SessionLogChoice> choices;
    for (const CohortOutcome &outcome : outcomes)
        if (outcome.isActive) choices.append({ false, outcome.id, outcome.title });
    // An outcome archived after it was recorded stays on offer, so it can be kept or dropped.
    if (log)
        for (const LoggedOutcome &outcome : log->outcomes)
            if (!outcome.isActive) choices.append({ true, outcome.id, outcome.title });
    return choices;
}

void SessionLogEditorState::setSummary(const QString &text)
{
    if (text == m_summary) return;
    m_summary = text;
    Q_EMIT summaryChanged();
    // Messages stay until the next save, but this one goes once an edit makes the rule hold.
    if (!m_summaryError.isEmpty() && !summaryRule(m_summary)) {
        m_summaryError.clear();
        Q_EMIT summaryErrorChanged();
    }
}

QString SessionLogEditorState::counterText() const
{
    // Counts the text as typed, while the rule counts it trimmed: 1000 characters and three
    // trailing spaces show "1003 / 1000" and still pass.
    return QString::number(m_summary.size()) + QStringLiteral(" / ") + QString::number(maxLength());
}

void SessionLogEditorState::setPicked(const QString &outcomeId, bool selected)
{
    if (selected == m_picked.contains(outcomeId)) return;
    if (selected)
        m_picked.append(outcomeId);
    else
        m_picked.removeAll(outcomeId);
    m_choices->setPicked(outcomeId, selected);
    Q_EMIT choicesChanged();
}

std::optional<QString> SessionLogEditorState::summaryRule(const QString &text)
{
    // Trimming keeps blanks from filling the minimum: ten spaces count as 0 and are refused.
    // Lengths of exactly 10 and 1000 pass.
    const qsizetype length = text.trimmed().size();
    if (length < 10) return QStringLiteral("Write at least 10 characters.");
    if (length > maxLength()) return QStringLiteral("Keep it to 1000 characters or fewer.");
    return std::nullopt;
}

bool SessionLogEditorState::validate()
{
    const QString message = summaryRule(m_summary).value_or(QString());
    if (message != m_summaryError) {
        m_summaryError = message;
        Q_EMIT summaryErrorChanged();
    }
    return message.isEmpty();
}

// Copies the id, summary and picks when the action is made, so later edits do not change what it
// sends.
ActionRunner::Action SessionLogEditorState::saveAction() const
{
    // The summary goes as typed: the backend trims it itself.
    return [repo = ScreenContext::current().repoPointer(),
               input = SessionLogInput { m_sessionId, m_summary, m_picked }]() -> QCoro::Task<> {
        co_await repo->recordSessionLog(input);
    };
}
