// One mentee's progress, as their mentor (that mentor's sessions) or an administrator (every
// mentor) reads it: the figures, attendance, help requests, programme progress and message
// activity, with links to a request's session and to the evidence in a programme.
#pragma once

#include "clock.h"
#include "features/session_item.h"
#include "models_reports.h"
#include "screen_state/async_view.h"
#include "screen_state/metric_tile_model.h"
#include "screen_state/record_model.h"
#include "screens/mentor/activity_row_model.h"
#include "screens/mentor/cohort_progress_model.h"
#include "screens/mentor/help_request_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class MenteeProgressScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The mentee's profile id from the path.
    Q_PROPERTY(QString menteeId READ menteeId WRITE setMenteeId NOTIFY menteeIdChanged)
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    // "/admin/engagement" for an administrator, "/mentees" for everyone else.
    Q_PROPERTY(QString backPath READ backPath NOTIFY refusalChanged)

    // A load the rules refused (a mentor without a session with the mentee): the empty
    // state's text and its way out.
    Q_PROPERTY(bool refused READ refused NOTIFY refusalChanged)
    Q_PROPERTY(QString refusedText READ refusedText NOTIFY refusalChanged)
    Q_PROPERTY(QString wayOutLabel READ wayOutLabel NOTIFY refusalChanged)

    // The header card.
    Q_PROPERTY(PersonItem person READ person NOTIFY headerChanged)
    Q_PROPERTY(QString name READ name NOTIFY headerChanged)
    Q_PROPERTY(QString institution READ institution NOTIFY headerChanged)
    Q_PROPERTY(QString scopeLine READ scopeLine NOTIFY headerChanged)
    Q_PROPERTY(QStringList reasons READ reasons NOTIFY headerChanged)

    Q_PROPERTY(MetricTileModel *tiles READ tiles CONSTANT)

    // The attendance card.
    Q_PROPERTY(QString attendedValue READ attendedValue NOTIFY attendanceChanged)
    Q_PROPERTY(double attendedFraction READ attendedFraction NOTIFY attendanceChanged)
    Q_PROPERTY(QString joinSentence READ joinSentence NOTIFY attendanceChanged)

    // Help requested.
    Q_PROPERTY(int requestCount READ requestCount NOTIFY requestsChanged)
    Q_PROPERTY(QString requestSubtitle READ requestSubtitle NOTIFY requestsChanged)
    Q_PROPERTY(HelpRequestModel *requests READ requests CONSTANT)
    Q_PROPERTY(int shownRequests READ shownRequests NOTIFY requestsChanged)

    Q_PROPERTY(CohortProgressModel *cohorts READ cohorts CONSTANT)
    Q_PROPERTY(int cohortCount READ cohortCount NOTIFY cohortsChanged)

    Q_PROPERTY(ActivityRowModel *activity READ activity CONSTANT)

public:
    explicit MenteeProgressScreenState(QObject *parent = nullptr);

    // "/mentees/<id>", or "/admin/engagement/mentees/<id>" for an administrator.
    static QString location(const QString &menteeId, bool admin);

    QString menteeId() const { return m_menteeId; }
    void setMenteeId(const QString &id);
    AsyncViewState *view() const { return m_view; }
    QString backPath() const;
    bool refused() const;
    QString refusedText() const;
    QString wayOutLabel() const;
    PersonItem person() const;
    QString name() const;
    QString institution() const;
    QString scopeLine() const;
    QStringList reasons() const;
    MetricTileModel *tiles() const { return m_tiles; }
    QString attendedValue() const;
    double attendedFraction() const;
    QString joinSentence() const;
    int requestCount() const;
    QString requestSubtitle() const;
    HelpRequestModel *requests() const { return m_requests; }
    int shownRequests() const { return m_requests->rowCount(); }
    CohortProgressModel *cohorts() const { return m_cohorts; }
    int cohortCount() const { return m_cohorts->rowCount(); }
    ActivityRowModel *activity() const { return m_activity; }

    // What the last load gave; nullptr before the first one.
    const MenteeProgress *report() const { return m_view->loaded<MenteeProgress>(); }

    // The one sentence under the attendance meter.
    static QString joinText(const AttendanceStats &attendance, const QString &firstName);
    static QList<MetricTileItem> tilesOf(const MenteeProgress &report, const Clock &clock);
    static HelpRequestItem requestOf(const HelpRequest &request, bool platformScope);
    static CohortProgressItem cohortOf(const CohortProgress &cohort);
    static QList<ActivityRow> activityOf(const MenteeProgress &report, const Clock &clock);

    // A request card pushes its session (the administration page for an administrator); a
    // programme card's "Open evidence" the mentee's evidence there.
    Q_INVOKABLE void openRequest(const QString &sessionId);
    Q_INVOKABLE void openEvidence(const QString &cohortId);
    // The refused page's way out: back to the list it came from.
    Q_INVOKABLE void leave();

Q_SIGNALS:
    void menteeIdChanged();
    // Follows the view's state and the signed-in user: who looks decides the way back.
    void refusalChanged();
    // Each applied load sends these four.
    void headerChanged();
    void attendanceChanged();
    void requestsChanged();
    void cohortsChanged();

private:
    bool viewerIsAdmin() const;
    void refill(const MenteeProgress &loaded);

    QString m_menteeId;
    AsyncViewState *m_view;
    MetricTileModel *m_tiles;
    HelpRequestModel *m_requests;
    CohortProgressModel *m_cohorts;
    ActivityRowModel *m_activity;
};
