// The line a mentor's card shows under the discovery page's results about the mentor's open
// slots, shared by the page's state and its list of mentors.
#pragma once

#include <QString>

// "No open slots this week", or "<n> open slot(s) this week".
QString openSlotsText(qint64 openSlotsThisWeek);
