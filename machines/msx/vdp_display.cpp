// The painters of the screen modes.
// Each mode is a row of cells: what the VDP fetches at once, and the pixels that it makes of it. A mode's
// struct is set up for one line of one page; it has the cell's WIDTH in pixels, the COLUMNS after which
// the column counter wraps, and the functions that fetch and paint a cell.
#include "machines/msx/vdp_display.h"

#include <algorithm>
#include <cstring>

#include "framework/helpers/digits.h"
#include "machines/msx/model.h"
#include "machines/msx/raster.h"
#include "machines/msx/vdp_colours.h"

namespace {

using Cell = u32;
constexpr int WIDEST_CELL = 8 * VDP_DOT;
constexpr int PAPER_SHIFT = 8, INK_SHIFT = 12; // of a cell's colour byte
constexpr int NIBBLES = 16, NIBBLE_TOP = 8;
constexpr int PATTERN_BYTES = 8, CHARACTER_ROW = 7, CHARACTER_ROWS_SHIFT = 3; // eight lines of a character
constexpr int THIRD_SHIFT = 6, CHARACTERS_PER_THIRD = 256;                    // GRAPHIC 2's 64 lines
constexpr int TEXT1_COLUMNS = 40, TEXT2_COLUMNS = 80;
constexpr u8 MULTICOLOUR_PATTERN = 0xF0; // the left block takes the ink, the right the paper

constexpr Cell cell_of(u8 pattern, u8 colours) {
    return pattern | colours << 8;
}

// ---- Where the line has got to

int column = 0;          // counts the bytes of names or of a bitmap
bool two_pages = false;  // the line runs on into the other page
bool other_page = false; // and is in it
u8 yjk_bits = 0;         // of R#25

Cell held_cell = 0;  // the cell that the last piece stopped in
int pixels_left = 0; // and how much of it is unpainted

// ---- Pixels

// For each nibble of a pattern, all ones in the pixels that take the ink.
template <int PIXELS_PER_BIT>
constexpr auto INK_MASKS = [] {
    std::array<std::array<Pixel, NIBBLE_BITS * PIXELS_PER_BIT>, NIBBLES> masks{};
    for (int nibble = 0; nibble < NIBBLES; ++nibble)
        for (int x = 0; x < NIBBLE_BITS * PIXELS_PER_BIT; ++x)
            masks[nibble][x] = nibble & NIBBLE_TOP >> x / PIXELS_PER_BIT ? ~0u : 0;
    return masks;
}();

// Paints all eight bits, also in the text modes, whose next cell then covers the last two.
template <int PIXELS_PER_BIT>
void paint_pattern(Pixel* target, u8 pattern, Pixel paper, Pixel ink) {
    using Quad = Pixel __attribute__((vector_size(4 * sizeof(Pixel))));
    const auto paint_nibble = [=](Pixel* pixels, int nibble) {
        for (int x = 0; x < NIBBLE_BITS * PIXELS_PER_BIT; x += 4) {
            Quad quad;
            std::memcpy(&quad, &INK_MASKS<PIXELS_PER_BIT>[nibble][x], sizeof quad);
            quad = (quad & (paper ^ ink)) ^ paper;
            std::memcpy(pixels + x, &quad, sizeof quad);
        }
    };
    paint_nibble(target, pattern >> NIBBLE_BITS);
    paint_nibble(target + NIBBLE_BITS * PIXELS_PER_BIT, pattern & NIBBLE);
}

void paint_dot(Pixel* target, Pixel colour) {
    target[0] = target[1] = colour;
}

// ---- The modes with a name table

// The names of one row of characters.
struct Names {
    int first;

    Names(int line, int per_row, bool flipped = false)
        : first(vdp_map_pn1 + (vdp_bit_bm1 ^ (flipped ? VDP_NAME_PAGE : 0)) +
                (line >> CHARACTER_ROWS_SHIFT) * per_row) {}

    int operator[](int index) const { return vdp_ram[(first + index) & VDP_RAM_MASK]; }
};

// GRAPHIC 2 has tables of its own for each third of the screen.
constexpr int offset_in_thirds(int line) {
    return (line >> THIRD_SHIFT) * CHARACTERS_PER_THIRD * PATTERN_BYTES + (line & CHARACTER_ROW);
}

struct Tiles {
    static constexpr int WIDTH = 8 * VDP_DOT, COLUMNS = 32, STEP = 1;

    static void paint(Pixel* target, Cell cell) {
        paint_pattern<VDP_DOT>(target, u8(cell), video_clut[cell >> PAPER_SHIFT & NIBBLE],
                               video_clut[cell >> INK_SHIFT & NIBBLE]);
    }
};

struct Graphic1 : Tiles {
    Names names;
    int patterns, colours = vdp_map_ct1;

    Graphic1(int line, bool flipped)
        : names(line, COLUMNS, flipped), patterns(vdp_map_pg1 + (line & CHARACTER_ROW)) {}

    Cell fetch(int index) const {
        const int name = names[index];
        return cell_of(vdp_ram[patterns + name * PATTERN_BYTES], vdp_ram[colours + (name >> 3)]);
    }
};

struct Graphic2 : Tiles {
    Names names;
    int row;
    int patterns = vdp_map_pg2, pattern_mask = vdp_bit_pg2;
    int colours = vdp_map_ct2, colour_mask = vdp_bit_ct2;

    Graphic2(int line, bool flipped) : names(line, COLUMNS, flipped), row(offset_in_thirds(line)) {}

    Cell fetch(int index) const {
        const int offset = row + names[index] * PATTERN_BYTES;
        return cell_of(vdp_ram[patterns + (offset & pattern_mask)],
                       vdp_ram[colours + (offset & colour_mask)]);
    }
};

// The "pattern" holds the colours of two blocks of four dots.
struct Multicolour : Tiles {
    Names names;
    int patterns;

    Multicolour(int line, bool) : names(line, COLUMNS), patterns(vdp_map_pg1 + (line >> 2 & 7)) {}

    Cell fetch(int index) const {
        return cell_of(MULTICOLOUR_PATTERN, vdp_ram[patterns + names[index] * PATTERN_BYTES]);
    }
};

template <bool THIRDS>
struct Text1 {
    static constexpr int WIDTH = 6 * VDP_DOT, COLUMNS = 64, STEP = 1;
    Names names;
    int row;
    int patterns = THIRDS ? vdp_map_pg2 : vdp_map_pg1, pattern_mask = THIRDS ? vdp_bit_pg2 : VDP_RAM_MASK;
    Pixel paper = video_clut[0], ink = video_clut[vdp_table[VDP_COLOURS] >> NIBBLE_BITS];

    Text1(int line, bool)
        : names(line, TEXT1_COLUMNS), row(THIRDS ? offset_in_thirds(line) : line & CHARACTER_ROW) {}

    Cell fetch(int index) const {
        return vdp_ram[patterns + ((row + names[index] * PATTERN_BYTES) & pattern_mask)];
    }
    void paint(Pixel* target, Cell cell) const { paint_pattern<VDP_DOT>(target, u8(cell), paper, ink); }
};

// The colour table has a bit for each character, which makes it blink.
struct Text2 {
    static constexpr int WIDTH = 6, COLUMNS = 128, STEP = 1;
    int first, patterns;
    int names = vdp_map_pn2, blink_flags = vdp_map_ct1;
    u8 colours = vdp_table[VDP_COLOURS] & 0xF0;
    u8 blink_colours = vdp_flash < 0 ? vdp_table[VDP_BLINK_COLOURS] : colours;

    Text2(int line, bool)
        : first((line >> CHARACTER_ROWS_SHIFT) * TEXT2_COLUMNS & 0x7F0),
          patterns(vdp_map_pg1 + (line & CHARACTER_ROW)) {}

    Cell fetch(int index) const {
        const int offset = first + index;
        const bool blinks = vdp_ram[(blink_flags + (offset >> 3)) & VDP_RAM_MASK] & 0x80 >> (index & 7);
        return cell_of(vdp_ram[patterns + vdp_ram[names + offset] * PATTERN_BYTES],
                       blinks ? blink_colours : colours);
    }
    static void paint(Pixel* target, Cell cell) {
        paint_pattern<1>(target, u8(cell), video_clut[cell >> PAPER_SHIFT & NIBBLE],
                         video_clut[cell >> INK_SHIFT & NIBBLE]);
    }
};

// ---- The bitmap modes

// A line takes 128 bytes of vdp_ram, and in the interleaved modes as many again in its upper half.
int bitmap_line(int page, int line, bool flipped) {
    return ((page & vdp_map_k32) ^ (flipped ? VDP_BITMAP_PAGE : 0)) + (line & vdp_bit_bmp) * VDP_ROW_BYTES;
}

struct LinearBitmap {
    static constexpr int WIDTH = 4, COLUMNS = 128, STEP = 1;
    int first;

    LinearBitmap(int line, bool flipped) : first(bitmap_line(vdp_map_bm4, line, flipped)) {}

    Cell fetch(int index) const { return vdp_ram[first + index]; }
};

struct Graphic4 : LinearBitmap {
    using LinearBitmap::LinearBitmap;

    static void paint(Pixel* target, Cell cell) {
        const Pixel left = video_clut[cell >> NIBBLE_BITS & NIBBLE], right = video_clut[cell & NIBBLE];
        paint_dot(target, left);
        paint_dot(target + VDP_DOT, right);
    }
};

struct Graphic5 : LinearBitmap {
    using LinearBitmap::LinearBitmap;

    static void paint(Pixel* target, Cell cell) {
        for (int x = 0; x < WIDTH; ++x) target[x] = video_clut[cell >> (6 - 2 * x) & 3];
    }
};

struct InterleavedBitmap {
    static constexpr int WIDTH = 2, COLUMNS = 256, STEP = 1;
    int first;

    InterleavedBitmap(int line, bool flipped) : first(bitmap_line(vdp_map_bm8, line, flipped)) {}

    Cell fetch(int index) const { return vdp_ram[first + vdp_interleave(index)]; }
};

struct Graphic6 : InterleavedBitmap {
    using InterleavedBitmap::InterleavedBitmap;

    static void paint(Pixel* target, Cell cell) {
        const Pixel left = video_clut[cell >> NIBBLE_BITS & NIBBLE], right = video_clut[cell & NIBBLE];
        target[0] = left;
        target[1] = right;
    }
};

struct Graphic7 : InterleavedBitmap {
    using InterleavedBitmap::InterleavedBitmap;

    static void paint(Pixel* target, Cell cell) { paint_dot(target, video_clut[CLUT_GRAPHIC7 + u8(cell)]); }
};

// Four dots share K and J, which are spread over the low three bits of their bytes; the rest is each
// dot's own Y. With ATTRIBUTES, a dot whose Y is odd shows a colour of the palette instead.
template <bool ATTRIBUTES>
struct Yjk : InterleavedBitmap {
    static constexpr int STEP = 4, WIDTH = STEP * VDP_DOT;
    using InterleavedBitmap::InterleavedBitmap;

    Cell fetch(int index) const {
        const int even = first + index / 2, odd = even + VDP_RAM_HALF;
        return vdp_ram[even] | vdp_ram[odd] << 8 | vdp_ram[even + 1] << 16 | Cell(vdp_ram[odd + 1]) << 24;
    }
    static void paint(Pixel* target, Cell cell) {
        const auto& colours =
            video_wide_clut[(cell & 7) | (cell >> 5 & 070) | (cell >> 10 & 0700) | (cell >> 15 & 07000)];
        for (int dot = 0; dot < STEP; ++dot) {
            const int y = u8(cell >> 8 * dot) >> 3;
            const std::array choices = {colours[y], video_clut[y >> 1]}; // too irregular for a branch
            paint_dot(target + dot * VDP_DOT, choices[ATTRIBUTES ? y & 1 : 0]);
        }
    }
};

// ---- A piece of a line

template <typename Mode>
void paint_cells(Pixel* target, int count) {
    constexpr int WIDTH = Mode::WIDTH, STEP = Mode::STEP;

    // The counters may be those of another mode, on the first line of this one.
    if (const int left = std::min(pixels_left, WIDTH); left > 0) {
        std::array<Pixel, 2 * WIDEST_CELL> cell{};
        Mode(vdp_raster_add8, other_page).paint(cell.data(), held_cell);
        std::copy_n(cell.begin() + (WIDTH - left), WIDTH, target);
        target += left;
        count -= left;
    }
    int index = column & (Mode::COLUMNS - STEP);

    while (count > 0) {
        const Mode mode(vdp_raster_add8, other_page);
        const int cells = std::min((count + WIDTH - 1) / WIDTH, (Mode::COLUMNS - index) / STEP);
        Cell cell = 0;
        for (const int end = index + cells * STEP; index < end; index += STEP, target += WIDTH) {
            cell = mode.fetch(index);
            mode.paint(target, cell);
        }
        held_cell = cell;
        count -= cells * WIDTH;
        if (index == Mode::COLUMNS) {
            index = 0;
            other_page ^= two_pages;
        }
    }
    column = index;
    pixels_left = -count;
}

void paint_graphic7(Pixel* target, int count) {
    if (!(yjk_bits & R25_YJK)) return paint_cells<Graphic7>(target, count);
    if (!(yjk_bits & R25_YAE)) return paint_cells<Yjk<false>>(target, count);
    paint_cells<Yjk<true>>(target, count);
}

// The bytes that one unit of R#26 scrolls by.
int scroll_unit(int mode) {
    switch (mode) {
    case MODE_TEXT1: return 2;
    case MODE_GRAPHIC4:
    case MODE_GRAPHIC5: return 4;
    case MODE_GRAPHIC6:
    case MODE_GRAPHIC7_ALIAS:
    case MODE_GRAPHIC7: return 8;
    default: return 1;
    }
}

} // namespace

void vdp_display_start() {
    yjk_bits = type_id == TYPE_MSX2_PLUS ? vdp_table[VDP_MODE25] & (R25_YJK | R25_YAE) : 0;
}

void vdp_display_paint(Pixel* target, int count) {
    switch (vdp_raster_mode & MODE_BITS) {
    case MODE_GRAPHIC1: return paint_cells<Graphic1>(target, count);
    case MODE_GRAPHIC2:
    case MODE_GRAPHIC3: return paint_cells<Graphic2>(target, count);
    case MODE_GRAPHIC4: return paint_cells<Graphic4>(target, count);
    case MODE_GRAPHIC5: return paint_cells<Graphic5>(target, count);
    case MODE_GRAPHIC6: return paint_cells<Graphic6>(target, count);
    case MODE_GRAPHIC7_ALIAS:
    case MODE_GRAPHIC7: return paint_graphic7(target, count);
    case MODE_MULTICOLOUR: return paint_cells<Multicolour>(target, count);
    case MODE_TEXT1: return paint_cells<Text1<false>>(target, count);
    case MODE_TEXT1_THIRDS: return paint_cells<Text1<true>>(target, count);
    case MODE_TEXT2: return paint_cells<Text2>(target, count);
    default: std::fill_n(target, count, video_clut[0]);
    }
}

void vdp_display_end() {
    const u8 scroll = vdp_table[VDP_SCROLL_COLUMNS];
    column = (scroll & 31) * scroll_unit(vdp_raster_mode & MODE_BITS);
    pixels_left = 0;
    // R#2 names the odd page of a pair, and the scroll starts in the even one.
    two_pages = vdp_table[VDP_MODE25] & R25_TWO_PAGES && vdp_table[VDP_NAME_TABLE] & R2_ODD_PAGE;
    other_page = two_pages && !(scroll & R26_SECOND_PAGE);
}
