/*
 * Plays the sound chip into audio frames and compares the wave with the chip's rules, worked out
 * independently in the tests. Registers are written first, then `play` renders and returns the
 * left side. The chip's state is global and runs on between calls, so some tests play a frame just
 * to let an earlier setting die away.
 */
#include <gmock/gmock.h>

#include "tests/devices/psg/listening.h"
#include "tests/support/files.h"

namespace {

using testing::Each;

class Psg : public testing::Test {
protected:
    Psg() { psg_reset(); }

    static Wave play(int frames, int level = 0) {
        // Twice the time a frame needs, so that it is sure to be filled; what is left over is
        // dropped.
        return listen(frames, [=] { psg_main(2 * TICKS_PER_FRAME, level); });
    }

    // What a wave holds in the middle of a stretch of 16 x `period` clock cycles.
    static int during(const Wave& wave, int stretch, int period) {
        return wave.at(std::size_t((stretch + 0.5) * 16 * period * AUDIO_PLAYBACK / psg_clock_hz()));
    }
};

TEST_F(Psg, AToneIsTheClockOverSixteenPeriods) {
    psg_table_sendto(PSG_TONE_B, 142); // 440 Hz on the CPC
    psg_table_sendto(PSG_VOLUME_B, 15);
    psg_table_sendto(PSG_MIXER, 0x3D);
    // Fifty frames make a second, so the count of cycles is the frequency.
    EXPECT_NEAR(count_cycles(play(50)), psg_clock_hz() / (16 * 142), 1);
    // Only the lower four bits count: 0x100 + 142 = 398, the period expected next.
    psg_table_sendto(PSG_TONE_B + 1, 0xF1); // four bits of it exist
    EXPECT_NEAR(count_cycles(play(50)), psg_clock_hz() / (16 * 398), 1);
}

TEST_F(Psg, EnvelopesFollowTheShapeBits) {
    constexpr int PERIOD = 40;
    psg_table_sendto(PSG_VOLUME_A, 0x10);
    psg_table_sendto(PSG_ENVELOPE, PERIOD);
    for (int shape = 0; shape < 16; ++shape) {
        const bool hold = shape & 1, alternate = shape & 2, attack = shape & 4, continues = shape & 8;
        psg_table_sendto(PSG_SHAPE, shape);
        // Leaves the envelope somewhere on its way, so that the next write has something to
        // restart.
        play(1);
        psg_table_sendto(PSG_SHAPE, shape); // the same shape starts again
        const Wave wave = play(3);
        for (int position = 1; position < 64; ++position) { // the first lasts only a moment
            // A ramp has 16 steps. Shape 10 alternates without attack: position 20 is step 4 of
            // ramp 1, which rises, so the volume is 4.
            const int ramp = position / 16;
            int volume = attack != (alternate && ramp % 2) ? position % 16 : 15 - position % 16;
            if (ramp > 0 && hold) volume = attack != alternate ? 15 : 0;
            // Comes last because it overrides the others: shapes 0 to 7 are silent after their
            // first ramp, whatever hold and alternate say.
            if (ramp > 0 && !continues) volume = 0;
            ASSERT_NEAR(during(wave, position - 1, PERIOD), psg_outputs[volume], 1)
                << shape << ' ' << position;
        }
    }
}

TEST_F(Psg, NoiseComesFromAShiftRegisterTappedAt18And23) {
    psg_table_sendto(PSG_NOISE, 31);
    psg_table_sendto(PSG_VOLUME_C, 15);
    psg_table_sendto(PSG_MIXER, 0x1F);
    const Wave wave = play(10);
    std::vector<bool> bits;
    for (int i = 0; i < 380; ++i) {
        bits.push_back(during(wave, i, 31) > PSG_FULL_SCALE / 2);
        // The first bit is set and the next 17 are clear. From then on a bit is the exclusive or
        // of those 18 and 23 places before: bit 18 repeats bit 0, and bit 41 is clear because bits
        // 23 and 18 are both set.
        const bool expected = i == 0 || (i >= 18 && bits[i - 18]) != (i >= 23 && bits[i - 23]);
        ASSERT_EQ(bits[i], expected) << i;
    }
}

TEST_F(Psg, AnUltrasonicToneIsSteadyUntilTheMixerIsWrittenTwice) {
    psg_table_sendto(PSG_TONE_A, PSG_ULTRASONIC);
    psg_table_sendto(PSG_VOLUME_A, 15);
    psg_table_sendto(PSG_MIXER, 0x3E);
    EXPECT_THAT(play(1), Each(PSG_FULL_SCALE));
    psg_table_sendto(PSG_MIXER, 0x3E);
    // The level falls during this frame, so only the next one is compared with 0.
    play(1);
    EXPECT_THAT(play(1), Each(0));
    psg_table_sendto(PSG_TONE_A, PSG_ULTRASONIC + 1);
    EXPECT_GT(count_cycles(play(1)), 150);
}

TEST_F(Psg, ChannelsAreWeightedAndLoudSamplesSaturate) {
    for (const int index : {PSG_VOLUME_A, PSG_VOLUME_B, PSG_VOLUME_C}) psg_table_sendto(index, 15);
    // Three channels at full scale, 3 * 10922. The second argument is subtracted: 766 leaves
    // 32000, and -4096 would give 36862, which is held at 32767.
    EXPECT_THAT(play(1), Each(32766));
    EXPECT_THAT(play(1, 766), Each(32000));
    EXPECT_THAT(play(1, -4096), Each(32767));
    psg_stereo[0] = {0, 512};
    play(1);
    // Channel A has moved to the right at double weight, leaving B and C on the left; the right
    // would need four times full scale and saturates.
    EXPECT_EQ(audio_frame[5].left, 2 * PSG_FULL_SCALE);
    EXPECT_EQ(audio_frame[5].right, 32767);
}

TEST_F(Psg, WeightRebuildsTheVolumes) {
    const auto built_in = psg_outputs;
    psg_outputs[PSG_VOLUMES] = PSG_FULL_SCALE;
    psg_weight(7281);
    // Each level is the one above divided by the square root of 2: 7281, 5148, 3640, down to 56
    // for level 1, with level 0 silent. The seventeenth entry keeps the weight itself.
    EXPECT_THAT(psg_outputs, testing::ElementsAre(0, 56, 80, 113, 160, 227, 321, 455, 643, 910, 1287, 1820,
                                                  2574, 3640, 5148, 7281, 7281));
    psg_outputs[PSG_VOLUMES] = 0;
    psg_weight(PSG_FULL_SCALE);
    EXPECT_EQ(psg_outputs, built_in);
}

TEST_F(Psg, TimeBecomesSamplesUntilTheFrameIsFull) {
    // Shorter than the 882 samples that a whole frame of time makes, so that the frame is full
    // before the time is up.
    AUDIO_LENGTH_Z = 735;
    // Single ticks make less than a sample each, so fractions have to be carried over to reach
    // 441.
    for (int tick = 0; tick < TICKS_PER_FRAME / 2; ++tick) psg_main(1, 0);
    EXPECT_NEAR(audio_pos_z, 441, 1);
    psg_main(5 * TICKS_PER_FRAME, 0);
    psg_main(TICKS_PER_FRAME, 0);
    EXPECT_EQ(audio_pos_z, 735);
    start_audio_frame();
    psg_main(TICKS_PER_FRAME / 2, 0); // nothing is owed from the last frame
    EXPECT_NEAR(audio_pos_z, 441, 1);
}

TEST_F(Psg, LoadedRegistersAreMaskedAndTakeEffect) {
    // Bypasses `psg_table_sendto`, as loading a saved state would, so masking is left to
    // `psg_all_update`. Volumes of 0xEF become 15, and a mixer with everything off leaves three
    // steady levels, 3 * 10922.
    psg_table.fill(0xEF);
    psg_table[PSG_MIXER] = 0xFF;
    psg_all_update();
    EXPECT_EQ(psg_table[PSG_TONE_A + 1], 0x0F);
    EXPECT_EQ(psg_hard_log, 0x0F);
    EXPECT_THAT(play(1), Each(32766));
}

TEST_F(Psg, HowTheTimeIsSlicedDoesNotMatter) {
    // The same tune is played twice from the same state: first by a child process, tick by tick.
    const auto tune = [](int slice) {
        const Bytes script = random_bytes(3 * 2000);
        std::string sound;
        for (std::size_t i = 0; i < script.size(); i += 3) {
            // Three random bytes give register, value and time. A first byte of 200 picks register
            // 200 % 14 = 4 and shifts the value right by 200 / 32 = 6, so small values occur
            // often.
            psg_table_sendto(script[i] % 14, script[i + 1] >> script[i] / 32);
            for (int left = script[i + 2] * 4; left > 0; left -= slice) psg_main(std::min(left, slice), 100);
            for (int k = 0; k < audio_pos_z; ++k) sound += std::to_string(audio_frame[k].left) + ' ';
            start_audio_frame();
        }
        return sound;
    };
    const TempFolder folder;
    // The child's changes to the global state end with it, so the parent starts its own run from
    // the same point. `write` returns the path, and as that is not empty the exit code is 0.
    EXPECT_EXIT(std::_Exit(folder.write("sliced", tune(1)).empty()), testing::ExitedWithCode(0), "");
    EXPECT_TRUE(tune(TICKS_PER_FRAME) == read_text(folder.path("sliced")));
}

} // namespace
