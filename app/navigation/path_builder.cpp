/*
 * Finds a page's back location by scanning the route table for its screen name, and passes on
 * fixed paths.
 */
#include "navigation/path_builder.h"

#include "routes/paths.h"

QString PathBuilder::parentOf(const QString &screen, const QVariantMap &params) const
{
    const RouteDef *shown = nullptr;
    for (const RouteDef &route : routeTable()) {
        if (route.screen != screen) continue;
        // MenteeProgressScreen stands in two routes, so it ends here with an empty text.
        if (shown) return {};
        shown = &route;
    }
    return shown ? Paths::parentOf(shown->name, params) : QString();
}

QString PathBuilder::landing() const
{
    return Paths::landing();
}

QString PathBuilder::home() const
{
    return Paths::home();
}

QString PathBuilder::adminOverview() const
{
    return Paths::adminOverview();
}
