// The mentor's mentees page: the mentor's analytics report as six figures, one card per
// mentee with their engagement facts and reasons for attention, and the notes on how the
// figures are measured.
#pragma once

#include "clock.h"
#include "features/session_item.h"
#include "models_reports.h"
#include "screen_state/async_view.h"
#include "screen_state/metric_tile_model.h"
#include "screen_state/record_model.h"
#include "screens/mentor/mentee_card_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

class MenteesScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    Q_PROPERTY(MetricTileModel *tiles READ tiles CONSTANT)
    Q_PROPERTY(MenteeCardModel *mentees READ mentees CONSTANT)
    Q_PROPERTY(int menteeCount READ menteeCount NOTIFY menteesChanged)
    // The side panel's last note: "<target> sessions in 90 days with the same mentor ...".
    Q_PROPERTY(QString goalNote READ goalNote NOTIFY summaryChanged)
    // The rating badge, shown only when the summary has an average.
    Q_PROPERTY(bool hasRating READ hasRating NOTIFY summaryChanged)
    Q_PROPERTY(double averageRating READ averageRating NOTIFY summaryChanged)
    Q_PROPERTY(int ratingCount READ ratingCount NOTIFY summaryChanged)

public:
    explicit MenteesScreenState(QObject *parent = nullptr);

    AsyncViewState *view() const { return m_view; }
    MetricTileModel *tiles() const { return m_tiles; }
    MenteeCardModel *mentees() const { return m_mentees; }
    int menteeCount() const { return m_mentees->rowCount(); }
    QString goalNote() const;
    bool hasRating() const;
    double averageRating() const;
    int ratingCount() const;

    // The loaded report; nullptr before the first answer.
    const MentorAnalytics *report() const { return m_view->loaded<MentorAnalytics>(); }

    // The six figures of a report, in their order.
    static QList<MetricTileItem> tilesOf(const MentorAnalyticsSummary &summary);
    static MenteeCardItem cardOf(
        const MentorMenteeStat &stat, qint64 goalTarget, const Clock &clock);

    // A card pushes the mentee's progress; its "Evidence" the mentee's evidence in the
    // programme the pair shares.
    Q_INVOKABLE void open(const QString &menteeId);
    Q_INVOKABLE void openEvidence(const QString &menteeId);
    // The empty view's "Review requests".
    Q_INVOKABLE void reviewRequests();

Q_SIGNALS:
    // Each applied load sends both.
    void menteesChanged();
    void summaryChanged();

private:
    void refill(const MentorAnalytics &loaded);

    AsyncViewState *m_view;
    MetricTileModel *m_tiles;
    MenteeCardModel *m_mentees;
};
