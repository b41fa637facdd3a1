// The window's dialog host: the one confirmation, reason or privacy dialog and the one
// adaptive sheet on show, the tasks that await their answers, and the attached `Sheet.close`
// through which a sheet's content closes it.
#pragma once

#include "core/app_services.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <coroutine>
#include <memory>
#include <optional>

// One answer a task waits for. Filled once; the waiting coroutine is resumed at that moment.
struct PendingAnswer
{
    std::optional<QVariant> value; // none: dismissed
    bool done = false;
    std::coroutine_handle<> waiter;
};

class DialogHost : public QObject, public DialogService
{
    Q_OBJECT
    QML_ELEMENT
    // "", "confirm", "reason" or "privacyNotice".
    Q_PROPERTY(QString dialog READ dialog NOTIFY dialogChanged)
    Q_PROPERTY(QString title READ title NOTIFY dialogChanged)
    Q_PROPERTY(QString message READ message NOTIFY dialogChanged)
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY dialogChanged)
    Q_PROPERTY(bool destructive READ destructive NOTIFY dialogChanged)
    Q_PROPERTY(QString fieldLabel READ fieldLabel NOTIFY dialogChanged)
    Q_PROPERTY(bool reasonRequired READ reasonRequired NOTIFY dialogChanged)
    Q_PROPERTY(int reasonMaxLength READ reasonMaxLength NOTIFY dialogChanged)
    // The validator's message after a refused confirm; empty otherwise.
    Q_PROPERTY(QString reasonError READ reasonError NOTIFY reasonErrorChanged)
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetTitle READ sheetTitle NOTIFY sheetChanged)
    Q_PROPERTY(QQmlComponent *sheetContent READ sheetContent NOTIFY sheetChanged)
    // While the sheet's content saves, nothing but the content itself closes the sheet.
    Q_PROPERTY(bool sheetHeld READ sheetHeld NOTIFY sheetHeldChanged)
public:
    explicit DialogHost(QObject *parent = nullptr);
    // Whatever is still on show is answered as dismissed, so no task waits forever.
    ~DialogHost() override;

    // The host of the window most recently made, or null when no window hosts dialogs.
    static DialogHost *current();

    // One dialog at a time: a request while another dialog is on show is answered at once
    // as dismissed. A dialog may stand over an open sheet.
    QCoro::Task<bool> confirmAction(ConfirmRequest request) override;
    QCoro::Task<std::optional<QString>> askForReason(ReasonRequest request) override;
    QCoro::Task<> showPrivacyNotice() override;
    // One sheet at a time, likewise; a sheet without content is answered none at once.
    QCoro::Task<std::optional<QVariant>> showAdaptiveSheet(SheetRequest request) override;

    QString dialog() const { return m_dialog; }
    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QString confirmLabel() const { return m_confirmLabel; }
    bool destructive() const { return m_destructive; }
    QString fieldLabel() const { return m_fieldLabel; }
    bool reasonRequired() const { return m_reasonRequired; }
    int reasonMaxLength() const { return reasonMaxLengthFor(m_reasonRequired); }
    QString reasonError() const { return m_reasonError; }
    bool sheetOpen() const { return m_sheetPending != nullptr; }
    QString sheetTitle() const { return m_sheetTitle; }
    QQmlComponent *sheetContent() const { return m_sheetContent; }
    bool sheetHeld() const { return m_sheetHeld; }
    void setSheetHeld(bool held);

    // How many characters the reason field takes: 500 for a required reason, else 300.
    static int reasonMaxLengthFor(bool required);
    // The validator's message for a reason, or an empty text when it may be sent.
    static QString reasonErrorFor(const QString &text, bool required);

    // The confirmation's filled button (true) or "Keep it" (false).
    Q_INVOKABLE void answerConfirm(bool confirmed);
    // The reason dialog's confirm button: validates, and when valid closes with the text
    // trimmed. Answers whether the dialog closed.
    Q_INVOKABLE bool submitReason(const QString &text);
    // The reason field was edited: its message goes once the text would be taken; other
    // messages stay until the next press of the confirm button.
    Q_INVOKABLE void reasonEdited(const QString &text);
    // Any other way of closing the dialog on show: "Go back", the notice's "Close", Escape,
    // a press outside.
    Q_INVOKABLE void dismissDialog();
    // The sheet's content closing it with a value; and closing it without one.
    Q_INVOKABLE void closeSheet(const QVariant &value);
    Q_INVOKABLE void dismissSheet();
    // Ties a sheet's built content to this host, so that `Sheet.close` inside it finds it.
    Q_INVOKABLE void adoptSheetContent(QObject *content);

Q_SIGNALS:
    void dialogChanged();
    void reasonErrorChanged();
    void sheetChanged();
    void sheetHeldChanged();

private:
    // The pending answer of a new dialog, or null when one is already on show.
    std::shared_ptr<PendingAnswer> openDialog(const QString &kind);
    void finishDialog(std::optional<QVariant> value);
    void finishSheet(std::optional<QVariant> value);
    void setReasonError(const QString &text);

    QString m_dialog;
    QString m_title;
    QString m_message;
    QString m_confirmLabel;
    bool m_destructive = false;
    QString m_fieldLabel;
    bool m_reasonRequired = false;
    QString m_reasonError;
    std::shared_ptr<PendingAnswer> m_dialogPending;

    QString m_sheetTitle;
    QPointer<QQmlComponent> m_sheetContent;
    QMetaObject::Connection m_sheetContentGone;
    std::shared_ptr<PendingAnswer> m_sheetPending;
    bool m_sheetHeld = false;
};

// `Sheet.close(value)` and `Sheet.close()` from anywhere inside a sheet's content.
class SheetAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QObject::QObject;

    // Closes the sheet this item sits in with the value (none when called without one).
    // Outside a sheet it does nothing.
    Q_INVOKABLE void close(const QVariant &value);
    Q_INVOKABLE void close();
    // `Sheet.holdOpen: editor.busy`: while true the sheet cannot be dismissed (Escape, a
    // press outside, dragging, its "Close"), so a save that runs always reaches its end.
    Q_PROPERTY(bool holdOpen READ holdOpen WRITE setHoldOpen NOTIFY holdOpenChanged)
    bool holdOpen() const { return m_holdOpen; }
    void setHoldOpen(bool hold);

    void setHost(DialogHost *host);
    DialogHost *host() const { return m_host; }

private:
    DialogHost *findHost() const;

    QPointer<DialogHost> m_host;
    bool m_holdOpen = false;

Q_SIGNALS:
    void holdOpenChanged();
};

class Sheet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Only for its attached Sheet.close.")
    QML_ATTACHED(SheetAttached)
public:
    static SheetAttached *qmlAttachedProperties(QObject *object)
    {
        return new SheetAttached(object);
    }
};
