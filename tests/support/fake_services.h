// Stand-ins for the services behind AppScope: they record what a screen asked for and answer
// as the test set them up, at once.
#pragma once

#include "core/app_services.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <exception>
#include <optional>
#include <utility>

class FakeMessages : public MessageService
{
public:
    void showMessage(const QString &text) override { shown.append(text); }
    QStringList shown;
};

class FakeDialogs : public DialogService
{
public:
    // Answers in order; once used up, every dialog answers as if dismissed.
    QList<bool> confirmAnswers;
    QList<std::optional<QString>> reasonAnswers;
    QList<std::optional<QVariant>> sheetAnswers;

    QList<ConfirmRequest> confirmRequests;
    QList<ReasonRequest> reasonRequests;
    QList<SheetRequest> sheetRequests;
    int privacyNotices = 0;

    QCoro::Task<bool> confirmAction(ConfirmRequest request) override;
    QCoro::Task<std::optional<QString>> askForReason(ReasonRequest request) override;
    QCoro::Task<> showPrivacyNotice() override;
    QCoro::Task<std::optional<QVariant>> showAdaptiveSheet(SheetRequest request) override;
};

class FakeUrlOpener : public UrlOpener
{
public:
    bool openUrl(const QUrl &url, LateFailure failedLater) override
    {
        opened.append(url);
        if (succeeds) lateFailures.append(std::move(failedLater));
        return succeeds;
    }
    // The openings that started find no handler after all, as the desktop's opener reports.
    void failStartedOpenings()
    {
        for (const LateFailure &failed : std::exchange(lateFailures, {}))
            if (failed) failed();
    }
    QList<QUrl> opened;
    bool succeeds = true;
    QList<LateFailure> lateFailures;
};

class FakeCsvSaver : public CsvSaver
{
public:
    struct Saved
    {
        QString fileName;
        QString csv;
    };
    // Answers "Saved to " and the folder joined with the file name, or fails when told to.
    QString folder = QStringLiteral("/home/tester/Documents");
    std::exception_ptr failure;
    QList<Saved> saved;

    QCoro::Task<QString> save(QString fileName, QString csv) override;
};
