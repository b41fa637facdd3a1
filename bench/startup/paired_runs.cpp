/*
 * Orders a round's runs and sums up the ratios measured from its pairs. roundSchedule only decides
 * the order and starts nothing; pairedRatio takes the figures afterwards, and text prints its
 * result.
 */
#include "paired_runs.h"

#include "median.h"

#include <algorithm>
#include <charconv>

std::vector<ScheduledRun> roundSchedule(
    size_t targetCount, size_t app, const std::vector<bool> &compared, int round)
{
    std::vector<ScheduledRun> runs;
    const bool appFirst = round % 2 == 0;
    for (size_t t = 0; t < targetCount; ++t) {
        if (t == app) continue;
        // A flag list shorter than the targets leaves the rest unpaired.
        if (t >= compared.size() || !compared[t]) {
            runs.push_back({ t, std::nullopt });
            continue;
        }
        // With app 0 and only target 2 of three compared, round 0 gives 1, 0, 2 and round 1 gives
        // 1, 2, 0.
        runs.push_back({ appFirst ? app : t, t });
        runs.push_back({ appFirst ? t : app, t });
    }
    return runs;
}

namespace {

// Two decimals with a point whatever the process's locale (printf follows LC_NUMERIC).
std::string twoDecimals(double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return std::string(text, end.ptr);
}

} // namespace

std::string PairedRatio::text() const
{
    if (count == 0) return "-";
    return twoDecimals(median) + "x (" + twoDecimals(min) + '-' + twoDecimals(max) + ')';
}

PairedRatio pairedRatio(const std::vector<std::pair<double, double>> &pairs)
{
    std::vector<double> ratios;
    for (const auto &[app, other] : pairs)
        ratios.push_back(app / other);
    if (ratios.empty()) return {};
    // Sorting puts the range at the ends: ratios 1.5 and 1.0 give min 1.0 and max 1.5.
    std::sort(ratios.begin(), ratios.end());
    return { ratios.size(), median(ratios), ratios.front(), ratios.back() };
}
