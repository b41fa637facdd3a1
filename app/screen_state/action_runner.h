// The one way a screen runs an action: busy while it runs, a second press ignored, nothing
// touched once the page has gone, the failure's sentence shown, and on success the message
// and the reload of the page's view, in that order.
#pragma once

#include "core/app_services.h"
#include "screen_state/async_view.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

struct ActionOptions
{
    // The short message shown once the action succeeded; none when empty.
    QString success {};
    // Reload the view after a success (a failed reload is also said in a short message).
    bool reload = false;
    // The failure's sentence goes to errorText (a banner on the page) instead of a short
    // message.
    bool failureInline = false;
    // A failure shows nothing at all: the page stays as it was and the user may simply try
    // again (signing out, where nothing on the page is wrong).
    bool quietFailure = false;
    // After a success the runner stays busy: the page is about to go (the router moves a
    // signed-in user on) and must neither look idle nor take another press until then.
    bool stayBusy = false;
    // After the success message and the reload, still busy: what the page does next (leave
    // for the new record, say). Not called when the page went away meanwhile.
    std::function<void()> afterSuccess {};
    // After a failure's sentence, still busy: true reloads the view (a refusal that says the
    // page's data is stale). Not called when the page went away meanwhile.
    std::function<bool(const std::exception_ptr &)> afterFailure {};
};

class ActionRunner : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a screen's state")
    // True while an action (and the reload after it) runs; the page disables its controls.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The last failure's sentence when failures are shown inline; cleared by the next action.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    using Action = std::function<QCoro::Task<>()>;

    // A child of the state it runs for; `view` is the view to reload, if any.
    explicit ActionRunner(QObject *owner, AsyncViewState *view = nullptr);

    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }
    void setErrorText(const QString &text);

    // Runs the action unless one is running. True when it succeeded and the page is still
    // there; false when it was ignored, failed, or the page went away meanwhile (then nothing
    // more happens). The action is kept alive here until its task has ended.
    QCoro::Task<bool> run(Action action, ActionOptions options = {});

    // As run(), for an action with a result: the result, or none as run() answers false.
    template<typename T>
    QCoro::Task<std::optional<T>> run(
        std::function<QCoro::Task<T>()> action, ActionOptions options = {})
    {
        auto result = std::make_shared<std::optional<T>>();
        auto ran = run(Action([action = std::move(action), result]() -> QCoro::Task<> {
            auto task = action();
            *result = co_await std::move(task);
        }),
            std::move(options));
        const bool done = co_await std::move(ran);
        co_return done ? std::move(*result) : std::nullopt;
    }

    // Asks before an action. True only when confirmed, the page is still there and no other
    // action started while the dialog was open.
    QCoro::Task<bool> confirm(ConfirmRequest request);
    // The reason given, or none when the user went back, the page went away or another
    // action started meanwhile.
    QCoro::Task<std::optional<QString>> askForReason(ReasonRequest request);

Q_SIGNALS:
    void busyChanged();
    void errorTextChanged();

private:
    void setBusy(bool busy);

    QPointer<AsyncViewState> m_view;
    bool m_busy = false;
    QString m_errorText;
};
