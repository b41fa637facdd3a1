#include "desktop_services.h"

#include "dialog_host.h"

#include <QDesktopServices>

bool DesktopUrlOpener::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

QCoro::Task<bool> DesktopDialogs::confirmAction(ConfirmRequest request)
{
    DialogHost *host = DialogHost::current();
    if (!host) co_return false;
    co_return co_await host->confirmAction(std::move(request));
}

QCoro::Task<std::optional<QString>> DesktopDialogs::askForReason(ReasonRequest request)
{
    DialogHost *host = DialogHost::current();
    if (!host) co_return std::nullopt;
    co_return co_await host->askForReason(std::move(request));
}

QCoro::Task<> DesktopDialogs::showPrivacyNotice()
{
    DialogHost *host = DialogHost::current();
    if (!host) co_return;
    co_await host->showPrivacyNotice();
}

QCoro::Task<std::optional<QVariant>> DesktopDialogs::showAdaptiveSheet(SheetRequest request)
{
    DialogHost *host = DialogHost::current();
    if (!host) co_return std::nullopt;
    co_return co_await host->showAdaptiveSheet(std::move(request));
}
