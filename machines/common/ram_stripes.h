// What dynamic RAM holds at power-on: stripes of 0x00 and of 0xFF, whose width depends on how
// the machine wires its chips.
#pragma once

#include <algorithm>

#include "framework/helpers/types.h"

// The RAM holds at least two stripes. Doubling what is there is quick even for megabytes.
inline void ram_fill_stripes(ByteSpan ram, std::size_t width) {
    std::ranges::fill(ram.first(width), 0x00);
    std::ranges::fill(ram.subspan(width, width), 0xFF);
    for (std::size_t done = 2 * width; done < ram.size(); done *= 2)
        std::copy_n(ram.begin(), std::min(done, ram.size() - done), ram.begin() + done);
}
