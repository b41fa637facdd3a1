#include "desktop_services.h"

#include "failures.h"

#include <QDesktopServices>

bool DesktopUrlOpener::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

QCoro::Task<bool> DesktopDialogs::confirmAction(ConfirmRequest request)
{
    Q_UNUSED(request);
    co_return false;
}

QCoro::Task<std::optional<QString>> DesktopDialogs::askForReason(ReasonRequest request)
{
    Q_UNUSED(request);
    co_return std::nullopt;
}

QCoro::Task<> DesktopDialogs::showPrivacyNotice()
{
    co_return;
}

QCoro::Task<QString> DesktopCsvSaver::save(QString fileName, QString csv)
{
    Q_UNUSED(fileName);
    Q_UNUSED(csv);
    throw RepositoryException(QStringLiteral("Saving files is not available yet."));
    co_return QString();
}
