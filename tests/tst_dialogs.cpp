// The dialog host without a window: what each dialog and sheet answers, the one-at-a-time
// rule, the reason's validation, and that nothing is left waiting when the host goes away.
#include "components/dialog_host.h"
#include "core/desktop_services.h"
#include "support/run_task.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Destructive unless a caller says otherwise. Tests that pass false check that the flag reaches
// the host as given and does not change the answers.
ConfirmRequest cancelRequest(bool destructive = true)
{
    return { .title = QStringLiteral("Cancel this session?"),
        .message = QStringLiteral("Your mentor will be told."),
        .confirmLabel = QStringLiteral("Cancel session"),
        .destructive = destructive };
}

// The required flag is the one thing that varies, and it decides everything the host checks: the
// longest text (500 against 300), the shortest, and whether a blank reason is refused.
ReasonRequest rejectRequest(bool required)
{
    return { .title = QStringLiteral("Reject application"),
        .message = QStringLiteral("The applicant sees this reason."),
        .fieldLabel = QStringLiteral("Reason"),
        .confirmLabel = QStringLiteral("Reject"),
        .required = required };
}

// A reason dialog opened by a task, answered by the test, then read back.
QCoro::Task<bool> confirmThenReason(DialogHost &host, std::optional<QString> &reason)
{
    // The coroutine suspends here and is resumed by the host's answer. It keeps both parameters by
    // reference, so the host and the optional must outlive the task; the caller declares them
    // first for that reason.
    const bool confirmed = co_await host.confirmAction(cancelRequest());
    // A false answer ends the task without touching the reason, so the caller's optional stays
    // empty.
    if (!confirmed) co_return false;
    // Asked for in the resumption of the first dialog. The host must already have let go of that
    // dialog by then, or its one-at-a-time rule would turn this request away.
    reason = co_await host.askForReason(rejectRequest(false));
    co_return true;
}

} // namespace

// Each test asks for a dialog or sheet, keeps the returned task, plays the user by calling the
// host's answer methods, and reads the result with runTask. isReady() before that shows whether
// the answer has arrived yet.
class DialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void confirmationShowsItsRequest();
    void confirmationAnswers_data();
    void confirmationAnswers();
    void reasonSubmission_data();
    void reasonSubmission();
    void goBackGivesNoneEvenAfterARefusedReason();
    void reasonFieldLimitFollowsTheRequiredFlag();
    void secondDialogWhileOneIsShownIsDismissedAtOnce();
    void answerMayOpenTheNextDialogAtOnce();
    void privacyNoticeCompletesWhenClosed();
    void sheetAnswers();
    void oneSheetAtATimeButADialogMayStandOverIt();
    void sheetWhoseContentGoesAwayAnswersNone();
    void hostGoingAwayAnswersEverythingDismissed();
    void desktopDialogsWithoutAWindowAnswerDismissed();
    void desktopDialogsUseTheNewestHost();
};

void DialogsTest::confirmationShowsItsRequest()
{
    DialogHost host;
    // Connected before the request, so the single change counted below is the opening itself, with
    // all the request's texts set under it.
    QSignalSpy changed(&host, &DialogHost::dialogChanged);
    auto task = host.confirmAction(cancelRequest());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(host.dialog(), QStringLiteral("confirm"));
    QCOMPARE(host.title(), QStringLiteral("Cancel this session?"));
    QCOMPARE(host.message(), QStringLiteral("Your mentor will be told."));
    QCOMPARE(host.confirmLabel(), QStringLiteral("Cancel session"));
    QVERIFY(host.destructive());
    QVERIFY(!task.isReady());
    host.answerConfirm(true);
    // The task can only be moved, and its result is read once; runTask takes it over and hands
    // back the answer.
    QVERIFY(runTask(std::move(task)));
    // An empty name is how the host says that no dialog is shown.
    QCOMPARE(host.dialog(), QString());
}

void DialogsTest::confirmationAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("expected");
    QTest::newRow("confirm button") << "confirm" << true;
    QTest::newRow("keep it") << "keep" << false;
    // Keeping and dismissing give the same false but arrive through different host methods, so
    // each has its own row.
    QTest::newRow("dismissed (escape, press outside)") << "dismiss" << false;
}

void DialogsTest::confirmationAnswers()
{
    QFETCH(QString, how);
    QFETCH(bool, expected);
    DialogHost host;
    auto task = host.confirmAction(cancelRequest(false));
    QVERIFY(!host.destructive());
    if (how == u"confirm")
        host.answerConfirm(true);
    else if (how == u"keep")
        host.answerConfirm(false);
    else
        host.dismissDialog();
    // Checked ahead of runTask: the answer must be there as soon as the host call returns, without
    // a turn of the event loop.
    QVERIFY(task.isReady());
    QCOMPARE(runTask(std::move(task)), expected);
}

// Rows lie on both sides of each limit. A refused row has an error and no answer; the answer
// column is read only when the error is empty.
void DialogsTest::reasonSubmission_data()
{
    QTest::addColumn<bool>("required");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error"); // empty: the dialog closes
    QTest::addColumn<QString>("answer");

    // Nine characters, one below the minimum for a required reason; the closing row adds an
    // exclamation mark to reach ten.
    const QString nine = QStringLiteral("Too short");
    QTest::newRow("required, 9 characters")
        << true << nine << "Add a little more detail so the reason is useful." << QString();
    // Fourteen characters as typed (3 blanks, 9 of text, 2 more blanks) but nine once trimmed. The
    // refusal shows that the length is counted on the trimmed text.
    QTest::newRow("required, 9 characters in blanks")
        << true << "   " + nine + "\n "
        << "Add a little more detail so the reason is useful." << QString();
    QTest::newRow("required, 10 characters closes")
        << true << "Too short!" << QString() << "Too short!";
    QTest::newRow("required, trimmed answer") << true << "  Portfolio link is broken \n"
                                              << QString() << "Portfolio link is broken";
    // Blank text has a message of its own and is not reported as merely too short.
    QTest::newRow("required, blank")
        << true << "    "
        << "Give the applicant a reason so they can reapply." << QString();
    QTest::newRow("required, 500 characters")
        << true << QString(500, u'a') << QString() << QString(500, u'a');
    QTest::newRow("required, 501 characters")
        << true << QString(501, u'a') << "Keep the reason to 500 characters or fewer." << QString();
    // Confirming with nothing typed is still an answer: the task holds an empty string, which
    // callers can tell from the missing value of a dismissed dialog.
    QTest::newRow("optional, blank gives empty text") << false << "   " << QString() << QString("");
    // Five characters are enough here, since the minimum length applies to required reasons only.
    QTest::newRow("optional, short") << false << " Clash " << QString() << "Clash";
    QTest::newRow("optional, 300 characters")
        << false << QString(300, u'b') << QString() << QString(300, u'b');
    QTest::newRow("optional, 301 characters")
        << false << QString(301, u'b') << "Keep this to 300 characters or fewer." << QString();
}

void DialogsTest::reasonSubmission()
{
    QFETCH(bool, required);
    QFETCH(QString, typed);
    QFETCH(QString, error);
    QFETCH(QString, answer);

    DialogHost host;
    auto task = host.askForReason(rejectRequest(required));
    QCOMPARE(host.dialog(), QStringLiteral("reason"));
    QCOMPARE(host.fieldLabel(), QStringLiteral("Reason"));
    QCOMPARE(host.reasonRequired(), required);
    QCOMPARE(host.reasonError(), QString());

    const bool closed = host.submitReason(typed);
    // The return value tells the field whether the dialog closed, so it must be false exactly when
    // a message is expected.
    QCOMPARE(closed, error.isEmpty());
    if (!closed) {
        QCOMPARE(host.reasonError(), error);
        QCOMPARE(host.dialog(), QStringLiteral("reason"));
        QVERIFY(!task.isReady());
        // A refused reason leaves the request waiting, so the test has to dismiss it to get an
        // answer out of the task.
        host.dismissDialog();
        QCOMPARE(runTask(std::move(task)), std::nullopt);
        return;
    }
    QVERIFY(task.isReady());
    const std::optional<QString> reason = runTask(std::move(task));
    // QVERIFY leaves the function when it fails, so the dereference below runs only with a value
    // present.
    QVERIFY(reason.has_value());
    QCOMPARE(*reason, answer);
    QCOMPARE(host.dialog(), QString());
}

void DialogsTest::goBackGivesNoneEvenAfterARefusedReason()
{
    DialogHost host;
    auto task = host.askForReason(rejectRequest(true));
    // Five characters against a minimum of ten, which leaves a message behind for the checks
    // below.
    QVERIFY(!host.submitReason(QStringLiteral("short")));
    QVERIFY(!host.reasonError().isEmpty());
    host.dismissDialog();
    QCOMPARE(runTask(std::move(task)), std::nullopt);
    // The next dialog starts without the old message.
    QCOMPARE(host.reasonError(), QString());
    auto next = host.askForReason(rejectRequest(true));
    QCOMPARE(host.reasonError(), QString());
    host.dismissDialog();
    QCOMPARE(runTask(std::move(next)), std::nullopt);
}

void DialogsTest::reasonFieldLimitFollowsTheRequiredFlag()
{
    DialogHost host;
    auto required = host.askForReason(rejectRequest(true));
    // The limit given to the input field matches the longest text that submitReason accepts for
    // the same kind of request.
    QCOMPARE(host.reasonMaxLength(), 500);
    // The request carries no such flag; the host marks every reason dialog tested here as
    // destructive by itself.
    QVERIFY(host.destructive());
    host.dismissDialog();
    runTask(std::move(required));
    auto optional = host.askForReason(rejectRequest(false));
    QCOMPARE(host.reasonMaxLength(), 300);
    host.dismissDialog();
    runTask(std::move(optional));
}

void DialogsTest::secondDialogWhileOneIsShownIsDismissedAtOnce()
{
    DialogHost host;
    auto first = host.confirmAction(cancelRequest());
    // Connected once the first dialog is open, so the count starts at zero and any disturbance by
    // the later requests would show.
    QSignalSpy changed(&host, &DialogHost::dialogChanged);

    auto secondConfirm = host.confirmAction(
        { .title = QStringLiteral("Other"), .message = {}, .confirmLabel = QStringLiteral("Go") });
    auto reason = host.askForReason(rejectRequest(true));
    auto notice = host.showPrivacyNotice();
    // Refused requests do not queue. Each is finished at once with the dismissed answer of its
    // kind: false, no value, or plain completion.
    QVERIFY(secondConfirm.isReady());
    QVERIFY(reason.isReady());
    QVERIFY(notice.isReady());
    QCOMPARE(runTask(std::move(secondConfirm)), false);
    QCOMPARE(runTask(std::move(reason)), std::nullopt);
    runTask(std::move(notice));

    // The first is untouched and still answers for itself.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(host.title(), QStringLiteral("Cancel this session?"));
    QVERIFY(!first.isReady());
    host.answerConfirm(true);
    QCOMPARE(runTask(std::move(first)), true);

    // Answering a dialog that is no longer shown does nothing.
    host.answerConfirm(true);
    // The text is long enough to pass validation, so the refusal can only come from there being no
    // dialog to answer.
    QVERIFY(!host.submitReason(QStringLiteral("A long enough reason")));
    // The one change is the first dialog closing; the two late calls added none.
    QCOMPARE(changed.count(), 1);
}

void DialogsTest::answerMayOpenTheNextDialogAtOnce()
{
    DialogHost host;
    std::optional<QString> reason;
    auto task = confirmThenReason(host, reason);
    // Resumes the coroutine before it returns, which is why the reason dialog is already up on the
    // next line without any event processing.
    host.answerConfirm(true);
    QCOMPARE(host.dialog(), QStringLiteral("reason"));
    QVERIFY(host.submitReason(QStringLiteral(" clash ")));
    QCOMPARE(runTask(std::move(task)), true);
    QCOMPARE(reason, std::optional<QString>(QStringLiteral("clash")));
}

void DialogsTest::privacyNoticeCompletesWhenClosed()
{
    DialogHost host;
    auto task = host.showPrivacyNotice();
    QCOMPARE(host.dialog(), QStringLiteral("privacyNotice"));
    // The caller passes no texts for the notice, so the title is the host's own.
    QCOMPARE(host.title(), QStringLiteral("Privacy notice"));
    // The notice has no confirm answer: only closing it ends the task.
    host.answerConfirm(true);
    QVERIFY(!task.isReady());
    host.dismissDialog();
    QVERIFY(task.isReady());
    runTask(std::move(task));
}

void DialogsTest::sheetAnswers()
{
    QQmlEngine engine;
    QQmlComponent content(&engine);
    DialogHost host;
    QSignalSpy changed(&host, &DialogHost::sheetChanged);

    auto chosen = host.showAdaptiveSheet({ QStringLiteral("Filters"), &content });
    QVERIFY(host.sheetOpen());
    QCOMPARE(host.sheetTitle(), QStringLiteral("Filters"));
    QCOMPARE(host.sheetContent(), &content);
    // The value passed here travels as a QVariant and becomes the task's result unchanged.
    host.closeSheet(QStringLiteral("design"));
    QCOMPARE(runTask(std::move(chosen)), std::optional<QVariant>(QStringLiteral("design")));
    QVERIFY(!host.sheetOpen());
    QCOMPARE(host.sheetContent(), nullptr);

    auto dismissed = host.showAdaptiveSheet({ QStringLiteral("Filters"), &content });
    host.dismissSheet();
    QCOMPARE(runTask(std::move(dismissed)), std::nullopt);
    // Two sheets, each with one change on opening and one on closing.
    QCOMPARE(changed.count(), 4);

    // A sheet without content has nothing to show, so the request is answered with none and the
    // sheet never opens.
    auto empty = host.showAdaptiveSheet({ QStringLiteral("Nothing"), nullptr });
    QVERIFY(empty.isReady());
    QCOMPARE(runTask(std::move(empty)), std::nullopt);
    QVERIFY(!host.sheetOpen());
}

void DialogsTest::oneSheetAtATimeButADialogMayStandOverIt()
{
    QQmlEngine engine;
    QQmlComponent content(&engine);
    DialogHost host;
    auto sheet = host.showAdaptiveSheet({ QStringLiteral("Filters"), &content });
    auto second = host.showAdaptiveSheet({ QStringLiteral("Other"), &content });
    // The second sheet is turned away while the first keeps its title and its waiting task.
    QCOMPARE(runTask(std::move(second)), std::nullopt);
    QCOMPARE(host.sheetTitle(), QStringLiteral("Filters"));

    auto confirm = host.confirmAction(cancelRequest());
    QCOMPARE(host.dialog(), QStringLiteral("confirm"));
    host.answerConfirm(true);
    QCOMPARE(runTask(std::move(confirm)), true);
    // Dialogs and sheets are tracked apart: answering the dialog leaves the sheet below it open
    // and its task unanswered.
    QVERIFY(host.sheetOpen());
    host.closeSheet(42);
    QCOMPARE(runTask(std::move(sheet)), std::optional<QVariant>(42));
}

void DialogsTest::sheetWhoseContentGoesAwayAnswersNone()
{
    QQmlEngine engine;
    auto content = std::make_unique<QQmlComponent>(&engine);
    DialogHost host;
    auto sheet = host.showAdaptiveSheet({ QStringLiteral("Filters"), content.get() });
    // The caller owns the component and may destroy it while the sheet is up. The host has to
    // notice that and finish the task without being called.
    content.reset();
    QVERIFY(sheet.isReady());
    QCOMPARE(runTask(std::move(sheet)), std::nullopt);
    QVERIFY(!host.sheetOpen());
}

void DialogsTest::hostGoingAwayAnswersEverythingDismissed()
{
    QQmlEngine engine;
    QQmlComponent content(&engine);
    auto host = std::make_unique<DialogHost>();
    QCOMPARE(DialogHost::current(), host.get());
    auto confirm = host->confirmAction(cancelRequest());
    auto sheet = host->showAdaptiveSheet({ QStringLiteral("Filters"), &content });
    // The tasks outlive the host. Its destruction must finish them, or callers waiting on them
    // would never resume.
    host.reset();
    QCOMPARE(DialogHost::current(), nullptr);
    QVERIFY(confirm.isReady());
    QVERIFY(sheet.isReady());
    QCOMPARE(runTask(std::move(confirm)), false);
    QCOMPARE(runTask(std::move(sheet)), std::nullopt);

    // A host shows one dialog at a time and the confirmation took the first host's place, so the
    // reason needs a host of its own.
    host = std::make_unique<DialogHost>();
    auto reason = host->askForReason(rejectRequest(true));
    host.reset();
    QCOMPARE(runTask(std::move(reason)), std::nullopt);
}

void DialogsTest::desktopDialogsWithoutAWindowAnswerDismissed()
{
    // A precondition: a host left over from another test would receive these requests and keep
    // them waiting.
    QCOMPARE(DialogHost::current(), nullptr);
    QQmlEngine engine;
    QQmlComponent content(&engine);
    DesktopDialogs dialogs;
    QCOMPARE(runTask(dialogs.confirmAction(cancelRequest())), false);
    QCOMPARE(runTask(dialogs.askForReason(rejectRequest(false))), std::nullopt);
    runTask(dialogs.showPrivacyNotice());
    QCOMPARE(
        runTask(dialogs.showAdaptiveSheet({ QStringLiteral("Filters"), &content })), std::nullopt);
}

void DialogsTest::desktopDialogsUseTheNewestHost()
{
    // Creation order matters here, since requests go to the host made last.
    DialogHost older;
    auto newer = std::make_unique<DialogHost>();
    DesktopDialogs dialogs;

    auto confirm = dialogs.confirmAction(cancelRequest());
    QCOMPARE(newer->dialog(), QStringLiteral("confirm"));
    QCOMPARE(older.dialog(), QString());
    newer->answerConfirm(true);
    QCOMPARE(runTask(std::move(confirm)), true);

    // A window closed while it asks: dismissed, and the next request goes to the other host.
    auto reason = dialogs.askForReason(rejectRequest(true));
    newer.reset();
    QCOMPARE(runTask(std::move(reason)), std::nullopt);
    // With the newer host gone the older one is current again, so hosts have to be remembered
    // beyond the newest.
    auto notice = dialogs.showPrivacyNotice();
    QCOMPARE(older.dialog(), QStringLiteral("privacyNotice"));
    older.dismissDialog();
    runTask(std::move(notice));
}

// No window is opened, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(DialogsTest)
#include "tst_dialogs.moc"
