// Feeds arbitrary text to the start URI reader, the location reader and the route matching:
// each must read or refuse it, never fail; a matched route's own location matches it again.
#include "core/launch_options.h"
#include "routes/route_table.h"

#include <QString>
#include <QUrl>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const LaunchOptions options = LaunchOptions::fromUri(text);
    if (options.demoRole && options.demoMember) std::abort();
    if (options.recoveryCode && options.recoveryCode->isEmpty()) std::abort();
    (void)isRecoveryPath(QUrl(text, QUrl::TolerantMode));

    const ParsedLocation location = parseLocation(text);
    if (location.path.isEmpty()) std::abort();
    (void)location.location();
    (void)atQueryValue(location.queryValue(QStringLiteral("at")));

    const std::optional<RouteMatch> match = matchRoute(location.path);
    if (!match) return 0;
    if (match->route < 0 || match->route >= routeTable().size()) std::abort();
    const QList<int> chain = routeChain(match->route);
    if (chain.isEmpty() || chain.last() != match->route) std::abort();
    for (const int route : chain) {
        const RouteDef &def = routeTable().at(route);
        (void)pageParams(def, *match, location);
        const QString own = filledPath(def, match->pathParams);
        if (route == match->route) {
            const std::optional<RouteMatch> again = matchRoute(parseLocation(own).path);
            if (!again || again->route != match->route || again->pathParams != match->pathParams)
                std::abort();
        }
    }
    return 0;
}
