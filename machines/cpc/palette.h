// The colours: the Gate Array's 27, the Plus's 4096, and what each pen stands for in the frame.
// palette.cpp also defines the session_palette hook.
#pragma once

#include <array>

#include "framework/helpers/types.h"

// The Gate Array's 32 colour numbers, five of them repeats. Each is three digits: the level of red,
// green and blue, from off to full.
inline constexpr int GATE_COLOURS = 32, GATE_BLACK = 20;
inline constexpr int GATE_RED_SHIFT = 8, GATE_GREEN_SHIFT = 4, GATE_LEVEL_MASK = 3;
inline constexpr std::array<u16, GATE_COLOURS> GATE_COLOUR_LEVELS{
    0x111, 0x111, 0x021, 0x221, 0x001, 0x201, 0x011, 0x211, 0x201, 0x221, 0x220,
    0x222, 0x200, 0x202, 0x210, 0x212, 0x001, 0x021, 0x020, 0x022, 0x000, 0x002,
    0x010, 0x012, 0x101, 0x121, 0x120, 0x122, 0x100, 0x102, 0x110, 0x112};

// The same as the Plus makes them: four bits each of green, red and blue.
inline constexpr int PLUS_GREEN_SHIFT = 8, PLUS_RED_SHIFT = 4, PLUS_LEVEL_MASK = 0x0F;
inline constexpr auto video_asic_table = [] {
    constexpr int NIBBLES[] = {0, 6, 15};
    std::array<u16, GATE_COLOURS> table{};
    for (int i = 0; i < GATE_COLOURS; ++i) {
        const int levels = GATE_COLOUR_LEVELS[i];
        table[i] =
            u16(NIBBLES[levels >> GATE_GREEN_SHIFT & GATE_LEVEL_MASK] << PLUS_GREEN_SHIFT |
                NIBBLES[levels >> GATE_RED_SHIFT] << PLUS_RED_SHIFT | NIBBLES[levels & GATE_LEVEL_MASK]);
    }
    return table;
}();

// And as the palette variant shows them.
inline std::array<Pixel, GATE_COLOURS> video_xlat;

// ---- Pens

// Each pen's colour number; the last is the border's.
inline constexpr int GATE_PENS = 16, GATE_BORDER = GATE_PENS;
inline std::array<u8, GATE_PENS + 1> gate_table;
inline u8 gate_index = 0; // the selected pen, GATE_BORDER at most

inline void gate_table_select(u8 value) {
    gate_index = value & GATE_BORDER ? GATE_BORDER : value % GATE_PENS;
}
void gate_table_send(u8 value);

// The pens' and the border's colours in the frame, and then those of the sprites' pens 1 to 15.
inline constexpr int CLUT_ENTRIES = 32, CLUT_SPRITES = GATE_BORDER;
inline std::array<Pixel, CLUT_ENTRIES> video_clut;

// The latest change of colour, which reaches its entry in the middle of the next microsecond.
inline int video_clut_index = 0;
inline Pixel video_clut_value = 0;

inline void video_clut_apply() {
    video_clut[video_clut_index] = video_clut_value;
}

// Starts such a change after an entry of the Plus's colour RAM was written.
void video_clut_follow_plus(int entry);

// Rebuilds video_clut from the pens, or on the Plus from its colour RAM.
void video_xlat_clut();
