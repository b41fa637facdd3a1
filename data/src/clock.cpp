#include "clock.h"

#include <chrono>

namespace {

class SystemClock : public Clock
{
public:
    Instant now() const override
    {
        using namespace std::chrono;
        const auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch());
        return Instant::fromMicros(since.count());
    }
};

} // namespace

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}
