/*
 * Words a weekly slot count for display, treating anything below 1 as no slots.
 */
#include "screens/mentee/open_slots_text.h"

#include "format/formatters.h"

QString openSlotsText(qint64 openSlotsThisWeek)
{
    if (openSlotsThisWeek < 1) return QStringLiteral("No open slots this week");
    return plural(openSlotsThisWeek, QStringLiteral("open slot")) + QStringLiteral(" this week");
}
