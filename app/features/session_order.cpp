/*
 * Sorts session views in place by one time worked out per view.
 */
#include "features/session_order.h"

#include <algorithm>

namespace {

Instant sortTimeOf(const SessionView &view, const Instant &now)
{
    if (view.session.scheduledAt) return *view.session.scheduledAt;
    if (view.session.createdAt) return *view.session.createdAt;
    return now;
}

} // namespace

void sortByTime(QList<SessionView> &views, const Instant &now)
{
    // The same now serves every comparison, so views without a time are equal and keep their
    // order.
    std::stable_sort(
        views.begin(), views.end(), [&now](const SessionView &a, const SessionView &b) {
            return sortTimeOf(a, now) < sortTimeOf(b, now);
        });
}
