// Feeds arbitrary bytes to the member CSV parser: it must read them or throw CsvFileError.
#include "csv_import.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const CsvParseOutcome outcome = parseCohortCsv(text);
        // Every data row ends up exactly once, as a member or as a problem row.
        if (outcome.dataRows < 1 || outcome.dataRows > 500
            || outcome.members.size() + outcome.problems.size() != outcome.dataRows)
            std::abort();
        for (const CsvRowResult &problem : outcome.problems)
            if (problem.errors.isEmpty() || problem.status != CsvRowStatus::invalid) std::abort();
    } catch (const CsvFileError &error) {
        if (error.message().isEmpty()) std::abort();
    }
    return 0;
}
