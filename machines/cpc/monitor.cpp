// The monitor, which ends scanlines and frames.
// The monitor's two oscillators run by themselves and are only pulled by the sync pulses, so the picture
// drifts, rolls or settles as a real one does when a program moves them.
#include <algorithm>

#include "framework/video/video_frame.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/gate_array.h"
#include "machines/cpc/plus.h"
#include "machines/cpc/raster.h"

namespace {

constexpr int SHORTEST_LINE = 992, LONGEST_LINE = 1056;

// How long ago a pulse came stops mattering well before this.
constexpr int LONG_AGO = 1 << 20;

int hsync_match = 0; // hsync_count at the last HSYNC
int vsync_count = 0; // rows since the last VSYNC that was accepted
int vsync_match = 0; // rows since the frame began

bool frame_is_due() {
    return gate_count_r3y > 0 ? vsync_match >= video_vsync_min() : vsync_match > video_vsync_max();
}

// A frame of any height is centred.
void start_frame() {
    vsync_match = 0;
    if (crtc_type == 1 && u8(video_pos_z) == 0) crtc_syncs_update();
    const int top = (VIDEO_FRAME_H - vsync_limit) / 2 & ~1;
    video_newscanlines(video_pos_x, crtc_status & CRTC_ODD_FIELD ? top + VIDEO_SCANLINE_ROWS : top);
    video_hi_x_res = 0;
    video_threshold = VIDEO_THRESHOLD_USUAL;
}

// So is a line. The monitor goes by the middle of the pulse, which a short HSYNC brings forward.
int left_edge() {
    constexpr int FULL_PULSE = 6;
    int x = (VIDEO_FRAME_W - hsync_limit) / 2 + (hsync_count & (PIXELS_PER_MICROSECOND - 1));
    const bool short_pulse = crtc_limit_r3x >= 2 && crtc_limit_r3x <= FULL_PULSE;
    if (short_pulse && (crtc_table[R4_ROWS_TOTAL] == 0 || crtc_double == 0))
        x += (FULL_PULSE - crtc_limit_r3x) * PIXELS_PER_MICROSECOND / 2;
    return x;
}

// The pixels by which the oscillator gains on the sync pulses in this line.
int horizontal_pull() {
    constexpr int STRONGEST = 5;
    const int nearness = hsync_limit - 2 * (hsync_count - hsync_match);
    if (nearness <= 0) return nearness > -VIDEO_FRAME_W ? -STRONGEST : 0;
    const int error = hsync_match - HSYNC_FLYBACK;
    const int distance = std::abs(error);
    constexpr int FAR_AWAY = 15, NEARBY = 5, MIDDLE_PULL = 3;
    const int pull = distance > FAR_AWAY ? STRONGEST : distance > NEARBY ? MIDDLE_PULL : distance > 0;
    return error < 0 ? pull : -pull;
}

} // namespace

void monitor_hsync() {
    hsync_match = hsync_count;
}

void monitor_vsync() {
    const int line = (crtc_table[R0_LINE_TOTAL] + 1) * PIXELS_PER_MICROSECOND;
    hsync_limit = std::clamp(line, SHORTEST_LINE, LONGEST_LINE);
    if (vsync_count < video_vsync_min()) return;
    vsync_limit = std::min(vsync_count, video_vsync_max());
    vsync_count = 0;
}

void monitor_flyback() {
    if (video_scanline_shown()) {
        if (plus_line_open) video_main_sprites();
        video_drawscanline();
    }
    plus_line_open = false;

    if (frame_is_due()) start_frame();
    vsync_count = std::min(vsync_count + VIDEO_SCANLINE_ROWS, LONG_AGO);
    vsync_match += VIDEO_SCANLINE_ROWS;
    video_nextscanline(left_edge());

    hsync_count += horizontal_pull() - hsync_limit;
    hsync_match = std::max(hsync_match - hsync_limit, -LONG_AGO);
}
