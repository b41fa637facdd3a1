// The record format of SAST dates (session logs, evidence, at-risk lists): English names
// whatever the locale.
#pragma once

#include "instant.h"

#include <QString>

namespace Sast {

// Tue, 6 Jan 2026
QString recordDate(const Instant &instant);
// Tue, 6 Jan 2026 00:30
QString recordStamp(const Instant &instant);
// 09:00 to 10:00
QString recordRange(const Instant &start, const Instant &end);

} // namespace Sast
