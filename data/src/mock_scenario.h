// The demo backend's launch scenarios; launch options read them in every build.
#pragma once

#include "enum_table.h"

enum class MockScenario { normal, empty, error, slow };

template<> struct EnumTable<MockScenario>
{
    static constexpr std::string_view typeName = "MockScenario";
    static constexpr std::array<EnumEntry<MockScenario>, 4> entries { {
        { MockScenario::normal, "normal", "normal" },
        { MockScenario::empty, "empty", "empty" },
        { MockScenario::error, "error", "error" },
        { MockScenario::slow, "slow", "slow" },
    } };
};
