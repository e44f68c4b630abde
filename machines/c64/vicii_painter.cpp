// The VIC-II's picture, a line at a time: the display window and the sprites in the middle of the line,
// the border over them at its end. Each of the chip's pixels is two of the frame's.
#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "framework/video/video_frame.h"
#include "machines/c64/vicii_sequencer.h"
#include "machines/common/picture.h"

namespace {

// In pixels of the view.
constexpr int CELL_W = VICII_CYCLE_PIXELS;
constexpr int WINDOW_X = 64, WINDOW_W = VICII_COLUMNS * CELL_W;
constexpr int NARROW_BORDER_L = 78, NARROW_BORDER_R = 82; // with 38 columns

constexpr int BLACK = 0;
constexpr u8 CELL_MULTICOLOUR = 0x08; // in the colour of a character
constexpr int CHARACTER_BYTES = 8;
constexpr u8 EXTENDED_CODES = 0x3F, ALL_CODES = 0xFF; // extended colour takes a code's top two bits
constexpr int INK_SHIFT = 4, EXTENDED_SHIFT = 6;      // of a matrix byte

// A byte for each cell of the window.
using Cells = std::array<u8, VICII_COLUMNS>;

Pixel* view_line() {
    return video_row(video_pos_y) + VIDEO_VIEW_X;
}

// ---- The graphics of a line

// Extended colour with either of the other two bits is no mode at all: it fetches as if idle and shows black.
enum class Mode : u8 { TEXT, MULTICOLOUR_TEXT, BITMAP, MULTICOLOUR_BITMAP, EXTENDED_TEXT, INVALID };

Mode display_mode() {
    return Mode(std::min(vicii_mode & VICII_MODE_BITS, int(Mode::INVALID)));
}

bool shows_idle_byte() {
    return (vicii_mode & VICII_MODE_IDLE) || display_mode() == Mode::INVALID;
}

Cells fetch_graphics() {
    constexpr int IDLE_ADDRESS = 0x3FFF, IDLE_ADDRESS_EXTENDED = 0x39FF;
    Cells graphics;
    const u8* const line = vicii_bitmap + vicii_eighth;
    const bool extended = vicii_mode & VICII_MODE_EXTENDED; // which holds two address lines low
    if (shows_idle_byte()) {
        graphics.fill(vicii_memory[extended ? IDLE_ADDRESS_EXTENDED : IDLE_ADDRESS]);
    } else if (vicii_mode & VICII_MODE_BITMAP) {
        for (int k = 0; k < VICII_COLUMNS; ++k)
            graphics[k] = line[((vicii_cursor + k) & (VICII_MATRIX_SIZE - 1)) * CHARACTER_BYTES];
    } else {
        const u8 code_bits = extended ? EXTENDED_CODES : ALL_CODES;
        for (int k = 0; k < VICII_COLUMNS; ++k)
            graphics[k] = line[(vicii_cache1[k] & code_bits) * CHARACTER_BYTES];
    }
    return graphics;
}

// ---- The window

// Two bits of a cell are four pixels of the frame, which are written in one go.
using Quad = Pixel __attribute__((vector_size(4 * sizeof(Pixel))));
constexpr int QUAD_W = 4;

void store(Pixel* target, Quad quad) {
    std::memcpy(target, &quad, sizeof quad);
}

Quad quad_of(int clut_entry) {
    return Quad{} + video_clut[clut_entry];
}

void paint_hires(Pixel* cell, u8 bits, Quad paper, Quad ink) {
    constexpr Pixel ON = ~Pixel{0};
    static constexpr Quad MASKS[] = {{0, 0, 0, 0}, {0, 0, ON, ON}, {ON, ON, 0, 0}, {ON, ON, ON, ON}};
    const Quad difference = paper ^ ink;
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i)
        store(cell + i * QUAD_W, paper ^ (difference & MASKS[bits >> (6 - 2 * i) & 3]));
}

void paint_pairs(Pixel* cell, u8 bits, const Quad (&colours)[4]) {
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) store(cell + i * QUAD_W, colours[bits >> (6 - 2 * i) & 3]);
}

// An idle chip has no codes or colours, so whatever would come from them is black.
void paint_idle(Pixel* window, u8 bits) {
    const Mode mode = display_mode();
    const Quad black = quad_of(BLACK);
    const Quad paper = mode == Mode::BITMAP || mode == Mode::INVALID ? black : quad_of(VIDEO_CLUT_BACKGROUND);
    if (mode == Mode::MULTICOLOUR_BITMAP)
        paint_pairs(window, bits, {paper, black, black, black});
    else
        paint_hires(window, bits, paper, black);
    for (int k = 1; k < VICII_COLUMNS; ++k) std::memcpy(window + k * CELL_W, window, CELL_W * sizeof(Pixel));
}

void paint_cells(Pixel* window, const Cells& graphics) {
    const auto each_cell = [&](auto paint) {
        for (int k = 0; k < VICII_COLUMNS; ++k)
            paint(window + k * CELL_W, graphics[k], vicii_cache1[k], vicii_cache2[k]);
    };
    const Quad paper = quad_of(VIDEO_CLUT_BACKGROUND);
    switch (display_mode()) {
    case Mode::TEXT:
        each_cell(
            [&](Pixel* cell, u8 bits, u8, u8 colour) { paint_hires(cell, bits, paper, quad_of(colour)); });
        break;
    case Mode::MULTICOLOUR_TEXT: {
        Quad colours[] = {paper, quad_of(VIDEO_CLUT_BACKGROUND + 1), quad_of(VIDEO_CLUT_BACKGROUND + 2),
                          paper};
        each_cell([&](Pixel* cell, u8 bits, u8, u8 colour) {
            colours[3] = quad_of(colour & ~CELL_MULTICOLOUR);
            if (colour & CELL_MULTICOLOUR)
                paint_pairs(cell, bits, colours);
            else
                paint_hires(cell, bits, paper, colours[3]);
        });
        break;
    }
    case Mode::BITMAP:
        each_cell([&](Pixel* cell, u8 bits, u8 code, u8) {
            paint_hires(cell, bits, quad_of(code & VICII_COLOUR_MASK), quad_of(code >> INK_SHIFT));
        });
        break;
    case Mode::MULTICOLOUR_BITMAP:
        each_cell([&](Pixel* cell, u8 bits, u8 code, u8 colour) {
            paint_pairs(
                cell, bits,
                {paper, quad_of(code >> INK_SHIFT), quad_of(code & VICII_COLOUR_MASK), quad_of(colour)});
        });
        break;
    case Mode::EXTENDED_TEXT:
        each_cell([&](Pixel* cell, u8 bits, u8 code, u8 colour) {
            paint_hires(cell, bits, quad_of(VIDEO_CLUT_BACKGROUND + (code >> EXTENDED_SHIFT)),
                        quad_of(colour));
        });
        break;
    case Mode::INVALID: break;
    }
}

// Paints the whole width of the view, since an open border shows what lies beside the window.
void paint_window(Pixel* line, const Cells& graphics) {
    Pixel* const window = line + WINDOW_X + 2 * vicii_horizon;
    std::fill(line, window, video_clut[vicii_mode & VICII_MODE_EXTENDED ? BLACK : VIDEO_CLUT_BACKGROUND]);
    if (shows_idle_byte())
        paint_idle(window, graphics[0]);
    else
        paint_cells(window, graphics);
    std::fill(window + WINDOW_W, line + VIDEO_VIEW_W, video_clut[VIDEO_CLUT_BACKGROUND]);
}

// ---- Collisions

// Up to 64 of the chip's pixels, the leftmost in the highest bit.
using Strip = u64;

constexpr int WINDOW_SPRITE_X = 24; // the X of a sprite that starts where the unscrolled window does
constexpr int SPRITE_W = 24;

// What lies on the line so far: the graphics' foreground, with empty cells on both sides for the sprites
// in the borders, and the sprites' opaque pixels.
constexpr int MARGIN_CELLS = 16;
struct {
    std::array<u8, MARGIN_CELLS + VICII_COLUMNS + MARGIN_CELLS> foreground;
    u8 sprites;
    std::array<int, VICII_SPRITES> x;
    std::array<Strip, VICII_SPRITES> opaque;
} vicii_hits;

// Whether the whole line is read as pairs. Unseen lines have rules of their own for the idle byte.
bool line_has_pairs(bool seen) {
    const bool idle = vicii_mode & VICII_MODE_IDLE;
    if (display_mode() == Mode::MULTICOLOUR_BITMAP) return seen || !idle;
    return !seen && !idle && (vicii_mode & VICII_MODE_EXTENDED) && (vicii_mode & VICII_MODE_MULTICOLOUR);
}

// Of a pair, only the first bit counts: 01 is background too.
void mark_foreground(const Cells& graphics, bool seen) {
    const u8 always = line_has_pairs(seen) ? CELL_MULTICOLOUR : 0;
    const u8 by_colour =
        display_mode() == Mode::MULTICOLOUR_TEXT && !shows_idle_byte() ? CELL_MULTICOLOUR : 0;
    for (int k = 0; k < VICII_COLUMNS; ++k) {
        const u8 first_bits = graphics[k] & 0xAA;
        const bool pairs = always | (vicii_cache2[k] & by_colour);
        vicii_hits.foreground[MARGIN_CELLS + k] = pairs ? first_bits | first_bits >> 1 : graphics[k];
    }
    vicii_hits.sprites = 0;
}

Strip foreground_at(int x) {
    const int pixel = MARGIN_CELLS * BYTE_BITS + x - WINDOW_SPRITE_X - vicii_horizon;
    Strip strip = 0;
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) strip = strip << 8 | vicii_hits.foreground[pixel / BYTE_BITS + i];
    return strip << pixel % BYTE_BITS;
}

Strip sprite_at(int n, int x) {
    const int distance = vicii_hits.x[n] - x;
    if (std::abs(distance) >= 2 * SPRITE_W) return 0;
    return distance >= 0 ? vicii_hits.opaque[n] >> distance : vicii_hits.opaque[n] << -distance;
}

// Only the first collision since the register was read raises the flag.
void report_collision(int index, u8 sprites, u8 irq_source) {
    if (vicii_noimpacts) return;
    if (!vicii_table[index]) vicii_table[VICII_IRQ_FLAGS] |= irq_source;
    vicii_table[index] |= sprites;
}

// Adds a sprite to the line and returns its pixels that nothing hides. A sprite of a lower number
// hides it even where that one is itself behind the graphics.
Strip collide(int n, int x, Strip opaque) {
    const u8 bit = u8(1 << n);
    Strip visible = opaque;
    u8 touched = 0;
    for (unsigned left = vicii_hits.sprites; left; left &= left - 1) {
        const int other = std::countr_zero(left);
        const Strip overlap = sprite_at(other, x) & opaque;
        if (overlap) touched |= 1 << other;
        visible &= ~overlap;
    }
    if (touched) report_collision(VICII_HIT_SPRITE, touched | bit, VICII_IRQ_HIT_SPRITE);

    if (const Strip overlap = foreground_at(x) & opaque) {
        report_collision(VICII_HIT_GRAPHICS, bit, VICII_IRQ_HIT_GRAPHICS);
        if (vicii_table[VICII_SPRITE_BEHIND] & bit) visible &= ~overlap;
    }
    vicii_hits.sprites |= bit;
    vicii_hits.x[n] = x;
    vicii_hits.opaque[n] = opaque;
    return visible;
}

// ---- Sprites

Strip sprite_strip(u32 bits, bool wide) {
    if (!wide) return Strip{bits} << (64 - SPRITE_W);
    return Strip{DOUBLED_BITS[bits >> 16]} << 48 | Strip{DOUBLED_BITS[bits >> 8 & 0xFF]} << 32 |
           Strip{DOUBLED_BITS[bits & 0xFF]} << 16;
}

void paint_strip(Pixel* start, Strip strip, int clut_entry) {
    const Pixel colour = video_clut[clut_entry];
    for (; strip; strip &= strip - 1) {
        Pixel* const pixel = start + 2 * (63 - std::countr_zero(strip));
        pixel[0] = pixel[1] = colour;
    }
}

// `line` is the view's left edge, or null when the sprite only collides.
void vicii_blit_sprite(Pixel* line, int n, u32 data) {
    constexpr int LAST_X = 383; // those beyond come round on the left
    constexpr int LEFT_CLOSED = -24, LEFT_OPEN = -56, RIGHT_CLOSED = 320,
                  RIGHT_OPEN = 352; // by the side borders
    const auto has = [n](int index) { return vicii_table[index] >> n & 1; };
    const bool wide = has(VICII_SPRITE_WIDE);
    int x = has(VICII_SPRITE_X8) << 8 | vicii_table[VICII_SPRITE_REGISTERS * n];
    if (x > LAST_X) {
        x -= 8 * vicii_len_x;
        if (x >= 0) return;
    }
    // A sprite that the borders hide altogether does not collide either.
    const int vicii_sprite_min = vicii_copy_border_l ? LEFT_CLOSED : LEFT_OPEN,
              vicii_sprite_max = vicii_copy_border_l ? RIGHT_CLOSED : RIGHT_OPEN;
    const int offset = x - WINDOW_SPRITE_X;
    if (offset >= vicii_sprite_max || (wide ? x : offset) <= vicii_sprite_min) return;

    // The two bits that select each pixel's colour. A plain sprite's pixels are like the pair 10.
    Strip high = 0, low = 0;
    if (has(VICII_SPRITE_MULTICOLOUR)) {
        high = sprite_strip((data & 0xAAAAAA) / 2 * 3, wide);
        low = sprite_strip((data & 0x555555) * 3, wide);
    } else {
        high = sprite_strip(data, wide);
    }
    Strip visible = collide(n, x, high | low);
    if (!line) return;

    const int left = WINDOW_X + 2 * offset;
    const int room = (VIDEO_VIEW_W - left) / 2;
    if (room < 64) visible &= ~(~Strip{0} >> room);
    paint_strip(line + left, visible & ~high, VIDEO_CLUT_SPRITE_SHARED);
    paint_strip(line + left, visible & ~low, VIDEO_CLUT_SPRITE + n);
    paint_strip(line + left, visible & high & low, VIDEO_CLUT_SPRITE_SHARED + 1);
}

// ---- The border

Quad border_at(int x) {
    return quad_of(vicii_copy_border[(VIDEO_VIEW_X + x) / CELL_W]);
}

void paint_border_cells(Pixel* line, int from, int to) {
    for (int x = from; x < to; x += CELL_W) {
        const Quad colour = border_at(x);
#pragma GCC unroll 4
        for (int i = 0; i < CELL_W; i += QUAD_W) store(line + x + i, colour);
    }
}

// The pixels that 38 columns take from the window.
void paint_border_pixels(Pixel* line, int from, int to) {
    for (int x = from; x < to; ++x) line[x] = border_at(x)[0];
}

void vicii_border_line(Pixel* line) {
    if (vicii_lastmode & VICII_MODE_VERTICAL_BORDER) {
        paint_border_cells(line, 0, VIDEO_VIEW_W);
        return;
    }
    const bool narrow = !(vicii_port_22 & VICII_X_40_COLUMNS);
    if (vicii_copy_border_l) {
        paint_border_cells(line, 0, WINDOW_X);
        if (narrow) paint_border_pixels(line, WINDOW_X, NARROW_BORDER_L);
    }
    if (vicii_copy_border_r) {
        if (narrow) paint_border_pixels(line, VIDEO_VIEW_W - NARROW_BORDER_R, WINDOW_X + WINDOW_W);
        paint_border_cells(line, WINDOW_X + WINDOW_W, VIDEO_VIEW_W);
    }
}

} // namespace

void vicii_draw_canvas() {
    const bool seen = video_row_in_view(frame_pos_y);
    const bool sprites = vicii_cow && !vicii_nosprites;
    if (!seen && (!sprites || vicii_noimpacts)) return;

    Pixel* const line = seen ? view_line() : nullptr;
    const Cells graphics = fetch_graphics();
    if (seen) paint_window(line, graphics);
    if (!sprites) return;

    mark_foreground(graphics, seen);
    for (int n = 0; n < VICII_SPRITES; ++n)
        if (vicii_sprite_k[n]) vicii_blit_sprite(line, n, std::exchange(vicii_sprite_k[n], 0));
}

void vicii_sample_border() {
    const int passed = std::clamp(video_pos_x / CELL_W, 0, int(vicii_copy_border.size()));
    if (passed > vicii_border_sampled)
        std::fill(vicii_copy_border.begin() + vicii_border_sampled, vicii_copy_border.begin() + passed,
                  vicii_table[VICII_BORDER] & VICII_COLOUR_MASK);
    vicii_border_sampled = passed;
}

void vicii_draw_border() {
    if (!video_row_in_view(frame_pos_y)) return;
    vicii_sample_border();
    vicii_border_line(view_line());
}
