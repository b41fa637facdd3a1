#include "support/fake_services.h"

QCoro::Task<bool> FakeDialogs::confirmAction(ConfirmRequest request)
{
    confirmRequests.append(request);
    co_return confirmAnswers.isEmpty() ? false : confirmAnswers.takeFirst();
}

QCoro::Task<std::optional<QString>> FakeDialogs::askForReason(ReasonRequest request)
{
    reasonRequests.append(request);
    co_return reasonAnswers.isEmpty() ? std::nullopt : reasonAnswers.takeFirst();
}

QCoro::Task<> FakeDialogs::showPrivacyNotice()
{
    ++privacyNotices;
    co_return;
}

QCoro::Task<std::optional<QVariant>> FakeDialogs::showAdaptiveSheet(SheetRequest request)
{
    sheetRequests.append(request);
    co_return sheetAnswers.isEmpty() ? std::nullopt : sheetAnswers.takeFirst();
}

QCoro::Task<QString> FakeCsvSaver::save(QString fileName, QString csv)
{
    if (failure) std::rethrow_exception(failure);
    saved.append(Saved { fileName, csv });
    co_return QStringLiteral("Saved to ") + folder + QLatin1Char('/') + fileName;
}
