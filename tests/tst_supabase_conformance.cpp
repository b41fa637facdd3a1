// The contract's common behaviour, checked against the hosted repository over the HTTP
// stand-in where the client itself enforces it: refusals made before any request, the role
// refusals the client makes, and the announcements on authChanges. Rules the backend enforces
// (suspension, row access, most role checks) are the backend's and are not re-checked here.
#include "support/failure_text.h"
#include "support/hosted_conformance_subject.h"

#include <QTest>

namespace {

const QString kSignIn = QStringLiteral("You need to sign in.");

const ContractCall &callNamed(const QString &name)
{
    static const QList<ContractCall> calls = ContractConformance::allCalls();
    for (const ContractCall &call : calls)
        if (call.name == name) return call;
    qFatal("no contract call named %s", qPrintable(name));
}

ContractConformance suite(std::function<void(HostedSubject &)> prepare = {})
{
    return ContractConformance([prepare] {
        auto subject = std::make_unique<HostedSubject>();
        subject->answerEmptyReads();
        if (prepare) prepare(*subject);
        return subject;
    });
}

} // namespace

Q_DECLARE_METATYPE(Persona)

class SupabaseConformanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signedOutRefusalsComeBeforeAnyRequest_data();
    void signedOutRefusalsComeBeforeAnyRequest();
    void roleRefusalsTheClientMakes_data();
    void roleRefusalsTheClientMakes();
    void discoveryAnswersSignedOutCallers();
    void authChangesAnnounceOwnProfileChanges();

    // The suite's other checks are not run here, for they cannot fail in the client: the
    // backend refuses signed-out calls to its procedures, enforces suspension (and so its
    // order before the role checks), what a rejected applicant may do and most role refusals
    // with their texts (the client's own are checked above), and tells permission from role
    // refusals of organisations. The realtime streams are checked against the realtime
    // stand-in in the chat tests.
};

void SupabaseConformanceTest::signedOutRefusalsComeBeforeAnyRequest_data()
{
    QTest::addColumn<QString>("call");
    // The operations that need the own profile or the session's user id before they send.
    for (const char *name : { "updateMyProfile", "myAvailability", "addRecurringSlot",
             "removeRecurringSlot", "myOverrides", "removeOverride", "requestSession",
             "submitFeedback", "myMenteeAnalytics", "sendMessage", "myNotifications",
             "markAllNotificationsRead", "adminStats", "platformEngagement", "adminPendingMentors",
             "adminListUsers", "adminGetUser", "adminListSessions", "adminSessionChat",
             "adminAddDomain", "myCohorts", "createOrganisation", "createCohort" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void SupabaseConformanceTest::signedOutRefusalsComeBeforeAnyRequest()
{
    QFETCH(QString, call);
    HostedSubject subject;
    const Outcome outcome = outcomeOf(callNamed(call).invoke(subject.repo(), subject));
    QCOMPARE(outcome.kind, QStringLiteral("AuthFailure"));
    QCOMPARE(outcome.message, kSignIn);
    QCOMPARE(subject.standIn().requests().size(), 0);
}

void SupabaseConformanceTest::roleRefusalsTheClientMakes_data()
{
    QTest::addColumn<Persona>("persona");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");
    QTest::newRow("mentor requesting a session") << Persona::mentor << "requestSession"
                                                 << "Only mentees can request sessions.";
    QTest::newRow("mentee reading mentor analytics") << Persona::mentee << "myMenteeAnalytics"
                                                     << "Only mentors can see their own analytics.";
    QTest::newRow("mentor reading platform statistics") << Persona::mentor << "adminStats"
                                                        << "Only administrators can do this.";
    QTest::newRow("mentor reading engagement") << Persona::mentor << "platformEngagement"
                                               << "Only administrators can do this.";
    QTest::newRow("mentee listing users") << Persona::mentee << "adminListUsers"
                                          << "Only administrators can do this.";
    QTest::newRow("mentee adding a weekly slot") << Persona::mentee << "addRecurringSlot"
                                                 << "Only mentors can change their availability.";
}

void SupabaseConformanceTest::roleRefusalsTheClientMakes()
{
    QFETCH(Persona, persona);
    QFETCH(QString, call);
    QFETCH(QString, message);
    HostedSubject subject;
    subject.signInAs(persona);
    const Outcome outcome = outcomeOf(callNamed(call).invoke(subject.repo(), subject));
    QCOMPARE(outcome.kind, QStringLiteral("RuleViolation"));
    QCOMPARE(outcome.message, message);
    QCOMPARE(subject.standIn().requests().size(), 0);
}

void SupabaseConformanceTest::discoveryAnswersSignedOutCallers()
{
    QCOMPARE(suite().discoveryAnswersSignedOutCallers(), QStringList());
}

void SupabaseConformanceTest::authChangesAnnounceOwnProfileChanges()
{
    // The stand-in answers the profile update with the renamed row, as the backend would.
    const auto renamed = [](HostedSubject &subject) {
        subject.standIn().on("PATCH", QStringLiteral("/rest/v1/profiles"),
            StandInReply::json(200,
                HostedSubject::profileRow(HostedSubject::personaId(Persona::mentee), "MENTEE",
                    "active", "Renamed Mentee")));
    };
    QCOMPARE(suite(renamed).authChangesAnnounceOwnProfileChanges(), QStringList());
}

QTEST_GUILESS_MAIN(SupabaseConformanceTest)
#include "tst_supabase_conformance.moc"
