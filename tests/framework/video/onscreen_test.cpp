/*
 * Draws text, gauges and the sound scope into the view and reads pixels back as lit, unlit or
 * untouched. Many readings start or end a pixel outside a shape, to prove that nothing is drawn
 * beyond it.
 */
#include "framework/video/onscreen.h"

#include <gtest/gtest.h>

#include "framework/audio/audio_frame.h"
#include "framework/video/font.h"
#include "framework/video/video_frame.h"

namespace {

constexpr int W = VIDEO_VIEW_W, H = VIDEO_VIEW_H;

// Pixels of a row of the view: '#' lit, '-' unlit, ' ' untouched.
std::string inks(int x, int y, int count, int step = 1) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const Pixel pixel = video_view[y * VIDEO_FRAME_W + x + i * step];
        text += pixel == onscreen_ink1 ? '#' : pixel == onscreen_ink0 ? '-' : ' ';
    }
    return text;
}

TEST(Onscreen, BoxesAndGaugesCountFromEitherEdge) {
    // Negative positions count from the far edge: three cells of 8 pixels end at the right, in the
    // bottom cell, 12 pixels high.
    onscreen_bool(-3, -1, 3, 1, true);
    EXPECT_EQ(inks(W - 25, H - 1, 26), " " + std::string(24, '#') + " ");
    EXPECT_EQ(inks(W - 1, H - 13, 14, VIDEO_FRAME_W), " " + std::string(12, '#') + " ");

    // A negative value fills from the far end, and 9 is held to the four cells there are.
    for (const auto& [value, cells] :
         {std::pair{1, " #--- "}, {-1, " ---# "}, {9, " #### "}, {0, " ---- "}}) {
        onscreen_hgauge(1, 0, 4, 1, value);
        EXPECT_EQ(inks(0, 0, 6, 8), cells);
    }
}

TEST(Onscreen, CharactersAreBoldAndTwiceAsHigh) {
    onscreen_text(0, 0, "0\t7", false);
    onscreen_byte(3, 0, 7, true);
    for (int y = 0; y < 24; ++y) {
        const auto glyph = [&](int character, const char* ink) {
            const u8 bits = onscreen_chrs[character][y / 2];
            std::string text;
            // A pixel is lit by its own bit or by that of its left neighbour, which makes the bold
            // weight.
            for (int bit = 7; bit >= 0; --bit) text += ink[(bits >> bit & 3) != 0];
            return text;
        };
        EXPECT_EQ(inks(0, y, 40), glyph('0', "-#") + std::string(8, ' ') + glyph('7', "-#") +
                                      glyph('0', "#-") + glyph('7', "#-"));
    }
}

TEST(Onscreen, ScopePlotsEveryThirdSampleUnlessMuted) {
    constexpr int LEFT = (W - 288) / 2, TOP = H - 64;
    frame_scanline = VIDEO_SCANLINE_ALL;
    // Counted left and right in turn, these are values 0 and 3, so a step of three puts them in
    // neighbouring columns.
    audio_frame[0].left = 32767;
    audio_frame[1].right = -32768;
    audio_disabled = AUDIO_DISABLED_UNPACED;
    session_status();
    EXPECT_EQ(inks(LEFT, TOP, 8), "        ");

    audio_disabled = 0;
    session_status();
    EXPECT_EQ(inks(LEFT - 1, TOP + 1, 10), " #------  ");
    EXPECT_EQ(inks(LEFT - 1, TOP + 30, 10), "  -#######");
    EXPECT_EQ(inks(LEFT - 1, H - 1, 10), "  #-----  ");
    EXPECT_EQ(inks(LEFT + 287, TOP + 30, 2), "# ");
}

TEST(Onscreen, ScopeIsNarrowerAtSixtyHertzAndKeepsToItsField) {
    constexpr int LEFT = (W - 240) / 2, SILENCE = H - 64 + 30;
    // 735 samples are one frame at 44100 Hz and 60 frames a second.
    AUDIO_LENGTH_Z = 735;
    frame_scanline = VIDEO_SCANLINE_SIMPLE_INTERLACE;
    frame_pos_y = 1;
    session_status();
    // Row SILENCE belongs to the other field, so the line of silence appears one row lower.
    EXPECT_EQ(inks(LEFT - 1, SILENCE, 242), std::string(242, ' '));
    EXPECT_EQ(inks(LEFT - 1, SILENCE + 1, 242), " " + std::string(240, '#') + " ");
}

} // namespace
