// The loader state without a window: what a view shows through the first load, failures,
// retries and reloads, which of overlapping loads is applied, the reload key, the reload of a
// view shown again after data changed, and the combined waits of loadBoth and loadAll3.
#include "failures.h"
#include "screen_state/async_view.h"
#include "support/fake_repository.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTest>
#include <memory>

namespace {

// Tells an awaiting load that its call was answered.
class AnswerSignal : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void answered();
};

// One call of a scripted loader: waits until the test answers it.
template<typename T> class PendingCall
{
public:
    // Stores the value before finish() emits the signal, because the load may read it as soon as
    // it resumes. It returns once the load has taken the answer, so a test can check the state on
    // the next line without waiting itself.
    void succeed(T value)
    {
        m_value = std::move(value);
        finish();
    }
    // Same order as succeed(): the error is in place before the load is woken. A null error would
    // count as success, since awaitAnswer() tells the two outcomes apart by whether an error is
    // set.
    void fail(std::exception_ptr error)
    {
        m_error = std::move(error);
        finish();
    }
    // True from the moment the test answers, which is earlier than the load taking the answer;
    // awaitAnswer() uses it to skip waiting for a signal that has already been sent.
    bool done() const { return m_done; }
    AnswerSignal *signal() { return &m_signal; }
    // The awaiting load took the answer.
    void taken() { m_resumed = true; }
    const T &value() const { return m_value; }
    std::exception_ptr error() const { return m_error; }

private:
    // Wakes the load, then turns the event loop until awaitAnswer() has called taken(). If no load
    // takes the answer, the wait times out and the test fails here.
    void finish()
    {
        // Set before the signal: a signal is not remembered, so a load that starts to wait after
        // the emission has to see the flag instead.
        m_done = true;
        Q_EMIT m_signal.answered();
        // The awaiting load resumes from the event loop; by the time this returns, it has
        // applied (or dropped) the answer.
        QVERIFY(QTest::qWaitFor([this] { return m_resumed; }));
    }
    AnswerSignal m_signal;
    bool m_done = false;
    bool m_resumed = false;
    // Value-initialised, so T needs a default constructor; on failure it keeps this value and is
    // never read by the load.
    T m_value {};
    std::exception_ptr m_error;
};

// A free coroutine holding the call, so that it lives while the load awaits it.
template<typename T> QCoro::Task<T> awaitAnswer(std::shared_ptr<PendingCall<T>> call)
{
    // Checks first and waits second. Awaiting a signal that was already emitted would suspend this
    // load for good.
    if (!call->done()) co_await qCoro(call->signal(), &AnswerSignal::answered);
    // Comes before the rethrow, so that finish() is released after a failure as well as after a
    // value.
    call->taken();
    if (call->error()) std::rethrow_exception(call->error());
    co_return call->value();
}

// A loader of `T` whose every call waits for the test to answer it, so that answers can
// arrive in any order.
template<typename T> struct ScriptedLoader
{
    // In the order in which the loader was called: index 0 is the first load. Answered calls stay
    // in the list, so the indexes used by a test do not shift. Each call is shared with the
    // coroutine that awaits it.
    std::vector<std::shared_ptr<PendingCall<T>>> calls;

    // A call the test left unanswered answers now, so that no load stays suspended forever.
    ~ScriptedLoader()
    {
        for (const auto &call : calls)
            if (!call->done()) call->succeed(T {});
    }

    // Not a coroutine itself: it records the call and hands back the task that awaits it.
    auto loader()
    {
        // Captures this object by pointer, so the script has to outlive any use of the loader. The
        // tests declare the script before the state, which makes the state go first.
        return [this] {
            // Recorded before the task is created, so call(n) is usable as soon as a load has
            // begun. The coroutine takes its own shared pointer by value, so later growth of the
            // list does not disturb it.
            calls.push_back(std::make_shared<PendingCall<T>>());
            return awaitAnswer<T>(calls.back());
        };
    }
    // Throws std::out_of_range when the state has not started that many loads, rather than reading
    // past the end.
    PendingCall<T> &call(std::size_t index) { return *calls.at(index); }
};

// Sets the flag only if the task ends without an exception; a task that throws leaves it false.
// The task is taken by value and lives in this coroutine, while the flag is a reference and must
// outlive it.
QCoro::Task<> watch(QCoro::Task<> task, bool &done)
{
    co_await std::move(task);
    done = true;
}

// Wraps an exception as a pointer without throwing it, for fail(). Exception must be constructible
// from a QString, which is why std::logic_error is built directly where it is needed.
template<typename Exception> std::exception_ptr failure(const char *message)
{
    return std::make_exception_ptr(Exception(QString::fromUtf8(message)));
}

// A refusal carries its code.
std::exception_ptr refusal(const char *message)
{
    return std::make_exception_ptr(
        RuleViolation(Refusal::slotUnavailable, QString::fromUtf8(message)));
}

// Counts a call once the event loop has turned: the load really suspends.
QCoro::Task<int> countAfterATurn(int *calls)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // Increments before returning, so the first load yields 1 and the second 2; the value alone
    // tells which load was applied.
    co_return ++*calls;
}

// Appends its value when its time is up, so the list shows the order of finishing as opposed to
// the order of arguments. The list is a reference held across the suspension and must outlive the
// task.
QCoro::Task<int> valueAfter(int value, int ms, std::vector<int> &finished)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
    finished.push_back(value);
    co_return value;
}

// The text is taken by value because it has to survive the suspension. The tag stands for this
// task in the list of finished tasks, which holds only numbers.
QCoro::Task<QString> textAfter(QString text, int ms, std::vector<int> &finished, int tag)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
    finished.push_back(tag);
    co_return text;
}

// Records the tag before throwing, so a failed task also appears in the list of finished tasks.
QCoro::Task<QString> failAfter(QString message, int ms, std::vector<int> &finished, int tag)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
    finished.push_back(tag);
    throw RuleViolation(Refusal::invalidStatus, message);
}

} // namespace

// Qt Test runs the private slots; one ending in _data supplies rows to the slot of the same name,
// which then runs once per row. Tests that need a state build their own, so no loader state
// carries over from one to the next.
class AsyncViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsLoadingWithNothingStored();
    void firstAnswerDecidesWhatIsShown_data();
    void firstAnswerDecidesWhatIsShown();
    void retryAfterFirstFailureShowsThePlaceholderThenTheData();
    void failedReloadAfterDataShowsTheErrorAndKeepsTheData();
    void reloadKeepsTheDataShownWhileLoading();
    void viewShownAgainReloadsOnlyAfterDataChangedMeanwhile_data();
    void viewShownAgainReloadsOnlyAfterDataChangedMeanwhile();
    void onlyTheNewestOfOverlappingLoadsIsApplied();
    void onLoadedRunsForEachAppliedLoadOnly();
    void answerAfterTheViewWentAwayChangesNothing();
    void answerAfterTheStateWasDestroyedIsDropped();
    void reloadCompletesOnceItsAnswerIsApplied();
    void startRunsTheFirstLoadOnlyOnce();
    void reloadKey_data();
    void reloadKey();
    void reloadKeyBeforeTheFirstLoadLoadsNothing();
    void emptyTestWithoutDataIsNotEmpty();
    void missingLoaderShowsTheUnexpectedError();
    void loadBothGivesResultsInArgumentOrder();
    void loadBothFailsWithTheFirstFailureAfterBothFinished();
    void loadAll3GivesResultsInArgumentOrder();
    void loadAll3FailsWithTheFirstFailureInArgumentOrder();
};

void AsyncViewTest::startsLoadingWithNothingStored()
{
    AsyncViewState state;
    QCOMPARE(state.status(), QStringLiteral("loading"));
    QVERIFY(state.loading());
    QVERIFY(!state.hasData());
    QVERIFY(!state.hasError());
    QCOMPARE(state.errorText(), QString());
    QCOMPARE(state.loadNumber(), 0);
    // A null pointer, as opposed to a default value, is how a missing result is reported.
    QVERIFY(!state.loaded<int>());
}

void AsyncViewTest::firstAnswerDecidesWhatIsShown_data()
{
    QTest::addColumn<QString>("value");
    // Picks the case of the switch in the test: the kind is a number because an exception is not
    // held in the row itself.
    QTest::addColumn<int>("errorKind"); // 0 none, 1 rule, 2 needs connection, 3 format, 4 logic
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<bool>("hasData");
    const QString unexpected = QStringLiteral("Something unexpected happened. Please try again.");
    QTest::newRow("data") << "Ada, Grace" << 0 << "data" << QString() << true;
    // Empty is still data: the value is stored and can be read back, and only the status differs
    // from the row above.
    QTest::newRow("empty text: empty test holds") << "" << 0 << "empty" << QString() << true;
    QTest::newRow("rule violation: its own message") << QString() << 1 << "error"
                                                     << "You cannot book this time." << false;
    QTest::newRow("needs connection: its own message")
        << QString() << 2 << "error" << NeedsConnection::notSavedMessage() << false;
    QTest::newRow("format error: the unexpected sentence")
        << QString() << 3 << "error" << unexpected << false;
    QTest::newRow("programming error: the unexpected sentence")
        << QString() << 4 << "error" << unexpected << false;
}

void AsyncViewTest::firstAnswerDecidesWhatIsShown()
{
    QFETCH(QString, value);
    QFETCH(int, errorKind);
    QFETCH(QString, status);
    QFETCH(QString, errorText);
    QFETCH(bool, hasData);

    ScriptedLoader<QString> script;
    AsyncViewState state;
    state.setLoader(script.loader());
    // Set before start(), so it is in place when the first answer is judged.
    state.setEmptyTest<QString>([](const QString &names) { return names.isEmpty(); });
    state.start();
    // start() calls the loader before it returns, so the call can be answered straight away; the
    // load number already counts it although nothing has been applied.
    QCOMPARE(script.calls.size(), std::size_t(1));
    QCOMPARE(state.loadNumber(), 1);
    QCOMPARE(state.status(), QStringLiteral("loading"));

    switch (errorKind) {
    case 0:
        script.call(0).succeed(value);
        break;
    case 1:
        script.call(0).fail(refusal("You cannot book this time."));
        break;
    case 2:
        script.call(0).fail(
            std::make_exception_ptr(NeedsConnection(NeedsConnection::notSavedMessage())));
        break;
    case 3:
        script.call(0).fail(failure<FormatError>("missing key: id"));
        break;
    default:
        script.call(0).fail(std::make_exception_ptr(std::logic_error("bug")));
        break;
    }
    QCOMPARE(state.status(), status);
    QCOMPARE(state.errorText(), errorText);
    QCOMPARE(state.hasData(), hasData);
    QVERIFY(!state.loading());
    // Non-null exactly when hasData() is true; the pointer is tested before it is read because the
    // failure rows have nothing to read.
    const QString *loaded = state.loaded<QString>();
    QCOMPARE(loaded != nullptr, hasData);
    if (loaded) QCOMPARE(*loaded, value);
    // Read back as another type: nothing.
    QVERIFY(!state.loaded<int>());
}

void AsyncViewTest::retryAfterFirstFailureShowsThePlaceholderThenTheData()
{
    ScriptedLoader<QString> script;
    AsyncViewState state;
    state.setLoader(script.loader());
    state.start();
    script.call(0).fail(std::make_exception_ptr(ConnectionFailure()));
    QCOMPARE(state.status(), QStringLiteral("error"));
    QCOMPARE(state.errorText(), ConnectionFailure::defaultMessage());

    bool done = false;
    // The load runs up to its first wait inside this call, so the checks below see the state while
    // the retry is pending.
    auto retry = watch(state.doReload(), done);
    // With no data to keep on show, a reload goes back to the placeholder and clears the old error
    // at once, not when the answer comes.
    QCOMPARE(state.status(), QStringLiteral("loading"));
    QVERIFY(state.loading());
    QVERIFY(!state.hasError());
    QCOMPARE(state.errorText(), QString());
    // Failed loads count too: the first was number 1, the retry is number 2.
    QCOMPARE(state.loadNumber(), 2);
    QVERIFY(!done);

    script.call(1).succeed(QStringLiteral("mentors"));
    QVERIFY(done);
    QCOMPARE(state.status(), QStringLiteral("data"));
    QCOMPARE(*state.loaded<QString>(), QStringLiteral("mentors"));
}

void AsyncViewTest::failedReloadAfterDataShowsTheErrorAndKeepsTheData()
{
    ScriptedLoader<int> script;
    AsyncViewState state;
    state.setLoader(script.loader());
    state.start();
    script.call(0).succeed(7);
    // The task is kept in a local while the load is pending; its answer is given through the
    // script, not by awaiting it.
    auto reload = state.doReload();
    script.call(1).fail(failure<RepositoryException>("The server could not answer."));
    QCOMPARE(state.status(), QStringLiteral("error"));
    QCOMPARE(state.errorText(), QStringLiteral("The server could not answer."));
    // The failure changes the status but does not discard the value: 7 from the first load can
    // still be read beside the error.
    QVERIFY(state.hasData());
    QCOMPARE(*state.loaded<int>(), 7);
    QVERIFY(!state.loading());
}

void AsyncViewTest::reloadKeepsTheDataShownWhileLoading()
{
    ScriptedLoader<int> script;
    AsyncViewState state;
    state.setLoader(script.loader());
    state.start();
    script.call(0).succeed(1);
    auto reload = state.doReload();
    // The status and loading() are separate: with data on show the status stays "data" during a
    // reload, and only loading() tells that one is running.
    QCOMPARE(state.status(), QStringLiteral("data"));
    QVERIFY(state.loading());
    QCOMPARE(*state.loaded<int>(), 1);
    script.call(1).succeed(2);
    QVERIFY(!state.loading());
    QCOMPARE(*state.loaded<int>(), 2);
}

void AsyncViewTest::viewShownAgainReloadsOnlyAfterDataChangedMeanwhile_data()
{
    QTest::addColumn<bool>("changedWhileShown");
    QTest::addColumn<bool>("changedWhileHidden");
    QTest::addColumn<bool>("reloads");
    QTest::newRow("nothing changed") << false << false << false;
    // Its own page made the change, and shows it itself.
    QTest::newRow("changed before it was hidden") << true << false << false;
    QTest::newRow("changed while hidden") << false << true << true;
    QTest::newRow("changed both times") << true << true << true;
}

void AsyncViewTest::viewShownAgainReloadsOnlyAfterDataChangedMeanwhile()
{
    QFETCH(bool, changedWhileShown);
    QFETCH(bool, changedWhileHidden);
    QFETCH(bool, reloads);
    FakeRepository repository;
    ScreenScope s;
    s.over(repository).start();
    ScriptedLoader<int> script;
    AsyncViewState state;
    state.setLoader(script.loader());
    state.start();
    script.call(0).succeed(1);

    // The change is reported on the scope, while the state is told only whether it is shown. What
    // counts is whether a report falls between setShown(false) and setShown(true).
    if (changedWhileShown) s.scope->noteDataChanged();
    state.setShown(false);
    if (changedWhileHidden) s.scope->noteDataChanged();
    state.setShown(true);
    // The reload starts within setShown(true), so the number has already risen. In the row
    // "changed both times" it goes from 1 to 2, not to 3: the change made while shown adds no
    // load.
    QCOMPARE(state.loadNumber(), reloads ? 2 : 1);
    // Quietly, over what it shows: never the placeholder.
    QCOMPARE(state.status(), QStringLiteral("data"));
    QCOMPARE(state.loading(), reloads);
    if (reloads) {
        script.call(1).succeed(2);
        QCOMPARE(*state.loaded<int>(), 2);
    }

    // Hidden and shown once more with nothing changed: nothing loads.
    state.setShown(false);
    // The earlier change has been used up by the first reload, so the number stays at 2 in the
    // rows that reloaded and at 1 in the others.
    state.setShown(true);
    QCOMPARE(state.loadNumber(), reloads ? 2 : 1);
}

void AsyncViewTest::onlyTheNewestOfOverlappingLoadsIsApplied()
{
    ScriptedLoader<QString> script;
    AsyncViewState state;
    state.setLoader(script.loader());
    bool firstDone = false;
    bool secondDone = false;
    // No start() is needed: doReload() can run the first load itself. Both calls return while
    // suspended, which makes the loads overlap.
    auto first = watch(state.doReload(), firstDone);
    auto second = watch(state.doReload(), secondDone);
    QCOMPARE(state.loadNumber(), 2);

    script.call(1).succeed(QStringLiteral("second"));
    QVERIFY(secondDone);
    QCOMPARE(*state.loaded<QString>(), QStringLiteral("second"));
    // The older load is still unanswered here, yet loading() is false: it follows the newest load
    // only.
    QVERIFY(!state.loading());

    // The first answers last, with data and then (in another run) with a failure: dropped.
    script.call(0).fail(refusal("stale"));
    // A superseded load still completes, and without throwing although its answer was a failure;
    // otherwise watch() would have left the flag false.
    QVERIFY(firstDone);
    QCOMPARE(state.status(), QStringLiteral("data"));
    QCOMPARE(*state.loaded<QString>(), QStringLiteral("second"));
    QVERIFY(!state.hasError());
}

void AsyncViewTest::onLoadedRunsForEachAppliedLoadOnly()
{
    ScriptedLoader<QString> script;
    AsyncViewState state;
    state.setLoader(script.loader());
    // Held by pointer so that the test can destroy it while a load is pending.
    auto receiver = std::make_unique<QObject>();
    QStringList applied;
    state.onLoaded<QString>(receiver.get(), [&](const QString &names) { applied.append(names); });
    // What the screen fills from the data is in place before the view hears of the change.
    int changedBeforeApplied = 0;
    // Counts a change signal that arrives when new data is readable but the onLoaded callback has
    // not yet received it. If "Ada" were announced first, applied would still be empty and the
    // count would become 1. Signals during a load or after a failure are left out, because the
    // data then belongs to an earlier load.
    connect(&state, &AsyncViewState::changed, receiver.get(), [&] {
        if (const QString *names = state.loaded<QString>(); names && !state.loading()
            && !state.hasError() && (applied.isEmpty() || applied.last() != *names))
            ++changedBeforeApplied;
    });
    state.start();
    script.call(0).succeed(QStringLiteral("Ada"));
    QCOMPARE(applied, QStringList { QStringLiteral("Ada") });

    // Overlapping reloads: the first answers last and is dropped; a failure applies no data.
    auto first = state.doReload();
    auto second = state.doReload();
    // The indexes follow the order of loading: 0 is start(), 1 and 2 are the overlapping reloads,
    // 3 is the one that fails and 4 the last. Answering 2 before 1 makes 1 the outdated one.
    script.call(2).succeed(QStringLiteral("Grace"));
    script.call(1).succeed(QStringLiteral("stale"));
    auto failed = state.doReload();
    script.call(3).fail(refusal("You cannot book this time."));
    QCOMPARE(applied, (QStringList { QStringLiteral("Ada"), QStringLiteral("Grace") }));
    QCOMPARE(state.status(), QStringLiteral("error"));
    QCOMPARE(changedBeforeApplied, 0);

    // With its receiver gone, nothing runs.
    auto again = state.doReload();
    // Destroyed after the load began but before its answer, so the callback has to be dropped at
    // the time of applying, not at the start of the load. The state still takes the new value.
    receiver.reset();
    script.call(4).succeed(QStringLiteral("Hedy"));
    QCOMPARE(applied, (QStringList { QStringLiteral("Ada"), QStringLiteral("Grace") }));
    QCOMPARE(*state.loaded<QString>(), QStringLiteral("Hedy"));
}

void AsyncViewTest::answerAfterTheViewWentAwayChangesNothing()
{
    ScriptedLoader<int> script;
    AsyncViewState state;
    state.setLoader(script.loader());
    state.start();
    // Leaves the load suspended; its answer is ignored later. Nothing then ends the loading phase,
    // so the state stays exactly as it was when the view went away.
    state.stop();
    script.call(0).succeed(3);
    QCOMPARE(state.status(), QStringLiteral("loading"));
    QVERIFY(!state.hasData());
    QVERIFY(state.loading());
}

void AsyncViewTest::answerAfterTheStateWasDestroyedIsDropped()
{
    ScriptedLoader<int> script;
    auto state = std::make_unique<AsyncViewState>();
    state->setLoader(script.loader());
    bool done = false;
    auto load = watch(state->doReload(), done);
    // The load is suspended at this point and resumes with its state gone, so it must find that
    // out before touching any member. It still completes normally, which lets whoever awaits it go
    // on.
    state.reset();
    script.call(0).succeed(3);
    QVERIFY(done);
}

void AsyncViewTest::reloadCompletesOnceItsAnswerIsApplied()
{
    AsyncViewState state;
    int calls = 0;
    state.setLoader([&calls] { return countAfterATurn(&calls); });
    // Waits on the task alone. When it returns, the value is already applied, with no further turn
    // of the event loop needed.
    runTask(state.doReload());
    QCOMPARE(state.status(), QStringLiteral("data"));
    QCOMPARE(*state.loaded<int>(), 1);
    runTask(state.doReload());
    QCOMPARE(*state.loaded<int>(), 2);
    QCOMPARE(state.loadNumber(), 2);
}

void AsyncViewTest::startRunsTheFirstLoadOnlyOnce()
{
    ScriptedLoader<int> script;
    AsyncViewState state;
    state.setLoader(script.loader());
    state.start();
    // The second call comes while the first load is still pending, and is ignored then too. The
    // unanswered call is completed by the script's destructor, after the state is gone, since
    // locals are destroyed in reverse order.
    state.start();
    QCOMPARE(script.calls.size(), std::size_t(1));
}

void AsyncViewTest::reloadKey_data()
{
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    QTest::addColumn<bool>("reloads");
    const QVariantMap record { { QStringLiteral("id"), QStringLiteral("c1") },
        { QStringLiteral("page"), 2 } };
    QVariantMap other = record;
    other[QStringLiteral("page")] = 3;
    QTest::newRow("same text") << QVariant(QStringLiteral("a")) << QVariant(QStringLiteral("a"))
                               << false;
    QTest::newRow("other text") << QVariant(QStringLiteral("a")) << QVariant(QStringLiteral("b"))
                                << true;
    // Keys are compared by their contents, so a rebuilt record that holds the same entries does
    // not load again.
    QTest::newRow("new record with equal contents")
        << QVariant(record) << QVariant(QVariantMap(record)) << false;
    QTest::newRow("record with other contents") << QVariant(record) << QVariant(other) << true;
    // An invalid variant counts as a key of its own: moving from it to 1, or back again, is a
    // change.
    QTest::newRow("none, then a key") << QVariant() << QVariant(1) << true;
    QTest::newRow("a key, then none") << QVariant(1) << QVariant() << true;
}

void AsyncViewTest::reloadKey()
{
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    QFETCH(bool, reloads);
    ScriptedLoader<int> script;
    AsyncViewState state;
    state.setLoader(script.loader());
    // Set before start(), so it is the key the first load belongs to and the one the second is
    // compared with.
    state.setReloadKey(first);
    state.start();
    // Answered before the key changes, so that loading() below can be true only because of the new
    // key.
    script.call(0).succeed(1);
    state.setReloadKey(second);
    QCOMPARE(script.calls.size(), std::size_t(reloads ? 2 : 1));
    QCOMPARE(state.loading(), reloads);
}

void AsyncViewTest::reloadKeyBeforeTheFirstLoadLoadsNothing()
{
    ScriptedLoader<int> script;
    AsyncViewState state;
    state.setLoader(script.loader());
    state.setReloadKey(QStringLiteral("x"));
    // A real change of key, but with no load made yet there is nothing to refresh. The key is
    // still stored, so the latest one is in place when loading begins.
    state.setReloadKey(QStringLiteral("y"));
    QVERIFY(script.calls.empty());
    QCOMPARE(state.reloadKey(), QVariant(QStringLiteral("y")));
}

void AsyncViewTest::emptyTestWithoutDataIsNotEmpty()
{
    AsyncViewState state;
    // Would call any value empty, so the checks below show that without a stored value the test
    // has no say and the status remains "loading".
    state.setEmptyTest<int>([](const int &) { return true; });
    QCOMPARE(state.status(), QStringLiteral("loading"));
    QVERIFY(!state.isEmpty());
}

void AsyncViewTest::missingLoaderShowsTheUnexpectedError()
{
    AsyncViewState state;
    // Completes instead of throwing: the missing loader is reported through the state, like a
    // failed load.
    runTask(state.doReload());
    QCOMPARE(state.status(), QStringLiteral("error"));
    QCOMPARE(state.errorText(), unexpectedErrorText());
}

void AsyncViewTest::loadBothGivesResultsInArgumentOrder()
{
    std::vector<int> finished;
    // The second finishes first; the results still come in the order given.
    const auto [a, b] = runTask(loadBoth(valueAfter(1, 30, finished), valueAfter(2, 1, finished)));
    QCOMPARE(a, 1);
    QCOMPARE(b, 2);
    // Shows that the tasks ran side by side: one after the other, the 30 ms task would have
    // finished first and given 1, 2.
    QCOMPARE(finished, (std::vector<int> { 2, 1 }));
}

void AsyncViewTest::loadBothFailsWithTheFirstFailureAfterBothFinished()
{
    std::vector<int> finished;
    // The failure comes early; the slow first task still finishes before the wait fails.
    const std::exception_ptr error = taskError(loadBoth(
        valueAfter(1, 40, finished), failAfter(QStringLiteral("Second refused."), 1, finished, 2)));
    QVERIFY(error);
    QCOMPARE(friendlyError(error), QStringLiteral("Second refused."));
    // The failing task records 2 after about 1 ms and the slow one records 1 after about 40 ms.
    // Had the wait ended at the failure, the 1 would be missing here.
    QCOMPARE(finished, (std::vector<int> { 2, 1 }));
}

void AsyncViewTest::loadAll3GivesResultsInArgumentOrder()
{
    std::vector<int> finished;
    const auto [a, b, c] = runTask(loadAll3(valueAfter(1, 30, finished),
        textAfter(QStringLiteral("two"), 15, finished, 2), valueAfter(3, 1, finished)));
    QCOMPARE(a, 1);
    QCOMPARE(b, QStringLiteral("two"));
    QCOMPARE(c, 3);
    // The delays of 30, 15 and 1 ms reverse the argument order, so a result placed by time of
    // finishing would land in the wrong position.
    QCOMPARE(finished, (std::vector<int> { 3, 2, 1 }));
}

void AsyncViewTest::loadAll3FailsWithTheFirstFailureInArgumentOrder()
{
    std::vector<int> finished;
    // The third fails first in time, the second later; the second is first in order.
    const std::exception_ptr error = taskError(loadAll3(valueAfter(1, 40, finished),
        failAfter(QStringLiteral("Second refused."), 20, finished, 2),
        failAfter(QStringLiteral("Third refused."), 1, finished, 3)));
    QVERIFY(error);
    QCOMPARE(friendlyError(error), QStringLiteral("Second refused."));
    // Both failures and the slow success are recorded before the wait fails: 3 at about 1 ms, 2 at
    // about 20 ms, 1 at about 40 ms. Going by time would have reported "Third refused." instead.
    QCOMPARE(finished, (std::vector<int> { 3, 2, 1 }));
}

// Runs the tests with a core application and no window system; its event loop still drives the
// timers and the waits used above.
QTEST_GUILESS_MAIN(AsyncViewTest)
#include "tst_async_view.moc"
