/*
 * Holds the CSV text of a member import, sends it to the repository and turns the answer into
 * banner texts. Edits go through setText(), which also drops a paste error, and text above a size
 * limit gets a shortened preview. importCsv() starts a coroutine that clears the previous result,
 * awaits the run and stores the new one; the title, message and close label are derived from that
 * stored result.
 */
#include "screens/admin/csv_import_sheet.h"

#include "components/paste_limit.h"
#include "core/screen_context.h"
#include "tandrel_repository.h"

#include <QLocale>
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

bool CsvImportSheetState::held() const
{
    return m_text.size() > kLargestShownFileText;
}

QString CsvImportSheetState::preview() const
{
    if (!held()) return {};
    // A few short lines: a text item lays out its whole text, however few lines it shows.
    constexpr int lines = 10;
    constexpr int lineLength = 160;
    QStringList shown;
    qsizetype at = 0;
    // Stops after ten lines, so a huge text is not scanned whole. With "a\nb", at goes 0, 2, 4 and
    // the loop ends with two lines; a final newline adds no empty line.
    while (shown.size() < lines && at < m_text.size()) {
        qsizetype end = m_text.indexOf(QLatin1Char('\n'), at);
        if (end < 0) end = m_text.size();
        QStringView line = QStringView(m_text).mid(at, end - at);
        // A line of 161 characters becomes its first 160 and an ellipsis, while one of exactly 160
        // stays whole.
        shown.append(line.size() > lineLength ? line.left(lineLength).toString() + QChar(0x2026)
                                              : line.toString());
        at = end + 1;
    }
    return shown.join(QLatin1Char('\n'));
}

QString CsvImportSheetState::heldNote() const
{
    if (!held()) return {};
    return QStringLiteral("%1 characters: too many to edit here, so only the start is shown. "
                          "\"Validate & import\" checks and imports all of them.")
        .arg(QLocale(QLocale::English).toString(m_text.size()));
}

void CsvImportSheetState::clearText()
{
    setText(headerLine() + QLatin1Char('\n'));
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

void CsvImportSheetState::importCsv()
{
    doImportCsv();
}

QCoro::Task<> CsvImportSheetState::doImportCsv()
{
    if (busy()) co_return;
    if (m_result) {
        // The old banner goes before the new run starts, so a failed run cannot leave an earlier
        // success on show.
        m_result.reset();
        Q_EMIT resultChanged();
    }
    // The sheet may be destroyed while the import runs, so this guard is checked after the await,
    // before any member is touched.
    const QPointer<CsvImportSheetState> self(this);
    // The lambda captures the cohort id and text by value: edits made during the run do not change
    // what is sent, and it never needs the sheet itself.
    auto task = actions()->run<CsvImportResult>(
        [repo = ScreenContext::current().repoPointer(), cohortId = m_cohortId,
            csv = m_text]() -> QCoro::Task<CsvImportResult> {
            auto import = repo->importCohortCsv(cohortId, csv);
            co_return co_await std::move(import);
        },
        { .failureInline = true });
    std::optional<CsvImportResult> result = co_await std::move(task);
    // Without a result, m_result stays empty from the reset above, so imported() is false and the
    // close button reads "Close".
    if (!self || !result) co_return;
    m_result = std::move(result);
    Q_EMIT resultChanged();
}

void CsvImportSheetState::close()
{
    // Closing is ignored during a run, as the outcome that finished() reports is not known yet.
    if (busy()) return;
    Q_EMIT finished(imported());
}
