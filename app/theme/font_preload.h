// Reads the machine's font configuration on a thread of its own while the process starts, so
// the first text the window lays out does not wait for it.
#pragma once

namespace font_preload {

// Starts the reading; call once, first thing in main().
void begin();
// Waits until the reading has finished (at once when it was never begun). Call before anything
// may use a font, so that the configuration is read once, not twice.
void wait();

} // namespace font_preload
