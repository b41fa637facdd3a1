// The services screens use besides the repository: short messages, dialogs, the URL opener
// and the CSV saver. Abstract so that tests can stand in for the desktop ones.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <optional>

class QQmlComponent;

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

// A panel of extra controls: from the bottom on compact windows, from the right otherwise.
struct SheetRequest
{
    QString title;
    // Built inside the sheet; its items close it with `Sheet.close(value)` or `Sheet.close()`.
    QQmlComponent *content = nullptr;
};

// Await an answer into a local before testing it: GCC 12 miscompiles a co_await of a task
// inside an if condition (`if (!co_await dialogs.confirmAction(...))` crashes on resumption).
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
    // The value the content closed the sheet with, or none when it was dismissed.
    virtual QCoro::Task<std::optional<QVariant>> showAdaptiveSheet(SheetRequest request) = 0;
};

class UrlOpener
{
public:
    using LateFailure = std::function<void()>;
    virtual ~UrlOpener() = default;
    // False when nothing could open the address. An opening that started may still fail
    // once the desktop has looked for a handler: `failedLater` is then called, once.
    virtual bool openUrl(const QUrl &url, LateFailure failedLater) = 0;
};

class CsvSaver
{
public:
    virtual ~CsvSaver() = default;
    // Writes the file and answers the text shown to the user ("Saved to " and the path);
    // fails when the file cannot be written.
    virtual QCoro::Task<QString> save(QString fileName, QString csv) = 0;
};
