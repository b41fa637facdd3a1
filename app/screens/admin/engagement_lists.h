// The rows of the engagement page's lists: the weekly meters and the cards of stale requests,
// drifting mentees and mentors, each row holding the texts its card shows.
#pragma once

#include "clock.h"
#include "features/session_item.h"
#include "models_reports.h"
#include "screen_state/record_model.h"

#include <QString>
#include <QStringList>

// One week's meter: "Week of 5 Jan", "3 (1 missed)" and its share of the busiest week.
struct WeekMeter
{
    QString key;
    QString label;
    QString value;
    double fraction = 0;

    // The meters of the report's weeks, in its order.
    static QList<WeekMeter> of(const QList<WeeklyActivity> &weeks);
};

struct StaleRequestCard
{
    QString key;
    QString menteeId;
    QString menteeName;
    QString waitText; // "47 h", "2 days"
    QString askedLine; // "Asked <mentor> on 6 Jan 2026"
    QString note; // empty without one
    QString label;

    static StaleRequestCard of(const StaleRequest &request);
    // 48 hours or more as whole days ("2 days"), else the hours ("47 h").
    static QString waitTextOf(qint64 hours);
};

struct DriftingMenteeCard
{
    PersonItem person;
    QString lastLine; // "Last session: 3 d ago" or "Last session: none yet"
    QStringList reasons; // declared names, for the attention pills
    QString label;

    static DriftingMenteeCard of(const DriftingMentee &mentee, const Clock &clock);
};

struct MentorEngagementCard
{
    QString id;
    QString name;
    QString countsLine; // "2 mentees · 5 sessions completed"
    // Each pill's text, or empty when that pill is not shown.
    QString waitingPill;
    QString missedPill;
    QString pendingPill;
    bool upToDate = false;
    QString lastLine; // "Last session 2 d ago · rated 4.5"
    QString label;

    static MentorEngagementCard of(const MentorEngagement &mentor, const Clock &clock);
};
