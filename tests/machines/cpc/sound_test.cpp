// The AY, the Digiblaster and the PlayCity, as they are heard.
#include "devices/playcity/playcity.h"
#include "framework/audio/audio_output.h"
#include "machines/cpc/sound.h"
#include "tests/machines/cpc/chips.h"

namespace {

using Sounds = Chips;

TEST_F(Sounds, ADigiblasterSampleSoundsFromTheMomentOfItsWrite) {
    show_empty_screen();
    // Silences the AY's channel A, so that the samples checked here come from the Digiblaster
    // alone.
    psg_table_sendto(PSG_VOLUME_A, 0);
    dac_disabled = false;
    audio_filter = 0;
    run_frames(1);
    z80_sync(TICKS_PER_FRAME / 2);
    z80_send(0xEF00, 0x80);
    const Sound sound = listen(1);
    // The write falls half way through the frame, between these two samples. Without the filter
    // the step is sharp enough to test so closely.
    EXPECT_EQ(sound.left[430], 0);
    EXPECT_EQ(sound.left[450], PSG_FULL_SCALE);
    // A level that stays the same has to fade away, here to less than a twentieth within 200
    // frames.
    EXPECT_LT(listen(200).left.back(), PSG_FULL_SCALE / 20);
}

TEST_F(Sounds, Period142SoundsAt439HertzOnTheLeftWhateverTheProcessorsSpeed) {
    for (const int shift : {0, 3}) {
        multi_set(shift);
        run_rom("tone.rom");
        sound_stereo_update();
        const Sound sound = listen(25);
        // The AY is clocked by the emulated frame: 50 frames of 312 * 64 microseconds give 998400
        // a second, and 998400 / 16 / 142 = 439.4.
        EXPECT_NEAR(sound_pitch(sound.left), 439.4, 1);
        EXPECT_EQ(sound_swing(sound.right), 0);
    }
}

TEST_F(Sounds, ThePlayCitySoundsAnOctaveHigherAndItsTimerInterrupts) {
    run_rom("playcity.rom");
    sound_stereo_update();
    const u8 interrupts = result(0);
    EXPECT_NEAR(sound_pitch(listen(25).left), 878.9, 2);
    EXPECT_EQ(u8(result(0) - interrupts), 25);

    while (z80_pc != 0x66) z80_main(0);
    EXPECT_EQ(crtc_line, 240 + 100 - 312);

    playcity_disabled = true;
    run_rom("playcity.rom");
    EXPECT_EQ(result(0), 0);
    EXPECT_EQ(sound_swing(listen(5).left), 0);
}

// The reset line is heard with the card out too; the register selects outlive it.
TEST_F(Sounds, ThePlayCitysResetLineClearsItsChipsClockAndTimer) {
    // Everything that the reset line should clear is first given another value, or the zeros below
    // would prove nothing.
    dac_disabled = false;
    playcity_disabled = false;
    z80_send(0xF984, PSG_MIXER);
    z80_send(0xF884, 0x38);
    z80_send(0xF880, 3);
    z80_send(0xF881, 0x27);
    z80_send(0xF881, 100);
    z80_send(0xEF00, 0x80);
    ASSERT_NE(dac_voice, 0);
    playcity_disabled = true;
    z80_send(0xF8FF, 0);
    EXPECT_EQ(playcity_table[0][PSG_MIXER], 0xFF);
    EXPECT_EQ(playcity_index[0], PSG_MIXER);
    EXPECT_EQ(playcity_clock, 0);
    EXPECT_EQ(playcity_ctc_count, 0);
    EXPECT_EQ(playcity_dirty, 0);
    EXPECT_EQ(dac_voice, 0);
}

TEST_F(Sounds, TheTimersInterruptEndsAHaltWithInterruptsOff) {
    run_rom("timer_halt.rom");
    const u8 interrupts = result(0);
    ASSERT_GT(interrupts, 0);
    EXPECT_EQ(result(1), interrupts);
    run_frames(25);
    // 25 * 312 / 100 = 78 interrupts, few enough for the difference to fit in a byte.
    EXPECT_NEAR(u8(result(0) - interrupts), 25 * 312 / 100, 1); // one every 100 lines and a little more
    EXPECT_EQ(result(1), result(0));
}

} // namespace
