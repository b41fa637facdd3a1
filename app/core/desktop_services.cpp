#include "core/desktop_services.h"

#include <QDesktopServices>
#include <QList>
#include <QThread>
#include <atomic>

#if !defined(Q_OS_LINUX)
namespace {

// While an address is being opened, the messages logged on that thread are dropped: the
// platform's opener writes the address it failed to open into its warnings, and a call
// address carries the call token. Messages of other threads pass to the handler before.
std::atomic<QThread *> openingThread { nullptr };
std::atomic<QtMessageHandler> handlerBefore { nullptr };

void dropWhileOpening(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (QThread::currentThread() == openingThread.load()) return;
    if (const QtMessageHandler before = handlerBefore.load()) before(type, context, text);
}

class QuietWhileOpening
{
public:
    QuietWhileOpening()
    {
        openingThread.store(QThread::currentThread());
        handlerBefore.store(qInstallMessageHandler(nullptr));
        qInstallMessageHandler(dropWhileOpening);
    }
    ~QuietWhileOpening()
    {
        qInstallMessageHandler(handlerBefore.load());
        openingThread.store(nullptr);
    }
    QuietWhileOpening(const QuietWhileOpening &) = delete;
    QuietWhileOpening &operator=(const QuietWhileOpening &) = delete;
};

} // namespace
#endif

bool DesktopUrlOpener::openUrl(const QUrl &url, LateFailure failedLater)
{
#if defined(Q_OS_LINUX)
    // The platform's own way starts xdg-open on the application's streams and never learns
    // whether it found a handler.
    return m_opener.open(url, std::move(failedLater));
#else
    Q_UNUSED(failedLater);
    const QuietWhileOpening quiet;
    return QDesktopServices::openUrl(url);
#endif
}

namespace {

QList<DialogService *> &windowHosts()
{
    static QList<DialogService *> list;
    return list;
}

} // namespace

void DesktopDialogs::addWindowHost(DialogService *host)
{
    windowHosts().append(host);
}

void DesktopDialogs::removeWindowHost(DialogService *host)
{
    windowHosts().removeAll(host);
}

DialogService *DesktopDialogs::windowHost()
{
    return windowHosts().isEmpty() ? nullptr : windowHosts().constLast();
}

QCoro::Task<bool> DesktopDialogs::confirmAction(ConfirmRequest request)
{
    DialogService *host = windowHost();
    if (!host) co_return false;
    co_return co_await host->confirmAction(std::move(request));
}

QCoro::Task<std::optional<QString>> DesktopDialogs::askForReason(ReasonRequest request)
{
    DialogService *host = windowHost();
    if (!host) co_return std::nullopt;
    co_return co_await host->askForReason(std::move(request));
}

QCoro::Task<> DesktopDialogs::showPrivacyNotice()
{
    DialogService *host = windowHost();
    if (!host) co_return;
    co_await host->showPrivacyNotice();
}

QCoro::Task<std::optional<QVariant>> DesktopDialogs::showAdaptiveSheet(SheetRequest request)
{
    DialogService *host = windowHost();
    if (!host) co_return std::nullopt;
    co_return co_await host->showAdaptiveSheet(std::move(request));
}
