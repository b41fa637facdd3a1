// A programme's page, its needs-attention list and its member CSV import sheet without a
// window: the four reads and which failure is reported, the summary's texts and warning, the
// rows, adding a member, matching (the mentee choice cleared, a departed member no choice),
// removing with and without asking, the import sheet's results and what it closes with.
#include "routes/paths.h"
#include "screens/admin/cohort_detail_screen.h"
#include "screens/admin/csv_import_sheet.h"
#include "screens/admin/needs_attention_section.h"
#include "support/fake_repository.h"
#include "support/model_roles.h"
#include "support/notify_watch.h"
#include "support/programme_fixtures.h"
#include "support/run_task.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// The page's choices and removals are made with membership ids, while the fixtures name people by
// profile id. This translates through the roster the page has already loaded, so it has to follow
// a reload, and it gives an empty id when that person is not on the roster.
QString memberIdOf(const CohortDetailScreenState &page, const QString &profileId)
{
    for (const CohortRosterEntry &entry : page.roster()->rows())
        if (entry.person.id == profileId) return entry.member.id;
    return {};
}

// The scope must exist before this is called, because the reload reads through it. The ids go in
// before the reload, and the load has finished by the time the page is handed over, so callers can
// look up rows at once.
std::unique_ptr<CohortDetailScreenState> loadedPage(
    const QString &cohortId = ProgrammeFixtures::cohortId())
{
    auto page = std::make_unique<CohortDetailScreenState>();
    page->setOrgId(ProgrammeFixtures::organisationId());
    page->setCohortId(cohortId);
    runTask(page->view()->doReload());
    return page;
}

// The programme with a second mentee (Ayesha Patel) who has no session yet.
FixtureSet withSecondMentee()
{
    // The set is built around the scope's own clock, and the extra membership is dated from the
    // same clock below, so its age of 20 days holds whatever day the test runs.
    FixtureSet set = ProgrammeFixtures::programme(ProgrammeScope::now());
    CohortMember m;
    m.id = QStringLiteral("0a300000-0000-4000-7000-000000000009");
    m.cohortId = ProgrammeFixtures::cohortId();
    m.profileId = MockFixtures::otherMenteeId();
    m.memberRole = CohortRole::mentee;
    m.addedAt = ProgrammeScope::now().addDays(-20);
    set.cohortMembers.append(m);
    return set;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and uses a slot ending in _data to
// fill the rows of the test with the same name. The class has no fields: a test builds its own
// scope, page or model, so nothing carries over from one test to the next.
class CohortDetailScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsStartTogetherAndTheFirstFailureInOrderIsShown_data();
    void readsStartTogetherAndTheFirstFailureInOrderIsShown();
    void summaryShowsTheFiguresAndTheRows();
    void noSessionsWarningNamesTheMentees();
    void addingAMemberKeepsTheRoleAndClearsTheEmail();
    void addingAMemberIsCheckedAndRefusalsGoToTheBanner_data();
    void addingAMemberIsCheckedAndRefusalsGoToTheBanner();
    void matchingClearsOnlyTheMenteeChoice();
    void departedMemberCountsAsNoChoice();
    void matchPanelNeedsAMentorAndAMentee();
    void refusedMatchShowsInTheBanner();
    void removingAMatchAsksNothing();
    void removingAMemberAsksFirst();
    void evidenceOpensTheMenteesEvidence();
    void finishedImportReloadsAndOtherClosesDoNot_data();
    void finishedImportReloadsAndOtherClosesDoNot();
    void everyChangeALoadMakesIsAnnounced_data();
    void everyChangeALoadMakesIsAnnounced();

    void needsAttentionListsReasonsDatesAndMentors();
    void needsAttentionTexts_data();
    void needsAttentionTexts();

    void importSheetStartsWithTheHeaderLine();
    void importSendsTheTextAsTypedAndCountsTheRows();
    void importWithAProblemRowListsOnlyThatRow();
    void importFailuresShowInTheBanner_data();
    void importFailuresShowInTheBanner();
};

void CohortDetailScreenTest::readsStartTogetherAndTheFirstFailureInOrderIsShown_data()
{
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QString>("shown");
    // Two reads fail here, and the members' failure is released before the stats' one. The stats
    // text must still win, because the page goes by the order cohort, stats, members, assignments
    // and not by which answer came first.
    QTest::newRow("stats and members fail")
        << QStringList { "cohortStats", "cohortMembers" } << "stats refused";
    QTest::newRow("assignments only") << QStringList { "cohortAssignments" } << "matches refused";
    QTest::newRow("cohort first") << QStringList { "getCohort", "cohortAssignments" }
                                  << "cohort refused";
}

// A page that waited for one answer before asking for the next would stop at the held cohort read,
// and the later call counts would be 0. Counting one call for each of the four while nothing is
// answered proves that they start together.
void CohortDetailScreenTest::readsStartTogetherAndTheFirstFailureInOrderIsShown()
{
    QFETCH(QStringList, failing);
    QFETCH(QString, shown);
    FakeRepository repo;
    ScreenScope s;
    s.over(repo)
        .signedIn(FakeRepository::profile(MockFixtures::adminId(), UserRole::admin))
        .start();
    // Held, so that each answer is released in the reverse order of the reads.
    repo.scripts.getCohort.hold();
    repo.scripts.cohortStats.hold();
    repo.scripts.cohortMembers.hold();
    repo.scripts.cohortAssignments.hold();

    CohortDetailScreenState page;
    page.setCohortId(ProgrammeFixtures::cohortId());
    // The task is kept rather than run, since the counts below must be taken while all four reads
    // are still waiting.
    auto load = page.view()->doReload();
    QCOMPARE(repo.scripts.getCohort.calls(), 1);
    QCOMPARE(repo.scripts.cohortStats.calls(), 1);
    QCOMPARE(repo.scripts.cohortMembers.calls(), 1);
    QCOMPARE(repo.scripts.cohortAssignments.calls(), 1);
    QCOMPARE(
        repo.scripts.cohortAssignments.arguments(), QStringList { ProgrammeFixtures::cohortId() });

    // Builds the failure as an exception pointer, because a held read is failed from outside and
    // not by a throw in this function. The text differs for each read, which is how the final
    // check can tell whose failure was reported.
    const auto error = [](const char *text) {
        return std::make_exception_ptr(
            RuleViolation(Refusal::forbiddenRole, QString::fromLatin1(text)));
    };
    if (failing.contains("cohortAssignments"))
        repo.scripts.cohortAssignments.releaseFailure(0, error("matches refused"));
    else
        repo.scripts.cohortAssignments.release(0, {});
    if (failing.contains("cohortMembers"))
        repo.scripts.cohortMembers.releaseFailure(0, error("members refused"));
    else
        repo.scripts.cohortMembers.release(0, {});
    if (failing.contains("cohortStats"))
        repo.scripts.cohortStats.releaseFailure(0, error("stats refused"));
    else
        repo.scripts.cohortStats.release(0, {});
    if (failing.contains("getCohort"))
        repo.scripts.getCohort.releaseFailure(0, error("cohort refused"));
    else
        repo.scripts.getCohort.release(0, {});
    // Run only after all four reads are released; running it sooner would leave it waiting for
    // answers that this test had not yet given.
    runTask(std::move(load));

    QCOMPARE(page.view()->status(), QStringLiteral("error"));
    QCOMPARE(page.view()->errorText(), shown);
}

void CohortDetailScreenTest::summaryShowsTheFiguresAndTheRows()
{
    ProgrammeScope f(MockFixtures::adminId());
    const auto page = loadedPage();
    QCOMPARE(page->view()->status(), QStringLiteral("data"));
    QCOMPARE(page->name(), QStringLiteral("Career Launch"));
    QVERIFY(page->description().isEmpty());
    // The words stay whatever the count.
    QCOMPARE(page->mentorsText(), QStringLiteral("1 mentors"));
    QCOMPARE(page->menteesText(), QStringLiteral("1 mentees"));
    QCOMPARE(page->matchedText(), QStringLiteral("0 matched"));
    QCOMPARE(page->completionText(), QStringLiteral("100% completion rate"));
    QVERIFY(page->noSessionsTitle().isEmpty());
    QCOMPARE(
        page->backPath(), QStringLiteral("/organisations/") + ProgrammeFixtures::organisationId());

    // Thandi, the mentor, stands above Lerato although L sorts before T, so the roster is not in
    // plain name order.
    QCOMPARE(page->memberCount(), 2);
    QCOMPARE(roleTexts(*page->roster(), "name"),
        (QStringList { QStringLiteral("Thandi Mokoena"), QStringLiteral("Lerato Nkosi") }));
    QCOMPARE(roleTexts(*page->roster(), "isMentee"),
        (QStringList { QStringLiteral("false"), QStringLiteral("true") }));
    QCOMPARE(roleTexts(*page->roster(), "removeTooltip"),
        (QStringList {
            QStringLiteral("Remove Thandi Mokoena"), QStringLiteral("Remove Lerato Nkosi") }));
    // Only the start of the subtitle is compared, up to and including the separator; what follows
    // it is not checked here.
    QVERIFY(roleValue(*page->roster(), 0, "subtitle")
                .toString()
                .startsWith(QStringLiteral("Mentor · ")));
    QVERIFY(roleValue(*page->roster(), 1, "subtitle")
                .toString()
                .startsWith(QStringLiteral("Mentee · ")));
    // The panel and the button have separate conditions: one mentor and one mentee on the roster
    // are enough to show the panel, but a match also needs someone chosen on both sides.
    QCOMPARE(page->matchCount(), 0);
    QVERIFY(page->showMatchPanel());
    QVERIFY(!page->canMatch());

    // A match reads "<mentee> → <mentor>".
    page->chooseMentor(memberIdOf(*page, MockFixtures::mentorId()));
    page->chooseMentee(memberIdOf(*page, MockFixtures::menteeId()));
    runTask(page->doCreateMatch());
    QCOMPARE(roleTexts(*page->matches(), "title"),
        QStringList { QStringLiteral("Lerato Nkosi → Thandi Mokoena") });
    // The figure went from 0 to 1 without a reload by the test, so making a match also refreshes
    // the summary.
    QCOMPARE(page->matchedText(), QStringLiteral("1 matched"));
}

void CohortDetailScreenTest::noSessionsWarningNamesTheMentees()
{
    ProgrammeScope f(MockFixtures::adminId(), withSecondMentee());
    const auto page = loadedPage();
    // Lerato is a mentee too but has already had a session, so only Ayesha is counted and named.
    QCOMPARE(page->noSessionsTitle(), QStringLiteral("1 mentee with no sessions yet"));
    QCOMPARE(page->noSessionsMessage(), QStringLiteral("Follow up early: Ayesha Patel."));

    // A third mentee without sessions turns the title plural.
    FixtureSet set = withSecondMentee();
    // Copying the last member keeps the cohort and the mentee role; only the two ids need to
    // differ. The profile comes from the pending mentor fixture, which shows that the role in the
    // membership decides who is counted as a mentee.
    CohortMember m = set.cohortMembers.last();
    m.id = QStringLiteral("0a300000-0000-4000-7000-000000000010");
    m.profileId = MockFixtures::pendingMentorId();
    set.cohortMembers.append(m);
    // Replaces the repository's whole data under a page that is already loaded. The page still
    // holds its earlier answers, so the new member counts only after the reload below.
    f.repository->data() = set;
    runTask(page->view()->doReload());
    QCOMPARE(page->noSessionsTitle(), QStringLiteral("2 mentees with no sessions yet"));
    QCOMPARE(page->noSessionsMessage(),
        QStringLiteral("Follow up early: Ayesha Patel, Pieter van Wyk."));
}

void CohortDetailScreenTest::addingAMemberKeepsTheRoleAndClearsTheEmail()
{
    ProgrammeScope f(MockFixtures::adminId());
    const auto page = loadedPage();
    page->setMemberRole(QStringLiteral("mentor"));
    // The spaces around the address are deliberate: the add succeeds only if they are dropped
    // before the account is looked up.
    page->setMemberEmail(QStringLiteral("  sipho.dlamini@example.org "));
    const int loads = page->view()->loadNumber();

    runTask(page->doAddMember());

    QCOMPARE(f.messages.shown, QStringList { QStringLiteral("Member added to cohort.") });
    QVERIFY(page->memberEmail().isEmpty());
    QCOMPARE(page->memberRole(), QStringLiteral("mentor"));
    // One reload exactly: none would leave the old figures on the page, and a second would read
    // everything twice for a single change.
    QCOMPARE(page->view()->loadNumber(), loads + 1);
    QCOMPARE(page->mentorsText(), QStringLiteral("2 mentors"));
    // Sipho joined last but is listed first, so the choices are not in joining order. An index
    // into this list can therefore shift after a reload, while the membership id stays the same.
    QCOMPARE(roleTexts(*page->mentorChoices(), "name"),
        (QStringList { QStringLiteral("Sipho Dlamini"), QStringLiteral("Thandi Mokoena") }));
    QVERIFY(!page->actions()->busy());
}

// A malformed address is reported at the field and leaves the banner empty; a refusal about a
// well-formed address does the reverse. The field error is compared by its beginning only, the
// banner in full.
void CohortDetailScreenTest::addingAMemberIsCheckedAndRefusalsGoToTheBanner_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("fieldError");
    QTest::addColumn<QString>("banner");
    QTest::newRow("not an address") << "sipho@"
                                    << "Enter a valid email address, like "
                                    << "";
    QTest::newRow("already a member") << "lerato.nkosi@example.org"
                                      << ""
                                      << "User is already a member of this cohort.";
    QTest::newRow("no account")
        << "nobody@example.org"
        << ""
        << "No account found for nobody@example.org. Use CSV import to create new accounts.";
}

void CohortDetailScreenTest::addingAMemberIsCheckedAndRefusalsGoToTheBanner()
{
    QFETCH(QString, email);
    QFETCH(QString, fieldError);
    QFETCH(QString, banner);
    ProgrammeScope f(MockFixtures::adminId());
    const auto page = loadedPage();
    page->setMemberEmail(email);

    runTask(page->doAddMember());

    if (fieldError.isEmpty())
        QVERIFY(page->memberEmailError().isEmpty());
    else
        QVERIFY2(
            page->memberEmailError().startsWith(fieldError), qPrintable(page->memberEmailError()));
    QCOMPARE(page->error(), banner);
    // The typed address stays after either kind of failure so that it can be corrected, unlike
    // after a successful add, which empties the field.
    QCOMPARE(page->memberEmail(), email);
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(page->memberCount(), 2);
}

void CohortDetailScreenTest::matchingClearsOnlyTheMenteeChoice()
{
    ProgrammeScope f(MockFixtures::adminId(), withSecondMentee());
    const auto page = loadedPage();
    // The id is kept in a variable because it is compared twice after the match: with the choice
    // still on the page and with the mentor stored in the new assignment.
    const QString mentor = memberIdOf(*page, MockFixtures::mentorId());
    page->chooseMentor(mentor);
    page->chooseMentee(memberIdOf(*page, MockFixtures::otherMenteeId()));
    QVERIFY(page->canMatch());
    QCOMPARE(page->mentorIndex(), 0);

    runTask(page->doCreateMatch());

    QCOMPARE(f.messages.shown, QStringList { QStringLiteral("Mentor assigned.") });
    QCOMPARE(page->chosenMentorId(), mentor);
    QVERIFY(page->chosenMenteeId().isEmpty());
    // An index of -1 means nothing is selected, while 0 is the first entry, as for the mentor
    // above. The index has to follow the cleared id, or a list would still show the mentee who was
    // just matched.
    QCOMPARE(page->menteeIndex(), -1);
    QVERIFY(!page->canMatch());
    QCOMPARE(page->matchCount(), 1);
    const CohortAssignment made = f.repository->data().assignments.last();
    // The two sides of an assignment use different kinds of id: the mentor is stored by membership
    // id, the mentee by profile id. The page is given membership ids for both, so the mentee's is
    // translated on the way.
    QCOMPARE(made.mentorMemberId, mentor);
    QCOMPARE(made.menteeId, MockFixtures::otherMenteeId());

    // The same mentor goes with the next mentee at once.
    page->chooseMentee(memberIdOf(*page, MockFixtures::menteeId()));
    QVERIFY(page->canMatch());
}

void CohortDetailScreenTest::departedMemberCountsAsNoChoice()
{
    ProgrammeScope f(MockFixtures::adminId(), withSecondMentee());
    const auto page = loadedPage();
    const QString ayesha = memberIdOf(*page, MockFixtures::otherMenteeId());
    page->chooseMentor(memberIdOf(*page, MockFixtures::mentorId()));
    page->chooseMentee(ayesha);
    QVERIFY(page->canMatch());

    // Ayesha leaves the roster (removed elsewhere); the page reloads.
    f.dialogs.confirmAnswers = { true };
    runTask(page->doRemoveMember(ayesha));
    QCOMPARE(f.messages.shown, QStringList { QStringLiteral("Ayesha Patel removed.") });

    // Nobody cleared this choice by hand. It was valid before the removal and reads as empty once
    // the reloaded roster no longer has that membership, so a stale id cannot be used for a match.
    QVERIFY(page->chosenMenteeId().isEmpty());
    QCOMPARE(page->menteeIndex(), -1);
    QVERIFY(!page->canMatch());
    const int before = int(f.repository->data().assignments.size());
    // Without a mentee, making a match does nothing at all: no assignment is stored and no message
    // is added to the one from the removal.
    runTask(page->doCreateMatch());
    QCOMPARE(int(f.repository->data().assignments.size()), before);
    QCOMPARE(f.messages.shown.size(), 1);
}

void CohortDetailScreenTest::everyChangeALoadMakesIsAnnounced_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("first load") << "load";
    QTest::newRow("a match made") << "match";
    QTest::newRow("the chosen mentee removed") << "remove";
}

// A property that changes without its notify signal leaves bindings showing the old value. The
// three steps cover the first load, a match and the removal of a chosen member, where values such
// as canMatch and the mentee index change as a consequence of other data.
void CohortDetailScreenTest::everyChangeALoadMakesIsAnnounced()
{
    QFETCH(QString, step);
    ProgrammeScope f(MockFixtures::adminId(), withSecondMentee());
    CohortDetailScreenState page;
    page.setOrgId(ProgrammeFixtures::organisationId());
    page.setCohortId(ProgrammeFixtures::cohortId());
    QString ayesha;
    // For the first load the page must still be unloaded when the watch begins. The other two
    // steps need a loaded page with both choices made, so that canMatch has a true value to fall
    // from.
    if (step != QStringLiteral("load")) {
        runTask(page.view()->doReload());
        ayesha = memberIdOf(page, MockFixtures::otherMenteeId());
        page.chooseMentor(memberIdOf(page, MockFixtures::mentorId()));
        page.chooseMentee(ayesha);
        QVERIFY(page.canMatch());
    }
    // Created after the preparation, so that only changes made by the step itself are judged.
    const NotifyWatch watch(&page);
    // Guards the final check: a watch that found few or no properties would report no silent
    // changes and pass without having tested anything.
    QVERIFY(watch.size() > 15);

    if (step == QStringLiteral("load")) {
        runTask(page.view()->doReload());
        QVERIFY(page.showMatchPanel());
    } else if (step == QStringLiteral("match")) {
        runTask(page.doCreateMatch());
        QCOMPARE(page.matchCount(), 1);
    } else {
        f.dialogs.confirmAnswers = { true };
        runTask(page.doRemoveMember(ayesha));
        QCOMPARE(page.menteeIndex(), -1);
    }

    // This holds after all three steps, for different reasons: the first load has no choices yet,
    // a match clears the mentee, and a removal takes the chosen mentee off the roster.
    QVERIFY(!page.canMatch());
    QCOMPARE(watch.silentChanges(), QStringList());
}

// Two ways to lack a pair are tried: a mentor with no mentees, and a programme with no members at
// all. The panel stays hidden in both, as there would be nobody to choose on at least one side.
void CohortDetailScreenTest::matchPanelNeedsAMentorAndAMentee()
{
    FixtureSet set = ProgrammeFixtures::programme(ProgrammeScope::now());
    set.cohortMembers.removeIf(
        [](const CohortMember &m) { return m.memberRole == CohortRole::mentee; });
    ProgrammeScope f(MockFixtures::adminId(), set);
    const auto page = loadedPage();
    QCOMPARE(page->memberCount(), 1);
    QVERIFY(!page->showMatchPanel());

    const auto empty = loadedPage(ProgrammeFixtures::emptyCohortId());
    QCOMPARE(empty->memberCount(), 0);
    QVERIFY(!empty->showMatchPanel());
}

void CohortDetailScreenTest::refusedMatchShowsInTheBanner()
{
    FixtureSet set = withSecondMentee();
    for (CohortMember &m : set.cohortMembers)
        if (m.profileId == MockFixtures::mentorId()) m.maxMentees = 1;
    ProgrammeScope f(MockFixtures::adminId(), set);
    const auto page = loadedPage();
    page->chooseMentor(memberIdOf(*page, MockFixtures::mentorId()));
    page->chooseMentee(memberIdOf(*page, MockFixtures::menteeId()));
    runTask(page->doCreateMatch());
    // Only the mentee has to be chosen again, since the mentor's choice survives the first match.
    page->chooseMentee(memberIdOf(*page, MockFixtures::otherMenteeId()));
    // Drops the message from the successful first match; otherwise the check that the refused one
    // shows no message would fail.
    f.messages.shown.clear();

    runTask(page->doCreateMatch());

    // The backend's own text, unchanged.
    QCOMPARE(page->error(),
        QStringLiteral("Mentor Thandi Mokoena has reached their mentee limit of 1."));
    QVERIFY(f.messages.shown.isEmpty());
    // A failed match keeps both choices.
    QVERIFY(page->canMatch());
}

void CohortDetailScreenTest::removingAMatchAsksNothing()
{
    ProgrammeScope f(MockFixtures::adminId());
    const auto page = loadedPage();
    page->chooseMentor(memberIdOf(*page, MockFixtures::mentorId()));
    page->chooseMentee(memberIdOf(*page, MockFixtures::menteeId()));
    runTask(page->doCreateMatch());
    f.messages.shown.clear();
    // Read before the removal, because the row is gone afterwards and the same id is needed for
    // the second attempt.
    const QString assignment = page->matches()->at(0).assignment.id;

    runTask(page->doRemoveMatch(assignment));

    QVERIFY(f.dialogs.confirmRequests.isEmpty());
    QCOMPARE(f.messages.shown, QStringList { QStringLiteral("Assignment removed.") });
    QCOMPARE(page->matchCount(), 0);

    // Removing it again is refused in a short message, not in the banner.
    f.messages.shown.clear();
    runTask(page->doRemoveMatch(assignment));
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(page->error().isEmpty());
}

void CohortDetailScreenTest::removingAMemberAsksFirst()
{
    ProgrammeScope f(MockFixtures::adminId());
    const auto page = loadedPage();
    const QString lerato = memberIdOf(*page, MockFixtures::menteeId());
    const int loads = page->view()->loadNumber();

    // The refusal comes first, while the member is still there, so one page and one membership id
    // serve for both answers.
    f.dialogs.confirmAnswers = { false };
    runTask(page->doRemoveMember(lerato));
    QCOMPARE(f.dialogs.confirmRequests.size(), 1);
    // The title uses the first name only, while the message has the full name, so both forms are
    // checked against the same request.
    const ConfirmRequest asked = f.dialogs.confirmRequests.first();
    QCOMPARE(asked.title, QStringLiteral("Remove Lerato from this cohort?"));
    QCOMPARE(asked.message,
        QStringLiteral("Any mentor or mentee assignments for Lerato Nkosi in this cohort will also "
                       "be removed."));
    QCOMPARE(asked.confirmLabel, QStringLiteral("Remove"));
    QVERIFY(asked.destructive);
    QCOMPARE(page->memberCount(), 2);
    // Declining must leave no trace: the load number is unchanged, so the page did not even read
    // its data again.
    QCOMPARE(page->view()->loadNumber(), loads);
    QVERIFY(f.messages.shown.isEmpty());

    f.dialogs.confirmAnswers = { true };
    runTask(page->doRemoveMember(lerato));
    QCOMPARE(f.messages.shown, QStringList { QStringLiteral("Lerato Nkosi removed.") });
    QCOMPARE(page->memberCount(), 1);
}

// Evidence is opened by profile id, not by the membership id that matching and removal use. The
// expected path is spelled out piece by piece, so a change in the route's form shows up here.
void CohortDetailScreenTest::evidenceOpensTheMenteesEvidence()
{
    ProgrammeScope f(MockFixtures::adminId());
    const auto page = loadedPage();
    page->openEvidence(MockFixtures::menteeId());
    QCOMPARE(f.router->location(),
        QStringLiteral("/cohorts/") + ProgrammeFixtures::cohortId() + QStringLiteral("/evidence/")
            + MockFixtures::menteeId());
}

// A sheet can end in three ways: with true, with false, or with no value when it is dismissed. The
// empty optional stands for the last, which must not be confused with a false value.
void CohortDetailScreenTest::finishedImportReloadsAndOtherClosesDoNot_data()
{
    QTest::addColumn<std::optional<QVariant>>("closedWith");
    QTest::addColumn<bool>("reloads");
    QTest::newRow("done") << std::optional<QVariant>(QVariant(true)) << true;
    QTest::newRow("close") << std::optional<QVariant>(QVariant(false)) << false;
    QTest::newRow("dismissed") << std::optional<QVariant>() << false;
}

// The sheet itself does not run here; the dialog fake answers in its place. The true and false
// used are the values the sheet gives with its finished signal, as the import tests further down
// check.
void CohortDetailScreenTest::finishedImportReloadsAndOtherClosesDoNot()
{
    QFETCH(std::optional<QVariant>, closedWith);
    QFETCH(bool, reloads);
    ProgrammeScope f(MockFixtures::adminId());
    const auto page = loadedPage();
    const int loads = page->view()->loadNumber();
    f.dialogs.sheetAnswers = { closedWith };

    runTask(page->doImportCsv());

    QCOMPARE(f.dialogs.sheetRequests.size(), 1);
    QCOMPARE(f.dialogs.sheetRequests.first().title, QStringLiteral("Import cohort members (CSV)"));
    QCOMPARE(page->view()->loadNumber(), loads + (reloads ? 1 : 0));
    QVERIFY(f.messages.shown.isEmpty());
}

void CohortDetailScreenTest::needsAttentionListsReasonsDatesAndMentors()
{
    ProgrammeScope f(MockFixtures::adminId());
    NeedsAttentionSectionState section;
    section.setCohortId(ProgrammeFixtures::cohortId());
    runTask(section.view()->doReload());
    QCOMPARE(section.count(), 1);
    const AtRiskModel &rows = *section.mentees();
    QCOMPARE(roleValue(rows, 0, "name").toString(), QStringLiteral("Lerato Nkosi"));
    // Only the missing log is listed. The session of 4 January is recent enough on the fixture's
    // clock to leave out the reason about 14 days without a session.
    QCOMPARE(roleValue(rows, 0, "reasons").toStringList(),
        QStringList { QStringLiteral("No confirmed log in 30 days") });
    QCOMPARE(roleValue(rows, 0, "lastSessionText").toString(),
        QStringLiteral("Last session Sun, 4 Jan 2026"));
    QCOMPARE(roleValue(rows, 0, "mentorText").toString(), QStringLiteral("No mentor assigned"));

    section.openEvidence(MockFixtures::menteeId());
    QCOMPARE(f.router->location(),
        Paths::evidence(ProgrammeFixtures::cohortId(), MockFixtures::menteeId()));

    // A programme without mentees lists nobody.
    section.setCohortId(ProgrammeFixtures::emptyCohortId());
    runTask(section.view()->doReload());
    QCOMPARE(section.count(), 0);
}

// South Africa is two hours ahead of UTC all year, so 22:30 on Monday 1 December becomes 00:30 on
// Tuesday 2 December. Formatting the UTC date would show the wrong day and weekday.
void CohortDetailScreenTest::needsAttentionTexts_data()
{
    QTest::addColumn<QList<AtRiskReason>>("reasons");
    QTest::addColumn<std::optional<Instant>>("lastSession");
    QTest::addColumn<std::optional<QString>>("mentor");
    QTest::addColumn<QStringList>("pills");
    QTest::addColumn<QString>("sessionLine");
    QTest::addColumn<QString>("mentorLine");
    // 22:30 UTC is already the next day in South Africa.
    QTest::newRow("both reasons, late evening")
        << QList<AtRiskReason> { AtRiskReason::noSession, AtRiskReason::noConfirmedLog }
        << std::optional<Instant>(Instant::fromUtc(2025, 12, 1, 22, 30))
        << std::optional<QString>(QStringLiteral("Thandi Mokoena"))
        << QStringList { "No session in 14 days", "No confirmed log in 30 days" }
        << "Last session Tue, 2 Dec 2025"
        << "Mentor Thandi Mokoena";
    // The reasons are given in the opposite order to the row above and the pills follow them, so
    // the model keeps the order it receives.
    QTest::newRow("never met, no mentor")
        << QList<AtRiskReason> { AtRiskReason::noConfirmedLog, AtRiskReason::noSession }
        << std::optional<Instant>() << std::optional<QString>()
        << QStringList { "No confirmed log in 30 days", "No session in 14 days" }
        << "No completed session yet"
        << "No mentor assigned";
}

void CohortDetailScreenTest::needsAttentionTexts()
{
    QFETCH(QList<AtRiskReason>, reasons);
    QFETCH(std::optional<Instant>, lastSession);
    QFETCH(std::optional<QString>, mentor);
    QFETCH(QStringList, pills);
    QFETCH(QString, sessionLine);
    QFETCH(QString, mentorLine);
    AtRiskMentee mentee;
    mentee.id = MockFixtures::menteeId();
    mentee.name = QStringLiteral("Lerato Nkosi");
    mentee.reasons = reasons;
    mentee.lastSessionAt = lastSession;
    mentee.mentorName = mentor;
    // The rows go straight into the model, with no repository or clock involved. The reasons are
    // taken as given and are not worked out from the session date.
    AtRiskModel model;
    model.setRows({ mentee });
    QCOMPARE(roleValue(model, 0, "reasons").toStringList(), pills);
    QCOMPARE(roleValue(model, 0, "lastSessionText").toString(), sessionLine);
    QCOMPARE(roleValue(model, 0, "mentorText").toString(), mentorLine);
}

// The prepared text ends with a line break, so rows typed or pasted after it begin on their own
// line. The test with a problem row below depends on this when it appends to the text.
void CohortDetailScreenTest::importSheetStartsWithTheHeaderLine()
{
    CsvImportSheetState sheet;
    QCOMPARE(sheet.text(),
        QStringLiteral(
            "name,email,role,bio,job_title,company,experience_years,linkedin_url,province\n"));
    QVERIFY(!sheet.hasResult());
    QCOMPARE(sheet.closeLabel(), QStringLiteral("Close"));
}

void CohortDetailScreenTest::importSendsTheTextAsTypedAndCountsTheRows()
{
    FakeRepository repo;
    ScreenScope s;
    s.over(repo)
        .signedIn(FakeRepository::profile(MockFixtures::adminId(), UserRole::admin))
        .start();
    CsvImportResult result;
    result.imported = true;
    result.totalRows = 3;
    // The two statuses are counted separately in the title: the created rows 1 and 3 make "2
    // created", the added row 2 makes "1 linked", and the total of 3 comes from totalRows.
    CsvRowResult created { 1, QStringLiteral("new@example.org"), CsvRowStatus::created, {} };
    CsvRowResult added { 2, QStringLiteral("old@example.org"), CsvRowStatus::added, {} };
    CsvRowResult again { 3, QStringLiteral("two@example.org"), CsvRowStatus::created, {} };
    result.rows = { created, added, again };
    repo.scripts.importCohortCsv.answer(result);

    CsvImportSheetState sheet;
    sheet.setCohortId(ProgrammeFixtures::cohortId());
    // The leading spaces and the blank last line are there to be preserved; any trimming in the
    // sheet would make the argument check below fail.
    const QString csv = QStringLiteral("  name,email,role\nA B,new@example.org,MENTEE\n\n");
    sheet.setText(csv);
    QSignalSpy finished(&sheet, &CsvImportSheetState::finished);

    runTask(sheet.doImportCsv());

    QCOMPARE(repo.scripts.importCohortCsv.arguments(),
        (QStringList { ProgrammeFixtures::cohortId(), csv }));
    QCOMPARE(sheet.resultTitle(), QStringLiteral("Imported 3 rows (2 created, 1 linked)"));
    QVERIFY(sheet.resultMessage().isEmpty());
    QVERIFY(sheet.imported());
    QCOMPARE(sheet.closeLabel(), QStringLiteral("Done"));

    sheet.close();
    QCOMPARE(finished.count(), 1);
    // The signal carries whether the import went through, and the page that opened the sheet
    // reloads on true.
    QCOMPARE(finished.first().first().toBool(), true);
}

void CohortDetailScreenTest::importWithAProblemRowListsOnlyThatRow()
{
    ProgrammeScope f(MockFixtures::adminId());
    CsvImportSheetState sheet;
    sheet.setCohortId(ProgrammeFixtures::cohortId());
    // The row number in the message counts neither the header nor the blank line: Naledi is row 1,
    // the bad address row 2 and Kagiso row 3.
    sheet.setText(sheet.text()
        + QStringLiteral("Naledi Dube,naledi@example.org,MENTEE\n\nBad Row,not-an-email,MENTEE\n"
                         "Kagiso Molefe,kagiso@example.org,MENTOR\n"));
    QSignalSpy finished(&sheet, &CsvImportSheetState::finished);
    const qsizetype people = f.repository->data().profiles.size();

    runTask(sheet.doImportCsv());

    QCOMPARE(sheet.resultTitle(), QStringLiteral("Validation failed (1 problem rows)"));
    QCOMPARE(sheet.resultMessage(),
        QStringLiteral("Row 2 (not-an-email): Enter a valid email address."));
    QVERIFY(!sheet.imported());
    QCOMPARE(sheet.closeLabel(), QStringLiteral("Close"));
    // Two of the three rows are valid, yet the number of profiles is unchanged: one problem row
    // stops the whole import, so a corrected file can be sent again in full.
    QCOMPARE(f.repository->data().profiles.size(), people);

    sheet.close();
    QCOMPARE(finished.first().first().toBool(), false);
}

// These files fail as a whole, before there are results by row. A file with only its header and an
// empty one get different texts, and a missing column is named together with the full expected
// header.
void CohortDetailScreenTest::importFailuresShowInTheBanner_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("error");
    QTest::newRow("header only")
        << "name,email,role,bio,job_title,company,experience_years,linkedin_url,province\n"
        << "The file has a header but no rows.";
    QTest::newRow("empty") << ""
                           << "The file is empty.";
    QTest::newRow("missing column")
        << "name,role\nA B,MENTEE\n"
        << "The header must include email. Expected: "
           "name,email,role,bio,job_title,company,experience_years,linkedin_url,province.";
}

void CohortDetailScreenTest::importFailuresShowInTheBanner()
{
    QFETCH(QString, csv);
    QFETCH(QString, error);
    ProgrammeScope f(MockFixtures::adminId());
    CsvImportSheetState sheet;
    sheet.setCohortId(ProgrammeFixtures::cohortId());
    sheet.setText(csv);

    runTask(sheet.doImportCsv());

    QCOMPARE(sheet.error(), error);
    // Unlike a file with problem rows, which gives a result to show, a file that cannot be read as
    // a list leaves the sheet without one and puts the text in its error.
    QVERIFY(!sheet.hasResult());
    QVERIFY(!sheet.busy());
    QCOMPARE(sheet.closeLabel(), QStringLiteral("Close"));
}

// The guiless main creates a QCoreApplication only, so these tests need no display and must not
// use anything that requires a GUI application. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(CohortDetailScreenTest)
#include "tst_cohort_detail_screen.moc"
