// The theme mode the application starts with: follow the system, or always light or dark.
#pragma once

#include "enum_table.h"

enum class ThemeMode { system, light, dark };

template<> struct EnumTable<ThemeMode>
{
    static constexpr std::string_view typeName = "ThemeMode";
    static constexpr std::array<EnumEntry<ThemeMode>, 3> entries { {
        { ThemeMode::system, "system", "system" },
        { ThemeMode::light, "light", "light" },
        { ThemeMode::dark, "dark", "dark" },
    } };
};
