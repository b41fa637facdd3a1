// The state behind one session's read-only page for administrators: the session and its whole
// chat loaded together, the facts, decline reason, note and record, the transcript with each
// sender named, and the two participants leading to their accounts. It changes nothing,
// marks nothing read and follows no new messages.
#pragma once

#include "features/message_model.h"
#include "features/session_item.h"
#include "models_core.h"
#include "screen_state/async_view.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What the page loads: the session and its messages, oldest first.
struct AdminSessionData
{
    SessionView session;
    QList<Message> messages;
};

class AdminSessionDetailScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sessionId READ sessionId WRITE setSessionId NOTIFY sessionIdChanged)
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    // A load refused by a rule (an unknown session): the "Session not found" view with the
    // refusal's own text, rather than the error view with "Retry".
    Q_PROPERTY(bool notFound READ notFound NOTIFY notFoundChanged)

    // The facts card.
    Q_PROPERTY(QString status READ statusName NOTIFY factsChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY factsChanged)
    // Both empty without a scheduled start.
    Q_PROPERTY(QString dateLine READ dateLine NOTIFY factsChanged)
    Q_PROPERTY(QString timeLine READ timeLine NOTIFY factsChanged)
    Q_PROPERTY(QString callRoomText READ callRoomText NOTIFY factsChanged)
    // Empty when the creation time is not known.
    Q_PROPERTY(QString requestedText READ requestedText NOTIFY factsChanged)
    // "Reason: <decline reason>", or empty without a reason.
    Q_PROPERTY(QString declinedMessage READ declinedMessage NOTIFY factsChanged)
    Q_PROPERTY(QString noteText READ noteText NOTIFY factsChanged)
    Q_PROPERTY(bool hasNote READ hasNote NOTIFY factsChanged)

    // The session record of a completed session.
    Q_PROPERTY(bool showRecord READ showRecord NOTIFY recordChanged)
    Q_PROPERTY(QVariant cohortId READ cohortId NOTIFY recordChanged)
    Q_PROPERTY(QString mentorFirstName READ mentorFirstName NOTIFY recordChanged)
    Q_PROPERTY(QString menteeFirstName READ menteeFirstName NOTIFY recordChanged)

    // The transcript: the mentor's messages on the own side, every bubble named.
    Q_PROPERTY(MessageModel *messages READ messages CONSTANT)
    Q_PROPERTY(int messageCount READ messageCount NOTIFY chatChanged)
    // "<n> messages, read only".
    Q_PROPERTY(QString chatSubtitle READ chatSubtitle NOTIFY chatChanged)

    // The participants panel.
    Q_PROPERTY(PersonItem mentor READ mentor NOTIFY participantsChanged)
    Q_PROPERTY(PersonItem mentee READ mentee NOTIFY participantsChanged)
    Q_PROPERTY(QString mentorLine READ mentorLine NOTIFY participantsChanged)
    Q_PROPERTY(QString menteeLine READ menteeLine NOTIFY participantsChanged)

public:
    explicit AdminSessionDetailScreenState(QObject *parent = nullptr);

    QString sessionId() const { return m_sessionId; }
    void setSessionId(const QString &id);
    AsyncViewState *view() const { return m_view; }
    bool notFound() const;

    // The loaded session; nullptr before the first answer.
    const SessionView *loaded() const;

    QString statusName() const;
    QString headline() const;
    QString dateLine() const;
    QString timeLine() const;
    QString callRoomText() const;
    QString requestedText() const;
    QString declinedMessage() const;
    QString noteText() const;
    bool hasNote() const;
    bool showRecord() const;
    QVariant cohortId() const;
    QString mentorFirstName() const;
    QString menteeFirstName() const;
    MessageModel *messages() const { return m_messages; }
    int messageCount() const { return int(m_messages->messages().size()); }
    QString chatSubtitle() const;
    PersonItem mentor() const;
    PersonItem mentee() const;
    QString mentorLine() const;
    QString menteeLine() const;

    // The name on a bubble: the mentor's for the mentor's id, the mentee's for anyone else.
    Q_INVOKABLE QString senderName(const QString &userId) const;

    // A participant card pushes that person's account page.
    Q_INVOKABLE void openPerson(const QString &personId);
    // The "Session not found" view's way back, in place of this page.
    Q_INVOKABLE void allSessions();

Q_SIGNALS:
    void sessionIdChanged();
    void notFoundChanged();
    void factsChanged();
    void recordChanged();
    void chatChanged();
    void participantsChanged();

private:
    void refill(const AdminSessionData &data);

    QString m_sessionId;
    AsyncViewState *m_view;
    MessageModel *m_messages;
};
