// Small texts the homes and the analytics screens share: the greeting, hours, rates and
// "how long ago" with a fallback.
#pragma once

#include "clock.h"
#include "instant.h"

#include <QString>
#include <optional>

// "Good morning, <name>" before 12:00 SAST, "Good afternoon, <name>" before 17:00,
// else "Good evening, <name>"; the machine's zone plays no part.
QString greeting(const QString &firstName, const Clock &clock = Clock::system());

// Minutes as hours: whole hours without decimals (120 gives "2"), anything else with one
// decimal, halves rounded away from zero (3 minutes, 0.05 h, gives "0.1").
QString hoursText(qint64 minutes);

// "None yet" without a rate, else the whole percent and "%".
QString rateText(const std::optional<qint64> &percent);

// A mentor's rating as its badge shows it: the average with one decimal ("4.3", halves
// rounded up), or empty while there is no average or no review (a "New" mentor).
QString ratingAverageText(const std::optional<double> &average, qint64 count);
// What a screen reader says of that badge.
QString ratingDescription(const std::optional<double> &average, qint64 count);

// The fallback without an instant, else Sast::ago of it.
QString agoText(const std::optional<Instant> &instant, const QString &fallback,
    const Clock &clock = Clock::system());
