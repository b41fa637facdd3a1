// A mentee's evidence of mentoring in one programme: sessions, records, outcome counts, totals.
#pragma once

#include "enums.h"
#include "instant.h"
#include "models_core.h"
#include "models_programme.h"
#include "ordered_json.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The programme the evidence belongs to.
struct EvidenceCohort
{
    QString id;
    QString name;
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    QString orgName;

    static EvidenceCohort fromJson(const QJsonObject &map); // throws FormatError
    OrderedJsonObject toJson() const;
};

struct EvidenceTotals
{
    qint64 completedSessions = 0;
    qint64 loggedSessions = 0; // completed sessions with a mentor's record
    qint64 confirmedSessions = 0; // records the mentee confirmed
    qint64 completedMinutes = 0;

    static EvidenceTotals fromJson(const QJsonObject &map); // throws FormatError
    OrderedJsonObject toJson() const;
};

// A programme outcome with the number of confirmed records that cover it.
struct EvidenceOutcome
{
    QString id;
    QString title;
    qint64 position = 0;
    bool isActive = true; // false for an archived outcome
    qint64 confirmedSessions = 0;

    static EvidenceOutcome fromJson(const QJsonObject &map); // throws FormatError
    OrderedJsonObject toJson() const;
};

// The mentor's record of one session as the evidence shows it.
struct EvidenceLog
{
    QString summary;
    Instant mentorSignedAt;
    std::optional<Instant> menteeConfirmedAt; // none while unconfirmed
    QList<LoggedOutcome> outcomes; // in record order

    static EvidenceLog fromJson(const QJsonObject &map); // throws FormatError
    // Outcomes are written with their id and title only.
    OrderedJsonObject toJson() const;
};

struct EvidenceSession
{
    QString id;
    SessionStatus status = SessionStatus::pending;
    Instant scheduledAt;
    Instant endsAt; // planned end
    std::optional<Instant> endedAt;
    qint64 minutes = 0;
    QString mentorName;
    std::optional<EvidenceLog> log;

    static EvidenceSession fromJson(const QJsonObject &map); // throws FormatError
    OrderedJsonObject toJson() const;
};

struct MenteeEvidence
{
    Instant generatedAt;
    EvidenceCohort cohort;
    PersonSummary mentee;
    QList<PersonSummary> mentors; // those the mentee had sessions with in the programme
    EvidenceTotals totals;
    QList<EvidenceOutcome> outcomes;
    QList<EvidenceSession> sessions; // in reply order

    static MenteeEvidence fromJson(const QJsonObject &reply); // throws FormatError
    // The mentee and the mentors are written with their id and name only.
    OrderedJsonObject toJson() const;
};
