// The start-up benchmark's pairing: the order of a round's runs, each comparison back to back
// with a run of the application, and the ratios of those pairs that the goals are judged on.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One run of a round: which target, and for a run of a pair, the comparison the pair is for.
struct ScheduledRun
{
    size_t target = 0;
    std::optional<size_t> pairFor;
    bool operator==(const ScheduledRun &) const = default;
};

// A round over `targetCount` targets, of which `app` is the application and `compared` (one
// flag a target) the ones paired with it: the others once each, in their order, and each
// compared one back to back with its own run of the application, the application first in
// even rounds and second in odd ones, so that neither the machine's drift nor the order
// favours either. The two runs of a pair are next to each other.
std::vector<ScheduledRun> roundSchedule(
    size_t targetCount, size_t app, const std::vector<bool> &compared, int round);

// The application's figure over the comparison's, pair by pair: their median and range.
struct PairedRatio
{
    size_t count = 0;
    double median = 0;
    double min = 0;
    double max = 0;

    // Met only when every pair's ratio is at most `goal`; never without a pair.
    bool within(double goal) const { return count > 0 && max <= goal; }
    // "1.23x (1.10-1.40)", or "-" without a pair.
    std::string text() const;
};

// `pairs`: the application's figure, then the comparison's, for each pair.
PairedRatio pairedRatio(const std::vector<std::pair<double, double>> &pairs);
