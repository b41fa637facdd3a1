// The call page's state: checks whether the session's call may be joined now, joins it and
// builds the meeting address, says why there is no call otherwise, runs the call clock, and
// the page's actions (open the meeting, chat, complete the session, leave).
#pragma once

#include "features/session_item.h"
#include "instant.h"
#include "models_availability.h"
#include "models_core.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What the page loads: the session always, its join window unless it has no call room, and
// the credentials with the meeting address once joining succeeded.
struct CallData
{
    SessionView view;
    std::optional<JoinInfo> join;
    std::optional<CallCredentials> credentials;
    // None when the credentials carry no token or a meeting domain that is not a bare host.
    std::optional<QUrl> meetingUri;
};

class CallScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sessionId READ sessionId WRITE setSessionId NOTIFY sessionIdChanged)
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)

    // What the loaded data shows: "notOpen", "stage" or "failed" (empty before any data).
    Q_PROPERTY(QString shown READ shown NOTIFY dataChanged)

    // The view for a call that cannot be joined now.
    Q_PROPERTY(QString notOpenIcon READ notOpenIcon NOTIFY dataChanged)
    Q_PROPERTY(QString notOpenTitle READ notOpenTitle NOTIFY dataChanged)
    Q_PROPERTY(QString notOpenMessage READ notOpenMessage NOTIFY dataChanged)
    Q_PROPERTY(bool canCheckAgain READ canCheckAgain NOTIFY dataChanged)
    // The sentence of the failed set-up.
    Q_PROPERTY(QString failedText READ failedText CONSTANT)

    // The call stage.
    Q_PROPERTY(QString stageLabel READ stageLabel NOTIFY dataChanged)
    Q_PROPERTY(QString clockText READ clockText NOTIFY clockChanged)
    Q_PROPERTY(QString clockLabel READ clockLabel NOTIFY clockChanged)
    Q_PROPERTY(PersonItem counterpart READ counterpartItem NOTIFY dataChanged)
    Q_PROPERTY(QString counterpartRoleLine READ counterpartRoleLine NOTIFY dataChanged)
    // "<date>, <range> SAST"; empty unless the session has a start and an end.
    Q_PROPERTY(QString scheduledLine READ scheduledLine NOTIFY dataChanged)
    Q_PROPERTY(QString room READ room NOTIFY dataChanged)
    Q_PROPERTY(QString closesText READ closesText NOTIFY dataChanged)
    Q_PROPERTY(QString untilLine READ untilLine NOTIFY dataChanged)
    Q_PROPERTY(QString requestNote READ requestNote NOTIFY dataChanged)
    // While the session is being completed, and after, until the feedback page replaces
    // this one.
    Q_PROPERTY(bool ending READ ending NOTIFY endingChanged)

public:
    explicit CallScreenState(QObject *parent = nullptr);
    ~CallScreenState() override;

    static QString secureCallError()
    {
        return QStringLiteral("We could not set up a secure call. Try again.");
    }
    // The meeting address for credentials: https, the domain's host (and port), the room as one
    // path segment and the token under `jwt`; none for an empty token or a domain that carries
    // anything besides a host and a port.
    static std::optional<QUrl> meetingAddress(
        const QString &domain, const QString &room, const QString &token);
    // Whole hours (at least two digits), minutes and seconds: "00:01:05", "100:00:00".
    static QString clockFor(qint64 elapsedSeconds);

    QString sessionId() const { return m_sessionId; }
    void setSessionId(const QString &id);
    AsyncViewState *view() const { return m_view; }
    ActionRunner *actions() const { return m_actions; }
    std::optional<CallData> data() const { return m_data; }

    QString shown() const;
    QString notOpenIcon() const;
    QString notOpenTitle() const;
    QString notOpenMessage() const;
    bool canCheckAgain() const;
    static QString failedText() { return secureCallError(); }

    QString stageLabel() const;
    QString clockText() const { return clockFor(m_elapsedSeconds); }
    QString clockLabel() const { return QStringLiteral("Time in call ") + clockText(); }
    PersonItem counterpartItem() const { return PersonItem(counterpart()); }
    QString counterpartRoleLine() const;
    QString scheduledLine() const;
    QString room() const;
    QString closesText() const;
    QString untilLine() const { return QStringLiteral("Until ") + closesText(); }
    QString requestNote() const;
    bool ending() const { return m_ended || m_actions->busy(); }

    // Each stage calls these when it is first shown and when it goes: the clock counts from the
    // first start, once a second, and only while a stage is shown.
    Q_INVOKABLE void startStage();
    Q_INVOKABLE void stopStage();
    bool stageTicking() const { return m_timer.isActive(); }
    // One tick of the call clock (the timer's, or a test's).
    void tick();

    // Hands the meeting address to the system's URL opener.
    Q_INVOKABLE void openExternalCall();
    Q_INVOKABLE void openChat();
    Q_INVOKABLE void backToSession();
    // Back where the user came from, else the session's page.
    Q_INVOKABLE void leave();
    // Completes the session, then the feedback page replaces this one.
    Q_INVOKABLE void endSession();
    QCoro::Task<> doEndSession();

Q_SIGNALS:
    void sessionIdChanged();
    void dataChanged();
    void clockChanged();
    void endingChanged();

private:
    void applyLoaded(const CallData &data);
    // A session that is pending, cancelled (declined) or missed, or one without a call room.
    bool hasNoCall() const;
    PersonSummary counterpart() const;

    QString m_sessionId;
    AsyncViewState *m_view;
    ActionRunner *m_actions;
    std::optional<CallData> m_data;
    // The time the not-open view judges by: when the data arrived.
    Instant m_judgedAt;

    QTimer m_timer;
    std::optional<Instant> m_stageStart;
    // Stages that started and have not stopped yet.
    int m_shownStages = 0;
    qint64 m_elapsedSeconds = 0;
    // The session was completed: the page is on its way to the feedback page.
    bool m_ended = false;
};
