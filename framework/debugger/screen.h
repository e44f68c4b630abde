// The layout of the debugger's screen and the state of its views, shared by the code that draws them
// and the commands that change them.
#pragma once

#include "framework/debugger/debugger.h"
#include "framework/video/font.h"

// The text grid lies in the middle of the view.
inline constexpr int DEBUG_GRID_W = DEBUG_COLUMNS * FONT_W, DEBUG_GRID_H = DEBUG_ROWS * FONT_H;
inline constexpr int DEBUG_GRID_X = (VIDEO_VIEW_W - DEBUG_GRID_W) / 2;
inline constexpr int DEBUG_GRID_Y = (VIDEO_VIEW_H - DEBUG_GRID_H) / 2;

// The disassembly and the registers share the upper half, the memory dump and the stack the lower one.
inline constexpr int DEBUG_PANEL_ROWS = DEBUG_ROWS / 2;
inline constexpr int DEBUG_CODE_COLUMN = 6, DEBUG_CODE_WIDTH = 33;
inline constexpr int DEBUG_DUMP_COLUMN = 5, DEBUG_DUMP_BYTES = 16, DEBUG_DUMP_CURSOR_ROW = 24;
inline constexpr int DEBUG_SIDE_COLUMN = 55, DEBUG_SIDE_VALUE_COLUMN = 60;
inline constexpr int DEBUG_STACK_WORD = 2; // bytes on each line of the stack

enum DebugPanel {
    DEBUG_PANEL_CODE,
    DEBUG_PANEL_REGISTERS,
    DEBUG_PANEL_MEMORY,
    DEBUG_PANEL_STACK,
    DEBUG_PANELS
};
inline int debug_panel = DEBUG_PANEL_CODE; // the one with the cursor

// The cursor in any panel but the registers'. It steps through a byte, or on the stack through a word.
struct DebugCursor {
    u16& address;
    int& nibble;
    int bytes;

    void jump(u16 target) const {
        address = target;
        nibble = 0;
    }
};
inline DebugCursor debug_cursor() {
    if (debug_panel == DEBUG_PANEL_CODE) return {debug_panel0_w, debug_panel0_x, 1};
    if (debug_panel == DEBUG_PANEL_MEMORY) return {debug_panel2_w, debug_panel2_x, 1};
    return {debug_panel3_w, debug_panel3_x, DEBUG_STACK_WORD};
}

// An address has a breakpoint or a register to log, never both.
inline constexpr u8 DEBUG_POINT_USER = DEBUG_POINT_BREAK | DEBUG_POINT_LOG;

inline u8 debug_page = 0; // of the hardware panel
inline u32 stop_t = 0;    // main_t when the timer was last reset

// The address of the first byte on a row of the memory dump.
inline u16 debug_dump_address(int row) {
    return u16((debug_panel2_w & -DEBUG_DUMP_BYTES) + (row - DEBUG_DUMP_CURSOR_ROW) * DEBUG_DUMP_BYTES);
}

// The graphics view.
inline bool debug_grafx = false; // it is shown in place of the panels
inline u32 debug_grafx_i = 0;    // its first address, before masking
inline int debug_grafx_l = 1;    // bytes in a line
inline u8 debug_grafx_v = 0;     // bit 0: lines run down rather than across; above it, the drawing mode
inline constexpr int DEBUG_GRAFX_LONGEST_LINE = 64;

void debug_grafx_show();

// Draws `count` cells of debug_buffer into the layer.
void session_debug_print(int row, int column, int count);
