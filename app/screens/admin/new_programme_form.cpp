/*
 * Checks a typed programme and sends it to the repository. The setters store text and signal,
 * nothing more; create() starts doCreate(), which runs validate(), builds a CohortInput and hands
 * the call to the form's action runner. The sheet is told through created() only when a Cohort
 * comes back, so after a failure the typed text stays in place.
 */
#include "screens/admin/new_programme_form.h"

#include "core/screen_context.h"
#include "format/validators.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <memory>
#include <utility>

NewProgrammeFormState::NewProgrammeFormState(QObject *parent)
    : SheetFormState(parent)
{
}

void NewProgrammeFormState::setOrgId(const QString &id)
{
    if (id == m_orgId) return;
    m_orgId = id;
    Q_EMIT orgIdChanged();
}

void NewProgrammeFormState::setName(const QString &text)
{
    if (text == m_name) return;
    m_name = text;
    Q_EMIT nameChanged();
}

void NewProgrammeFormState::setDescription(const QString &text)
{
    if (text == m_description) return;
    m_description = text;
    Q_EMIT descriptionChanged();
}

bool NewProgrammeFormState::validate()
{
    // Both fields are checked before either result is used, so one press shows both messages with
    // a single checksChanged. An empty message means the field passed.
    const QString name = Validators::orgName(m_name).value_or(QString());
    const QString description
        = Validators::optionalMax(m_description, descriptionLimit()).value_or(QString());
    if (name != m_nameError || description != m_descriptionError) {
        m_nameError = name;
        m_descriptionError = description;
        Q_EMIT checksChanged();
    }
    return name.isEmpty() && description.isEmpty();
}

void NewProgrammeFormState::create()
{
    doCreate();
}

QCoro::Task<> NewProgrammeFormState::doCreate()
{
    if (busy() || !validate()) co_return;
    // A blank purpose is sent as no value: "   " trims to nothing and becomes nullopt, while "
    // Maths club " becomes "Maths club".
    const QString trimmed = m_description.trimmed();
    const CohortInput input { .orgId = m_orgId,
        .name = m_name.trimmed(),
        .description = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed) };
    // The sheet can be destroyed while the call is awaited, so this guard is tested before the
    // signal is emitted.
    const QPointer<NewProgrammeFormState> self(this);
    auto task = actions()->run<Cohort>(
        [repo = ScreenContext::current().repoPointer(), input]() -> QCoro::Task<Cohort> {
            auto create = repo->createCohort(input);
            co_return co_await std::move(create);
        },
        { .failureInline = true });
    const std::optional<Cohort> cohort = co_await std::move(task);
    if (self && cohort) Q_EMIT self->created(cohort->name);
}
