// Drawing memory as bitmaps, and palettes as swatches.
#include "framework/debugger/grafx.h"

#include <algorithm>

#include "framework/debugger/hardware_panel.h"
#include "framework/debugger/screen.h"
#include "framework/framework.h"

namespace {

constexpr Pixel UNUSED_AREA = 0x808080;
constexpr int LEGEND_W = 12, LEGEND_H = 2;
constexpr int LEGEND_COLUMN = DEBUG_COLUMNS - LEGEND_W, LEGEND_ROW = DEBUG_ROWS - LEGEND_H;

// The bits of debug_grafx_v: the direction of the lines, and the drawing mode above it.
constexpr int GRAFX_DOWNWARDS = 0x01, GRAFX_MODE_SHIFT = 1;

Pixel* grid_pixel(int x, int y) {
    return &debug_frame[(DEBUG_GRID_Y + y) * VIDEO_VIEW_W + DEBUG_GRID_X + x];
}

// These two draw as many whole bands as the grid holds, and return the address after the last byte.

int draw_lines_across(int address, int mode) {
    const int band_w = grafx_size(debug_grafx_l);
    for (int x = 0; x + band_w <= DEBUG_GRID_W; x += band_w)
        for (int y = 0; y < DEBUG_GRID_H; ++y)
            address = grafx_show(grid_pixel(x, y), grafx_size(1), debug_grafx_l, address, mode);
    return address;
}

int draw_lines_down(int address, int mode) {
    for (int y = 0; y + debug_grafx_l <= DEBUG_GRID_H; y += debug_grafx_l)
        for (int x = 0; x < DEBUG_GRID_W; x += grafx_size(1))
            address = grafx_show(grid_pixel(x, y), VIDEO_VIEW_W, debug_grafx_l, address, mode);
    return address;
}

} // namespace

void debug_grafx_show() {
    const bool downwards = debug_grafx_v & GRAFX_DOWNWARDS;
    const int mode = debug_grafx_v >> GRAFX_MODE_SHIFT;
    const int mask = grafx_mask();
    const int first = int(debug_grafx_i & mask);

    for (int y = 0; y < DEBUG_GRID_H; ++y) std::fill_n(grid_pixel(0, y), DEBUG_GRID_W, UNUSED_AREA);
    const int end = downwards ? draw_lines_down(first, mode) : draw_lines_across(first, mode);
    grafx_info(grid_pixel(DEBUG_GRID_W, 0), VIDEO_VIEW_W, mode);

    debug_printf(LEGEND_ROW, LEGEND_COLUMN, mask > ADDRESS_MASK ? "%05X..%05X" : "$%04X..$%04X", first,
                 (end - 1) & mask);
    debug_printf(LEGEND_ROW + 1, LEGEND_COLUMN, "%03d%c W:back!", debug_grafx_l, downwards ? 'Y' : 'X');
    session_debug_print(LEGEND_ROW, LEGEND_COLUMN, LEGEND_W);
    session_debug_print(LEGEND_ROW + 1, LEGEND_COLUMN, LEGEND_W);
}

void grafx_draw_bits(Pixel* pixels, u8 bits, Pixel paper, Pixel ink) {
    font_draw_row(pixels, bits, paper, ink);
}

int grafx_show_mono(Pixel* pixels, int stride, int count, int address, int mode) {
    const int mask = grafx_mask();
    const u8 inversion = mode & GRAFX_MODE_INVERSE ? 0xFF : 0;
    for (int i = 0; i < count; ++i)
        grafx_draw_bits(pixels + i * stride, grafx_peek((address + i) & mask) ^ inversion);
    return (address + count) & mask;
}

Pixel* grafx_draw_palette(Pixel* corner, int stride, std::span<const Pixel> colours, int swatch_width) {
    constexpr int PER_ROW = 16, SWATCH_H = 12;
    const int count = int(colours.size());
    for (int i = 0; i < count; ++i) {
        Pixel* const swatch =
            corner + i / PER_ROW * SWATCH_H * stride + (i % PER_ROW - PER_ROW) * swatch_width;
        for (int y = 0; y < SWATCH_H; ++y) std::fill_n(swatch + y * stride, swatch_width, colours[i]);
    }
    return corner + (count + PER_ROW - 1) / PER_ROW * SWATCH_H * stride;
}
