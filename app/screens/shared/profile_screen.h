// The signed-in user's own profile page: the header, the details and interest areas or the
// edit form, a rejected applicant's resubmission, and the side panels for weekly times,
// programmes and organisations, and the account with signing out. Everything about the person
// is read from the repository's current user each time, so it tolerates nobody being signed
// in (between signing out and leaving the page).
#pragma once

#include "features/domain_model.h"
#include "features/session_item.h"
#include "features/weekday_times_model.h"
#include "models_availability.h"
#include "models_core.h"
#include "models_programme.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"
#include "screen_state/record_model.h"
#include "screens/shared/profile_cohort_model.h"
#include "screens/shared/profile_detail_model.h"
#include "screens/shared/profile_form.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What the page loads besides the profile itself.
struct ProfileData
{
    QList<Domain> ownDomains;
    QList<Domain> allDomains;
    QList<Cohort> cohorts;
    QList<Organisation> organisations;
    QList<AvailabilitySlot> slots; // a mentor's only
};

class ProfileScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    // Resubmitting and signing out.
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)

    Q_PROPERTY(PersonItem person READ person NOTIFY personChanged)
    Q_PROPERTY(QString roleLine READ roleLineText NOTIFY personChanged)
    // By declared names ("mentor", "suspended"); empty while nobody is signed in.
    Q_PROPERTY(QString role READ roleName NOTIFY personChanged)
    Q_PROPERTY(QString status READ statusName NOTIFY personChanged)
    Q_PROPERTY(bool isMentor READ isMentor NOTIFY personChanged)
    Q_PROPERTY(bool isMentee READ isMentee NOTIFY personChanged)

    Q_PROPERTY(bool showRejected READ showRejected NOTIFY personChanged)
    Q_PROPERTY(QString rejectedMessage READ rejectedMessage NOTIFY personChanged)

    Q_PROPERTY(ProfileDetailModel *details READ details CONSTANT)
    Q_PROPERTY(bool showInterests READ showInterests NOTIFY personChanged)
    Q_PROPERTY(QString interestsTitle READ interestsTitle NOTIFY personChanged)
    Q_PROPERTY(DomainModel *ownDomains READ ownDomains CONSTANT)
    Q_PROPERTY(bool hasOwnDomains READ hasOwnDomains NOTIFY listsChanged)

    // The edit form while editing.
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)
    Q_PROPERTY(ProfileFormState *form READ form NOTIFY editingChanged)

    Q_PROPERTY(WeekdayTimesModel *weekdays READ weekdays CONSTANT)
    Q_PROPERTY(bool hasSlots READ hasSlots NOTIFY listsChanged)
    Q_PROPERTY(ProfileCohortModel *cohorts READ cohorts CONSTANT)
    Q_PROPERTY(bool hasCohorts READ hasCohorts NOTIFY listsChanged)
    Q_PROPERTY(bool canManageOrganisations READ canManageOrganisations NOTIFY personChanged)

    Q_PROPERTY(QString emailText READ emailText NOTIFY personChanged)
    // Empty without a creation time.
    Q_PROPERTY(QString memberSinceText READ memberSinceText NOTIFY personChanged)

public:
    explicit ProfileScreenState(QObject *parent = nullptr);

    AsyncViewState *view() const { return m_view; }
    ActionRunner *actions() const { return m_actions; }
    std::optional<ProfileData> loaded() const;

    PersonItem person() const;
    QString roleLineText() const;
    QString roleName() const;
    QString statusName() const;
    bool isMentor() const;
    bool isMentee() const;
    bool isAdmin() const;
    bool showRejected() const;
    QString rejectedMessage() const;
    ProfileDetailModel *details() const { return m_details; }
    bool showInterests() const;
    QString interestsTitle() const;
    DomainModel *ownDomains() const { return m_ownDomains; }
    bool hasOwnDomains() const { return !m_ownDomains->isEmpty(); }
    bool editing() const { return m_editing; }
    ProfileFormState *form() const { return m_form; }
    WeekdayTimesModel *weekdays() const { return m_weekdays; }
    bool hasSlots() const { return !m_weekdays->isEmpty(); }
    ProfileCohortModel *cohorts() const { return m_cohorts; }
    bool hasCohorts() const { return !m_cohorts->isEmpty(); }
    bool canManageOrganisations() const;
    QString emailText() const;
    QString memberSinceText() const;

    // The weekly times by weekday, Monday first and Sunday last, each day's times in the
    // given order.
    static QList<WeekdayTimes> weekdayTimes(const QList<AvailabilitySlot> &slots);

    // "Edit": the form, started from the stored profile.
    Q_INVOKABLE void startEditing();
    Q_INVOKABLE void resubmit();
    QCoro::Task<> doResubmit();
    // Asks, then signs out and goes to the landing page.
    Q_INVOKABLE void signOut();
    QCoro::Task<> doSignOut();
    Q_INVOKABLE void showPrivacyNotice();
    QCoro::Task<> doShowPrivacyNotice();
    // Closes the form; after a save says so and reloads.
    QCoro::Task<> finishEditing(bool saved);
    Q_INVOKABLE void openAvailability();
    Q_INVOKABLE void openEvidence(const QString &cohortId);
    Q_INVOKABLE void openOrganisations();

Q_SIGNALS:
    // What the page says of the signed-in person: after each load and each change of who.
    void personChanged();
    // Whether their interest areas, weekly times and programmes have rows.
    void listsChanged();
    void editingChanged();

private:
    std::optional<Profile> me() const;
    void refill();

    AsyncViewState *m_view;
    ActionRunner *m_actions;
    ProfileDetailModel *m_details;
    DomainModel *m_ownDomains;
    WeekdayTimesModel *m_weekdays;
    ProfileCohortModel *m_cohorts;
    // Kept until it is deleted after closing, so that the closing form's bindings still
    // read a live object.
    QPointer<ProfileFormState> m_form;
    bool m_editing = false;
};

Q_DECLARE_METATYPE(ProfileData)
