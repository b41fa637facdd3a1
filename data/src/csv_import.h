// Reading a pasted cohort member CSV into valid member rows and problem rows.
#pragma once

#include "enums.h"
#include "models_programme.h"

#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

// A file that cannot be read at all. Its message is shown unchanged.
class CsvFileError : public std::runtime_error
{
public:
    explicit CsvFileError(QString message)
        : std::runtime_error(message.toStdString())
        , m_message(std::move(message))
    {
    }
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// One valid member row, values trimmed.
struct CsvMemberRow
{
    qint64 row = 0; // counted from 1 after the header, blank lines not counted
    QString name;
    QString email; // lower case
    CohortRole role = CohortRole::mentee;
    std::optional<QString> bio;
    std::optional<QString> jobTitle;
    std::optional<QString> company;
    std::optional<qint64> experienceYears;
    std::optional<QString> linkedinUrl;
    std::optional<QString> province;
};

// The rows of a readable file: valid rows and problem rows, each in file order.
struct CsvParseOutcome
{
    qint64 dataRows = 0;
    QList<CsvMemberRow> members;
    QList<CsvRowResult> problems; // status invalid, with the row's problem sentences

    bool isClean() const { return problems.isEmpty(); }
};

// Checks a member CSV locally, before anything is created. Throws CsvFileError (and nothing
// else) for a file that cannot be read; every row problem is reported in the outcome.
CsvParseOutcome parseCohortCsv(const QString &text);
