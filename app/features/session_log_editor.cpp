#include "features/session_log_editor.h"

#include "core/app_scope.h"
#include "failures.h"
#include "tandrel_repository.h"

#include <QPointer>

QString SessionLogChoice::label() const
{
    return archived ? title + QStringLiteral(" (Archived)") : title;
}

SessionLogEditorState::SessionLogEditorState(QObject *parent)
    : QObject(parent)
{
}

void SessionLogEditorState::setInput(const QVariant &input)
{
    // The section clears its input when the sheet closes; the form keeps what it started from.
    if (m_started || input.metaType() != QMetaType::fromType<SessionLogEditorInput>()) return;
    m_input = input;
    Q_EMIT inputChanged();
    start(input.value<SessionLogEditorInput>());
}

void SessionLogEditorState::start(const SessionLogEditorInput &input)
{
    if (m_started) return;
    m_started = true;
    m_sessionId = input.sessionId;
    m_summary = input.log ? input.log->summary : QString();
    m_choices = choicesFor(input.log, input.outcomes);
    m_picked.clear();
    if (input.log)
        for (const LoggedOutcome &outcome : input.log->outcomes)
            if (!m_picked.contains(outcome.id)) m_picked.append(outcome.id);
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
}

QString SessionLogEditorState::counterText() const
{
    return QString::number(m_summary.size()) + QStringLiteral(" / ") + QString::number(maxLength());
}

QVariantList SessionLogEditorState::choiceList() const
{
    QVariantList list;
    for (const SessionLogChoice &choice : m_choices) {
        list.append(QVariantMap {
            { QStringLiteral("id"), choice.id },
            { QStringLiteral("title"), choice.title },
            { QStringLiteral("label"), choice.label() },
            { QStringLiteral("archived"), choice.archived },
            { QStringLiteral("selected"), m_picked.contains(choice.id) },
        });
    }
    return list;
}

void SessionLogEditorState::setPicked(const QString &outcomeId, bool selected)
{
    if (selected == m_picked.contains(outcomeId)) return;
    if (selected)
        m_picked.append(outcomeId);
    else
        m_picked.removeAll(outcomeId);
    Q_EMIT choicesChanged();
}

std::optional<QString> SessionLogEditorState::summaryRule(const QString &text)
{
    const qsizetype length = text.trimmed().size();
    if (length < 10) return QStringLiteral("Write at least 10 characters.");
    if (length > maxLength()) return QStringLiteral("Keep it to 1000 characters or fewer.");
    return std::nullopt;
}

QCoro::Task<> SessionLogEditorState::save()
{
    const QPointer<AppScope> scope = AppScope::current();
    if (!scope || m_busy) co_return;
    const std::optional<QString> rule = summaryRule(m_summary);
    setSummaryError(rule.value_or(QString()));
    if (rule) co_return;

    const QPointer<SessionLogEditorState> self(this);
    setBusy(true);
    setError(QString());
    // The summary goes as typed: the backend trims it itself.
    SessionLogInput input { m_sessionId, m_summary, m_picked };
    std::exception_ptr failure;
    try {
        auto record = scope->repo()->recordSessionLog(std::move(input));
        co_await std::move(record);
    } catch (...) {
        failure = std::current_exception();
    }
    // The sheet may have been closed meanwhile; then nothing here is shown any more.
    if (!self) co_return;
    if (failure) setError(friendlyError(failure));
    setBusy(false);
    if (!failure) Q_EMIT finished(true);
}

void SessionLogEditorState::setBusy(bool busy)
{
    if (busy == m_busy) return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void SessionLogEditorState::setError(const QString &text)
{
    if (text == m_error) return;
    m_error = text;
    Q_EMIT errorChanged();
}

void SessionLogEditorState::setSummaryError(const QString &text)
{
    if (text == m_summaryError) return;
    m_summaryError = text;
    Q_EMIT summaryErrorChanged();
}
