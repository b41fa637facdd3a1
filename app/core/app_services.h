// The services screens use besides the repository: short messages, dialogs, the URL opener
// and the CSV saver. Abstract so that tests can stand in for the desktop ones.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <optional>

// Replaces the current short message at the bottom of the page.
class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual void showMessage(const QString &text) = 0;
};

struct ConfirmRequest
{
    QString title;
    QString message;
    QString confirmLabel;
    bool destructive = false;
};

struct ReasonRequest
{
    QString title;
    QString message;
    QString fieldLabel;
    QString confirmLabel;
    bool required = false;
};

class DialogService
{
public:
    virtual ~DialogService() = default;
    // True only when the confirm button was pressed; "Keep it" and dismissing answer false.
    virtual QCoro::Task<bool> confirmAction(ConfirmRequest request) = 0;
    // The trimmed reason (possibly empty), or none when the user went back.
    virtual QCoro::Task<std::optional<QString>> askForReason(ReasonRequest request) = 0;
    // Completes when the notice is closed.
    virtual QCoro::Task<> showPrivacyNotice() = 0;
};

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // False when nothing could open the address.
    virtual bool openUrl(const QUrl &url) = 0;
};

class CsvSaver
{
public:
    virtual ~CsvSaver() = default;
    // Writes the file and answers the text shown to the user ("Saved to " and the path);
    // fails when the file cannot be written.
    virtual QCoro::Task<QString> save(QString fileName, QString csv) = 0;
};
