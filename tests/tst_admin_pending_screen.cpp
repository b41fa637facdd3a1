// The mentor application queue's state without a window, over a scripted repository: the
// facts each card shows, approving after the confirmation, rejecting with a trimmed reason
// that is checked before anything is sent, two reviews at once each with its own busy mark
// and message, a refused review, the LinkedIn link opened only when it is a web link, and a
// refused load.
#include "failures.h"
#include "screens/admin/admin_pending_screen.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QTest>
#include <memory>

namespace {

// Tue 6 Jan 2026 09:30 UTC.
const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);
// Serves as the text of a refused rejection and of a refused load, so the tests can tell that the
// rule's own words reach the user unchanged.
const QString kOffline
    = QStringLiteral("This needs a connection. Connect to the internet and try again.");

// A signed-in administrator on the pending page with all fakes in place. Each test builds its own,
// so call counts and shown messages start from nothing and can be compared with fixed numbers.
struct PendingScope : ScreenScope
{
    PendingScope()
    {
        at(kNow)
            .fakes(allFakes())
            .signedIn(MockFixtures::admin())
            .on(QStringLiteral("/admin/pending"))
            .start();
    }

    // Initialised after the ScreenScope base and before the constructor body, so the repository is
    // in place by the time start() runs.
    FakeRepository &repository = own<FakeRepository>();
};

// A mentor whose application is pending, sent three hours before kNow, with five years of
// experience. Tests that need other facts change a copy.
UserAdminView applicant(const QString &id, const QString &name)
{
    UserAdminView view;
    view.profile = FakeRepository::profile(id, UserRole::mentor, name);
    view.profile.status = ProfileStatus::pending;
    view.profile.email = id + QStringLiteral("@example.org");
    view.profile.createdAt = kNow.addSecs(-3 * 3600);
    view.profile.experienceYears = 5;
    return view;
}

// applicant() reads kNow, and globals in one file are initialised from top to bottom, so these two
// must stay below it.
const UserAdminView kThandi
    = applicant(QStringLiteral("u-thandi"), QStringLiteral("Thandi Mokoena"));
const UserAdminView kSipho = applicant(QStringLiteral("u-sipho"), QStringLiteral("Sipho Dube"));

// Scripts the queue, then runs one reload to its end. That reload is the first call to
// adminPendingMentors, so the tests expect 1 where nothing reloads and 2 after a successful
// review. The scope must outlive the returned state, which holds when the scope is declared first.
std::unique_ptr<AdminPendingScreenState> loaded(
    PendingScope &scope, const QList<UserAdminView> &applications = { kThandi, kSipho })
{
    scope.repository.scripts.adminPendingMentors.answer(applications);
    auto state = std::make_unique<AdminPendingScreenState>();
    runTask(state->view()->doReload());
    return state;
}

// Reads a card's value through the model by role, as a view does, so the tests check what a card
// is given and not the profile behind it.
QVariant roleOf(const AdminPendingScreenState &state, int row, int role)
{
    return state.applications()->index(row).data(role);
}

} // namespace

// Drives AdminPendingScreenState directly. A test scripts the dialog answers and the repository in
// advance, runs the task, then reads what was asked, sent and shown. Nothing is shared between
// tests but the constants above.
class AdminPendingScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cardsShowTheFactsTheyHave_data();
    void cardsShowTheFactsTheyHave();
    void queueCountsItsApplications();
    void approveAsksThenApprovesAndReloads();
    void cancelledDialogsChangeNothing_data();
    void cancelledDialogsChangeNothing();
    void rejectSendsTheTrimmedReason();
    void reasonOutsideTheRuleIsRefusedBeforeAnyCall_data();
    void reasonOutsideTheRuleIsRefusedBeforeAnyCall();
    void twoReviewsRunAtOnceEachWithItsOwnMessage();
    void refusedReviewSaysWhyAndDoesNotReload();
    void linkedinOpensOnlyAWebLink_data();
    void linkedinOpensOnlyAWebLink();
    void refusedLoadShowsTheError();
};

void AdminPendingScreenTest::cardsShowTheFactsTheyHave_data()
{
    // Qt Test wants each value in a row to have exactly its column's type, which is why the rows
    // spell out std::optional<qint64>(5) and not 5. String literals are accepted for QString
    // columns.
    QTest::addColumn<std::optional<Instant>>("created");
    QTest::addColumn<std::optional<qint64>>("years");
    QTest::addColumn<std::optional<QString>>("linkedin");
    QTest::addColumn<QString>("applied");
    QTest::addColumn<QString>("experience");
    // A stored link fills at most one of the last two columns: the URL when it is a web link, the
    // plain text when it is something else.
    QTest::addColumn<QString>("linkedinUrl");
    QTest::addColumn<QString>("linkedinText");

    const std::optional<QString> link = QStringLiteral("https://www.linkedin.com/in/thandi");
    QTest::newRow("three hours ago, with a web link")
        << std::optional(kNow.addSecs(-3 * 3600)) << std::optional<qint64>(5) << link
        << "Applied Tue 6 Jan (3 h ago)"
        << "5 years experience"
        << "https://www.linkedin.com/in/thandi"
        << "";
    // 21 days before Tue 6 Jan is Tue 16 Dec, far enough back for the relative part to be dropped.
    // One year also checks the singular, and the link has no scheme, so it is shown as text only.
    QTest::newRow("three weeks ago: the date alone")
        << std::optional(kNow.addSecs(-21 * 86400)) << std::optional<qint64>(1)
        << std::optional<QString>(QStringLiteral("linkedin.com/in/thandi")) << "Applied Tue 16 Dec"
        << "1 year experience"
        << ""
        << "linkedin.com/in/thandi";
    QTest::newRow("nothing known")
        << std::optional<Instant>() << std::optional<qint64>() << std::optional<QString>() << ""
        << ""
        << ""
        << "";
    // Zero years is a known value and still gets its text, unlike the missing value in the row
    // above. The link is only spaces, so neither link column is filled.
    QTest::newRow("a blank LinkedIn text shows nothing")
        << std::optional<Instant>() << std::optional<qint64>(0)
        << std::optional<QString>(QStringLiteral("   ")) << ""
        << "0 years experience"
        << ""
        << "";
    QTest::newRow("a script address is not a web link")
        << std::optional<Instant>() << std::optional<qint64>()
        << std::optional<QString>(QStringLiteral("javascript:alert(1)")) << ""
        << ""
        << ""
        << "javascript:alert(1)";
}

void AdminPendingScreenTest::cardsShowTheFactsTheyHave()
{
    QFETCH(std::optional<Instant>, created);
    QFETCH(std::optional<qint64>, years);
    QFETCH(std::optional<QString>, linkedin);
    PendingScope scope;
    // A copy, since kThandi is shared by the other tests; only the three facts under test are
    // replaced.
    UserAdminView user = kThandi;
    user.profile.createdAt = created;
    user.profile.experienceYears = years;
    user.profile.linkedinUrl = linkedin;
    const auto state = loaded(scope, { user });

    // QTEST compares with the column of that name in the current row, so the expected texts need
    // no QFETCH.
    QTEST(roleOf(*state, 0, UserAdminModel::AppliedTextRole).toString(), "applied");
    QTEST(roleOf(*state, 0, UserAdminModel::ExperienceTextRole).toString(), "experience");
    QTEST(roleOf(*state, 0, UserAdminModel::LinkedinUrlRole).toString(), "linkedinUrl");
    QTEST(roleOf(*state, 0, UserAdminModel::LinkedinTextRole).toString(), "linkedinText");
}

void AdminPendingScreenTest::queueCountsItsApplications()
{
    PendingScope scope;
    const auto state = loaded(scope);
    QCOMPARE(state->countText(), QStringLiteral("2 applications waiting, oldest first."));
    // Both applicants have the same createdAt, so the rows stand in the order the repository gave
    // them.
    QCOMPARE(
        roleOf(*state, 0, UserAdminModel::NameRole).toString(), QStringLiteral("Thandi Mokoena"));
    QCOMPARE(roleOf(*state, 1, UserAdminModel::NameRole).toString(), QStringLiteral("Sipho Dube"));

    // Scripts the same repository again and loads a new state; the first one is not touched.
    const auto single = loaded(scope, { kSipho });
    QCOMPARE(single->countText(), QStringLiteral("1 application waiting, oldest first."));
    // The braces pass an empty list and do not fall back on the default pair.
    const auto none = loaded(scope, {});
    QCOMPARE(none->view()->status(), QStringLiteral("empty"));
}

void AdminPendingScreenTest::approveAsksThenApprovesAndReloads()
{
    PendingScope scope;
    const auto state = loaded(scope);
    // The answer is queued before the task runs, because the faked dialog replies from this list.
    scope.dialogs.confirmAnswers = { true };
    scope.repository.scripts.adminApproveMentor.answer(kThandi.profile);
    // The first load has already had its answer, so this one is for the reload after the approval.
    // Without Thandi in it, the row count below falls from 2 to 1.
    scope.repository.scripts.adminPendingMentors.answer({ kSipho });

    runTask(state->doApprove(kThandi.profile.id));

    QCOMPARE(scope.dialogs.confirmRequests.size(), 1);
    const ConfirmRequest &asked = scope.dialogs.confirmRequests.first();
    // The title uses the first name alone, while the message and the later notice use the full
    // name.
    QCOMPARE(asked.title, QStringLiteral("Approve Thandi?"));
    QCOMPARE(asked.message,
        QStringLiteral(
            "Thandi Mokoena becomes visible to mentees and can start receiving requests."));
    QCOMPARE(asked.confirmLabel, QStringLiteral("Approve"));
    QVERIFY(!asked.destructive);
    QCOMPARE(scope.repository.scripts.adminApproveMentor.arguments(),
        QStringList { kThandi.profile.id });
    QCOMPARE(scope.messages.shown, QStringList { "Thandi Mokoena approved." });
    // The reviewed application left the queue.
    QCOMPARE(scope.repository.scripts.adminPendingMentors.calls(), 2);
    QCOMPARE(state->applications()->rowCount(), 1);
    // The mark must be gone once the task ends, or the card would go on ignoring presses.
    QVERIFY(!state->isBusy(kThandi.profile.id));
}

void AdminPendingScreenTest::cancelledDialogsChangeNothing_data()
{
    QTest::addColumn<bool>("approving");
    QTest::newRow("Keep it on the approval") << true;
    QTest::newRow("Go back on the rejection") << false;
}

void AdminPendingScreenTest::cancelledDialogsChangeNothing()
{
    QFETCH(bool, approving);
    PendingScope scope;
    const auto state = loaded(scope);
    scope.dialogs.confirmAnswers = { false };
    // No value means the dialog was dismissed. That differs from a blank reason, which is an
    // answer and gets a message. Each row opens only one of the two dialogs, so the other answer
    // stays unused.
    scope.dialogs.reasonAnswers = { std::nullopt };
    runTask(approving ? state->doApprove(kThandi.profile.id) : state->doReject(kThandi.profile.id));
    QCOMPARE(scope.repository.scripts.adminApproveMentor.calls(), 0);
    QCOMPARE(scope.repository.scripts.adminRejectMentor.calls(), 0);
    // The one call is the load in loaded(); a cancelled review must not add another.
    QCOMPARE(scope.repository.scripts.adminPendingMentors.calls(), 1);
    QVERIFY(scope.messages.shown.isEmpty());
}

void AdminPendingScreenTest::rejectSendsTheTrimmedReason()
{
    PendingScope scope;
    const auto state = loaded(scope);
    // Spaces in front and a line break behind, to show that the reason is trimmed at both ends
    // before it is sent.
    scope.dialogs.reasonAnswers = { QStringLiteral("  Please link your LinkedIn profile.\n ") };
    scope.repository.scripts.adminRejectMentor.answer(kSipho.profile);

    runTask(state->doReject(kSipho.profile.id));

    QCOMPARE(scope.dialogs.reasonRequests.size(), 1);
    const ReasonRequest &asked = scope.dialogs.reasonRequests.first();
    QCOMPARE(asked.title, QStringLiteral("Reject Sipho's application?"));
    QCOMPARE(asked.message,
        QStringLiteral("The account is suspended and Sipho sees your reason, so make it "
                       "something they can act on."));
    QCOMPARE(asked.fieldLabel, QStringLiteral("Reason (required)"));
    QCOMPARE(asked.confirmLabel, QStringLiteral("Reject application"));
    QVERIFY(asked.required);
    // The arguments are recorded in order: the applicant's id, then the reason.
    QCOMPARE(scope.repository.scripts.adminRejectMentor.arguments(),
        (QStringList { kSipho.profile.id, "Please link your LinkedIn profile." }));
    QCOMPARE(scope.messages.shown, QStringList { "Application rejected." });
    // One load and one reload. No shorter queue is scripted here, so only the call is counted and
    // not the rows.
    QCOMPARE(scope.repository.scripts.adminPendingMentors.calls(), 2);
}

void AdminPendingScreenTest::reasonOutsideTheRuleIsRefusedBeforeAnyCall_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank") << "   "
                           << "Give the applicant a reason so they can reapply.";
    // 12 characters as typed and 9 after trimming; the length that counts is the trimmed one.
    QTest::newRow("nine characters once trimmed")
        << "  too short "
        << "Add a little more detail so the reason is useful.";
    // One character past the limit of 500.
    QTest::newRow("501 characters")
        << QString(501, QLatin1Char('x')) << "Keep the reason to 500 characters or fewer.";
}

void AdminPendingScreenTest::reasonOutsideTheRuleIsRefusedBeforeAnyCall()
{
    QFETCH(QString, reason);
    QFETCH(QString, message);
    PendingScope scope;
    const auto state = loaded(scope);
    scope.dialogs.reasonAnswers = { reason };
    // The dialog does return a reason here, so the refusal comes from the check that follows it
    // and precedes the repository call.
    runTask(state->doReject(kSipho.profile.id));
    QCOMPARE(scope.repository.scripts.adminRejectMentor.calls(), 0);
    QCOMPARE(scope.messages.shown, QStringList { message });
    // A refused reason must leave the card free, so that the administrator can try again.
    QVERIFY(!state->isBusy(kSipho.profile.id));
}

void AdminPendingScreenTest::twoReviewsRunAtOnceEachWithItsOwnMessage()
{
    PendingScope scope;
    const auto state = loaded(scope);
    Script<Profile> &approval = scope.repository.scripts.adminApproveMentor;
    Script<Profile> &rejection = scope.repository.scripts.adminRejectMentor;
    // Held calls stay pending until the test releases them, which keeps both reviews in flight
    // together and lets the test choose which ends first.
    approval.hold();
    rejection.hold();
    scope.dialogs.confirmAnswers = { true };
    scope.dialogs.reasonAnswers = { QStringLiteral("Your bio needs more detail.") };

    // The tasks run as soon as they are called, up to the held repository call. That is why one
    // call is already waiting in each script below, before any runTask().
    auto approving = state->doApprove(kThandi.profile.id);
    auto rejecting = state->doReject(kSipho.profile.id);
    QCOMPARE(approval.waiting(), 1);
    QCOMPARE(rejection.waiting(), 1);
    QVERIFY(state->isBusy(kThandi.profile.id));
    QVERIFY(state->isBusy(kSipho.profile.id));
    // The busy mark is read in both places it is exposed: by id from the state and by row from the
    // model.
    QVERIFY(roleOf(*state, 0, UserAdminModel::BusyRole).toBool());
    QVERIFY(roleOf(*state, 1, UserAdminModel::BusyRole).toBool());
    // A second press on a busy card asks nothing.
    runTask(state->doApprove(kThandi.profile.id));
    // Still the one request from the first approval: the busy check comes before the dialog.
    QCOMPARE(scope.dialogs.confirmRequests.size(), 1);

    // The rejection fails first: only its card is free again, and nothing reloads.
    rejection.releaseFailure(
        0, std::make_exception_ptr(RuleViolation(Refusal::invalidStatus, kOffline)));
    // The task is moved into runTask(), which finishes it, so rejecting is not used again.
    runTask(std::move(rejecting));
    QCOMPARE(scope.messages.shown, QStringList { kOffline });
    QVERIFY(!state->isBusy(kSipho.profile.id));
    QVERIFY(state->isBusy(kThandi.profile.id));
    QCOMPARE(scope.repository.scripts.adminPendingMentors.calls(), 1);

    // Must be scripted before the release, because a successful approval goes on to reload the
    // queue. Sipho stays in it, as his rejection failed.
    scope.repository.scripts.adminPendingMentors.answer({ kSipho });
    approval.release(0, kThandi.profile);
    runTask(std::move(approving));
    // The messages come in the order the reviews ended, not the order they were started: the
    // rejection began second and is reported first.
    QCOMPARE(scope.messages.shown, (QStringList { kOffline, "Thandi Mokoena approved." }));
    QVERIFY(!state->isBusy(kThandi.profile.id));
    QCOMPARE(scope.repository.scripts.adminPendingMentors.calls(), 2);
    QCOMPARE(state->applications()->rowCount(), 1);
}

void AdminPendingScreenTest::refusedReviewSaysWhyAndDoesNotReload()
{
    PendingScope scope;
    const auto state = loaded(scope);
    scope.dialogs.confirmAnswers = { true };
    // Stands for an application that was settled elsewhere in the meantime: the dialog is
    // confirmed, and only then does the repository refuse.
    scope.repository.scripts.adminApproveMentor.failWith(RuleViolation(Refusal::invalidStatus,
        QStringLiteral("Cannot approve a profile with status \"active\".")));
    runTask(state->doApprove(kThandi.profile.id));
    QCOMPARE(
        scope.messages.shown, QStringList { "Cannot approve a profile with status \"active\"." });
    QCOMPARE(scope.repository.scripts.adminPendingMentors.calls(), 1);
    QVERIFY(!state->isBusy(kThandi.profile.id));
    // Without a reload the list stays as it was, so the refused application is still there.
    QCOMPARE(state->applications()->rowCount(), 2);
}

void AdminPendingScreenTest::linkedinOpensOnlyAWebLink_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("openerWorks");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("messages");
    // The stored text has a space at each end, and the address that is opened has none.
    QTest::newRow("a web link") << " https://www.linkedin.com/in/thandi " << true
                                << QStringList { "https://www.linkedin.com/in/thandi" }
                                << QStringList();
    // The address is still listed as opened, because the opener was asked and reported failure.
    // Only this case produces a message.
    QTest::newRow("no browser to open it")
        << "https://www.linkedin.com/in/thandi" << false
        << QStringList { "https://www.linkedin.com/in/thandi" }
        << QStringList { "We could not open your browser. Check that a web browser is installed." };
    // Without a scheme the link is not opened, and nothing is said about it either.
    QTest::newRow("a bare path") << "linkedin.com/in/thandi" << true << QStringList()
                                 << QStringList();
    QTest::newRow("a file address")
        << "file:///etc/passwd" << true << QStringList() << QStringList();
}

void AdminPendingScreenTest::linkedinOpensOnlyAWebLink()
{
    QFETCH(QString, stored);
    QFETCH(bool, openerWorks);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, messages);
    PendingScope scope;
    UserAdminView user = kThandi;
    user.profile.linkedinUrl = stored;
    const auto state = loaded(scope, { user });
    scope.urlOpener.succeeds = openerWorks;

    // Takes the applicant's id and looks up the stored link itself. It is a plain call and not a
    // task, so its effects can be read on the next line.
    state->openLinkedin(user.profile.id);
    QStringList asked;
    for (const QUrl &url : scope.urlOpener.opened)
        asked.append(url.toString());
    QCOMPARE(asked, opened);
    QCOMPARE(scope.messages.shown, messages);
}

void AdminPendingScreenTest::refusedLoadShowsTheError()
{
    PendingScope scope;
    // loaded() would script a successful answer, so the state is built here by hand. It is
    // declared after the scope and is therefore destroyed before it.
    scope.repository.scripts.adminPendingMentors.failWith(
        RuleViolation(Refusal::forbiddenRole, kOffline));
    AdminPendingScreenState state;
    runTask(state.view()->doReload());
    QCOMPARE(state.view()->status(), QStringLiteral("error"));
    // The text comes from the violation itself, whatever its Refusal kind.
    QCOMPARE(state.view()->errorText(), kOffline);
}

// The state needs no window, so a core application is enough and no platform plugin is loaded.
QTEST_GUILESS_MAIN(AdminPendingScreenTest)
#include "tst_admin_pending_screen.moc"
