// The start-up's backend choice: the demo repository with the sign-in the launch options ask
// for, the fallback to a signed-out start, and the hosted placeholder.
#include "core/auth_state.h"
#include "core/backend_choice.h"
#include "failures.h"
#include "support/run_task.h"

#ifdef TANDREL_DEMO_BACKEND
#include "mock/fixture_set.h"
#include "mock/mock_tandrel_repository.h"
#endif

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

const Instant kNow = Instant::fromUtc(2026, 3, 10, 8);
// The consent and reset rows both expect this user and name it by id, leaving the email column
// empty.
const QString kConsentlessMentee = QStringLiteral("a1000000-0000-4000-8000-000000000301");
const QString kFirstOrganisation = QStringLiteral("0a100000-0000-4000-8000-000000000001");

#ifdef TANDREL_DEMO_BACKEND
// The demo backend's settings over the test's clock, with the given wait per operation.
BackendSettings demoSettings(const Clock *clock, std::optional<std::chrono::milliseconds> latency)
{
    BackendSettings settings;
    settings.clock = clock;
    // An empty value leaves the backend's own wait in place, which
    // organisationAdminStartWaitsForTheGrant measures. The other demo tests pass 0 ms.
    settings.demoLatency = latency;
    return settings;
}
#endif

} // namespace

// Most cases follow one path: a URI becomes launch options, the repository task is run to its end
// with runTask, and the returned repository, message and session are checked. Cases that need the
// mock have a body only in demo builds and skip elsewhere; the hosted case runs in both.
class BackendChoiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void demoStartSignsInAsAsked_data();
    void demoStartSignsInAsAsked();
    void demoStartUsesTheScenario();
    void organisationAdminStartIsHomeOnTheOrganisation();
    void organisationAdminStartWaitsForTheGrant();
    void failedOrganisationAdminStartIsSignedOutWithAMessage();
    void hostedPlaceholderStartsSignedOutWithAMessage();
};

void BackendChoiceTest::demoStartSignsInAsAsked_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("email"); // empty: nobody signed in
    QTest::addColumn<QString>("userId"); // checked when not empty
    QTest::addColumn<bool>("consented");
    QTest::addColumn<bool>("recovery");
    QTest::addColumn<QString>("home");

#ifdef TANDREL_DEMO_BACKEND
    QTest::newRow("no option") << "/"
                               << ""
                               << "" << false << false << "/login";
    // Option values are matched by case: "Mentor" is not "mentor", so this row starts signed out,
    // just like a start without options.
    QTest::newRow("misspelt option") << "/?demo=Mentor"
                                     << ""
                                     << "" << false << false << "/login";
    QTest::newRow("mentee") << "/?demo=mentee" << FixtureSet::demoMenteeEmail() << "" << true
                            << false << "/home";
    QTest::newRow("mentor") << "/?demo=mentor" << FixtureSet::demoMentorEmail() << "" << true
                            << false << "/home";
    QTest::newRow("admin") << "/?demo=admin" << FixtureSet::demoAdminEmail() << "" << true << false
                           << "/admin";
    QTest::newRow("consent") << "/?demo=consent"
                             << "" << kConsentlessMentee << false << false << "/home";
    // The same user as in the consent row, also without consent; what differs is the recovery
    // session. The home path stays "/home" in both.
    QTest::newRow("reset") << "/?demo=reset"
                           << "" << kConsentlessMentee << false << true << "/home";
#endif
}

void BackendChoiceTest::demoStartSignsInAsAsked()
{
#ifndef TANDREL_DEMO_BACKEND
    // The skip stands before any QFETCH because without the demo backend the table has columns but
    // no rows.
    QSKIP("Demo sign-ins exist only in demo builds.");
#else
    QFETCH(QString, uri);
    QFETCH(QString, email);
    QFETCH(QString, userId);
    QFETCH(bool, consented);
    QFETCH(bool, recovery);
    QFETCH(QString, home);

    // Declared before the repository that is given its address, so it is destroyed after it.
    FixedClock clock(kNow);
    StartupRepository startup = runTask(createRepository(
        LaunchOptions::fromUri(uri), demoSettings(&clock, std::chrono::milliseconds(0))));
    QVERIFY(startup.repository);
    // Rows that end signed out carry no message either: a message belongs to a start that failed,
    // not to one where nobody asked to sign in.
    QCOMPARE(startup.message, std::nullopt);
    QVERIFY(qobject_cast<MockTandrelRepository *>(startup.repository.get()));

    const auto user = startup.repository->currentUser();
    // A user is expected when either identity column is filled. The mentee row has an email, so
    // true; "no option" has neither, so false. A mismatch returns here, which keeps the
    // dereferences below away from an empty optional.
    QCOMPARE(user.has_value(), !email.isEmpty() || !userId.isEmpty());
    if (!email.isEmpty()) QCOMPARE(user->email, std::optional(email));
    if (!userId.isEmpty()) QCOMPARE(user->id, userId);
    // For signed-out rows there is no user to ask, so their consented column is not compared.
    if (user) QCOMPARE(user->popiaConsentAt.has_value(), consented);
    QCOMPARE(startup.repository->hasRecoverySession(), recovery);

    AuthState auth(startup.repository.get());
    QCOMPARE(auth.homePath(), home);
#endif
}

void BackendChoiceTest::demoStartUsesTheScenario()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("Demo scenarios exist only in demo builds.");
#else
    FixedClock clock(kNow);
    StartupRepository startup = runTask(
        createRepository(LaunchOptions::fromUri(QStringLiteral("/?scenario=empty&demo=mentee")),
            demoSettings(&clock, std::chrono::milliseconds(0))));
    auto *demo = qobject_cast<MockTandrelRepository *>(startup.repository.get());
    QVERIFY(demo);
    QCOMPARE(demo->scenario(), MockScenario::empty);
    // An empty list for the signed-in mentee shows that the scenario reached the data and not just
    // the setting.
    QCOMPARE(runTask(demo->mySessions(std::nullopt)).size(), 0);
#endif
}

void BackendChoiceTest::organisationAdminStartIsHomeOnTheOrganisation()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("Demo sign-ins exist only in demo builds.");
#else
    FixedClock clock(kNow);
    StartupRepository startup
        = runTask(createRepository(LaunchOptions::fromUri(QStringLiteral("/?demo=orgadmin")),
            demoSettings(&clock, std::chrono::milliseconds(0))));
    QCOMPARE(startup.message, std::nullopt);
    const auto user = startup.repository->currentUser();
    QVERIFY(user);
    QCOMPARE(user->email, std::optional(FixtureSet::demoMenteeEmail()));
    // The role stays mentee. Managing organisations comes from a grant beside the role, which
    // AuthState reports below.
    QCOMPARE(user->role, UserRole::mentee);

    AuthState auth(startup.repository.get());
    QVERIFY(auth.managesOrganisations());
    QCOMPARE(auth.organisationIds(), QStringList { kFirstOrganisation });
    // The same account lands on "/home" in the mentee row above; the grant alone moves its home to
    // the organisation.
    QCOMPARE(auth.homePath(), QStringLiteral("/organisations/") + kFirstOrganisation);
#endif
}

void BackendChoiceTest::organisationAdminStartWaitsForTheGrant()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("Demo sign-ins exist only in demo builds.");
#else
    // The demo's own wait: one operation of 450 ms before the start returns.
    FixedClock clock(kNow);
    QElapsedTimer timer;
    // Started before the task is made, so the measured time covers the whole start.
    timer.start();
    StartupRepository startup
        = runTask(createRepository(LaunchOptions::fromUri(QStringLiteral("/?demo=orgadmin")),
            demoSettings(&clock, std::nullopt)));
    // Qt's coarse timers may fire up to 5 % early.
    QVERIFY2(timer.elapsed() >= 427, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(
        startup.repository->currentUser()->email, std::optional(FixtureSet::demoMenteeEmail()));
#endif
}

void BackendChoiceTest::failedOrganisationAdminStartIsSignedOutWithAMessage()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("Demo sign-ins exist only in demo builds.");
#else
    FixedClock clock(kNow);
    // Must be registered before the start runs. It also makes the warning required: the test fails
    // if no matching message arrives. The pattern leaves the reason after the colon open.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^Demo sign-in at start failed: ")));
    StartupRepository startup = runTask(
        createRepository(LaunchOptions::fromUri(QStringLiteral("/?demo=orgadmin&scenario=error")),
            demoSettings(&clock, std::chrono::milliseconds(0))));
    // A failed sign-in still hands back a usable repository; the failure shows as a message
    // instead of an exception.
    QVERIFY(startup.repository);
    QCOMPARE(startup.repository->currentUser(), std::nullopt);
    QCOMPARE(startup.message, std::optional(startupFallbackMessage()));
    // The check above ties the start to the shared message, this one fixes its wording.
    QCOMPARE(startupFallbackMessage(),
        QStringLiteral("We could not sign you in at start, so you are signed out."));

    AuthState auth(startup.repository.get());
    QCOMPARE(auth.homePath(), QStringLiteral("/login"));
#endif
}

void BackendChoiceTest::hostedPlaceholderStartsSignedOutWithAMessage()
{
    StartupRepository startup = runTask(createHostedRepository());
    QVERIFY(startup.repository);
    QCOMPARE(startup.repository->currentUser(), std::nullopt);
    QVERIFY(!startup.repository->hasRecoverySession());
    const QString unavailable
        = QStringLiteral("Tandrel cannot reach its service from this build yet.");
    QCOMPARE(startup.message, std::optional(unavailable));

    // A sign-in attempt reports the same connection failure, as a screen would show it.
    const std::exception_ptr error = taskError(
        startup.repository->signIn(QStringLiteral("a@example.org"), QStringLiteral("password1")));
    QVERIFY(error);
    try {
        // Rethrowing is how the stored exception is reached. One of another type would pass the
        // handler below and leave the test function.
        std::rethrow_exception(error);
    } catch (const ConnectionFailure &failure) {
        QCOMPARE(failure.message(), unavailable);
    }
    QVERIFY(taskError(startup.repository->listDomains()));
    QVERIFY(taskError(startup.repository->signOut()));

    // The unread count of nobody is 0; the chat stream fails at once.
    auto count = startup.repository->watchUnreadCount();
    QSignalSpy counts(count.get(), &CountSubscription::valueChanged);
    QSignalSpy countErrors(count.get(), &CountSubscription::errorOccurred);
    // Both spies are attached before listening because the value is emitted during this call. The
    // checks that follow do not wait, so a later emission would fail them.
    count->listen();
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.first().first().toInt(), 0);
    QCOMPARE(countErrors.count(), 0);

    auto chat = startup.repository->watchMessages(QStringLiteral("s1"));
    QSignalSpy chatErrors(chat.get(), &MessagesSubscription::errorOccurred);
    chat->listen();
    // Compared without waiting: the error has to be there when listen() returns.
    QCOMPARE(chatErrors.count(), 1);
}

// A core application gives the tasks and timers an event loop without needing a window system.
QTEST_GUILESS_MAIN(BackendChoiceTest)
#include "tst_backend_choice.moc"
