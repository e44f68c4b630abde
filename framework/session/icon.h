// A program's icon, drawn in its source as rows of characters with a small palette.
#pragma once

#include <array>
#include <initializer_list>
#include <string_view>

#include "framework/helpers/types.h"

// Pixels of 16 bits, 0xARGB.
inline constexpr int ICON_SIZE = 32;
using Icon = std::array<u16, ICON_SIZE * ICON_SIZE>;

// Every program defines its own, for the window and the about box.
extern const Icon session_icon32xx16;

struct IconInk {
    char character;
    u16 colour; // 0xRGB
};

// Characters without an ink are transparent. An icon drawn with 16 rows of 16 is doubled in size.
consteval Icon icon_draw(std::initializer_list<IconInk> inks, std::initializer_list<std::string_view> rows) {
    constexpr u16 OPAQUE = 0xF000;
    const int scale = ICON_SIZE / int(rows.size());
    Icon icon{};
    for (int y = 0; y < ICON_SIZE; ++y)
        for (int x = 0; x < ICON_SIZE; ++x)
            for (const IconInk ink : inks)
                if (rows.begin()[y / scale].at(x / scale) == ink.character)
                    icon[y * ICON_SIZE + x] = OPAQUE | ink.colour;
    return icon;
}
