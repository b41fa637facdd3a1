// The state behind one account's page for administrators: the account and its audit history
// loaded together, suspending or reactivating it after a confirmation, the rejection banner,
// the details by role, the interest areas and the link to a mentee's progress.
#pragma once

#include "features/domain_model.h"
#include "features/session_item.h"
#include "models_programme.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"
#include "screens/admin/audit_entry_model.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the page loads: the account and the audit entries about it, newest first.
struct AdminUserData
{
    UserAdminView user;
    QList<AuditLogEntry> audit;
};

class AdminUserDetailScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY userIdChanged)
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)

    // The header card.
    Q_PROPERTY(PersonItem person READ person NOTIFY headerChanged)
    Q_PROPERTY(QString name READ name NOTIFY headerChanged)
    // The e-mail address, or empty when it is not known.
    Q_PROPERTY(QString email READ email NOTIFY headerChanged)
    Q_PROPERTY(QString roleLabel READ roleLabel NOTIFY headerChanged)
    // The review status by its declared name ("pending", "suspended", ...).
    Q_PROPERTY(QString status READ statusName NOTIFY headerChanged)
    // An administrator's account has no status action.
    Q_PROPERTY(bool hasStatusAction READ hasStatusAction NOTIFY headerChanged)
    // True for a suspended account: the action reactivates it.
    Q_PROPERTY(bool suspended READ suspended NOTIFY headerChanged)
    Q_PROPERTY(QString statusActionLabel READ statusActionLabel NOTIFY headerChanged)
    // "Reason: <rejection reason>", or empty when no rejection banner is shown.
    Q_PROPERTY(QString rejectionMessage READ rejectionMessage NOTIFY headerChanged)
    Q_PROPERTY(bool showProgress READ showProgress NOTIFY headerChanged)

    // The details card: which rows stand, and their values ("Not provided" for none).
    Q_PROPERTY(bool isMentor READ isMentor NOTIFY detailsChanged)
    Q_PROPERTY(bool isMentee READ isMentee NOTIFY detailsChanged)
    Q_PROPERTY(QString sessionsText READ sessionsText NOTIFY detailsChanged)
    // Empty when the creation time is not known.
    Q_PROPERTY(QString joinedText READ joinedText NOTIFY detailsChanged)
    Q_PROPERTY(QString provinceText READ provinceText NOTIFY detailsChanged)
    Q_PROPERTY(QString institutionText READ institutionText NOTIFY detailsChanged)
    Q_PROPERTY(QString companyText READ companyText NOTIFY detailsChanged)
    Q_PROPERTY(QString jobTitleText READ jobTitleText NOTIFY detailsChanged)
    Q_PROPERTY(QString experienceText READ experienceText NOTIFY detailsChanged)
    Q_PROPERTY(QString linkedinText READ linkedinText NOTIFY detailsChanged)
    Q_PROPERTY(QString bioText READ bioText NOTIFY detailsChanged)

    // The interest areas: "Expertise" for a mentor, "Interests" for a mentee, none for an
    // administrator.
    Q_PROPERTY(QString interestsTitle READ interestsTitle NOTIFY detailsChanged)
    Q_PROPERTY(DomainModel *domains READ domains CONSTANT)
    Q_PROPERTY(int domainCount READ domainCount NOTIFY detailsChanged)

    // The audit timeline, in the order loaded.
    Q_PROPERTY(AuditEntryModel *audit READ audit CONSTANT)
    Q_PROPERTY(int auditCount READ auditCount NOTIFY auditChanged)

public:
    explicit AdminUserDetailScreenState(QObject *parent = nullptr);

    QString userId() const { return m_userId; }
    void setUserId(const QString &id);
    AsyncViewState *view() const { return m_view; }
    ActionRunner *actions() const { return m_actions; }

    // The loaded account; nullptr before the first answer.
    const UserAdminView *loaded() const;

    PersonItem person() const;
    QString name() const;
    QString email() const;
    QString roleLabel() const;
    QString statusName() const;
    bool hasStatusAction() const;
    bool suspended() const;
    QString statusActionLabel() const;
    QString rejectionMessage() const;
    bool showProgress() const;
    bool isMentor() const;
    bool isMentee() const;
    QString sessionsText() const;
    QString joinedText() const;
    QString provinceText() const;
    QString institutionText() const;
    QString companyText() const;
    QString jobTitleText() const;
    QString experienceText() const;
    QString linkedinText() const;
    QString bioText() const;
    QString interestsTitle() const;
    DomainModel *domains() const { return m_domains; }
    int domainCount() const { return m_domains->rowCount(); }
    AuditEntryModel *audit() const { return m_audit; }
    int auditCount() const { return m_audit->rowCount(); }

    // Suspends an account that is not suspended, reactivates a suspended one, each after
    // its confirmation; says so and reloads both reads, or shows the failure's text.
    Q_INVOKABLE void toggleStatus();
    QCoro::Task<> doToggleStatus();
    // Pushes a mentee's progress page.
    Q_INVOKABLE void viewProgress();

Q_SIGNALS:
    void userIdChanged();
    void headerChanged();
    void detailsChanged();
    void auditChanged();

private:
    void refill(const AdminUserData &data);
    void fillAudit(const QList<AuditLogEntry> &entries);

    QString m_userId;
    AsyncViewState *m_view;
    ActionRunner *m_actions;
    DomainModel *m_domains;
    AuditEntryModel *m_audit;
};
