// A wall-clock time of day (hours and minutes), as availability is written.
#pragma once

#include <QHashFunctions>
#include <QString>
#include <compare>

class LocalTime
{
public:
    constexpr LocalTime() = default;
    constexpr LocalTime(int hour, int minute)
        : m_hour(hour)
        , m_minute(minute)
    {
    }

    // Split at every colon: hour, minute, and any further pieces (seconds) ignored.
    // Throws FormatError without a minute piece or with a piece that is not a decimal integer.
    static LocalTime parse(const QString &text);

    constexpr int hour() const { return m_hour; }
    constexpr int minute() const { return m_minute; }
    constexpr int minutesOfDay() const { return m_hour * 60 + m_minute; }

    QString toDb() const; // 09:30:00
    QString toString() const; // 09:30
    constexpr int compareTo(const LocalTime &other) const
    {
        return minutesOfDay() - other.minutesOfDay();
    }

    constexpr bool operator==(const LocalTime &other) const
    {
        return m_hour == other.m_hour && m_minute == other.m_minute;
    }
    constexpr std::strong_ordering operator<=>(const LocalTime &other) const
    {
        return minutesOfDay() <=> other.minutesOfDay();
    }

private:
    int m_hour = 0;
    int m_minute = 0;
};

inline size_t qHash(const LocalTime &time, size_t seed = 0)
{
    return qHashMulti(seed, time.hour(), time.minute());
}
