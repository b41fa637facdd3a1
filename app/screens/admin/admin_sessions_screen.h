// The state behind the administrators' sessions list: every session of the platform, newest
// first, narrowed to one status by the chips, shown as a table where the list is wide enough
// and as tiles where it is not.
#pragma once

#include "enums.h"
#include "models_core.h"
#include "screen_state/async_view.h"
#include "screens/admin/admin_session_model.h"
#include "screens/shared/session_status_models.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AdminSessionsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    // The status filter by its declared name ("inProgress"), or "" for all sessions.
    Q_PROPERTY(QString filter READ filterName WRITE setFilterName NOTIFY filterChanged)
    // "All" with the total first, then one chip per status.
    Q_PROPERTY(StatusChipModel *chips READ chips CONSTANT)
    // The sessions the filter lets through, in the loaded order: as tiles and as the table's
    // rows.
    Q_PROPERTY(AdminSessionModel *shown READ shown CONSTANT)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY countChanged)
    // "<n> sessions, newest first".
    Q_PROPERTY(QString countLine READ countLine NOTIFY countChanged)
    // A filter without matches: "No cancelled sessions" and the status's icon.
    Q_PROPERTY(QString filterEmptyTitle READ filterEmptyTitle NOTIFY filterChanged)
    Q_PROPERTY(QString filterIcon READ filterIcon NOTIFY filterChanged)

public:
    // The narrowest list that still shows the table.
    static constexpr double kTableMinWidth = 680;

    explicit AdminSessionsScreenState(QObject *parent = nullptr);

    AsyncViewState *view() const { return m_view; }
    std::optional<SessionStatus> filter() const { return m_filter; }
    void setFilter(std::optional<SessionStatus> status);
    QString filterName() const;
    void setFilterName(const QString &name);

    // The loaded list in the repository's order; empty before the first load.
    QList<SessionView> sessions() const;
    StatusChipModel *chips() const { return m_chips; }
    AdminSessionModel *shown() const { return m_shown; }
    int shownCount() const { return m_shown->rowCount(); }
    QString countLine() const;
    QString filterEmptyTitle() const;
    QString filterIcon() const;

    // Whether a list of that width shows the table; a width not known yet (not positive)
    // counts as wide.
    static bool showsTable(double listWidth);
    Q_INVOKABLE bool tableFits(double listWidth) const { return showsTable(listWidth); }

    // A chip: its status, or "" for "All"; choosing the chosen chip again keeps it.
    Q_INVOKABLE void selectChip(const QString &status) { setFilterName(status); }
    // The empty card's "Show all".
    Q_INVOKABLE void showAll() { setFilter(std::nullopt); }
    // A row or a tile pushes the session's page over the list.
    Q_INVOKABLE void open(const QString &sessionId);

Q_SIGNALS:
    // The filter, its empty card's title and icon.
    void filterChanged();
    // The shown sessions' count and count line.
    void countChanged();

private:
    void refill();

    AsyncViewState *m_view;
    std::optional<SessionStatus> m_filter;
    AdminSessionModel *m_shown;
    StatusChipModel *m_chips;
};
