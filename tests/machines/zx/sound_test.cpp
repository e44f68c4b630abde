// The beeper, the Covox and the two AY chips, as they are heard.
#include "machines/zx/sound.h"

#include "devices/playcity/playcity.h"
#include "devices/tape/tape.h"
#include "framework/audio/audio_output.h"
#include "framework/config/settings.h"
#include "tests/machines/zx/spectrum.h"

namespace {

constexpr int TONE_T_STATES = 3512; // the period of tone.asm
constexpr int ROUNDING = 1;         // of a sample
constexpr u16 ULA_PORT = 0x00FE, COVOX_PORT = 0x00FB;

class Sounds : public Spectrum {
protected:
    // The two bytes are the Z80's JR to itself, so the processor writes to no port of its own
    // while a test drives the chips from outside. sound_stereo_update() runs here, so a test that
    // changes a sound option sets it before calling quiet().
    void quiet(u8 model) {
        power_on(model);
        sound_stereo_update();
        start(Bytes{0x18, 0xFE});
        run_frames(2);
    }

    // The program takes its port from BC and its two levels from D and E. They are set after
    // start() and before the first frame, and the two frames that follow are left out of the
    // recording.
    Sound square_wave(u16 port, u8 high, u8 low) {
        start("tone.bin");
        z80_bc = port;
        z80_d() = high;
        z80_e() = low;
        run_frames(2);
        return listen(20);
    }

    static void ay_write(int index, int value) {
        z80_send(0xFFFD, u8(index));
        z80_send(0xBFFD, u8(value));
    }

    Sound ay_tone(int channel, int period) {
        // A period is spread over two registers, low byte first: 252 goes out as 0xFC and 0.
        ay_write(PSG_TONE_A + 2 * channel, period & 0xFF);
        ay_write(PSG_TONE_A + 2 * channel + 1, period >> 8);
        // A set bit in the AY's mixer turns a source off, so the inverted mask leaves just this
        // channel's tone on.
        ay_write(PSG_MIXER, ~(PSG_MIXER_TONE_OFF << channel));
        // The volume comes last and its register stays selected, so a later read of 0xFFFD gives
        // this 15.
        ay_write(PSG_VOLUME_A + channel, 15);
        run_frames(1);
        return listen(20);
    }
};

TEST_F(Sounds, TheBeeperPlaysTheProgramsPitchAtEveryClock) {
    for (const int shift : {0, 1}) {
        ula_pentagon = true; // no contention to stretch the wave
        multi_set(shift);
        quiet(TYPE_48K);
        const Sound sound = square_wave(ULA_PORT, ULA_SPEAKER, 0);
        // The two clocks give about 1020.5 and 2041 Hz: the same loop at twice the speed sounds an
        // octave higher.
        EXPECT_NEAR(sound_pitch(sound.left), (3584000 << shift) / double(TONE_T_STATES), 3);
        EXPECT_NEAR(sound_swing(sound.left), 10240, ROUNDING);
        EXPECT_EQ(sound.left, sound.right);
    }
    EXPECT_NEAR(sound_swing(square_wave(ULA_PORT, ULA_MIC, 0).left), 1024, ROUNDING);
}

TEST_F(Sounds, ASteadyLevelSinksAway) {
    quiet(TYPE_48K);
    z80_send(ULA_PORT, ULA_SPEAKER);
    // The last sample still has the full level after two frames, but has sunk to exactly 0 by the
    // end of the longer wait.
    EXPECT_EQ(listen(2).left.back(), -10240);
    EXPECT_EQ(listen(500).left.back(), 0);
}

TEST_F(Sounds, TheCovoxPlaysSamplesAndSilencesTheBeeperMeanwhile) {
    quiet(TYPE_128K);
    EXPECT_EQ(sound_swing(square_wave(COVOX_PORT, 192, 64).left), 0);
    dac_disabled = false;
    const Sound sound = square_wave(COVOX_PORT, 192, 64);
    EXPECT_NEAR(sound_pitch(sound.left), 3545400.0 / TONE_T_STATES, 3);
    // The samples are 192 - 64 = 128 steps apart, which makes about 85.3 per step.
    EXPECT_NEAR(sound_swing(sound.left), 10922, ROUNDING);

    const Sound beeper = square_wave(ULA_PORT, ULA_SPEAKER, 0);
    // One frame is 882 samples. The beeper is still mute for the first three frames heard after
    // the Covox's last sample, and is back at full swing from the tenth.
    EXPECT_EQ(sound_swing(beeper.slice(0, 3 * 882).left), 0);
    EXPECT_NEAR(sound_swing(beeper.slice(10 * 882, 20 * 882).left), 10240, ROUNDING);
}

TEST_F(Sounds, TheAyHasItsPitchAndItsPlaceInTheStereo) {
    // Both shares add up to 2. The Melodik has its second channel on the right and its third in
    // the middle; the 128K has them the other way round.
    const struct {
        bool melodik;
        int channel, left, right; // shares
    } cases[] = {{true, 0, 2, 0}, {true, 1, 0, 2}, {true, 2, 1, 1}, {false, 1, 1, 1}, {false, 2, 0, 2}};
    for (const auto& test : cases) {
        psg_disabled = !test.melodik;
        quiet(TYPE_128K);
        const Sound sound = ay_tone(test.channel, 252);
        // A silent side has no pitch, so a side with a share is measured. The value is 110793 /
        // 252, about 439.7 Hz.
        EXPECT_NEAR(sound_pitch(test.left ? sound.left : sound.right), 3545400 / 2 / 16 / 252.0, 2);
        EXPECT_NEAR(sound_swing(sound.left), test.left * PSG_FULL_SCALE, ROUNDING);
        EXPECT_NEAR(sound_swing(sound.right), test.right * PSG_FULL_SCALE, ROUNDING);
    }
}

TEST_F(Sounds, A48KHasAnAyOnlyAsAMelodik) {
    for (const bool melodik : {false, true}) {
        psg_disabled = !melodik;
        quiet(TYPE_48K);
        EXPECT_EQ(sound_swing(ay_tone(0, 252).left) > 0, melodik);
        EXPECT_EQ(z80_recv(0xFFFD), melodik ? 15 : 0xFF);
    }
}

TEST_F(Sounds, TheTurbosoundSwitchesBetweenTwoChips) {
    quiet(TYPE_128K);
    z80_send(0xFFFD, 0xFF); // without it there is only the first
    ay_tone(0, 252);
    playcity_disabled = false;
    z80_send(0xFFFD, 0xFF);
    // The first chip plays on at the left while the second is programmed, and half the period
    // gives twice the pitch on the right.
    const Sound sound = ay_tone(1, 126);
    EXPECT_NEAR(sound_pitch(sound.left), 439.7, 2);
    EXPECT_NEAR(sound_pitch(sound.right), 879.3, 4);

    z80_send(0xFFFD, PSG_TONE_B);
    EXPECT_EQ(z80_recv(0xFFFD), 126);
    // 0xFE goes back to the first chip, whose second channel was given no period, so the read
    // finds 0 and not 126.
    z80_send(0xFFFD, 0xFE);
    z80_send(0xFFFD, PSG_TONE_B);
    EXPECT_EQ(z80_recv(0xFFFD), 0);
}

TEST_F(Sounds, ALoadersMusicHoldsTheSpeedUpBack) {
    quiet(TYPE_128K);
    ASSERT_EQ(tape_open(program_path("zx/game.tap").c_str()), 0);
    tape_fastload = true;
    tape_enabled = -1;
    // One write to a volume register is enough to count as music and delays the fast mode by 240
    // frames.
    ay_write(PSG_VOLUME_A, 10);
    run_frames(1);
    EXPECT_EQ(run_until([] { return session_fast != 0; }, 300), 240);
}

TEST_F(Sounds, AStopFor48KStopsOnlyALockedMachine) {
    for (const u8 model : {TYPE_48K, TYPE_128K}) {
        for (const u8 signal : {1, 2, 3, 0xFF}) {
            quiet(model);
            tape_enabled = -1;
            tape_signal = signal;
            run_frames(1);
            // A 48K stops at each of the four signals. A 128K plays on at the 48K stop and halts
            // at the others.
            EXPECT_EQ(tape_enabled != 0, model == TYPE_128K && signal == TAPE_SIGNAL_STOP_48K);
        }
    }
}

} // namespace
