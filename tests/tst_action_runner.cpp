// The action runner every screen's actions go through: what the user sees while an action
// runs, after it succeeded and after it failed, a second press, and a page that went away.
#include "core/app_scope.h"
#include "core/auth_state.h"
#include "failures.h"
#include "navigation/app_router.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"
#include "support/fake_repository.h"
#include "support/fake_services.h"
#include "support/run_task.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// The log comes in as a pointer argument because a coroutine copies its parameters into its own
// frame, so the frame holds a usable pointer for as long as the log itself lives. The 1 it returns
// is not looked at by the tests here; the note in the log is what counts.
QCoro::Task<int> noteLoad(QStringList *log)
{
    log->append(QStringLiteral("load"));
    co_return 1;
}

// A page's state as far as the runner sees it: the runner, and a view whose loads are noted
// in the same log as the messages, so that their order shows.
struct PageUnderTest
{
    // The view has to exist before the runner, which is given it as the view to reload. Members
    // are initialised in the order they are declared, so state, view and actions must stay in that
    // order.
    explicit PageUnderTest(QStringList &log)
        : state(std::make_unique<QObject>())
        , view(new AsyncViewState(state.get()))
        , actions(new ActionRunner(state.get(), view))
    {
        // A plain lambda that calls the coroutine, not a coroutine itself: captures live in the
        // lambda object and not in the coroutine frame, whereas the pointer passed here is copied
        // into the frame.
        view->setLoader([&log] { return noteLoad(&log); });
    }
    // The one owning pointer of the page. The view and the runner are built on this object and
    // nothing here deletes them by hand, so neither raw pointer may be used once it is gone.
    std::unique_ptr<QObject> state;
    AsyncViewState *view;
    ActionRunner *actions;
};

// Writes the text of a message into the list that noteLoad also writes to. One comparison of that
// list therefore checks which messages came, whether a load came, and which was first.
class LoggingMessages : public MessageService
{
public:
    explicit LoggingMessages(QStringList &log)
        : m_log(log)
    {
    }
    void showMessage(const QString &text) override { m_log.append(text); }

private:
    // A reference, so the list must outlive this object. In the test class m_log is declared
    // before m_messages and is therefore destroyed after it.
    QStringList &m_log;
};

} // namespace

// Runs actions against a repository whose next outcome is scripted beforehand as an answer, a
// failure or a held call, and reads the effect from m_log, the runner's errorText() and busy().
// The signOut call serves as the action in most places because it returns no value; what it does
// is of no interest here.
class ActionRunnerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void outcomeIsShownInOrder_data();
    void outcomeIsShownInOrder();
    void followUpRunsWhileStillBusy_data();
    void followUpRunsWhileStillBusy();
    void busyWhileRunningAndSecondPressIgnored();
    void nextActionClearsTheInlineFailure();
    void pageGoneWhileRunningShowsNothing();
    void resultReachesTheCaller();
    void askingFirst_data();
    void askingFirst();

private:
    QStringList m_log;
    std::unique_ptr<LoggingMessages> m_messages;
    FakeDialogs m_dialogs;
    FakeRepository m_repository;
    std::unique_ptr<AuthState> m_auth;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<AppScope> m_scope;
};

// Qt Test calls this before each test function and again for each data row, so no row sees the
// messages, dialog answers or scripts of the one before.
void ActionRunnerTest::init()
{
    m_log.clear();
    m_messages = std::make_unique<LoggingMessages>(m_log);
    m_dialogs = FakeDialogs();
    m_repository.scripts = {};
    // From here each object takes a pointer to those built before it: the router to the auth
    // state, the scope to both and to the services. Another order would hand over a null or stale
    // pointer.
    m_auth = std::make_unique<AuthState>(&m_repository);
    m_router = std::make_unique<Router>(m_auth.get());
    AppServices services;
    services.messages = m_messages.get();
    services.dialogs = &m_dialogs;
    // PageUnderTest passes no services to the runner, so this scope is what connects an action to
    // m_messages and m_dialogs. It has to be in place before an action runs.
    m_scope = std::make_unique<AppScope>(&m_repository, m_auth.get(), m_router.get(), services);
}

// Takes apart in the reverse order of init, so that nothing is destroyed while a later object
// still points to it. m_messages may stay: the scope that pointed to it is gone, and init replaces
// it.
void ActionRunnerTest::cleanup()
{
    m_scope.reset();
    m_router.reset();
    m_auth.reset();
}

// The values of a row are streamed in the order of the columns, so a new column needs a value at
// the same place in each row.
void ActionRunnerTest::outcomeIsShownInOrder_data()
{
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("reload");
    QTest::addColumn<bool>("shownInline");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<bool>("stayBusy");
    QTest::addColumn<QStringList>("seen"); // messages and loads, in order
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("busyAfter");
    const QString done = QStringLiteral("Request declined.");
    const QString refusal = QStringLiteral("This request was already answered.");
    QTest::newRow("success, message then reload")
        << false << true << false << false << false << QStringList { done, QStringLiteral("load") }
        << QString() << true << false;
    QTest::newRow("success without reload") << false << false << false << false << false
                                            << QStringList { done } << QString() << true << false;
    // Reload is asked for here, yet "load" is missing from the expected list: the option counts
    // after a success and not after a failure.
    QTest::newRow("failure as a short message, no reload")
        << true << true << false << false << false << QStringList { refusal } << QString() << false
        << false;
    QTest::newRow("failure inline, no message")
        << true << true << true << false << false << QStringList() << refusal << false << false;
    QTest::newRow("quiet failure says nothing")
        << true << true << false << true << false << QStringList() << QString() << false << false;
    QTest::newRow("success before the page goes stays busy")
        << false << false << true << false << true << QStringList { done } << QString() << true
        << true;
    // Both stayBusy rows ask for the same thing and differ in the outcome. Success ends with busy
    // true, while failure ends with busy false so that the user can try again on the page that
    // stayed.
    QTest::newRow("failure of a page that would go is not busy")
        << true << false << true << false << true << QStringList() << refusal << false << false;
}

void ActionRunnerTest::outcomeIsShownInOrder()
{
    QFETCH(bool, fails);
    QFETCH(bool, reload);
    QFETCH(bool, shownInline);
    QFETCH(bool, quiet);
    QFETCH(bool, stayBusy);
    QFETCH(QStringList, seen);
    QFETCH(QString, errorText);
    QFETCH(bool, answer);
    QFETCH(bool, busyAfter);
    PageUnderTest page(m_log);
    if (fails)
        m_repository.scripts.signOut.failWith(RuleViolation(
            Refusal::invalidStatus, QStringLiteral("This request was already answered.")));
    else
        m_repository.scripts.signOut.answer();

    // The success text is given in the failing rows too, so its absence from the log shows that
    // the runner held it back. Designated initialisers must keep the order in which ActionOptions
    // declares its fields.
    const bool succeeded = runTask(page.actions->run([this] { return m_repository.signOut(); },
        { .success = QStringLiteral("Request declined."),
            .reload = reload,
            .failureInline = shownInline,
            .quietFailure = quiet,
            .stayBusy = stayBusy }));

    QCOMPARE(succeeded, answer);
    QCOMPARE(m_log, seen);
    QCOMPARE(page.actions->errorText(), errorText);
    QCOMPARE(page.actions->busy(), busyAfter);
    if (busyAfter) {
        // The page that is about to go takes no second action.
        m_repository.scripts.signOut.answer();
        // The repository was just told to answer, so the false can come from the runner refusing
        // the action and not from a failing call.
        QVERIFY(!runTask(page.actions->run([this] { return m_repository.signOut(); })));
    }
}

void ActionRunnerTest::followUpRunsWhileStillBusy_data()
{
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("stale"); // the failure's follow-up asks for a reload
    QTest::addColumn<QStringList>("seen");
    const QString refusal = QStringLiteral("That time slot was just booked.");
    QTest::newRow("success: message, then the follow-up")
        << false << false << QStringList { "Request sent.", "after success, busy" };
    // Traced: the call fails, the follow-up notes its line and returns true, and the view's loader
    // then notes "load". With stale false the same path ends after the first entry.
    QTest::newRow("stale refusal: follow-up, then the reload")
        << true << true << QStringList { "after failure, busy: " + refusal, "load" };
    QTest::newRow("other refusal: follow-up, no reload")
        << true << false << QStringList { "after failure, busy: " + refusal };
}

void ActionRunnerTest::followUpRunsWhileStillBusy()
{
    QFETCH(bool, fails);
    QFETCH(bool, stale);
    QFETCH(QStringList, seen);
    PageUnderTest page(m_log);
    if (fails)
        m_repository.scripts.signOut.failWith(
            RuleViolation(Refusal::slotTaken, QStringLiteral("That time slot was just booked.")));
    else
        m_repository.scripts.signOut.answer();
    ActionRunner *actions = page.actions;
    ActionOptions options { .success = QStringLiteral("Request sent."), .failureInline = true };
    // The follow-ups note whether the runner is busy at the moment they are called. Checking after
    // the run would come too late, because busy has been dropped by then.
    options.afterSuccess = [this, actions] {
        m_log.append(actions->busy() ? "after success, busy" : "after success, idle");
    };
    // The error text is read inside the follow-up, which shows that the runner sets the inline
    // text before calling it. The returned bool decides about the reload; this test leaves
    // options.reload alone.
    options.afterFailure = [this, actions, stale](const std::exception_ptr &) {
        m_log.append((actions->busy() ? "after failure, busy: " : "after failure, idle: ")
            + actions->errorText());
        return stale;
    };

    const bool succeeded
        = runTask(page.actions->run([this] { return m_repository.signOut(); }, options));

    QCOMPARE(succeeded, !fails);
    QCOMPARE(m_log, seen);
    QVERIFY(!page.actions->busy());
}

void ActionRunnerTest::busyWhileRunningAndSecondPressIgnored()
{
    PageUnderTest page(m_log);
    // A held call stays unanswered until release, which gives the test a point in time at which
    // the action is under way.
    m_repository.scripts.signOut.hold();
    QSignalSpy busy(page.actions, &ActionRunner::busyChanged);

    // The task is kept instead of being passed to runTask at once. It starts running when it is
    // created, so busy is already true on the next line.
    auto first = page.actions->run(
        [this] { return m_repository.signOut(); }, { .success = QStringLiteral("Signed out.") });
    QVERIFY(page.actions->busy());
    const bool second = runTask(page.actions->run([this] { return m_repository.signOut(); }));
    QVERIFY(!second);
    // The second press came back with false and did not reach the repository, so the count stays
    // at the first call.
    QCOMPARE(m_repository.scripts.signOut.calls(), 1);

    m_repository.scripts.signOut.release(0);
    QVERIFY(runTask(std::move(first)));
    QVERIFY(!page.actions->busy());
    // One change to busy and one back. A third signal would mean that the ignored press had
    // touched the flag.
    QCOMPARE(busy.count(), 2);
    QCOMPARE(m_log, QStringList { QStringLiteral("Signed out.") });
}

void ActionRunnerTest::nextActionClearsTheInlineFailure()
{
    PageUnderTest page(m_log);
    m_repository.scripts.signOut.failWith(ConnectionFailure(QStringLiteral("No connection.")));
    runTask(
        page.actions->run([this] { return m_repository.signOut(); }, { .failureInline = true }));
    QCOMPARE(page.actions->errorText(), QStringLiteral("No connection."));

    m_repository.scripts.signOut.hold();
    auto again
        = page.actions->run([this] { return m_repository.signOut(); }, { .failureInline = true });
    // Cleared as soon as the new attempt starts, not only once it answers.
    QCOMPARE(page.actions->errorText(), QString());
    m_repository.scripts.signOut.release(0);
    QVERIFY(runTask(std::move(again)));
}

// The page is held by a unique_ptr so that it can be destroyed between the start of the action and
// its answer. The action captures the test and not the page, so it stays valid afterwards.
void ActionRunnerTest::pageGoneWhileRunningShowsNothing()
{
    auto page = std::make_unique<PageUnderTest>(m_log);
    m_repository.scripts.signOut.hold();
    auto running = page->actions->run([this] { return m_repository.signOut(); },
        { .success = QStringLiteral("Signed out."), .reload = true });

    // The page must go before the release; the other way round the action would finish on a living
    // page and show its message.
    page.reset();
    m_repository.scripts.signOut.release(0);

    // The task still runs to its end and reports false although the repository call succeeded.
    // Success text and reload were both requested, so the empty log covers both.
    QVERIFY(!runTask(std::move(running)));
    QCOMPARE(m_log, QStringList());
}

void ActionRunnerTest::resultReachesTheCaller()
{
    PageUnderTest page(m_log);
    const Profile me = FakeRepository::profile(QStringLiteral("u1"), UserRole::mentee);
    m_repository.scripts.recordPopiaConsent.answer(me);

    // With a result type the run gives an optional: the value after a success, empty after a
    // failure or, as such, nothing to dereference. The comparison below falls back to an empty
    // string for that reason.
    const std::optional<Profile> answered
        = runTask(page.actions->run<Profile>([this] { return m_repository.recordPopiaConsent(); }));
    QCOMPARE(answered ? answered->id : QString(), QStringLiteral("u1"));

    m_repository.scripts.recordPopiaConsent.failWith(
        ConnectionFailure(QStringLiteral("No connection.")));
    const std::optional<Profile> failed
        = runTask(page.actions->run<Profile>([this] { return m_repository.recordPopiaConsent(); }));
    QVERIFY(!failed);
    // The first run had no success text and left the log empty. The failed one had no options, so
    // its text goes out as a short message and is the single entry.
    QCOMPARE(m_log, QStringList { QStringLiteral("No connection.") });
}

void ActionRunnerTest::askingFirst_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("busyMeanwhile");
    QTest::addColumn<bool>("goes");
    QTest::newRow("confirmed") << true << false << true;
    QTest::newRow("kept") << false << false << false;
    // Another press started an action while the dialog was open.
    QTest::newRow("confirmed while another action runs") << true << true << false;
}

// Checks both ways of asking with the same three rows. An answer counts when the user agreed and
// no other action is running, so "confirmed while another action runs" expects false and an empty
// reason.
void ActionRunnerTest::askingFirst()
{
    QFETCH(bool, confirmed);
    QFETCH(bool, busyMeanwhile);
    QFETCH(bool, goes);
    PageUnderTest page(m_log);
    m_dialogs.confirmAnswers = { confirmed };
    // An empty optional is how the reason dialog says that the user backed out.
    m_dialogs.reasonAnswers
        = { confirmed ? std::optional<QString>(QStringLiteral("Clash")) : std::nullopt };
    m_repository.scripts.signOut.hold();
    std::optional<QCoro::Task<bool>> other;
    // The fake dialogs answer at once; a held action started first stands for one begun
    // while the dialog was open.
    if (busyMeanwhile) other.emplace(page.actions->run([this] { return m_repository.signOut(); }));

    QCOMPARE(
        runTask(page.actions->confirm({ QStringLiteral("Cancel this session?"), {}, {}, false })),
        goes);
    const std::optional<QString> reason = runTask(
        page.actions->askForReason({ QStringLiteral("Decline this request?"), {}, {}, {}, false }));
    QCOMPARE(reason.has_value(), goes);
    if (goes) QCOMPARE(*reason, QStringLiteral("Clash"));

    // The held action is released and run to its end while the page still exists, so no unfinished
    // coroutine is left behind by the test.
    if (other) {
        m_repository.scripts.signOut.release(0);
        runTask(std::move(*other));
    }
}

// No window or GUI application is needed, as the runner and the view state are plain objects here.
QTEST_GUILESS_MAIN(ActionRunnerTest)
#include "tst_action_runner.moc"
