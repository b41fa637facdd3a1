// One built theme per brightness and window class, kept for the whole run.
#include "theme/app_theme.h"

#include <array>
#include <memory>

ThemeData AppTheme::make(Brightness brightness, WindowClass windowClass)
{
    const bool dark = brightness == Brightness::dark;
    const bool compact = windowClass == WindowClass::compact;
    ThemeData t;
    t.brightness = brightness;
    t.windowClass = windowClass;
    t.scheme = ColorScheme::of(dark);
    t.palette = dark ? AppPalette::dark() : AppPalette::light();
    t.dims = Dims::of(windowClass);
    t.text = TextTheme::of(windowClass);
    t.buttonPaddingX = compact ? 16 : 24;
    t.chipPaddingY = compact ? 0 : 2;
    t.snackBarWidth = compact ? 0 : 480;
    return t;
}

const ThemeData &AppTheme::build(Brightness brightness, WindowClass windowClass)
{
    // Built lazily, one slot per pair, never cleared; the UI thread is the only caller.
    static std::array<std::unique_ptr<ThemeData>, 6> cache;
    const std::size_t slot
        = std::size_t(brightness == Brightness::dark ? 3 : 0) + std::size_t(windowClass);
    auto &entry = cache.at(slot);
    if (!entry) entry = std::make_unique<ThemeData>(make(brightness, windowClass));
    return *entry;
}
