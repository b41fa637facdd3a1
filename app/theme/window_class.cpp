// Window classes by width, and the layout arithmetic that follows from the window's width.
#include "theme/window_class.h"

#include <algorithm>
#include <cmath>

// Turns widths into layout decisions with functions that keep no state, so equal arguments give
// equal results and callers may ask in any order.
WindowClass windowClassOf(double width)
{
    if (width < 600) return WindowClass::compact;
    if (width < 1024) return WindowClass::medium;
    return WindowClass::expanded; // NaN fails both comparisons
}

double sidePanelWidth(double contentWidth)
{
    return std::clamp(contentWidth * 0.32, 300.0, 380.0);
}

int cardGridColumns(double availableWidth, double minTileWidth, int maxColumns, double gap)
{
    const int upper = std::max(1, maxColumns);
    // Adding one gap to the width makes n tiles need n whole steps: 1000 wide with tiles of 240
    // and a gap of 16 gives 1016 / 256, so 3 columns.
    const double raw = std::floor((availableWidth + gap) / (minTileWidth + gap));
    if (!std::isfinite(raw) || raw < 1) return 1;
    // Compared while still a double, so a count too large for int is capped before the cast.
    return raw > upper ? upper : int(raw);
}

double cardGridTileWidth(double availableWidth, int columns, double gap)
{
    const int n = std::max(1, columns);
    return std::max(0.0, (availableWidth - (n - 1) * gap) / n);
}

bool paneLayoutTwoColumns(
    bool hasSideItems, WindowClass windowClass, double availableWidth, double pagePadding)
{
    if (!hasSideItems || windowClass != WindowClass::expanded) return false;
    return availableWidth - 2 * pagePadding >= 820; // NaN fails
}
