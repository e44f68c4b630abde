// The debugger's commands that ask for a number, a text or a file. They work on the view that has the
// cursor, and a cancelled question, a number out of range or an unusable file ends them without a word.
#pragma once

#include <string_view>

#include "framework/helpers/types.h"

// Numbers in hexadecimal, or decimal after a ".", joined by + - & | ^ and worked out from left to right.
u32 session_debug_eval(std::string_view text);

// For the disassembly, the memory dump and the graphics view; the first for the stack too.
void debug_ask_address();
void debug_ask_input();
void debug_ask_output();

// For the disassembly and the memory dump.
void debug_ask_listing();
void debug_ask_fill();
void debug_ask_search();
void debug_panel_search(bool backwards); // for the last pattern again

// Marks the first instruction of the disassembly.
void debug_ask_log();
