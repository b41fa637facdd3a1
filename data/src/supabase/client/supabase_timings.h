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
    // Realtime: join reply wait, heartbeat period and reconnect back-off steps (the last
    // step repeats).
    std::chrono::milliseconds joinTimeout { 10000 };
    std::chrono::milliseconds heartbeatPeriod { 25000 };
    QList<std::chrono::milliseconds> reconnectBackoff { std::chrono::milliseconds(1000),
        std::chrono::milliseconds(2000), std::chrono::milliseconds(5000),
        std::chrono::milliseconds(10000) };
};
