#include "screens/admin/csv_import_sheet.h"

#include "core/screen_context.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <QStringList>
#include <utility>

CsvImportSheetState::CsvImportSheetState(QObject *parent)
    : SheetFormState(parent)
    , m_text(headerLine() + QLatin1Char('\n'))
{
}

void CsvImportSheetState::setCohortId(const QString &id)
{
    if (id == m_cohortId) return;
    m_cohortId = id;
    Q_EMIT cohortIdChanged();
}

void CsvImportSheetState::setText(const QString &text)
{
    if (text == m_text) return;
    m_text = text;
    Q_EMIT textChanged();
    if (!m_pasteError.isEmpty()) {
        m_pasteError.clear();
        Q_EMIT pasteErrorChanged();
    }
}

void CsvImportSheetState::pasteRefused()
{
    const QString message
        = QStringLiteral("This text is too large to paste (over 1 MB). Split the file into "
                         "smaller files.");
    if (message == m_pasteError) return;
    m_pasteError = message;
    Q_EMIT pasteErrorChanged();
}

QString CsvImportSheetState::resultTitle() const
{
    if (!m_result) return {};
    if (m_result->imported)
        return QStringLiteral("Imported %1 rows (%2 created, %3 linked)")
            .arg(m_result->totalRows)
            .arg(m_result->createdCount())
            .arg(m_result->addedCount());
    return QStringLiteral("Validation failed (%1 problem rows)").arg(m_result->problemCount());
}

QString CsvImportSheetState::resultMessage() const
{
    if (!m_result) return {};
    QStringList lines;
    for (const CsvRowResult &row : m_result->rows) {
        if (row.errors.isEmpty()) continue;
        lines.append(QStringLiteral("Row ") + QString::number(row.row) + QStringLiteral(" (")
            + row.email + QStringLiteral("): ") + row.errors.join(QLatin1Char(' ')));
    }
    return lines.join(QLatin1Char('\n'));
}

QString CsvImportSheetState::closeLabel() const
{
    return imported() ? QStringLiteral("Done") : QStringLiteral("Close");
}

QCoro::Task<> CsvImportSheetState::importCsv()
{
    if (busy()) co_return;
    if (m_result) {
        m_result.reset();
        Q_EMIT resultChanged();
    }
    const QPointer<CsvImportSheetState> self(this);
    auto task = actions()->run<CsvImportResult>(
        [repo = ScreenContext::current().repoPointer(), cohortId = m_cohortId,
            csv = m_text]() -> QCoro::Task<CsvImportResult> {
            auto import = repo->importCohortCsv(cohortId, csv);
            co_return co_await std::move(import);
        },
        { .failureInline = true });
    std::optional<CsvImportResult> result = co_await std::move(task);
    if (!self || !result) co_return;
    m_result = std::move(result);
    Q_EMIT resultChanged();
}

void CsvImportSheetState::close()
{
    if (busy()) return;
    Q_EMIT finished(imported());
}
