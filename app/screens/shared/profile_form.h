// The profile page's edit form: the fields the signed-in user's role may change, started from
// the stored profile, checked only when saved, and sent as one profile update. Fields of
// another role are neither shown nor sent.
#pragma once

#include "features/domain_model.h"
#include "models_core.h"
#include "screen_state/action_runner.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

struct ProfileUpdate;

class ProfileFormState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the profile page")
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)
    // A refusal of the last save, for the form's banner; empty otherwise.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

    Q_PROPERTY(bool mentorFields READ mentorFields CONSTANT)
    Q_PROPERTY(bool menteeFields READ menteeFields CONSTANT)
    Q_PROPERTY(bool interestFields READ interestFields CONSTANT)
    Q_PROPERTY(QString interestsTitle READ interestsTitle CONSTANT)

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString bio READ bio WRITE setBio NOTIFY fieldsChanged)
    Q_PROPERTY(QString institution READ institution WRITE setInstitution NOTIFY fieldsChanged)
    Q_PROPERTY(QString company READ company WRITE setCompany NOTIFY fieldsChanged)
    Q_PROPERTY(QString jobTitle READ jobTitle WRITE setJobTitle NOTIFY fieldsChanged)
    Q_PROPERTY(QString years READ years WRITE setYears NOTIFY fieldsChanged)
    Q_PROPERTY(QString linkedin READ linkedin WRITE setLinkedin NOTIFY fieldsChanged)
    // The chosen province when it is one of the list, else "" (nothing chosen).
    Q_PROPERTY(QString province READ province WRITE setProvince NOTIFY fieldsChanged)
    Q_PROPERTY(QStringList provinces READ provinces CONSTANT)
    Q_PROPERTY(QStringList domainIds READ domainIds WRITE setDomainIds NOTIFY fieldsChanged)
    Q_PROPERTY(DomainModel *allDomains READ allDomains CONSTANT)

    // The bio stops taking text at 500 characters, or at a longer stored bio's length, which
    // stays whole.
    Q_PROPERTY(int bioLimit READ bioLimit CONSTANT)
    Q_PROPERTY(QString bioCounter READ bioCounter NOTIFY fieldsChanged)

    // Each field's message after a save was tried; empty when the field is acceptable.
    Q_PROPERTY(QString nameError READ nameError NOTIFY errorsChanged)
    Q_PROPERTY(QString provinceError READ provinceError NOTIFY errorsChanged)
    Q_PROPERTY(QString institutionError READ institutionError NOTIFY errorsChanged)
    Q_PROPERTY(QString companyError READ companyError NOTIFY errorsChanged)
    Q_PROPERTY(QString jobTitleError READ jobTitleError NOTIFY errorsChanged)
    Q_PROPERTY(QString yearsError READ yearsError NOTIFY errorsChanged)
    Q_PROPERTY(QString linkedinError READ linkedinError NOTIFY errorsChanged)
    Q_PROPERTY(QString bioError READ bioError NOTIFY errorsChanged)
    Q_PROPERTY(QString domainsError READ domainsError NOTIFY errorsChanged)

public:
    static constexpr int kBioStop = 500;
    static constexpr int kNameMax = 100;
    static constexpr int kBioMax = 1000;
    static constexpr int kInstitutionMax = 120;

    // Told whether the profile was saved; the page closes the form and, after a save, says so
    // and reloads.
    using Done = std::function<QCoro::Task<>(bool saved)>;

    ProfileFormState(const Profile &profile, const QList<Domain> &ownDomains,
        const QList<Domain> &allDomains, Done done, QObject *parent = nullptr);

    ActionRunner *actions() const { return m_actions; }
    QString errorText() const { return m_actions->errorText(); }

    bool mentorFields() const { return m_profile.role == UserRole::mentor; }
    bool menteeFields() const { return m_profile.role == UserRole::mentee; }
    bool interestFields() const { return m_profile.role != UserRole::admin; }
    QString interestsTitle() const;

    QString name() const { return m_name; }
    void setName(const QString &text) { setField(m_name, text); }
    QString bio() const { return m_bio; }
    void setBio(const QString &text) { setField(m_bio, text); }
    QString institution() const { return m_institution; }
    void setInstitution(const QString &text) { setField(m_institution, text); }
    QString company() const { return m_company; }
    void setCompany(const QString &text) { setField(m_company, text); }
    QString jobTitle() const { return m_jobTitle; }
    void setJobTitle(const QString &text) { setField(m_jobTitle, text); }
    QString years() const { return m_years; }
    void setYears(const QString &text) { setField(m_years, text); }
    QString linkedin() const { return m_linkedin; }
    void setLinkedin(const QString &text) { setField(m_linkedin, text); }
    QString province() const;
    void setProvince(const QString &name) { setField(m_province, name); }
    QStringList provinces() const;
    QStringList domainIds() const { return m_domainIds; }
    void setDomainIds(const QStringList &ids);
    DomainModel *allDomains() const { return m_allDomains; }

    int bioLimit() const;
    QString bioCounter() const;

    QString nameError() const { return m_errors.name; }
    QString provinceError() const { return m_errors.province; }
    QString institutionError() const { return m_errors.institution; }
    QString companyError() const { return m_errors.company; }
    QString jobTitleError() const { return m_errors.jobTitle; }
    QString yearsError() const { return m_errors.years; }
    QString linkedinError() const { return m_errors.linkedin; }
    QString bioError() const { return m_errors.bio; }
    QString domainsError() const { return m_errors.domains; }

    // Checks every shown field and shows the messages; true when all are acceptable.
    bool validate();
    // The update a save sends, for the fields the role has.
    ProfileUpdate update() const;

    // Checks, then sends the update; a refusal stays in the banner and the form stays.
    Q_INVOKABLE void save();
    QCoro::Task<> doSave();
    // Closes the form unsaved; ignored while a save runs.
    Q_INVOKABLE void cancel();
    QCoro::Task<> doCancel();

Q_SIGNALS:
    void errorTextChanged();
    void fieldsChanged();
    void errorsChanged();

private:
    struct Errors
    {
        QString name, province, institution, company, jobTitle, years, linkedin, bio, domains;
        bool operator==(const Errors &) const = default;
    };
    void setField(QString &field, const QString &text);
    // The rule's message, unless the field still holds a stored value longer than the rule
    // allows: stored text is never refused while it is left as it was.
    static QString check(const std::optional<QString> &message, const QString &text,
        const std::optional<QString> &stored, int maximum);

    Profile m_profile;
    Done m_done;
    ActionRunner *m_actions;
    DomainModel *m_allDomains;
    QString m_name, m_bio, m_institution, m_company, m_jobTitle, m_years, m_linkedin, m_province;
    QStringList m_domainIds;
    Errors m_errors;
};
