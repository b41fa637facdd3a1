/*
 * Builds the short texts the screens show for greetings, hours, rates, ages and ratings. Most turn
 * a missing value into a wording or fallback of their own, so callers can pass optionals straight
 * through. ratingDescription() builds on ratingAverageText(), so badge and spoken text agree on
 * when a mentor has no rating.
 */
#include "format/display_texts.h"

#include "format/formatters.h"

#include <cmath>

QString greeting(const QString &firstName, const Clock &clock)
{
    const int hour = Sast::wallOf(clock.now()).time.hour();
    const char *phrase = hour < 12 ? "Good morning" : hour < 17 ? "Good afternoon" : "Good evening";
    return QLatin1String(phrase) + QLatin1String(", ") + firstName;
}

QString hoursText(qint64 minutes)
{
    if (minutes % 60 == 0) return QString::number(minutes / 60);
    // Tenths of an hour in whole numbers: a float division would round 9 minutes (0.15 h,
    // stored as 0.1499…) down while rounding 3 minutes (0.05 h, stored as 0.0500…) up.
    const qint64 magnitude = minutes < 0 ? -minutes : minutes;
    // Six minutes make a tenth, and adding 3 first rounds halves up: 9 minutes give 12 / 6 = 2,
    // shown as "0.2". 59 minutes give 10 tenths, shown as "1.0".
    const qint64 tenths = (magnitude + 3) / 6;
    const QString text
        = QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10);
    return minutes < 0 ? QLatin1Char('-') + text : text;
}

QString rateText(const std::optional<qint64> &percent)
{
    if (!percent) return QStringLiteral("None yet");
    return QString::number(*percent) + QLatin1Char('%');
}

QString agoText(const std::optional<Instant> &instant, const QString &fallback, const Clock &clock)
{
    if (!instant) return fallback;
    return Sast::ago(*instant, clock);
}

QString ratingAverageText(const std::optional<double> &average, qint64 count)
{
    // A non-finite average is dropped here, as it would otherwise print as "nan" or "inf".
    if (!average || !std::isfinite(*average) || count == 0) return {};
    return QString::number(*average, 'f', 1);
}

QString ratingDescription(const std::optional<double> &average, qint64 count)
{
    const QString text = ratingAverageText(average, count);
    if (text.isEmpty()) return QStringLiteral("New mentor, no ratings yet");
    return QStringLiteral("Rated ") + text + QStringLiteral(" out of 5 from ")
        + (count == 1 ? QStringLiteral("1 review")
                      : QString::number(count) + QStringLiteral(" reviews"));
}
