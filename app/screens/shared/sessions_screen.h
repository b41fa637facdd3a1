// The sessions list's state: loads every session of the signed-in user, groups them into
// upcoming and history, narrows them to one status on request and counts each status.
#pragma once

#include "components/async_view.h"
#include "enums.h"
#include "models_core.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class SessionsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    // The status filter by its declared name ("inProgress"), or "" for all sessions.
    Q_PROPERTY(QString filter READ filterName WRITE setFilterName NOTIFY shownChanged)
    Q_PROPERTY(bool hasFilter READ hasFilter NOTIFY shownChanged)
    Q_PROPERTY(int total READ total NOTIFY shownChanged)
    // The compact row's chips: "All" first, then one per status; each {status ("" for All),
    // text ("Pending  2"), selected}.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY shownChanged)
    // The side panel's rows, one per status: {status, label, icon, tone, count, selected}.
    Q_PROPERTY(QVariantList statusRows READ statusRows NOTIFY shownChanged)
    // Session views as maps, for the tiles.
    Q_PROPERTY(QVariantList upcoming READ upcomingMaps NOTIFY shownChanged)
    Q_PROPERTY(QVariantList history READ historyMaps NOTIFY shownChanged)
    Q_PROPERTY(QVariantList filtered READ filteredMaps NOTIFY shownChanged)
    Q_PROPERTY(int upcomingCount READ upcomingCount NOTIFY shownChanged)
    Q_PROPERTY(int historyCount READ historyCount NOTIFY shownChanged)
    // The filtered view's empty card: "No confirmed sessions" and the status's icon.
    Q_PROPERTY(QString filterEmptyTitle READ filterEmptyTitle NOTIFY shownChanged)
    Q_PROPERTY(QString filterIcon READ filterIcon NOTIFY shownChanged)

    Q_PROPERTY(QString viewerId READ viewerId CONSTANT)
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
    QVariantList chips() const;
    QVariantList statusRows() const;

    // Pending, confirmed and in progress by start (else creation time, else the epoch).
    static QList<SessionView> upcomingOf(const QList<SessionView> &sessions);
    // Completed, cancelled and no-show in the given order.
    static QList<SessionView> historyOf(const QList<SessionView> &sessions);
    static QList<SessionView> withStatus(const QList<SessionView> &sessions, SessionStatus status);

    QVariantList upcomingMaps() const;
    QVariantList historyMaps() const;
    QVariantList filteredMaps() const;
    int upcomingCount() const { return int(upcomingOf(sessions()).size()); }
    int historyCount() const { return int(historyOf(sessions()).size()); }
    QString filterEmptyTitle() const;
    QString filterIcon() const;

    QString viewerId() const;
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
    void shownChanged();

private:
    AsyncViewState *m_view;
    std::optional<SessionStatus> m_filter;
};
