/*
 * Fills the shared audio_frame, runs the filter or the surround effect over it in place, and
 * checks the samples. Both carry sound from one frame into the next, so the tests run several in a
 * row.
 */
#include "framework/audio/audio_output.h"

#include <gtest/gtest.h>

#include "framework/video/video_frame.h"

namespace {

TEST(AudioFilter, RisesAndFallsAllTheWay) {
    // Each sample closes 1 / 2^audio_filter of the gap, rounded away from zero. For 2, 250 + 750 /
    // 4 = 437.5 gives 438. Rounded down, small gaps would never close and the level would stop
    // short of 1000.
    const int first_samples[4][2] = {{1000, 1000}, {500, 750}, {250, 438}, {125, 235}};
    for (audio_filter = 0; audio_filter < 4; ++audio_filter) {
        audio_frame.fill({1000, -32768});
        audio_playframe();
        EXPECT_EQ(audio_frame[0].left, first_samples[audio_filter][0]);
        EXPECT_EQ(audio_frame[1].left, first_samples[audio_filter][1]);
        EXPECT_EQ(audio_frame.back().left, 1000);
        EXPECT_EQ(audio_frame.back().right, -32768);

        audio_frame.fill({});
        audio_playframe();
        EXPECT_EQ(audio_frame[0].left != 0, audio_filter != 0) << "the level carries into the next frame";
        EXPECT_EQ(audio_frame.back().right, 0);
    }
}

TEST(AudioSurround, DelaysTheLeftChannelAcrossFrames) {
    // The delay is half the frame, halved again for each step of narrowing: 882 / 2 = 441, and 441
    // / 4 gives 110.
    const struct { int length, narrowing, delay; } cases[] = {{882, 0, 441}, {882, 2, 110}, {735, 0, 367}};
    for (const auto& c : cases) {
        AUDIO_LENGTH_Z = c.length;
        for (int start = 0; start < 3 * c.length; start += c.length, ++video_pos_z) {
            for (int i = 0; i < c.length; ++i) audio_frame[i] = {i16(start + i), i16(start + i)};
            session_surround(c.narrowing);
            // In the first frame the delayed samples come from before the start, so the check
            // begins after them.
            for (int i = start ? 0 : c.delay; i < c.length; ++i) {
                ASSERT_EQ(audio_frame[i].left, start + i - c.delay);
                ASSERT_EQ(audio_frame[i].right, start + i);
            }
        }
    }
}

} // namespace
