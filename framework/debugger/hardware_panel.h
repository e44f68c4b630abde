// What a machine writes its debug_info with: text, rows of hexadecimal pairs and highlights at given cells
// of the debugger's screen. Whatever would fall beyond the end of the row is left out.
#pragma once

#include "framework/debugger/debug_state.h"

// The panel takes rows 0 to 14. Its headings start at the first of these columns, its values at the second.
inline constexpr int DEBUG_INFO_COLUMN = 34, DEBUG_VALUE_COLUMN = 38;

[[gnu::format(printf, 3, 4)]] void debug_printf(int row, int column, const char* pattern, ...);

// Two digits for each byte, without separators.
void debug_hexrow(int row, int column, ByteView bytes);

// A chip's registers, eight to a row from `row` down, with the one numbered `selected` highlighted.
void debug_hexrows(int row, int column, ByteView bytes, int selected = -1);

void debug_hilight(int row, int column, int count);
void debug_hilight2(int row, int column); // one pair of digits

// The sign for something that is on or off.
constexpr char debug_sign(bool on) {
    return on ? '*' : '-';
}
