// The desktop CSV saver: writes a CSV text into the user's documents directory.
#pragma once

#include "core/app_services.h"

#include <QString>
#include <memory>

class FileCsvSaver : public CsvSaver
{
public:
    // Saves into documentsDirectory; an empty one means the user's documents directory as the
    // operating system gives it.
    explicit FileCsvSaver(QString documentsDirectory = QString());

    // Writes a byte-order mark and the text as UTF-8, replacing a file of that name, and
    // answers "Saved to " and the path. The name must be a plain file name: one with a path
    // separator, a drive colon or ".." is refused so that it cannot leave the directory.
    // Fails with a RepositoryException; a failed write leaves no file behind.
    QCoro::Task<QString> save(QString fileName, QString csv) override;

    // Where saved files go, for the download panel.
    static QString note();
    static QString failureText();

private:
    QString m_documentsDirectory;
};

// The saver of this platform.
std::unique_ptr<CsvSaver> createCsvSaver();
