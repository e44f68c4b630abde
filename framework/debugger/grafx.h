// The debugger's graphics view, which shows memory as bitmaps, and the pieces from which the machines
// build their grafx_show and grafx_info.
#pragma once

#include <span>

#include "framework/helpers/types.h"

// The whole of a processor's 64 KB, as a mask of its addresses: what grafx_mask gives for its memory.
// The view shows the addresses of wider masks with five digits.
inline constexpr int ADDRESS_MASK = 0xFFFF;

inline constexpr int GRAFX_MODE_INVERSE = 1; // the bit of the drawing mode that complements every byte

// One byte as eight pixels, bit 7 leftmost.
void grafx_draw_bits(Pixel* pixels, u8 bits, Pixel paper = 0x000000, Pixel ink = 0xFFFFFF);

// A whole grafx_show at one bit a pixel, white on black, through grafx_peek and grafx_mask.
int grafx_show_mono(Pixel* pixels, int stride, int count, int address, int mode);

// Swatches 12 pixels high, 16 to a row, in a strip that ends just left of `corner`.
// Returns the point below the strip that corresponds to `corner`.
Pixel* grafx_draw_palette(Pixel* corner, int stride, std::span<const Pixel> colours, int swatch_width = 8);
