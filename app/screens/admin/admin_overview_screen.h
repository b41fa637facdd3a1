// The administrators' overview: six headline counts, sessions by status, the most popular
// interest areas and the ways on to the other administration pages, all from one load of the
// platform's statistics.
#pragma once

#include "models_programme.h"
#include "screen_state/async_view.h"
#include "screens/admin/bar_chart_model.h"
#include "screens/admin/kpi_tile_model.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class AdminOverviewScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    Q_PROPERTY(KpiTileModel *tiles READ tiles CONSTANT)
    Q_PROPERTY(BarChartModel *statusBars READ statusBars CONSTANT)
    Q_PROPERTY(BarChartModel *domainBars READ domainBars CONSTANT)
    // The current South African month's full name, worked out again at each load.
    Q_PROPERTY(QString monthName READ monthName NOTIFY monthChanged)

public:
    explicit AdminOverviewScreenState(QObject *parent = nullptr);

    AsyncViewState *view() const { return m_view; }
    KpiTileModel *tiles() const { return m_tiles; }
    BarChartModel *statusBars() const { return m_statusBars; }
    BarChartModel *domainBars() const { return m_domainBars; }
    QString monthName() const;

    // The loaded statistics; nullptr before the first answer.
    const PlatformStats *loaded() const { return m_view->loaded<PlatformStats>(); }

    // A status bar's colour: its session tone's foreground, or for a tone whose foreground is
    // white on a solid fill (in progress), that fill. `palette` is Theme.palette.
    Q_INVOKABLE QColor statusBarColor(const QString &status, const QVariant &palette) const;

    // A tapped tile (by its key) goes where it leads; the others do nothing.
    Q_INVOKABLE void openTile(const QString &key);
    Q_INVOKABLE void viewSessions();
    Q_INVOKABLE void manageDomains();
    // The link cards stack their page over the overview.
    Q_INVOKABLE void openEngagement();
    Q_INVOKABLE void openOrganisations();

Q_SIGNALS:
    void monthChanged();

private:
    void refill(const PlatformStats &stats);

    AsyncViewState *m_view;
    KpiTileModel *m_tiles;
    BarChartModel *m_statusBars;
    BarChartModel *m_domainBars;
};
