// The contract's common behaviour, checked against the demo backend.
#include "mock/mock_tandrel_repository.h"
#include "support/contract_conformance.h"

#include <QCoreApplication>
#include <QTest>

namespace {

// Lets the shared contract checks drive the demo backend: each Persona becomes a fixture user, and
// the ids the checks ask for point at fixed demo records. Signing in as the suspended mentor edits
// this subject's own data, so the change lasts as long as the subject does.
class MockSubject : public ConformanceSubject
{
public:
    MockSubject()
        : m_clock(Instant::fromUtc(2026, 3, 10, 8))
        , m_repo(MockScenario::normal, MockOptions { &m_clock, std::chrono::milliseconds(0) })
    {
    }

    TandrelRepository &repo() override { return m_repo; }

    void signInAs(Persona persona) override
    {
        switch (persona) {
        case Persona::mentee:
            m_repo.signInAs(FixtureSet::demoMenteeId());
            break;
        case Persona::mentor:
            m_repo.signInAs(FixtureSet::demoMentorId());
            break;
        case Persona::admin:
            m_repo.signInAs(FixtureSet::demoAdminId());
            break;
        case Persona::rejectedApplicant:
            m_repo.signInAs(QStringLiteral("a2000000-0000-4000-8000-000000000201"));
            break;
        case Persona::suspendedMentor: {
            // A mentor suspended by an administrator: suspended, no rejection reason.
            const QString id = m_repo.data().mentorIds().value(3);
            // The status changes before signInAs, so the account is already suspended when it
            // signs in. value(3) is the fourth mentor id; a shorter list would give an empty
            // string and no profile would be changed.
            for (Profile &p : m_repo.data().profiles)
                if (p.id == id) p.status = ProfileStatus::suspended;
            m_repo.signInAs(id);
            break;
        }
        }
    }

    QString confirmedSessionId() override
    {
        // Session 1: the demo mentee and the demo mentor, confirmed, starting in minutes.
        return QStringLiteral("c0000000-0000-4000-8000-000000000001");
    }
    QString cohortId() override { return QStringLiteral("0a200000-0000-4000-8000-000000000001"); }
    QString organisationId() override { return FixtureSet::demoOrganisationId(); }
    // Runs the Qt events already pending, so work queued on the event loop is done before a check
    // looks at its effects.
    void settle() override { QCoreApplication::processEvents(); }

private:
    // Must stay declared before m_repo, which is given its address: members are built in this
    // order and destroyed in reverse.
    FixedClock m_clock;
    MockTandrelRepository m_repo;
};

// Passes a factory rather than a finished subject, so every call of it yields a new clock and
// repository with unchanged fixtures.
ContractConformance suite()
{
    return ContractConformance([] { return std::make_unique<MockSubject>(); });
}

} // namespace

class MockConformanceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every operation of the contract, in the contract's order: a new operation whose call the
    // suite lacks fails here.
    void contractNamesEveryOperation()
    {
        QStringList operations;
// Only the operation's name is used: #name turns it into text and the other three arguments are
// dropped.
#define TANDREL_OPERATION_LISTED(result, name, parameters, arguments)                              \
    operations.append(QStringLiteral(#name));
        TANDREL_REPOSITORY_OPERATIONS(TANDREL_OPERATION_LISTED)
#undef TANDREL_OPERATION_LISTED
        QStringList calls;
        for (const ContractCall &call : ContractConformance::allCalls())
            calls.append(call.name);
        // Comparing whole lists makes a missing, extra or reordered call fail.
        QCOMPARE(calls, operations);
    }
    void signedOutCallersNeedToSignIn()
    {
        // The check returns its findings as text, so an empty list is a pass. The tests below
        // follow the same pattern.
        QCOMPARE(suite().signedOutCallersNeedToSignIn(), QStringList());
    }
    void discoveryAnswersSignedOutCallers()
    {
        QCOMPARE(suite().discoveryAnswersSignedOutCallers(), QStringList());
    }
    void suspendedAccountsAreRefused()
    {
        QCOMPARE(suite().suspendedAccountsAreRefused(), QStringList());
    }
    void rejectedApplicantKeepsItsExceptions()
    {
        QCOMPARE(suite().rejectedApplicantKeepsItsExceptions(), QStringList());
    }
    void suspensionIsCheckedBeforeRole()
    {
        QCOMPARE(suite().suspensionIsCheckedBeforeRole(), QStringList());
    }
    void roleRefusalsCarryTheirTexts()
    {
        QCOMPARE(suite().roleRefusalsCarryTheirTexts(), QStringList());
    }
    void deniedDiffersFromForbidden()
    {
        QCOMPARE(suite().deniedDiffersFromForbidden(), QStringList());
    }
    void authChangesAnnounceOwnProfileChanges()
    {
        QCOMPARE(suite().authChangesAnnounceOwnProfileChanges(), QStringList());
    }
    void unreadStreamStopsOnCancel()
    {
        QCOMPARE(suite().unreadStreamStopsOnCancel(), QStringList());
    }
    void messageStreamStopsOnCancel()
    {
        QCOMPARE(suite().messageStreamStopsOnCancel(), QStringList());
    }
};

QTEST_GUILESS_MAIN(MockConformanceTest)
#include "tst_mock_conformance.moc"
