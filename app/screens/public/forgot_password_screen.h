// The forgotten-password page's state: the address, its message, the running request and its
// failure text, and the confirmation that names the address once a link was asked for.
#pragma once

#include "screen_state/action_runner.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ForgotPasswordScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    // The message under the field from the last press of "Send reset link"; empty when it passed.
    Q_PROPERTY(QString emailError READ emailError NOTIFY emailErrorChanged)
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // The trimmed address of the last request that went through; while set, the confirmation
    // stands in place of the form.
    Q_PROPERTY(QString sentTo READ sentTo NOTIFY sentToChanged)
    Q_PROPERTY(bool sent READ sent NOTIFY sentToChanged)
    Q_PROPERTY(QString confirmationText READ confirmationText NOTIFY sentToChanged)

public:
    explicit ForgotPasswordScreenState(QObject *parent = nullptr);

    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString emailError() const { return m_emailError; }
    ActionRunner *actions() const { return m_actions; }
    QString errorText() const { return m_actions->errorText(); }
    QString sentTo() const { return m_sentTo; }
    bool sent() const { return !m_sentTo.isEmpty(); }
    QString confirmationText() const;

    // Checks the address and stops on its message; otherwise asks for the link with the
    // address trimmed. The confirmation is the same whether or not an account exists: the
    // backend's answer does not tell. A failure stands in errorText. Ignored while busy.
    Q_INVOKABLE void send();
    QCoro::Task<> doSend();
    // Back to the form, the address still in its field.
    Q_INVOKABLE void useDifferentEmail();
    Q_INVOKABLE void backToSignIn();

    bool validate();

Q_SIGNALS:
    void emailChanged();
    void emailErrorChanged();
    void errorTextChanged();
    void sentToChanged();

private:
    QString m_email;
    QString m_emailError;
    QString m_sentTo;
    ActionRunner *m_actions;
};
