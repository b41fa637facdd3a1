// The sessions list's state: loads every session of the signed-in user, groups them into
// upcoming and history, narrows them to one status on request and counts each status.
#pragma once

#include "enums.h"
#include "features/session_model.h"
#include "models_core.h"
#include "screen_state/async_view.h"
#include "screens/shared/session_status_models.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

class SessionsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    // The status filter by its declared name ("inProgress"), or "" for all sessions.
    Q_PROPERTY(QString filter READ filterName WRITE setFilterName NOTIFY filterChanged)
    Q_PROPERTY(bool hasFilter READ hasFilter NOTIFY filterChanged)
    Q_PROPERTY(int total READ total NOTIFY countsChanged)
    // The compact row's chips: "All" first, then one per status.
    Q_PROPERTY(StatusChipModel *chips READ chips CONSTANT)
    // The side panel's rows, one per status.
    Q_PROPERTY(StatusCountModel *statusRows READ statusRows CONSTANT)
    // The tiles of each group, and of the chosen status (none without a filter).
    Q_PROPERTY(SessionModel *upcoming READ upcoming CONSTANT)
    Q_PROPERTY(SessionModel *history READ history CONSTANT)
    Q_PROPERTY(SessionModel *filtered READ filtered CONSTANT)
    Q_PROPERTY(int upcomingCount READ upcomingCount NOTIFY countsChanged)
    Q_PROPERTY(int historyCount READ historyCount NOTIFY countsChanged)
    Q_PROPERTY(int filteredCount READ filteredCount NOTIFY countsChanged)
    // The filtered view's empty card: "No confirmed sessions" and the status's icon.
    Q_PROPERTY(QString filterEmptyTitle READ filterEmptyTitle NOTIFY filterChanged)
    Q_PROPERTY(QString filterIcon READ filterIcon NOTIFY filterChanged)

    // No session at all: what the empty view says and offers, by the user's role.
    Q_PROPERTY(QString emptyMessage READ emptyMessage CONSTANT)
    Q_PROPERTY(QString emptyActionLabel READ emptyActionLabel CONSTANT)
    Q_PROPERTY(QString emptyActionIcon READ emptyActionIcon CONSTANT)

public:
    explicit SessionsScreenState(QObject *parent = nullptr);

    AsyncViewState *view() const { return m_view; }
    std::optional<SessionStatus> filter() const { return m_filter; }
    void setFilter(std::optional<SessionStatus> status);
    QString filterName() const;
    void setFilterName(const QString &name);
    bool hasFilter() const { return m_filter.has_value(); }

    // The loaded list in the repository's order; empty before the first load.
    QList<SessionView> sessions() const;
    int total() const { return int(sessions().size()); }
    int countOf(SessionStatus status) const;
    StatusChipModel *chips() const { return m_chips; }
    StatusCountModel *statusRows() const { return m_statusRows; }

    // Pending, confirmed and in progress by start (else creation time, else the epoch).
    static QList<SessionView> upcomingOf(const QList<SessionView> &sessions);
    // Completed, cancelled and no-show in the given order.
    static QList<SessionView> historyOf(const QList<SessionView> &sessions);
    static QList<SessionView> withStatus(const QList<SessionView> &sessions, SessionStatus status);

    SessionModel *upcoming() const { return m_upcoming; }
    SessionModel *history() const { return m_history; }
    SessionModel *filtered() const { return m_filtered; }
    int upcomingCount() const { return m_upcoming->rowCount(); }
    int historyCount() const { return m_history->rowCount(); }
    int filteredCount() const { return m_filtered->rowCount(); }
    QString filterEmptyTitle() const;
    QString filterIcon() const;

    bool viewerIsMentee() const;
    QString emptyMessage() const;
    QString emptyActionLabel() const;
    QString emptyActionIcon() const;

    // A chip: its status, or "" for "All"; choosing the chosen chip again keeps it.
    Q_INVOKABLE void selectChip(const QString &status);
    // A row of the side panel: its status, or none when that row is already chosen.
    Q_INVOKABLE void toggleStatus(const QString &status);
    // The filtered view's "Show all sessions".
    Q_INVOKABLE void showAll() { setFilter(std::nullopt); }
    // A tile pushes the session's page over the list.
    Q_INVOKABLE void open(const QString &sessionId);
    // The empty view's button: availability for a mentor, discovery for a mentee.
    Q_INVOKABLE void emptyAction();

Q_SIGNALS:
    // The status filter and what follows from it alone.
    void filterChanged();
    // The totals and the groups' counts, after each load and each change of filter.
    void countsChanged();

private:
    // The lists and filters again from the loaded sessions and the filter, row by row.
    void refill();

    AsyncViewState *m_view;
    std::optional<SessionStatus> m_filter;
    SessionModel *m_upcoming;
    SessionModel *m_history;
    SessionModel *m_filtered;
    StatusChipModel *m_chips;
    StatusCountModel *m_statusRows;
};
