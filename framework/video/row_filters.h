// The passes of which all scanline filters are made, each over one row of the view: means of two rows or
// of neighbours, and tables for the columns. Most go by blocks of pixels, since most blocks of a picture
// merely repeat the one before, or the one above. Within a block they look up every mean: testing each
// pixel for a repeat costs more in mispredicted branches than the lookups it saves.
#pragma once

#include <cstring>

#include "framework/video/colour.h"
#include "parameters.h"

inline constexpr int ROW_BLOCK = 8;
static_assert(VIDEO_VIEW_W % ROW_BLOCK == 0);

inline bool row_blocks_equal(const Pixel* a, const Pixel* b) {
    return std::memcmp(a, b, ROW_BLOCK * sizeof(Pixel)) == 0;
}

template <int COUNT = VIDEO_VIEW_W>
void row_copy(Pixel* target, const Pixel* source) {
    std::memcpy(target, source, COUNT * sizeof(Pixel));
}

// Whether every odd pixel equals the one before it.
inline bool row_is_paired(const Pixel* row) {
    Pixel difference = 0;
    for (int x = 0; x < VIDEO_VIEW_W; x += 2) difference |= row[x] ^ row[x + 1];
    return difference == 0;
}

// Blends `line` with `history` in place, each run of STEP pixels as its first one. `history` then holds
// the blend if ACCUMULATES, and otherwise the line as it came.
template <int STEP, bool ACCUMULATES>
void row_blend_history(Pixel* __restrict history, Pixel* __restrict line) {
    for (int x = 0; x < VIDEO_VIEW_W; x += ROW_BLOCK) {
        if (row_blocks_equal(history + x, line + x)) continue; // equal pixels blend into themselves
        for (int i = x; i < x + ROW_BLOCK; i += STEP) {
            const Pixel mean = video_mean(history[i], line[i]);
            for (int j = i; j < i + STEP; ++j) {
                history[j] = ACCUMULATES ? mean : line[j];
                line[j] = mean;
            }
        }
    }
}

// The mean of two rows, which `target` must not overlap.
inline void row_mean(Pixel* __restrict target, const Pixel* a, const Pixel* b) {
    for (int x = 0; x < VIDEO_VIEW_W; x += ROW_BLOCK) {
        const int before = x - ROW_BLOCK;
        if (row_blocks_equal(a + x, b + x)) {
            row_copy<ROW_BLOCK>(target + x, a + x);
        } else if (x && row_blocks_equal(a + x, a + before) && row_blocks_equal(b + x, b + before)) {
            row_copy<ROW_BLOCK>(target + x, target + before);
        } else {
            for (int i = x; i < x + ROW_BLOCK; ++i) target[i] = video_mean(a[i], b[i]);
        }
    }
}

// Blends a row of equal pairs sideways in place: each pixel with the one to its left and, unless FINE,
// the result again with the one two to its left, the first pixel standing for those before it. On pairs
// that comes to two means a pair, where the row's own pixels would take four.
template <bool FINE>
void row_blend_pairs_sideways(Pixel* row) {
    Pixel left = row[0];      // the pair before
    Pixel left_mean = row[0]; // the mean that it took with the one before it
    for (int x = 0; x < VIDEO_VIEW_W; x += 2) {
        const Pixel pair = row[x];
        const Pixel mean = video_mean(left, pair);
        if constexpr (FINE) {
            row[x] = mean;
            row[x + 1] = pair;
        } else {
            row[x] = video_mean(left_mean, mean);
            row[x + 1] = mean;
        }
        left = pair;
        left_mean = mean;
    }
}

// Makes `between` the mean of the rows above and below it, as averaged scanlines need. With MASK_LINE
// the even and the odd pixels of `line` pass through a table each. With MASK_MEAN the mean, of the line
// as it came, passes through its own two tables; without, it is the mean of the line as masked.
template <bool MASK_LINE, bool MASK_MEAN>
void row_average(Pixel* __restrict between, const Pixel* __restrict upper, Pixel* __restrict line,
                 const ChannelTable& line_even, const ChannelTable& line_odd, const ChannelTable& mean_even,
                 const ChannelTable& mean_odd) {
    const auto finish = [&](int x, const ChannelTable& line_table, const ChannelTable& mean_table) {
        Pixel pixel = line[x];
        if constexpr (MASK_LINE) {
            line[x] = video_apply(line_table, pixel);
            if constexpr (!MASK_MEAN) pixel = line[x];
        }
        const Pixel mean = video_mean(upper[x], pixel);
        between[x] = MASK_MEAN ? video_apply(mean_table, mean) : mean;
    };
    Pixel came[ROW_BLOCK]{}; // the line's block before, as it came
    for (int x = 0; x < VIDEO_VIEW_W; x += ROW_BLOCK) {
        if (x && row_blocks_equal(upper + x, upper + x - ROW_BLOCK) && row_blocks_equal(line + x, came)) {
            row_copy<ROW_BLOCK>(between + x, between + x - ROW_BLOCK);
            if constexpr (MASK_LINE) row_copy<ROW_BLOCK>(line + x, line + x - ROW_BLOCK);
            continue;
        }
        row_copy<ROW_BLOCK>(came, line + x);
        for (int i = x; i < x + ROW_BLOCK; i += 2) {
            finish(i, line_even, mean_even);
            finish(i + 1, line_odd, mean_odd);
        }
    }
}

// Passes the even and the odd pixels through a table each. `target` may be `source`.
inline void row_mask(Pixel* target, const Pixel* source, const ChannelTable& even, const ChannelTable& odd) {
    Pixel block[ROW_BLOCK]{};
    for (int x = 0; x < VIDEO_VIEW_W; x += ROW_BLOCK) {
        if (x && row_blocks_equal(source + x, block)) {
            row_copy<ROW_BLOCK>(target + x, target + x - ROW_BLOCK);
            continue;
        }
        row_copy<ROW_BLOCK>(block, source + x);
        for (int i = 0; i < ROW_BLOCK; i += 2) {
            target[x + i] = video_apply(even, block[i]);
            target[x + i + 1] = video_apply(odd, block[i + 1]);
        }
    }
}
