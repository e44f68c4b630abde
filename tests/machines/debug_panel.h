// A machine's hardware panel in the debugger, read back as text.
#pragma once

#include <string>
#include <vector>

#include "framework/debugger/hardware_panel.h"
#include "framework/framework.h"

// Rows of a page without their trailing blanks, and with whatever is highlighted in brackets.
inline std::vector<std::string> panel(int page, int first = 0, int last = 14) {
    debug_buffer.fill(' ');
    debug_info(page);
    std::vector<std::string> rows;
    for (int row = first; row <= last; ++row) {
        std::string text;
        bool lit = false;
        for (int column = DEBUG_INFO_COLUMN; column < DEBUG_COLUMNS; ++column) {
            const char cell = debug_buffer[row * DEBUG_COLUMNS + column];
            if (lit != bool(cell & DEBUG_INVERSE)) text += (lit = !lit) ? '[' : ']';
            text += char(cell & ~DEBUG_INVERSE);
        }
        rows.push_back(text.erase(text.find_last_not_of(' ') + 1));
    }
    return rows;
}
