// The status drawn over a finished frame: lamps, characters and an oscilloscope, in two inks.
// Positions are cells of 8 x 12 pixels in the view; negative ones count from its right or bottom edge.
#pragma once

#include <string_view>

#include "framework/helpers/types.h"

inline bool onscreen_flag = true; // setting: draw the status

inline constexpr Pixel onscreen_ink0 = 0xAA0000, onscreen_ink1 = 0x55FF55; // unlit, lit
inline constexpr int ONSCREEN_INVERTED = 0x80;                             // in a character

// The top left pixel of a cell.
Pixel* onscreen_pxpy(int x, int y);

void onscreen_bool(int x, int y, int width, int height, bool lit);

// Lights `value` cells from the left, or from the right if it is negative.
void onscreen_hgauge(int x, int y, int width, int height, int value);

// Characters are two cells high. A control character in a text leaves its place as it is.
void onscreen_char(int x, int y, int character);
void onscreen_text(int x, int y, std::string_view text, bool inverted);
void onscreen_byte(int x, int y, int value, bool inverted); // two decimal digits

// The frame's sound as a trace at the bottom of the view; session_status draws it unless muted.
void onscreen_scope();
void session_status();
