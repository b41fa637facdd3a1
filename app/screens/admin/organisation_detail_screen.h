// The state behind one organisation's page: its overview (counts, programmes, admins), where
// back leads, granting organisation-admin rights (platform administrators only) and the
// "New programme" sheet.
#pragma once

#include "models_programme.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"
#include "screen_state/record_model.h"
#include "screens/admin/org_admin_model.h"
#include "screens/admin/programme_card_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QString>
#include <QtQml/qqmlregistration.h>

class OrganisationDetailScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString orgId READ orgId WRITE setOrgId NOTIFY orgIdChanged)
    // The "New programme" form, built inside the sheet.
    Q_PROPERTY(QQmlComponent *programmeSheet READ programmeSheet WRITE setProgrammeSheet NOTIFY
            programmeSheetChanged)
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)
    // Empty when this organisation is the user's home.
    Q_PROPERTY(QString backPath READ backPath NOTIFY whoChanged)
    // The admin form is for platform administrators only.
    Q_PROPERTY(bool canGrant READ canGrant NOTIFY whoChanged)

    // The header and the figures.
    Q_PROPERTY(QString name READ name NOTIFY headerChanged)
    Q_PROPERTY(QString contactEmail READ contactEmail NOTIFY headerChanged)
    Q_PROPERTY(QString slug READ slug NOTIFY headerChanged)
    Q_PROPERTY(int mentorCount READ mentorCount NOTIFY countsChanged)
    Q_PROPERTY(int menteeCount READ menteeCount NOTIFY countsChanged)
    Q_PROPERTY(int totalSessions READ totalSessions NOTIFY countsChanged)
    Q_PROPERTY(int completedSessions READ completedSessions NOTIFY countsChanged)
    // The programme cards and the admins' list.
    Q_PROPERTY(ProgrammeCardModel *programmes READ programmes CONSTANT)
    Q_PROPERTY(int programmeCount READ programmeCount NOTIFY listsChanged)
    Q_PROPERTY(OrgAdminModel *admins READ admins CONSTANT)
    Q_PROPERTY(bool hasAdmins READ hasAdmins NOTIFY listsChanged)

    Q_PROPERTY(QString adminEmail READ adminEmail WRITE setAdminEmail NOTIFY adminEmailChanged)
    Q_PROPERTY(QString adminEmailError READ adminEmailError NOTIFY adminEmailErrorChanged)
    // The refusal of the last grant; empty while there is none.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit OrganisationDetailScreenState(QObject *parent = nullptr);

    QString orgId() const { return m_orgId; }
    void setOrgId(const QString &id);
    QQmlComponent *programmeSheet() const { return m_programmeSheet; }
    void setProgrammeSheet(QQmlComponent *component);
    AsyncViewState *view() const { return m_view; }
    ActionRunner *actions() const { return m_actions; }
    QString backPath() const;
    bool canGrant() const;

    // The loaded overview; nullptr before the first answer.
    const OrgOverview *loaded() const { return m_view->loaded<OrgOverview>(); }
    QString name() const;
    QString contactEmail() const;
    QString slug() const;
    int mentorCount() const;
    int menteeCount() const;
    int totalSessions() const;
    int completedSessions() const;
    ProgrammeCardModel *programmes() const { return m_programmes; }
    int programmeCount() const { return m_programmes->rowCount(); }
    OrgAdminModel *admins() const { return m_admins; }
    bool hasAdmins() const { return !m_admins->isEmpty(); }

    QString adminEmail() const { return m_adminEmail; }
    void setAdminEmail(const QString &text);
    QString adminEmailError() const { return m_adminEmailError; }
    QString error() const { return m_actions->errorText(); }

    Q_INVOKABLE void grant();
    QCoro::Task<> doGrant();
    Q_INVOKABLE void newProgramme();
    QCoro::Task<> doNewProgramme();
    Q_INVOKABLE void openProgramme(const QString &cohortId);

Q_SIGNALS:
    void orgIdChanged();
    void programmeSheetChanged();
    void whoChanged();
    void headerChanged();
    void countsChanged();
    void listsChanged();
    void adminEmailChanged();
    void adminEmailErrorChanged();
    void errorChanged();

private:
    void refresh(const OrgOverview &overview);

    QString m_orgId;
    QPointer<QQmlComponent> m_programmeSheet;
    AsyncViewState *m_view;
    ActionRunner *m_actions;
    ProgrammeCardModel *m_programmes;
    OrgAdminModel *m_admins;
    QString m_adminEmail;
    QString m_adminEmailError;
};
