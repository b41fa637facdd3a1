// The demo build's backend: the demo backend with the sign-in its start URI asks for.
#include "core/backend_choice.h"

#include "mock/fixture_set.h"
#include "mock/mock_tandrel_repository.h"

#include <QtGlobal>

namespace {

// The demo mentee who has not given consent yet, and the first demo organisation.
const QString kConsentlessMenteeId = QStringLiteral("a1000000-0000-4000-8000-000000000301");
const QString kFirstOrganisationId = QStringLiteral("0a100000-0000-4000-8000-000000000001");

QCoro::Task<> signInAsMember(MockTandrelRepository &demo, DemoMember member)
{
    switch (member) {
    case DemoMember::needsConsent:
        demo.signInAs(kConsentlessMenteeId);
        break;
    case DemoMember::recoveryLink:
        demo.simulateRecoveryLink();
        break;
    case DemoMember::organisationAdmin:
        // An ordinary operation as the administrator, so it waits for the scenario's delay
        // (and fails in the error scenario).
        demo.signInAsDemo(UserRole::admin);
        const OrgAdminInput input { .orgId = kFirstOrganisationId,
            .email = FixtureSet::demoMenteeEmail() };
        auto task = demo.addOrgAdmin(input);
        co_await std::move(task);
        demo.signInAsDemo(UserRole::mentee);
        break;
    }
}

} // namespace

QCoro::Task<StartupRepository> createDemoRepository(LaunchOptions options, BackendSettings settings)
{
    MockOptions mockOptions;
    mockOptions.clock = settings.clock;
    mockOptions.latency = settings.demoLatency;
    // The start-up benchmark measures the application, not the demo's simulated wait.
    bool latencyGiven = false;
    const int latencyMs = qEnvironmentVariableIntValue("TANDREL_DEMO_LATENCY_MS", &latencyGiven);
    if (!mockOptions.latency && latencyGiven && latencyMs >= 0)
        mockOptions.latency = std::chrono::milliseconds(latencyMs);
    auto repository = std::make_unique<MockTandrelRepository>(options.scenario, mockOptions);
    MockTandrelRepository &demo = *repository;

    bool failed = false;
    try {
        if (options.demoRole) demo.signInAsDemo(*options.demoRole);
        if (options.demoMember) co_await signInAsMember(demo, *options.demoMember);
    } catch (const std::exception &error) {
        qWarning("Demo sign-in at start failed: %s", error.what());
        failed = true;
    }
    if (!failed) co_return StartupRepository { std::move(repository), std::nullopt };

    // Start signed out rather than not at all (a half-done start may have signed someone in).
    try {
        co_await demo.signOut();
    } catch (const std::exception &error) {
        qWarning("Demo sign-out after a failed start failed: %s", error.what());
    }
    co_return StartupRepository { std::move(repository), startupFallbackMessage() };
}

QCoro::Task<StartupRepository> createRepository(LaunchOptions options, BackendSettings settings)
{
    co_return co_await createDemoRepository(options, settings);
}
