#include "core/csv_saver.h"

#include "failures.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1String(".."))) return false;
    // ':' too: on Windows "C:name.csv" is a path relative to another drive's directory.
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c == QChar(0))
            return false;
    }
    return true;
}

[[noreturn]] void fail()
{
    throw RepositoryException(FileCsvSaver::failureText());
}

} // namespace

FileCsvSaver::FileCsvSaver(QString documentsDirectory)
    : m_documentsDirectory(std::move(documentsDirectory))
{
}

QString FileCsvSaver::note()
{
    return QStringLiteral("On this device the file is saved to the app documents folder, and its "
                          "path is shown here once it is saved.");
}

QString FileCsvSaver::failureText()
{
    return QStringLiteral("The file could not be saved. Please try again.");
}

QCoro::Task<QString> FileCsvSaver::save(QString fileName, QString csv)
{
    if (!isPlainFileName(fileName)) fail();
    const QString directory = m_documentsDirectory.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        : m_documentsDirectory;
    if (directory.isEmpty() || !QDir().mkpath(directory)) fail();

    const QString path = QDir(directory).filePath(fileName);
    // QSaveFile writes beside the target and renames only on commit, so a failed write never
    // leaves a half file and an existing file is replaced whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) fail();
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        fail();
    }
    if (!file.commit()) fail();
    co_return QLatin1String("Saved to ") + QDir::toNativeSeparators(path);
}

std::unique_ptr<CsvSaver> createCsvSaver()
{
    return std::make_unique<FileCsvSaver>();
}
