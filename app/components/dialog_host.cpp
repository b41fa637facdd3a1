/*
 * Lets a coroutine open a dialog or sheet and wait for its answer. A request stores what the views
 * show, creates a shared PendingAnswer, signals the change and suspends; a view's call later
 * reaches finishDialog or finishSheet, which clears the state, signals again and resumes the task.
 * Dialog and sheet have separate pending slots, so a dialog and a sheet can be open together.
 * Items inside a sheet's content reach the host through SheetAttached, which searches their chain
 * of parents.
 */
#include "components/dialog_host.h"

#include "core/desktop_services.h"
#include "format/validators.h"

#include <QList>
#include <QQuickItem>
#include <QtQml/qqml.h>
#include <utility>

namespace {

// Always awaited as a named local: GCC 12 destroys an awaiter temporary inside `co_await`
// twice, which here would release the pending answer twice.
struct AnswerAwaiter
{
    // Shared with the host, so the answer outlives a host destroyed while the task waits.
    std::shared_ptr<PendingAnswer> pending;

    // Already true if a handler of the change signal answered before the task came to await; the
    // task then goes on without suspending.
    bool await_ready() const noexcept { return pending->done; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { pending->waiter = waiter; }
    std::optional<QVariant> await_resume() const { return pending->value; }
};

// Resumes the waiting task at once, so an answer is never left waiting for an event loop
// that may not run again.
void resolve(const std::shared_ptr<PendingAnswer> &pending, std::optional<QVariant> value)
{
    if (!pending || pending->done) return;
    pending->value = std::move(value);
    pending->done = true;
    // The handle is taken out before resuming, because the coroutine may run to its end inside
    // resume() and its handle must not be used again.
    if (auto waiter = std::exchange(pending->waiter, {})) waiter.resume();
}

const QString kConfirm = QStringLiteral("confirm");
const QString kReason = QStringLiteral("reason");
const QString kPrivacyNotice = QStringLiteral("privacyNotice");

} // namespace

DialogHost::DialogHost(QObject *parent)
    : QObject(parent)
{
    DesktopDialogs::addWindowHost(this);
}

DialogHost::~DialogHost()
{
    DesktopDialogs::removeWindowHost(this);
    // Cut before the tasks resume: content destroyed by one of them would otherwise run
    // finishSheet and emit signals during destruction.
    QObject::disconnect(m_sheetContentGone);
    // No signals now: the views going down with us must not call back in.
    resolve(std::exchange(m_dialogPending, nullptr), std::nullopt);
    resolve(std::exchange(m_sheetPending, nullptr), std::nullopt);
}

DialogHost *DialogHost::current()
{
    // Null also when the registered host is of another type.
    return dynamic_cast<DialogHost *>(DesktopDialogs::windowHost());
}

int DialogHost::reasonMaxLengthFor(bool required)
{
    return required ? 500 : 300;
}

QString DialogHost::reasonErrorFor(const QString &text, bool required)
{
    const auto error = required ? Validators::rejectionReason(text)
                                : Validators::optionalMax(text, reasonMaxLengthFor(false));
    return error.value_or(QString());
}

std::shared_ptr<PendingAnswer> DialogHost::openDialog(const QString &kind)
{
    m_dialog = kind;
    m_dialogPending = std::make_shared<PendingAnswer>();
    // A handler of dialogChanged may answer at once and empty the member; this copy still gives
    // the caller its answer.
    auto pending = m_dialogPending;
    setReasonError(QString());
    Q_EMIT dialogChanged();
    return pending;
}

QCoro::Task<bool> DialogHost::confirmAction(ConfirmRequest request)
{
    // Checked before any field is written, so a refused request leaves the texts of the dialog on
    // show untouched.
    if (m_dialogPending) co_return false;
    m_title = request.title;
    m_message = request.message;
    m_confirmLabel = request.confirmLabel;
    m_destructive = request.destructive;
    m_fieldLabel.clear();
    m_reasonRequired = false;
    AnswerAwaiter awaiter { openDialog(kConfirm) };
    const auto answer = co_await awaiter;
    // The host may be gone by now: only the answer is read.
    co_return answer && answer->toBool();
}

QCoro::Task<std::optional<QString>> DialogHost::askForReason(ReasonRequest request)
{
    if (m_dialogPending) co_return std::nullopt;
    m_title = request.title;
    m_message = request.message;
    m_confirmLabel = request.confirmLabel;
    m_destructive = true;
    m_fieldLabel = request.fieldLabel;
    m_reasonRequired = request.required;
    AnswerAwaiter awaiter { openDialog(kReason) };
    const auto answer = co_await awaiter;
    // Keeps a dismissal (none) apart from a submitted text that is empty.
    if (!answer) co_return std::nullopt;
    co_return answer->toString();
}

QCoro::Task<> DialogHost::showPrivacyNotice()
{
    if (m_dialogPending) co_return;
    m_title = QStringLiteral("Privacy notice");
    m_message.clear();
    m_confirmLabel = QStringLiteral("Close");
    m_destructive = false;
    m_fieldLabel.clear();
    m_reasonRequired = false;
    AnswerAwaiter awaiter { openDialog(kPrivacyNotice) };
    co_await awaiter;
}

QCoro::Task<std::optional<QVariant>> DialogHost::showAdaptiveSheet(SheetRequest request)
{
    if (m_sheetPending || !request.content) co_return std::nullopt;
    m_sheetTitle = request.title;
    m_sheetContent = request.content;
    // Content that goes away (its page was closed) leaves nothing to show.
    m_sheetContentGone = connect(
        request.content, &QObject::destroyed, this, [this] { finishSheet(std::nullopt); });
    m_sheetPending = std::make_shared<PendingAnswer>();
    auto pending = m_sheetPending;
    Q_EMIT sheetChanged();
    AnswerAwaiter awaiter { pending };
    co_return co_await awaiter;
}

void DialogHost::answerConfirm(bool confirmed)
{
    // The kind is compared so that a confirm arriving late, after the dialog closed or gave way to
    // another kind, answers nothing.
    if (m_dialog == kConfirm) finishDialog(QVariant(confirmed));
}

bool DialogHost::submitReason(const QString &text)
{
    if (m_dialog != kReason) return false;
    const QString error = reasonErrorFor(text, m_reasonRequired);
    if (!error.isEmpty()) {
        setReasonError(error);
        return false;
    }
    // Validation sees the text as typed; only the returned value is trimmed.
    finishDialog(QVariant(text.trimmed()));
    return true;
}

void DialogHost::reasonEdited(const QString &text)
{
    if (m_dialog == kReason && !m_reasonError.isEmpty()
        && reasonErrorFor(text, m_reasonRequired).isEmpty())
        setReasonError(QString());
}

void DialogHost::dismissDialog()
{
    if (m_dialogPending) finishDialog(std::nullopt);
}

void DialogHost::closeSheet(const QVariant &value)
{
    // The value is wrapped as an answer even when the QVariant itself is invalid, which differs
    // from the none of a dismissal.
    if (m_sheetPending) finishSheet(value);
}

// The hold is not consulted here, since the content's own Sheet.close() without a value also ends
// in this method.
void DialogHost::dismissSheet()
{
    if (m_sheetPending) finishSheet(std::nullopt);
}

void DialogHost::adoptSheetContent(QObject *content)
{
    if (!content) return;
    // Passing true creates the attached object when the content's root never mentions Sheet, so
    // items deeper inside still find the host there.
    if (auto *attached
        = qobject_cast<SheetAttached *>(qmlAttachedPropertiesObject<Sheet>(content, true)))
        attached->setHost(this);
}

void DialogHost::finishDialog(std::optional<QVariant> value)
{
    // Emptying the slot first means a dismissal made by a view during the signals finds nothing to
    // finish, and the resumed task can open a new dialog.
    auto pending = std::exchange(m_dialogPending, nullptr);
    m_dialog.clear();
    setReasonError(QString());
    // The views close first; the answer may open the next dialog straight away.
    Q_EMIT dialogChanged();
    resolve(pending, std::move(value));
}

void DialogHost::setSheetHeld(bool held)
{
    // A hold counts only while a sheet is open, so a request without one cannot block the next
    // sheet.
    held = held && m_sheetPending;
    if (held == m_sheetHeld) return;
    m_sheetHeld = held;
    Q_EMIT sheetHeldChanged();
}

void DialogHost::finishSheet(std::optional<QVariant> value)
{
    setSheetHeld(false);
    auto pending = std::exchange(m_sheetPending, nullptr);
    // Without this, the old content being destroyed later would close whichever sheet is open by
    // then.
    QObject::disconnect(m_sheetContentGone);
    m_sheetContent.clear();
    m_sheetTitle.clear();
    Q_EMIT sheetChanged();
    resolve(pending, std::move(value));
}

void DialogHost::setReasonError(const QString &text)
{
    if (m_reasonError == text) return;
    m_reasonError = text;
    Q_EMIT reasonErrorChanged();
}

void SheetAttached::close(const QVariant &value)
{
    if (DialogHost *host = findHost()) host->closeSheet(value);
}

void SheetAttached::setHost(DialogHost *host)
{
    m_host = host;
    // holdOpen may have been set before the content was adopted, when no host could be found; the
    // hold is passed on now.
    if (m_host && m_holdOpen) m_host->setSheetHeld(true);
}

void SheetAttached::setHoldOpen(bool hold)
{
    if (hold == m_holdOpen) return;
    m_holdOpen = hold;
    if (DialogHost *host = findHost()) host->setSheetHeld(hold);
    Q_EMIT holdOpenChanged();
}

void SheetAttached::close()
{
    if (DialogHost *host = findHost()) host->dismissSheet();
}

// The content's root carries the host; any item inside finds it through its parents.
DialogHost *SheetAttached::findHost() const
{
    if (m_host) return m_host;
    QObject *object = parent();
    while (object) {
        if (auto *attached
            = qobject_cast<SheetAttached *>(qmlAttachedPropertiesObject<Sheet>(object, false));
            attached && attached->m_host)
            return attached->m_host;
        // The visual parent is preferred, as an item's QObject parent may differ from the item it
        // sits in; objects that are not items, and items without a visual parent, climb by QObject
        // parent.
        auto *item = qobject_cast<QQuickItem *>(object);
        object = item && item->parentItem() ? item->parentItem() : object->parent();
    }
    return nullptr;
}
