// The queue of mentor applications awaiting review: each applicant's facts, approval after a
// confirmation, rejection with a reason the applicant reads, and their LinkedIn profile.
// Reviews of different applicants may run at once, each with its own busy mark and message.
#pragma once

#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"
#include "screens/admin/user_admin_model.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AdminPendingScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    // The applications, oldest first, each with its own busy flag.
    Q_PROPERTY(UserAdminModel *applications READ applications CONSTANT)
    // "<n> applications waiting, oldest first."
    Q_PROPERTY(QString countText READ countText NOTIFY countChanged)

public:
    explicit AdminPendingScreenState(QObject *parent = nullptr);

    AsyncViewState *view() const { return m_view; }
    UserAdminModel *applications() const { return m_applications; }
    QString countText() const;
    // Whether a review of that applicant is under way.
    bool isBusy(const QString &userId) const { return m_applications->isBusy(userId); }

    // Ask, then review: the card is busy until the change and the reload after it are done;
    // the success or the failure is said in a short message. Ignored while that card is busy.
    Q_INVOKABLE void approve(const QString &userId);
    QCoro::Task<> doApprove(QString userId);
    Q_INVOKABLE void reject(const QString &userId);
    QCoro::Task<> doReject(QString userId);
    // Opens the applicant's LinkedIn address when it is a web link; nothing otherwise.
    Q_INVOKABLE void openLinkedin(const QString &userId);

Q_SIGNALS:
    void countChanged();

private:
    // Runs one review with a runner of its own, so that reviews of other cards stay free.
    QCoro::Task<> review(QString userId, ActionRunner::Action action, QString success);

    AsyncViewState *m_view;
    UserAdminModel *m_applications;
};
