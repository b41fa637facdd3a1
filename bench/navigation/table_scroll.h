// The administration tables over the 100x data set scrolled by a mouse wheel, against their
// floor: the same window holding the rows it showed as flat items in a plain Flickable, moved
// by the same wheel. Each platform runs in a process of its own, so one run sets offscreen
// and xcb side by side.
#pragma once

#include <QStringList>

namespace table_scroll {

// The driver: runs the measuring process once per platform and run, alternating, and prints
// the figures with their goals and the machine's load. 0 when every frame showed its rows.
int run(const QStringList &args);

// The measuring process (`--table-run`), on the platform it was started on: prints one
// `result` line per table and kind (the table, its floor).
int measure(const QStringList &args);

} // namespace table_scroll
