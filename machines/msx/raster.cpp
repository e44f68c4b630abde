// The beam's way along a line, and what the VDP does at each of its edges.
#include "machines/msx/raster.h"

#include <algorithm>

#include "cpu/z80/z80_machine.h"
#include "framework/helpers/digits.h"
#include "framework/video/video_frame.h"
#include "machines/common/picture.h"
#include "machines/msx/cmos.h"
#include "machines/msx/firmware.h"
#include "machines/msx/model.h"
#include "machines/msx/sound.h"
#include "machines/msx/vdp_colours.h"
#include "machines/msx/vdp_display.h"
#include "machines/msx/vdp_sprites.h"

namespace {

// Positions in the line, in half-dots. Nothing is painted before it starts.
constexpr int LINE_START = VIDEO_VIEW_X;
constexpr int GRAPHIC_LEFT = 108, GRAPHIC_WIDTH = 256 * VDP_DOT;
constexpr int TEXT_LEFT = 124, TEXT_WIDTH = 240 * VDP_DOT;
constexpr int MASK_WIDTH = 8 * VDP_DOT;

// Both frame rates centre their display in the view.
constexpr int FIRST_ROW_60_HZ = 50;
constexpr int CENTRING_50_HZ = 320, CENTRING_60_HZ = 270;

// The edges of this line's display, where it would start without the V9958's scrolling, and where the
// sprites' dot 0 is.
int display_left = GRAPHIC_LEFT, display_right = GRAPHIC_LEFT + GRAPHIC_WIDTH;
int unscrolled_left = GRAPHIC_LEFT, sprites_left = GRAPHIC_LEFT;

Pixel border = 0;

bool mask_due = false; // the first dots of this line are to be hidden
Pixel mask_colour = 0;

int spare_half_dot = 0; // the beam moves by whole dots

constexpr int NIBBLE_SIGN = 0x08;

constexpr int signed_nibble(int value) {
    return ((value & NIBBLE) ^ NIBBLE_SIGN) - NIBBLE_SIGN;
}

int first_raster() {
    const int centring = bios_is_50_hz() ? CENTRING_50_HZ : CENTRING_60_HZ;
    return signed_nibble(vdp_table[VDP_ADJUST] >> NIBBLE_BITS) + (vdp_finalraster - centring) / 2;
}

int first_row() {
    return bios_is_50_hz() ? 0 : FIRST_ROW_60_HZ;
}

void raster_set(int raster) {
    vdp_raster = raster;
    vdp_raster_add8 = u8(raster + vdp_table[VDP_SCROLL_Y]);
}

// The lines that can match R#19 are those from 0 to just before this one.
int line_interrupt_limit() {
    constexpr int AT_50_HZ = 256, WITH_212_LINES = 245, WITH_192_LINES = 235;
    if (bios_is_50_hz()) return AT_50_HZ;
    return vdp_table[VDP_MODE9] & R9_212_LINES ? WITH_212_LINES : WITH_192_LINES;
}

// ---- The events of a line

void place_display() {
    const int adjust = signed_nibble(vdp_table[VDP_ADJUST]) * VDP_DOT;
    const bool text = vdp_raster_mode & MODE_M1;
    sprites_left = GRAPHIC_LEFT - adjust;
    unscrolled_left = text ? TEXT_LEFT - adjust : sprites_left;
    display_left = unscrolled_left;
    if (!(vdp_raster_mode & (MODE_M1 | MODE_M2)))
        display_left += (vdp_table[VDP_SCROLL_DOTS] & R27_DOTS) * VDP_DOT;
    display_right = unscrolled_left + (text ? TEXT_WIDTH : GRAPHIC_WIDTH);
}

void start_line() {
    if (vdp_raster >= -1 && vdp_raster < vdp_finalraster) {
        video_sprites_calc();
        if (vdp_raster < vdp_finalraster - 1) video_sprites_test(vdp_raster_add8);
    }
    vdp_reload();
    place_display();
}

void start_display() {
    if (!(vdp_table[VDP_MODE0] & R0_LINE_IRQ)) {
        vdp_state[VDP_STATUS1] &= ~S1_LINE;
        z80_irq &= ~VDP_IRQ_LINE;
    }
    u8& status2 = vdp_state[VDP_STATUS2];
    status2 &= ~S2_HORIZONTAL_RETRACE;
    if (vdp_raster == 0) status2 &= ~S2_VERTICAL_RETRACE;
    if (vdp_raster == vdp_finalraster) {
        status2 |= S2_VERTICAL_RETRACE;
        vdp_state[VDP_STATUS0] |= S0_FRAME;
        if (vdp_table[VDP_MODE1] & R1_FRAME_IRQ) z80_irq |= VDP_IRQ_FRAME;
    }

    vdp_mode_update();
    const int mode = vdp_raster_mode & ~MODE_SPRITES;
    video_hi_x_res =
        mode == MODE_TEXT2 || mode == MODE_GRAPHIC5 || mode == MODE_GRAPHIC6 ? VIDEO_UNPAIRED : 0;
    border = vdp_border_update();
    mask_due = vdp_table[VDP_MODE25] & R25_MASK;
    mask_colour = border;
    vdp_display_start();
}

void end_display() {
    vdp_display_end();
    Pixel* const row = video_scanline_shown() ? video_row(video_pos_y) : nullptr;
    if (vdp_raster_mode & MODE_SPRITES)
        video_sprites_draw(row ? row + sprites_left : nullptr, vdp_raster_add8);
    if (row && mask_due) std::fill_n(row + unscrolled_left, MASK_WIDTH, mask_colour);

    vdp_state[VDP_STATUS2] |= S2_HORIZONTAL_RETRACE;
    if (vdp_raster_add8 == vdp_table[VDP_INTERRUPT_LINE] && vdp_raster >= 0 &&
        vdp_raster < line_interrupt_limit()) {
        vdp_state[VDP_STATUS1] |= S1_LINE;
        if (vdp_table[VDP_MODE0] & R0_LINE_IRQ) z80_irq |= VDP_IRQ_LINE;
    }
}

void end_frame() {
    vdp_frame();
    cmos_frame();
    raster_set(first_raster());
    vdp_count_y = 0;
    video_newscanlines(0, first_row());
}

void end_line() {
    if (video_scanline_shown()) video_drawscanline();
    video_nextscanline(0);
    raster_set(vdp_raster + 1);
    cmos_line();
    // Writes to the extra sound chips do not bring the sound up to date, so this does it once in between.
    if (++vdp_count_y == LINES_PER_FRAME / 2 && audio_extras_playing()) audio_dirty = true;
    if (vdp_count_y >= LINES_PER_FRAME) end_frame();
}

// ---- The beam

enum class Paint { NOTHING, BORDER, DISPLAY };

// Moves the beam towards `end` by as many of the half-dots as that takes. Returns whether it got there.
template <Paint WHAT>
bool sweep(int end, int& half_dots) {
    const int count = std::min(half_dots, end - video_pos_x);
    if (WHAT != Paint::NOTHING && video_scanline_shown()) {
        if (WHAT == Paint::DISPLAY && !(vdp_raster_mode & MODE_BLANK))
            vdp_display_paint(video_target, count);
        else
            std::fill_n(video_target, count, Pixel(border));
    }
    half_dots -= count;
    video_target += count;
    video_pos_x += count;
    return video_pos_x == end;
}

} // namespace

void video_main(int time) {
    int half_dots = time * VDP_HALF_DOTS_PER_TICK + spare_half_dot;
    spare_half_dot = half_dots & 1;
    half_dots -= spare_half_dot;
    border = vdp_border_update();

    while (half_dots > 0) {
        if (video_pos_x < LINE_START) {
            if (sweep<Paint::NOTHING>(LINE_START, half_dots)) start_line();
        } else if (video_pos_x < display_left) {
            if (sweep<Paint::BORDER>(display_left, half_dots)) start_display();
        } else if (video_pos_x < display_right) {
            if (sweep<Paint::DISPLAY>(display_right, half_dots)) end_display();
        } else {
            if (sweep<Paint::BORDER>(VDP_LINE_HALF_DOTS, half_dots)) end_line();
        }
    }
}

void vdp_raster_seek(int x, int line) {
    vdp_count_y = std::clamp(line, 0, VDP_LINES_50_HZ - 1);
    raster_set(first_raster() + vdp_count_y);
    const int field = video_pos_y & 1;
    const int row = first_row() + 2 * vdp_count_y + field;
    frame_pos_y += row - video_pos_y;
    video_seek(std::clamp(x, 0, VDP_LINE_HALF_DOTS - 1) & ~1, row);

    // The TMS9918 has no S#2 for a snapshot to hold, so its retrace follows from the line.
    if (type_id == TYPE_MSX) {
        const bool displaying = vdp_raster >= 0 && vdp_raster < vdp_finalraster;
        vdp_state[VDP_STATUS2] = displaying ? 0 : S2_VERTICAL_RETRACE;
    }
    vdp_mode_update();
    place_display();
}
