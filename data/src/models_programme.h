// Organisations, cohorts, outcomes, session logs, administration records and import results.
#pragma once

#include "enums.h"
#include "instant.h"
#include "models_core.h"
#include "ordered_json.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// An outcome as a session record lists it.
struct LoggedOutcome
{
    QString id;
    QString title;
    qint64 position = 0;
    bool isActive = true;

    static LoggedOutcome fromJson(const QJsonObject &map); // throws FormatError
    OrderedJsonObject toJson() const;
};

// One imported member row's outcome.
struct CsvRowResult
{
    qint64 row = 0;  // counted from 1 after the header
    QString email;   // empty when the row had none
    CsvRowStatus status = CsvRowStatus::invalid;
    QStringList errors;

    static CsvRowResult fromJson(const QJsonObject &map); // throws FormatError
};

// The outcome of a cohort member import.
struct CsvImportResult
{
    bool imported = false; // false when rows had problems and nothing was changed
    qint64 totalRows = 0;
    QList<CsvRowResult> rows;

    static CsvImportResult fromJson(const QJsonObject &reply); // throws FormatError
    qint64 createdCount() const;
    qint64 addedCount() const;
    qint64 problemCount() const;
};
