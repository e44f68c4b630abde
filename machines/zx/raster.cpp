// The ULA's fetches and pixels, with its snow and a television set's colour bleed.
// The steps are taken in runs, each as long as nothing happens in it but more paper or more border.
#include "machines/zx/raster.h"

#include <algorithm>

#include "framework/helpers/digits.h"
#include "framework/video/colour.h"
#include "framework/video/video_frame.h"
#include "machines/common/machine.h"
#include "machines/zx/palette.h"

namespace {

constexpr int STEP_PIXELS = 16; // two of the frame for each of the Spectrum's
constexpr int VIEW_RIGHT = VIDEO_VIEW_X + VIDEO_VIEW_W;
constexpr int PAPER_LEFT = 288, PAPER_WIDTH = ULA_PAPER_COLUMNS * STEP_PIXELS;
constexpr int LINES_ABOVE_PAPER = 64;
constexpr int FLASH_FRAMES = 16;

// A display line's number: its block of eight character rows, its pixel line in the row, and the row.
constexpr int LINE_BLOCK_BITS = 0xC0, LINE_PIXEL_BITS = 0x07, LINE_ROW_BITS = 0x38;
constexpr int LINES_PER_ROW = 8;

struct Column {
    u8 bitmap, attribute;
};
Column even_column; // fetched, and waiting to be painted together with the odd one

bool on_paper_line() {
    return ula_shown_y >= 0 && ula_shown_y < ULA_PAPER_LINES;
}

bool on_paper() {
    return on_paper_line() && ula_shown_x < ULA_PAPER_COLUMNS;
}

void move_beam(int steps) {
    video_target += steps * STEP_PIXELS;
    video_pos_x += steps * STEP_PIXELS;
}

// ---- Snow
//
// While I points into contended memory, the processor's refresh cycles get in the way of the first
// of each two fetches, and the low bits of R end up in its address.

constexpr u8 SNOW_ADDRESS_BITS = 31;

// The bank the snow reads from: 1 or 5 by the top bit of the paged bank, and two further on with the shadow
// screen.
constexpr int SNOW_BANK_LOW = 1, SNOW_BANK_HIGH = 5, SNOW_BANK_SHADOW = 2;
u8 ula_snow_a = 0;                                   // those bits or none; latched once a frame
u8 snow_offset = 0;                                  // what R has put there for this line
const u8* ula_stormy = ram_bank(BANK_SCREEN).data(); // the screen as the even columns see it

void ula_stormy_calc(u8 refresh) {
    snow_offset = refresh & ula_snow_a;
    const u8* bank = ula_screen;
    // On the larger models the bank goes astray as well.
    if (ula_snow_a && type_id != TYPE_48K)
        bank = ram_bank((ula_v2 & PAGING_UPPER_BANKS ? SNOW_BANK_HIGH : SNOW_BANK_LOW) +
                        (ula_v2 & PAGING_SHADOW_SCREEN ? SNOW_BANK_SHADOW : 0))
                   .data();
    ula_stormy = bank + snow_offset;
}

// ---- Chromatrons: what the colour signal of a television set makes of fine detail

bool chromatronz = false; // on this line

// A dotted line whose paper has green and whose ink has none lights up.
u8 chromatron_attribute(Column column) {
    constexpr u8 DOTTED = 0xAA, PAPER_GREEN = 0x20, INK_GREEN = 0x04;
    const bool lights_up = column.bitmap == DOTTED &&
                           (column.attribute & (ATTRIBUTE_BRIGHT | PAPER_GREEN | INK_GREEN)) == PAPER_GREEN;
    return lights_up ? column.attribute | ATTRIBUTE_BRIGHT : column.attribute;
}

// Of two neighbouring pixels one takes their mean red and the other their mean green. Which is which
// changes along the line, from line to line and from field to field.
void chromatron_blend() {
    constexpr Pixel RED = 0xFF0000, GREEN = 0x00FF00;
    const auto bleed = [](Pixel own, Pixel other, Pixel channel) {
        const Pixel one = channel & -channel;
        return (own & ~channel) | (((own & channel) + (other & channel) + one) >> 1 & channel);
    };
    const int first_phase = (frame_pos_y ^ 2 * video_interlaces) & 2;
    Pixel* pixels = video_row(video_pos_y) + PAPER_LEFT;
    for (int pair = 0; pair < PAPER_WIDTH / 4; ++pair, pixels += 4) {
        const bool green_first = (pair + first_phase) & 2;
        const Pixel left = pixels[0], right = pixels[2];
        pixels[0] = pixels[1] = bleed(left, right, green_first ? GREEN : RED);
        pixels[2] = pixels[3] = bleed(right, left, green_first ? RED : GREEN);
    }
}

// ---- Paper and border

// For each four bits of a bitmap, their pixels: all ones where there is ink.
constexpr int NIBBLE_VALUES = 16, NIBBLE_TOP = 0x08;
alignas(32) constexpr auto INK_MASKS = [] {
    std::array<std::array<Pixel, STEP_PIXELS / 2>, NIBBLE_VALUES> masks{};
    for (int bits = 0; bits < std::ssize(masks); ++bits)
        for (int pixel = 0; pixel < STEP_PIXELS / 2; ++pixel)
            masks[bits][pixel] = bits << pixel / 2 & NIBBLE_TOP ? ~Pixel{} : 0;
    return masks;
}();

void paint_column(Pixel* __restrict pixels, Column column) {
    constexpr int HALF = STEP_PIXELS / 2;
    const auto [paper, ink] = ula_clut[column.attribute];
    const Pixel* const left = INK_MASKS[column.bitmap >> NIBBLE_BITS].data();
    const Pixel* const right = INK_MASKS[column.bitmap & NIBBLE].data();
    for (int pixel = 0; pixel < HALF; ++pixel) pixels[pixel] = paper ^ (left[pixel] & (paper ^ ink));
    for (int pixel = 0; pixel < HALF; ++pixel) pixels[HALF + pixel] = paper ^ (right[pixel] & (paper ^ ink));
}

// The beam stays behind in an even column, and the odd one then paints both.
void run_paper(int steps) {
    // The line that a change of model has thrown out of step may not fit the frame.
    const bool painting =
        video_row_in_view(frame_pos_y) && video_pos_x + (steps + 1) * STEP_PIXELS <= VIDEO_FRAME_W;
    const bool bleeding = chromatronz;
    const u8* const screen = ula_screen;
    const u8* const stormy = ula_stormy;
    int bitmap = ula_bitmap, attrib = ula_attrib;
    int bus = ula_bus, bus3 = ula_bus3;
    Column even = even_column;
    Pixel* pixels = video_target;

    for (int x = ula_shown_x, end = x + steps; x < end; ++x, ++bitmap, ++attrib) {
        if (x % 2 == 0) {
            even = {stormy[bitmap], stormy[attrib]};
            bus = even.attribute;
            bus3 = screen[attrib + 1];
            continue;
        }
        Column odd = {screen[bitmap], screen[attrib]};
        if (bleeding) [[unlikely]] {
            even.attribute = chromatron_attribute(even);
            odd.attribute = chromatron_attribute(odd);
        }
        bus = odd.attribute;
        if (painting) {
            paint_column(pixels, even);
            paint_column(pixels + STEP_PIXELS, odd);
        }
        pixels += 2 * STEP_PIXELS;
    }

    move_beam(int(pixels - video_target) / STEP_PIXELS);
    even_column = even;
    ula_bitmap = bitmap;
    ula_attrib = attrib;
    ula_bus = bus;
    ula_bus3 = bus3;
}

void run_border(int steps) {
    const int left = std::max(video_pos_x, VIDEO_VIEW_X);
    const int right = std::min(video_pos_x + steps * STEP_PIXELS, VIEW_RIGHT);
    if (left < right && video_row_in_view(video_pos_y)) {
        ula_bus = ULA_BUS_IDLE;
        if (video_row_in_view(frame_pos_y)) {
            const Pixel colour = video_clut[CLUT_BORDER];
            Pixel* const row = video_row(video_pos_y);
            for (int x = left; x < right; x += STEP_PIXELS) std::fill_n(row + x, STEP_PIXELS, colour);
        }
    }
    move_beam(steps);
}

// ---- The ends of lines and frames

void fly_back() {
    if (video_scanline_shown()) {
        if (chromatronz && on_paper_line()) chromatron_blend();
        video_drawscanline();
    }
    video_nextscanline(0);
}

// The screen is three blocks of eight rows of characters, and a block holds all their first lines first.
void next_display_line() {
    ula_shown_x = 0;
    ++ula_shown_y;
    if (!on_paper_line()) return;
    ula_bitmap = (ula_shown_y & LINE_BLOCK_BITS) << 5 | (ula_shown_y & LINE_PIXEL_BITS) << 8 |
                 (ula_shown_y & LINE_ROW_BITS) << 2;
    ula_attrib = ULA_ATTRIBUTES + ula_shown_y / LINES_PER_ROW * ULA_PAPER_COLUMNS;
    ula_stormy_calc(z80_low(z80_ir));
}

void next_frame() {
    if (video_pos_z % FLASH_FRAMES == 0 && !ulaplus_in_force()) ula_clut_flash();

    ula_count_y = ula_start_y;
    ula_shown_x = ula_fix_chr;
    ula_shown_y = ula_start_y - LINES_ABOVE_PAPER;
    const bool flown_back = ula_fix_chr > ula_start_x; // the Pentagon's frame starts after that point
    video_newscanlines(video_pos_x, 2 * (ula_start_y + flown_back));

    const bool refresh_contended = ula_clash_mreq[z80_ir >> Z80_PAGE_BITS] != ULA_CLASH_NONE;
    ula_snow_a = !ula_snow_disabled && refresh_contended ? SNOW_ADDRESS_BITS : 0;

    z80_irq = 1;
    ula_clash_z = ula_frame_time() + ULA_STEP; // the contention clock runs one step ahead
}

void next_timing_line() {
    ula_count_x = 0;
    chromatronz = chromatrons && video_type != VIDEO_TYPE_MONOCHROME && video_type != VIDEO_TYPE_GREEN;
    ula_v1_cache = type_id == TYPE_48K && ula_v1 & ula_v1_issue ? 0 : ULA_EAR;
    if (++ula_count_y >= ula_limit_y) next_frame();
}

// The display column at which the present run must end.
int next_display_event() {
    if (on_paper()) return ULA_PAPER_COLUMNS;
    return ula_shown_x < ula_start_x ? ula_start_x : ula_limit_x;
}

} // namespace

void video_main(int time) {
    ula_count_z += time;
    while (ula_count_z >= ULA_STEP) {
        if (ula_shown_x == ula_start_x) fly_back();

        // A change of model can leave a counter beyond its new limit; one more step then wraps it.
        const int room = std::min(next_display_event() - ula_shown_x, ula_limit_x - ula_count_x);
        const int steps = std::clamp(room, 1, ula_count_z / ULA_STEP);
        if (on_paper())
            run_paper(steps);
        else
            run_border(steps);

        ula_count_z -= steps * ULA_STEP;
        ula_shown_x += steps;
        ula_count_x += steps;
        if (ula_shown_x >= ula_limit_x) next_display_line();
        if (ula_count_x >= ula_limit_x) next_timing_line();
    }
    if (ula_count_x >= ula_irq_0_x) z80_irq = 0;
}

void ula_screen_select(int bank) {
    ula_screen = ram_bank(bank).data();
    ula_stormy_calc(snow_offset);
}

// In the four T-states of an even column the ULA reads the bitmaps and the attributes of two.
u8 z80_recv_ula() {
    if (!on_paper() || ula_shown_x % 2) return type_id == TYPE_PLUS3 ? u8(ula_bus3) : NOBODY_ANSWERS;
    const int column = ula_count_z >> 1 & 1;
    return ula_screen[(ula_count_z & 1 ? ula_attrib : ula_bitmap) + column];
}

void ula_border_retouch() {
    const bool just_painted = ula_bus == ULA_BUS_IDLE && video_row_in_view(frame_pos_y) &&
                              video_pos_x > VIDEO_VIEW_X && video_pos_x <= VIEW_RIGHT;
    if (!just_painted) return;
    const int pixels = (ULA_STEP - 1 - ula_count_z) * STEP_PIXELS / ULA_STEP;
    std::fill(video_target - pixels, video_target, video_clut[CLUT_BORDER]);
}
