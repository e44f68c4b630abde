#include "devices/playcity/playcity.h"

#include <gmock/gmock.h>

#include "framework/state.h"
#include "tests/devices/psg/listening.h"

namespace {

using testing::Each;

class PlayCity : public testing::Test {
protected:
    PlayCity() {
        psg_reset();
        playcity_disabled = false;
    }

    static void set(int chip, int index, int value) {
        playcity_select(chip, index);
        playcity_send(chip, value);
    }

    // Mixed into a steady level, in two parts as a machine may.
    static Wave play(int frames, i16 level = 0) {
        playcity_mix_update();
        return listen(frames, [=] {
            audio_frame.fill({level, level});
            playcity_main(audio_frame.data(), 100);
            playcity_main(&audio_frame[100], AUDIO_LENGTH_Z - 100);
        });
    }
};

TEST_F(PlayCity, ThePitchFollowsTheClock) {
    set(0, PSG_TONE_C, 100);
    set(0, PSG_VOLUME_C, 15);
    set(0, PSG_MIXER, 0x3B);
    EXPECT_NEAR(count_cycles(play(50)), (MACHINE_HAS_PLAYCITY_CARD ? 1996800 : psg_clock_hz()) / 1600, 1);
    if (!MACHINE_HAS_PLAYCITY_CARD) return;
    for (const auto [setting, hertz] : {std::array{15, 1930240}, {1, 998400}, {2, 1497600}, {16, 1497600}}) {
        playcity_setcfg(setting);
        EXPECT_NEAR(count_cycles(play(50)), hertz / 1600.0, 1) << setting;
    }
}

TEST_F(PlayCity, AChipIsSubtractedFromTheFrameUnlessItsMixerIsAtReset) {
    set(0, PSG_VOLUME_A, 0xEF);
    EXPECT_EQ(playcity_recv(0), 15);
    EXPECT_EQ(playcity_recv(PLAYCITY_CHIPS), 0xFF);
    EXPECT_THAT(play(1, 500), Each(500));
    set(0, PSG_TONE_A, PSG_ULTRASONIC);
    set(0, PSG_MIXER, 0x3E);
    EXPECT_THAT(play(1, 500), Each(500 - PSG_FULL_SCALE));
    EXPECT_THAT(play(1, -30000), Each(-32768));
    psg_reset();
    EXPECT_THAT(play(1, 500), Each(500));
}

TEST_F(PlayCity, WritingTheShapeRestartsTheEnvelope) {
    set(0, PSG_VOLUME_A, 0x10);
    set(0, PSG_ENVELOPE, 50);
    set(0, PSG_MIXER, 0x3F);
    for (int time = 0; time < 2; ++time) {
        set(0, PSG_SHAPE, 0);
        const Wave wave = play(1);
        EXPECT_EQ(wave[5], -psg_outputs[14]);
        EXPECT_EQ(wave.back(), 0);
    }
}

TEST_F(PlayCity, TwoChipsTakeTheSidesAtHalfTheLevel) {
    if (!MACHINE_HAS_PLAYCITY_CARD) GTEST_SKIP();
    psg_stereo = {{{512, 0}, {256, 256}, {0, 512}}};
    set(0, PSG_VOLUME_A, 15);
    set(0, PSG_MIXER, 0x3F);
    EXPECT_THAT(play(1), Each(-2 * PSG_FULL_SCALE));
    session_dirty = false;
    set(1, PSG_VOLUME_C, 13);
    set(1, PSG_MIXER, 0x3F);
    EXPECT_TRUE(session_dirty);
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
    EXPECT_EQ(firing_lines(0x87, 0), std::vector{16});
    EXPECT_EQ(firing_lines(0xA7, 5), std::vector{5});

    for (const u8 constant : {5, 16}) {
        playcity_ctc_send(0xA7);
        playcity_ctc_send(constant);
        EXPECT_EQ(playcity_ctc_send(3), constant == 5);
    }
}

} // namespace
