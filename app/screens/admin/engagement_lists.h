// The engagement page's lists as QML shows them: the weekly meters and the cards of stale
// requests, drifting mentees and mentors, each row holding the texts its card shows.
#pragma once

#include "clock.h"
#include "features/session_item.h"
#include "models_reports.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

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

class WeekMeterModel : public RecordModel<WeekMeter>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the engagement page")
public:
    enum Role { LabelRole = Qt::UserRole + 1, ValueRole, FractionRole };
    using RecordModel::RecordModel;
    // "label", "value", "fraction".
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const WeekMeter &row) const override { return row.key; }
};

class StaleRequestModel : public RecordModel<StaleRequestCard>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the engagement page")
public:
    enum Role {
        MenteeIdRole = Qt::UserRole + 1,
        MenteeNameRole,
        WaitTextRole,
        AskedLineRole,
        NoteRole,
        LabelRole
    };
    using RecordModel::RecordModel;
    // "menteeId", "menteeName", "waitText", "askedLine", "note", "label".
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const StaleRequestCard &row) const override { return row.key; }
};

class DriftingMenteeModel : public RecordModel<DriftingMenteeCard>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the engagement page")
public:
    enum Role { MenteeIdRole = Qt::UserRole + 1, PersonRole, LastLineRole, ReasonsRole, LabelRole };
    using RecordModel::RecordModel;
    // "menteeId", "person" (a personItem), "lastLine", "reasons", "label".
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const DriftingMenteeCard &row) const override { return row.person.id(); }
};

class MentorEngagementModel : public RecordModel<MentorEngagementCard>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the engagement page")
public:
    enum Role {
        MentorIdRole = Qt::UserRole + 1,
        NameRole,
        CountsLineRole,
        WaitingPillRole,
        MissedPillRole,
        PendingPillRole,
        UpToDateRole,
        LastLineRole,
        LabelRole
    };
    using RecordModel::RecordModel;
    // "mentorId", "name", "countsLine", "waitingPill", "missedPill", "pendingPill",
    // "upToDate", "lastLine", "label".
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const MentorEngagementCard &row) const override { return row.id; }
};
