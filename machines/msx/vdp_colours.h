// The VDP's colours: the TMS9918's sixteen, the palette of its successors, and the fixed colours of
// GRAPHIC 7 and YJK. session_palette rebuilds them all.
#pragma once

#include <array>

#include "framework/helpers/types.h"

inline constexpr int VDP_PALETTE_COLOURS = 16;
inline constexpr int VDP_COLOUR_CODE = 0x0F; // picks one of them out of a register's or a table's byte

// Two bytes a colour: 0RRR0BBB and 00000GGG. Bit 7 of the first is set while the second is awaited.
inline std::array<u8, 2 * VDP_PALETTE_COLOURS> vdp_palette;

// The display's colours, then those of GRAPHIC 7's sprites, then those of its bytes.
inline constexpr int CLUT_GRAPHIC7_SPRITES = 16, CLUT_GRAPHIC7 = 32;
inline std::array<Pixel, CLUT_GRAPHIC7 + 256> video_clut;

// By J * 64 + K, then by Y, so that the four dots of a group find their colours side by side.
inline std::array<std::array<Pixel, 32>, 64 * 64> video_wide_clut;

// Rebuilds the display's colours from the palette, or on an MSX from the fixed ones.
void video_xlat_clut();

// Rebuilds the colours of GRAPHIC 7, and on an MSX2+ those of YJK.
void video_wide_xlat();

// Returns the border's colour, which also becomes video_clut[0] while colour 0 is transparent.
Pixel vdp_border_update();

void vdp_palette_reset();
void vdp_palette_send(u8 value);

// Follows a write to R#16, which held `previous`: half a colour sent before it is forgotten.
void vdp_palette_select(u8 previous);
