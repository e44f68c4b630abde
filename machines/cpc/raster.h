// The raster engine, which runs the CRTC, the Gate Array and the Plus's ASIC in step and paints the frame,
// and the monitor, which ends scanlines and frames as their sync pulses pull it.
#pragma once

#include "framework/video/video_frame.h"
#include "machines/common/picture.h"

inline constexpr int PIXELS_PER_MICROSECOND = 16;

// Whether any of the sixteen pixels from this column on are seen.
constexpr bool video_character_in_view(int x) {
    return x > VIDEO_VIEW_X - PIXELS_PER_MICROSECOND && x < VIDEO_VIEW_X + VIDEO_VIEW_W;
}

// Runs that many microseconds of real time.
void video_main(int time);

// Left of this column the processor runs an instruction at a time, so that it sees interrupts when they come.
// A frame starts with the usual one, and line lengths that put HSYNC further right raise it.
inline int video_threshold = VIDEO_FRAME_W;
inline constexpr int VIDEO_THRESHOLD_USUAL = 256, VIDEO_THRESHOLD_RAISED = 640;

// ---- The monitor

// The picture that it has locked to, in pixels and rows of the frame.
inline int hsync_limit = VIDEO_FRAME_W, vsync_limit = VIDEO_FRAME_H;

// Setting: the vertical hold is wide, and accepts shorter and longer frames.
inline bool crtc_hold = false;

// The shortest and the longest frame that it accepts, in rows.
inline constexpr int VSYNC_MIN_ROWS = 592, VSYNC_MAX_ROWS = 704;
inline constexpr int VSYNC_MIN_ROWS_HELD = 560, VSYNC_MAX_ROWS_HELD = 784;

inline int video_vsync_min() {
    return crtc_hold ? VSYNC_MIN_ROWS_HELD : VSYNC_MIN_ROWS;
}
inline int video_vsync_max() {
    return crtc_hold ? VSYNC_MAX_ROWS_HELD : VSYNC_MAX_ROWS;
}

// The beam's way along the scanline since it flew back, which it does on reaching the last.
inline int hsync_count = 0;
inline constexpr int HSYNC_FLYBACK = 1056;

void monitor_hsync();
void monitor_vsync();

// Ends the scanline, and the frame if that is due.
void monitor_flyback();
