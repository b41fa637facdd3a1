// The English names of the weekdays and months that every date text uses, so that the
// machine's locale never changes one. A short name is the first three letters (Tue, Sep).
#pragma once

#include <QString>

namespace CalendarNames {

// 1 = Monday … 7 = Sunday, as QDate::dayOfWeek counts.
QString weekday(int dayOfWeek);
QString shortWeekday(int dayOfWeek);
// 1 = January … 12 = December, as QDate::month counts.
QString month(int month);
QString shortMonth(int month);

} // namespace CalendarNames
