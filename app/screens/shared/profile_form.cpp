/*
 * Keeps an editable copy of a profile as text, checks it on request and sends it. Setters write
 * the fields and announce a change without checking; save() runs validate(), builds one
 * ProfileUpdate and hands it to the action runner. A successful save or a cancel ends in the
 * page's callback, which takes the form down, so the form's members are not used after it. The
 * stored profile stays unchanged beside the fields, because the bio limit and the exemption for
 * overlong text compare against it.
 */
#include "screens/shared/profile_form.h"

#include "core/screen_context.h"
#include "format/south_africa.h"
#include "format/validators.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <utility>

namespace {

QString textOf(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

QStringList idsOf(const QList<Domain> &domains)
{
    QStringList ids;
    for (const Domain &d : domains)
        ids.append(d.id);
    return ids;
}

} // namespace

ProfileFormState::ProfileFormState(const Profile &profile, const QList<Domain> &ownDomains,
    const QList<Domain> &allDomains, Done done, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
    , m_done(std::move(done))
    , m_actions(new ActionRunner(this))
    , m_allDomains(new DomainModel(this))
    , m_name(profile.name)
    , m_bio(textOf(profile.bio))
    , m_institution(textOf(profile.institution))
    , m_company(textOf(profile.company))
    , m_jobTitle(textOf(profile.jobTitle))
    , m_years(profile.experienceYears ? QString::number(*profile.experienceYears) : QString())
    , m_linkedin(textOf(profile.linkedinUrl))
    , m_province(textOf(profile.province))
    , m_domainIds(idsOf(ownDomains))
{
    m_allDomains->setRows(allDomains);
    m_allDomains->setSelectedIds(m_domainIds);
    connect(m_actions, &ActionRunner::errorTextChanged, this, &ProfileFormState::errorTextChanged);
}

QString ProfileFormState::interestsTitle() const
{
    return mentorFields() ? QStringLiteral("Areas of expertise") : QStringLiteral("Interests");
}

void ProfileFormState::setField(QString &field, const QString &text)
{
    if (field == text) return;
    field = text;
    Q_EMIT fieldsChanged();
}

QString ProfileFormState::province() const
{
    // A stored province outside the list reads as empty, so validate() asks a mentee to choose
    // again, although m_province still holds the old text.
    return provinceNames().contains(m_province) ? m_province : QString();
}

QStringList ProfileFormState::provinces() const
{
    return provinceNames();
}

void ProfileFormState::setDomainIds(const QStringList &ids)
{
    // Order counts: the same ids in another order are a change.
    if (ids == m_domainIds) return;
    m_domainIds = ids;
    m_allDomains->setSelectedIds(ids);
    Q_EMIT fieldsChanged();
}

int ProfileFormState::bioLimit() const
{
    // Measured on the stored bio, not the edited one: 620 stored characters give 620, 300 give
    // 500, and the limit does not move while typing.
    return std::max<int>(kBioStop, int(textOf(m_profile.bio).size()));
}

QString ProfileFormState::bioCounter() const
{
    return QString::number(m_bio.size()) + QStringLiteral(" of ") + QString::number(kBioStop)
        + QStringLiteral(" characters");
}

QString ProfileFormState::check(const std::optional<QString> &message, const QString &text,
    const std::optional<QString> &stored, int maximum)
{
    if (!message) return {};
    // With a limit of 120, an untouched stored institution of 130 characters passes, while one
    // edited down to 125 gets the message. The length test keeps other failures, such as an empty
    // name, from passing just because they are unchanged.
    if (stored && text == *stored && stored->trimmed().size() > maximum) return {};
    return *message;
}

bool ProfileFormState::validate()
{
    Errors errors;
    errors.name = check(Validators::name(m_name), m_name, m_profile.name, kNameMax);
    errors.bio = check(Validators::bio(m_bio), m_bio, m_profile.bio, kBioMax);
    if (menteeFields()) {
        if (province().isEmpty()) errors.province = QStringLiteral("Choose your province.");
        errors.institution = check(Validators::optionalMax(m_institution, kInstitutionMax),
            m_institution, m_profile.institution, kInstitutionMax);
    }
    if (mentorFields()) {
        errors.company
            = Validators::required(m_company, QStringLiteral("Company")).value_or(QString());
        errors.jobTitle
            = Validators::required(m_jobTitle, QStringLiteral("Job title")).value_or(QString());
        errors.years = Validators::years(m_years).value_or(QString());
        errors.linkedin = Validators::linkedin(m_linkedin).value_or(QString());
    }
    // With no interest areas set up there is nothing to choose, and nothing may block saving.
    if (interestFields() && m_domainIds.isEmpty() && m_allDomains->rowCount() > 0)
        errors.domains = QStringLiteral("Choose at least one.");
    // The messages are built from nothing on each call, so a corrected field loses its message,
    // and the signal is sent only when something differs.
    if (!(errors == m_errors)) {
        m_errors = errors;
        Q_EMIT errorsChanged();
    }
    return errors == Errors {};
}

ProfileUpdate ProfileFormState::update() const
{
    ProfileUpdate update;
    update.name = m_name.trimmed();
    update.bio = m_bio.trimmed();
    if (menteeFields()) {
        update.province = province();
        update.institution = m_institution.trimmed();
    }
    if (mentorFields()) {
        update.company = m_company.trimmed();
        update.jobTitle = m_jobTitle.trimmed();
        // Text that is not a number would turn into 0 here, so update() belongs after a passed
        // validate().
        update.experienceYears = m_years.trimmed().toLongLong();
        // An emptied field removes the stored address rather than keeping it unseen.
        update.linkedinUrl = normaliseLinkedin(m_linkedin).value_or(QString());
    }
    if (interestFields()) update.domainIds = m_domainIds;
    return update;
}

void ProfileFormState::save()
{
    doSave();
}

QCoro::Task<> ProfileFormState::doSave()
{
    // Busy is tested first, so a second press leaves the messages alone.
    if (m_actions->busy() || !validate()) co_return;
    const QPointer<ProfileFormState> self(this);
    ActionOptions options;
    options.failureInline = true;
    // Busy until the page has closed the form.
    options.stayBusy = true;
    // The update is built when the closure is made, so typing during the save does not reach it.
    auto saving = m_actions->run(
        [repo = ScreenContext::current().repoPointer(), update = update()]() -> QCoro::Task<> {
            co_await repo->updateMyProfile(update);
        },
        std::move(options));
    const bool saved = co_await std::move(saving);
    // The form may be gone after the wait, so self is tested before m_done is read; a failed save
    // ends here with the form still open.
    if (!self || !saved || !m_done) co_return;
    auto closing = m_done(true);
    co_await std::move(closing);
}

void ProfileFormState::cancel()
{
    doCancel();
}

QCoro::Task<> ProfileFormState::doCancel()
{
    if (m_actions->busy() || !m_done) co_return;
    auto closing = m_done(false);
    co_await std::move(closing);
}
