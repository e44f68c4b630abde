/*
 * Checks what the sound card adds to its two sound chips: a clock that can be set, a split between
 * left and right, and a timer. Sound is set and rendered through the shared fixture, while the
 * timer is stepped directly, line by line.
 */
#include "framework/state.h"
#include "tests/devices/playcity/fixture.h"

namespace {

using testing::Each;

TEST_F(PlayCity, TheCardsClockCanBeSet) {
    set(1, PSG_TONE_C, 100);
    set(1, PSG_VOLUME_C, 15);
    set(1, PSG_MIXER, 0x3B);
    // The clocks are 1996800 * (2n - 1) / 2n: a half for 1, three quarters for 2 and 29/30 for 15,
    // while 16 gives the same as 2. A tone of period 100 divides them by 16 * 100.
    for (const auto [setting, hertz] : {std::array{15, 1930240}, {1, 998400}, {2, 1497600}, {16, 1497600}}) {
        playcity_setcfg(setting);
        EXPECT_NEAR(count_cycles(play(50)), hertz / 1600.0, 1) << setting;
    }
}

TEST_F(PlayCity, TwoChipsTakeTheSidesAtHalfTheLevel) {
    psg_stereo = {{{512, 0}, {256, 256}, {0, 512}}};
    set(0, PSG_VOLUME_A, 15);
    set(0, PSG_MIXER, 0x3F);
    // Alone, the first chip follows the weights: 512 puts channel A on the left at double level.
    EXPECT_THAT(play(1), Each(-2 * PSG_FULL_SCALE));
    session_dirty = false;
    set(1, PSG_VOLUME_C, 13);
    set(1, PSG_MIXER, 0x3F);
    EXPECT_TRUE(session_dirty);
    // Now the second chip has the left, with level 13 giving about half of full scale, and the
    // first has the right. The weight of channel A has gone from 512 to 256.
    EXPECT_THAT(play(1), Each(-5460));
    EXPECT_EQ(audio_frame[0].right, -PSG_FULL_SCALE);
    EXPECT_EQ(psg_stereo[0].left, 256);
}

TEST_F(PlayCity, TheTimerFiresOnce) {
    const auto firing_lines = [](u8 control, u8 constant) {
        playcity_ctc_send(control);
        playcity_ctc_send(constant);
        std::vector<int> lines;
        for (int line = 1; line < 600; ++line)
            if (playcity_ctc_scanline()) lines.push_back(line);
        return lines;
    };
    // Constant 0 counts as 256. With 16 clocks to a count that is 4096 clocks, or 16 lines of 256;
    // with 256 clocks to a count, 5 counts take 5 lines.
    EXPECT_EQ(firing_lines(0x87, 0), std::vector{16});
    EXPECT_EQ(firing_lines(0xA7, 5), std::vector{5});

    for (const u8 constant : {5, 16}) {
        playcity_ctc_send(0xA7);
        playcity_ctc_send(constant);
        // The answer to control byte 3 depends on the constant that was loaded: true after 5,
        // false after 16.
        EXPECT_EQ(playcity_ctc_send(3), constant == 5);
    }
}

} // namespace
