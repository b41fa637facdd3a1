// The privacy consent page's state: the agreement box, the recording of the consent and its
// failure text, and the way out by signing out.
#pragma once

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
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The failure of the last attempt; empty while there is none.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // "Accept and continue" and the banner's "Try again" both act only while the box is
    // ticked and nothing is running.
    Q_PROPERTY(bool canAccept READ canAccept NOTIFY canAcceptChanged)

public:
    explicit ConsentScreenState(QObject *parent = nullptr);

    bool agreed() const { return m_agreed; }
    void setAgreed(bool agreed);
    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }
    bool canAccept() const { return m_agreed && !m_busy; }

    // Records the consent, then goes to "/admin" for an administrator and "/home" for anyone
    // else; a failure stands in errorText. Does nothing unless canAccept.
    // Signs out and goes to "/login"; when signing out fails nothing changes.
#ifdef Q_MOC_RUN
    Q_INVOKABLE void accept();
    Q_INVOKABLE void signOut();
#else
    QCoro::Task<> accept();
    QCoro::Task<> signOut();
#endif

Q_SIGNALS:
    void agreedChanged();
    void busyChanged();
    void errorTextChanged();
    void canAcceptChanged();

private:
    void setBusy(bool busy);

    bool m_agreed = false;
    bool m_busy = false;
    QString m_errorText;
};
