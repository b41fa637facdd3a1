/*
 * Carries an outcome's form from its input to the save. The start fills the fields, the setters
 * follow the typing, validate decides whether the title may be saved, and saveAction builds the
 * repository call. Whether the input held an outcome settles both the starting texts and whether
 * saving updates or creates.
 */
#include "features/outcome_editor.h"

#include "core/screen_context.h"
#include "tandrel_repository.h"

OutcomeEditorState::OutcomeEditorState(QObject *parent)
    : EditorFormState(parent)
{
    startsFrom(&OutcomeEditorState::start);
}

void OutcomeEditorState::start(const OutcomeEditorInput &input)
{
    // Has to come before any field is touched, or a later input would overwrite what was typed.
    if (!beginStart()) return;
    m_cohortId = input.cohortId;
    m_outcome = input.outcome;
    m_title = m_outcome ? m_outcome->title : QString();
    m_description = m_outcome ? m_outcome->description.value_or(QString()) : QString();
    Q_EMIT titleChanged();
    Q_EMIT descriptionChanged();
}

void OutcomeEditorState::setTitle(const QString &text)
{
    // An equal text emits nothing, so a field writing its own text back causes no loop. Typing
    // leaves the title's error standing until the next validate.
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
    // The size counts UTF-16 units, so a single emoji usually reads "2/120".
    return QString::number(m_title.size()) + QLatin1Char('/') + QString::number(titleMaxLength());
}

QString OutcomeEditorState::descriptionCounter() const
{
    return QString::number(m_description.size()) + QLatin1Char('/')
        + QString::number(descriptionMaxLength());
}

std::optional<QString> OutcomeEditorState::titleRule(const QString &text)
{
    // Trimming serves the check alone: a title with outer spaces passes and is sent as typed.
    if (text.trimmed().isEmpty()) return QStringLiteral("Enter a short name for the outcome.");
    return std::nullopt;
}

bool OutcomeEditorState::validate()
{
    // No message becomes an empty text, which both clears an earlier error and marks a pass.
    const QString message = titleRule(m_title).value_or(QString());
    if (message != m_titleError) {
        m_titleError = message;
        Q_EMIT titleErrorChanged();
    }
    return message.isEmpty();
}

ActionRunner::Action OutcomeEditorState::saveAction() const
{
    // The action takes copies of the fields, so typing after this point does not reach the save.
    // They live in the lambda, not in the coroutine's frame, so the action has to stay alive until
    // its task is done.
    const auto repo = ScreenContext::current().repoPointer();
    if (m_outcome) {
        // An emptied description goes as an empty text, which clears the stored one;
        // whether the outcome is active is not this form's business.
        return [repo,
                   update = CohortOutcomeUpdate { .outcomeId = m_outcome->id,
                       .title = m_title,
                       .description = m_description }]() -> QCoro::Task<> {
            co_await repo->updateCohortOutcome(update);
        };
    }
    // When creating, a blank description such as "  " is sent as none rather than as text.
    const std::optional<QString> description
        = m_description.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(m_description);
    return [repo, cohortId = m_cohortId, title = m_title, description]() -> QCoro::Task<> {
        co_await repo->createCohortOutcome(cohortId, title, description);
    };
}
