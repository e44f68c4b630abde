// The names of the VDP's control and status registers, of their bits, and of the screen modes.
// A bit's name begins with its register: R1_ for R#1, S2_ for S#2.
#pragma once

#include "framework/helpers/types.h"

// ---- Control registers

enum VdpRegister {
    VDP_MODE0 = 0,
    VDP_MODE1 = 1,
    VDP_NAME_TABLE = 2,
    VDP_COLOUR_TABLE = 3,
    VDP_PATTERN_TABLE = 4,
    VDP_SPRITE_TABLE = 5,
    VDP_SPRITE_PATTERNS = 6,
    VDP_COLOURS = 7, // the text's in the high nibble, the border's in the low one

    // The V9938's
    VDP_MODE8 = 8,
    VDP_MODE9 = 9,
    VDP_COLOUR_TABLE_HIGH = 10,
    VDP_SPRITE_TABLE_HIGH = 11,
    VDP_BLINK_COLOURS = 12,
    VDP_BLINK_PERIODS = 13,
    VDP_RAM_BANK = 14,
    VDP_STATUS_INDEX = 15,
    VDP_PALETTE_INDEX = 16,
    VDP_REGISTER_INDEX = 17,
    VDP_ADJUST = 18,
    VDP_INTERRUPT_LINE = 19,
    VDP_SCROLL_Y = 23,

    // The V9958's
    VDP_MODE25 = 25,
    VDP_SCROLL_COLUMNS = 26,
    VDP_SCROLL_DOTS = 27,

    // The command engine's. The first six are pairs, the low byte first.
    VDP_SX = 32,
    VDP_SY = 34,
    VDP_DX = 36,
    VDP_DY = 38,
    VDP_NX = 40,
    VDP_NY = 42,
    VDP_CLR = 44,
    VDP_ARG = 45,
    VDP_CMR = 46,
};

inline constexpr u8 R0_M3 = 0x02, R0_M4 = 0x04, R0_M5 = 0x08, R0_LINE_IRQ = 0x10;
inline constexpr u8 R1_MAGNIFY = 0x01, R1_BIG_SPRITES = 0x02, R1_M2 = 0x08, R1_M1 = 0x10;
inline constexpr u8 R1_FRAME_IRQ = 0x20, R1_DISPLAY = 0x40;
inline constexpr u8 R2_ODD_PAGE = 0x20;
inline constexpr u8 R8_NO_SPRITES = 0x02, R8_SOLID_ZERO = 0x20;
inline constexpr u8 R9_ALTERNATE_PAGES = 0x04, R9_212_LINES = 0x80;
inline constexpr u8 R14_UPPER_HALF = 0x04;
inline constexpr int STATUS_NUMBER_MASK = 0x0F; // R#15 picks one of sixteen status registers
inline constexpr u8 R17_NO_INCREMENT = 0x80;
inline constexpr u8 R25_TWO_PAGES = 0x01, R25_MASK = 0x02, R25_YJK = 0x08, R25_YAE = 0x10;
inline constexpr u8 R25_COMMANDS_ANYWHERE = 0x40, R25_BITS = 0x7F; // the seven that it has
inline constexpr u8 R26_COLUMNS = 0x3F, R27_DOTS = 0x07;
inline constexpr u8 R26_SECOND_PAGE = 0x20;
inline constexpr u8 R45_MAJOR_Y = 0x01, R45_UNTIL_OTHER = 0x02, R45_LEFTWARDS = 0x04, R45_UPWARDS = 0x08;
inline constexpr u8 R46_OPERATION = 0x07, R46_TRANSPARENT = 0x08, R46_COMMAND = 0xF0;

// ---- Status registers

enum VdpStatus {
    VDP_STATUS0 = 0,
    VDP_STATUS1 = 1,
    VDP_STATUS2 = 2,
    VDP_COLLISION_X = 3, // a pair
    VDP_COLLISION_Y = 5, // a pair
    VDP_COLOUR_READ = 7,
    VDP_FOUND_X = 8, // a pair
};

inline constexpr u8 S0_SPRITE_NUMBER = 0x1F, S0_COLLISION = 0x20, S0_TOO_MANY_SPRITES = 0x40, S0_FRAME = 0x80;
inline constexpr u8 S1_LINE = 0x01, S1_V9958 = 0x04;
inline constexpr u8 S2_EXECUTING = 0x01, S2_ODD_FIELD = 0x02, S2_ALWAYS_SET = 0x0C, S2_FOUND = 0x10;
inline constexpr u8 S2_HORIZONTAL_RETRACE = 0x20, S2_VERTICAL_RETRACE = 0x40, S2_TRANSFER_READY = 0x80;

// The high byte of an X has one bit and that of a Y two; the others read as set.
inline constexpr u8 STATUS_X_PADDING = 0xFE, STATUS_Y_PADDING = 0xFC;

// ---- Screen modes, numbered by the bits M1, M2, M5, M4 and M3 in that order

inline constexpr int MODE_M3 = 1, MODE_M4 = 2, MODE_M5 = 4, MODE_M2 = 8, MODE_M1 = 16, MODE_BITS = 31;

enum VdpMode {
    MODE_GRAPHIC1 = 0,
    MODE_GRAPHIC2 = 1,
    MODE_GRAPHIC3 = 2,
    MODE_GRAPHIC4 = 3,
    MODE_GRAPHIC5 = 4,
    MODE_GRAPHIC6 = 5,
    MODE_GRAPHIC7_ALIAS = 6, // undocumented
    MODE_GRAPHIC7 = 7,
    MODE_MULTICOLOUR = 8,
    MODE_TEXT1 = 16,
    MODE_TEXT1_THIRDS = 17, // undocumented: with the three pattern tables of GRAPHIC 2
    MODE_TEXT2 = 18,
};
