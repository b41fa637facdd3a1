// Spacing and sizes of one window class.
#include "theme/dims.h"

// Returns one of three function-local sets, so the reference outlives the call; the numbers are
// matched to the fields of Dims by position alone.
const Dims &Dims::of(WindowClass windowClass)
{
    static const Dims compact { WindowClass::compact, 16, 16, 8, 24, 16, 40, 20, 40, 64 };
    static const Dims medium { WindowClass::medium, 24, 24, 8, 32, 16, 44, 22, 44, 72 };
    static const Dims expanded { WindowClass::expanded, 32, 24, 16, 40, 24, 48, 24, 48, 88 };
    return byWindowClass(windowClass, compact, medium, expanded);
}
