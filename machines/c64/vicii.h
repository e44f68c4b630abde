// The VIC-II as the rest of the machine sees it: its registers, the memory that it reads, its colours
// and the raster's position. vicii_sequencer.h has its inner workings.
#pragma once

#include <array>
#include <span>

#include "machines/c64/memory.h"

// ---- Registers

inline constexpr int VICII_REGISTERS = 64;
inline constexpr std::span<u8, VICII_REGISTERS> vicii_table{mem_i_o.data() + MEM_I_O_VICII, VICII_REGISTERS};

// Registers 0 to 15 are the X and Y of each sprite in turn. The other sprite registers have a bit for each.
inline constexpr int VICII_SPRITES = 8;
// The registers start with each sprite's X, then its Y.
inline constexpr int VICII_SPRITE_REGISTERS = 2, VICII_SPRITE_Y = 1;
inline constexpr int VICII_SPRITE_X8 = 0x10, VICII_CONTROL_Y = 0x11, VICII_RASTER = 0x12;
inline constexpr int VICII_PEN_X = 0x13, VICII_PEN_Y = 0x14, VICII_SPRITE_ENABLE = 0x15;
inline constexpr int VICII_CONTROL_X = 0x16, VICII_SPRITE_TALL = 0x17, VICII_BASES = 0x18;
inline constexpr int VICII_IRQ_FLAGS = 0x19, VICII_IRQ_MASK = 0x1A;
inline constexpr int VICII_SPRITE_BEHIND = 0x1B, VICII_SPRITE_MULTICOLOUR = 0x1C, VICII_SPRITE_WIDE = 0x1D;
inline constexpr int VICII_HIT_SPRITE = 0x1E, VICII_HIT_GRAPHICS = 0x1F;
inline constexpr int VICII_BORDER = 0x20, VICII_LAST_COLOUR = 0x2E;

inline constexpr u8 VICII_SCROLL = 0x07; // in both control registers
inline constexpr u8 VICII_Y_25_ROWS = 0x08, VICII_Y_DISPLAY = 0x10, VICII_Y_BITMAP = 0x20;
inline constexpr u8 VICII_Y_EXTENDED = 0x40, VICII_Y_RASTER8 = 0x80;
inline constexpr u8 VICII_X_40_COLUMNS = 0x08, VICII_X_MULTICOLOUR = 0x10;
inline constexpr u8 VICII_IRQ_RASTER = 0x01, VICII_IRQ_HIT_GRAPHICS = 0x02, VICII_IRQ_HIT_SPRITE = 0x04;
inline constexpr u8 VICII_IRQ_SOURCES = 0x07, VICII_IRQ_RAISED = 0x80;
inline constexpr u8 VICII_COLOUR_MASK = 0x0F;

void vicii_reset();
u8 vicii_recv(int index);
void vicii_send(int index, u8 value);

// ---- Settings

inline bool vic_nouveau = true;      // the later glue logic
inline bool vicii_nosprites = false; // sprites are neither drawn nor collide
inline bool vicii_noimpacts = false; // sprites do not collide

// ---- The raster

inline constexpr int VICII_LINE_CYCLES = 63, VICII_LINES = 312;

// The index of the next cycle: 0 to 53 are the line's cycles 1 to 54, and -9 to -1 its cycles 55 to 63.
// The extra cycles of a faster processor follow 53. Until it runs, the cycle -9 goes by the next number up.
inline int vicii_pos_x = 0;
inline int vicii_pos_y = 0; // the raster line
inline int vicii_irq_y = 0; // the line that raises the raster interrupt

inline int vicii_len_x = VICII_LINE_CYCLES, vicii_len_y = VICII_LINES;
inline int vicii_irq_x = VICII_LINE_CYCLES - 8; // the index that is taken for -8

// Recomputes those three after a change of multi_t.
void vicii_settiming();

// ---- What the chip reads

inline constexpr int VICII_BANK_SIZE = 16 * KB, VICII_MATRIX_SIZE = 1 * KB;
inline constexpr int VICII_MATRIX_MASK = VICII_MATRIX_SIZE - 1;
inline constexpr u8 VICII_BANK_LINES = 0x03;        // of CIA #2's port A, which hold the bank's complement
inline constexpr int VICII_SPRITE_POINTERS = 0x3F8; // in the screen matrix
inline constexpr int VICII_SPRITE_BLOCK = 64;       // the unit of those pointers

inline const u8* vicii_memory = mem_ram.data(); // its bank of RAM
inline const u8* vicii_attrib = mem_ram.data(); // the screen matrix
inline const u8* vicii_bitmap = mem_ram.data(); // the characters, which may be the ROM's, or the bitmap

void vicii_setmaps(); // after a change of the bank or the bases
void vicii_setmode(); // after a change of the mode bits

// CIA #2 is about to switch banks.
void vicii_bank_changing();

// After a snapshot has set the registers and the raster's position: works out the compare line, the
// badline, the maps, the mode, the sprites' expansion and the colours.
void vicii_restore();

// ---- Colours

inline std::array<Pixel, 16> video_xlat; // video_table under the palette variant; see session_palette

// Those sixteen, then the colours of the registers $D020-$D02E, then black.
inline std::array<Pixel, 32> video_clut;
inline constexpr int VIDEO_CLUT_BORDER = 16, VIDEO_CLUT_BACKGROUND = 17, VIDEO_CLUT_SPRITE_SHARED = 21,
                     VIDEO_CLUT_SPRITE = 23;

// Rebuilds video_clut from video_xlat and the registers.
void video_xlat_clut();
