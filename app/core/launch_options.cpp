/*
 * Turns a start URI into LaunchOptions by looking up one query key at a time. Every field starts
 * at its default and is overwritten only by a value that matches, so an unknown or missing key
 * never fails the start. The path is looked at for the recovery code alone, through
 * isRecoveryPath.
 */
#include "core/launch_options.h"

#include "routes/paths.h"

#include <QUrlQuery>

namespace {

// The exact value of a key, or none when the key is missing.
std::optional<QString> queryValue(const QUrlQuery &query, const QString &key)
{
    // Separates a missing key from one present with an empty value, which queryItemValue alone
    // would both return as empty text.
    if (!query.hasQueryItem(key)) return std::nullopt;
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

std::optional<UserRole> demoRoleOf(const std::optional<QString> &value)
{
    if (value == QStringLiteral("mentee")) return UserRole::mentee;
    if (value == QStringLiteral("mentor")) return UserRole::mentor;
    if (value == QStringLiteral("admin")) return UserRole::admin;
    return std::nullopt;
}

} // namespace

bool isRecoveryPath(const QUrl &uri)
{
    QString path = uri.path(QUrl::FullyDecoded);
    // A URI such as "scheme:reset-password" has a path without the leading slash; adding it lets
    // both spellings match.
    if (!path.startsWith(u'/')) path.prepend(u'/');
    return path == Paths::resetPassword();
}

LaunchOptions LaunchOptions::fromUri(const QUrl &uri)
{
    const QUrlQuery query(uri);
    LaunchOptions options;

    const auto demo = queryValue(query, QStringLiteral("demo"));
    // The one value is tried as a role and as a member: "mentor" sets only demoRole, "consent"
    // only demoMember.
    options.demoRole = demoRoleOf(demo);
    if (demo) options.demoMember = tryParseEnum<DemoMember>(*demo);

    // "normal" is no launch value: only the three others change the scenario.
    const auto scenario = queryValue(query, QStringLiteral("scenario"));
    // A missing key is an empty optional, which equals no text, so these comparisons need no check
    // first.
    if (scenario == QStringLiteral("empty")) options.scenario = MockScenario::empty;
    if (scenario == QStringLiteral("error")) options.scenario = MockScenario::error;
    if (scenario == QStringLiteral("slow")) options.scenario = MockScenario::slow;

    const auto theme = queryValue(query, QStringLiteral("theme"));
    if (theme == QStringLiteral("light")) options.themeMode = ThemeMode::light;
    if (theme == QStringLiteral("dark")) options.themeMode = ThemeMode::dark;

    if (isRecoveryPath(uri)) {
        const auto code = queryValue(query, QStringLiteral("code"));
        // "/reset-password?code=" leaves recoveryCode unset, so a set code is never empty.
        if (code && !code->isEmpty()) options.recoveryCode = *code;
    }
    return options;
}

LaunchOptions LaunchOptions::fromUri(const QString &uri)
{
    return fromUri(QUrl(uri, QUrl::TolerantMode));
}
