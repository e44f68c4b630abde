// The beam and the scanline filters. Built for a machine with single pixels, one with pairs, and the
// narrower view of a third.
#include <random>

#include <gtest/gtest.h>

#include "framework/state.h"
#include "framework/video/colour.h"
#include "framework/video/video_frame.h"

namespace {

constexpr int W = VIDEO_VIEW_W, H = VIDEO_VIEW_H;
constexpr Pixel WHITE = 0xFFFFFF, GREY = 0x808080;

Pixel shown(int x, int y) {
    return video_view[y * VIDEO_FRAME_W + x];
}

// Runs the beam down the frame that has begun, and begins the next. colour(x, scanline) is the picture.
template <typename Colour>
void paint(Colour colour) {
    for (frame_pos_y = video_pos_y; video_pos_y < VIDEO_FRAME_H; video_nextscanline(0)) {
        if (!video_scanline_shown()) continue;
        for (int x = 0; x < W; ++x)
            video_target[VIDEO_VIEW_X + x] = colour(x, (video_pos_y - VIDEO_VIEW_Y) / 2);
        // The whole row must be in video_target first, as the filters take a pixel together with
        // its neighbours.
        video_drawscanline();
    }
    video_newscanlines(0, 0);
}

void fill(Pixel colour) {
    paint([=](int, int) { return colour; });
}

class Scanlines : public testing::Test {
    void SetUp() override {
        video_praecalc();
        video_newscanlines(0, 0);
    }
};

TEST_F(Scanlines, MasksKeepTheLightInEveryMode) {
    constexpr u8 X = VIDEO_FILTER_MASK_X, Y = VIDEO_FILTER_MASK_Y, BLEND = VIDEO_FILTER_BLEND_X;
    // Twice the light of 128 is 175 and half of it 93, so X puts the light of two columns into
    // one. With blending the columns get 1.5 and 0.5 parts, 153 and 93, again two in all. The
    // cases with X use 128 because twice the light of 255 would not fit in a byte.
    const struct {
        u8 filter;
        bool fine;
        Pixel level;
        std::array<Pixel, 4> square; // upper row, then lower row
    } cases[] = {
        {0, false, 128, {128, 128, 128, 128}},      {Y, false, 255, {255, 255, 186, 186}},
        {X, false, 128, {175, 0, 175, 0}},          {X | Y, false, 128, {175, 0, 127, 0}},
        {X | BLEND, true, 128, {153, 93, 153, 93}}, {X, true, 128, {175, 0, 175, 0}},
    };
    for (const u8 mode : {0, 2, 3})
        for (const auto& c : cases) {
            video_scanline = mode;
            video_filter = c.filter;
            video_finemicro = c.fine;
            for (int frame = 0; frame < 3; ++frame) fill(c.level * 0x010101); // one to latch, two fields
            for (const int top : {0, H - 2})
                for (int i = 0; i < 4; ++i)
                    EXPECT_EQ(shown(W - 2 + i % 2, top + i / 2), c.square[i] * 0x010101)
                        << "mode " << +mode << ", filter " << +c.filter << ", row " << top + i / 2;
        }
}

TEST_F(Scanlines, FieldsTakeTurnsAtTheRows) {
    video_scanline = VIDEO_SCANLINE_DOUBLE_INTERLACE;
    // The black frame lets the mode take hold; white then goes to the even rows and grey to the
    // odd, and neither field may touch the other's.
    fill(0);
    ASSERT_TRUE(video_interlaced);
    ASSERT_EQ(video_pos_y, 0);
    fill(WHITE);
    fill(GREY);
    for (int y = 0; y < H; ++y) ASSERT_EQ(shown(5, y), y & 1 ? GREY : WHITE) << y;
}

TEST_F(Scanlines, GigascreenStartsFromThePictureAndFades) {
    fill(WHITE);
    video_pageblend = true;
    video_resetscanline();
    fill(0);
    // Half the light of white: the first blend is with the picture that was on show before.
    EXPECT_EQ(shown(0, 0), 0xBABABAu);
    fill(0);
    // The blend is itself kept as history, so the light halves again: 186 becomes 135, or 0x87.
    EXPECT_EQ(shown(0, 0), 0x878787u);
    // Now the history keeps the frame as it came, so the second black frame meets a black one.
    video_fineblend = true;
    fill(0);
    fill(0);
    EXPECT_EQ(shown(0, 0), 0u);
}

TEST_F(Scanlines, FramesPassedOverLeaveThePicture) {
    video_filter = VIDEO_FILTER_MASK_X;
    fill(GREY);
    fill(GREY);
    video_required = false;
    video_newscanlines(0, 0);
    EXPECT_EQ(shown(0, H - 2), 0xAFAFAFu);
}

// The filters pixel by pixel, without any shortcut, for the two modes that paint every scanline.
struct PlainFilters {
    using Row = std::array<Pixel, W>;
    std::vector<Row> view = std::vector<Row>(H), history = std::vector<Row>(H / 2);

    static Pixel masked(int x, Pixel p) { return video_apply(x & 1 ? video_dot2 : video_dot1, p); }
    static Pixel halved(Pixel p) { return video_apply(video_dot0, p); }

    // Reads the source row throughout, never pixels already mixed; the first columns take column 0
    // as their neighbour.
    static Row sideways(const Row& row, int distance) {
        Row result;
        for (int x = 0; x < W; ++x) result[x] = video_mean(row[std::max(x - distance, 0)], row[x]);
        return result;
    }

    // The order matters: the line above, then the earlier frame, then sideways. The line above
    // comes from picture and not from view, so a mix does not spread further down.
    void blend(const std::vector<Row>& picture, int line) {
        Row& row = view[2 * line] = picture[line];
        for (int x = 0; x < W; ++x) {
            if (video_lineblend && line > 0) row[x] = video_mean(picture[line - 1][x], row[x]);
            if (!video_pageblend) continue;
            const Pixel mean = video_mean(history[line][x], row[x]);
            history[line][x] = video_fineblend ? row[x] : mean;
            row[x] = mean;
        }
        if (!(video_filter & VIDEO_FILTER_BLEND_X) || video_praecalc_flag) return;
        // Distance 1 and then 2 joins four pixels, x - 3 to x, with a quarter of the light each.
        row = video_finemicro ? sideways(row, 1) : sideways(sideways(row, 1), 2);
    }

    // y is the upper row of a pair. With average the lower row is mixed from this scanline and the
    // next; without it both rows are the same until mask_y halves the lower.
    void finish(int y, bool average) {
        const bool mask_x = video_filter & VIDEO_FILTER_MASK_X, mask_y = video_filter & VIDEO_FILTER_MASK_Y;
        for (int x = 0; x < W; ++x) {
            Pixel &upper = view[y][x], &lower = view[y + 1][x];
            if (average) {
                Pixel& next = view[y + 2][x];
                // Taken before next is masked. When the following pair uses that row as its upper
                // one, the mask is already in it.
                const Pixel plain = video_mean(upper, next);
                if (mask_x) next = masked(x, next);
                lower = mask_x && mask_y ? masked(x, plain) : video_mean(upper, next);
            } else {
                lower = upper = mask_x ? masked(x, upper) : upper;
            }
            if (mask_y) lower = halved(lower);
        }
    }

    void frame(const std::vector<Row>& picture) {
        for (int line = 0; line < H / 2; ++line) blend(picture, line);
        // All lines are blended first because finish() reads two rows ahead. The last pair has
        // nothing below it, so it is doubled instead.
        for (int y = 0; y < H; y += 2) finish(y, video_scanline == VIDEO_SCANLINE_AVERAGE && y < H - 2);
    }
};

// Flat stretches, repeating patterns and noise; single pixels on some lines, whatever the hint says.
std::vector<PlainFilters::Row> mixed_picture(std::mt19937& random) {
    constexpr Pixel COLOURS[] = {0, WHITE, 0x20C080, 0xB400FF};
    std::vector<PlainFilters::Row> picture(H / 2);
    for (auto& row : picture) {
        const int width = MACHINE_HAS_HIGH_RESOLUTION && random() % 8 == 0 ? 1 : 2;
        for (int x = 0; x < W; x += width) {
            // Of every 128 columns the first 32 are random and the other 96 copy the pixel 2 or 8
            // columns back, so x is at least 32 whenever it reaches back.
            const bool repeats = x % 128 >= 32;
            const Pixel colour = repeats ? row[x - (x % 256 < 128 ? 2 : 8)] : COLOURS[random() % 4];
            std::fill_n(&row[x], width, colour);
        }
    }
    return picture;
}

TEST_F(Scanlines, ShortcutsChangeNoPixelInAnyCombination) {
    std::mt19937 random(1);
    // Kept for the whole loop, as its history has to follow that of the code under test from frame
    // to frame.
    PlainFilters plain;
    // The bits of settings are the switches: 100 is 64 + 32 + 4, so page and line blending with
    // filter 4, in mode 0.
    for (int settings = 0; settings < 128; ++settings) {
        video_filter = settings & 7;
        video_finemicro = settings & 8;
        video_scanline = settings >> 4 & 1;
        video_lineblend = settings & 32;
        video_pageblend = settings & 64;
        video_fineblend = random() & 1;
        video_newscanlines(0, 0);
        const auto picture = mixed_picture(random);
        paint([&](int x, int line) { return picture[line][x]; });
        plain.frame(picture);
        for (int y = 0; y < H; ++y)
            ASSERT_TRUE(
                std::equal(plain.view[y].begin(), plain.view[y].end(), video_view + y * VIDEO_FRAME_W))
                << "settings " << settings << ", row " << y;
    }
}

TEST_F(Scanlines, BeamOutsideTheFramePaintsNothingInTheView) {
    for (const int y : {-100000, -32, -1, VIDEO_FRAME_H, 100000}) {
        video_newscanlines(-16, y);
        std::fill_n(video_target, 2 * VIDEO_FRAME_W, WHITE);
        video_drawscanline();
    }
    for (int y = 0; y < H; ++y) ASSERT_EQ(shown(0, y), 0u);

    video_newscanlines(0, -32);
    // Twenty scanlines of two rows from row -32 end in row 8; the 3 is the new column, not a step
    // that adds up.
    for (int line = 0; line < 20; ++line) video_nextscanline(3);
    EXPECT_EQ(video_target, video_frame + 8 * VIDEO_FRAME_W + 3);
}

TEST_F(Scanlines, RaiseTheSignalsAskedFor) {
    session_signal = 0;
    session_signal_scanlines = SESSION_SIGNAL_DEBUG;
    session_signal_frames = SESSION_SIGNAL_PAUSE;
    video_nextscanline(0);
    EXPECT_EQ(session_signal, SESSION_SIGNAL_DEBUG);
    session_signal = 0;
    video_newscanlines(0, 0);
    EXPECT_EQ(session_signal, SESSION_SIGNAL_FRAME | SESSION_SIGNAL_PAUSE);
}

TEST_F(Scanlines, LightGunSeesThePairUnderTheMouseUntilTheFrameEnds) {
    const auto sample = [](int x, int y) {
        session_maus_x = x;
        session_maus_y = y;
        // The scanline covers rows 10 and 11 of the view, so a mouse at 12 misses it. Column 7
        // lies in the pair 6 and 7, whose colours are merged to 0x110022.
        video_seek(VIDEO_VIEW_X, VIDEO_VIEW_Y + 10);
        video_target[6] = 0x110000;
        video_target[7] = 0x000022;
        video_drawscanline();
        return video_litegun;
    };
    EXPECT_EQ(sample(7, 12), 0u);
    EXPECT_EQ(sample(7, 11), MACHINE_HAS_LIGHT_GUN ? 0x110022u : 0u);
    EXPECT_EQ(sample(W, 11), 0u);
    sample(6, 10);
    video_newscanlines(0, 0);
    EXPECT_EQ(video_litegun, 0u);
}

} // namespace
