/*
 * Checks the extra sound chips by setting registers through the fixture and measuring the rendered
 * wave: pitch, mixing into a frame and envelope restart. The chips are subtracted from the level
 * already in the frame, so expected values are negative or below that level.
 */
#include "tests/devices/playcity/fixture.h"

namespace {

using testing::Each;

TEST_F(PlayCity, ThePitchFollowsTheClock) {
    set(0, PSG_TONE_C, 100);
    set(0, PSG_VOLUME_C, 15);
    set(0, PSG_MIXER, 0x3B);
    EXPECT_NEAR(count_cycles(play(50)), (MACHINE_HAS_PLAYCITY_CARD ? 1996800 : psg_clock_hz()) / 1600, 1);
}

TEST_F(PlayCity, AChipIsSubtractedFromTheFrameUnlessItsMixerIsAtReset) {
    set(0, PSG_VOLUME_A, 0xEF);
    // 0xEF reads back without its unused upper bits, and a chip number one past the last gives
    // 0xFF.
    EXPECT_EQ(playcity_recv(0), 15);
    EXPECT_EQ(playcity_recv(PLAYCITY_CHIPS), 0xFF);
    // Volume 15 alone is not heard, as the mixer has not been written since the reset.
    EXPECT_THAT(play(1, 500), Each(500));
    set(0, PSG_TONE_A, PSG_ULTRASONIC);
    set(0, PSG_MIXER, 0x3E);
    EXPECT_THAT(play(1, 500), Each(500 - PSG_FULL_SCALE));
    // The difference would lie below the 16 bit range and is held at its end.
    EXPECT_THAT(play(1, -30000), Each(-32768));
    psg_reset();
    EXPECT_THAT(play(1, 500), Each(500));
}

TEST_F(PlayCity, WritingTheShapeRestartsTheEnvelope) {
    set(0, PSG_VOLUME_A, 0x10);
    set(0, PSG_ENVELOPE, 50);
    set(0, PSG_MIXER, 0x3F);
    // Shape 0 falls once and rests at 0, so the second pass is only loud at its start if writing
    // the same shape starts it again.
    for (int time = 0; time < 2; ++time) {
        set(0, PSG_SHAPE, 0);
        const Wave wave = play(1);
        EXPECT_EQ(wave[5], -psg_outputs[14]);
        EXPECT_EQ(wave.back(), 0);
    }
}

} // namespace
