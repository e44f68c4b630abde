// A scanline is blended as soon as it is painted, but gets its lower row and its mask only when the
// next one is, because averaged scanlines need both.
#include "framework/video/video_frame.h"

#include <array>

#include "framework/state.h"
#include "framework/video/colour.h"
#include "framework/video/row_filters.h"

namespace {

constexpr int VIEW_SCANLINES = VIDEO_VIEW_H / VIDEO_SCANLINE_ROWS;
constexpr std::size_t CACHE_LINE = 64;
constexpr u8 FILTER_MASKS = VIDEO_FILTER_MASK_X | VIDEO_FILTER_MASK_Y;

using Row = std::array<Pixel, VIDEO_VIEW_W>;

u8 video_filterz = 0; // the bits of video_filter in force

alignas(CACHE_LINE) Row video_lastline;                          // the scanline above, as it was painted
alignas(CACHE_LINE) std::array<Row, VIEW_SCANLINES> video_blend; // what the past frames showed

// The settings for which video_blend was last seeded.
u8 seeded_scanline = VIDEO_SCANLINE_ALL;
bool seeded_pageblend = false;

Pixel* view_part(int y) {
    return video_row(y) + VIDEO_VIEW_X;
}

[[maybe_unused]] void sample_light_gun(const Pixel* line) {
    if (video_pos_y >> 1 != (session_maus_y + VIDEO_VIEW_Y) >> 1) return;
    const bool inside = session_maus_x >= 0 && session_maus_x < VIDEO_VIEW_W;
    video_litegun = inside ? line[session_maus_x] | line[session_maus_x ^ 1] : 0;
}

// ---- Blending

// Blends the line with a row of history, which then holds the blend if it ACCUMULATES. Pairs halve the
// work. The hint only says where to look for them: a sprite or a change of mode can put single pixels on
// any scanline.
template <bool ACCUMULATES>
void blend_with(Row& history, Pixel* line) {
    if (!MACHINE_HAS_HIGH_RESOLUTION ||
        (video_hi_x_res == 0 && row_is_paired(history.data()) && row_is_paired(line)))
        row_blend_history<2, ACCUMULATES>(history.data(), line);
    else
        row_blend_history<1, ACCUMULATES>(history.data(), line);
}

// Blends each pixel with the one `distance` to its left; the first pixel stands for those before it.
void blend_sideways(Pixel* line, int distance) {
    alignas(CACHE_LINE) std::array<Pixel, ROW_BLOCK + VIDEO_VIEW_W> padded;
    Pixel* const source = padded.data() + ROW_BLOCK;
    std::fill(padded.data(), source, line[0]);
    row_copy(source, line);
    row_mean(line, source - distance, source);
}

// ---- Lower rows and masking

void halve(Pixel* target, const Pixel* source) {
    row_mask(target, source, video_dot0, video_dot0);
}

void mask_columns(Pixel* row) {
    row_mask(row, row, video_dot1, video_dot2);
}

void halve_and_mask_columns(Pixel* target, const Pixel* source) {
    row_mask(target, source, video_dot3, video_dot4);
}

// The lower row repeats the upper one.
void finish_doubled(Pixel* upper) {
    Pixel* const lower = upper + VIDEO_FRAME_W;
    switch (video_filterz & FILTER_MASKS) {
    case 0: row_copy(lower, upper); break;
    case VIDEO_FILTER_MASK_Y: halve(lower, upper); break;
    case VIDEO_FILTER_MASK_X:
        mask_columns(upper);
        row_copy(lower, upper);
        break;
    default:
        halve_and_mask_columns(lower, upper);
        mask_columns(upper);
        break;
    }
}

// The row above `line` becomes the mean of its two neighbours, and `line` takes its own mask at once.
void finish_averaged(Pixel* line) {
    Pixel* const between = line - VIDEO_FRAME_W;
    const Pixel* const upper = between - VIDEO_FRAME_W;
    switch (video_filterz & FILTER_MASKS) {
    case 0:
        row_average<false, false>(between, upper, line, video_dot1, video_dot2, video_dot0, video_dot0);
        break;
    case VIDEO_FILTER_MASK_Y:
        row_average<false, true>(between, upper, line, video_dot1, video_dot2, video_dot0, video_dot0);
        break;
    case VIDEO_FILTER_MASK_X:
        row_average<true, false>(between, upper, line, video_dot1, video_dot2, video_dot0, video_dot0);
        break;
    default:
        row_average<true, true>(between, upper, line, video_dot1, video_dot2, video_dot3, video_dot4);
        break;
    }
}

// Each field paints its own rows, and Y-masking dims the odd field's.
void finish_interlaced(Pixel* row) {
    const bool dimmed = (video_filterz & VIDEO_FILTER_MASK_Y) && (video_pos_y & 1);
    const bool masked = video_filterz & VIDEO_FILTER_MASK_X;
    if (dimmed && masked)
        halve_and_mask_columns(row, row);
    else if (dimmed)
        halve(row, row);
    else if (masked)
        mask_columns(row);
}

void video_callscanline(Pixel* row) {
    if (frame_scanline < VIDEO_SCANLINE_SIMPLE_INTERLACE)
        finish_doubled(row);
    else
        finish_interlaced(row);
}

// Fine X-blending and X-masking together are one filter: a mask of half the contrast.
void latch_filters() {
    constexpr u8 BOTH = VIDEO_FILTER_MASK_X | VIDEO_FILTER_BLEND_X;
    const bool fine_mask = video_finemicro && (video_filter & BOTH) == BOTH;
    video_filterz = fine_mask ? video_filter & ~VIDEO_FILTER_BLEND_X : video_filter;
    if (fine_mask != video_praecalc_flag) {
        video_praecalc_flag = fine_mask;
        video_praecalc();
    }
}

} // namespace

void video_newscanlines(int x, int y) {
    if (video_framecount == 0) {
        latch_filters();
        // The frames that a higher speed passes over leave the picture as it is, already finished.
        if (video_required) video_endscanlines();
    }
    ++video_pos_z;
    session_signal |= session_signal_frames | SESSION_SIGNAL_FRAME;
    video_litegun = 0;

    frame_scanline = video_scanline;
    video_interlaced = frame_scanline == VIDEO_SCANLINE_DOUBLE_INTERLACE;
    video_interlaces = !video_interlaces;
    video_seek(x, frame_scanline >= VIDEO_SCANLINE_SIMPLE_INTERLACE ? y + video_interlaces : y);
}

void video_nextscanline(int x) {
    frame_pos_y += VIDEO_SCANLINE_ROWS;
    video_seek(x, video_pos_y + VIDEO_SCANLINE_ROWS);
    session_signal |= session_signal_scanlines;
}

void video_drawscanline() {
    if (!video_row_in_view(video_pos_y)) return;
    Pixel* const line = view_part(video_pos_y);
    const int scanline = (video_pos_y - VIDEO_VIEW_Y) / VIDEO_SCANLINE_ROWS;
    if constexpr (MACHINE_HAS_LIGHT_GUN) sample_light_gun(line);

    if (video_lineblend) {
        if (scanline == 0)
            row_copy(video_lastline.data(), line);
        else
            blend_with<false>(video_lastline, line);
    }
    if (video_pageblend) {
        if (video_fineblend)
            blend_with<false>(video_blend[scanline], line);
        else
            blend_with<true>(video_blend[scanline], line);
    }
    if (video_filterz & VIDEO_FILTER_BLEND_X) {
        if (!row_is_paired(line)) {
            blend_sideways(line, 1);
            if (!video_finemicro) blend_sideways(line, 2);
        } else if (video_finemicro) {
            row_blend_pairs_sideways<true>(line);
        } else {
            row_blend_pairs_sideways<false>(line);
        }
    }

    if (scanline == 0) return;
    if (frame_scanline == VIDEO_SCANLINE_AVERAGE)
        finish_averaged(line);
    else
        video_callscanline(line - VIDEO_SCANLINE_ROWS * VIDEO_FRAME_W);
}

void video_endscanlines() {
    video_callscanline(view_part(VIDEO_VIEW_Y + VIDEO_VIEW_H - VIDEO_SCANLINE_ROWS + (video_pos_y & 1)));
}

void video_resetscanline() {
    if (video_scanline == seeded_scanline && video_pageblend == seeded_pageblend) return;
    seeded_scanline = video_scanline;
    seeded_pageblend = video_pageblend;
    if (!video_pageblend) return;
    for (int scanline = 0; scanline < VIEW_SCANLINES; ++scanline)
        row_copy(video_blend[scanline].data(), view_part(VIDEO_VIEW_Y + VIDEO_SCANLINE_ROWS * scanline));
}
