// The VDP as time passes: it paints border and display, raises its flags and interrupts, and ends lines
// and frames. A T-state is three half-dots, each of them one pixel of the frame.
#pragma once

#include "machines/msx/vdp.h"

inline constexpr int VDP_LINE_HALF_DOTS = 684, VDP_HALF_DOTS_PER_TICK = 3;
inline constexpr int VDP_LINE_TICKS = VDP_LINE_HALF_DOTS / VDP_HALF_DOTS_PER_TICK;

inline constexpr int VDP_LINES_50_HZ = 313, VDP_LINES_60_HZ = 262;
inline int LINES_PER_FRAME = VDP_LINES_50_HZ; // follows the frame rate

inline int vdp_count_y = 0;    // lines since the frame began
inline int vdp_raster = -64;   // lines since the display began, negative above it
inline u8 vdp_raster_add8 = 0; // the line of video RAM that this one shows, after scrolling

// Either interrupt may be raised in the course of this line.
inline bool vdp_line_may_interrupt() {
    return vdp_raster_add8 == vdp_table[VDP_INTERRUPT_LINE] || vdp_raster == vdp_finalraster;
}

// Runs the raster for some T-states of real time.
void video_main(int time);

// Moves the beam to a half-dot of a line of the frame, or as near as there is one, and takes the
// screen mode there.
void vdp_raster_seek(int x, int line);
