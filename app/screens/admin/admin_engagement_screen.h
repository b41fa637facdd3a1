// The state behind the engagement page: the platform report, its five figures, the weekly
// and join panels, and the cards of waiting requests, drifting mentees and mentors, which
// lead to a mentee's progress or a mentor's account.
#pragma once

#include "models_reports.h"
#include "screen_state/async_view.h"
#include "screens/admin/drifting_mentee_model.h"
#include "screens/admin/engagement_lists.h"
#include "screens/admin/mentor_engagement_model.h"
#include "screens/admin/stale_request_model.h"
#include "screens/admin/week_meter_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AdminEngagementScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)

    // The figures.
    Q_PROPERTY(QString attendanceValue READ attendanceValue NOTIFY figuresChanged)
    Q_PROPERTY(QString attendanceCaption READ attendanceCaption NOTIFY figuresChanged)
    Q_PROPERTY(QString goalLabel READ goalLabel NOTIFY figuresChanged)
    Q_PROPERTY(QString goalValue READ goalValue NOTIFY figuresChanged)
    Q_PROPERTY(QString waitingValue READ waitingValue NOTIFY figuresChanged)
    Q_PROPERTY(QString waitingCaption READ waitingCaption NOTIFY figuresChanged)
    // The figures in the warning tone: one or more.
    Q_PROPERTY(bool waitingWarns READ waitingWarns NOTIFY figuresChanged)
    Q_PROPERTY(QString driftingValue READ driftingValue NOTIFY figuresChanged)
    Q_PROPERTY(QString driftingCaption READ driftingCaption NOTIFY figuresChanged)
    Q_PROPERTY(bool driftingWarns READ driftingWarns NOTIFY figuresChanged)
    Q_PROPERTY(QString hoursValue READ hoursValue NOTIFY figuresChanged)
    Q_PROPERTY(QString hoursCaption READ hoursCaption NOTIFY figuresChanged)

    // The weekly panel: the meters, or none at all when every week is empty.
    Q_PROPERTY(WeekMeterModel *weeks READ weeks CONSTANT)
    Q_PROPERTY(bool weeksEmpty READ weeksEmpty NOTIFY weeksChanged)

    // The join panel.
    Q_PROPERTY(bool joinsTracked READ joinsTracked NOTIFY joinsChanged)
    Q_PROPERTY(QString menteeAbsentValue READ menteeAbsentValue NOTIFY joinsChanged)
    Q_PROPERTY(double menteeAbsentFraction READ menteeAbsentFraction NOTIFY joinsChanged)
    Q_PROPERTY(QString mentorAbsentValue READ mentorAbsentValue NOTIFY joinsChanged)
    Q_PROPERTY(double mentorAbsentFraction READ mentorAbsentFraction NOTIFY joinsChanged)
    // "<n> earlier sessions have no join record.", or empty when every one has.
    Q_PROPERTY(QString untrackedLine READ untrackedLine NOTIFY joinsChanged)
    Q_PROPERTY(QString missedLine READ missedLine NOTIFY joinsChanged)

    // The three card sections, with the report's own counts.
    Q_PROPERTY(StaleRequestModel *staleRequests READ staleRequests CONSTANT)
    Q_PROPERTY(int staleCount READ staleCount NOTIFY cardsChanged)
    Q_PROPERTY(DriftingMenteeModel *driftingMentees READ driftingMentees CONSTANT)
    Q_PROPERTY(int driftingCount READ driftingCount NOTIFY cardsChanged)
    Q_PROPERTY(MentorEngagementModel *mentors READ mentors CONSTANT)
    Q_PROPERTY(int mentorCount READ mentorCount NOTIFY cardsChanged)

public:
    explicit AdminEngagementScreenState(QObject *parent = nullptr);

    AsyncViewState *view() const { return m_view; }
    // The loaded report; nullptr before the first answer.
    const PlatformEngagement *loaded() const { return m_view->loaded<PlatformEngagement>(); }

    QString attendanceValue() const;
    QString attendanceCaption() const;
    QString goalLabel() const;
    QString goalValue() const;
    QString waitingValue() const;
    QString waitingCaption() const;
    bool waitingWarns() const;
    QString driftingValue() const;
    QString driftingCaption() const;
    bool driftingWarns() const;
    QString hoursValue() const;
    QString hoursCaption() const;
    WeekMeterModel *weeks() const { return m_weeks; }
    bool weeksEmpty() const;
    bool joinsTracked() const;
    QString menteeAbsentValue() const;
    double menteeAbsentFraction() const;
    QString mentorAbsentValue() const;
    double mentorAbsentFraction() const;
    QString untrackedLine() const;
    QString missedLine() const;
    StaleRequestModel *staleRequests() const { return m_stale; }
    int staleCount() const;
    DriftingMenteeModel *driftingMentees() const { return m_drifting; }
    int driftingCount() const;
    MentorEngagementModel *mentors() const { return m_mentors; }
    int mentorCount() const { return m_mentors->rowCount(); }

    // A stale request or a drifting mentee pushes the mentee's progress page.
    Q_INVOKABLE void openMentee(const QString &menteeId);
    // A mentor card pushes the mentor's account page.
    Q_INVOKABLE void openMentor(const QString &mentorId);

Q_SIGNALS:
    void figuresChanged();
    void weeksChanged();
    void joinsChanged();
    void cardsChanged();

private:
    void refill(const PlatformEngagement &report);

    AsyncViewState *m_view;
    WeekMeterModel *m_weeks;
    StaleRequestModel *m_stale;
    DriftingMenteeModel *m_drifting;
    MentorEngagementModel *m_mentors;
};
