#include "paired_runs.h"

#include <algorithm>
#include <cstdio>

std::vector<ScheduledRun> roundSchedule(
    size_t targetCount, size_t app, const std::vector<bool> &compared, int round)
{
    std::vector<ScheduledRun> runs;
    const bool appFirst = round % 2 == 0;
    for (size_t t = 0; t < targetCount; ++t) {
        if (t == app) continue;
        if (t >= compared.size() || !compared[t]) {
            runs.push_back({ t, std::nullopt });
            continue;
        }
        runs.push_back({ appFirst ? app : t, t });
        runs.push_back({ appFirst ? t : app, t });
    }
    return runs;
}

std::string PairedRatio::text() const
{
    if (count == 0) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.2fx (%.2f-%.2f)", median, min, max);
    return text;
}

PairedRatio pairedRatio(const std::vector<std::pair<double, double>> &pairs)
{
    std::vector<double> ratios;
    for (const auto &[app, other] : pairs)
        ratios.push_back(app / other);
    if (ratios.empty()) return {};
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    return { n, median, ratios.front(), ratios.back() };
}
