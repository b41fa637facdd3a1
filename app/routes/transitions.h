// How a page enters: the fade-through of a tab, the horizontal slide of a detail page, the
// scaled entrance of a task page. The animations themselves live in QML.
#pragma once

#include "enum_table.h"

enum class PageMotion { tab, detail, task };

template<> struct EnumTable<PageMotion>
{
    static constexpr std::string_view typeName = "PageMotion";
    static constexpr std::array<EnumEntry<PageMotion>, 3> entries { {
        { PageMotion::tab, "tab", "tab" },
        { PageMotion::detail, "detail", "detail" },
        { PageMotion::task, "task", "task" },
    } };
};
