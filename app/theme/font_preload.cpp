// Reads the font configuration on a thread of its own: fontconfig is safe to use from any
// thread, and Qt's font database finds the configuration already loaded.
#include "theme/font_preload.h"

#include <fontconfig/fontconfig.h>
#include <thread>

namespace font_preload {
namespace {

struct Reader
{
    std::thread thread;
    // An early exit (before the window was asked for) still waits for the thread.
    ~Reader()
    {
        if (thread.joinable()) thread.join();
    }
};

Reader &reader()
{
    static Reader instance;
    return instance;
}

} // namespace

void begin()
{
    Reader &r = reader();
    if (!r.thread.joinable()) r.thread = std::thread([] { FcInit(); });
}

void wait()
{
    Reader &r = reader();
    if (r.thread.joinable()) r.thread.join();
}

} // namespace font_preload
