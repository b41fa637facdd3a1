// The hosted account operations over the HTTP stand-in: sign-in with profile creation from
// the sign-up metadata, registration, recovery, sign-out, consent, own profile and its
// interest areas, and restoring the kept session.
#include "support/failure_text.h"
#include "support/hosted_conformance_subject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

const QString kUserId = QStringLiteral("a1000000-0000-4000-8000-0000000000a1");
// The plus sign has to arrive as typed; read as form data it would turn into a space.
const QString kEmail = QStringLiteral("lerato+test@example.org");
// Letters beyond ASCII, a space and brackets have to reach the request body unchanged.
const QString kPassword = QStringLiteral("pässwörd (1)");
const QString kSignInMessage = QStringLiteral("You need to sign in.");
const QString kLinkExpired = QStringLiteral("This link has expired. Ask for a new one.");
const QString kProfileNotFound = QStringLiteral("Finish setting up your profile first.");
const QString kSuspended = QStringLiteral("This account is suspended. Contact Quorvane for help.");

// Has the same id as the users the tests sign in with, so that the session and the row belong to
// one person.
QJsonObject menteeRow(const QString &name = QStringLiteral("Lerato Dlamini"))
{
    return HostedSubject::profileRow(kUserId, "MENTEE", "active", name);
}

// Registration sends its fields under this key in the user's metadata, and the first sign-in reads
// them from there when it finds no profile row.
QJsonObject signupMetadata(const QJsonObject &fields)
{
    return QJsonObject { { QStringLiteral("tandrel_signup"), fields } };
}

// Every announcement on authChanges, in order.
struct AuthRecorder
{
    // An entry without a value is the announcement that nobody is signed in any more.
    QList<std::optional<Profile>> seen;
    // Recording starts here, so the place where a test makes its recorder decides what counts:
    // before a sign-in to see its announcement, after it to see just what follows. The connection
    // keeps the recorder's address, so the recorder has to stay where it is while the repository
    // announces.
    explicit AuthRecorder(TandrelRepository &repo)
    {
        QObject::connect(&repo, &TandrelRepository::authChanges, &repo,
            [this](const std::optional<Profile> &p) { seen.append(p); });
    }
};

// The session as the client keeps it after a password sign-in of that user at the service
// (the repository is not involved).
void keepSession(HostedSubject &s, const QJsonObject &user)
{
    // This reply is tied to the password grant and used once, so a later token request of the
    // test, such as a refresh, does not get it.
    s.standIn()
        .on("POST", QStringLiteral("/auth/v1/token"),
            StandInReply::json(200,
                HostedFixture::sessionJson(
                    "kept-access", "kept-refresh", s.fixture().nowSeconds() + 3600, user)))
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("password"))
        .times(1);
    runTask(s.fixture().client->auth().signInWithPassword(kEmail, kPassword));
    // The sign-in above is preparation, and the test compares the log with its own requests alone.
    s.standIn().clearLog();
}

// A session of that user written to the credential store, as an earlier run left it (not yet
// read by the client); `lifetime` seconds from now until it expires.
void keepSessionInStore(HostedSubject &s, const QJsonObject &user, qint64 lifetime)
{
    // The expiry is the fixture's present time plus the lifetime. With 3600 the session is good
    // for an hour; with -60 it ended a minute ago and needs a refresh before use.
    s.fixture().store->entries[SessionStore::Entry::Session]
        = QJsonDocument(HostedFixture::sessionJson("kept-access", "kept-refresh",
                            s.fixture().nowSeconds() + lifetime, user))
              .toJson();
}

// A recovery sign-in: the reset mail's link code exchanged with its kept verifier.
void recoverySignIn(HostedSubject &s)
{
    // The reset mail has to be asked for first: that request leaves the verifier which the code
    // exchange below needs.
    s.standIn()
        .on("POST", QStringLiteral("/auth/v1/recover"), StandInReply::json(200, QJsonObject {}))
        .times(1);
    runTask(s.hosted().sendPasswordReset(kEmail));
    // The exchange goes to the same path as a password sign-in and differs by its grant type, so
    // the reply is tied to pkce.
    s.standIn()
        .on("POST", QStringLiteral("/auth/v1/token"),
            StandInReply::json(200,
                HostedFixture::sessionJson("recovery-access", "recovery-refresh",
                    s.fixture().nowSeconds() + 3600, HostedSubject::authUser(kUserId, kEmail))))
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("pkce"))
        .times(1);
    runTask(s.fixture().client->auth().exchangeCodeForSession(QStringLiteral("recovery-code-1")));
    s.standIn().clearLog();
}

// A complete mentor registration with awkward values. The address and the name have blanks or a
// line break around them and are expected trimmed; the company has plus signs, a comma and quotes
// that must pass through unchanged. The bio is left unset to show how a missing value travels.
SignUpInput someSignUp()
{
    SignUpInput in;
    in.email = QStringLiteral("  new.mentor+1@example.org \n");
    in.password = QStringLiteral("longenough");
    in.name = QStringLiteral("  Zoë O'Brien ");
    in.role = UserRole::mentor;
    in.popiaConsent = true;
    in.domainIds = { QStringLiteral("d1000000-0000-4000-8000-000000000001"),
        QStringLiteral("d1000000-0000-4000-8000-000000000002") };
    in.company = QStringLiteral("C++ (Pty) Ltd, \"Cape\"");
    in.experienceYears = 3;
    in.province = QStringLiteral("Western Cape");
    return in;
}

} // namespace

Q_DECLARE_METATYPE(StandInReply)

class SupabaseAccountTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signInReadsTheOwnProfileWithTheSessionEmail();
    void signInCreatesTheProfileFromTheSignupMetadata_data();
    void signInCreatesTheProfileFromTheSignupMetadata();
    void refusedSignInsCloseTheServiceSession_data();
    void refusedSignInsCloseTheServiceSession();
    void suspendedMentorSignsIn();
    void signInFailuresAreTranslated_data();
    void signInFailuresAreTranslated();

    void signUpChecksComeBeforeAnyRequest_data();
    void signUpChecksComeBeforeAnyRequest();
    void signUpSendsTheMetadataAndCreatesTheProfile();
    void signUpWithoutASessionWaitsForConfirmation_data();
    void signUpWithoutASessionWaitsForConfirmation();

    void sendPasswordResetTrimsTheAddress();
    void refusalsOfTheSignInServiceSayWhatTheyMean_data();
    void refusalsOfTheSignInServiceSayWhatTheyMean();
    void updatePasswordNeedsARecoverySignIn_data();
    void updatePasswordNeedsARecoverySignIn();
    void updatePasswordUsesUpTheRecovery();
    void signOutEndsTheRecovery();

    void signOutClearsTheLocalSessionWhateverTheServiceAnswers_data();
    void signOutClearsTheLocalSessionWhateverTheServiceAnswers();
    void signOutWhileSignedOutAnnouncesNothing();

    void consentAndResubmissionStoreTheReturnedProfile_data();
    void consentAndResubmissionStoreTheReturnedProfile();
    void refusedResubmissionKeepsTheProfile();

    void updateMyProfileNeedsASignedInProfile();
    void updateMyProfileSendsTheChangedColumns();
    void emptiedLinkedInAddressIsCleared_data();
    void emptiedLinkedInAddressIsCleared();
    void updateMyProfileReplacesOnlyChangedDomainLinks_data();
    void updateMyProfileReplacesOnlyChangedDomainLinks();
    void updateMyProfileRefusesMoreThanFiveDistinctDomains();
    void failedDomainReplacementKeepsTheOldProfile();
    void refusedProfileWriteCarriesTheConstraintText();

    void domainsOfSortsByCharacterCode();
    void domainsOfIgnoresAnIdThatIsNoId();

    void restoreSessionWithoutAKeptSessionAsksNothing();
    void restoreSessionLoadsTheKeptUsersProfile();
    void restoreSessionWithoutAProfileLeavesNobodySignedIn();
    void startUpRestoresTheKeptSessionBeforeTheProfile();
    void restoreOfAnExpiredKeptSessionFails_data();
    void restoreOfAnExpiredKeptSessionFails();
};

// A sign-in is two requests: the token request, which opens the session, and the read of the
// user's profile row. The address is typed with blanks and a tab around it and has to arrive
// without them.
void SupabaseAccountTest::signInReadsTheOwnProfileWithTheSessionEmail()
{
    HostedSubject s;
    AuthRecorder recorder(s.repo());
    s.scriptSignIn(HostedSubject::authUser(kUserId, kEmail), menteeRow());

    const Profile profile = runTask(
        s.hosted().signIn(QStringLiteral("  ") + kEmail + QStringLiteral("\t"), kPassword));

    QCOMPARE(s.standIn().requestLines(),
        (QStringList { "POST /auth/v1/token", "GET /rest/v1/profiles" }));
    const StandInRequest &token = s.standIn().requests()[0];
    QCOMPARE(token.jsonObject(), (QJsonObject { { "email", kEmail }, { "password", kPassword } }));
    const StandInRequest &row = s.standIn().requests()[1];
    // PostgREST writes a filter as operator, dot and value, so eq. asks for the row with exactly
    // this id.
    QCOMPARE(row.queryValue("id"), QStringLiteral("eq.") + kUserId);
    QCOMPARE(row.queryValue("select"), QStringLiteral("*"));
    // The read carries the access token that the sign-in has just received, so it is made as that
    // user.
    QCOMPARE(row.header("authorization"), QByteArray("Bearer access-") + kUserId.toLatin1());

    QCOMPARE(profile.id, kUserId);
    QCOMPARE(profile.name, QStringLiteral("Lerato Dlamini"));
    QCOMPARE(profile.email, std::optional<QString>(kEmail));
    QCOMPARE(s.repo().currentUser(), std::optional<Profile>(profile));
    // There is a single announcement, and it carries the profile with its address filled in.
    QCOMPARE(recorder.seen, (QList<std::optional<Profile>> { profile }));
}

// The rows differ in one metadata field, popia_consent_at. It decides whether the sign-in goes on
// to record the consent or stops after the domain links.
void SupabaseAccountTest::signInCreatesTheProfileFromTheSignupMetadata_data()
{
    QTest::addColumn<bool>("consented");
    QTest::newRow("consent given at registration") << true;
    QTest::newRow("no consent time in the metadata") << false;
}

// The profile read finds no row, so the sign-in makes one from the metadata: it inserts the
// profile, then its domain links, then calls the consent procedure if the metadata holds a consent
// time.
void SupabaseAccountTest::signInCreatesTheProfileFromTheSignupMetadata()
{
    QFETCH(bool, consented);
    HostedSubject s;
    AuthRecorder recorder(s.repo());
    // The name has blanks around it and the bio is null: the first is expected trimmed in the
    // insert, the second left out of it.
    QJsonObject fields { { "role", "MENTOR" }, { "name", "  Zoë O'Brien " },
        { "domain_ids", QJsonArray { "d1", "d2" } }, { "bio", QJsonValue::Null },
        { "company", "C++ & Söhne" }, { "institution", "UCT" }, { "experience_years", 7 } };
    if (consented) fields.insert("popia_consent_at", "2024-02-28T08:15:00.000Z");
    s.scriptSignIn(HostedSubject::authUser(kUserId, kEmail, signupMetadata(fields)), std::nullopt);
    // The inserted row comes back pending and without a consent time even when the metadata has
    // one, because consent is recorded by the procedure and not by the insert.
    QJsonObject inserted = HostedSubject::profileRow(kUserId, "MENTOR", "pending", "Zoë O'Brien");
    inserted.insert("popia_consent_at", QJsonValue::Null);
    s.standIn().on("POST", "/rest/v1/profiles", StandInReply::json(201, inserted));
    s.standIn().on("POST", "/rest/v1/user_domains", StandInReply::empty(201));
    // The service's time, 1 March at 10:00:01, differs from the one in the metadata, 28 February
    // at 08:15, so the check on the profile shows which of them is kept.
    QJsonObject consentedRow = inserted;
    consentedRow.insert("popia_consent_at", "2024-03-01T10:00:01+00:00");
    s.standIn().on(
        "POST", "/rest/v1/rpc/record_popia_consent", StandInReply::json(200, consentedRow));

    const Profile profile = runTask(s.hosted().signIn(kEmail, kPassword));

    QStringList expected { "POST /auth/v1/token", "GET /rest/v1/profiles", "POST /rest/v1/profiles",
        "POST /rest/v1/user_domains" };
    if (consented) expected << "POST /rest/v1/rpc/record_popia_consent";
    QCOMPARE(s.standIn().requestLines(), expected);
    const auto &requests = s.standIn().requests();
    // The insert names neither a status nor a consent time; what the service fills in comes back
    // with its reply.
    QCOMPARE(requests[2].jsonObject(),
        (QJsonObject { { "id", kUserId }, { "role", "MENTOR" }, { "name", "Zoë O'Brien" },
            { "institution", "UCT" }, { "company", "C++ & Söhne" }, { "experience_years", 7 } }));
    // Both links travel in one request, as an array of rows.
    QCOMPARE(*requests[3].json,
        QJsonValue(QJsonArray { QJsonObject { { "user_id", kUserId }, { "domain_id", "d1" } },
            QJsonObject { { "user_id", kUserId }, { "domain_id", "d2" } } }));
    if (consented) {
        // The procedure gets an empty object: no time is sent along, the service sets its own.
        QCOMPARE(requests[4].jsonObject(), QJsonObject());
        QCOMPARE(
            profile.popiaConsentAt, std::optional<Instant>(Instant::fromUtc(2024, 3, 1, 10, 0, 1)));
    } else {
        QVERIFY(!profile.popiaConsentAt);
    }
    QCOMPARE(profile.role, UserRole::mentor);
    QCOMPARE(profile.email, std::optional<QString>(kEmail));
    // The profile is announced once, after the last step, so listeners do not see it half made.
    QCOMPARE(recorder.seen, (QList<std::optional<Profile>> { profile }));
}

// A null row stands for a profile read that finds nothing; the sign-in then depends on the
// metadata alone.
void SupabaseAccountTest::refusedSignInsCloseTheServiceSession_data()
{
    QTest::addColumn<QJsonObject>("metadata");
    QTest::addColumn<QJsonValue>("row");
    QTest::addColumn<QString>("message");
    QTest::newRow("no profile and no metadata")
        << QJsonObject() << QJsonValue() << kProfileNotFound;
    // Whoever signs up writes the metadata: it cannot make anybody an administrator.
    QTest::newRow("metadata naming the administrator role") << signupMetadata({ { "role", "ADMIN" },
        { "name", "Mallory" }, { "popia_consent_at", "2024-02-28T08:15:00Z" } })
                                                            << QJsonValue() << kProfileNotFound;
    // Suspension keeps mentees and administrators out. Mentors are the exception, as
    // suspendedMentorSignsIn shows.
    QTest::newRow("suspended mentee")
        << QJsonObject()
        << QJsonValue(HostedSubject::profileRow(kUserId, "MENTEE", "suspended", "Lerato"))
        << kSuspended;
    QTest::newRow("suspended administrator")
        << QJsonObject()
        << QJsonValue(HostedSubject::profileRow(kUserId, "ADMIN", "suspended", "Ayesha"))
        << kSuspended;
}

// The password was right, so the service has opened a session by the time the profile turns the
// user away. That session has to be ended at the service and removed from memory and from the
// store, or the next start would find it and restore it.
void SupabaseAccountTest::refusedSignInsCloseTheServiceSession()
{
    QFETCH(QJsonObject, metadata);
    QFETCH(QJsonValue, row);
    QFETCH(QString, message);
    HostedSubject s;
    AuthRecorder recorder(s.repo());
    s.scriptSignIn(HostedSubject::authUser(kUserId, kEmail, metadata),
        row.isObject() ? std::optional<QJsonObject>(row.toObject()) : std::nullopt);
    s.standIn().on("POST", "/auth/v1/logout", StandInReply::empty(204));

    QCOMPARE(failureText(s.hosted().signIn(kEmail, kPassword)),
        QStringLiteral("AuthFailure: ") + message);

    QCOMPARE(s.standIn().requestLines(),
        (QStringList { "POST /auth/v1/token", "GET /rest/v1/profiles", "POST /auth/v1/logout" }));
    // The local scope ends this one session and leaves the user's sessions on other devices alone.
    QCOMPARE(s.standIn().requests()[2].queryValue("scope"), QStringLiteral("local"));
    QVERIFY(!s.fixture().client->auth().session());
    QVERIFY(!s.fixture().store->has(SessionStore::Entry::Session));
    QVERIFY(!s.repo().currentUser());
    // Nobody was announced as signed in, so there is no sign-out to announce either.
    QVERIFY(recorder.seen.isEmpty());
}

void SupabaseAccountTest::suspendedMentorSignsIn()
{
    // A rejected application is a suspended mentor: let in, to read the reason and resubmit.
    HostedSubject s;
    // The session's user takes the persona's id, so that it matches the id in the persona's row.
    const Profile profile = s.signInWith(
        HostedSubject::authUser(HostedSubject::personaId(Persona::rejectedApplicant), kEmail),
        HostedSubject::personaRow(Persona::rejectedApplicant));
    QCOMPARE(profile.status, ProfileStatus::suspended);
    QCOMPARE(profile.rejectionReason,
        std::optional<QString>(QStringLiteral("Please add your work history.")));
    QCOMPARE(s.repo().currentUser(), std::optional<Profile>(profile));
}

// The path tells which of the two sign-in requests fails. In the rows for the profile read the
// token request succeeds, so these show how a failure in the second step is put into words.
void SupabaseAccountTest::signInFailuresAreTranslated_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    const QString unexpected = QStringLiteral(
        "RepositoryException: Tandrel sent something we did not expect. Please try again.");
    const QString unreachable = QStringLiteral(
        "ConnectionFailure: We could not reach Tandrel. Check your connection and try again.");
    QTest::newRow("wrong password")
        << "/auth/v1/token" << 400
        << QByteArray(R"({"code":"invalid_credentials","message":"Invalid login credentials"})")
        << "AuthFailure: Invalid email or password.";
    // This shape has no code field and carries its text in error_description; it still has to be
    // recognised as an unconfirmed address.
    QTest::newRow("older error shape, unconfirmed address")
        << "/auth/v1/token" << 400
        << QByteArray(R"({"error":"invalid_grant","error_description":"Email not confirmed"})")
        << "AuthFailure: Confirm your email address first. Check your inbox for the link.";
    QTest::newRow("rate limit")
        << "/auth/v1/token" << 429
        << QByteArray(R"({"code":"over_request_rate_limit","message":"Too many"})")
        << "AuthFailure: Too many attempts. Please wait a moment and try again.";
    // Status 200 is not enough: without an access token there is no session, and a user object
    // alone does not make one. The text is then the one for a wrong password.
    QTest::newRow("accepted without a session")
        << "/auth/v1/token" << 200
        << QByteArray(R"({"user":{"id":"a1000000-0000-4000-8000-0000000000a1"}})")
        << "AuthFailure: Invalid email or password.";
    QTest::newRow("accepted with a null token")
        << "/auth/v1/token" << 200 << QByteArray(R"({"access_token":null,"user":null})")
        << "AuthFailure: Invalid email or password.";
    QTest::newRow("accepted with an empty object")
        << "/auth/v1/token" << 200 << QByteArray("{}") << "AuthFailure: Invalid email or password.";
    // An HTML page with a 5xx status comes from something in front of the service, so it is
    // reported as a connection problem and not as a refusal.
    QTest::newRow("authentication service down")
        << "/auth/v1/token" << 503 << QByteArray("<html>busy</html>") << unreachable;
    QTest::newRow("gateway page on the profile read")
        << "/rest/v1/profiles" << 504 << QByteArray("<html>timeout</html>") << unreachable;
    // The JSON is valid but the row lacks a role. The sign-in fails instead of assuming one, since
    // the role decides what the user may do.
    QTest::newRow("profile row without a role")
        << "/rest/v1/profiles" << 200
        << QByteArray(
               R"([{"id":"a1000000-0000-4000-8000-0000000000a1","status":"active","name":"X"}])")
        << unexpected;
    // The body breaks off in the middle of an object, so it cannot be parsed although the status
    // is 200.
    QTest::newRow("malformed profile reply")
        << "/rest/v1/profiles" << 200 << QByteArray("[{\"id\":") << unexpected;
    QTest::newRow("expired token on the profile read")
        << "/rest/v1/profiles" << 401
        << QByteArray(R"({"code":"PGRST301","message":"JWT expired","details":null,"hint":null})")
        << "AuthFailure: Your session has expired. Please sign in again.";
}

void SupabaseAccountTest::signInFailuresAreTranslated()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    HostedSubject s;
    AuthRecorder recorder(s.repo());
    s.fixture().renewWheneverAsked();
    // The gateway pages begin with an angle bracket and go out as HTML; the other bodies go out as
    // JSON, the broken one included.
    const QByteArray type = body.startsWith('<') ? "text/html" : "application/json";
    if (path == QStringLiteral("/auth/v1/token")) {
        s.standIn().on("POST", path, StandInReply::raw(status, type, body));
    } else {
        // Scripted before scriptSignIn adds its good profile reply for the same path; the failing
        // one is the one that has to answer the read.
        s.standIn().on("GET", path, StandInReply::raw(status, type, body));
        s.scriptSignIn(HostedSubject::authUser(kUserId, kEmail), menteeRow());
    }

    const QString message = failureText(s.hosted().signIn(kEmail, kPassword));
    QCOMPARE(message, expected);
    // A failure text can be shown on screen, so the password must not turn up in it.
    QVERIFY(!message.contains(kPassword));
    QVERIFY(!s.repo().currentUser());
    // Limited to the token rows: when the profile read is what fails, the session had already been
    // opened.
    if (path == QStringLiteral("/auth/v1/token")) QVERIFY(!s.fixture().client->auth().session());
    QVERIFY(recorder.seen.isEmpty());
}

void SupabaseAccountTest::signUpChecksComeBeforeAnyRequest_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("consent");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("domains");
    QTest::addColumn<QString>("expected");
    const int mentee = int(UserRole::mentee);
    // Consent is missing here as well, so the text shows which of the two checks comes first.
    QTest::newRow("administrator, before the consent check")
        << int(UserRole::admin) << false << "longenough" << 0
        << "AuthFailure: Admin accounts cannot be self-registered.";
    QTest::newRow("no consent") << mentee << false << "longenough" << 0
                                << "AuthFailure: You must accept the privacy notice to register.";
    QTest::newRow("seven characters") << mentee << true << "1234567" << 0
                                      << "AuthFailure: Use a password of at least 8 characters.";
    // The test makes the ids d0, d1, d2, d3, d4 and d4 again. Registration counts the entries and
    // refuses six, while a profile update counts distinct ids and would accept this list.
    QTest::newRow("six domain ids, two of them equal")
        << mentee << true << "longenough" << 6
        << "RuleViolation: A profile can have at most 5 domains.";
}

// Starts from a registration that would pass and changes the fields of the row, so the failure can
// be traced to them. An empty log then shows that the service was not asked.
void SupabaseAccountTest::signUpChecksComeBeforeAnyRequest()
{
    QFETCH(int, role);
    QFETCH(bool, consent);
    QFETCH(QString, password);
    QFETCH(int, domains);
    QFETCH(QString, expected);
    HostedSubject s;
    SignUpInput in = someSignUp();
    in.role = UserRole(role);
    in.popiaConsent = consent;
    in.password = password;
    in.domainIds.clear();
    // Capping the number at 4 gives the repeated id: entries 4 and 5 both become d4.
    for (int i = 0; i < domains; ++i)
        in.domainIds << QStringLiteral("d%1").arg(qMin(i, 4));
    QCOMPARE(failureText(s.hosted().signUp(in)), expected);
    QVERIFY(s.standIn().requests().isEmpty());
}

// The service answers the registration with a session, so the profile can be made at once: the
// row, its domain links and the consent follow in the same call, without a separate sign-in.
void SupabaseAccountTest::signUpSendsTheMetadataAndCreatesTheProfile()
{
    HostedSubject s;
    AuthRecorder recorder(s.repo());
    // An id of its own, given by the service in its reply; the profile row and the result have to
    // take it from there.
    const QString newId = QStringLiteral("a1000000-0000-4000-8000-0000000000b2");
    const QString address = QStringLiteral("new.mentor+1@example.org");
    s.standIn().on("POST", "/auth/v1/signup",
        StandInReply::json(200,
            HostedFixture::sessionJson("new-access", "new-refresh", s.fixture().nowSeconds() + 3600,
                HostedSubject::authUser(newId, address))));
    const QJsonObject inserted
        = HostedSubject::profileRow(newId, "MENTOR", "pending", "Zoë O'Brien");
    s.standIn().on("POST", "/rest/v1/profiles", StandInReply::json(201, inserted));
    s.standIn().on("POST", "/rest/v1/user_domains", StandInReply::empty(201));
    // The procedure answers with the whole row, now with a consent time two seconds later than the
    // one sent in the metadata.
    QJsonObject consented = inserted;
    consented.insert("popia_consent_at", "2024-03-01T10:00:02+00:00");
    s.standIn().on("POST", "/rest/v1/rpc/record_popia_consent", StandInReply::json(200, consented));

    const SignUpInput in = someSignUp();
    const Profile profile = runTask(s.hosted().signUp(in));

    // The order is part of the check: the consent procedure comes last because its answer is the
    // row that the repository keeps.
    QCOMPARE(s.standIn().requestLines(),
        (QStringList { "POST /auth/v1/signup", "POST /rest/v1/profiles",
            "POST /rest/v1/user_domains", "POST /rest/v1/rpc/record_popia_consent" }));
    const QJsonObject signup = s.standIn().requests()[0].jsonObject();
    QCOMPARE(signup.value("email").toString(), address);
    QCOMPARE(signup.value("password").toString(), in.password);
    // The metadata is a copy of the registration that stays with the account, so that the first
    // sign-in can make the profile if no session comes back now. An unset bio travels as null,
    // while an unset institution is left out.
    QCOMPARE(signup.value("data").toObject(),
        signupMetadata({ { "role", "MENTOR" }, { "name", "Zoë O'Brien" },
            { "domain_ids", QJsonArray { in.domainIds[0], in.domainIds[1] } },
            { "popia_consent_at", "2024-03-01T10:00:00.000Z" }, { "bio", QJsonValue::Null },
            { "company", *in.company }, { "experience_years", 3 },
            { "province", "Western Cape" } }));
    // Unlike the metadata, the row has no null bio, no domain ids and no consent time.
    QCOMPARE(s.standIn().requests()[1].jsonObject(),
        (QJsonObject { { "id", newId }, { "role", "MENTOR" }, { "name", "Zoë O'Brien" },
            { "company", *in.company }, { "experience_years", 3 },
            { "province", "Western Cape" } }));
    QCOMPARE(s.standIn().requests()[2].json->toArray().size(), 2);
    // This is the time from the procedure's reply, not the 10:00:00 that was sent with the
    // registration.
    QCOMPARE(
        profile.popiaConsentAt, std::optional<Instant>(Instant::fromUtc(2024, 3, 1, 10, 0, 2)));
    QCOMPARE(profile.email, std::optional<QString>(address));
    QCOMPARE(recorder.seen, (QList<std::optional<Profile>> { profile }));
}

// In both rows the service answers 200 with a user and no session. What tells them apart is the
// identities list, which is empty when the address already has an account.
void SupabaseAccountTest::signUpWithoutASessionWaitsForConfirmation_data()
{
    QTest::addColumn<QJsonArray>("identities");
    QTest::addColumn<QString>("expected");
    QTest::newRow("confirmation needed") << QJsonArray { QJsonObject { { "provider", "email" } } }
                                         << "AuthFailure: Check your email and confirm your "
                                            "address, then sign in to finish setting up.";
    QTest::newRow("address already registered")
        << QJsonArray {} << "AuthFailure: An account with this email already exists.";
}

void SupabaseAccountTest::signUpWithoutASessionWaitsForConfirmation()
{
    QFETCH(QJsonArray, identities);
    QFETCH(QString, expected);
    HostedSubject s;
    QJsonObject user = HostedSubject::authUser(kUserId, kEmail);
    user.insert("identities", identities);
    // The user is the whole reply, with no tokens around it, which is how the service answers when
    // the address has to be confirmed first.
    s.standIn().on("POST", "/auth/v1/signup", StandInReply::json(200, user));
    QCOMPARE(failureText(s.hosted().signUp(someSignUp())), expected);
    // No profile row yet: the first sign-in makes it from the metadata.
    QCOMPARE(s.standIn().requestLines(), QStringList { "POST /auth/v1/signup" });
    QVERIFY(!s.repo().currentUser());
}

void SupabaseAccountTest::sendPasswordResetTrimsTheAddress()
{
    HostedSubject s;
    s.standIn().on("POST", "/auth/v1/recover", StandInReply::json(200, QJsonObject {}));
    runTask(s.hosted().sendPasswordReset(QStringLiteral(" ") + kEmail + QStringLiteral(" ")));
    QCOMPARE(s.standIn().requestLines(), QStringList { "POST /auth/v1/recover" });
    QCOMPARE(s.standIn().requests()[0].jsonObject().value("email").toString(), kEmail);
    // No redirect address: the project's configured site address receives the link.
    QVERIFY(!s.standIn().requests()[0].hasQuery("redirect_to"));
    // The address could travel in the query or in the body, so both places are checked.
    QVERIFY(!s.standIn().requests()[0].jsonObject().contains("redirect_to"));
}

// Nine replies are each given to the sign-in and to the reset mail, 18 rows in all. A 4xx reply
// without a usable message gets a general text that depends on the call. A message or code in the
// service's own JSON decides the text itself, and a page with 429 or 502 counts as the service
// being out of reach.
void SupabaseAccountTest::refusalsOfTheSignInServiceSayWhatTheyMean_data()
{
    QTest::addColumn<bool>("signIn"); // else the reset mail
    QTest::addColumn<StandInReply>("reply");
    QTest::addColumn<QString>("expected");
    const QString refused = QStringLiteral("AuthFailure: Invalid email or password.");
    const QString notDone = QStringLiteral("AuthFailure: That could not be done.");
    const QString unreachable = QStringLiteral(
        "ConnectionFailure: We could not reach Tandrel. Check your connection and try again.");
    const QByteArray blocked
        = "<html><head><title>403 Forbidden</title></head><body><h1>Forbidden</h1></body></html>";
    const QByteArray badRequest = "<html><body><h1>400 Bad Request</h1></body></html>";
    const QByteArray slowDown = "<html><body><h1>429 Too Many Requests</h1></body></html>";
    const QByteArray badGateway = "<html><body><h1>502 Bad Gateway</h1></body></html>";
    for (const bool signIn : { true, false }) {
        const char *call = signIn ? "sign-in" : "reset mail";
        // The same reply has to read differently: "Invalid email or password." would make no sense
        // for a reset mail, where no password was given.
        const QString refusal = signIn ? refused : notDone;
        // The call's name is part of the row's name, so that the two runs of a reply can be told
        // apart in the results.
        QTest::addRow("%s, gateway page on 400", call)
            << signIn << StandInReply::html(400, badRequest) << refusal;
        QTest::addRow("%s, gateway page on 403", call)
            << signIn << StandInReply::html(403, blocked) << refusal;
        // The status is the same as in the service's own rate limit below, but a page is no answer
        // from the sign-in service, so this is reported as a connection problem.
        QTest::addRow("%s, gateway page on 429", call)
            << signIn << StandInReply::html(429, slowDown) << unreachable;
        QTest::addRow("%s, gateway page on 502", call)
            << signIn << StandInReply::html(502, badGateway) << unreachable;
        QTest::addRow("%s, plain text on 400", call)
            << signIn << StandInReply::raw(400, "text/plain", "Bad Request") << refusal;
        QTest::addRow("%s, empty body on 400", call)
            << signIn << StandInReply::empty(400) << refusal;
        // The code is a number here and not the name of an error, and there is no message, so the
        // general text applies.
        QTest::addRow("%s, JSON without a message", call)
            << signIn << StandInReply::json(400, QJsonObject { { "code", 400 } }) << refusal;
        // The code has no text of its own here, so the service's message is passed on as it is.
        QTest::addRow("%s, service's own message", call)
            << signIn
            << StandInReply::json(
                   400, QJsonObject { { "code", "user_banned" }, { "message", "User is banned" } })
            << QStringLiteral("AuthFailure: User is banned");
        QTest::addRow("%s, service's rate limit", call)
            << signIn
            << StandInReply::json(429,
                   QJsonObject { { "code", "over_email_send_rate_limit" },
                       { "message", "email rate limit exceeded" } })
            << QStringLiteral(
                   "AuthFailure: Too many attempts. Please wait a moment and try again.");
    }
}

void SupabaseAccountTest::refusalsOfTheSignInServiceSayWhatTheyMean()
{
    QFETCH(bool, signIn);
    QFETCH(StandInReply, reply);
    QFETCH(QString, expected);
    HostedSubject s;
    AuthRecorder recorder(s.repo());
    const QString path
        = signIn ? QStringLiteral("/auth/v1/token") : QStringLiteral("/auth/v1/recover");
    s.standIn().on("POST", path, reply);

    const QString message = signIn ? failureText(s.hosted().signIn(kEmail, kPassword))
                                   : failureText(s.hosted().sendPasswordReset(kEmail));

    QCOMPARE(message, expected);
    // The log holds one request, so a refusal is not tried again on its own.
    QCOMPARE(s.standIn().requestLines(), QStringList { "POST " + path });
    QVERIFY(!s.repo().currentUser());
    QVERIFY(!s.fixture().client->auth().session());
    QVERIFY(recorder.seen.isEmpty());
}

void SupabaseAccountTest::updatePasswordNeedsARecoverySignIn_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("signed out") << false;
    // An ordinary session must not set a new password without the old one.
    QTest::newRow("ordinary sign-in") << true;
}

// Setting a password without the old one is reserved for a session that came from a reset mail.
// Signed out or signed in the ordinary way, the user gets the same text as for an expired link.
void SupabaseAccountTest::updatePasswordNeedsARecoverySignIn()
{
    QFETCH(bool, signedIn);
    HostedSubject s;
    if (signedIn) s.signInAs(Persona::mentee);
    QVERIFY(!s.repo().hasRecoverySession());
    QCOMPARE(failureText(s.hosted().updatePassword(QStringLiteral("brand new password"))),
        QStringLiteral("AuthFailure: ") + kLinkExpired);
    // The log was empty after the sign-in, so a request here could have come from updatePassword
    // alone.
    QVERIFY(s.standIn().requests().isEmpty());
}

// One reset mail is good for one change. A password of seven characters is refused without a
// request and leaves the recovery open, one of eight is stored and uses it up, and the next
// attempt is answered like an expired link.
void SupabaseAccountTest::updatePasswordUsesUpTheRecovery()
{
    HostedSubject s;
    AuthRecorder recorder(s.repo());
    recoverySignIn(s);
    QVERIFY(s.repo().hasRecoverySession());

    QCOMPARE(failureText(s.hosted().updatePassword(QStringLiteral("1234567"))),
        QStringLiteral("AuthFailure: Use a password of at least 8 characters."));
    QVERIFY(s.standIn().requests().isEmpty());

    s.standIn().on(
        "PUT", "/auth/v1/user", StandInReply::json(200, HostedSubject::authUser(kUserId, kEmail)));
    // The reply to the password change holds the service's user and no profile, so the profile row
    // is read after it.
    s.standIn().on("GET", "/rest/v1/profiles", StandInReply::json(200, QJsonArray { menteeRow() }));
    const Profile profile = runTask(s.hosted().updatePassword(QStringLiteral("12345678")));
    QCOMPARE(
        s.standIn().requestLines(), (QStringList { "PUT /auth/v1/user", "GET /rest/v1/profiles" }));
    QCOMPARE(s.standIn().requests()[0].jsonObject(), (QJsonObject { { "password", "12345678" } }));
    QCOMPARE(profile.id, kUserId);
    // The recorder was there before the recovery sign-in, so this also shows that the sign-in
    // itself announced nobody: the user counts as signed in once the password is changed.
    QCOMPARE(recorder.seen, (QList<std::optional<Profile>> { profile }));

    QVERIFY(!s.repo().hasRecoverySession());
    s.standIn().clearLog();
    QCOMPARE(failureText(s.hosted().updatePassword(QStringLiteral("another password"))),
        QStringLiteral("AuthFailure: ") + kLinkExpired);
    QVERIFY(s.standIn().requests().isEmpty());
}

// The right to set a password without the old one must go with the session it came from. If it
// outlived the sign-out, the next person to sign in would have it too.
void SupabaseAccountTest::signOutEndsTheRecovery()
{
    HostedSubject s;
    recoverySignIn(s);
    s.standIn().on("POST", "/auth/v1/logout", StandInReply::empty(204));
    runTask(s.hosted().signOut());
    QVERIFY(!s.repo().hasRecoverySession());

    // A later ordinary sign-in does not bring the recovery back.
    s.signInAs(Persona::mentee);
    QVERIFY(!s.repo().hasRecoverySession());
}

// The answer is a status code or the word "refused", which stands for a connection that cannot be
// made at all.
void SupabaseAccountTest::signOutClearsTheLocalSessionWhateverTheServiceAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("signed out at the service") << "204";
    QTest::newRow("session already gone") << "404";
    QTest::newRow("service overloaded") << "503";
    QTest::newRow("server failure") << "500";
    QTest::newRow("refused by the service") << "422";
    QTest::newRow("service unreachable") << "refused";
}

// Signing out must work without the service's help. Whatever it answers, the call ends without a
// failure, and the current profile, the client's session and the stored session are gone.
void SupabaseAccountTest::signOutClearsTheLocalSessionWhateverTheServiceAnswers()
{
    QFETCH(QString, answer);
    HostedSubject s;
    s.signInAs(Persona::mentee);
    // Makes sure there is a stored session to remove; without it the check at the end would prove
    // nothing.
    QVERIFY(s.fixture().store->has(SessionStore::Entry::Session));
    // Made after the sign-in, so the sign-out is the one announcement it can hold.
    AuthRecorder recorder(s.repo());
    // The failures with a body are scripted one by one. The rows 204 and 404 reach the last
    // branch, where the text is turned into the status of an empty reply.
    if (answer == QStringLiteral("refused"))
        s.standIn().refuseConnections();
    else if (answer == QStringLiteral("503"))
        s.standIn().on(
            "POST", "/auth/v1/logout", StandInReply::html(503, "<html>Service Unavailable</html>"));
    else if (answer == QStringLiteral("500"))
        s.standIn().on("POST", "/auth/v1/logout",
            StandInReply::json(500,
                QJsonObject { { "code", "unexpected_failure" }, { "msg", "Database error" } }));
    else if (answer == QStringLiteral("422"))
        s.standIn().on("POST", "/auth/v1/logout",
            StandInReply::json(422,
                QJsonObject { { "code", "unexpected_failure" }, { "msg", "Sign-out refused" } }));
    else
        s.standIn().on("POST", "/auth/v1/logout", StandInReply::empty(answer.toInt()));

    QCOMPARE(failureText(s.hosted().signOut()), QStringLiteral("<returned>"));
    QVERIFY(!s.repo().currentUser());
    QVERIFY(!s.fixture().client->auth().session());
    QVERIFY(!s.fixture().store->has(SessionStore::Entry::Session));
    QCOMPARE(recorder.seen, (QList<std::optional<Profile>> { std::nullopt }));
}

// Nobody was signed in, so nothing changes for the listeners and they are not told.
void SupabaseAccountTest::signOutWhileSignedOutAnnouncesNothing()
{
    HostedSubject s;
    AuthRecorder recorder(s.repo());
    // Scripted in case the sign-out asks the service; the test leaves open whether it does.
    s.standIn().on("POST", "/auth/v1/logout", StandInReply::empty(204));
    runTask(s.hosted().signOut());
    QVERIFY(recorder.seen.isEmpty());
}

void SupabaseAccountTest::consentAndResubmissionStoreTheReturnedProfile_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::newRow("consent") << "record_popia_consent";
    QTest::newRow("resubmission") << "resubmit_mentor_application";
}

// Both procedures take no arguments and answer with the whole profile row. That row replaces the
// current profile and is announced, so no second read is needed.
void SupabaseAccountTest::consentAndResubmissionStoreTheReturnedProfile()
{
    QFETCH(QString, procedure);
    HostedSubject s;
    s.signInAs(Persona::rejectedApplicant);
    AuthRecorder recorder(s.repo());
    // The persona starts out suspended with a reason for it. Changing both in the reply makes it
    // visible that the returned row is taken over and the old profile is not kept.
    QJsonObject reply = HostedSubject::personaRow(Persona::rejectedApplicant);
    reply.insert("status", "pending");
    reply.insert("rejection_reason", QJsonValue::Null);
    s.standIn().on(
        "POST", QStringLiteral("/rest/v1/rpc/") + procedure, StandInReply::json(200, reply));

    const Profile profile = runTask(procedure == QStringLiteral("record_popia_consent")
            ? s.hosted().recordPopiaConsent()
            : s.hosted().resubmitMentorApplication());
    QCOMPARE(s.standIn().requestLines(),
        QStringList { QStringLiteral("POST /rest/v1/rpc/") + procedure });
    QCOMPARE(s.standIn().requests()[0].jsonObject(), QJsonObject());
    QCOMPARE(profile.status, ProfileStatus::pending);
    // The address has to be there after the profile was replaced as well.
    QCOMPARE(profile.email,
        std::optional<QString>(HostedSubject::personaEmail(Persona::rejectedApplicant)));
    QCOMPARE(s.repo().currentUser(), std::optional<Profile>(profile));
    QCOMPARE(recorder.seen, (QList<std::optional<Profile>> { profile }));
}

// The service refuses because this mentor is not suspended. The failure must change nothing: the
// current profile stays as it was and nothing is announced.
void SupabaseAccountTest::refusedResubmissionKeepsTheProfile()
{
    HostedSubject s;
    s.signInAs(Persona::mentor);
    const auto before = s.repo().currentUser();
    AuthRecorder recorder(s.repo());
    // P0001 is PostgreSQL's code for an error raised by a procedure itself. The rule's short name
    // comes with it and has to be turned into a sentence for the user.
    s.standIn().on("POST", "/rest/v1/rpc/resubmit_mentor_application",
        StandInReply::json(400,
            QJsonObject { { "code", "P0001" }, { "message", "not_suspended" },
                { "details", QJsonValue::Null }, { "hint", "not_suspended" } }));
    QCOMPARE(failureText(s.hosted().resubmitMentorApplication()),
        QStringLiteral("RuleViolation: Only suspended profiles can do that."));
    QCOMPARE(s.repo().currentUser(), before);
    QVERIFY(recorder.seen.isEmpty());
}

// Without a signed-in profile there is no row to write to, so the update is refused before a
// request goes out.
void SupabaseAccountTest::updateMyProfileNeedsASignedInProfile()
{
    HostedSubject s;
    ProfileUpdate update;
    update.name = QStringLiteral("Somebody");
    QCOMPARE(failureText(s.hosted().updateMyProfile(update)),
        QStringLiteral("AuthFailure: ") + kSignInMessage);
    QVERIFY(s.standIn().requests().isEmpty());
}

// Shows which columns an update sends. The repository takes the row from the reply as its new
// profile and announces it once.
void SupabaseAccountTest::updateMyProfileSendsTheChangedColumns()
{
    HostedSubject s;
    s.signInWith(HostedSubject::authUser(kUserId, kEmail), menteeRow());
    AuthRecorder recorder(s.repo());
    QJsonObject updated = menteeRow(QStringLiteral("Lerato Dlamini-Smith"));
    updated.insert("company", "C++ & Söhne (Pty), \"Ltd\"");
    s.standIn().on("PATCH", "/rest/v1/profiles", StandInReply::json(200, updated));

    ProfileUpdate update;
    update.name = QStringLiteral("  Lerato Dlamini-Smith ");
    update.company = QStringLiteral("C++ & Söhne (Pty), \"Ltd\"");
    // Zero years is a value and not a missing one, so it has to be sent.
    update.experienceYears = 0;
    const Profile profile = runTask(s.hosted().updateMyProfile(update));

    // Interest areas were not given: their links are left alone.
    QCOMPARE(s.standIn().requestLines(), QStringList { "PATCH /rest/v1/profiles" });
    const StandInRequest &patch = s.standIn().requests()[0];
    QCOMPARE(patch.queryValue("id"), QStringLiteral("eq.") + kUserId);
    // This preference makes PostgREST answer the PATCH with the changed row, which saves a second
    // read.
    QVERIFY(patch.header("prefer").contains("return=representation"));
    // The bio was not set and is still sent, as null, so an update without a bio clears it. The
    // LinkedIn address was not set either and is left out, which leaves the stored one alone.
    QCOMPARE(patch.jsonObject(),
        (QJsonObject { { "name", "Lerato Dlamini-Smith" }, { "bio", QJsonValue::Null },
            { "company", *update.company }, { "experience_years", 0 } }));
    QCOMPARE(profile.name, QStringLiteral("Lerato Dlamini-Smith"));
    QCOMPARE(profile.email, std::optional<QString>(kEmail));
    QCOMPARE(recorder.seen, (QList<std::optional<Profile>> { profile }));
    QCOMPARE(s.repo().currentUser(), std::optional<Profile>(profile));
}

// An emptied field has to clear the column, and blanks count as empty. That differs from a field
// that was not given, which must not appear in the request at all.
void SupabaseAccountTest::emptiedLinkedInAddressIsCleared_data()
{
    QTest::addColumn<QJsonValue>("given"); // undefined: not given
    QTest::addColumn<QJsonValue>("sent"); // undefined: not sent
    QTest::newRow("emptied") << QJsonValue("") << QJsonValue(QJsonValue::Null);
    QTest::newRow("blanks only") << QJsonValue("   ") << QJsonValue(QJsonValue::Null);
    QTest::newRow("an address") << QJsonValue("https://www.linkedin.com/in/lerato-d")
                                << QJsonValue("https://www.linkedin.com/in/lerato-d");
    QTest::newRow("not given") << QJsonValue(QJsonValue::Undefined)
                               << QJsonValue(QJsonValue::Undefined);
}

void SupabaseAccountTest::emptiedLinkedInAddressIsCleared()
{
    QFETCH(QJsonValue, given);
    QFETCH(QJsonValue, sent);
    HostedSubject s;
    s.signInWith(HostedSubject::authUser(kUserId, kEmail), menteeRow());
    s.standIn().on("PATCH", "/rest/v1/profiles", StandInReply::json(200, menteeRow()));
    ProfileUpdate update;
    update.name = QStringLiteral("Lerato Dlamini");
    // An undefined value would read as an empty string here, which means "clear it", so for that
    // row the field is left unset.
    if (!given.isUndefined()) update.linkedinUrl = given.toString();
    runTask(s.hosted().updateMyProfile(update));
    const QJsonObject body = s.standIn().requests()[0].jsonObject();
    // Both checks are needed: a key sent as null is present in the body, while value() gives
    // undefined for a key that is missing.
    QCOMPARE(body.contains("linkedin_url"), !sent.isUndefined());
    QCOMPARE(body.value("linkedin_url"), sent);
}

void SupabaseAccountTest::updateMyProfileReplacesOnlyChangedDomainLinks_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<QString>("removed"); // the decoded in.(…) filter, empty: no delete
    QTest::addColumn<QStringList>("added");
    QTest::newRow("empty list removes every link")
        << QStringList { "d1", "d2" } << QStringList {} << "in.(\"d1\",\"d2\")" << QStringList {};
    // Here d2 is in both lists and is left alone, d1 is removed, and d3 is added once although it
    // was given twice.
    QTest::newRow("swap one, repeats ignored")
        << QStringList { "d1", "d2" } << QStringList { "d2", "d3", "d3" } << "in.(\"d1\")"
        << QStringList { "d3" };
    QTest::newRow("nothing changes")
        << QStringList { "d1" } << QStringList { "d1" } << QString() << QStringList {};
    // The limit of five counts distinct ids, so the second d1 does no harm and is not inserted
    // twice.
    QTest::newRow("six ids, five distinct")
        << QStringList {} << QStringList { "d1", "d2", "d3", "d4", "d5", "d1" } << QString()
        << QStringList { "d1", "d2", "d3", "d4", "d5" };
}

// Reads the links that are present and works out the difference: links that are no longer wanted
// go in one DELETE, missing ones come in one POST, and a side with nothing to do makes no request.
void SupabaseAccountTest::updateMyProfileReplacesOnlyChangedDomainLinks()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, wanted);
    QFETCH(QString, removed);
    QFETCH(QStringList, added);
    HostedSubject s;
    s.signInWith(HostedSubject::authUser(kUserId, kEmail), menteeRow());
    s.standIn().on("PATCH", "/rest/v1/profiles", StandInReply::json(200, menteeRow()));
    QJsonArray links;
    for (const QString &id : present)
        links.append(QJsonObject { { "domain_id", id } });
    s.standIn().on("GET", "/rest/v1/user_domains", StandInReply::json(200, links));
    // The replies for DELETE and POST are scripted in every row; the comparison with the expected
    // requests shows whether they were needed.
    s.standIn().on("DELETE", "/rest/v1/user_domains", StandInReply::empty(204));
    s.standIn().on("POST", "/rest/v1/user_domains", StandInReply::empty(201));

    ProfileUpdate update;
    update.name = QStringLiteral("Lerato Dlamini");
    update.domainIds = wanted;
    runTask(s.hosted().updateMyProfile(update));

    QStringList expected { "PATCH /rest/v1/profiles", "GET /rest/v1/user_domains" };
    if (!removed.isEmpty()) expected << "DELETE /rest/v1/user_domains";
    if (!added.isEmpty()) expected << "POST /rest/v1/user_domains";
    QCOMPARE(s.standIn().requestLines(), expected);
    const auto &requests = s.standIn().requests();
    QCOMPARE(requests[1].queryValue("select"), QStringLiteral("domain_id"));
    QCOMPARE(requests[1].queryValue("user_id"), QStringLiteral("eq.") + kUserId);
    // PATCH and GET hold places 0 and 1. The insert comes at place 3 after a delete and at place 2
    // without one, so the position is counted along.
    int next = 2;
    if (!removed.isEmpty()) {
        QCOMPARE(requests[next].queryValue("user_id"), QStringLiteral("eq.") + kUserId);
        QCOMPARE(requests[next].queryValue("domain_id"), removed);
        ++next;
    }
    if (!added.isEmpty()) {
        QJsonArray rows;
        for (const QString &id : added)
            rows.append(QJsonObject { { "user_id", kUserId }, { "domain_id", id } });
        QCOMPARE(*requests[next].json, QJsonValue(rows));
    }
}

// Six distinct ids are one too many. The check comes before the PATCH, so the name is not changed
// by an update that is refused for its domains.
void SupabaseAccountTest::updateMyProfileRefusesMoreThanFiveDistinctDomains()
{
    HostedSubject s;
    s.signInAs(Persona::mentee);
    ProfileUpdate update;
    update.name = QStringLiteral("Lerato Dlamini");
    update.domainIds = QStringList { "d1", "d2", "d3", "d4", "d5", "d6" };
    QCOMPARE(failureText(s.hosted().updateMyProfile(update)),
        QStringLiteral("RuleViolation: A profile can have at most 5 domains."));
    QVERIFY(s.standIn().requests().isEmpty());
}

// The PATCH has already been answered with the new name when reading the links fails. The
// repository takes the new profile over after the links are done, so it keeps the old one and
// announces nothing.
void SupabaseAccountTest::failedDomainReplacementKeepsTheOldProfile()
{
    HostedSubject s;
    const Profile before = s.signInWith(HostedSubject::authUser(kUserId, kEmail), menteeRow());
    AuthRecorder recorder(s.repo());
    s.standIn().on("PATCH", "/rest/v1/profiles",
        StandInReply::json(200, menteeRow(QStringLiteral("New Name"))));
    s.standIn().on(
        "GET", "/rest/v1/user_domains", StandInReply::html(502, "<html>Bad Gateway</html>"));
    ProfileUpdate update;
    update.name = QStringLiteral("New Name");
    update.domainIds = QStringList { "d1" };
    QCOMPARE(failureText(s.hosted().updateMyProfile(update)),
        QStringLiteral(
            "ConnectionFailure: We could not reach Tandrel. Check your connection and try again."));
    // It stops at the failed read: without knowing which links are present there is nothing to
    // compare the wanted ones with.
    QCOMPARE(s.standIn().requestLines(),
        (QStringList { "PATCH /rest/v1/profiles", "GET /rest/v1/user_domains" }));
    QCOMPARE(s.repo().currentUser(), std::optional<Profile>(before));
    QVERIFY(recorder.seen.isEmpty());
}

// The code 23514 tells that some check constraint was broken, but not which. The constraint's name
// stands in the message, and it is what leads to the text about the LinkedIn address.
void SupabaseAccountTest::refusedProfileWriteCarriesTheConstraintText()
{
    HostedSubject s;
    s.signInAs(Persona::mentee);
    s.standIn().on("PATCH", "/rest/v1/profiles",
        StandInReply::json(400,
            QJsonObject { { "code", "23514" },
                { "message",
                    "new row for relation \"profiles\" violates check constraint "
                    "\"chk_profiles_linkedin\"" },
                { "details", "Failing row contains (…)." }, { "hint", QJsonValue::Null } }));
    ProfileUpdate update;
    update.name = QStringLiteral("Lerato Dlamini");
    update.linkedinUrl = QStringLiteral("linkedin.com/in/lerato");
    QCOMPARE(failureText(s.hosted().updateMyProfile(update)),
        QStringLiteral("RuleViolation: The LinkedIn address must start with http:// or https://."));
}

// Two of the six scripted link rows have no domain in them, one with null and one without the key.
// Both are passed over, so four domains come out.
void SupabaseAccountTest::domainsOfSortsByCharacterCode()
{
    HostedSubject s;
    s.standIn().on("GET", "/rest/v1/user_domains",
        StandInReply::json(200,
            QJsonArray {
                QJsonObject {
                    { "domains", QJsonObject { { "id", "d1" }, { "name", "accounting" } } } },
                QJsonObject { { "domains", QJsonValue::Null } },
                QJsonObject { { "domains",
                    QJsonObject { { "id", "d2" }, { "name", "Zoology" },
                        { "created_at", "2024-01-02T03:04:05+00:00" } } } },
                QJsonObject { { "domains", QJsonObject { { "id", "d3" }, { "name", "Ärzte" } } } },
                QJsonObject {},
                QJsonObject { { "domains", QJsonObject { { "id", "d4" }, { "name", "Art" } } } },
            }));
    const QString userId = HostedSubject::personaId(Persona::mentor);
    const QList<Domain> domains = runTask(s.hosted().domainsOf(userId));
    const StandInRequest &request = s.standIn().requests()[0];
    // The domain's columns are embedded in the link row, so one request brings the links and the
    // names together.
    QCOMPARE(request.queryValue("select"), QStringLiteral("domains(id,name,created_at)"));
    QCOMPARE(request.queryValue("user_id"), QStringLiteral("eq.") + userId);
    // In numbers: A is 65, Z is 90, a is 97 and Ä is 196, so "accounting" comes after "Zoology"
    // and "Ärzte" last.
    QStringList names;
    for (const Domain &d : domains)
        names << d.name;
    // Character codes: capitals, then lower case, then letters beyond ASCII (no locale).
    QCOMPARE(names, (QStringList { "Art", "Zoology", "accounting", "Ärzte" }));
    // Zoology is second after sorting, and it is the one row that was given a creation time.
    QCOMPARE(domains[1].createdAt, std::optional<Instant>(Instant::fromUtc(2024, 1, 2, 3, 4, 5)));
}

// The id becomes part of a filter, where a comma or a dot has a meaning of its own. A text that is
// no id gives an empty list without a request and without a failure.
void SupabaseAccountTest::domainsOfIgnoresAnIdThatIsNoId()
{
    HostedSubject s;
    QVERIFY(runTask(s.hosted().domainsOf(QStringLiteral("x,id.neq.0"))).isEmpty());
    QVERIFY(s.standIn().requests().isEmpty());
}

// Having no kept session is the ordinary case on a first start, so the result is empty and not a
// failure.
void SupabaseAccountTest::restoreSessionWithoutAKeptSessionAsksNothing()
{
    HostedSubject s;
    AuthRecorder recorder(s.repo());
    QCOMPARE(runTask(s.hosted().restoreSession()), std::optional<Profile>());
    QVERIFY(s.standIn().requests().isEmpty());
    QVERIFY(recorder.seen.isEmpty());
}

// The client holds a session while the repository has no profile yet. Restoring fills that gap
// with one read, using the id of the session's user, and announces the result like a sign-in.
void SupabaseAccountTest::restoreSessionLoadsTheKeptUsersProfile()
{
    HostedSubject s;
    keepSession(s, HostedSubject::authUser(kUserId, kEmail));
    AuthRecorder recorder(s.repo());
    s.standIn().on("GET", "/rest/v1/profiles", StandInReply::json(200, QJsonArray { menteeRow() }));
    const std::optional<Profile> profile = runTask(s.hosted().restoreSession());
    QVERIFY(profile);
    QCOMPARE(profile->email, std::optional<QString>(kEmail));
    QCOMPARE(s.standIn().requests()[0].queryValue("id"), QStringLiteral("eq.") + kUserId);
    QCOMPARE(s.repo().currentUser(), profile);
    QCOMPARE(recorder.seen, (QList<std::optional<Profile>> { profile }));
}

// The read succeeds with an empty array. The result is then empty instead of a failure, and the
// log shows that no logout is sent, unlike when a sign-in is refused for want of a profile.
void SupabaseAccountTest::restoreSessionWithoutAProfileLeavesNobodySignedIn()
{
    HostedSubject s;
    keepSession(s, HostedSubject::authUser(kUserId, kEmail));
    AuthRecorder recorder(s.repo());
    s.standIn().on("GET", "/rest/v1/profiles", StandInReply::json(200, QJsonArray {}));
    QCOMPARE(runTask(s.hosted().restoreSession()), std::optional<Profile>());
    QCOMPARE(s.standIn().requestLines(), QStringList { "GET /rest/v1/profiles" });
    QVERIFY(!s.repo().currentUser());
    QVERIFY(recorder.seen.isEmpty());
}

// Two calls have the same name. The one on the client's auth brings the session in from the store,
// and the one on the repository reads the profile for it, so the client has to go first.
void SupabaseAccountTest::startUpRestoresTheKeptSessionBeforeTheProfile()
{
    HostedSubject s;
    keepSessionInStore(s, HostedSubject::authUser(kUserId, kEmail), 3600);
    AuthRecorder recorder(s.repo());
    s.standIn().on("GET", "/rest/v1/profiles", StandInReply::json(200, QJsonArray { menteeRow() }));

    // Until the client has read its kept session there is nobody to restore.
    QCOMPARE(runTask(s.hosted().restoreSession()), std::optional<Profile>());
    QVERIFY(s.standIn().requests().isEmpty());

    runTask(s.fixture().client->auth().restoreSession());
    const std::optional<Profile> profile = runTask(s.hosted().restoreSession());
    QVERIFY(profile);
    QCOMPARE(profile->id, kUserId);
    QCOMPARE(profile->email, std::optional<QString>(kEmail));
    QCOMPARE(s.standIn().requestLines(), QStringList { "GET /rest/v1/profiles" });
    // The stored token has an hour left, so it is used as it is; the log above shows no refresh.
    QCOMPARE(
        s.standIn().requests().first().header("authorization"), QByteArray("Bearer kept-access"));
    QCOMPARE(recorder.seen, (QList<std::optional<Profile>> { profile }));
}

// A refused refresh token is of no more use, so the session is given up. While the service is down
// the token may still be good, and the session is kept for another try.
void SupabaseAccountTest::restoreOfAnExpiredKeptSessionFails_data()
{
    QTest::addColumn<StandInReply>("refresh");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("keepsSession");
    QTest::newRow("refresh refused")
        << StandInReply::json(400,
               QJsonObject { { "code", "refresh_token_not_found" },
                   { "message", "Invalid Refresh Token: Refresh Token Not Found" } })
        << QStringLiteral("AuthFailure: Your session has expired. Please sign in again.") << false;
    QTest::newRow("service still down")
        << StandInReply::html(503, "<html><h1>503 Service Temporarily Unavailable</h1></html>")
        << QStringLiteral("ConnectionFailure: We could not reach Tandrel. Check your connection "
                          "and try again.")
        << true;
}

// The kept session ran out a minute ago, so it has to be refreshed first. The client's own restore
// meets a 502, and the repository's restore then tries again with the reply from the row. Either
// way the restore fails, but what is left of the session differs.
void SupabaseAccountTest::restoreOfAnExpiredKeptSessionFails()
{
    QFETCH(StandInReply, refresh);
    QFETCH(QString, failure);
    QFETCH(bool, keepsSession);
    HostedSubject s;
    keepSessionInStore(s, HostedSubject::authUser(kUserId, kEmail), -60);
    // The start is offline: the kept session stays for a later try.
    s.standIn()
        .on("POST", "/auth/v1/token",
            StandInReply::html(502, "<html><h1>502 Bad Gateway</h1></html>"))
        .times(1);
    runTask(s.fixture().client->auth().restoreSession());
    // The client still has its user after the failed refresh, so the later check on it shows the
    // effect of the second reply.
    QVERIFY(s.fixture().client->auth().currentUser());
    // The refresh is tried again once the wait after that failure is over.
    s.fixture().clock.advanceMillis(SupabaseTimings().refreshBackoff.first().count());
    // The 502 above was good for one request, so this reply answers the next refresh.
    s.standIn().on("POST", "/auth/v1/token", refresh);
    // A good profile is scripted so that a read would succeed; its absence from the log then shows
    // that none was tried.
    s.standIn().on("GET", "/rest/v1/profiles", StandInReply::json(200, QJsonArray { menteeRow() }));
    s.standIn().clearLog();
    AuthRecorder recorder(s.repo());

    QCOMPARE(failureText(s.hosted().restoreSession()), failure);
    // The profile is not asked for with a token known to be expired.
    QCOMPARE(s.standIn().requestLines(), QStringList { "POST /auth/v1/token" });
    QVERIFY(!s.repo().currentUser());
    QVERIFY(recorder.seen.isEmpty());
    // This is the client's user, not the repository's profile: the profile is missing in both
    // rows, while the session survives where the service was just out of reach.
    QCOMPARE(bool(s.fixture().client->auth().currentUser()), keepsSession);
}

QTEST_GUILESS_MAIN(SupabaseAccountTest)
#include "tst_supabase_account.moc"
