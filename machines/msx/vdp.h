// The video processor as the Z80 sees it: ports, registers and video RAM, and what follows from the
// registers. It is a TMS9918, a V9938 or a V9958, as type_id says.
#pragma once

#include <array>

#include "machines/msx/vdp_registers.h"

inline constexpr int VDP_IRQ_FRAME = 1, VDP_IRQ_LINE = 2; // its bits of z80_irq

// The control registers, and the status registers.
inline constexpr int VDP_CONTROL_REGISTERS = 64, VDP_STATUS_REGISTERS = 16;
inline std::array<u8, VDP_CONTROL_REGISTERS> vdp_table;
inline std::array<u8, VDP_STATUS_REGISTERS> vdp_state;
inline int vdp_table_last = 0; // the control register last written

inline constexpr int VDP_RAM_MASK = 128 * KB - 1, VDP_RAM_HALF = 64 * KB;
inline std::array<u8, 128 * KB> vdp_ram;

inline constexpr int VDP_WHERE_MASK = 0x3FFF, VDP_NOTHING_PENDING = -1;
inline int vdp_where = 0;                   // the address counter, below the three bits of R#14
inline u8 vdp_latch = 0;                    // the byte read ahead
inline int vdp_which = VDP_NOTHING_PENDING; // the first byte of a pair sent to the control port

// Ports 0x98 to 0x9F, with the mirrors and gaps of each generation.
inline constexpr u8 VDP_PORT_DATA = 0x98, VDP_PORT_CONTROL = 0x99;
inline constexpr u8 VDP_PORT_PALETTE = 0x9A, VDP_PORT_INDIRECT = 0x9B;
void vdp_send(u8 port, u8 value);
u8 vdp_recv(u8 port);

void vdp_reset();

// For a snapshot, once it has stored the registers, the palette, the engine's counters and the variables
// above. Brings them into range, rebuilds all that follows from them (the interrupt lines and the colours
// too) and puts the beam at half-dot `x` of the frame's line `line`. Any values will do.
void vdp_restore(int x, int line);

// ---- The screen mode

// As the registers have it.
inline int vdp_screen_mode() {
    return (vdp_table[VDP_MODE0] & (R0_M3 | R0_M4 | R0_M5)) >> 1 | (vdp_table[VDP_MODE1] & (R1_M1 | R1_M2));
}

// As the raster took it at the last start of the display, with at most one of these two added.
inline constexpr int MODE_SPRITES = 32, MODE_BLANK = 64;
inline int vdp_raster_mode = MODE_BLANK;
void vdp_mode_update();

enum class VdpMemory : u8 {
    CLASSIC,     // 16 KB at a time, with sprite mode 1
    LINEAR,      // GRAPHIC 3 to 5
    INTERLEAVED, // GRAPHIC 6 and 7: the odd addresses are in the upper half of vdp_ram
};
inline VdpMemory vdp_memtype = VdpMemory::CLASSIC;

constexpr int vdp_interleave(int address) {
    return (address >> 1) + (address & 1) * VDP_RAM_HALF;
}

// The byte that an address means in the present mode.
inline u8& vdp_byte(int address) {
    address &= VDP_RAM_MASK;
    return vdp_ram[vdp_memtype == VdpMemory::INTERLEAVED ? vdp_interleave(address) : address];
}

// ---- The tables' addresses (map) and the masks of offsets into them (bit)

inline int vdp_map_pn1 = 0, vdp_bit_bm1 = 0; // names, and the lowest bit of their page, kept apart
inline int vdp_map_pn2 = 0;                  // names of TEXT 2
inline int vdp_map_ct1 = 0, vdp_map_pg1 = 0; // colours and patterns
inline int vdp_map_ct2 = 0, vdp_bit_ct2 = 0; // colours of GRAPHIC 2 and 3
inline int vdp_map_pg2 = 0, vdp_bit_pg2 = 0; // and their patterns
inline int vdp_map_bm4 = 0, vdp_map_bm8 = 0; // the page of GRAPHIC 4 and 5, and of GRAPHIC 6 and 7
inline int vdp_bit_bmp = 0;                  // masks the line of a bitmap
inline int vdp_map_k32 = VDP_RAM_MASK;       // masks its page, while pages alternate
inline int vdp_map_sa1 = 0, vdp_map_sa2 = 0; // the sprite tables of sprite modes 1 and 2
inline int vdp_map_sg1 = 0;                  // sprite patterns

inline constexpr int VDP_BITMAP_PAGE = 0x8000, VDP_NAME_PAGE = 0x400;
inline constexpr int VDP_ROW_BYTES = 128; // a line of a bitmap mode, in either half of vdp_ram

// A big sprite takes four patterns, so the two low bits of its number go unused.
inline constexpr int SMALL_SPRITE_NUMBER = 0xFF, BIG_SPRITE_NUMBER = 0xFC;
inline constexpr int SMALL_SPRITE_SIZE = 8, BIG_SPRITE_SIZE = 16;
inline constexpr int SHORT_DISPLAY_LINES = 192, TALL_DISPLAY_LINES = 212;

// The mask of a sprite's pattern number, and its size.
inline int vdp_sprite1 = SMALL_SPRITE_NUMBER, vdp_spritel = SMALL_SPRITE_SIZE;
inline int vdp_finalraster = SHORT_DISPLAY_LINES; // lines of the display

// Follows the per-line sprite limit and the alternation of pages.
void vdp_reload();

// ---- Blinking

inline int vdp_flash = 0; // frames left in this phase; negative in the one of R#12 and the even page

// At the end of each frame: counts the blinking and shows the field.
void vdp_frame();
