// The privacy consent page's state: the agreement box, the recording of the consent and its
// failure text, and the way out by signing out.
#pragma once

#include "screen_state/action_runner.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ConsentScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The agreement box is ticked.
    Q_PROPERTY(bool agreed READ agreed WRITE setAgreed NOTIFY agreedChanged)
    // Busy while the consent is recorded or the user signs out; the page's controls wait.
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)
    // True while the consent is recorded: the accept button shows it is working.
    Q_PROPERTY(bool accepting READ accepting NOTIFY acceptingChanged)
    // The failure of the last attempt; empty while there is none.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // "Accept and continue" and the banner's "Try again" both act only while the box is
    // ticked and nothing is running.
    Q_PROPERTY(bool canAccept READ canAccept NOTIFY canAcceptChanged)

public:
    explicit ConsentScreenState(QObject *parent = nullptr);

    bool agreed() const { return m_agreed; }
    void setAgreed(bool agreed);
    ActionRunner *actions() const { return m_actions; }
    bool accepting() const { return m_actions->busy() && !m_signingOut; }
    QString errorText() const { return m_actions->errorText(); }
    bool canAccept() const { return m_agreed && !m_actions->busy(); }

    // Records the consent, then goes to "/admin" for an administrator and "/home" for anyone
    // else; a failure stands in errorText. Does nothing unless canAccept.
    // Signs out and goes to "/login"; when signing out fails nothing changes and nothing is
    // said. Ignored while busy.
    Q_INVOKABLE void accept();
    QCoro::Task<> doAccept();
    Q_INVOKABLE void signOut();
    QCoro::Task<> doSignOut();

Q_SIGNALS:
    void agreedChanged();
    void acceptingChanged();
    void errorTextChanged();
    void canAcceptChanged();

private:
    bool m_agreed = false;
    bool m_signingOut = false;
    ActionRunner *m_actions;
};
