// One built theme per brightness and window class, kept for the whole run.
#pragma once

#include "theme/app_palette.h"
#include "theme/color_scheme.h"
#include "theme/dims.h"
#include "theme/text_theme.h"

enum class Brightness { light, dark };

struct ThemeData
{
    Brightness brightness = Brightness::light;
    WindowClass windowClass = WindowClass::expanded;
    ColorScheme scheme;
    AppPalette palette;
    Dims dims;
    TextTheme text;
    // Component metrics that change with the window class.
    double buttonPaddingX = 24; // filled, tonal and outlined buttons
    double textButtonPaddingX = 12;
    double chipPaddingX = 4;
    double chipPaddingY = 2;
    double snackBarWidth = 480; // 0: the full width
    double iconButtonSize = 48;
    double navigationBarHeight = 68;
    int tooltipDelay = 400;
};

class AppTheme
{
public:
    // Built on first use and afterwards returned from the cache: at most six themes exist.
    static const ThemeData &build(Brightness brightness, WindowClass windowClass);
    static const ThemeData &light() { return build(Brightness::light, WindowClass::expanded); }
    static const ThemeData &dark() { return build(Brightness::dark, WindowClass::expanded); }

private:
    static ThemeData make(Brightness brightness, WindowClass windowClass);
};
