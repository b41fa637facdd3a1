// The loader behind every screen's `AsyncView`: runs the screen's loader, numbers the loads so
// that only the newest one is applied, and says what the view shows; plus `loadBoth` and
// `loadAll3` for loaders that await several repository calls at once.
#pragma once

#include "wait_all.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <any>
#include <exception>
#include <functional>
#include <tuple>
#include <utility>

namespace async_view_detail {
// A load of any type, held as the one value the view stores.
using ErasedLoader = std::function<QCoro::Task<std::any>()>;
using ErasedEmptyTest = std::function<bool(const std::any &)>;

template<typename T> QCoro::Task<std::any> erase(QCoro::Task<T> load)
{
    T value = co_await std::move(load);
    co_return std::any(std::move(value));
}
} // namespace async_view_detail

// Made and given its loader by a screen's state, which hands it to the page's `AsyncView`.
class AsyncViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a screen's state, which sets its loader")
    // What the view shows: "loading" (nothing loaded yet), "data", "empty" (the empty test
    // holds for the data) or "error" (an error is stored; it hides earlier data).
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    // The sentence the user reads for the stored error; empty without one.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int loadNumber READ loadNumber NOTIFY changed)
    // A new key that is not equal to the old one starts a new load (once loading has begun).
    Q_PROPERTY(QVariant reloadKey READ reloadKey WRITE setReloadKey NOTIFY reloadKeyChanged)

public:
    explicit AsyncViewState(QObject *parent = nullptr);

    // The screen's loader: `load()` returns a QCoro::Task<T> that fetches anew at each call,
    // and loaded<T>() reads back what the newest applied load gave.
    template<typename Load> void setLoader(Load load)
    {
        using T = typename decltype(load())::value_type;
        setErasedLoader([load = std::move(load)] { return async_view_detail::erase<T>(load()); });
    }
    // Whether the loaded `T` counts as empty (the view then shows its empty content).
    template<typename T, typename Test> void setEmptyTest(Test test)
    {
        setErasedEmptyTest([test = std::move(test)](const std::any &value) {
            const T *typed = std::any_cast<T>(&value);
            return typed && test(*typed);
        });
    }
    // What the newest applied load gave; nullptr before the first one (or for another type).
    template<typename T> const T *loaded() const
    {
        return m_hasData ? std::any_cast<T>(&m_value) : nullptr;
    }
    // `apply(const T &)` runs each time a load's data is applied, before `changed`.
    template<typename T, typename Receiver, typename Apply>
    void onLoaded(Receiver *receiver, Apply apply)
    {
        connect(this, &AsyncViewState::dataChanged, receiver, [this, apply = std::move(apply)] {
            if (const T *value = loaded<T>()) apply(*value);
        });
    }

    // Starts a load and completes when its answer has been applied, or dropped because a
    // newer load started or the view went away meanwhile. Never fails: a failure of the
    // loader is stored as the error. QML calls it too (without waiting), as the reload
    // callback and from "Retry".
    Q_INVOKABLE void reload();
    QCoro::Task<> doReload();
    // The reload that follows a successful action of the page: as reload(), and when that
    // load fails its text is also shown as a short message, so the user learns why the page
    // they acted on turned into the error view.
    QCoro::Task<> reloadAfterAction();
    // The view calls these when it is shown and when it goes away: the first call of
    // start() runs the first load; after stop() answers still arriving are dropped.
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    // The view calls this when it is hidden (a page was put over its own) and shown again.
    // Shown again after the pages changed stored data meanwhile (the scope's data revision
    // moved on since this view's last load began or since it was hidden), it reloads over
    // what it shows; a plain return, with nothing changed, loads nothing.
    Q_INVOKABLE void setShown(bool shown);

    QString status() const;
    bool hasData() const { return m_hasData; }
    bool hasError() const { return bool(m_error); }
    std::exception_ptr error() const { return m_error; }
    QString errorText() const;
    bool loading() const { return m_loading; }
    int loadNumber() const { return m_loadNumber; }
    // True when there is data and the empty test holds for it.
    bool isEmpty() const;

    QVariant reloadKey() const { return m_reloadKey; }
    void setReloadKey(const QVariant &key);

Q_SIGNALS:
    void changed();
    // A load's data was applied. Sent before `changed`, so that what a screen fills from the
    // data is in place when the view made for the new status reads it.
    void dataChanged();
    void reloadKeyChanged();

private:
    void setErasedLoader(async_view_detail::ErasedLoader loader);
    void setErasedEmptyTest(async_view_detail::ErasedEmptyTest test);

    async_view_detail::ErasedLoader m_loader;
    async_view_detail::ErasedEmptyTest m_emptyTest;
    QVariant m_reloadKey;
    // What the view shows, applied in this order.
    std::any m_value;
    bool m_hasData = false;
    std::exception_ptr m_error;
    bool m_loading = true;
    int m_loadNumber = 0;

    bool m_stopped = false;
    // The data revision what the view shows is known to be current for: the one its last
    // load began at, or the one it was hidden at (a change made while it was shown was made
    // on its own page, which shows it itself).
    int m_knownRevision = 0;
};

// Both results in the order given, once both tasks have finished; the first failure (in
// argument order) when either fails. The tasks are already running: this starts nothing.
template<typename A, typename B>
QCoro::Task<std::pair<A, B>> loadBoth(QCoro::Task<A> first, QCoro::Task<B> second)
{
    auto [a, b] = co_await waitAll(std::move(first), std::move(second));
    co_return std::pair<A, B>(std::move(a), std::move(b));
}

// The three results in the order given, once all have finished; the first failure otherwise.
template<typename A, typename B, typename C>
QCoro::Task<std::tuple<A, B, C>> loadAll3(
    QCoro::Task<A> first, QCoro::Task<B> second, QCoro::Task<C> third)
{
    co_return co_await waitAll(std::move(first), std::move(second), std::move(third));
}
