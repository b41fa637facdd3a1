// The registration page's state without a window: the form's messages per role, what a
// sign-up sends (and never sends for the role not chosen), the registration hold around the
// sign-up, failures, the interest areas to choose from, the result views, and the two ways
// on from them, over a scripted repository and the demo backend.
#include "screens/public/register_screen.h"

#include "failures.h"
#include "format/south_africa.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QFile>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

// Put into the scripted failure and expected again on the page, so both sides share one text.
const QString kOffline
    = QStringLiteral("This needs a connection. Connect to the internet and try again.");

// Notes each sign-up's input and whether the hold was set when it was called.
class SignUpRecorder : public FakeRepository
{
public:
    // Both lists get one entry for each call, so the same index in each speaks of the same
    // sign-up.
    QList<SignUpInput> inputs;
    QList<bool> heldWhenCalled;
    // Null until ScriptedScope sets it; a sign-up before that would be noted as not held.
    AuthState *auth = nullptr;

    QCoro::Task<Profile> signUp(SignUpInput input) override
    {
        // This method only passes on the base's task and is no coroutine itself, so the notes are
        // taken at the moment of the call, even while the scripted answer is still held back.
        inputs.append(input);
        heldWhenCalled.append(auth && auth->registering());
        return FakeRepository::signUp(input);
    }
};

Domain area(const QString &id, const QString &name)
{
    Domain domain;
    domain.id = id;
    domain.name = name;
    return domain;
}

// A visitor on "/register" over the scripted repository with two interest areas.
struct ScriptedScope : ScreenScope
{
    // Two areas unless a test passes its own list; an empty list stands for a service with none
    // set up.
    explicit ScriptedScope(
        QList<Domain> areas = { area(QStringLiteral("d1"), QStringLiteral("Software")),
            area(QStringLiteral("d2"), QStringLiteral("Design")) })
    {
        // Scripted before the scope starts, so that any later load finds its answer.
        repository.scripts.listDomains.answer(areas);
        fakes(Fake::messages | Fake::dialogs | Fake::clock).on(QStringLiteral("/register")).start();
        // The recorder looks at the same AuthState that the tests read through f.auth.
        repository.auth = auth.get();
    }
    // Initialised after the ScreenScope base that own() belongs to, and before the constructor
    // body that scripts it.
    SignUpRecorder &repository = own<SignUpRecorder>();
};

// The account that a scripted sign-up answers with. The base helper takes no status, so it is set
// afterwards.
Profile registered(UserRole role, ProfileStatus status, const QString &name)
{
    Profile p = FakeRepository::profile(
        QStringLiteral("a9000000-0000-4000-8000-000000000001"), role, name);
    p.status = status;
    return p;
}

// A state with its interest areas loaded and every field of the role filled in validly.
std::unique_ptr<RegisterScreenState> filled(bool asMentor)
{
    auto state = std::make_unique<RegisterScreenState>();
    // The load has to finish first, because whether asksForDomains() below is true depends on what
    // it found.
    runTask(state->domainsView()->doReload());
    state->setAsMentor(asMentor);
    state->setName(QStringLiteral("Lerato Nkosi"));
    state->setEmail(QStringLiteral("lerato@students.velmar.ac.za"));
    state->setPassword(QStringLiteral("secret123"));
    // Only the fields of the chosen role are filled in, so a test that wants the other role's
    // fields has to set them itself.
    if (asMentor) {
        state->setCompany(QStringLiteral("Kestrel Labs"));
        state->setJobTitle(QStringLiteral("Engineer"));
        state->setYears(QStringLiteral("5"));
    } else {
        state->setProvince(QStringLiteral("Gauteng"));
    }
    state->setBio(QStringLiteral("I build things."));
    // With no areas to choose from the ids stay empty. Otherwise d2, the second of the scripted
    // areas, is picked.
    if (state->asksForDomains()) state->setDomainIds({ QStringLiteral("d2") });
    state->setConsent(true);
    return state;
}

// Finds a message by the field names that the tables use. A name that is not in the hash gives an
// empty text, the same as a field without an error, so a misspelt name does not show here.
QString errorOf(const RegisterScreenState &s, const QString &field)
{
    const QHash<QString, QString> errors { { "name", s.nameError() }, { "email", s.emailError() },
        { "password", s.passwordError() }, { "company", s.companyError() },
        { "jobTitle", s.jobTitleError() }, { "years", s.yearsError() },
        { "linkedin", s.linkedinError() }, { "province", s.provinceError() },
        { "bio", s.bioError() }, { "domains", s.domainsError() }, { "consent", s.consentError() } };
    return errors.value(field);
}

// Lists the fields in the fixed order of the array below, not in the order they were checked.
// Expected lists in the tables have to keep that order, because QStringList comparison depends on
// it. A new field has to be added here and in errorOf().
QStringList fieldsWithErrors(const RegisterScreenState &s)
{
    QStringList fields;
    for (const char *field : { "name", "email", "password", "company", "jobTitle", "years",
             "linkedin", "province", "bio", "domains", "consent" })
        if (!errorOf(s, QString::fromLatin1(field)).isEmpty()) fields << QString::fromLatin1(field);
    return fields;
}

} // namespace

// Lets the table of failures hold a std::exception_ptr column, whose values travel as a meta-type.
Q_DECLARE_METATYPE(std::exception_ptr)

class RegisterScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyFormShowsTheRolesMessages_data();
    void emptyFormShowsTheRolesMessages();
    void oneBadFieldStopsTheForm_data();
    void oneBadFieldStopsTheForm();
    void menteeSendsNoHiddenMentorFields();
    void mentorInputIsTrimmedAndNormalised_data();
    void mentorInputIsTrimmedAndNormalised();
    void holdIsSetBeforeSignUpAndClearedOnFailure_data();
    void holdIsSetBeforeSignUpAndClearedOnFailure();
    void failureAfterThePageWentStillClearsTheHold();
    void withoutInterestAreasNoChoiceIsAsked_data();
    void withoutInterestAreasNoChoiceIsAsked();
    void resultFollowsTheNewAccount_data();
    void resultFollowsTheNewAccount();
    void continuingClearsTheHoldAndGoesToDiscovery();
    void failedSignOutKeepsTheResultAndTheHold();
    void demoRegistrationStaysOnThePageUntilDone();
    void demoAliasAddressCountsAsTaken();
    void provincesAreTheNineInCodeOrder();
};

// The LinkedIn address is in neither list because it may be left out. Province belongs to the
// mentee only; company, job title and years to the mentor only.
void RegisterScreenTest::emptyFormShowsTheRolesMessages_data()
{
    QTest::addColumn<bool>("asMentor");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("domainsMessage");
    QTest::newRow("mentee") << false
                            << QStringList { "name", "email", "password", "province", "bio",
                                   "domains", "consent" }
                            << QStringLiteral("Choose at least one interest.");
    QTest::newRow("mentor") << true
                            << QStringList { "name", "email", "password", "company", "jobTitle",
                                   "years", "bio", "domains", "consent" }
                            << QStringLiteral("Choose at least one area of expertise.");
}

void RegisterScreenTest::emptyFormShowsTheRolesMessages()
{
    QFETCH(bool, asMentor);
    QFETCH(QStringList, fields);
    QFETCH(QString, domainsMessage);
    ScriptedScope f;
    RegisterScreenState state;
    // With areas loaded a choice is required, so the domains message can appear; without them the
    // page asks for none.
    runTask(state.domainsView()->doReload());
    state.setAsMentor(asMentor);
    QVERIFY(fieldsWithErrors(state).isEmpty()); // nothing is checked before the press
    runTask(state.doSubmit());
    // The whole list is compared, so a message on a field of the other role fails the test as
    // well.
    QCOMPARE(fieldsWithErrors(state), fields);
    QCOMPARE(state.nameError(), QStringLiteral("Enter your full name."));
    QCOMPARE(state.emailError(), QStringLiteral("Enter your email address."));
    QCOMPARE(state.passwordError(), QStringLiteral("Choose a password."));
    QCOMPARE(state.bioError(), QStringLiteral("Add a short bio so others know who you are."));
    QCOMPARE(state.domainsError(), domainsMessage);
    QCOMPARE(state.consentError(), QStringLiteral("Please accept the privacy notice to continue."));
    if (asMentor) {
        QCOMPARE(state.companyError(), QStringLiteral("Company is required."));
        QCOMPARE(state.jobTitleError(), QStringLiteral("Job title is required."));
        QCOMPARE(state.yearsError(), QStringLiteral("Enter your years of experience."));
    } else {
        QCOMPARE(state.provinceError(), QStringLiteral("Choose your province."));
    }
    // A refused form must stop before the hold and the request: nothing sent, no hold set, and the
    // button free again.
    QVERIFY(f.repository.inputs.isEmpty());
    QVERIFY(!f.auth->registering());
    QVERIFY(!state.actions()->busy());
}

// Each row spoils one field of a form that is otherwise valid, so the message can only come from
// that field.
void RegisterScreenTest::oneBadFieldStopsTheForm_data()
{
    QTest::addColumn<bool>("asMentor");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("one-letter name") << false << "name"
                                     << "A"
                                     << "That name looks too short.";
    QTest::newRow("address without a domain")
        << false << "email"
        << "lerato@students"
        << "Enter a valid email address, like name@students.velmar.ac.za.";
    // Seven characters, one short of the least length named in the message.
    QTest::newRow("seven-character password") << false << "password"
                                              << "abc1234"
                                              << "Use at least 8 characters.";
    // Spaces alone count as nothing typed, so the message is the one for an empty bio.
    QTest::newRow("blank bio") << false << "bio"
                               << "   "
                               << "Add a short bio so others know who you are.";
    QTest::newRow("years in words") << true << "years"
                                    << "seven"
                                    << "Use a whole number, like 5.";
    // The first whole number above the limit named in the message.
    QTest::newRow("years past 60") << true << "years"
                                   << "61"
                                   << "Enter a number between 0 and 60.";
    QTest::newRow("blank company") << true << "company"
                                   << "  "
                                   << "Company is required.";
    // The host here is linkedin.com.example.net, which belongs to example.net. A check that only
    // looks for the network's name, or for a host that begins with it, would accept this address.
    QTest::newRow("host that only contains the network's name")
        << true << "linkedin"
        << "linkedin.com.example.net/in/thandi"
        << "Enter a LinkedIn profile link, like linkedin.com/in/your-name.";
    QTest::newRow("another site")
        << true << "linkedin"
        << "https://example.org/in/thandi"
        << "Enter a LinkedIn profile link, like linkedin.com/in/your-name.";
}

void RegisterScreenTest::oneBadFieldStopsTheForm()
{
    QFETCH(bool, asMentor);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    ScriptedScope f;
    auto state = filled(asMentor);
    // Only the fields used in the table have a setter. For another name value() returns an empty
    // std::function, and calling that throws, so a row for a new field needs an entry here.
    const QHash<QString, std::function<void(const QString &)>> setters {
        { "name", [&](const QString &t) { state->setName(t); } },
        { "email", [&](const QString &t) { state->setEmail(t); } },
        { "password", [&](const QString &t) { state->setPassword(t); } },
        { "bio", [&](const QString &t) { state->setBio(t); } },
        { "years", [&](const QString &t) { state->setYears(t); } },
        { "company", [&](const QString &t) { state->setCompany(t); } },
        { "linkedin", [&](const QString &t) { state->setLinkedin(t); } },
    };
    setters.value(field)(text);
    runTask(state->doSubmit());
    // Exactly one field may complain; a second message would mean that the filled-in form was not
    // valid to begin with.
    QCOMPARE(fieldsWithErrors(*state), QStringList { field });
    QCOMPARE(errorOf(*state, field), message);
    QVERIFY(f.repository.inputs.isEmpty());
    QVERIFY(!f.auth->registering());
}

// The visitor fills in mentor fields and then goes back to being a mentee. The page keeps the
// texts, but neither its checks nor the sign-up may use them.
void RegisterScreenTest::menteeSendsNoHiddenMentorFields()
{
    ScriptedScope f;
    f.repository.scripts.signUp.answer(
        registered(UserRole::mentee, ProfileStatus::active, QStringLiteral("Lerato Nkosi")));
    auto state = filled(false);
    state->setAsMentor(true);
    state->setCompany(QStringLiteral("Kestrel Labs"));
    state->setJobTitle(QStringLiteral("Engineer"));
    state->setYears(QStringLiteral("not a number")); // hidden again: it stops nothing
    state->setLinkedin(QStringLiteral("linkedin.com/in/lerato"));
    // From here the form is a mentee's again, with four mentor texts still held behind it.
    state->setAsMentor(false);
    QCOMPARE(state->company(), QStringLiteral("Kestrel Labs")); // kept for a switch back
    runTask(state->doSubmit());
    QCOMPARE(state->errorText(), QString());
    QCOMPARE(f.repository.inputs.size(), 1);
    // A reference into the recorder's list, good as long as no further sign-up is added to it.
    const SignUpInput &sent = f.repository.inputs.first();
    QCOMPARE(sent.role, UserRole::mentee);
    // None and not an empty text, so the fields count as not given.
    QCOMPARE(sent.company, std::nullopt);
    QCOMPARE(sent.jobTitle, std::nullopt);
    QCOMPARE(sent.experienceYears, std::nullopt);
    QCOMPARE(sent.linkedinUrl, std::nullopt);
    // The province typed before the switches is still there and is sent.
    QCOMPARE(sent.province, std::optional<QString>(QStringLiteral("Gauteng")));
    QCOMPARE(sent.domainIds, QStringList { QStringLiteral("d2") });
    QCOMPARE(sent.popiaConsent, true);
}

void RegisterScreenTest::mentorInputIsTrimmedAndNormalised_data()
{
    QTest::addColumn<QString>("linkedin");
    QTest::addColumn<std::optional<QString>>("sentLinkedin");
    // Spaces alone mean no address, which is sent as none and raises no error.
    QTest::newRow("no LinkedIn address") << QStringLiteral("   ") << std::optional<QString>();
    QTest::newRow("address without a scheme")
        << QStringLiteral(" linkedin.com/in/thandi ")
        << std::optional<QString>(QStringLiteral("https://linkedin.com/in/thandi"));
    // A sub-domain of the network is accepted, and an address that already has its scheme is sent
    // unchanged.
    QTest::newRow("sub-domain with its scheme")
        << QStringLiteral("https://za.linkedin.com/in/thandi")
        << std::optional<QString>(QStringLiteral("https://za.linkedin.com/in/thandi"));
}

// Every text is given with spaces around it to show which ones are trimmed. The name, address,
// company, job title, years, bio and LinkedIn address are; the password is not.
void RegisterScreenTest::mentorInputIsTrimmedAndNormalised()
{
    QFETCH(QString, linkedin);
    QFETCH(std::optional<QString>, sentLinkedin);
    ScriptedScope f;
    f.repository.scripts.signUp.answer(
        registered(UserRole::mentor, ProfileStatus::pending, QStringLiteral("Thandi Mokoena")));
    auto state = filled(true);
    state->setName(QStringLiteral("  Thandi Mokoena "));
    state->setEmail(QStringLiteral(" thandi@kestrel.example "));
    // Spaces can be part of a password. Trimming would store another one than the person typed, so
    // all eleven characters have to arrive.
    state->setPassword(QStringLiteral(" pass word "));
    state->setCompany(QStringLiteral(" Kestrel Labs "));
    state->setJobTitle(QStringLiteral(" Engineer "));
    // Trimmed and read as a number: " 7 " is sent as 7.
    state->setYears(QStringLiteral(" 7 "));
    state->setBio(QStringLiteral("  I build things.\n"));
    state->setLinkedin(linkedin);
    state->setProvince(QStringLiteral("Gauteng")); // a mentor has no province to send
    // Picked against the order in which the areas are listed, so sorting them by the list would
    // show.
    state->setDomainIds({ QStringLiteral("d2"), QStringLiteral("d1") });
    runTask(state->doSubmit());
    QCOMPARE(f.repository.inputs.size(), 1);
    const SignUpInput &sent = f.repository.inputs.first();
    QCOMPARE(sent.role, UserRole::mentor);
    QCOMPARE(sent.name, QStringLiteral("Thandi Mokoena"));
    QCOMPARE(sent.email, QStringLiteral("thandi@kestrel.example"));
    QCOMPARE(sent.password, QStringLiteral(" pass word "));
    QCOMPARE(sent.company, std::optional<QString>(QStringLiteral("Kestrel Labs")));
    QCOMPARE(sent.jobTitle, std::optional<QString>(QStringLiteral("Engineer")));
    QCOMPARE(sent.experienceYears, std::optional<qint64>(7));
    QCOMPARE(sent.bio, std::optional<QString>(QStringLiteral("I build things.")));
    QCOMPARE(sent.linkedinUrl, sentLinkedin);
    QCOMPARE(sent.province, std::nullopt);
    // In the order they were picked.
    QCOMPARE(sent.domainIds, (QStringList { QStringLiteral("d2"), QStringLiteral("d1") }));
}

// Failures of the app's own types carry a text for the person, which the page shows as it is. The
// last row throws a plain std::runtime_error, whose "boom" must not reach the page and gives way
// to a general message.
void RegisterScreenTest::holdIsSetBeforeSignUpAndClearedOnFailure_data()
{
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("text");
    const QString taken = QStringLiteral("An account with this email already exists.");
    const QString tooMany = QStringLiteral("A profile can have at most 5 domains.");
    const QString confirm = QStringLiteral(
        "Check your email and confirm your address, then sign in to finish setting up.");
    QTest::newRow("address taken") << std::make_exception_ptr(AuthFailure(taken)) << taken;
    QTest::newRow("too many areas")
        << std::make_exception_ptr(RuleViolation(Refusal::maxDomains, tooMany)) << tooMany;
    QTest::newRow("confirm by e-mail first")
        << std::make_exception_ptr(AuthFailure(confirm)) << confirm;
    QTest::newRow("offline") << std::make_exception_ptr(NeedsConnection(kOffline)) << kOffline;
    QTest::newRow("anything else")
        << std::make_exception_ptr(std::runtime_error("boom"))
        << QStringLiteral("Something unexpected happened. Please try again.");
}

void RegisterScreenTest::holdIsSetBeforeSignUpAndClearedOnFailure()
{
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, text);
    ScriptedScope f;
    // Keeps the sign-up unanswered, so that the state in the middle of it can be looked at before
    // the failure is let through.
    f.repository.scripts.signUp.hold();
    auto state = filled(false);
    // Runs up to the held sign-up at once, which is why the recorder already has its entry on the
    // next line. The true in it shows that the hold was set before the call and not after it.
    auto task = state->doSubmit();
    QCOMPARE(f.repository.heldWhenCalled, QList<bool> { true });
    QVERIFY(state->actions()->busy());
    runTask(state->doSubmit()); // a second press while busy is ignored
    QCOMPARE(f.repository.inputs.size(), 1);
    // Index 0 is the first sign-up held back, and the only one, since the second press sent
    // nothing.
    f.repository.scripts.signUp.releaseFailure(0, failure);
    runTask(std::move(task));
    // After a failure there is no result to show, so the hold has to go; otherwise the app would
    // go on as if a registration were under way.
    QVERIFY(!f.auth->registering());
    QCOMPARE(state->errorText(), text);
    QVERIFY(!state->actions()->busy());
    QVERIFY(!state->registered());
    // The form keeps what was typed.
    QCOMPARE(state->name(), QStringLiteral("Lerato Nkosi"));
    QCOMPARE(state->password(), QStringLiteral("secret123"));
    QVERIFY(state->consent());
    QCOMPARE(f.router->location(), QStringLiteral("/register"));
}

// The page is left while its sign-up is still on the way. The hold lives in AuthState and outlasts
// the page, so the rest of the task must clear it without touching the state object that is gone.
void RegisterScreenTest::failureAfterThePageWentStillClearsTheHold()
{
    ScriptedScope f;
    f.repository.scripts.signUp.hold();
    auto state = filled(false);
    auto task = state->doSubmit();
    QVERIFY(f.auth->registering());
    // Destroys the state in the middle of the task, before the failure arrives.
    state.reset();
    f.repository.scripts.signUp.releaseFailure(
        0, std::make_exception_ptr(AuthFailure(QStringLiteral("Nope."))));
    runTask(std::move(task));
    QVERIFY(!f.auth->registering());
}

// There are two ways to have nothing to choose from, and neither may block the registration.
void RegisterScreenTest::withoutInterestAreasNoChoiceIsAsked_data()
{
    QTest::addColumn<bool>("loadFails");
    QTest::newRow("none set up") << false;
    QTest::newRow("the load failed") << true;
}

void RegisterScreenTest::withoutInterestAreasNoChoiceIsAsked()
{
    QFETCH(bool, loadFails);
    ScriptedScope f(QList<Domain> {});
    // Takes the place of the empty answer that the scope has already scripted, as the "error"
    // status below shows.
    if (loadFails) f.repository.scripts.listDomains.failWith(NeedsConnection(kOffline));
    f.repository.scripts.signUp.answer(
        registered(UserRole::mentee, ProfileStatus::active, QStringLiteral("Lerato Nkosi")));
    auto state = filled(false);
    // The view still tells a failed load from an empty list, although the form treats both alike.
    QCOMPARE(state->domainsView()->status(),
        loadFails ? QStringLiteral("error") : QStringLiteral("empty"));
    QVERIFY(!state->asksForDomains());
    runTask(state->doSubmit());
    QCOMPARE(state->domainsError(), QString());
    QCOMPARE(f.repository.inputs.size(), 1);
    QCOMPARE(f.repository.inputs.first().domainIds, QStringList());
}

// The result goes by the profile that comes back and not by what was typed. Both mentee rows send
// the same form, with an address ending in .ac.za, yet the second one gets the text for other
// addresses because its profile is active and not verified. The titles use the first name only.
void RegisterScreenTest::resultFollowsTheNewAccount_data()
{
    QTest::addColumn<Profile>("profile");
    QTest::addColumn<bool>("verified");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("verified student")
        << registered(UserRole::mentee, ProfileStatus::verified, QStringLiteral("Lerato Nkosi"))
        << true << QStringLiteral("You are in, Lerato")
        << QStringLiteral(
               "Your institutional email confirms you are a student, so your account is verified.")
        << QStringList();
    QTest::newRow("mentee waiting for review")
        << registered(UserRole::mentee, ProfileStatus::active, QStringLiteral("Lerato Nkosi"))
        << false << QStringLiteral("Thanks, Lerato")
        << QStringLiteral("Your account is pending review.")
        << QStringList { QStringLiteral("Your email is not an institutional (.ac.za) address, so a "
                                        "coordinator checks your details."),
               QStringLiteral("You get a notification in Tandrel when your account is approved."),
               QStringLiteral("Then browse mentors and request your first session.") };
    QTest::newRow("mentor application")
        << registered(UserRole::mentor, ProfileStatus::pending, QStringLiteral("Thandi Mokoena"))
        << false << QStringLiteral("Thanks, Thandi")
        << QStringLiteral("Your mentor application is pending review.")
        << QStringList { QStringLiteral("A Quorvane coordinator reviews your application and "
                                        "LinkedIn profile."),
               QStringLiteral("You get a notification in Tandrel when a decision is made."),
               QStringLiteral(
                   "Once approved, set your weekly availability. Mentees can then find you.") };
}

void RegisterScreenTest::resultFollowsTheNewAccount()
{
    QFETCH(Profile, profile);
    QFETCH(bool, verified);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QStringList, steps);
    ScriptedScope f;
    f.repository.scripts.signUp.answer(profile);
    // The form's role follows the expected profile, so a mentor's answer comes to a mentor's form.
    auto state = filled(profile.role == UserRole::mentor);
    runTask(state->doSubmit());
    QVERIFY(state->registered());
    QCOMPARE(state->verified(), verified);
    QCOMPARE(state->resultTitle(), title);
    QCOMPARE(state->resultSubtitle(), subtitle);
    QStringList shown;
    // A verified student has no steps left, so the loop does not run and the empty list is
    // compared.
    for (const IconText &step : state->nextSteps()->rows()) {
        shown << step.text;
        // An icon that does not ship would leave its circle empty.
        const QString icon
            = QStringLiteral(":/qt/qml/Tandrel/components/icons/%1.svg").arg(step.iconName);
        QVERIFY2(QFile::exists(icon), qPrintable(icon));
    }
    QCOMPARE(shown, steps);
    // The hold stays while the result is shown.
    QVERIFY(f.auth->registering());
}

void RegisterScreenTest::continuingClearsTheHoldAndGoesToDiscovery()
{
    ScriptedScope f;
    const Profile verified
        = registered(UserRole::mentee, ProfileStatus::verified, QStringLiteral("Lerato Nkosi"));
    f.repository.scripts.signUp.answer(verified);
    auto state = filled(false);
    runTask(state->doSubmit());
    // Tells the app of the signed-in user separately, since the scripted sign-up only returns a
    // profile.
    f.repository.announce(verified);
    // The news reaches AuthState later, so it is awaited. The location check after it then shows
    // that being signed in alone does not leave the page.
    QTRY_VERIFY(f.auth->signedIn());
    QCOMPARE(f.router->location(), QStringLiteral("/register"));
    // The hold is cleared and the new place taken within the call, so the checks after it need no
    // waiting.
    state->continueIn();
    QVERIFY(!f.auth->registering());
    QCOMPARE(f.router->location(), QStringLiteral("/mentors"));
}

// A mentor whose application is pending finishes by signing out. When that fails the account is
// still signed in, so the result and the hold have to stay and the button must be free for another
// try.
void RegisterScreenTest::failedSignOutKeepsTheResultAndTheHold()
{
    ScriptedScope f;
    f.repository.scripts.signUp.answer(
        registered(UserRole::mentor, ProfileStatus::pending, QStringLiteral("Thandi Mokoena")));
    f.repository.scripts.signOut.failWith(ConnectionFailure(
        QStringLiteral("We could not reach Tandrel. Check your connection and try again.")));
    auto state = filled(true);
    runTask(state->doSubmit());
    // The failure ends inside the task: one call to signOut, and nothing else changes.
    runTask(state->doFinishPending());
    QCOMPARE(f.repository.scripts.signOut.calls(), 1);
    QVERIFY(state->registered());
    QVERIFY(f.auth->registering());
    QVERIFY(!state->actions()->busy());
    QCOMPARE(f.router->location(), QStringLiteral("/register"));
}

void RegisterScreenTest::demoRegistrationStaysOnThePageUntilDone()
{
    ScreenScope f;
    // Kept as a reference, so the test can ask the demo itself whether somebody is still signed
    // in.
    auto &demo = f.own<MockTandrelRepository>(
        MockScenario::normal, MockFixtures::people(), f.mockOptions());
    f.fakes(ScreenScope::Fake::messages | ScreenScope::Fake::dialogs | ScreenScope::Fake::clock)
        .on(QStringLiteral("/register"))
        .start();
    auto state = filled(false);
    // These fixtures have no interest areas, so filled() picked none; the scripted d2 would not
    // exist here.
    QVERIFY(!state->asksForDomains());
    // Not a .ac.za address, so the demo answers with the waiting view, whose title begins with
    // "Thanks".
    state->setEmail(QStringLiteral("new.mentee@example.org"));
    runTask(state->doSubmit());
    QCOMPARE(state->errorText(), QString());
    QVERIFY(state->registered());
    QCOMPARE(state->resultTitle(), QStringLiteral("Thanks, Lerato"));
    // Signed in and consented, yet held on the page by the registration hold.
    QTRY_VERIFY(f.auth->signedIn());
    // Kept: the guard must leave the page where it is, and staying sends no event.
    QTest::qWait(20);
    QCOMPARE(f.router->location(), QStringLiteral("/register"));

    // Finishing signs out, clears the hold and goes to the start page. The location is awaited
    // because it may follow after the task has ended.
    runTask(state->doFinishPending());
    QVERIFY(!demo.currentUser());
    QVERIFY(!f.auth->registering());
    QTRY_COMPARE(f.router->location(), QStringLiteral("/"));
}

void RegisterScreenTest::demoAliasAddressCountsAsTaken()
{
    ScreenScope f;
    f.own<MockTandrelRepository>(MockScenario::normal, MockFixtures::people(), f.mockOptions());
    f.fakes(ScreenScope::Fake::messages | ScreenScope::Fake::dialogs | ScreenScope::Fake::clock)
        .on(QStringLiteral("/register"))
        .start();
    auto state = filled(false);
    // Written with capitals and on the alias domain, the address still has to be recognised as
    // that of an existing demo account.
    state->setEmail(QStringLiteral("Demo.Mentee@") + MockTandrelRepository::demoAliasDomain());
    runTask(state->doSubmit());
    QCOMPARE(state->errorText(), QStringLiteral("An account with this email already exists."));
    QVERIFY(!state->registered());
    // A taken address ends like any other failure: a message, no result and no hold.
    QVERIFY(!f.auth->registering());
}

// Made without a scope, so the provinces have to be there with no repository and no load.
void RegisterScreenTest::provincesAreTheNineInCodeOrder()
{
    RegisterScreenState state;
    const QStringList provinces = state.provinces();
    QCOMPARE(provinces,
        (QStringList { "Eastern Cape", "Free State", "Gauteng", "KwaZulu-Natal", "Limpopo",
            "Mpumalanga", "North West", "Northern Cape", "Western Cape" }));
    // Sorting a copy by character codes must change nothing, whatever the locale. "North West"
    // comes before "Northern Cape" because after "North" the space has a lower code than the
    // letter e.
    QStringList sorted = provinces;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    QCOMPARE(sorted, provinces);
}

// The state is tested without a window, so a core application is enough.
QTEST_GUILESS_MAIN(RegisterScreenTest)
#include "tst_register_screen.moc"
