// The emulated frame, and the beam with which a machine paints it. Each scanline takes two rows: the
// machine paints the upper one through video_target, and the scanline filters make the lower one.
#pragma once

#include <algorithm>

#include "framework/helpers/types.h"
#include "parameters.h"

// ---- The frame

inline constexpr int VIDEO_SCANLINE_ROWS = 2; // the frame has both fields of each scanline

// Spare rows above and below the frame, which take whatever a beam outside it paints.
inline constexpr int VIDEO_SLACK_ROWS = 8;
alignas(64) inline Pixel video_storage[(VIDEO_FRAME_H + 2 * VIDEO_SLACK_ROWS) * VIDEO_FRAME_W];

// The frame's and the view's top left pixels. Rows are VIDEO_FRAME_W pixels apart in both.
inline constexpr Pixel* video_frame = video_storage + VIDEO_SLACK_ROWS * VIDEO_FRAME_W;
inline constexpr Pixel* video_view = video_frame + VIDEO_VIEW_Y * VIDEO_FRAME_W + VIDEO_VIEW_X;

// Column 0 of any row; the rows outside the frame share the spare ones next to it.
constexpr Pixel* video_row(int y) {
    return video_frame + std::clamp(y, -1, VIDEO_FRAME_H) * VIDEO_FRAME_W;
}

constexpr bool video_row_in_view(int y) {
    return y >= VIDEO_VIEW_Y && y < VIDEO_VIEW_Y + VIDEO_VIEW_H;
}

// ---- The beam

// A machine moves the first two along the scanline itself. Any other move goes through video_seek.
inline Pixel* video_target = video_frame; // the next pixel to paint
inline int video_pos_x = 0, video_pos_y = 0;
inline u32 video_pos_z = 0; // frames started

// Follows video_pos_y, but far below the view in a frame that is not presented, so nothing is painted.
inline int frame_pos_y = 0;
inline constexpr int VIDEO_SKIPPED_ROWS = 4 * VIDEO_FRAME_H;

// Puts the beam anywhere. video_target can then go three frame widths either way and stay in memory.
inline void video_seek(int x, int y) {
    video_pos_x = x;
    video_pos_y = y;
    video_target = video_row(y) + std::clamp(x, -VIDEO_FRAME_W, 2 * VIDEO_FRAME_W);
}

// Whether the scanline under the beam will be seen, and so is due for video_drawscanline.
inline bool video_scanline_shown() {
    return frame_pos_y == video_pos_y && video_row_in_view(frame_pos_y);
}

// Starts a frame with the beam at (x, y), plus the field when interlacing, and raises the frame signal.
void video_newscanlines(int x, int y);

// Moves the beam to column x of the next scanline.
void video_nextscanline(int x);

// Filters the scanline just painted and finishes the one above it.
void video_drawscanline();

// Finishes the view's last scanline, which has none below to do that.
void video_endscanlines();

// Starts the frame blending afresh if its setting or the scanline mode has changed.
void video_resetscanline();

// The machine's hint about the scanline being painted: 0 if its pixels come in equal pairs from an
// even column, 1 from an odd column, 2 or more if they do not.
inline u8 video_hi_x_res = 0;

// ---- Which frames are presented

inline int VIDEO_PLAYBACK = 50;    // frames a second
inline u8 video_framelimit = 0;    // setting: frames skipped after each one presented
inline u8 video_framecount = 0;    // frames still to skip
inline bool video_required = true; // the frame being emulated will be presented

// ---- The filters' settings

inline u8 video_scanline = 0;
inline constexpr u8 VIDEO_SCANLINE_ALL = 0;
inline constexpr u8 VIDEO_SCANLINE_AVERAGE = 1;
inline constexpr u8 VIDEO_SCANLINE_SIMPLE_INTERLACE = 2;
inline constexpr u8 VIDEO_SCANLINE_DOUBLE_INTERLACE = 3;

inline u8 video_filter = 0;
inline constexpr u8 VIDEO_FILTER_MASK_Y = 1;
inline constexpr u8 VIDEO_FILTER_MASK_X = 2;
inline constexpr u8 VIDEO_FILTER_BLEND_X = 4;

inline bool video_pageblend = false; // blend each frame with the past ones ("Gigascreen")
inline bool video_fineblend = false; // ... with the last one alone
inline bool video_lineblend = false; // blend each scanline with the one above
inline bool video_finemicro = false; // X-blend two pixels rather than four

// Latched when a frame starts.
inline u8 frame_scanline = 8;         // video_scanline; none of its values before the first frame
inline bool video_interlaces = false; // the field, which flips at every frame
inline bool video_interlaced = false; // the mode is double interlace

// ---- The light gun

inline int session_maus_x = 0, session_maus_y = 0; // the mouse, in view pixels
inline bool session_maus_z = false;                // its left button is held
inline Pixel video_litegun = 0; // the colour under the mouse, once the beam has passed it in this frame
