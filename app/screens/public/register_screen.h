// The registration page's state: the chosen role, every field and its message, the interest
// areas to pick from, the consent, the running sign-up with its failure text and the
// registration hold around it, and the result once the account exists (a welcome for a
// verified account, "What happens next" for one that waits for review).
#pragma once

#include "components/password_visibility.h"
#include "features/domain_model.h"
#include "models_core.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"
#include "screen_state/icon_text_model.h"
#include "tandrel_repository.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class RegisterScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The mentor card is chosen; otherwise the mentee card (the start). Switching keeps what
    // was typed into the fields the other role shows.
    Q_PROPERTY(bool asMentor READ asMentor WRITE setAsMentor NOTIFY roleChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString company READ company WRITE setCompany NOTIFY companyChanged)
    Q_PROPERTY(QString jobTitle READ jobTitle WRITE setJobTitle NOTIFY jobTitleChanged)
    Q_PROPERTY(QString years READ years WRITE setYears NOTIFY yearsChanged)
    Q_PROPERTY(QString linkedin READ linkedin WRITE setLinkedin NOTIFY linkedinChanged)
    Q_PROPERTY(QString bio READ bio WRITE setBio NOTIFY bioChanged)
    // The chosen province; empty while none is chosen.
    Q_PROPERTY(QString province READ province WRITE setProvince NOTIFY provinceChanged)
    // The chosen interest ids in the order they were picked.
    Q_PROPERTY(QStringList domainIds READ domainIds WRITE setDomainIds NOTIFY domainIdsChanged)
    Q_PROPERTY(bool consent READ consent WRITE setConsent NOTIFY consentChanged)
    // Whether the password fields are drawn as dots, and the button that flips it.
    Q_PROPERTY(PasswordVisibility *passwords READ passwords CONSTANT)

    // The messages from the last press of the submit button; empty where the field passed.
    Q_PROPERTY(QString nameError READ nameError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString companyError READ companyError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString jobTitleError READ jobTitleError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString yearsError READ yearsError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString linkedinError READ linkedinError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString provinceError READ provinceError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString bioError READ bioError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString domainsError READ domainsError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString consentError READ consentError NOTIFY fieldErrorsChanged)

    // Texts that follow the chosen role.
    Q_PROPERTY(QString emailLabel READ emailLabel NOTIFY roleChanged)
    Q_PROPERTY(QString emailHelp READ emailHelp NOTIFY roleChanged)
    Q_PROPERTY(QString bioHint READ bioHint NOTIFY roleChanged)
    Q_PROPERTY(QString interestsHeading READ interestsHeading NOTIFY roleChanged)
    Q_PROPERTY(QString submitLabel READ submitLabel NOTIFY roleChanged)
    Q_PROPERTY(QString bioCounterText READ bioCounterText NOTIFY bioChanged)
    Q_PROPERTY(QString linkedinHint READ linkedinHint CONSTANT)
    Q_PROPERTY(QStringList provinces READ provinces CONSTANT)

    // The interest areas: loaded once the page shows, in the order received.
    Q_PROPERTY(AsyncViewState *domainsView READ domainsView CONSTANT)
    Q_PROPERTY(DomainModel *domains READ domains CONSTANT)
    // A choice is asked for only once at least one interest area loaded.
    Q_PROPERTY(bool asksForDomains READ asksForDomains NOTIFY domainsLoaded)

    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

    // The result view, once the account exists.
    Q_PROPERTY(bool registered READ registered NOTIFY registeredChanged)
    Q_PROPERTY(bool verified READ verified NOTIFY registeredChanged)
    Q_PROPERTY(QString resultTitle READ resultTitle NOTIFY registeredChanged)
    Q_PROPERTY(QString resultSubtitle READ resultSubtitle NOTIFY registeredChanged)
    Q_PROPERTY(IconTextModel *nextSteps READ nextSteps CONSTANT)

public:
    // The bio stops taking characters here; the rule's own limit (1000) cannot be reached.
    static constexpr int kBioMaxLength = 500;

    explicit RegisterScreenState(QObject *parent = nullptr);

    bool asMentor() const { return m_asMentor; }
    void setAsMentor(bool asMentor);
    UserRole role() const { return m_asMentor ? UserRole::mentor : UserRole::mentee; }
    QString name() const { return m_name; }
    void setName(const QString &text);
    QString email() const { return m_email; }
    void setEmail(const QString &text);
    QString password() const { return m_password; }
    void setPassword(const QString &text);
    QString company() const { return m_company; }
    void setCompany(const QString &text);
    QString jobTitle() const { return m_jobTitle; }
    void setJobTitle(const QString &text);
    QString years() const { return m_years; }
    void setYears(const QString &text);
    QString linkedin() const { return m_linkedin; }
    void setLinkedin(const QString &text);
    QString bio() const { return m_bio; }
    void setBio(const QString &text);
    QString province() const { return m_province; }
    void setProvince(const QString &province);
    QStringList domainIds() const { return m_domainIds; }
    void setDomainIds(const QStringList &ids);
    bool consent() const { return m_consent; }
    void setConsent(bool consent);
    PasswordVisibility *passwords() const { return m_passwords; }

    QString nameError() const { return m_errors.name; }
    QString emailError() const { return m_errors.email; }
    QString passwordError() const { return m_errors.password; }
    QString companyError() const { return m_errors.company; }
    QString jobTitleError() const { return m_errors.jobTitle; }
    QString yearsError() const { return m_errors.years; }
    QString linkedinError() const { return m_errors.linkedin; }
    QString provinceError() const { return m_errors.province; }
    QString bioError() const { return m_errors.bio; }
    QString domainsError() const { return m_errors.domains; }
    QString consentError() const { return m_errors.consent; }

    QString emailLabel() const;
    QString emailHelp() const;
    QString bioHint() const;
    QString interestsHeading() const;
    QString submitLabel() const;
    QString bioCounterText() const;
    QString linkedinHint() const;
    QStringList provinces() const;

    AsyncViewState *domainsView() const { return m_domainsView; }
    DomainModel *domains() const { return m_domains; }
    bool asksForDomains() const { return !m_domains->isEmpty(); }

    ActionRunner *actions() const { return m_actions; }
    QString errorText() const { return m_actions->errorText(); }

    bool registered() const { return m_registered.has_value(); }
    std::optional<Profile> registeredProfile() const { return m_registered; }
    bool verified() const;
    QString resultTitle() const;
    QString resultSubtitle() const;
    IconTextModel *nextSteps() const { return m_nextSteps; }

    // The interest-area message for a chosen set under the chosen role; empty when it passes.
    Q_INVOKABLE QString domainsMessage(const QStringList &ids) const;

    // Checks every field the chosen role shows and stops on any message (nothing is sent and
    // the registration hold stays as it was). Otherwise sets the hold and signs up with what
    // the chosen role shows, nothing of the fields it hides; a failure clears the hold (also
    // when the page went) and stands in errorText. Ignored while busy.
    // Clears the hold and goes on to discovery.
    // Signs out, then clears the hold and goes to "/"; a failed sign-out keeps the view and
    // the hold.
    Q_INVOKABLE void submit();
    QCoro::Task<> doSubmit();
    Q_INVOKABLE void finishPending();
    QCoro::Task<> doFinishPending();
    Q_INVOKABLE void showPrivacyNotice();
    QCoro::Task<> doShowPrivacyNotice();
    Q_INVOKABLE void continueIn();
    Q_INVOKABLE void signIn();

    bool validate();
    // What a sign-up sends for the form as it stands.
    SignUpInput signUpInput() const;

Q_SIGNALS:
    void roleChanged();
    void nameChanged();
    void emailChanged();
    void passwordChanged();
    void companyChanged();
    void jobTitleChanged();
    void yearsChanged();
    void linkedinChanged();
    void bioChanged();
    void provinceChanged();
    void domainIdsChanged();
    void consentChanged();
    void fieldErrorsChanged();
    void domainsLoaded();
    void errorTextChanged();
    void registeredChanged();

private:
    struct Errors
    {
        QString name, email, password, company, jobTitle, years, linkedin, province, bio, domains,
            consent;
        bool operator==(const Errors &) const = default;
        bool any() const;
    };
    Errors check() const;
    void fillNextSteps();

    bool m_asMentor = false;
    QString m_name;
    QString m_email;
    QString m_password;
    QString m_company;
    QString m_jobTitle;
    QString m_years;
    QString m_linkedin;
    QString m_bio;
    QString m_province;
    QStringList m_domainIds;
    bool m_consent = false;
    Errors m_errors;
    std::optional<Profile> m_registered;

    AsyncViewState *m_domainsView;
    DomainModel *m_domains;
    IconTextModel *m_nextSteps;
    PasswordVisibility *m_passwords;
    ActionRunner *m_actions;
};
