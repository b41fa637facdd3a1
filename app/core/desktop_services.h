// The desktop's own services behind AppScope: messages, dialogs and sheets, and the URL
// opener. The CSV saver is the file saver in csv_saver.h.
#pragma once

#include "core/app_services.h"
#include "core/desktop_opener.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Hands each message to the page frame, which shows it at the bottom of the window.
class DesktopMessages : public QObject, public MessageService
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through AppScope.")
public:
    using QObject::QObject;
    void showMessage(const QString &text) override { Q_EMIT messageShown(text); }

Q_SIGNALS:
    void messageShown(const QString &text);
};

class DesktopUrlOpener : public UrlOpener
{
public:
    bool openUrl(const QUrl &url, LateFailure failedLater) override;

private:
#if defined(Q_OS_LINUX)
    DesktopOpener m_opener;
#endif
};

// Hands each dialog and sheet to the dialog host of the application window. Without a window
// (nothing could be shown) every request is answered as dismissed.
class DesktopDialogs : public DialogService
{
public:
    // Each window's dialog host is listed while it lives, in the order the windows were made;
    // the newest answers.
    static void addWindowHost(DialogService *host);
    static void removeWindowHost(DialogService *host);
    static DialogService *windowHost();

    QCoro::Task<bool> confirmAction(ConfirmRequest request) override;
    QCoro::Task<std::optional<QString>> askForReason(ReasonRequest request) override;
    QCoro::Task<> showPrivacyNotice() override;
    QCoro::Task<std::optional<QVariant>> showAdaptiveSheet(SheetRequest request) override;
};
