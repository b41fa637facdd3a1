// The median of a list of measurements, as every benchmark here reports it.
#pragma once

#include <algorithm>

// The middle value, the mean of the two middle ones for an even count; 0 for no values.
template<typename Values> double median(Values values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
