// What the debugger shares with the processor cores and the machines: the marks that stop the processor,
// the panels' cursors and the text screen.
#pragma once

#include <array>

#include "framework/config/settings.h"
#include "framework/helpers/types.h"

// One byte of marks for each address, tested before the instruction there runs.
inline std::array<u8, 64 * KB> debug_point;
inline constexpr u8 DEBUG_POINT_RUN_TO = 0x80; // temporary stop
inline constexpr u8 DEBUG_POINT_TRAP = 0x40;   // the machine wants to be called here
inline constexpr u8 DEBUG_POINT_BREAK = 0x10;  // the user's breakpoint
inline constexpr u8 DEBUG_POINT_LOG = 0x0F;    // the register to log, an index into debug_list()
inline constexpr u8 DEBUG_POINT_STOP = DEBUG_POINT_RUN_TO | DEBUG_POINT_BREAK;

inline constexpr int DEBUG_TRAP_SP_OFF = 0x10000;
inline u16 debug_trap_pc = 0;                 // where the temporary stop is
inline int debug_trap_sp = DEBUG_TRAP_SP_OFF; // stop at a return from this stack level
inline bool debug_inter = false;              // stop at the next interrupt

// Each panel's address (the registers' line) and the nibble under its cursor.
inline u16 debug_panel0_w = 0, debug_panel1_w = 1, debug_panel2_w = 0, debug_panel3_w = 0;
inline int debug_panel0_x = 0, debug_panel1_x = 0, debug_panel2_x = 0, debug_panel3_x = 0;
inline constexpr int DEBUG_LAST_NIBBLE = 3; // of a word, counted from the left

inline bool debug_match = false; // the line just produced is the program counter's, or the stack pointer's
inline bool debug_dirty = false; // the screen must be drawn again

// The text screen. A cell is a 7-bit character, with DEBUG_INVERSE added to highlight it.
inline constexpr int DEBUG_COLUMNS = 64, DEBUG_ROWS = 32;
inline constexpr u8 DEBUG_INVERSE = 0x80;
inline std::array<char, DEBUG_COLUMNS*(DEBUG_ROWS + 1)> debug_buffer; // a spare row for overrunning text

// Appends a byte to the register log, asking for its file first; 1 when there is none to write to.
int debug_logbyte(u8 value);
