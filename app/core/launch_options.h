// The options a start URI carries: demo sign-in, demo scenario and theme mode.
#pragma once

#include "core/theme_mode.h"
#include "enums.h"
#include "mock_scenario.h"

#include <QString>
#include <QUrl>
#include <optional>

// The special demo sign-ins a start can ask for.
enum class DemoMember {
    needsConsent, // the demo mentee who has not yet given consent
    recoveryLink, // that mentee, as if a password-recovery link had been followed
    organisationAdmin, // the demo mentee after being made admin of the first demo organisation
};

// The stored text of each value is its start-URI value.
template<> struct EnumTable<DemoMember>
{
    static constexpr std::string_view typeName = "DemoMember";
    static constexpr std::array<EnumEntry<DemoMember>, 3> entries { {
        { DemoMember::needsConsent, "needsConsent", "consent" },
        { DemoMember::recoveryLink, "recoveryLink", "reset" },
        { DemoMember::organisationAdmin, "organisationAdmin", "orgadmin" },
    } };
};

// Read once at start. A demo role and a demo member come from the same key, so at most one of
// the two is set. The demo fields only have an effect in demo builds.
struct LaunchOptions
{
    std::optional<UserRole> demoRole;
    std::optional<DemoMember> demoMember;
    MockScenario scenario = MockScenario::normal;
    ThemeMode themeMode = ThemeMode::system;
    // The password-recovery link's one-time code: the `code` key of a start at
    // "/reset-password". The hosted backend exchanges it for the recovery session.
    std::optional<QString> recoveryCode;

    // Reads `demo`, `scenario` and `theme` from the decoded query. Values are compared exactly,
    // case included; a missing key or any other value leaves the default.
    static LaunchOptions fromUri(const QUrl &uri);
    static LaunchOptions fromUri(const QString &uri);

    bool operator==(const LaunchOptions &other) const = default;
};

// Whether a start URI opens the reset-password page, the one place a recovery code is read.
bool isRecoveryPath(const QUrl &uri);
