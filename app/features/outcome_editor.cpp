#include "features/outcome_editor.h"

#include "core/app_scope.h"
#include "failures.h"
#include "tandrel_repository.h"

#include <QPointer>

OutcomeEditorState::OutcomeEditorState(QObject *parent)
    : QObject(parent)
{
}

void OutcomeEditorState::setInput(const QVariant &input)
{
    // The section clears its input when the sheet closes; the form keeps what it started from.
    if (m_started || input.metaType() != QMetaType::fromType<OutcomeEditorInput>()) return;
    m_input = input;
    start(input.value<OutcomeEditorInput>());
    Q_EMIT inputChanged();
}

void OutcomeEditorState::start(const OutcomeEditorInput &input)
{
    if (m_started) return;
    m_started = true;
    m_cohortId = input.cohortId;
    m_outcome = input.outcome;
    m_title = m_outcome ? m_outcome->title : QString();
    m_description = m_outcome ? m_outcome->description.value_or(QString()) : QString();
    Q_EMIT titleChanged();
    Q_EMIT descriptionChanged();
}

void OutcomeEditorState::setTitle(const QString &text)
{
    if (text == m_title) return;
    m_title = text;
    Q_EMIT titleChanged();
}

void OutcomeEditorState::setDescription(const QString &text)
{
    if (text == m_description) return;
    m_description = text;
    Q_EMIT descriptionChanged();
}

QString OutcomeEditorState::titleCounter() const
{
    return QString::number(m_title.size()) + QLatin1Char('/') + QString::number(titleMaxLength());
}

QString OutcomeEditorState::descriptionCounter() const
{
    return QString::number(m_description.size()) + QLatin1Char('/')
        + QString::number(descriptionMaxLength());
}

std::optional<QString> OutcomeEditorState::titleRule(const QString &text)
{
    if (text.trimmed().isEmpty()) return QStringLiteral("Enter a short name for the outcome.");
    return std::nullopt;
}

QCoro::Task<> OutcomeEditorState::save()
{
    const QPointer<AppScope> scope = AppScope::current();
    if (!scope || m_busy || !m_started) co_return;
    const std::optional<QString> rule = titleRule(m_title);
    setTitleError(rule.value_or(QString()));
    if (rule) co_return;

    const QPointer<OutcomeEditorState> self(this);
    setBusy(true);
    setError(QString());
    std::exception_ptr failure;
    try {
        if (m_outcome) {
            // An emptied description goes as an empty text, which clears the stored one;
            // whether the outcome is active is not this form's business.
            CohortOutcomeUpdate update {
                .outcomeId = m_outcome->id, .title = m_title, .description = m_description
            };
            auto change = scope->repo()->updateCohortOutcome(std::move(update));
            co_await std::move(change);
        } else {
            const std::optional<QString> description = m_description.trimmed().isEmpty()
                ? std::nullopt
                : std::optional<QString>(m_description);
            auto change = scope->repo()->createCohortOutcome(m_cohortId, m_title, description);
            co_await std::move(change);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The sheet may have been closed meanwhile; then nothing here is shown any more.
    if (!self) co_return;
    if (failure) setError(friendlyError(failure));
    setBusy(false);
    if (!failure) Q_EMIT finished(true);
}

void OutcomeEditorState::setBusy(bool busy)
{
    if (busy == m_busy) return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void OutcomeEditorState::setError(const QString &text)
{
    if (text == m_error) return;
    m_error = text;
    Q_EMIT errorChanged();
}

void OutcomeEditorState::setTitleError(const QString &text)
{
    if (text == m_titleError) return;
    m_titleError = text;
    Q_EMIT titleErrorChanged();
}
