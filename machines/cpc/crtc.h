// The 6845 CRT controller in the five makes that were fitted: its registers, its counters, and the flags
// from which the Gate Array makes the picture. The raster engine moves it on, a character a microsecond.
#pragma once

#include <array>

#include "framework/helpers/types.h"

// Setting. Type 3 is the one inside the Plus's ASIC, and type 4 the one inside its forerunner.
inline u8 crtc_type = 1;
inline constexpr int CRTC_TYPES = 5;
inline constexpr u8 CRTC_TYPE_PLUS = 3;

// ---- Registers

enum CrtcRegister : u8 {
    R0_LINE_TOTAL,
    R1_LINE_DISPLAYED,
    R2_HSYNC_POSITION,
    R3_SYNC_WIDTHS,
    R4_ROWS_TOTAL,
    R5_ADJUST_LINES,
    R6_ROWS_DISPLAYED,
    R7_VSYNC_POSITION,
    R8_MODE,
    R9_LAST_RASTER,
    R10_CURSOR_START,
    R11_CURSOR_END,
    R12_START_HIGH,
    R13_START_LOW,
    R14_CURSOR_HIGH,
    R15_CURSOR_LOW,
    R16_PEN_HIGH,
    R17_PEN_LOW,
    CRTC_REGISTERS,
};
inline constexpr u8 R8_INTERLACE_SYNC = 0x01, R8_INTERLACE_VIDEO = 0x02, R8_DISPLAY_OFF = 0x30;
inline constexpr u8 R12_PAGE = 0x30, R12_32K_SCREEN = 0x0C, R12_OFFSET = 0x03;

inline std::array<u8, CRTC_REGISTERS> crtc_table;

// The bits that each register has.
inline constexpr std::array<u8, CRTC_REGISTERS> crtc_valid{0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x1F,
                                                           0x7F, 0x7F, 0x3F, 0x1F, 0x7F, 0x1F,
                                                           0x3F, 0xFF, 0x3F, 0xFF, 0x3F, 0xFF};

inline u8 crtc_index = 0; // five bits, so it may select a register that is not there
inline constexpr u8 CRTC_INDEX_MASK = 0x1F;

// ---- Counters, each named after the register that it runs up to

inline u8 crtc_count_r0 = 0;  // characters of the line
inline u8 crtc_count_r3x = 0; // characters of HSYNC
inline u8 crtc_count_r3y = 0; // lines of VSYNC
inline u8 crtc_count_r4 = 0;  // rows of the frame
inline u8 crtc_count_r5 = 0;  // lines of the vertical adjust
inline u8 crtc_count_r9 = 0;  // raster lines of the row

inline u8 crtc_limit_r3x = 0; // the width of HSYNC; 0 for none
inline u8 crtc_limit_r3y = 0; // the height of VSYNC; 0 for 16 lines

// The scan line as the Plus numbers it, for rows of eight lines.
inline constexpr int CRTC_LINE_ROWS = 63, CRTC_LINE_RASTERS = 7, CRTC_LINES_PER_ROW = 8;
inline int crtc_line = 0;
inline void crtc_line_update() {
    crtc_line = (crtc_count_r4 & CRTC_LINE_ROWS) * CRTC_LINES_PER_ROW + (crtc_count_r9 & CRTC_LINE_RASTERS);
}

// ---- Flags. Snapshots depend on their positions.

inline u32 crtc_status = 0;
inline u32 crtc_before = 0; // as the Gate Array last saw them

inline constexpr u32 CRTC_H_BORDER = 0x04;  // the line has reached R1
inline constexpr u32 CRTC_V_BORDER = 0x08;  // the frame has reached R6
inline constexpr u32 CRTC_INVISIBLE = 0x10; // the display is switched off
inline constexpr u32 CRTC_HSYNC = 0x20;
inline constexpr u32 CRTC_VSYNC = 0x40;
inline constexpr u32 CRTC_ODD_FIELD = 0x80;    // when interlacing
inline constexpr u32 CRTC_ADJUSTING = 0x100;   // in the lines of R5
inline constexpr u32 CRTC_LAST_COLUMN = 0x200; // the next character starts a line
inline constexpr u32 CRTC_LAST_ROW = 0x400;
inline constexpr u32 CRTC_LAST_RASTER = 0x800;

// ---- The address, as the CPC wires it: the offset in bits 1-10, the raster in 11-13, the page in 14-15

inline u16 crtc_screen = 0; // the character's offset and page
inline u16 crtc_raster = 0; // the raster bits alone
inline u16 crtc_double = 0; // on a 32 KB screen, what moves the page when the offset overflows

inline u16 crtc_address() {
    return crtc_raster + crtc_screen;
}

// ---- Operations

void crtc_reset();

// The selected register's data port, and the status port.
void crtc_table_send(u8 value);
u8 crtc_table_recv();
u8 crtc_table_info();

// Derive the sync limits and CRTC_INVISIBLE. Both are due after a direct change of the registers or the type.
void crtc_syncs_update();
void crtc_invis_update();

inline void crtc_type_set(int type) {
    crtc_type = u8(type);
    crtc_syncs_update();
    crtc_invis_update();
}

// Derives crtc_raster from the raster counter and the Plus's vertical scroll.
void crtc_raster_update();

// ---- Running

// What a character did to HSYNC. One of no width ends without having begun.
enum class HsyncEdge { NONE, BEGAN, ENDED, ENDED_EMPTY };
HsyncEdge crtc_step();

// How many of the next characters do nothing but count, and the way to pass that many or fewer at once.
int crtc_quiet_time();
void crtc_skip(int characters);
