// The scope every page reaches: the repository, the AuthState, the signed-in profile, the
// router and the services.
#include "core/app_scope.h"
#include "core/change_counting_repository.h"
#include "support/fake_repository.h"
#include "support/fake_services.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include "core/desktop_opener.h"
#include "core/desktop_services.h"
#include "core/screen_context.h"

#include <QDesktopServices>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// Builds scopes over a fake repository and checks what AppScope hands out, with and without fakes,
// and how opening a web address is carried out and reported. The opener tests swap PATH for a
// folder with a chosen xdg-open script, then compare what the script noted, what reached the
// output streams and whether a failure was told. PATH, the streams, the message handler and the
// current scope belong to the whole process, so what a test changes is put back before the next
// one. The last two tests turn to the repository: a handle that outlives it, and a wrapper that
// announces changes.
class AppScopeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void carriesWhatItWasGiven();
    void meFollowsTheSignedInUser();
    void fillsInTheDesktopServices();
    void isTheScopeOfTheRunWhileItExists();
    void addressThatCannotBeOpenedIsSaidSo();
    void desktopOpenerLogsNoAddress();
    void desktopOpenerRunsQuietlyAndSaysWhetherItFailed_data();
    void desktopOpenerRunsQuietlyAndSaysWhetherItFailed();
    void addressThatTheDesktopFailsToOpenLaterIsSaidSo();
    void repositoryHandleThrowsOnceTheRepositoryIsGone();
    void pagesRepositoryAnnouncesEachSucceededChange();
};

namespace {

// Nobody signed in; the scope hands out the fakes named, the desktop's own services else.
struct ScopeFixture : ScreenScope
{
    // The body runs after the member initialisers, so the repository declared below already exists
    // when start() is called.
    explicit ScopeFixture(Fakes given = {}) { fakes(given).start(); }
    FakeRepository &repository = own<FakeRepository>();
};

// Stands in for a platform opener that names the address it was given in a warning.
class TalkativeHandler : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    // toString() keeps the query, so the token would stand in this warning. QDesktopServices calls
    // the method by its name, which is why it has to be a slot.
    void open(const QUrl &url) { qWarning("Unable to launch '%s'", qPrintable(url.toString())); }
};

// Kept outside the test because a Qt message handler is a plain function and cannot capture a
// local list.
QStringList logged;
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logged.append(text);
}

// The stream checks search for the token in this query, so a printed address that keeps its query
// is noticed.
const QString kCallAddress = QStringLiteral("https://meet.example/tenant/room?jwt=secret-token");

// An xdg-open of a desktop without a browser: it notes the address it was given beside itself,
// names it on both its streams and fails.
const QByteArray kNoHandlerScript = "#!/bin/sh\n"
                                    "printf '%s\\n' \"$1\" > \"${0%/*}/opened\"\n"
                                    "echo \"$1\"\n"
                                    "echo \"xdg-open: no method available for opening '$1'\" >&2\n"
                                    "exit 3\n";

// The PATH holds only a folder with the given xdg-open (none when empty) while this lives.
class OpenerOnPath
{
public:
    // The old PATH is saved before the body replaces it. It is replaced, not extended, so the
    // machine's own xdg-open cannot be found. The scripts still run, since they name /bin/sh by
    // its full path and use only commands built into the shell.
    explicit OpenerOnPath(const QByteArray &script)
        : m_path(qgetenv("PATH"))
    {
        if (!script.isEmpty()) {
            QFile opener(m_dir.filePath(QStringLiteral("xdg-open")));
            opener.open(QIODevice::WriteOnly);
            opener.write(script);
            // Linux refuses to execute a file that is still open for writing, so the script must
            // be closed before it can be started.
            opener.close();
            // A new file has no execute permission, and without it the script would not count as a
            // program on the PATH.
            opener.setPermissions(
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(m_dir.path()));
    }
    ~OpenerOnPath() { qputenv("PATH", m_path); }
    // What the opener noted it was given; empty when it did not run.
    QString opened() const
    {
        // The script cuts its own name off $0, so one started as /tmp/x/xdg-open writes
        // /tmp/x/opened.
        QFile noted(m_dir.filePath(QStringLiteral("opened")));
        if (!noted.open(QIODevice::ReadOnly)) return {};
        // trimmed() takes off the line break that the script's printf adds.
        return QString::fromUtf8(noted.readAll()).trimmed();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

// This process's standard output and error go to a file while it lives; a child started
// meanwhile writes there too unless its streams were sent elsewhere.
class CapturedStreams
{
public:
    CapturedStreams()
    {
        // Text buffered before the capture would otherwise be written into the file at a later
        // flush.
        std::fflush(stdout);
        std::fflush(stderr);
        // The redirection works on file descriptors, not on the C streams alone, because a child
        // process inherits the descriptors.
        m_file = ::open(QFile::encodeName(m_dir.filePath(QStringLiteral("streams"))).constData(),
            O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The copies keep the real streams reachable while descriptors 1 and 2 point to the file.
        // Both of those are duplicates of m_file and share one write position, so output and error
        // text follow each other instead of overwriting.
        m_out = ::dup(STDOUT_FILENO);
        m_err = ::dup(STDERR_FILENO);
        ::dup2(m_file, STDOUT_FILENO);
        ::dup2(m_file, STDERR_FILENO);
    }
    // A failed check returns from the test early; the destructor still gives the streams back.
    ~CapturedStreams() { restore(); }
    // Ends the capture and answers what reached the streams.
    QString text()
    {
        // Restoring first flushes what is buffered into the file, so the text read below is
        // complete.
        restore();
        QFile file(m_dir.filePath(QStringLiteral("streams")));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

private:
    void restore()
    {
        // text() and the destructor both come here. The second call must do nothing, since the
        // descriptors are closed by then and their numbers may belong to other files.
        if (m_file < 0) return;
        // Flushed while the descriptors still point to the file; after the dup2 calls the rest
        // would go to the real streams.
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(m_out, STDOUT_FILENO);
        ::dup2(m_err, STDERR_FILENO);
        ::close(m_out);
        ::close(m_err);
        ::close(m_file);
        m_file = -1;
    }
    QTemporaryDir m_dir;
    int m_file = -1;
    int m_out = -1;
    int m_err = -1;
};

} // namespace

void AppScopeTest::carriesWhatItWasGiven()
{
    ScopeFixture f(ScreenScope::allFakes());
    // A fixed time makes the comparison of the two now() values below exact.
    f.at(Instant::fromUtc(2026, 3, 10, 8));
    FakeMessages &messages = f.messages;
    FakeDialogs &dialogs = f.dialogs;
    FakeUrlOpener &opener = f.urlOpener;
    FakeCsvSaver &saver = f.csvSaver;
    const FixedClock &clock = f.clock;

    // These checks compare addresses: the scope must hand out the very objects it was given, not
    // equal ones.
    QCOMPARE(f.scope->repo(), &f.repository);
    QCOMPARE(f.scope->auth(), f.auth.get());
    QCOMPARE(f.scope->router(), f.router.get());
    QCOMPARE(&f.scope->messages(), &messages);
    QCOMPARE(&f.scope->dialogs(), &dialogs);
    QCOMPARE(&f.scope->urlOpener(), &opener);
    QCOMPARE(&f.scope->csvSaver(), &saver);
    QCOMPARE(f.scope->clock().now(), clock.now());
    // With the messages faked there is no desktop message object; fillsInTheDesktopServices()
    // checks the opposite case.
    QCOMPARE(f.scope->desktopMessages(), nullptr);

    f.scope->showMessage(QStringLiteral("Saved."));
    QCOMPARE(messages.shown, QStringList { QStringLiteral("Saved.") });
    // The same objects read as properties. value() gives null if the property holds a pointer of
    // an unrelated type, so the type is checked too.
    QCOMPARE(f.scope->property("repo").value<TandrelRepository *>(), &f.repository);
    QCOMPARE(f.scope->property("router").value<Router *>(), f.router.get());
}

void AppScopeTest::meFollowsTheSignedInUser()
{
    ScopeFixture f;
    // The spy is attached after the fixture has started, so signals sent during the start are not
    // counted.
    QSignalSpy meChanged(f.scope.get(), &AppScope::meChanged);
    QCOMPARE(f.scope->repo()->currentUser(), std::nullopt);

    Profile mentor = FakeRepository::profile(
        QStringLiteral("u1"), UserRole::mentor, QStringLiteral("Thandi Mokoena"));
    f.repository.announce(mentor);
    QCOMPARE(meChanged.count(), 1);
    QCOMPARE(f.scope->me(), mentor);

    f.repository.announce(std::nullopt);
    // Signing out announces a change as well. The absence of a user is then read from the
    // repository, not from me().
    QCOMPARE(meChanged.count(), 2);
    QCOMPARE(f.scope->repo()->currentUser(), std::nullopt);
}

void AppScopeTest::fillsInTheDesktopServices()
{
    ScopeFixture f;
    QVERIFY(f.scope->desktopMessages());
    // The string form finds the signal by name at run time, so a renamed signal would show as a
    // count of 0, not as a compile error.
    QSignalSpy shown(f.scope->desktopMessages(), SIGNAL(messageShown(QString)));
    f.scope->showMessage(QStringLiteral("Request sent."));
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.first().first().toString(), QStringLiteral("Request sent."));
    QCOMPARE(&f.scope->clock(), &Clock::system());
}

void AppScopeTest::isTheScopeOfTheRunWhileItExists()
{
    QCOMPARE(AppScope::current(), nullptr);
    {
        // The inner block ends the fixture and its scope, after which current() has to be null
        // again.
        ScopeFixture f;
        QCOMPARE(AppScope::current(), f.scope.get());
        QCOMPARE(&AppScope::of(), f.scope.get());
    }
    QCOMPARE(AppScope::current(), nullptr);
}

void AppScopeTest::addressThatCannotBeOpenedIsSaidSo()
{
    ScopeFixture f(ScreenScope::Fake::messages | ScreenScope::Fake::urlOpener);
    FakeMessages &messages = f.messages;
    FakeUrlOpener &opener = f.urlOpener;
    const QUrl address(QStringLiteral("https://meet.jit.si/r?jwt=secret-token"));

    QVERIFY(f.scope->openExternally(address));
    QVERIFY(messages.shown.isEmpty());

    opener.succeeds = false;
    QVERIFY(!f.scope->openExternally(address));
    // Both attempts reached the opener, yet only the failed one produced a message, and its text
    // does not contain the address.
    QCOMPARE(opener.opened, QList<QUrl>({ address, address }));
    QCOMPARE(messages.shown,
        QStringList { QStringLiteral(
            "We could not open your browser. Check that a web browser is installed.") });
}

void AppScopeTest::desktopOpenerLogsNoAddress()
{
    TalkativeHandler handler;
    // A scheme of the test's own routes the address to the handler, so the warning is provoked
    // without any browser.
    QDesktopServices::setUrlHandler(QStringLiteral("tandrel-test"), &handler, "open");
    logged.clear();
    // From here to the second qInstallMessageHandler call, messages go to the list and are not
    // printed. The former handler returns before the checks, so their failures are reported as
    // usual.
    const QtMessageHandler before = qInstallMessageHandler(keepMessage);
    const OpenerOnPath noOpener({});
    DesktopUrlOpener opener;
    opener.openUrl(QUrl(QStringLiteral("tandrel-test://meet.example/r?jwt=secret-token")), {});
    // Without a desktop (no GUI application, no opener on the PATH) nothing opens it: false.
    const bool opened
        = opener.openUrl(QUrl(QStringLiteral("https://meet.example/r?jwt=secret-token")), {});
    // A marker: as the only entry in the list, it shows that the opener silenced messages during
    // its own calls and not beyond them.
    qWarning("after opening");
    qInstallMessageHandler(before);
    QDesktopServices::unsetUrlHandler(QStringLiteral("tandrel-test"));

    QVERIFY(!opened);
    QVERIFY2(!logged.join(u'\n').contains(QStringLiteral("secret-token")),
        qPrintable(logged.join(u'\n')));
    // The logging of everything else goes on as before.
    QCOMPARE(logged, QStringList { QStringLiteral("after opening") });
}

void AppScopeTest::desktopOpenerRunsQuietlyAndSaysWhetherItFailed_data()
{
    QTest::addColumn<QByteArray>("script");
    // "started" is what open() returns, "failedLater" whether the callback comes, and "ran"
    // whether the script noted the address.
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("failedLater");
    QTest::addColumn<bool>("ran");
    QTest::newRow("no handler for the address: exit 3") << kNoHandlerScript << true << true << true;
    QTest::newRow("a handler opened it") << QByteArray("#!/bin/sh\nprintf '%s\\n' \"$1\" > "
                                                       "\"${0%/*}/opened\"\necho \"$1\" >&2\n")
                                         << true << false << true;
    // The file is found and executable but its interpreter does not exist. open() therefore
    // answers true and the failure follows through the callback, unlike the next row, where
    // nothing is found and open() answers false with no callback.
    QTest::newRow("the opener cannot start")
        << QByteArray("#!/nonexistent/interpreter\n") << true << true << false;
    QTest::newRow("no opener on the PATH") << QByteArray() << false << false << false;
}

void AppScopeTest::desktopOpenerRunsQuietlyAndSaysWhetherItFailed()
{
#if !defined(Q_OS_LINUX)
    QSKIP("the desktop's opener is xdg-open on Linux only");
#else
    QFETCH(QByteArray, script);
    QFETCH(bool, started);
    QFETCH(bool, failedLater);
    QFETCH(bool, ran);
    const OpenerOnPath path(script);
    const QUrl address(kCallAddress);
    int failures = 0;
    QString streams;
    {
        // Must begin before the opener starts its child, which takes over the descriptors as they
        // are at that moment.
        CapturedStreams captured;
        DesktopOpener opener;
        // Counted, not flagged, so that a failure reported twice is noticed.
        const bool opened = opener.open(address, [&] { ++failures; });
        // The wait runs the event loop, through which the end of the child is learned. If nothing
        // was started, running() is 0 at once.
        const bool ended = QTest::qWaitFor([&] { return opener.running() == 0; }, 5000);
        // Taken before the checks, so a failure is printed to the real output and not into the
        // captured file.
        streams = captured.text();
        QCOMPARE(opened, started);
        QVERIFY(ended);
    }
    // For the script that exits with 3, open() gave true, one failure is counted and the address
    // was noted.
    QCOMPARE(failures, failedLater ? 1 : 0);
    QCOMPARE(path.opened(), ran ? address.toString(QUrl::FullyEncoded) : QString());
    QVERIFY2(!streams.contains(QStringLiteral("secret-token")), qPrintable(streams));
#endif
}

void AppScopeTest::addressThatTheDesktopFailsToOpenLaterIsSaidSo()
{
#if !defined(Q_OS_LINUX)
    QSKIP("the desktop's opener is xdg-open on Linux only");
#else
    const OpenerOnPath path(kNoHandlerScript);
    ScopeFixture f(ScreenScope::Fake::messages);
    FakeMessages &messages = f.messages;
    CapturedStreams captured;
    QVERIFY(f.scope->openExternally(QUrl(kCallAddress)));
    // openExternally() answers as soon as the opener has started. Its exit code becomes known only
    // when events are handled, which the next check does while it waits.
    QVERIFY(messages.shown.isEmpty());
    QTRY_COMPARE(messages.shown,
        QStringList { QStringLiteral(
            "We could not open your browser. Check that a web browser is installed.") });
    const QString streams = captured.text();
    QCOMPARE(path.opened(), QUrl(kCallAddress).toString(QUrl::FullyEncoded));
    QVERIFY2(!streams.contains(QStringLiteral("secret-token")), qPrintable(streams));
#endif
}

void AppScopeTest::repositoryHandleThrowsOnceTheRepositoryIsGone()
{
    {
        ScopeFixture f;
        const RepositoryHandle handle = ScreenContext::current().repoPointer();
        QVERIFY(bool(handle));
        QCOMPARE(&handle.get(), &f.repository);
    }
    // Outside a run there is nothing to reach.
    const RepositoryHandle none = ScreenContext::current().repoPointer();
    QVERIFY(!none);
    // Using an empty handle throws a logic_error instead of following a null pointer.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, none->currentUser());

    // A load still travelling when the run ends finds the repository gone.
    auto *repository = new FakeRepository;
    const RepositoryHandle held(repository);
    QVERIFY(bool(held));
    delete repository;
    // The handle does not own the repository: it notices the deletion and turns false.
    QVERIFY(!held);
    QVERIFY_THROWS_EXCEPTION(std::logic_error, held.get());
}

// The repository the pages reach counts what may change stored data: a change that
// succeeded, not a read and not a refused change.
void AppScopeTest::pagesRepositoryAnnouncesEachSucceededChange()
{
    // Declared before the wrapper, which holds a pointer to it, and so destroyed after it.
    FakeRepository inner;
    ChangeCountingRepository pages(&inner);
    QSignalSpy changes(&pages, &ChangeCountingRepository::dataChanged);
    inner.scripts.getSession.answer(SessionView {});
    inner.scripts.markSessionRead.answer();
    // The refusal is scripted in advance and thrown when the task runs.
    inner.scripts.endSession.failWith(
        RuleViolation(Refusal::notInProgress, QStringLiteral("Session is not in progress.")));

    runTask(pages.getSession(QStringLiteral("s1")));
    QCOMPARE(changes.size(), 0);
    runTask(pages.markSessionRead(QStringLiteral("s1")));
    QCOMPARE(changes.size(), 1);
    // The refusal passes through the wrapper with its type intact, and the count stays at 1.
    QVERIFY_THROWS_EXCEPTION(RuleViolation, runTask(pages.endSession(QStringLiteral("s1"))));
    QCOMPARE(changes.size(), 1);
    // The refused call did reach the inner repository, so the count stood still because of the
    // refusal, not because the call was held back.
    QCOMPARE(inner.scripts.endSession.calls(), 1);
}

QTEST_GUILESS_MAIN(AppScopeTest)
#include "tst_app_scope.moc"
