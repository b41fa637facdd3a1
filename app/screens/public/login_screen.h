// The sign-in page's state: the two fields, their messages, the password visibility, the
// running sign-in and its failure text, and the page's two links.
#pragma once

#include "components/password_visibility.h"
#include "screen_state/action_runner.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AuthState;

class LoginScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    // The messages under the fields from the last press of "Sign in"; empty when it passed.
    Q_PROPERTY(QString emailError READ emailError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY fieldErrorsChanged)
    // Whether the password fields are drawn as dots, and the button that flips it.
    Q_PROPERTY(PasswordVisibility *passwords READ passwords CONSTANT)
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)
    // The failure of the last attempt; before the first one, why the last session ended when
    // the backend ended it ("Your session has expired. Please sign in again."); else empty.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    explicit LoginScreenState(QObject *parent = nullptr);

    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    QString emailError() const { return m_emailError; }
    QString passwordError() const { return m_passwordError; }
    PasswordVisibility *passwords() const { return m_passwords; }
    ActionRunner *actions() const { return m_actions; }
    QString errorText() const;

    // Checks both fields and stops while either has a message. Otherwise signs in with the
    // address trimmed and the password as typed; a failure stands in errorText and ends the
    // busy state. A success keeps the page busy until it goes: the router moves the signed-in
    // user on. Ignored while busy.
    Q_INVOKABLE void signIn();
    QCoro::Task<> doSignIn();
    Q_INVOKABLE void forgotPassword();
    Q_INVOKABLE void createAccount();

    // True when both fields pass; puts their messages (or none) under them.
    bool validate();

Q_SIGNALS:
    void emailChanged();
    void passwordChanged();
    void fieldErrorsChanged();
    void errorTextChanged();

private:
    QString m_email;
    QString m_password;
    QString m_emailError;
    QString m_passwordError;
    PasswordVisibility *m_passwords;
    ActionRunner *m_actions;
    QPointer<AuthState> m_auth;
    bool m_attempted = false;
};
