// The reset-password page's state: whether a password-recovery session is held (the form, or
// the expired-link view), the new password and its confirmation with their messages, the
// password visibility shared by both fields, and the running save and its failure text.
#pragma once

#include "components/password_visibility.h"
#include "screen_state/action_runner.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ResetPasswordScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Read from the repository afresh on every call; announced again whenever the signed-in
    // user changes and after a failed save (a refused save often means the link went stale).
    Q_PROPERTY(bool hasRecoverySession READ hasRecoverySession NOTIFY recoverySessionChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(
        QString confirmation READ confirmation WRITE setConfirmation NOTIFY confirmationChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString confirmationError READ confirmationError NOTIFY fieldErrorsChanged)
    // Whether the password fields are drawn as dots, and the button that flips it.
    Q_PROPERTY(PasswordVisibility *passwords READ passwords CONSTANT)
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    explicit ResetPasswordScreenState(QObject *parent = nullptr);

    bool hasRecoverySession() const;
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    QString confirmation() const { return m_confirmation; }
    void setConfirmation(const QString &confirmation);
    QString passwordError() const { return m_passwordError; }
    QString confirmationError() const { return m_confirmationError; }
    PasswordVisibility *passwords() const { return m_passwords; }
    ActionRunner *actions() const { return m_actions; }
    QString errorText() const { return m_actions->errorText(); }

    // Checks both fields and stops on a message; otherwise saves the password exactly as
    // typed, then goes to "/admin" for an administrator and "/home" for anyone else. A
    // failure stands in errorText and the recovery session is read again. Ignored while busy.
    Q_INVOKABLE void save();
    QCoro::Task<> doSave();
    Q_INVOKABLE void forgotPassword();
    Q_INVOKABLE void backToSignIn();

    bool validate();

Q_SIGNALS:
    void recoverySessionChanged();
    void passwordChanged();
    void confirmationChanged();
    void fieldErrorsChanged();
    void errorTextChanged();

private:
    QString m_password;
    QString m_confirmation;
    QString m_passwordError;
    QString m_confirmationError;
    PasswordVisibility *m_passwords;
    ActionRunner *m_actions;
};
