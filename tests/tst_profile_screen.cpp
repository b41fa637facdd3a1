// The profile page's state without a window: what it loads and shows for each role, the
// rejected applicant's page (which loads without the reads a suspended account is refused)
// and resubmission, the weekly times by weekday, the edit form's checks, what a save sends
// for each role and the refusals it keeps in the form, stored text that is never cut or
// refused while left alone, and signing out.
#include "failures.h"
#include "mock/mock_tandrel_repository.h"
#include "screens/shared/profile_screen.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/run_task.h"
#include "support/screen_scope.h"
#include "tandrel_repository.h"

#include <QTest>
#include <memory>

namespace {

Domain domain(const QString &id, const QString &name)
{
    Domain d;
    d.id = id;
    d.name = name;
    return d;
}

// FakeProfile gives the person the middle entry, d-2. A save that sent the whole list, or simply
// its first entry, would therefore not match the expected "domains=d-2".
const QList<Domain> kAllDomains { domain(QStringLiteral("d-1"), QStringLiteral("Data Science")),
    domain(QStringLiteral("d-2"), QStringLiteral("Design")),
    domain(QStringLiteral("d-3"), QStringLiteral("Finance")) };

// Fills in what the form asks of a mentee, so an untouched form passes its checks and a test can
// spoil one field at a time.
Profile menteeProfile()
{
    Profile p = MockFixtures::mentee();
    p.province = QStringLiteral("Gauteng");
    p.institution = QStringLiteral("Wits");
    p.bio = QStringLiteral("Second-year student.");
    return p;
}

// The fixture alone has none of these five details and shows "Not added yet" for each. With them
// filled in, an untouched mentor form passes its checks.
Profile mentorProfile()
{
    Profile p = MockFixtures::mentor();
    p.company = QStringLiteral("Ukhozi Software");
    p.jobTitle = QStringLiteral("Engineer");
    p.experienceYears = 7;
    p.linkedinUrl = QStringLiteral("https://www.linkedin.com/in/thandi");
    p.bio = QStringLiteral("I build things.");
    return p;
}

Profile adminProfile()
{
    Profile p = MockFixtures::admin();
    p.bio = QStringLiteral("Runs the programme.");
    return p;
}

// Notes each profile update it is asked for.
class UpdatesRepository : public FakeRepository
{
public:
    // In the order they were asked for. An empty list after a save means the form's own checks
    // held it back before the repository was called.
    QList<ProfileUpdate> updates;
    // This is a plain function that hands on the base's task, not a coroutine, so the update is
    // noted at the call itself, even when the scripted answer is a refusal.
    QCoro::Task<Profile> updateMyProfile(ProfileUpdate update) override
    {
        updates.append(update);
        return FakeRepository::updateMyProfile(update);
    }
};

// The page over a scripted repository, signed in as the given person.
struct FakeProfile : ScreenScope
{
    // The answers are scripted before start() because signing in already reads from the
    // repository. A test that needs another answer replaces it between building the scope and
    // calling open(), so the replacement meets the page's load and not the sign-in.
    explicit FakeProfile(const Profile &me)
    {
        repo.scripts.domainsOf.answer({ kAllDomains.at(1) });
        repo.scripts.listDomains.answer(kAllDomains);
        Cohort cohort;
        cohort.id = QStringLiteral("c-1");
        cohort.name = QStringLiteral("Career Launch");
        repo.scripts.myCohorts.answer({ cohort });
        repo.scripts.myOrganisations.answer({});
        repo.scripts.myAvailability.answer({});
        // A save is answered with the person unchanged, so tests look at the update that was sent
        // and not at what came back.
        repo.scripts.updateMyProfile.answer(me);
        over(repo).signedIn(me).on(QStringLiteral("/profile")).fakes(allFakes()).start();
    }
    std::unique_ptr<ProfileScreenState> open()
    {
        // Runs the load to its end, so the caller gets a page that has settled on data or an
        // error. The tests count on this being a single load when they compare the number of
        // reads. They declare the page after the scope, so it is destroyed first.
        auto state = std::make_unique<ProfileScreenState>();
        runTask(state->view()->doReload());
        return state;
    }
    UpdatesRepository repo;
};

// The page over the demo backend, signed in as the fixture person of that id.
struct DemoProfile : ScreenScope
{
    // Used where the backend's own rules matter: what it refuses a suspended account, what a
    // resubmission does to the status, and what is really stored after a save.
    explicit DemoProfile(const QString &id)
    {
        demo = &own<MockTandrelRepository>(MockScenario::normal,
            MockFixtures::withSessionsInEachStatus(defaultNow()), mockOptions());
        signedIn(id).on(QStringLiteral("/profile")).fakes(allFakes()).start();
    }
    std::unique_ptr<ProfileScreenState> open()
    {
        auto state = std::make_unique<ProfileScreenState>();
        runTask(state->view()->doReload());
        return state;
    }
    // Points at the repository made through own(); nothing here deletes it. Tests use it to look
    // at or change the stored data directly.
    MockTandrelRepository *demo = nullptr;
};

// Turns each row into "label: value", for example "Experience: 7 years", in the page's order, so
// one comparison covers the labels, the values and their order.
QStringList detailsOf(const ProfileScreenState &state)
{
    QStringList rows;
    for (const ProfileDetail &row : state.details()->rows())
        rows.append(row.label + QStringLiteral(": ") + row.value);
    return rows;
}

// The day counts from 0 for Sunday. The id is made from the day and the starting hour, so slot(3,
// { 7, 5 }, ...) becomes "w-3-7", and two slots starting in the same hour of one day would share
// an id.
AvailabilitySlot slot(int day, LocalTime start, LocalTime end)
{
    return MockFixtures::weeklySlot(QStringLiteral("w-%1-%2").arg(day).arg(start.hour()),
        MockFixtures::mentorId(), day, start, end);
}

} // namespace

// Lets a whole Profile be a column of the data tables, which pass their values through Qt's
// metatype system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Profile)

class ProfileScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsWhatTheRoleHas_data();
    void showsWhatTheRoleHas();
    void rejectedApplicantsPageLoadsWithoutRefusedReads();
    void resubmissionOnlyForARejectedApplicant_data();
    void resubmissionOnlyForARejectedApplicant();
    void rejectedApplicantResubmits();
    void weeklyTimesRunMondayToSunday();
    void linksLeadWhereTheySay();

    void saveSendsOnlyTheRolesFields_data();
    void saveSendsOnlyTheRolesFields();
    void badInputIsRefusedAndKept_data();
    void badInputIsRefusedAndKept();
    void unlistedStoredProvinceMustBeChosenAgain();
    void storedTextLongerThanTheChecksIsKeptWhole();
    void emptiedLinkedinClearsTheStoredAddress();
    void refusedSaveStaysInTheForm_data();
    void refusedSaveStaysInTheForm();
    void cancelDiscardsTheChanges();

    void failedLoadShowsTheErrorState_data();
    void failedLoadShowsTheErrorState();
    void signOutAsksThenEndsSignedOutOnTheLandingPage_data();
    void signOutAsksThenEndsSignedOutOnTheLandingPage();
    void failedSignOutSaysSoAndStays();
};

void ProfileScreenTest::showsWhatTheRoleHas_data()
{
    QTest::addColumn<Profile>("me");
    QTest::addColumn<QStringList>("details");
    QTest::addColumn<QString>("interests");
    // How often the weekly times are read during the load: once for a mentor, not at all for the
    // others.
    QTest::addColumn<int>("availabilityReads");

    QTest::newRow("mentee") << menteeProfile()
                            << QStringList { "Province: Gauteng", "Institution: Wits",
                                   "Bio: Second-year student." }
                            << "Interests" << 0;
    // A detail that is missing keeps its row and shows a placeholder, so the applicant can see
    // what there is to fill in.
    Profile bare = MockFixtures::mentor();
    QTest::newRow("mentor without details")
        << bare
        << QStringList { "Company: Not added yet", "Job title: Not added yet",
               "Experience: Not added yet", "LinkedIn: Not added yet", "Bio: Not added yet" }
        << "Areas of expertise" << 1;
    QTest::newRow("mentor") << mentorProfile()
                            << QStringList { "Company: Ukhozi Software", "Job title: Engineer",
                                   "Experience: 7 years",
                                   "LinkedIn: https://www.linkedin.com/in/thandi",
                                   "Bio: I build things." }
                            << "Areas of expertise" << 1;
    // An empty interests title stands for a page that shows no interests at all.
    QTest::newRow("admin") << adminProfile() << QStringList { "Bio: Runs the programme." }
                           << QString() << 0;
}

void ProfileScreenTest::showsWhatTheRoleHas()
{
    QFETCH(Profile, me);
    QFETCH(QStringList, details);
    QFETCH(QString, interests);
    QFETCH(int, availabilityReads);

    FakeProfile scope(me);
    // The sign-in looked up the organisations already.
    const int organisationReads = scope.repo.scripts.myOrganisations.calls();
    const auto page = scope.open();

    // Comparing the list of arguments checks two things at once: a single call was made, and it
    // asked for the signed-in person's own id.
    QCOMPARE(scope.repo.scripts.domainsOf.arguments(), QStringList { me.id });
    QCOMPARE(scope.repo.scripts.myCohorts.calls(), 1);
    // One more than before the page opened, because the count taken above already includes the
    // reads of the sign-in.
    QCOMPARE(scope.repo.scripts.myOrganisations.calls(), organisationReads + 1);
    QCOMPARE(scope.repo.scripts.myAvailability.calls(), availabilityReads);
    QCOMPARE(detailsOf(*page), details);
    QCOMPARE(page->showInterests(), !interests.isEmpty());
    // The title is compared only where the interests are shown; an admin has none to name.
    if (!interests.isEmpty()) QCOMPARE(page->interestsTitle(), interests);
    QCOMPARE(page->person().name(), me.name);
    QCOMPARE(page->emailText(), *me.email);
    QCOMPARE(page->memberSinceText(), QStringLiteral("6 Jan 2025"));
    QVERIFY(page->hasCohorts());
    // The scripted list of organisations is empty, so there is nothing to manage.
    // linksLeadWhereTheySay() covers the other case.
    QVERIFY(!page->canManageOrganisations());
    QVERIFY(!page->showRejected());
}

void ProfileScreenTest::rejectedApplicantsPageLoadsWithoutRefusedReads()
{
    // The demo backend applies its refusals here, so reaching "data" shows that the load did not
    // trip over one of them.
    DemoProfile scope(MockFixtures::rejectedMentorId());
    const auto page = scope.open();
    QCOMPARE(page->view()->status(), QStringLiteral("data"));
    QVERIFY(page->showRejected());
    QVERIFY(!page->hasCohorts());
    QVERIFY(!page->hasSlots());

    // The same over a scripted repository: the refused reads are not even asked.
    Profile rejected = mentorProfile();
    // A mentor who is suspended and has a rejection reason is what the page treats as a rejected
    // applicant.
    rejected.status = ProfileStatus::suspended;
    rejected.rejectionReason = QStringLiteral("Add more detail.");
    FakeProfile fake(rejected);
    const int organisationReads = fake.repo.scripts.myOrganisations.calls();
    const auto fakePage = fake.open();
    QCOMPARE(fakePage->view()->status(), QStringLiteral("data"));
    // The person's own domains are still read; the cohorts, organisations and weekly times are
    // left alone. The organisations stay at the count the sign-in had reached.
    QCOMPARE(fake.repo.scripts.domainsOf.calls(), 1);
    QCOMPARE(fake.repo.scripts.myCohorts.calls(), 0);
    QCOMPARE(fake.repo.scripts.myOrganisations.calls(), organisationReads);
    QCOMPARE(fake.repo.scripts.myAvailability.calls(), 0);
}

void ProfileScreenTest::resubmissionOnlyForARejectedApplicant_data()
{
    QTest::addColumn<Profile>("me");
    // The text of the rejection notice. Empty means that no notice is shown and that resubmitting
    // must do nothing.
    QTest::addColumn<QString>("message");

    Profile rejected = mentorProfile();
    rejected.status = ProfileStatus::suspended;
    rejected.rejectionReason = QStringLiteral("Add your LinkedIn profile.");
    QTest::newRow("suspended mentor with a reason")
        << rejected
        << QStringLiteral("Reason: Add your LinkedIn profile.\nUpdate your profile details below "
                          "if needed, then resubmit for review.");
    // Differs from the row above only in the missing reason, so it shows that suspension alone
    // does not offer a resubmission.
    Profile suspended = rejected;
    suspended.rejectionReason.reset();
    QTest::newRow("suspended mentor without a reason") << suspended << QString();
    // Has both the suspension and the reason but the wrong role, so the role has to count as well.
    Profile mentee = menteeProfile();
    mentee.status = ProfileStatus::suspended;
    mentee.rejectionReason = QStringLiteral("Not a student.");
    QTest::newRow("suspended mentee") << mentee << QString();
    Profile pending = mentorProfile();
    pending.status = ProfileStatus::pending;
    QTest::newRow("pending mentor") << pending << QString();
}

void ProfileScreenTest::resubmissionOnlyForARejectedApplicant()
{
    QFETCH(Profile, me);
    QFETCH(QString, message);

    FakeProfile scope(me);
    scope.repo.scripts.resubmitMentorApplication.answer(me);
    const auto page = scope.open();
    QCOMPARE(page->showRejected(), !message.isEmpty());
    QCOMPARE(page->rejectedMessage(), message);
    // Called directly and not through a button, so the method's own check is tested too: for
    // anyone but a rejected applicant it must end without a call to the repository.
    runTask(page->doResubmit());
    QCOMPARE(scope.repo.scripts.resubmitMentorApplication.calls(), message.isEmpty() ? 0 : 1);
}

void ProfileScreenTest::rejectedApplicantResubmits()
{
    DemoProfile scope(MockFixtures::rejectedMentorId());
    const auto page = scope.open();
    // Taken after the first load, so the comparison below counts just the reload that the
    // resubmission causes. That reload is asked for exactly once.
    const int loads = page->view()->loadNumber();

    runTask(page->doResubmit());

    QCOMPARE(
        scope.messages.shown, QStringList { QStringLiteral("Application sent for review again.") });
    QCOMPARE(page->view()->loadNumber(), loads + 1);
    QVERIFY(!page->showRejected());
    QCOMPARE(page->statusName(), QStringLiteral("pending"));
    // The busy mark has to be released at the end, or the page's actions would stay blocked.
    QVERIFY(!page->actions()->busy());
}

void ProfileScreenTest::weeklyTimesRunMondayToSunday()
{
    // The input is mixed on purpose: Sunday, Monday, Sunday, Wednesday. Sunday is day 0 yet has to
    // come last, days without times get no row, and times within a day keep the order they were
    // given in, so 09:00 stays ahead of 08:00.
    const QList<WeekdayTimes> rows = ProfileScreenState::weekdayTimes(
        { slot(0, { 9, 0 }, { 10, 0 }), slot(1, { 17, 30 }, { 18, 30 }),
            slot(0, { 8, 0 }, { 9, 0 }), slot(3, { 7, 5 }, { 8, 5 }) });
    QStringList shown;
    for (const WeekdayTimes &row : rows)
        shown.append(row.day + QLatin1Char(' ') + row.times.join(QStringLiteral(", ")));
    // The extra parentheses keep the commas inside the braces from being read as further arguments
    // of the macro. Hours and minutes are padded to two digits, as in 07:05.
    QCOMPARE(shown,
        (QStringList { QStringLiteral("Mon 17:30–18:30"), QStringLiteral("Wed 07:05–08:05"),
            QStringLiteral("Sun 09:00–10:00, 08:00–09:00") }));
}

void ProfileScreenTest::linksLeadWhereTheySay()
{
    FakeProfile scope(menteeProfile());
    // Replaces the empty list after the sign-in but before the page loads, so the page's own read
    // finds one organisation.
    scope.repo.scripts.myOrganisations.answer(
        { FakeRepository::organisation(QStringLiteral("o-1")) });
    const auto page = scope.open();

    page->openAvailability(); // a mentee has no weekly times
    QCOMPARE(scope.router->location(), QStringLiteral("/profile"));
    // The path is built from the cohort's id and the signed-in person's own id.
    page->openEvidence(QStringLiteral("c-1"));
    QCOMPARE(scope.router->location(),
        QStringLiteral("/cohorts/c-1/evidence/") + MockFixtures::menteeId());
    // Goes back to the page, so the last check starts from the same place as the others.
    scope.router->go(QStringLiteral("/profile"));
    QVERIFY(page->canManageOrganisations());
    page->openOrganisations();
    QCOMPARE(scope.router->location(), QStringLiteral("/organisations"));
}

void ProfileScreenTest::saveSendsOnlyTheRolesFields_data()
{
    QTest::addColumn<Profile>("me");
    // The expected update in the form describe() gives it. A role's list names the other roles'
    // fields as well, because leaving those out of the update is part of what is checked.
    QTest::addColumn<QStringList>("sent");

    // Each field as sent: "none" when left out.
    QTest::newRow("mentee") << menteeProfile()
                            << QStringList { "name=Lerato Nkosi", "bio=Second-year student.",
                                   "institution=Wits", "company=none", "jobTitle=none",
                                   "linkedin=none", "province=Gauteng", "years=none",
                                   "domains=d-2" };
    QTest::newRow("mentor") << mentorProfile()
                            << QStringList { "name=Thandi Mokoena", "bio=I build things.",
                                   "institution=none", "company=Ukhozi Software",
                                   "jobTitle=Engineer",
                                   "linkedin=https://www.linkedin.com/in/thandi", "province=none",
                                   "years=7", "domains=d-2" };
    QTest::newRow("admin") << adminProfile()
                           << QStringList { "name=Quorvane Admin", "bio=Runs the programme.",
                                  "institution=none", "company=none", "jobTitle=none",
                                  "linkedin=none", "province=none", "years=none", "domains=none" };
}

namespace {
// Keeps a field that was left out apart from one sent as empty text: the first becomes "none", the
// second stays empty.
QString shownText(const std::optional<QString> &v)
{
    return v ? *v : QStringLiteral("none");
}
// Writes an update as one line for each field, so a failing comparison names the field that
// differs. Domains left out give "domains=none", while an empty list would give "domains=" with
// nothing after it.
QStringList describe(const ProfileUpdate &u)
{
    return { QStringLiteral("name=") + u.name, QStringLiteral("bio=") + shownText(u.bio),
        QStringLiteral("institution=") + shownText(u.institution),
        QStringLiteral("company=") + shownText(u.company),
        QStringLiteral("jobTitle=") + shownText(u.jobTitle),
        QStringLiteral("linkedin=") + shownText(u.linkedinUrl),
        QStringLiteral("province=") + shownText(u.province),
        QStringLiteral("years=")
            + (u.experienceYears ? QString::number(*u.experienceYears) : QStringLiteral("none")),
        QStringLiteral("domains=")
            + (u.domainIds ? u.domainIds->join(QLatin1Char('|')) : QStringLiteral("none")) };
}
} // namespace

void ProfileScreenTest::saveSendsOnlyTheRolesFields()
{
    QFETCH(Profile, me);
    QFETCH(QStringList, sent);

    FakeProfile scope(me);
    const auto page = scope.open();
    page->startEditing();
    QVERIFY(page->editing());
    ProfileFormState *form = page->form();
    // Blanks around what was typed are not stored.
    form->setName(QStringLiteral("  ") + me.name + QStringLiteral(" "));
    // The years belong to the mentor's fields. " 7 " has to arrive as the number 7, which
    // describe() shows as "years=7".
    if (form->mentorFields()) form->setYears(QStringLiteral(" 7 "));
    const int loads = page->view()->loadNumber();

    runTask(form->doSave());

    QCOMPARE(scope.repo.updates.size(), 1);
    QCOMPARE(describe(scope.repo.updates.at(0)), sent);
    QCOMPARE(scope.messages.shown, QStringList { QStringLiteral("Profile saved.") });
    // A successful save closes the form and reloads the page once, so the details shown are read
    // afresh and not taken from the form.
    QVERIFY(!page->editing());
    QCOMPARE(page->view()->loadNumber(), loads + 1);
}

void ProfileScreenTest::badInputIsRefusedAndKept_data()
{
    QTest::addColumn<Profile>("me");
    // The name of the form's property; its message is read from the property of the same name with
    // "Error" added, as in "bioError".
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    // Blanks alone count as empty, which gives another message than the single letter in the next
    // row.
    QTest::newRow("empty name") << mentorProfile() << "name"
                                << "  "
                                << "Enter your full name.";
    QTest::newRow("one-letter name") << menteeProfile() << "name"
                                     << "A"
                                     << "That name looks too short.";
    QTest::newRow("blank bio") << menteeProfile() << "bio"
                               << " "
                               << "Add a short bio so others know who you are.";
    // One character over the limit of 120, so a check that is off by one would let it pass.
    QTest::newRow("long institution") << menteeProfile() << "institution" << QString(121, u'x')
                                      << "Keep this to 120 characters or fewer.";
    QTest::newRow("no company") << mentorProfile() << "company"
                                << ""
                                << "Company is required.";
    QTest::newRow("no job title") << mentorProfile() << "jobTitle"
                                  << " "
                                  << "Job title is required.";
    QTest::newRow("years not a number") << mentorProfile() << "years"
                                        << "seven"
                                        << "Use a whole number, like 5.";
    // The first number above the allowed range of 0 to 60.
    QTest::newRow("years too many") << mentorProfile() << "years"
                                    << "61"
                                    << "Enter a number between 0 and 60.";
    // The host ends in "linkedin.com" but is another site, so comparing just the end of the name
    // would not be enough.
    QTest::newRow("another site")
        << mentorProfile() << "linkedin"
        << "notlinkedin.com/in/x"
        << "Enter a LinkedIn profile link, like linkedin.com/in/your-name.";
    // Nothing is typed in this row; the test empties the list of chosen domains.
    QTest::newRow("no interests") << menteeProfile() << "domains"
                                  << ""
                                  << "Choose at least one.";
}

void ProfileScreenTest::badInputIsRefusedAndKept()
{
    QFETCH(Profile, me);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    FakeProfile scope(me);
    const auto page = scope.open();
    page->startEditing();
    ProfileFormState *form = page->form();
    // Fields are set by name, so one test serves them all. The domains are the exception: their
    // property is "domainIds", but their message is still "domainsError". A misspelt name would
    // merely create a dynamic property, the untouched form would be saved, and the count below
    // would fail.
    form->setProperty(field == QLatin1String("domains") ? "domainIds" : qPrintable(field),
        field == QLatin1String("domains") ? QVariant(QStringList()) : QVariant(typed));

    runTask(form->doSave());

    QCOMPARE(scope.repo.updates.size(), 0);
    const QString errorProperty = field + QStringLiteral("Error");
    QCOMPARE(form->property(qPrintable(errorProperty)).toString(), message);
    // What was typed must still be there, unchanged, for the person to correct. The domains row
    // has no typed text to compare.
    if (field != QLatin1String("domains"))
        QCOMPARE(form->property(qPrintable(field)).toString(), typed);
    QVERIFY(page->editing());
    QVERIFY(!form->actions()->busy());
}

void ProfileScreenTest::unlistedStoredProvinceMustBeChosenAgain()
{
    Profile me = menteeProfile();
    // A province that is not on the form's list. The form starts with no choice instead of showing
    // it, so saving without choosing is refused.
    me.province = QStringLiteral("Transvaal");
    FakeProfile scope(me);
    const auto page = scope.open();
    page->startEditing();
    ProfileFormState *form = page->form();
    QCOMPARE(form->province(), QString());
    QCOMPARE(form->provinces().first(), QStringLiteral("Eastern Cape"));
    // Fixes the order of the list: the space in "North West" sorts before the "e" of "Northern
    // Cape", while an order that ignores spaces would swap the two. A missing "North West" would
    // fail as well, since -1 + 1 is 0 and the first place belongs to Eastern Cape.
    QCOMPARE(form->provinces().indexOf(QStringLiteral("North West")) + 1,
        form->provinces().indexOf(QStringLiteral("Northern Cape")));

    runTask(form->doSave());
    QCOMPARE(form->provinceError(), QStringLiteral("Choose your province."));
    QVERIFY(scope.repo.updates.isEmpty());

    // The same form goes on after the refusal, and the one update noted is the corrected one.
    form->setProvince(QStringLiteral("Limpopo"));
    runTask(form->doSave());
    QCOMPARE(scope.repo.updates.size(), 1);
    QCOMPARE(scope.repo.updates.at(0).province, std::optional(QStringLiteral("Limpopo")));
}

void ProfileScreenTest::storedTextLongerThanTheChecksIsKeptWhole()
{
    Profile me = mentorProfile();
    // Longer than the 1000 characters the check allows, so this bio can be saved only because it
    // was not touched.
    me.bio = QString(1200, u'b');
    FakeProfile scope(me);
    const auto page = scope.open();
    page->startEditing();
    ProfileFormState *form = page->form();
    // The field stops typing at 500, or at the stored bio's length, which stays whole.
    QCOMPARE(form->bioLimit(), 1200);
    QCOMPARE(form->bio().size(), 1200);

    runTask(form->doSave());
    QCOMPARE(scope.repo.updates.size(), 1);
    QCOMPARE(scope.repo.updates.at(0).bio->size(), 1200);

    // Changed, the same text is checked again.
    page->startEditing();
    // The form is fetched again after startEditing(), as the earlier one was closed by the save.
    // 1100 characters would fit the stored length of 1200 but exceed 1000, and the allowance for
    // stored text ends once the text is changed.
    page->form()->setBio(QString(1100, u'c'));
    runTask(page->form()->doSave());
    QCOMPARE(
        page->form()->bioError(), QStringLiteral("Keep your bio to 1000 characters or fewer."));
    // Still the one update from the first save; the second was held back by the form.
    QCOMPARE(scope.repo.updates.size(), 1);
}

void ProfileScreenTest::emptiedLinkedinClearsTheStoredAddress()
{
    DemoProfile scope(MockFixtures::mentorId());
    // Fills in the other details a mentor must have, so that the save cannot be refused for one of
    // those.
    ProfilePatch patch;
    patch.linkedinUrl = QStringLiteral("https://www.linkedin.com/in/thandi");
    patch.company = QStringLiteral("Ukhozi Software");
    patch.jobTitle = QStringLiteral("Engineer");
    patch.experienceYears = 7;
    patch.bio = QStringLiteral("I build things.");
    for (Profile &p : scope.demo->data().profiles)
        if (p.id == MockFixtures::mentorId()) p = p.copyWith(patch);
    // Signs in again once the data is patched, so the session does not go on with the profile from
    // before.
    scope.demo->signInAs(MockFixtures::mentorId());
    const auto page = scope.open();
    page->startEditing();
    // Blanks alone count as empty here too. An empty link is allowed, unlike an empty company or
    // job title.
    page->form()->setLinkedin(QStringLiteral("   "));

    runTask(page->form()->doSave());

    QCOMPARE(scope.messages.shown, QStringList { QStringLiteral("Profile saved.") });
    // The stored address has to be gone, not replaced by empty text. This runs over the demo
    // backend because a scripted answer could not show what was stored.
    QCOMPARE(scope.demo->currentUser()->linkedinUrl, std::nullopt);
    // A mentor's rows are company, job title, experience and then LinkedIn, which makes it index
    // 3.
    QCOMPARE(detailsOf(*page).at(3), QStringLiteral("LinkedIn: Not added yet"));
}

void ProfileScreenTest::refusedSaveStaysInTheForm_data()
{
    QTest::addColumn<bool>("offline");
    // The text the form must show. In the first row it is also the text the scripted refusal
    // carries, so the repository's wording has to come through unchanged.
    QTest::addColumn<QString>("banner");
    QTest::newRow("too many interests")
        << false << QStringLiteral("A profile can have at most 5 domains.");
    QTest::newRow("offline") << true << NeedsConnection::actionMessage();
}

void ProfileScreenTest::refusedSaveStaysInTheForm()
{
    QFETCH(bool, offline);
    QFETCH(QString, banner);

    FakeProfile scope(menteeProfile());
    // Replaces the successful answer scripted by the scope. Both exceptions are wrapped in an
    // exception_ptr, which gives the two branches of the conditional one type.
    scope.repo.scripts.updateMyProfile.fail(offline
            ? std::make_exception_ptr(NeedsConnection(NeedsConnection::actionMessage()))
            : std::make_exception_ptr(RuleViolation(Refusal::maxDomains, banner)));
    const auto page = scope.open();
    page->startEditing();
    ProfileFormState *form = page->form();
    form->setBio(QStringLiteral("Typed before the refusal."));
    const int loads = page->view()->loadNumber();

    runTask(form->doSave());

    QVERIFY(page->editing());
    // It must be the very same form: a new one would start from the stored profile and lose what
    // was typed.
    QCOMPARE(page->form(), form);
    QCOMPARE(form->errorText(), banner);
    QCOMPARE(form->bio(), QStringLiteral("Typed before the refusal."));
    QVERIFY(!form->actions()->busy());
    QVERIFY(scope.messages.shown.isEmpty());
    // A refused save stored nothing, so the page is not loaded again and no message is shown
    // outside the form.
    QCOMPARE(page->view()->loadNumber(), loads);
}

void ProfileScreenTest::cancelDiscardsTheChanges()
{
    FakeProfile scope(menteeProfile());
    const auto page = scope.open();
    page->startEditing();
    page->form()->setBio(QStringLiteral("Changed my mind."));
    // Cancelling sends no update and shows no message; it just closes the form.
    runTask(page->form()->doCancel());
    QVERIFY(!page->editing());
    QVERIFY(scope.repo.updates.isEmpty());
    QVERIFY(scope.messages.shown.isEmpty());

    // Editing again starts from the stored profile, so nothing of the discarded text comes back.
    page->startEditing();
    QCOMPARE(page->form()->bio(), QStringLiteral("Second-year student."));
}

void ProfileScreenTest::failedLoadShowsTheErrorState_data()
{
    QTest::addColumn<QString>("failing");
    QTest::newRow("own interests") << QStringLiteral("domainsOf");
    QTest::newRow("programmes") << QStringLiteral("myCohorts");
    QTest::newRow("weekly times") << QStringLiteral("myAvailability");
}

void ProfileScreenTest::failedLoadShowsTheErrorState()
{
    QFETCH(QString, failing);
    // A mentor is used because the weekly times are not read for a mentee or an admin, and the row
    // that fails that read would then load without an error.
    FakeProfile scope(mentorProfile());
    const auto offline = std::make_exception_ptr(NeedsConnection(NeedsConnection::actionMessage()));
    // Set after the sign-in, so the failure meets the page's load. One failing read is enough to
    // put the whole page into its error state, though the others succeed.
    if (failing == QLatin1String("domainsOf")) scope.repo.scripts.domainsOf.fail(offline);
    if (failing == QLatin1String("myCohorts")) scope.repo.scripts.myCohorts.fail(offline);
    if (failing == QLatin1String("myAvailability")) scope.repo.scripts.myAvailability.fail(offline);
    const auto page = scope.open();
    QCOMPARE(page->view()->status(), QStringLiteral("error"));
    QCOMPARE(page->view()->errorText(), NeedsConnection::actionMessage());
}

void ProfileScreenTest::signOutAsksThenEndsSignedOutOnTheLandingPage_data()
{
    QTest::addColumn<QString>("personId");
    QTest::newRow("mentee") << MockFixtures::menteeId();
    QTest::newRow("mentor") << MockFixtures::mentorId();
    QTest::newRow("admin") << MockFixtures::adminId();
    // Someone whose application was rejected has a suspended account and must still be able to
    // leave.
    QTest::newRow("rejected applicant") << MockFixtures::rejectedMentorId();
}

void ProfileScreenTest::signOutAsksThenEndsSignedOutOnTheLandingPage()
{
    QFETCH(QString, personId);

    DemoProfile scope(personId);
    const auto page = scope.open();

    // First the answer is no: the question is asked once, and the person stays signed in on the
    // same page.
    scope.dialogs.confirmAnswers = { false };
    runTask(page->doSignOut());
    QVERIFY(scope.demo->currentUser());
    QCOMPARE(scope.router->location(), QStringLiteral("/profile"));
    QCOMPARE(scope.dialogs.confirmRequests.size(), 1);
    // A reference into the recorded requests. Its last use comes before the second sign-out, which
    // may add to that list.
    const ConfirmRequest &asked = scope.dialogs.confirmRequests.at(0);
    QCOMPARE(asked.title, QStringLiteral("Sign out?"));
    QCOMPARE(asked.message, QStringLiteral("You can sign back in at any time."));
    QCOMPARE(asked.confirmLabel, QStringLiteral("Sign out"));
    QVERIFY(!asked.destructive);

    scope.dialogs.confirmAnswers = { true };
    runTask(page->doSignOut());
    QVERIFY(!scope.demo->currentUser());
    QCOMPARE(scope.router->location(), QStringLiteral("/"));
    // A successful sign-out says nothing; arriving on the landing page is the sign that it worked.
    QVERIFY(scope.messages.shown.isEmpty());
    // Nobody is signed in now, and the page still answers.
    QCOMPARE(page->person().name(), QString());
    QVERIFY(detailsOf(*page).isEmpty());
    QCOMPARE(page->emailText(), QStringLiteral("Not available"));
    QVERIFY(!page->showRejected());
    // A reload with nobody signed in has to end as "data", not in an error and not by reading a
    // person who is no longer there.
    runTask(page->view()->doReload());
    QCOMPARE(page->view()->status(), QStringLiteral("data"));
}

void ProfileScreenTest::failedSignOutSaysSoAndStays()
{
    FakeProfile scope(menteeProfile());
    // Scripted before the page opens, but it takes effect only once the sign-out has been
    // confirmed.
    scope.repo.scripts.signOut.failWith(RepositoryException(QStringLiteral("Server said no.")));
    const auto page = scope.open();
    scope.dialogs.confirmAnswers = { true };

    runTask(page->doSignOut());

    // The repository's own text is shown as the message. The location stays the same and the busy
    // mark is released, so the person can try again.
    QCOMPARE(scope.messages.shown, QStringList { QStringLiteral("Server said no.") });
    QCOMPARE(scope.router->location(), QStringLiteral("/profile"));
    QVERIFY(!page->actions()->busy());
}

// The page's state is tested without a window, so a core application with an event loop is enough
// and no display platform is needed.
QTEST_GUILESS_MAIN(ProfileScreenTest)
#include "tst_profile_screen.moc"
