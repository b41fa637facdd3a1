// The state behind a programme's page: the programme, its figures, roster and matches loaded
// together; adding and removing members, creating and removing matches, and the CSV import
// sheet. One busy flag covers every action.
#pragma once

#include "models_programme.h"
#include "routes/paths.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"
#include "screen_state/record_model.h"
#include "screens/admin/cohort_match_model.h"
#include "screens/admin/cohort_roster_model.h"
#include "screens/admin/member_choice_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the page loads in one go.
struct CohortBundle
{
    Cohort cohort;
    CohortStats stats;
    QList<CohortRosterEntry> roster;
    QList<CohortAssignmentView> matches;
};

class CohortDetailScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString orgId READ orgId WRITE setOrgId NOTIFY idsChanged)
    Q_PROPERTY(QString cohortId READ cohortId WRITE setCohortId NOTIFY idsChanged)
    Q_PROPERTY(QString backPath READ backPath NOTIFY idsChanged)
    // The import sheet's content, built inside the sheet.
    Q_PROPERTY(
        QQmlComponent *importSheet READ importSheet WRITE setImportSheet NOTIFY importSheetChanged)
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)
    // The refusal of the last add or match; empty while there is none.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

    // The summary card.
    Q_PROPERTY(QString name READ name NOTIFY summaryChanged)
    Q_PROPERTY(QString description READ description NOTIFY summaryChanged)
    Q_PROPERTY(QString mentorsText READ mentorsText NOTIFY summaryChanged)
    Q_PROPERTY(QString menteesText READ menteesText NOTIFY summaryChanged)
    Q_PROPERTY(QString matchedText READ matchedText NOTIFY summaryChanged)
    Q_PROPERTY(QString completionText READ completionText NOTIFY summaryChanged)
    // The warning about mentees without sessions; empty title when there is none.
    Q_PROPERTY(QString noSessionsTitle READ noSessionsTitle NOTIFY summaryChanged)
    Q_PROPERTY(QString noSessionsMessage READ noSessionsMessage NOTIFY summaryChanged)

    // The matches and the roster.
    Q_PROPERTY(CohortMatchModel *matches READ matches CONSTANT)
    Q_PROPERTY(int matchCount READ matchCount NOTIFY listsChanged)
    Q_PROPERTY(CohortRosterModel *roster READ roster CONSTANT)
    Q_PROPERTY(int memberCount READ memberCount NOTIFY listsChanged)

    // The add-member form.
    Q_PROPERTY(QString memberEmail READ memberEmail WRITE setMemberEmail NOTIFY memberEmailChanged)
    Q_PROPERTY(QString memberEmailError READ memberEmailError NOTIFY memberEmailErrorChanged)
    // "mentee" or "mentor".
    Q_PROPERTY(QString memberRole READ memberRole WRITE setMemberRole NOTIFY memberRoleChanged)

    // The match panel, shown while the roster holds a mentor and a mentee.
    Q_PROPERTY(bool showMatchPanel READ showMatchPanel NOTIFY listsChanged)
    Q_PROPERTY(MemberChoiceModel *mentorChoices READ mentorChoices CONSTANT)
    Q_PROPERTY(MemberChoiceModel *menteeChoices READ menteeChoices CONSTANT)
    // The choices as they count: a chosen member who left the roster is no choice.
    Q_PROPERTY(QString chosenMentorId READ chosenMentorId NOTIFY choiceChanged)
    Q_PROPERTY(QString chosenMenteeId READ chosenMenteeId NOTIFY choiceChanged)
    Q_PROPERTY(int mentorIndex READ mentorIndex NOTIFY choiceChanged)
    Q_PROPERTY(int menteeIndex READ menteeIndex NOTIFY choiceChanged)
    Q_PROPERTY(bool canMatch READ canMatch NOTIFY choiceChanged)

public:
    explicit CohortDetailScreenState(QObject *parent = nullptr);

    QString orgId() const { return m_orgId; }
    void setOrgId(const QString &id);
    QString cohortId() const { return m_cohortId; }
    void setCohortId(const QString &id);
    QString backPath() const { return Paths::organisation(m_orgId); }
    QQmlComponent *importSheet() const { return m_importSheet; }
    void setImportSheet(QQmlComponent *component);
    AsyncViewState *view() const { return m_view; }
    ActionRunner *actions() const { return m_actions; }
    QString error() const { return m_actions->errorText(); }

    // The loaded programme; nullptr before the first answer.
    const CohortBundle *loaded() const { return m_view->loaded<CohortBundle>(); }
    QString name() const;
    QString description() const;
    QString mentorsText() const;
    QString menteesText() const;
    QString matchedText() const;
    QString completionText() const;
    QString noSessionsTitle() const;
    QString noSessionsMessage() const;
    CohortMatchModel *matches() const { return m_matches; }
    int matchCount() const { return m_matches->rowCount(); }
    CohortRosterModel *roster() const { return m_roster; }
    int memberCount() const { return m_roster->rowCount(); }

    QString memberEmail() const { return m_memberEmail; }
    void setMemberEmail(const QString &text);
    QString memberEmailError() const { return m_memberEmailError; }
    QString memberRole() const;
    void setMemberRole(const QString &role);

    bool showMatchPanel() const;
    MemberChoiceModel *mentorChoices() const { return m_mentorChoices; }
    MemberChoiceModel *menteeChoices() const { return m_menteeChoices; }
    QString chosenMentorId() const;
    QString chosenMenteeId() const;
    // The chosen member's row; -1 while none is chosen or the member is not listed.
    int mentorIndex() const { return m_mentorChoices->rowOf(m_mentorId); }
    int menteeIndex() const { return m_menteeChoices->rowOf(m_menteeId); }
    bool canMatch() const;
    Q_INVOKABLE void chooseMentor(const QString &memberId);
    Q_INVOKABLE void chooseMentee(const QString &memberId);

    Q_INVOKABLE void openEvidence(const QString &profileId);

    // Checks the e-mail, adds the account in the chosen role, clears the e-mail and reloads.
    Q_INVOKABLE void addMember();
    QCoro::Task<> doAddMember();
    // Matches the chosen pair; the mentee choice is cleared, the mentor stays chosen.
    Q_INVOKABLE void createMatch();
    QCoro::Task<> doCreateMatch();
    Q_INVOKABLE void removeMatch(const QString &assignmentId);
    QCoro::Task<> doRemoveMatch(QString assignmentId);
    // Asks first.
    Q_INVOKABLE void removeMember(const QString &memberId);
    QCoro::Task<> doRemoveMember(QString memberId);
    // Opens the import sheet; a finished import reloads the page.
    Q_INVOKABLE void importCsv();
    QCoro::Task<> doImportCsv();

Q_SIGNALS:
    void idsChanged();
    void importSheetChanged();
    void errorChanged();
    void summaryChanged();
    void listsChanged();
    void memberEmailChanged();
    void memberEmailErrorChanged();
    void memberRoleChanged();
    void choiceChanged();

private:
    void refresh(const CohortBundle &bundle);

    QString m_orgId;
    QString m_cohortId;
    QPointer<QQmlComponent> m_importSheet;
    AsyncViewState *m_view;
    ActionRunner *m_actions;
    CohortMatchModel *m_matches;
    CohortRosterModel *m_roster;
    MemberChoiceModel *m_mentorChoices;
    MemberChoiceModel *m_menteeChoices;
    QString m_memberEmail;
    QString m_memberEmailError;
    CohortRole m_memberRole = CohortRole::mentee;
    QString m_mentorId;
    QString m_menteeId;
};
