// The hosted client's timing knobs, with production values; tests shorten them.
#pragma once

#include <QList>
#include <chrono>

struct SupabaseTimings
{
    // Every HTTP request fails with a time-out when no complete reply came within this.
    std::chrono::milliseconds requestTimeout { 20000 };
    // How often the kept session is checked, and how close to expiry it is refreshed.
    std::chrono::milliseconds refreshTick { 30000 };
    std::chrono::seconds refreshMargin { 90 };
    // The waits before the next try after a refresh that failed without refusing the session
    // (a rate limit, a server failure, no reply); the last step repeats. A reply's Retry-After
    // takes the place of the step. The waits run on the client's clock.
    QList<std::chrono::milliseconds> refreshBackoff { std::chrono::milliseconds(5000),
        std::chrono::milliseconds(10000), std::chrono::milliseconds(30000),
        std::chrono::milliseconds(60000) };
    // Realtime: join reply wait, heartbeat period and reconnect back-off steps (the last
    // step repeats).
    std::chrono::milliseconds joinTimeout { 10000 };
    std::chrono::milliseconds heartbeatPeriod { 25000 };
    QList<std::chrono::milliseconds> reconnectBackoff { std::chrono::milliseconds(1000),
        std::chrono::milliseconds(2000), std::chrono::milliseconds(5000),
        std::chrono::milliseconds(10000) };
};
