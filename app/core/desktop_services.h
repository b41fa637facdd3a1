// The desktop's own services behind AppScope. Messages and the URL opener are complete; the
// dialogs and the CSV saver are placeholders until their components exist.
#pragma once

#include "app_services.h"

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
    bool openUrl(const QUrl &url) override;
};

// Placeholder: answers as if the user dismissed every dialog.
class DesktopDialogs : public DialogService
{
public:
    QCoro::Task<bool> confirmAction(ConfirmRequest request) override;
    QCoro::Task<std::optional<QString>> askForReason(ReasonRequest request) override;
    QCoro::Task<> showPrivacyNotice() override;
};

// Placeholder: refuses to save until the file saver exists.
class DesktopCsvSaver : public CsvSaver
{
public:
    QCoro::Task<QString> save(QString fileName, QString csv) override;
};
