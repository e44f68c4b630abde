// The built-in font: 256 glyphs of 8 x 12 pixels in Latin-1 order, with a few marks and arrows among the
// control codes. The status overlay, the interface and the debugger all print with it.
#pragma once

#include <array>

#include "framework/helpers/types.h"

inline constexpr int FONT_W = 8, FONT_H = 12;
inline constexpr int FONT_GLYPHS = 256;

// One byte for each row from the top; bit 7 is the leftmost pixel.
using FontGlyph = std::array<u8, FONT_H>;
using Font = std::array<FontGlyph, FONT_GLYPHS>;
inline constexpr u8 FONT_LEFT_PIXEL = 0x80;

extern const Font onscreen_chrs;

inline constexpr u8 GLYPH_CHECK_OFF = 16, GLYPH_CHECK_ON = 17;
inline constexpr u8 GLYPH_RADIO_OFF = 18, GLYPH_RADIO_ON = 19;
inline constexpr u8 GLYPH_ARROW_UP = 24, GLYPH_ARROW_DOWN = 26; // left halves; the right ones follow them
inline constexpr u8 GLYPH_MISSING = 31;                         // a box, for what the font does not have
inline constexpr u8 GLYPH_TWO_DOTS = 127;                       // an ellipsis when a period follows

// Whether the low seven bits are no control code.
constexpr bool font_is_printable(u8 character) {
    return (character & 0x7F) >= ' ';
}

// Letters leave their last column empty, so their bold form stays inside the cell.
constexpr u8 font_bold(u8 row) {
    return row | row >> 1;
}

// One row of a glyph, or any other byte, as eight pixels.
inline void font_draw_row(Pixel* target, u8 row, Pixel paper, Pixel ink) {
    for (int x = 0; x < FONT_W; ++x) target[x] = row & FONT_LEFT_PIXEL >> x ? ink : paper;
}
