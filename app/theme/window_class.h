// Window classes by width, and the layout arithmetic that follows from the window's width.
#pragma once

#include "enum_table.h"

enum class WindowClass { compact, medium, expanded };

template<> struct EnumTable<WindowClass>
{
    static constexpr std::string_view typeName = "WindowClass";
    static constexpr std::array<EnumEntry<WindowClass>, 3> entries { {
        { WindowClass::compact, "compact", "compact" },
        { WindowClass::medium, "medium", "medium" },
        { WindowClass::expanded, "expanded", "expanded" },
    } };
};

// The one of three values that belongs to the window class.
template<typename T>
const T &byWindowClass(
    WindowClass windowClass, const T &compact, const T &medium, const T &expanded)
{
    switch (windowClass) {
    case WindowClass::compact:
        return compact;
    case WindowClass::medium:
        return medium;
    case WindowClass::expanded:
        return expanded;
    }
    return medium;
}

// Below 600 compact, below 1024 medium, otherwise expanded; a width that cannot be compared
// (NaN) counts as expanded.
WindowClass windowClassOf(double width);

// 32 % of a content width, kept within 300..380 logical pixels.
double sidePanelWidth(double contentWidth);

// How many columns a card grid shows: floor((width + gap) / (minTile + gap)) within
// 1..maxColumns. A width that is not a number gives one column.
int cardGridColumns(double availableWidth, double minTileWidth, int maxColumns, double gap);

// The width each tile of a grid row gets.
double cardGridTileWidth(double availableWidth, int columns, double gap);

// Whether a pane layout shows its side items in a column of their own: only on expanded
// windows whose content (available width less both page paddings) is at least 820 wide.
bool paneLayoutTwoColumns(
    bool hasSideItems, WindowClass windowClass, double availableWidth, double pagePadding);
