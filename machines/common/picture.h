// What the machines' rasters and sprite painters have in common.
#pragma once

#include <array>

#include "framework/helpers/types.h"

// The value of video_hi_x_res for a line whose pixels do not come in pairs.
inline constexpr u8 VIDEO_UNPAIRED = 2;

// Every byte with each of its bits twice, for sprites that are shown at double width.
inline constexpr u16 DOUBLED_BIT_PAIR = 0x03;
inline constexpr auto DOUBLED_BITS = [] {
    std::array<u16, 256> table{};
    for (unsigned i = 1; i < table.size(); ++i)
        table[i] = u16(table[i >> 1] << 2 | (i & 1) * DOUBLED_BIT_PAIR);
    return table;
}();
