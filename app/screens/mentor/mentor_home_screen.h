// The mentor's home: the greeting, the state of the mentor's application, the next session,
// the requests waiting for an answer (each answered in place under its own busy mark), the
// other upcoming sessions and three figures, all from one load of the mentor's sessions.
#pragma once

#include "features/session_item.h"
#include "features/session_model.h"
#include "models_core.h"
#include "screen_state/async_view.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class MentorHomeScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)

    // "Good morning, Thandi" by SAST; empty while nobody is signed in.
    Q_PROPERTY(QString greetingText READ greetingText NOTIFY headerChanged)
    // "No requests waiting on you." or "2 requests waiting for your decision."
    Q_PROPERTY(QString summaryLine READ summaryLine NOTIFY headerChanged)
    // The application under review, and the one that was not approved (with its reason).
    Q_PROPERTY(bool showReview READ showReview NOTIFY applicationChanged)
    Q_PROPERTY(bool showRejected READ showRejected NOTIFY applicationChanged)
    Q_PROPERTY(QString rejectedMessage READ rejectedMessage NOTIFY applicationChanged)
    Q_PROPERTY(bool resubmitBusy READ resubmitBusy NOTIFY applicationChanged)
    // The "No requests yet" card.
    Q_PROPERTY(bool showNoRequests READ showNoRequests NOTIFY headerChanged)

    // The next session, standing as "Live now" above the requests or "Up next" below them.
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY nextChanged)
    Q_PROPERTY(bool live READ live NOTIFY nextChanged)
    Q_PROPERTY(SessionItem nextSession READ nextSessionItem NOTIFY nextChanged)

    Q_PROPERTY(SessionModel *requests READ requests CONSTANT)
    Q_PROPERTY(SessionModel *upcoming READ upcoming CONSTANT)
    Q_PROPERTY(int requestCount READ requestCount NOTIFY countsChanged)
    Q_PROPERTY(int upcomingCount READ upcomingCount NOTIFY countsChanged)
    // "At a glance".
    Q_PROPERTY(int soonCount READ soonCount NOTIFY countsChanged)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY countsChanged)

public:
    static constexpr qint64 kSoonSeconds = 604'800; // 7 days

    explicit MentorHomeScreenState(QObject *parent = nullptr);

    AsyncViewState *view() const { return m_view; }
    SessionModel *requests() const { return m_requests; }
    SessionModel *upcoming() const { return m_upcoming; }

    QString greetingText() const;
    QString summaryLine() const;
    bool showReview() const;
    bool showRejected() const;
    QString rejectedMessage() const;
    bool resubmitBusy() const;
    bool showNoRequests() const;
    bool hasNext() const { return m_next.has_value(); }
    bool live() const { return m_live; }
    SessionItem nextSessionItem() const { return m_next ? SessionItem(*m_next) : SessionItem(); }
    int requestCount() const { return m_requests->rowCount(); }
    int upcomingCount() const { return m_upcoming->rowCount(); }
    int soonCount() const { return m_soonCount; }
    int completedCount() const { return m_completedCount; }
    // The keys of the answers and the resubmission under way.
    QSet<QString> busyKeys() const { return m_busyKeys; }

    // Each runs under its own busy mark, so that one request can be answered while another
    // is still under way; says so and reloads, or shows the refusal and leaves the request
    // answerable. Complete when done.
    Q_INVOKABLE void approve(const QString &sessionId);
    QCoro::Task<> doApprove(const QString &sessionId);
    Q_INVOKABLE void decline(const QString &sessionId);
    QCoro::Task<> doDecline(const QString &sessionId);
    Q_INVOKABLE void resubmit();
    QCoro::Task<> doResubmit();

    // A tile pushes its session's page over the home.
    Q_INVOKABLE void open(const QString &sessionId);
    Q_INVOKABLE void openAvailability();
    Q_INVOKABLE void openMentees();
    Q_INVOKABLE void openProfile();

Q_SIGNALS:
    // Each refill sends all four; a busy mark coming or going sends applicationChanged.
    void headerChanged();
    void applicationChanged();
    void nextChanged();
    void countsChanged();

private:
    using Operation = std::function<QCoro::Task<>()>;
    std::optional<Profile> me() const;
    QList<SessionView> sessions() const;
    std::optional<SessionView> request(const QString &sessionId) const;
    // Everything shown again from the loaded list and the signed-in profile, at one "now".
    void refill();
    void setBusy(const QString &key, bool busy);
    // The action under the key, with its own runner; ignored while the key is busy.
    QCoro::Task<> act(QString key, Operation operation, QString success);

    AsyncViewState *m_view;
    SessionModel *m_requests;
    SessionModel *m_upcoming;
    QSet<QString> m_busyKeys;
    std::optional<SessionView> m_next;
    bool m_live = false;
    int m_soonCount = 0;
    int m_completedCount = 0;
};
