// The organisation pages and the "New programme" form without a window, over the demo
// backend: what each kind of user is offered and where back leads, creating an organisation
// (the slug sent in lower case, the form cleared, the refusal in the banner), the overview's
// texts, granting admin rights, and the sheet's answers.
#include "routes/paths.h"
#include "screens/admin/new_programme_form.h"
#include "screens/admin/organisation_detail_screen.h"
#include "screens/admin/organisations_screen.h"
#include "support/model_roles.h"
#include "support/notify_watch.h"
#include "support/programme_fixtures.h"
#include "support/run_task.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// The programme data set, with the main mentee holding admin rights over its organisation.
FixtureSet withOrgAdmin()
{
    // The data set and the grant's date are both taken from ProgrammeScope::now(), so the grant
    // lies 30 days before the moment the set is built for, whatever day the test runs.
    FixtureSet set = ProgrammeFixtures::programme(ProgrammeScope::now());
    // The tests that use this set count on this being its one grant: the overview expects a single
    // admin name, and a refused grant must leave the number of grants at 1.
    set.orgAdmins.append(OrgAdmin { ProgrammeFixtures::organisationId(), MockFixtures::menteeId(),
        ProgrammeScope::now().addDays(-30) });
    return set;
}

// Makes the list's state without a window and runs its load to the end, so the rows are there on
// return. Callers make their ProgrammeScope first; being declared earlier, it also outlives the
// returned state.
std::unique_ptr<OrganisationsScreenState> loadedList()
{
    auto state = std::make_unique<OrganisationsScreenState>();
    // Running the load here gives the tests a settled load number, which they read and later
    // compare with to see whether an action reloaded the list.
    runTask(state->view()->doReload());
    return state;
}

// The same for one organisation's page: the state comes back with its load finished, ready for its
// texts and counts to be read.
std::unique_ptr<OrganisationDetailScreenState> loadedDetail()
{
    auto state = std::make_unique<OrganisationDetailScreenState>();
    // The id has to be set before the reload, since the load fetches the page of this
    // organisation.
    state->setOrgId(ProgrammeFixtures::organisationId());
    runTask(state->view()->doReload());
    return state;
}

// The names come in row order, so a comparison with this list checks the sorting as well as the
// content.
QStringList orgNames(const OrganisationsScreenState &state)
{
    QStringList names;
    for (const Organisation &org : state.organisations()->rows())
        names.append(org.name);
    return names;
}

} // namespace

// The class holds no members: a test makes its own ProgrammeScope, so what it writes to the demo
// data or the message list is gone before the next test or data row starts.
class OrganisationsScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offersAndBackPathsFollowWhoIsSignedIn_data();
    void offersAndBackPathsFollowWhoIsSignedIn();
    void listCardsCarryTheirTexts();
    void creatingSendsTheSlugInLowerCaseAndClearsTheForm();
    void rejectedFieldsSendNothing();
    void refusedCreationShowsItsTextAndKeepsTheForm();

    void overviewShowsItsCountsAndProgrammes();
    void countTextsUseTheSingularForOne_data();
    void countTextsUseTheSingularForOne();
    void grantingNamesThePersonAndReloads();
    void refusedGrantShowsTheTableText_data();
    void refusedGrantShowsTheTableText();
    void createdProgrammeIsNamedAndReloads();
    void closedProgrammeSheetSaysNothing();
    void everyChangeALoadMakesIsAnnounced_data();
    void everyChangeALoadMakesIsAnnounced();

    void programmeFormSendsTrimmedTextsAndClosesWithTheName_data();
    void programmeFormSendsTrimmedTextsAndClosesWithTheName();
    void programmeFormChecksBeforeSending();
    void programmeFormShowsTheRefusal();
};

// One row per kind of user, with the back path expected on the list and on the organisation's
// page. The same flag serves for canCreate and canGrant, as both belong to the platform
// administrator.
void OrganisationsScreenTest::offersAndBackPathsFollowWhoIsSignedIn_data()
{
    QTest::addColumn<QString>("personId");
    QTest::addColumn<bool>("platformAdmin");
    QTest::addColumn<QString>("listBack");
    QTest::addColumn<QString>("detailBack");
    QTest::newRow("platform administrator") << MockFixtures::adminId() << true << "/admin"
                                            << "/organisations";
    // Home is the one organisation's page: that page has no back button.
    QTest::newRow("organisation admin") << MockFixtures::menteeId() << false << "/home"
                                        << "";
}

void OrganisationsScreenTest::offersAndBackPathsFollowWhoIsSignedIn()
{
    QFETCH(QString, personId);
    QFETCH(bool, platformAdmin);
    ProgrammeScope f(personId, withOrgAdmin());
    // The rights over an organisation may be known only some time after sign-in, so this waits for
    // them; reading the offers and back paths earlier could give those of an ordinary mentee. The
    // administrator's row passes at once through the first operand.
    QTRY_VERIFY(platformAdmin || f.auth->managesOrganisations());
    const auto list = loadedList();
    QCOMPARE(list->canCreate(), platformAdmin);
    QFETCH(QString, listBack);
    QCOMPARE(list->backPath(), listBack);
    // Both users see the same single organisation, so the differences checked here come from their
    // rights and not from what was loaded.
    QCOMPARE(orgNames(*list), QStringList { QStringLiteral("Ubuntu Futures") });

    const auto detail = loadedDetail();
    QCOMPARE(detail->canGrant(), platformAdmin);
    QFETCH(QString, detailBack);
    QCOMPARE(detail->backPath(), detailBack);
    // The status shows that the load really brought data; the offers and the back path alone would
    // not tell a loaded page from a failed one.
    QCOMPARE(detail->view()->status(), QStringLiteral("data"));
}

void OrganisationsScreenTest::listCardsCarryTheirTexts()
{
    ProgrammeScope f(MockFixtures::adminId(), withOrgAdmin());
    const auto list = loadedList();
    QVERIFY(!list->isEmpty());
    const OrganisationModel &cards = *list->organisations();
    // The values are read through the model's role names, the way a delegate gets them, so a
    // renamed role fails here too.
    QCOMPARE(roleValue(cards, 0, "contactEmail").toString(),
        QStringLiteral("hello@ubuntu-futures.example.org"));
    QCOMPARE(roleValue(cards, 0, "slug").toString(), QStringLiteral("ubuntu-futures"));
    QCOMPARE(roleValue(cards, 0, "accessibleLabel").toString(),
        QStringLiteral("Ubuntu Futures, open organisation"));

    // Opening a card goes by the organisation's id: the path ends with the id and not with the
    // slug that the card shows.
    list->open(ProgrammeFixtures::organisationId());
    QCOMPARE(f.router->location(),
        QStringLiteral("/organisations/") + ProgrammeFixtures::organisationId());
}

// Follows one creation from the typed texts to the reloaded list: the texts are sent trimmed, the
// slug also in lower case, then the message appears, the list loads once more and the form is
// emptied.
void OrganisationsScreenTest::creatingSendsTheSlugInLowerCaseAndClearsTheForm()
{
    ProgrammeScope f(MockFixtures::adminId());
    const auto list = loadedList();
    list->setName(QStringLiteral("  Ovra Computer Science "));
    list->setSlug(QStringLiteral(" OVRA-CS "));
    list->setContactEmail(QStringLiteral(" cs@ovra.example.org "));
    // Read after the first load, so that exactly one further load can be told from none or two.
    const int loads = list->view()->loadNumber();
    // The spy has to exist before doCreate, or the change to busy at its start would be missed.
    QSignalSpy busy(list->actions(), &ActionRunner::busyChanged);

    runTask(list->doCreate());

    QCOMPARE(f.messages.shown, QStringList { QStringLiteral("Ovra Computer Science created.") });
    QCOMPARE(list->view()->loadNumber(), loads + 1);
    // Two changes are one full turn: busy when the request starts and idle when it ends. More
    // would mean that the flag flickers between the creation and the reload.
    QCOMPARE(busy.count(), 2);
    QVERIFY(!list->actions()->busy());
    // The new organisation comes before the one that was there already, which is why the code
    // below reads it at row 0.
    QCOMPARE(orgNames(*list),
        (QStringList {
            QStringLiteral("Ovra Computer Science"), QStringLiteral("Ubuntu Futures") }));
    const Organisation created = list->organisations()->at(0);
    // " OVRA-CS " loses its outer blanks and its capitals on the way to the backend and is stored
    // as "ovra-cs".
    QCOMPARE(created.slug, QStringLiteral("ovra-cs"));
    QCOMPARE(created.contactEmail, QStringLiteral("cs@ovra.example.org"));
    QVERIFY(list->name().isEmpty() && list->slug().isEmpty() && list->contactEmail().isEmpty());
    QVERIFY(list->error().isEmpty());
}

// Breaks the rule of all three fields in one go, to show that the form reports them together and
// stops before the backend is asked.
void OrganisationsScreenTest::rejectedFieldsSendNothing()
{
    ProgrammeScope f(MockFixtures::adminId());
    const auto list = loadedList();
    // Three characters as typed, but one after trimming, so it falls under the minimum of 2. The
    // length is judged on the trimmed name.
    list->setName(QStringLiteral(" A "));
    // The blank stands inside the slug, where trimming does not reach it. Capitals would not do
    // for this test, as they are turned into lower case and accepted.
    list->setSlug(QStringLiteral("ovra cs"));
    list->setContactEmail(QString());
    const int loads = list->view()->loadNumber();

    runTask(list->doCreate());

    QCOMPARE(list->nameError(), QStringLiteral("Enter a name of at least 2 characters."));
    QCOMPARE(list->slugError(), QStringLiteral("Use only lowercase letters, numbers and hyphens."));
    QCOMPARE(list->emailError(), QStringLiteral("Enter your email address."));
    // Looks into the demo data itself: the one organisation of the data set is still alone there,
    // so nothing was created behind the messages.
    QCOMPARE(f.repository->data().organisations.size(), 1);
    QCOMPARE(list->view()->loadNumber(), loads);
    QVERIFY(f.messages.shown.isEmpty());
    // The field keeps its text as typed, blanks included; trimming applies to what is checked and
    // sent, not to what the person sees.
    QCOMPARE(list->name(), QStringLiteral(" A "));
}

void OrganisationsScreenTest::refusedCreationShowsItsTextAndKeepsTheForm()
{
    ProgrammeScope f(MockFixtures::adminId());
    const auto list = loadedList();
    list->setName(QStringLiteral("Another Futures"));
    // In lower case this is "ubuntu-futures", the slug of the organisation in the data set. The
    // text passes the form's own checks, and the clash is found by the backend.
    list->setSlug(QStringLiteral("Ubuntu-Futures"));
    list->setContactEmail(QStringLiteral("hi@another.example.org"));

    runTask(list->doCreate());

    // A refusal from the backend goes to the banner, unlike the field messages of the form's own
    // checks.
    QCOMPARE(
        list->error(), QStringLiteral("That short name is already used by another organisation."));
    // The field still holds the capitals, so the lower-case form exists in the request and is not
    // written back into the form.
    QCOMPARE(list->slug(), QStringLiteral("Ubuntu-Futures"));
    QVERIFY(f.messages.shown.isEmpty());
    // A refusal has to end the busy state as a success does, or the form could not be sent again.
    QVERIFY(!list->actions()->busy());

    // The next attempt clears the banner first.
    list->setSlug(QStringLiteral("another-futures"));
    // The name and the address are still those of the refused attempt, so changing the slug is
    // enough for this run to end without an error.
    runTask(list->doCreate());
    QVERIFY(list->error().isEmpty());
}

// Compares the loaded page with the data set's known figures, then follows a programme card to its
// page, and last reloads with the grants removed.
void OrganisationsScreenTest::overviewShowsItsCountsAndProgrammes()
{
    ProgrammeScope f(MockFixtures::adminId(), withOrgAdmin());
    const auto detail = loadedDetail();
    QCOMPARE(detail->name(), QStringLiteral("Ubuntu Futures"));
    QCOMPARE(detail->contactEmail(), QStringLiteral("hello@ubuntu-futures.example.org"));
    QCOMPARE(detail->slug(), QStringLiteral("ubuntu-futures"));
    QCOMPARE(detail->mentorCount(), 1);
    QCOMPARE(detail->menteeCount(), 1);
    QCOMPARE(detail->totalSessions(), 1);
    QCOMPARE(detail->completedSessions(), 1);
    QCOMPARE(detail->programmeCount(), 2);
    const ProgrammeCardModel &cards = *detail->programmes();
    // One text per card in row order: Career Launch with its 2 members first, then Second Intake
    // with none.
    QCOMPARE(roleTexts(cards, "membersText"),
        (QStringList { QStringLiteral("2 members"), QStringLiteral("0 members") }));
    QCOMPARE(roleTexts(cards, "matchesText"),
        (QStringList { QStringLiteral("0 matches"), QStringLiteral("0 matches") }));
    QCOMPARE(roleTexts(cards, "accessibleLabel"),
        (QStringList { QStringLiteral("Career Launch, 2 members"),
            QStringLiteral("Second Intake, 0 members") }));
    QCOMPARE(roleTexts(*detail->admins(), "name"), QStringList { QStringLiteral("Lerato Nkosi") });
    // The role is the person's own in the application. Holding admin rights over an organisation
    // leaves it "mentee".
    QCOMPARE(roleTexts(*detail->admins(), "role"), QStringList { QStringLiteral("mentee") });

    // The call gets just the programme's id; the organisation in the resulting path is the one
    // whose page this is.
    detail->openProgramme(ProgrammeFixtures::cohortId());
    QCOMPARE(f.router->location(),
        Paths::cohort(ProgrammeFixtures::organisationId(), ProgrammeFixtures::cohortId()));

    // Without any grant the side panel says so.
    f.repository->data().orgAdmins.clear();
    // The state keeps what it loaded, so clearing the demo data shows on the page only after a
    // reload.
    runTask(detail->view()->doReload());
    QVERIFY(!detail->hasAdmins());
}

// The two rows cover the step from an empty state to a loaded one, and the step from one loaded
// state to another.
void OrganisationsScreenTest::everyChangeALoadMakesIsAnnounced_data()
{
    QTest::addColumn<bool>("loadedBefore");
    QTest::newRow("first load") << false;
    QTest::newRow("reload after a grant") << true;
}

void OrganisationsScreenTest::everyChangeALoadMakesIsAnnounced()
{
    QFETCH(bool, loadedBefore);
    // This data set has no grant of its own, so the grant made below really changes the admins
    // from none to one.
    ProgrammeScope f(MockFixtures::adminId());
    // The state is made by hand and not through loadedDetail(), because in the first row the watch
    // has to be in place before the first load.
    OrganisationDetailScreenState detail;
    detail.setOrgId(ProgrammeFixtures::organisationId());
    if (loadedBefore) runTask(detail.view()->doReload());
    const NotifyWatch watch(&detail);
    // A watch over nothing would report no silent change either, so the test first makes sure that
    // there are properties to compare.
    QVERIFY(watch.size() > 10);

    if (loadedBefore) {
        detail.setAdminEmail(QStringLiteral("thandi.mokoena@example.org"));
        // Granting reloads the page by itself, so this row checks the changes of the grant and of
        // its reload together.
        runTask(detail.doGrant());
    } else {
        runTask(detail.view()->doReload());
    }

    // Shows that the data came out as the row intends: no admin after a first load, one after the
    // grant.
    QVERIFY(detail.hasAdmins() == loadedBefore);
    // The list names what changed without its notify signal; a binding in QML to such a property
    // would go on showing the old value.
    QCOMPARE(watch.silentChanges(), QStringList());
}

void OrganisationsScreenTest::countTextsUseTheSingularForOne_data()
{
    // The column is qint64, so the rows must cast their numbers: test data is matched by exact
    // type and a plain int would stop the test.
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("members");
    QTest::addColumn<QString>("matches");
    QTest::newRow("none") << qint64(0) << "0 members"
                          << "0 matches";
    QTest::newRow("one") << qint64(1) << "1 member"
                         << "1 match";
    QTest::newRow("two") << qint64(2) << "2 members"
                         << "2 matches";
}

// The text functions are static, so they are called without a scope, a load or any rows. Zero
// takes the plural, like two.
void OrganisationsScreenTest::countTextsUseTheSingularForOne()
{
    QFETCH(qint64, count);
    QFETCH(QString, members);
    QFETCH(QString, matches);
    QCOMPARE(ProgrammeCardModel::membersText(count), members);
    QCOMPARE(ProgrammeCardModel::matchesText(count), matches);
}

void OrganisationsScreenTest::grantingNamesThePersonAndReloads()
{
    // Signed in as the platform administrator, the user to whom the page offers granting.
    ProgrammeScope f(MockFixtures::adminId());
    const auto detail = loadedDetail();
    QVERIFY(!detail->hasAdmins());
    detail->setAdminEmail(QStringLiteral("  thandi.mokoena@example.org "));

    runTask(detail->doGrant());

    // Only an address was typed, so the name in the message comes from the person found for it,
    // after the blanks around the address were dropped.
    QCOMPARE(f.messages.shown,
        QStringList { QStringLiteral("Thandi Mokoena added as an organisation admin.") });
    QVERIFY(detail->adminEmail().isEmpty());
    // The new name stands in the admins' model without a reload by the test, so doGrant has
    // reloaded the page itself.
    QCOMPARE(
        roleTexts(*detail->admins(), "name"), QStringList { QStringLiteral("Thandi Mokoena") });
    QVERIFY(!detail->actions()->busy());
}

// A blank address is caught by the form and shown at the field; an address that already has the
// rights passes that check and is refused in the banner. A row therefore expects one of the two
// texts and the other empty.
void OrganisationsScreenTest::refusedGrantShowsTheTableText_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("fieldError");
    QTest::addColumn<QString>("bannerError");
    QTest::newRow("blank") << "  "
                           << "Enter your email address."
                           << "";
    QTest::newRow("already an admin") << "lerato.nkosi@example.org"
                                      << ""
                                      << "That person is already an admin of this organisation.";
}

void OrganisationsScreenTest::refusedGrantShowsTheTableText()
{
    QFETCH(QString, email);
    QFETCH(QString, fieldError);
    QFETCH(QString, bannerError);
    // The set already makes Lerato Nkosi an admin, which is what the second row's refusal needs.
    ProgrammeScope f(MockFixtures::adminId(), withOrgAdmin());
    const auto detail = loadedDetail();
    detail->setAdminEmail(email);

    runTask(detail->doGrant());

    QCOMPARE(detail->adminEmailError(), fieldError);
    QCOMPARE(detail->error(), bannerError);
    // The address stays as typed, even the two blanks of the first row, so the person can correct
    // it.
    QCOMPARE(detail->adminEmail(), email);
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(f.repository->data().orgAdmins.size(), 1);
}

void OrganisationsScreenTest::createdProgrammeIsNamedAndReloads()
{
    // A mentee with rights over the organisation is enough here; creating a programme does not
    // need the platform administrator.
    ProgrammeScope f(MockFixtures::menteeId(), withOrgAdmin());
    const auto detail = loadedDetail();
    const int loads = detail->view()->loadNumber();
    // The answer is queued before the call, because doNewProgramme opens the sheet and waits for
    // it. A text answer is taken as the new programme's name.
    f.dialogs.sheetAnswers = { QVariant(QStringLiteral("Incubation intake 3")) };

    runTask(detail->doNewProgramme());

    QCOMPARE(f.dialogs.sheetRequests.size(), 1);
    QCOMPARE(f.dialogs.sheetRequests.first().title, QStringLiteral("New programme"));
    QCOMPARE(f.messages.shown, QStringList { QStringLiteral("Incubation intake 3 created.") });
    // The page reloads once after a text answer, so that the new programme can join its cards.
    QCOMPARE(detail->view()->loadNumber(), loads + 1);
    QVERIFY(!detail->actions()->busy());
}

void OrganisationsScreenTest::closedProgrammeSheetSaysNothing()
{
    ProgrammeScope f(MockFixtures::menteeId(), withOrgAdmin());
    const auto detail = loadedDetail();
    const int loads = detail->view()->loadNumber();
    // One answer for each of the two runs: a sheet closed without an answer, and one that answers
    // false. Neither is a name, so neither may lead to a message or a reload.
    f.dialogs.sheetAnswers = { std::nullopt, QVariant(false) };

    runTask(detail->doNewProgramme());
    runTask(detail->doNewProgramme());

    // Two requests prove that both runs got as far as the sheet; without this the silence below
    // could mean that nothing had happened.
    QCOMPARE(f.dialogs.sheetRequests.size(), 2);
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(detail->view()->loadNumber(), loads);
}

// A purpose of blanks is stored as no value at all, which the optional keeps apart from an empty
// text.
void OrganisationsScreenTest::programmeFormSendsTrimmedTextsAndClosesWithTheName_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::newRow("blank purpose is none") << "   " << std::optional<QString>();
    QTest::newRow("purpose trimmed")
        << "  For final-year students. "
        << std::optional<QString>(QStringLiteral("For final-year students."));
}

void OrganisationsScreenTest::programmeFormSendsTrimmedTextsAndClosesWithTheName()
{
    QFETCH(QString, description);
    QFETCH(std::optional<QString>, stored);
    ProgrammeScope f(MockFixtures::menteeId(), withOrgAdmin());
    NewProgrammeFormState form;
    form.setOrgId(ProgrammeFixtures::organisationId());
    form.setName(QStringLiteral("  Graduate mentoring 2027 "));
    form.setDescription(description);
    QSignalSpy created(&form, &NewProgrammeFormState::created);

    runTask(form.doCreate());

    QCOMPARE(created.count(), 1);
    // The signal carries the trimmed name, the same text that was stored. It is what the sheet can
    // hand back to the page for its message.
    QCOMPARE(created.first().first().toString(), QStringLiteral("Graduate mentoring 2027"));
    // A new programme is appended to the demo data, so the last entry is the one just created.
    const Cohort cohort = f.repository->data().cohorts.last();
    QCOMPARE(cohort.name, QStringLiteral("Graduate mentoring 2027"));
    QCOMPARE(cohort.orgId, ProgrammeFixtures::organisationId());
    QCOMPARE(cohort.description, stored);
    // The page that opened the sheet says so and reloads.
    QVERIFY(f.messages.shown.isEmpty());
}

void OrganisationsScreenTest::programmeFormChecksBeforeSending()
{
    ProgrammeScope f(MockFixtures::menteeId(), withOrgAdmin());
    NewProgrammeFormState form;
    form.setOrgId(ProgrammeFixtures::organisationId());
    form.setName(QStringLiteral("X"));
    // One character over the limit of 500, the shortest purpose that must be refused.
    form.setDescription(QString(501, QLatin1Char('a')));
    QSignalSpy created(&form, &NewProgrammeFormState::created);

    runTask(form.doCreate());

    QCOMPARE(form.nameError(), QStringLiteral("Enter a name of at least 2 characters."));
    QCOMPARE(form.descriptionError(), QStringLiteral("Keep this to 500 characters or fewer."));
    QCOMPARE(created.count(), 0);
    // The data set's two programmes are still the only ones, so both messages came up before
    // anything was sent.
    QCOMPARE(f.repository->data().cohorts.size(), 2);
}

void OrganisationsScreenTest::programmeFormShowsTheRefusal()
{
    // Signed in without any rights over the organisation.
    ProgrammeScope f(MockFixtures::otherMenteeId(), withOrgAdmin());
    NewProgrammeFormState form;
    form.setOrgId(ProgrammeFixtures::organisationId());
    // The name is valid, so the form's own checks pass and the refusal has to come from the
    // backend's check of rights.
    form.setName(QStringLiteral("Graduate mentoring 2027"));
    QSignalSpy created(&form, &NewProgrammeFormState::created);

    runTask(form.doCreate());

    QCOMPARE(form.error(), QStringLiteral("You do not have permission to do that."));
    // Without this signal the sheet has no name to close with, so the form stays open with its
    // text.
    QCOMPARE(created.count(), 0);
    QVERIFY(!form.busy());
}

// The states need no window, so a plain QCoreApplication is enough. The include below it brings in
// the moc code, which a Q_OBJECT class defined in a .cpp file needs.
QTEST_GUILESS_MAIN(OrganisationsScreenTest)
#include "tst_organisations_screen.moc"
