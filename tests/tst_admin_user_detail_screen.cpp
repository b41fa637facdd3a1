// The administrators' account page without a window, over a scripted repository: both reads
// together (and a malformed id that never reaches them), the header, details and interest
// areas by role, the rejection banner, the audit timeline's texts, and suspending or
// reactivating after the confirmation with its message and reload or the failure's text.
#include "screens/admin/admin_user_detail_screen.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/notify_watch.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QJsonObject>
#include <QTest>

namespace {

// Used both as the scripted failure's text and as the expected one, so the tests check that the
// page passes it on unchanged.
const QString kOffline
    = QStringLiteral("This needs a connection. Connect to the internet and try again.");

// Wraps a profile as the admin read returns it. The email and the joining date are overwritten
// whatever the profile held: the main mentee gets an address, everyone else none. The profile is
// taken by value, so the caller's own copy stays as it was and can be used again.
UserAdminView account(Profile profile, qint64 sessions = 3, QList<Domain> domains = {})
{
    profile.email = profile.id == MockFixtures::menteeId()
        ? std::optional<QString>(QStringLiteral("lerato@example.org"))
        : std::nullopt;
    // A date formatted in UTC would read 14 Mar, so the joined text proves the time zone
    // conversion.
    profile.createdAt = Instant::fromUtc(2025, 3, 14, 23, 30); // 15 Mar in South Africa
    return UserAdminView { std::move(profile), std::move(domains), sessions };
}

// Works on its own copy and returns it, so calls can be nested around account().
UserAdminView withStatus(UserAdminView view, ProfileStatus status)
{
    view.profile.status = status;
    return view;
}

// The person acted on is the main mentor in each entry. A missing admin id gives an entry without
// an actor, and the default empty metadata gives one without a reason.
AuditLogEntry entry(const QString &id, const std::optional<QString> &adminId, const QString &action,
    Instant at, QJsonObject metadata = {})
{
    return AuditLogEntry { id, adminId, MockFixtures::mentorId(), action, metadata, at };
}

// An administrator on the users list, over the scripted repository.
struct AdminScope : ScreenScope
{
    AdminScope()
    {
        at(Instant::fromUtc(2026, 1, 6, 9, 30))
            .fakes(Fake::messages | Fake::dialogs | Fake::clock)
            .signedIn(MockFixtures::admin())
            .on(QStringLiteral("/admin/users"))
            .start();
        // An empty history is the standing answer, so a test that is only about the account
        // scripts adminGetUser alone. Tests that need entries, a failure or a held call script
        // this one again before loading.
        repository.scripts.adminAuditLog.answer({});
    }

    // Initialised before the constructor body runs, so it is already there for start() and for the
    // audit answer above.
    FakeRepository &repository = own<FakeRepository>();
};

// The page's state for that id, loaded.
struct LoadedPage
{
    // Needs a live AdminScope with its answers scripted, because the load runs to its end inside
    // this constructor. A failed load ends here too and shows in the view's status, so success and
    // error tests share this type.
    explicit LoadedPage(const QString &id)
    {
        // The id has to be set first, since the reload reads the account it names.
        state.setUserId(id);
        runTask(state.view()->doReload());
    }
    AdminUserDetailScreenState state;
};

// Writes the details as labelled lines so that one comparison covers them. The order and the
// labels are this function's own; what it proves is each text and which group of lines the role
// brings. An administrator gets neither group, and an empty joined text drops its line.
QStringList detailsOf(const AdminUserDetailScreenState &s)
{
    QStringList rows { QStringLiteral("Sessions: ") + s.sessionsText() };
    if (!s.joinedText().isEmpty()) rows << QStringLiteral("Joined: ") + s.joinedText();
    if (s.isMentee())
        rows << QStringLiteral("Province: ") + s.provinceText()
             << QStringLiteral("Institution: ") + s.institutionText();
    if (s.isMentor())
        rows << QStringLiteral("Company: ") + s.companyText()
             << QStringLiteral("Job title: ") + s.jobTitleText()
             << QStringLiteral("Experience: ") + s.experienceText()
             << QStringLiteral("LinkedIn: ") + s.linkedinText();
    rows << QStringLiteral("Bio: ") + s.bioText();
    return rows;
}

} // namespace

// Each test creates the scope, scripts the two reads and then loads the page, usually through
// LoadedPage. Tests of suspending and reactivating also queue the dialog's answer before they
// start the change, and afterwards compare call counts, messages and the busy flag. Holding a
// script keeps its call unanswered until release(), which lets a test look at the state in
// between.
class AdminUserDetailScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsTheAccountAndItsHistoryTogether();
    void idThatIsNoUuidFailsWithoutAnyRead_data();
    void idThatIsNoUuidFailsWithoutAnyRead();
    void eitherReadFailingFailsTheLoad_data();
    void eitherReadFailingFailsTheLoad();
    void statusActionFollowsStatusAndRole_data();
    void statusActionFollowsStatusAndRole();
    void detailsFollowTheRole_data();
    void detailsFollowTheRole();
    void rejectedApplicantShowsTheReasonAndReactivate();
    void auditTimelineNamesWhoActedAndWhy();
    void confirmedChangeCallsSaysAndReloads_data();
    void confirmedChangeCallsSaysAndReloads();
    void keepItMakesNoRequest();
    void refusedChangeShowsItsTextWithoutReload_data();
    void refusedChangeShowsItsTextWithoutReload();
    void viewProgressPushesTheMenteesProgress();
    void everyChangeALoadMakesIsAnnounced_data();
    void everyChangeALoadMakesIsAnnounced();
    void byYouFollowsWhoIsSignedIn();
};

void AdminUserDetailScreenTest::loadsTheAccountAndItsHistoryTogether()
{
    AdminScope f;
    f.repository.scripts.adminGetUser.hold();
    f.repository.scripts.adminAuditLog.hold();
    AdminUserDetailScreenState state;
    state.setUserId(MockFixtures::menteeId());
    // Started but not finished: the task stays suspended on the held reads, and is handed to
    // runTask once both are released.
    auto load = state.view()->doReload();
    // Both asked before either answered.
    QCOMPARE(f.repository.scripts.adminGetUser.calls(), 1);
    QCOMPARE(f.repository.scripts.adminAuditLog.calls(), 1);
    QCOMPARE(f.repository.scripts.adminAuditLog.arguments(),
        (QStringList { MockFixtures::menteeId(), QStringLiteral("none"), QStringLiteral("50") }));
    // The history answers first and the page still has no data: it waits for both reads and does
    // not show half a result.
    f.repository.scripts.adminAuditLog.release(0, {});
    QVERIFY(!state.view()->hasData());
    f.repository.scripts.adminGetUser.release(0, account(MockFixtures::mentee(), 1));
    // Lets the load finish now that both reads have answered.
    runTask(std::move(load));

    QCOMPARE(state.view()->status(), QStringLiteral("data"));
    QCOMPARE(state.name(), QStringLiteral("Lerato Nkosi"));
    QCOMPARE(state.email(), QStringLiteral("lerato@example.org"));
    QCOMPARE(state.roleLabel(), QStringLiteral("Mentee"));
    QCOMPARE(state.statusName(), QStringLiteral("active"));
    // One session takes the singular; the details test covers the plural.
    QCOMPARE(state.sessionsText(), QStringLiteral("1 session"));
    QCOMPARE(state.joinedText(), QStringLiteral("15 Mar 2025"));
    QCOMPARE(state.auditCount(), 0);
}

void AdminUserDetailScreenTest::idThatIsNoUuidFailsWithoutAnyRead_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("empty") << QString();
    QTest::newRow("words") << QStringLiteral("not-a-user");
    // A valid id with more text behind it: the whole string has to be an id, not just its
    // beginning.
    QTest::newRow("filter text") << MockFixtures::menteeId() + QStringLiteral(",role.eq.ADMIN");
    // Drops the last character of an otherwise good id.
    QTest::newRow("one digit short") << MockFixtures::menteeId().chopped(1);
}

void AdminUserDetailScreenTest::idThatIsNoUuidFailsWithoutAnyRead()
{
    QFETCH(QString, id);
    AdminScope f;
    // The account would load if it were asked for, so the error can only come from the id itself.
    f.repository.scripts.adminGetUser.answer(account(MockFixtures::mentee()));
    LoadedPage page(id);
    QCOMPARE(page.state.view()->status(), QStringLiteral("error"));
    // The same text as for an id that no account has, so the page treats both alike.
    QCOMPARE(page.state.view()->errorText(), QStringLiteral("User not found."));
    // The id is refused before either read starts.
    QCOMPARE(f.repository.scripts.adminGetUser.calls(), 0);
    QCOMPARE(f.repository.scripts.adminAuditLog.calls(), 0);
}

void AdminUserDetailScreenTest::eitherReadFailingFailsTheLoad_data()
{
    QTest::addColumn<bool>("userFails");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unknown user") << true << QStringLiteral("User not found.");
    QTest::newRow("history offline") << false << kOffline;
}

void AdminUserDetailScreenTest::eitherReadFailingFailsTheLoad()
{
    QFETCH(bool, userFails);
    QFETCH(QString, expected);
    AdminScope f;
    if (userFails) {
        // The history keeps the scope's empty answer here, so the account read is the only one
        // that fails.
        f.repository.scripts.adminGetUser.failWith(RuleViolation(Refusal::userNotFound, expected));
    } else {
        // The account arrives but the history does not, and the load still fails as a whole.
        f.repository.scripts.adminGetUser.answer(account(MockFixtures::mentee()));
        f.repository.scripts.adminAuditLog.failWith(NeedsConnection(kOffline));
    }
    LoadedPage page(MockFixtures::menteeId());
    QCOMPARE(page.state.view()->status(), QStringLiteral("error"));
    QCOMPARE(page.state.view()->errorText(), expected);
    // Without an account there is nothing to suspend or reactivate, so no action is offered.
    QCOMPARE(page.state.statusActionLabel(), QString());
}

void AdminUserDetailScreenTest::statusActionFollowsStatusAndRole_data()
{
    // Role and status travel as int and are cast back in the test. An empty action or interests
    // text means that the page leaves that part out.
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("interests");
    QTest::addColumn<bool>("progress");
    const int mentor = int(UserRole::mentor);
    const int mentee = int(UserRole::mentee);
    const int admin = int(UserRole::admin);
    const QString suspend = QStringLiteral("Suspend account");
    const QString reactivate = QStringLiteral("Reactivate account");
    // A pending mentor can be suspended just like a verified one; suspended is the one status here
    // that turns the action into reactivating.
    QTest::newRow("pending mentor")
        << mentor << int(ProfileStatus::pending) << suspend << QStringLiteral("Expertise") << false;
    QTest::newRow("verified mentor") << mentor << int(ProfileStatus::verified) << suspend
                                     << QStringLiteral("Expertise") << false;
    QTest::newRow("active mentee")
        << mentee << int(ProfileStatus::active) << suspend << QStringLiteral("Interests") << true;
    // Progress depends on the role alone, so a suspended mentee still has it.
    QTest::newRow("suspended mentee") << mentee << int(ProfileStatus::suspended) << reactivate
                                      << QStringLiteral("Interests") << true;
    // An administrator has no status action, no interests and no progress, even with an active
    // account.
    QTest::newRow("administrator")
        << admin << int(ProfileStatus::active) << QString() << QString() << false;
}

void AdminUserDetailScreenTest::statusActionFollowsStatusAndRole()
{
    QFETCH(int, role);
    QFETCH(int, status);
    QFETCH(QString, action);
    QFETCH(QString, interests);
    QFETCH(bool, progress);
    AdminScope f;
    // One id serves all the roles, so the differences come from role and status and not from who
    // the person is.
    const QString id = MockFixtures::otherMenteeId();
    f.repository.scripts.adminGetUser.answer(account(MockFixtures::profile(
        id, UserRole(role), ProfileStatus(status), QStringLiteral("Ayesha Patel"))));
    LoadedPage page(id);
    QCOMPARE(page.state.statusActionLabel(), action);
    // The flag and the label must agree: an action exists exactly when its text is not empty.
    QCOMPARE(page.state.hasStatusAction(), !action.isEmpty());
    QCOMPARE(page.state.interestsTitle(), interests);
    QCOMPARE(page.state.showProgress(), progress);
}

void AdminUserDetailScreenTest::detailsFollowTheRole_data()
{
    QTest::addColumn<int>("role");
    // Whether the profile's optional fields get values; the expected lines then depend on the
    // role.
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QStringList>("rows");
    const QString joined = QStringLiteral("Joined: 15 Mar 2025");
    const QString none = QStringLiteral("Not provided");
    // One year takes the singular, and the markup in the LinkedIn text comes through unchanged,
    // neither stripped nor escaped by the state.
    QTest::newRow("mentor") << int(UserRole::mentor) << true
                            << QStringList { QStringLiteral("Sessions: 2 sessions"), joined,
                                   QStringLiteral("Company: Acme"),
                                   QStringLiteral("Job title: Engineer"),
                                   QStringLiteral("Experience: 1 year"),
                                   QStringLiteral("LinkedIn: linkedin.com/in/x <b>y</b>"),
                                   QStringLiteral("Bio: Builds things.") };
    // The lines stay and say so when a value is missing; they are not dropped.
    QTest::newRow("mentor without details")
        << int(UserRole::mentor) << false
        << QStringList { QStringLiteral("Sessions: 2 sessions"), joined,
               QStringLiteral("Company: ") + none, QStringLiteral("Job title: ") + none,
               QStringLiteral("Experience: ") + none, QStringLiteral("LinkedIn: ") + none,
               QStringLiteral("Bio: ") + none };
    // The profile also holds a company and a job title here, and neither shows for a mentee.
    QTest::newRow("mentee") << int(UserRole::mentee) << true
                            << QStringList { QStringLiteral("Sessions: 2 sessions"), joined,
                                   QStringLiteral("Province: Gauteng"),
                                   QStringLiteral("Institution: Wits"),
                                   QStringLiteral("Bio: Builds things.") };
    QTest::newRow("administrator") << int(UserRole::admin) << true
                                   << QStringList { QStringLiteral("Sessions: 2 sessions"), joined,
                                          QStringLiteral("Bio: Builds things.") };
}

void AdminUserDetailScreenTest::detailsFollowTheRole()
{
    QFETCH(int, role);
    QFETCH(bool, filled);
    QFETCH(QStringList, rows);
    AdminScope f;
    Profile p = MockFixtures::profile(MockFixtures::otherMentorId(), UserRole(role),
        ProfileStatus::active, QStringLiteral("Sipho Dlamini"));
    // Every field is filled whatever the role, so a line missing from the result is missing
    // because of the role and not for want of a value.
    if (filled) {
        p.company = QStringLiteral("Acme");
        p.jobTitle = QStringLiteral("Engineer");
        p.experienceYears = 1;
        p.linkedinUrl = QStringLiteral("linkedin.com/in/x <b>y</b>");
        p.province = QStringLiteral("Gauteng");
        p.institution = QStringLiteral("Wits");
        p.bio = QStringLiteral("Builds things.");
    } else {
        p.company = QString(); // empty reads as not provided, like none
    }
    // Two sessions for the plural, passed in place of the default three.
    f.repository.scripts.adminGetUser.answer(account(p, 2));
    LoadedPage page(p.id);
    // Compares the whole list, so a line too many fails just as one missing does.
    QCOMPARE(detailsOf(page.state), rows);
}

void AdminUserDetailScreenTest::rejectedApplicantShowsTheReasonAndReactivate()
{
    AdminScope f;
    // A rejected applicant is a suspended mentor with a rejection reason: the status decides the
    // action and the reason decides the banner.
    Profile p = MockFixtures::profile(MockFixtures::rejectedMentorId(), UserRole::mentor,
        ProfileStatus::suspended, QStringLiteral("Nomsa Khumalo"));
    p.rejectionReason = QStringLiteral("Please add your work history.");
    f.repository.scripts.adminGetUser.answer(
        account(p, 0, { Domain { QStringLiteral("d1"), QStringLiteral("Data"), std::nullopt } }));
    LoadedPage page(p.id);
    QCOMPARE(
        page.state.rejectionMessage(), QStringLiteral("Reason: Please add your work history."));
    QCOMPARE(page.state.statusActionLabel(), QStringLiteral("Reactivate account"));
    QCOMPARE(page.state.domainCount(), 1);

    // An empty reason is no rejection.
    p.rejectionReason = QString();
    // The same page loads again with the changed profile, so the banner must also disappear and
    // not only stay away on a first load. This account has no interest areas either.
    f.repository.scripts.adminGetUser.answer(account(p));
    runTask(page.state.view()->doReload());
    QCOMPARE(page.state.rejectionMessage(), QString());
}

void AdminUserDetailScreenTest::auditTimelineNamesWhoActedAndWhy()
{
    AdminScope f;
    f.repository.scripts.adminGetUser.answer(account(MockFixtures::mentor()));
    // The three entries differ in who acted: the signed-in administrator, another one, and nobody
    // recorded. The second also carries a reason, and the third has an action for which the page
    // has no wording of its own.
    f.repository.scripts.adminAuditLog.answer({
        entry(QStringLiteral("e1"), MockFixtures::adminId(), QStringLiteral("user_suspended"),
            Instant::fromUtc(2026, 1, 5, 22, 15)),
        entry(QStringLiteral("e2"), QStringLiteral("another-admin"),
            QStringLiteral("mentor_rejected"), Instant::fromUtc(2025, 12, 1, 8, 0),
            QJsonObject { { QStringLiteral("reason"), QStringLiteral("No <i>history</i>") } }),
        entry(QStringLiteral("e3"), std::nullopt, QStringLiteral("profile_email_changed"),
            Instant::fromUtc(2025, 11, 30, 7, 5)),
    });
    LoadedPage page(MockFixtures::mentorId());
    const AuditEntryModel &audit = *page.state.audit();
    QCOMPARE(audit.rowCount(), 3);
    // Reads the model through data() and its roles, as a view would.
    const auto value = [&](int row, int role) { return audit.data(audit.index(row), role); };
    QCOMPARE(value(0, AuditEntryModel::TitleRole).toString(), QStringLiteral("Account suspended"));
    // 22:15 UTC on Monday 5 January is 00:15 on Tuesday in South Africa, so the weekday and the
    // date move along with the hour.
    QCOMPARE(value(0, AuditEntryModel::TimeLineRole).toString(),
        QStringLiteral("Tue 6 Jan, 00:15, by you"));
    // Without a reason in the metadata the text is empty, with no bare "Reason:" left over.
    QCOMPARE(value(0, AuditEntryModel::ReasonRole).toString(), QString());
    QCOMPARE(value(1, AuditEntryModel::TitleRole).toString(),
        QStringLiteral("Mentor application rejected"));
    QCOMPARE(value(1, AuditEntryModel::TimeLineRole).toString(),
        QStringLiteral("Mon 1 Dec, 10:00, by an admin"));
    // The reason is passed on as it was written, markup included.
    QCOMPARE(value(1, AuditEntryModel::ReasonRole).toString(),
        QStringLiteral("Reason: No <i>history</i>"));
    // An action without its own title falls back to its name with the underscores turned into
    // spaces.
    QCOMPARE(
        value(2, AuditEntryModel::TitleRole).toString(), QStringLiteral("profile email changed"));
    // No recorded administrator reads the same as another administrator; "by you" needs an id
    // equal to that of the signed-in user.
    QCOMPARE(value(2, AuditEntryModel::TimeLineRole).toString(),
        QStringLiteral("Sun 30 Nov, 09:05, by an admin"));
    // Only the final entry is marked as last: row 0 is not, row 2 of three is.
    QCOMPARE(value(0, AuditEntryModel::LastRole).toBool(), false);
    QCOMPARE(value(2, AuditEntryModel::LastRole).toBool(), true);
}

void AdminUserDetailScreenTest::confirmedChangeCallsSaysAndReloads_data()
{
    // The status before the change; it decides whether the page suspends or reactivates.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("confirmLabel");
    QTest::addColumn<bool>("destructive");
    QTest::addColumn<QString>("shown");
    // The title uses the first name and the message the full one. Suspending is the destructive
    // choice.
    QTest::newRow("suspend") << int(ProfileStatus::active) << QStringLiteral("Suspend Thandi?")
                             << QStringLiteral("Thandi Mokoena will not be able to sign in until "
                                               "reactivated. This is recorded in the audit log.")
                             << QStringLiteral("Suspend account") << true
                             << QStringLiteral("Account suspended.");
    // The dialog's button says "Reactivate", shorter than the page's own "Reactivate account".
    QTest::newRow("reactivate") << int(ProfileStatus::suspended)
                                << QStringLiteral("Reactivate Thandi?")
                                << QStringLiteral("Thandi Mokoena will be able to sign in and use "
                                                  "Tandrel again.")
                                << QStringLiteral("Reactivate") << false
                                << QStringLiteral("Account reactivated.");
}

void AdminUserDetailScreenTest::confirmedChangeCallsSaysAndReloads()
{
    QFETCH(int, status);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, confirmLabel);
    QFETCH(bool, destructive);
    QFETCH(QString, shown);
    AdminScope f;
    // Anything but a suspended account is suspended by the action, the rule the page's label
    // follows too.
    const bool suspending = ProfileStatus(status) != ProfileStatus::suspended;
    f.repository.scripts.adminGetUser.answer(
        withStatus(account(MockFixtures::mentor()), ProfileStatus(status)));
    // Both calls are held, so the busy flag can be checked while the request is still open.
    f.repository.scripts.adminSuspendUser.hold();
    f.repository.scripts.adminReactivateUser.hold();
    LoadedPage page(MockFixtures::mentorId());
    // Queued before the change starts, because the dialog is answered while doToggleStatus() runs.
    f.dialogs.confirmAnswers = { true };

    // Runs past the dialog and up to the held request, then stays suspended until that is released
    // below.
    auto toggling = page.state.doToggleStatus();
    QCOMPARE(f.dialogs.confirmRequests.size(), 1);
    const ConfirmRequest &asked = f.dialogs.confirmRequests.first();
    QCOMPARE(asked.title, title);
    QCOMPARE(asked.message, message);
    QCOMPARE(asked.confirmLabel, confirmLabel);
    QCOMPARE(asked.destructive, destructive);
    // The answer is still outstanding, so the page has to be busy.
    QVERIFY(page.state.actions()->busy());

    // The account answers as it now stands, the history with the new entry.
    f.repository.scripts.adminGetUser.answer(withStatus(account(MockFixtures::mentor()),
        suspending ? ProfileStatus::suspended : ProfileStatus::active));
    // Scripted before the release, because the reload follows in the same task and would otherwise
    // get the old history.
    f.repository.scripts.adminAuditLog.answer({ entry(QStringLiteral("e1"), MockFixtures::adminId(),
        suspending ? QStringLiteral("user_suspended") : QStringLiteral("user_reactivated"),
        Instant::fromUtc(2026, 1, 6, 9, 30)) });
    // The script this row expects to be called; the other one must stay at zero calls.
    auto &script = suspending ? f.repository.scripts.adminSuspendUser
                              : f.repository.scripts.adminReactivateUser;
    QCOMPARE(script.arguments(), QStringList { MockFixtures::mentorId() });
    // The released profile is the plain fixture, which is not suspended. After suspending, the
    // label "Reactivate account" can therefore only come from the reload.
    script.release(0, MockFixtures::mentor());
    runTask(std::move(toggling));

    QCOMPARE(f.repository.scripts.adminSuspendUser.calls(), suspending ? 1 : 0);
    QCOMPARE(f.repository.scripts.adminReactivateUser.calls(), suspending ? 0 : 1);
    // Exactly one message: the success text, and no failure beside it.
    QCOMPARE(f.messages.shown, QStringList { shown });
    // One call for the first load and one for the reload after the change; the history below
    // counts the same way.
    QCOMPARE(f.repository.scripts.adminGetUser.calls(), 2);
    QCOMPARE(f.repository.scripts.adminAuditLog.calls(), 2);
    QCOMPARE(page.state.statusActionLabel(),
        suspending ? QStringLiteral("Reactivate account") : QStringLiteral("Suspend account"));
    // The history was empty at first, so this entry came with the reload.
    QCOMPARE(page.state.auditCount(), 1);
    QVERIFY(!page.state.actions()->busy());
}

void AdminUserDetailScreenTest::keepItMakesNoRequest()
{
    AdminScope f;
    f.repository.scripts.adminGetUser.answer(account(MockFixtures::mentor()));
    LoadedPage page(MockFixtures::mentorId());
    // The administrator declines in the dialog.
    f.dialogs.confirmAnswers = { false };
    runTask(page.state.doToggleStatus());
    QCOMPARE(f.dialogs.confirmRequests.size(), 1);
    QCOMPARE(f.repository.scripts.adminSuspendUser.calls(), 0);
    // Only the first load: declining changes nothing, so there is nothing to read again.
    QCOMPARE(f.repository.scripts.adminGetUser.calls(), 1);
    QVERIFY(f.messages.shown.isEmpty());
    // The flag must also clear on this early way out, or the page would stay blocked.
    QVERIFY(!page.state.actions()->busy());
}

void AdminUserDetailScreenTest::refusedChangeShowsItsTextWithoutReload_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("expected");
    // The account is a mentor's, so its page does offer the action; the refusal comes from the
    // scripted call alone.
    QTest::newRow("refused") << false << QStringLiteral("Admin accounts cannot be suspended.");
    QTest::newRow("offline") << true << kOffline;
}

void AdminUserDetailScreenTest::refusedChangeShowsItsTextWithoutReload()
{
    QFETCH(bool, offline);
    QFETCH(QString, expected);
    AdminScope f;
    f.repository.scripts.adminGetUser.answer(account(MockFixtures::mentor()));
    if (offline)
        f.repository.scripts.adminSuspendUser.failWith(NeedsConnection(kOffline));
    else
        f.repository.scripts.adminSuspendUser.failWith(
            RuleViolation(Refusal::cannotSuspendAdmin, expected));
    LoadedPage page(MockFixtures::mentorId());
    f.dialogs.confirmAnswers = { true };
    runTask(page.state.doToggleStatus());
    // The failure's own text is the single message, so no success text was shown before or after
    // it.
    QCOMPARE(f.messages.shown, QStringList { expected });
    // The count stays at the first load's one call, because a failed change leaves the account as
    // it was.
    QCOMPARE(f.repository.scripts.adminGetUser.calls(), 1);
    QVERIFY(!page.state.actions()->busy());
    // The action still offers suspending, so the page did not assume that the change had worked.
    QCOMPARE(page.state.statusActionLabel(), QStringLiteral("Suspend account"));
}

void AdminUserDetailScreenTest::viewProgressPushesTheMenteesProgress()
{
    AdminScope f;
    f.repository.scripts.adminGetUser.answer(account(MockFixtures::mentee()));
    LoadedPage page(MockFixtures::menteeId());
    page.state.viewProgress();
    // The route leads to the engagement section with the mentee's id, not below the users list.
    QCOMPARE(f.router->location(),
        QStringLiteral("/admin/engagement/mentees/") + MockFixtures::menteeId());
}

void AdminUserDetailScreenTest::everyChangeALoadMakesIsAnnounced_data()
{
    // Values can change from nothing to something or from one account to another, and both kinds
    // of change have to be announced.
    QTest::addColumn<bool>("loadedBefore");
    QTest::newRow("first load") << false;
    QTest::newRow("another account") << true;
}

void AdminUserDetailScreenTest::everyChangeALoadMakesIsAnnounced()
{
    QFETCH(bool, loadedBefore);
    AdminScope f;
    AdminUserDetailScreenState state;
    // Set before the watch exists, so this first id is part of the starting point and not of the
    // changes.
    state.setUserId(MockFixtures::menteeId());
    if (loadedBefore) {
        f.repository.scripts.adminGetUser.answer(account(MockFixtures::mentee(), 1));
        runTask(state.view()->doReload());
    }
    // Created once the starting state is settled, so it covers just the changes made below.
    const NotifyWatch watch(&state);
    // Guards against an empty success: a watch that followed next to nothing would report no
    // silent changes either.
    QVERIFY(watch.size() > 20);

    // This account differs from the mentee's in as much as possible: role, name, status, rejection
    // reason, 7 sessions instead of 1, an interest area and a history entry. A value that stayed
    // equal could not show a missing announcement.
    Profile mentor = MockFixtures::mentor();
    mentor.rejectionReason = QStringLiteral("No references");
    f.repository.scripts.adminGetUser.answer(
        withStatus(account(mentor, 7,
                       { Domain { QStringLiteral("d1"), QStringLiteral("Law"), std::nullopt } }),
            ProfileStatus::suspended));
    f.repository.scripts.adminAuditLog.answer({ entry(QStringLiteral("e1"), MockFixtures::adminId(),
        QStringLiteral("user_suspended"), Instant::fromUtc(2026, 1, 5, 8, 0)) });
    // The id changes while the watch is in place, so its own announcement counts as well.
    state.setUserId(MockFixtures::mentorId());
    runTask(state.view()->doReload());

    // Proves that the second account really arrived, without which the next check would say
    // little.
    QCOMPARE(state.name(), mentor.name);
    QCOMPARE(watch.silentChanges(), QStringList());
}

void AdminUserDetailScreenTest::byYouFollowsWhoIsSignedIn()
{
    AdminScope f;
    f.repository.scripts.adminGetUser.answer(account(MockFixtures::mentor()));
    f.repository.scripts.adminAuditLog.answer({ entry(QStringLiteral("e1"), MockFixtures::adminId(),
        QStringLiteral("user_suspended"), Instant::fromUtc(2026, 1, 5, 22, 15)) });
    LoadedPage page(MockFixtures::mentorId());
    const AuditEntryModel &audit = *page.state.audit();
    // Asks the model afresh on each call, so the same lambda shows the text before and after the
    // change of user.
    const auto timeLine
        = [&] { return audit.data(audit.index(0), AuditEntryModel::TimeLineRole).toString(); };
    QCOMPARE(timeLine(), QStringLiteral("Tue 6 Jan, 00:15, by you"));

    // Another administrator, who differs from the first in the id alone.
    Profile other = MockFixtures::admin();
    other.id = QStringLiteral("a0000000-0000-4000-8000-0000000000ff");
    // Reports the new signed-in profile without any reload, so the line below has to change by
    // itself.
    f.repository.announce(other);

    // The entry and its time are the same; only the comparison with the signed-in id comes out
    // differently.
    QCOMPARE(timeLine(), QStringLiteral("Tue 6 Jan, 00:15, by an admin"));
    // The entry was kept and reworded, neither dropped nor added twice.
    QCOMPARE(page.state.auditCount(), 1);
}

// The page's state is tested without QML, so no GUI application is needed.
QTEST_GUILESS_MAIN(AdminUserDetailScreenTest)
#include "tst_admin_user_detail_screen.moc"
