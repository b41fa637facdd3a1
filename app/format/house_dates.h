// The house format for records (session logs, evidence, at-risk lists): English names
// whatever the locale, in South African Standard Time.
#pragma once

#include "instant.h"

#include <QString>

class HouseDate
{
public:
    // Tue, 6 Jan 2026
    static QString date(const Instant &instant);
    // Tue, 6 Jan 2026 00:30
    static QString stamp(const Instant &instant);
    // 09:00 to 10:00
    static QString range(const Instant &start, const Instant &end);
};
