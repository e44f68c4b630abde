// What the ASIC does to a line of the display: it shifts it for the soft scroll and lays the sprites over it.
// They are drawn behind the beam, in stretches that end wherever the processor could change them.
#include <algorithm>

#include "machines/cpc/crtc.h"
#include "machines/cpc/gate_array.h"
#include "machines/cpc/palette.h"
#include "machines/cpc/plus.h"
#include "machines/cpc/raster.h"

namespace {

int plus_sprite_offset = 0;   // the column at which the open line begins
int plus_sprite_latest = 0;   // and up to which its sprites are drawn
Pixel plus_sprite_border = 0; // the border's colour when it began

void shift_beam(int pixels) {
    video_pos_x += pixels;
    video_target += pixels;
}

void draw_sprite(int sprite) {
    const SpriteAttributes attributes = plus_sprite(sprite);
    if (!attributes.visible()) return;
    constexpr int LINE_MASK = 511; // Y has nine bits, and so wraps round
    const int row = ((crtc_line - attributes.y) & LINE_MASK) >> (attributes.zoom_y() - 1);
    if (row >= SPRITE_SIDE) return;

    const int shift = attributes.zoom_x() - 1;
    const int left = plus_sprite_offset + attributes.x;
    const int right = left + (SPRITE_SIDE << shift);
    if (right <= plus_sprite_latest || left >= video_pos_x) return;
    if (shift == 0 || (left & 1)) video_hi_x_res |= VIDEO_UNPAIRED;

    Pixel* const line = video_row(video_pos_y);
    const int end = std::min({right, video_pos_x, VIDEO_VIEW_X + VIDEO_VIEW_W});
    for (int x = std::max({left, plus_sprite_latest, VIDEO_VIEW_X}); x < end; ++x)
        if (const int pen = plus_sprite_pen(sprite, row, (x - left) >> shift))
            line[x] = video_clut[CLUT_SPRITES + pen];
}

} // namespace

void video_plus_start() {
    if (plus_line_open) {
        video_main_sprites();
        video_plus_cleanup();
    }
    plus_line_open = true;
    plus_sprite_border = video_clut[GATE_BORDER];
    plus_sprite_offset = video_pos_x;

    if (plus_gate_enabled) {
        plus_sprite_adjust = plus_bank[PLUS_BANK_SSCR] & SSCR_PIXELS;
        const Pixel gap = gate_status & GATE_BLANKING ? video_xlat[GATE_BLACK] : plus_sprite_border;
        if (video_character_in_view(video_pos_x)) std::fill_n(video_target, plus_sprite_adjust, gap);
    } else {
        plus_sprite_adjust = (gate_status & GATE_MODE) == 2 ? -1 : 0; // mode 2 comes a pixel early
    }
    shift_beam(plus_sprite_adjust);
    plus_sprite_latest = video_pos_x;
}

// Sprite 0 is in front of them all.
void video_main_sprites() {
    if (video_pos_x <= plus_sprite_latest) return;
    for (int sprite = PLUS_SPRITES - 1; sprite >= 0; --sprite) draw_sprite(sprite);
    plus_sprite_latest = video_pos_x;
}

// The beam goes back by the scroll, so that the border covers what was shifted out.
void video_plus_cleanup() {
    if ((plus_bank[PLUS_BANK_SSCR] & SSCR_WIDE_BORDER) && video_character_in_view(plus_sprite_offset))
        std::fill_n(video_row(video_pos_y) + plus_sprite_offset, PIXELS_PER_MICROSECOND, plus_sprite_border);
    if (plus_sprite_adjust < 0 && video_character_in_view(video_pos_x))
        *video_target = video_clut[GATE_BORDER];
    shift_beam(-plus_sprite_adjust);
    plus_sprite_adjust = 0;
    plus_line_open = false;
}
