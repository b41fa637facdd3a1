// The signed-in user as the router, the shell and the screens see it: who, where home is,
// which organisations that user manages, and the registration hold.
#pragma once

#include "models_core.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class TandrelRepository;

class AuthState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AuthState is made once by the application and reached through AppScope.")
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString homePath READ homePath NOTIFY changed)
    Q_PROPERTY(bool managesOrganisations READ managesOrganisations NOTIFY changed)
    // Why the last session ended, when the backend ended it on its own; empty otherwise.
    Q_PROPERTY(QString sessionEndedText READ sessionEndedText NOTIFY sessionEndedTextChanged)

public:
    // Listens to the repository's authChanges until dispose(); a user who is already signed in
    // is applied once at once, since the sign-ins of the start-up happened before this existed.
    // The repository must outlive this object.
    explicit AuthState(TandrelRepository *repository, QObject *parent = nullptr);
    ~AuthState() override;

    TandrelRepository *repository() const { return m_repository; }

    // The repository's current user, read afresh on every call.
    std::optional<Profile> user() const;
    bool signedIn() const { return user().has_value(); }
    QString homePath() const;
    // True for a signed-in user who is not an administrator and whose own organisation
    // look-up answered with at least one organisation.
    bool managesOrganisations() const;
    // The repository's sessionEndedText, read afresh on every call.
    QString sessionEndedText() const;

    // The registration hold: while set, the guard leaves a signed-in, consented user on
    // "/register". Setting it notifies nobody: the next change of user re-runs the guard.
    bool registering() const { return m_registering; }
    void setRegistering(bool registering) { m_registering = registering; }

    // The organisations held for loadedForUserId(), in the order the look-up gave them.
    QStringList organisationIds() const { return m_organisationIds; }
    std::optional<QString> loadedForUserId() const { return m_loadedForUserId; }

    // Stops listening; answers that arrive later are dropped and nothing is notified again.
    void dispose();
    bool isDisposed() const { return m_disposed; }

Q_SIGNALS:
    // A change of user passed through: the router re-runs its guard, the shell rebuilds. For a
    // user who is not an administrator it comes only once that user's organisations answered.
    void changed();
    void sessionEndedTextChanged();

private:
    // Started for every authentication event and not awaited; several may be in flight.
    QCoro::Task<> followUser(std::optional<Profile> profile);
    void notify();

    TandrelRepository *m_repository;
    QMetaObject::Connection m_sub;
    QMetaObject::Connection m_endedSub;
    bool m_disposed = false;
    bool m_registering = false;
    std::optional<QString> m_loadedForUserId;
    QStringList m_organisationIds;
};
