// Every byte with each of its bits twice, for sprites that are shown at double width.
#pragma once

#include <array>

#include "framework/helpers/types.h"

inline constexpr auto DOUBLED_BITS = [] {
    std::array<u16, 256> table{};
    for (unsigned i = 1; i < table.size(); ++i) table[i] = u16(table[i >> 1] << 2 | (i & 1) * 3);
    return table;
}();
