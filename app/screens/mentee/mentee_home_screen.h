// The mentee home's state: loads the user's sessions once per opening and derives from them,
// at the clock's time of each rebuild, the greeting, the lead card, the waiting requests, the
// sessions to rate, the other sessions ahead and the counts; and loads the interest areas of
// the "Find a mentor" panel on its own.
#pragma once

#include "features/domain_model.h"
#include "features/session_item.h"
#include "features/session_model.h"
#include "instant.h"
#include "models_core.h"
#include "screen_state/async_view.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

class MenteeHomeScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    Q_PROPERTY(AsyncViewState *domainsView READ domainsView CONSTANT)
    Q_PROPERTY(DomainModel *domains READ domains CONSTANT)

    // The greeting and the line under it.
    Q_PROPERTY(QString greeting READ greeting NOTIFY headerChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY headerChanged)
    Q_PROPERTY(bool pendingReview READ pendingReview NOTIFY headerChanged)
    // The lead card.
    Q_PROPERTY(bool hasSessions READ hasSessions NOTIFY leadChanged)
    // "start" (no sessions at all), "none" (no next session) or "next".
    Q_PROPERTY(QString lead READ lead NOTIFY leadChanged)
    // The "No confirmed sessions coming up" card's line.
    Q_PROPERTY(QString noNextLine READ noNextLine NOTIFY leadChanged)
    Q_PROPERTY(SessionItem nextSession READ nextSessionItem NOTIFY leadChanged)

    Q_PROPERTY(SessionModel *waiting READ waiting CONSTANT)
    Q_PROPERTY(SessionModel *toRate READ toRate CONSTANT)
    Q_PROPERTY(SessionModel *alsoComing READ alsoComing CONSTANT)
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY countsChanged)
    Q_PROPERTY(int toRateCount READ toRateCount NOTIFY countsChanged)
    Q_PROPERTY(int alsoComingCount READ alsoComingCount NOTIFY countsChanged)
    // "Confirmed and coming up": the sessions ahead, the next one included.
    Q_PROPERTY(int confirmedCount READ confirmedCount NOTIFY countsChanged)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY countsChanged)

public:
    explicit MenteeHomeScreenState(QObject *parent = nullptr);

    AsyncViewState *view() const { return m_view; }
    AsyncViewState *domainsView() const { return m_domainsView; }
    DomainModel *domains() const { return m_domains; }

    // The loaded sessions in the repository's order; empty before the first load.
    QList<SessionView> sessions() const;

    QString greeting() const { return m_greeting; }
    QString subtitle() const;
    bool pendingReview() const;
    bool hasSessions() const { return !sessions().isEmpty(); }
    QString lead() const;
    QString noNextLine() const;
    std::optional<SessionView> next() const { return m_next; }
    SessionItem nextSessionItem() const { return m_next ? SessionItem(*m_next) : SessionItem(); }

    SessionModel *waiting() const { return m_waiting; }
    SessionModel *toRate() const { return m_toRate; }
    SessionModel *alsoComing() const { return m_alsoComing; }
    int waitingCount() const { return m_waiting->rowCount(); }
    int toRateCount() const { return m_toRate->rowCount(); }
    int alsoComingCount() const { return m_alsoComing->rowCount(); }
    int confirmedCount() const { return alsoComingCount() + (m_next ? 1 : 0); }
    int completedCount() const { return m_completed; }

    // The derived lists, each in the order the home shows it at `now`.
    static QList<SessionView> waitingOf(const QList<SessionView> &sessions, const Instant &now);
    static QList<SessionView> toRateOf(const QList<SessionView> &sessions);
    static QList<SessionView> alsoComingOf(const QList<SessionView> &sessions,
        const std::optional<SessionView> &next, const Instant &now);

    // Derives everything again at the clock's time (the page's ticker calls it).
    Q_INVOKABLE void rebuild();

    // A tile pushes its session; "Leave feedback" pushes the session's feedback form. The
    // sessions load again once the pushed page has been closed.
    Q_INVOKABLE void open(const QString &sessionId);
    Q_INVOKABLE void leaveFeedback(const QString &sessionId);
    // "All sessions", "Find a mentor" and "Discover mentors", and an interest chip.
    Q_INVOKABLE void allSessions();
    Q_INVOKABLE void findMentor();
    Q_INVOKABLE void openDomain(const QString &domainId);

Q_SIGNALS:
    // Each rebuild sends all three.
    void headerChanged();
    void leadChanged();
    void countsChanged();

private:
    std::optional<Profile> me() const;

    AsyncViewState *m_view;
    AsyncViewState *m_domainsView;
    DomainModel *m_domains;
    SessionModel *m_waiting;
    SessionModel *m_toRate;
    SessionModel *m_alsoComing;
    std::optional<SessionView> m_next;
    int m_completed = 0;
    QString m_greeting;
};
