// The state behind one session's page: its load, what the signed-in participant reads of it,
// the decision, cancel and completion actions, and the links to the session's chat, feedback
// and the other person's profile.
#pragma once

#include "core/viewer.h"
#include "features/session_item.h"
#include "models_core.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

class SessionDetailScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sessionId READ sessionId WRITE setSessionId NOTIFY sessionIdChanged)
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)

    // Busy while an action and the reload after it run; every action control is disabled.

    // The loaded session, for the join button, and the other participant.
    Q_PROPERTY(SessionItem session READ session NOTIFY sessionChanged)
    Q_PROPERTY(PersonItem counterpart READ counterpartItem NOTIFY sessionChanged)
    // The join button belongs beside a confirmed or running session with a start.
    Q_PROPERTY(bool showJoin READ showJoin NOTIFY sessionChanged)
    // The status by its declared name ("pending", "inProgress", ...).
    Q_PROPERTY(QString status READ statusName NOTIFY sessionChanged)
    Q_PROPERTY(bool viewerIsMentor READ viewerIsMentor NOTIFY sessionChanged)

    // The summary card.
    Q_PROPERTY(QString headline READ headline NOTIFY summaryChanged)
    // Both empty without a scheduled start.
    Q_PROPERTY(QString dateLine READ dateLine NOTIFY summaryChanged)
    Q_PROPERTY(QString timeLine READ timeLine NOTIFY summaryChanged)
    Q_PROPERTY(bool canComplete READ canComplete NOTIFY summaryChanged)

    // The mentor's decision on a pending request, and a decline's reason.
    Q_PROPERTY(bool needsDecision READ needsDecision NOTIFY summaryChanged)
    // Empty when no decline banner is shown.
    Q_PROPERTY(QString declinedTitle READ declinedTitle NOTIFY summaryChanged)
    Q_PROPERTY(QString declinedMessage READ declinedMessage NOTIFY summaryChanged)

    // The request note, or the sentence that stands for a missing one.
    Q_PROPERTY(QString noteText READ noteText NOTIFY summaryChanged)
    Q_PROPERTY(bool hasNote READ hasNote NOTIFY summaryChanged)

    // The chat entry: open (a card leading to the chat) or locked with a sentence; a chat that
    // closed with the session stays readable from the locked card.
    Q_PROPERTY(bool chatOpen READ chatOpen NOTIFY chatChanged)
    Q_PROPERTY(bool chatReadable READ chatReadable NOTIFY chatChanged)
    Q_PROPERTY(QString chatTitle READ chatTitle NOTIFY chatChanged)
    Q_PROPERTY(QString chatLine READ chatLine NOTIFY chatChanged)
    Q_PROPERTY(QString chatLabel READ chatLabel NOTIFY chatChanged)
    // "<n> unread", or empty when nothing is unread.
    Q_PROPERTY(QString unreadText READ unreadText NOTIFY chatChanged)
    Q_PROPERTY(QString chatLockedText READ chatLockedText NOTIFY chatChanged)

    // The session record and feedback sections of a completed session.
    Q_PROPERTY(bool showRecord READ showRecord NOTIFY recordChanged)
    Q_PROPERTY(QString logViewer READ logViewer NOTIFY recordChanged)
    Q_PROPERTY(QVariant cohortId READ cohortId NOTIFY recordChanged)
    Q_PROPERTY(QString mentorFirstName READ mentorFirstName NOTIFY recordChanged)
    Q_PROPERTY(QString menteeFirstName READ menteeFirstName NOTIFY recordChanged)
    Q_PROPERTY(bool hasFeedback READ hasFeedback NOTIFY recordChanged)
    Q_PROPERTY(int feedbackRating READ feedbackRating NOTIFY recordChanged)
    Q_PROPERTY(QString feedbackComment READ feedbackComment NOTIFY recordChanged)

    // The withdraw or cancel button.
    Q_PROPERTY(bool canCancel READ canCancel NOTIFY sideChanged)
    Q_PROPERTY(QString cancelLabel READ cancelLabel NOTIFY sideChanged)

    // The side column.
    Q_PROPERTY(QString personTitle READ personTitle NOTIFY sideChanged)
    Q_PROPERTY(QString counterpartLine READ counterpartLine NOTIFY sideChanged)
    Q_PROPERTY(bool canViewProfile READ canViewProfile NOTIFY sideChanged)
    // Empty when the creation time is not known.
    Q_PROPERTY(QString requestedText READ requestedText NOTIFY sideChanged)
    Q_PROPERTY(QString callRoomText READ callRoomText NOTIFY sideChanged)

public:
    explicit SessionDetailScreenState(QObject *parent = nullptr);

    QString sessionId() const { return m_sessionId; }
    void setSessionId(const QString &id);
    AsyncViewState *view() const { return m_view; }
    ActionRunner *actions() const { return m_actions; }

    // The loaded session view; none before the first answer.
    std::optional<SessionView> loaded() const;

    SessionItem session() const;
    PersonItem counterpartItem() const { return PersonItem(counterpart()); }
    bool showJoin() const;
    QString statusName() const;
    bool viewerIsMentor() const;
    QString headline() const;
    QString dateLine() const;
    QString timeLine() const;
    bool canComplete() const;
    bool needsDecision() const;
    QString declinedTitle() const;
    QString declinedMessage() const;
    QString noteText() const;
    bool hasNote() const;
    bool chatOpen() const;
    bool chatReadable() const;
    QString chatTitle() const;
    QString chatLine() const;
    QString chatLabel() const;
    QString unreadText() const;
    QString chatLockedText() const;
    bool showRecord() const;
    QString logViewer() const;
    QVariant cohortId() const;
    QString mentorFirstName() const;
    QString menteeFirstName() const;
    bool hasFeedback() const;
    int feedbackRating() const;
    QString feedbackComment() const;
    bool canCancel() const;
    QString cancelLabel() const;
    QString personTitle() const;
    QString counterpartLine() const;
    bool canViewProfile() const;
    QString requestedText() const;
    QString callRoomText() const;

    // Each asks what it must, runs the change, says so and reloads; a failure is shown as a
    // message and nothing reloads. Ignored while another action runs. Complete when done.
    Q_INVOKABLE void approve();
    QCoro::Task<> doApprove();
    Q_INVOKABLE void decline();
    QCoro::Task<> doDecline();
    Q_INVOKABLE void cancel();
    QCoro::Task<> doCancel();
    Q_INVOKABLE void endSession();
    QCoro::Task<> doEndSession();

    // Push the chat or feedback page; the session reloads once that page has been closed.
    Q_INVOKABLE void openChat();
    Q_INVOKABLE void openFeedback();
    // Pushes the mentor's profile (mentees only).
    Q_INVOKABLE void viewProfile();

Q_SIGNALS:
    void sessionIdChanged();
    // Each group follows the load and who is signed in.
    void sessionChanged();
    // The summary card, the decision and the request note.
    void summaryChanged();
    void chatChanged();
    void recordChanged();
    // The cancel button and the side column.
    void sideChanged();

private:
    void emitGroups();
    Viewer viewer() const;
    PersonSummary counterpart() const;
    // Withdrawing: the mentee's own request that is still pending.
    bool withdrawing() const;

    QString m_sessionId;
    AsyncViewState *m_view;
    ActionRunner *m_actions;
};
