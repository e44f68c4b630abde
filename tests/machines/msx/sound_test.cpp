/*
 * Plays notes on the emulated sound chips and measures what comes out. Most tests write chip
 * registers through small helpers, then take the pitch or swing of the right side, while others
 * look straight at the fill position of the audio frame or at the level of the DAC. Registers keep
 * their values between measurements, so a test has to silence one voice before it can judge the
 * next. The last test runs the whole program instead and measures the recording it makes.
 */
#include "machines/msx/sound.h"

#include "devices/playcity/playcity.h"
#include "framework/audio/audio_frame.h"
#include "framework/session/pacing.h"
#include "machines/msx/opll.h"
#include "machines/msx/scc.h"
#include "tests/machines/msx/msx.h"
#include "tests/support/program.h"

namespace {

class Sounds : public Msx {
protected:
    // In the square wave that every channel has after a reset.
    static void scc_note(int channel, int period, u8 volume = 15) {
        sccplus_minus_send(u8(0x80 + 2 * channel), u8(period));
        // Uses the second address of the register, 0x10 above the first, and sets the four unused
        // bits, neither of which may matter. Period 850, or 0x352, goes out as 0x52 and 0xF3.
        sccplus_minus_send(u8(0x91 + 2 * channel), u8(period >> 8 | 0xF0));
        sccplus_minus_send(u8(0x8A + channel), volume);
        // Enables this channel alone, which also silences the one before.
        sccplus_minus_send(0x8F, u8(1 << channel));
    }

    static void opll_send(int index, int value) {
        opll_setindex(u8(index));
        opll_sendbyte(u8(value));
    }

    static void opll_note(int channel, int number, int octave) {
        opll_send(0x10 + channel, number);
        // Bit 4 is the key, bits 1 to 3 the octave and bit 0 the ninth bit of the number: 290 in
        // octave 4 gives 0x22 and 0x19.
        opll_send(0x20 + channel, 0x10 | octave << 1 | number >> 8);
    }

    // The left side lags, to widen the sound.
    double pitch() { return sound_pitch(listen(25).right); }
    int swing() { return sound_swing(listen(3).right); }
};

TEST_F(Sounds, EveryChannelHasItsPitchAtEitherRate) {
    // Each clock is 228 T-states times the lines of a frame times the rate: 228 * 313 * 50 and 228
    // * 262 * 60.
    for (const auto& [hertz, clock] : {std::pair{50, 3568200.0}, {60, 3584160.0}}) {
        power_on(TYPE_MSX2, hertz);
        for (int channel = 0; channel < 9; ++channel) {
            const int number = 200 + 35 * channel, octave = 3 + channel % 5;
            // At 50 Hz channel 0 has number 200 in octave 3, which comes to about 151 Hz.
            const double expected = clock / 72 * (number << octave) / (1 << 19);
            opll_note(channel, number, octave);
            EXPECT_NEAR(pitch(), expected, expected / 1000) << hertz << " Hz, channel " << channel;
            opll_send(0x20 + channel, 0);
        }
        for (int channel = 0; channel < SCC_CHANNELS; ++channel) {
            const int period = 50 + 200 * channel;
            const double expected = clock / 32 / period;
            scc_note(channel, period);
            EXPECT_NEAR(pitch(), expected, expected / 1000) << hertz << " Hz, channel " << channel;
        }
    }
}

TEST_F(Sounds, TheSccFollowsItsVolumesAndStopsForTinyPeriodsAndTestModes) {
    scc_note(0, 100, 15);
    EXPECT_NEAR(swing(), 255 * 51 / 2, 1);
    scc_note(0, 100, 5);
    EXPECT_NEAR(swing(), 255 * 17 / 2, 1);
    scc_note(0, 1);
    EXPECT_EQ(swing(), 0);

    scc_note(0, 100);
    sccplus_minus_send(0xE0, 0x01);
    run_frames(1);
    sccplus_minus_send(0xE0, 0x00);
    // Leaving the test mode does not start the channel again; it takes the new note below.
    EXPECT_EQ(swing(), 0);
    scc_note(0, 100);
    EXPECT_GT(swing(), 0);
}

TEST_F(Sounds, AKeyOffOrTheDrumsSilenceAChannelOfMsxMusic) {
    opll_note(6, 290, 4);
    EXPECT_NEAR(swing(), 3640, 2);
    opll_send(0x26, 0x09);
    EXPECT_EQ(swing(), 0);

    opll_note(6, 290, 4);
    // 0x20 turns on the drums, which take channels 6 to 8, and the other bits strike all five.
    // Channel 5 stays a melody channel.
    opll_send(0x0E, 0x3F);
    opll_note(8, 290, 4);
    EXPECT_EQ(swing(), 0);
    opll_note(5, 290, 4);
    EXPECT_NEAR(swing(), 3640, 2);
}

TEST_F(Sounds, TheSecondPsgIsHeardOnlyWhenInstalled) {
    for (const auto& [index, value] : {std::pair<u8, u8>{0, 254}, {7, 0x3E}, {8, 15}}) {
        playcity_select(0, index);
        playcity_send(0, value);
    }
    EXPECT_EQ(swing(), 0);
    // The registers were written while the chip was absent, yet they count as soon as it is there.
    playcity_disabled = false;
    EXPECT_NEAR(pitch(), 440, 10);
}

TEST_F(Sounds, AFrameWithoutAnyWriteToASoundPortIsStillFilledToItsEnd) {
    for (const int hertz : {50, 60}) {
        power_on(TYPE_MSX2, hertz);
        for (int frame = 0; frame < 20; ++frame) {
            frame_run();
            frame_end();
            EXPECT_EQ(audio_pos_z, AUDIO_LENGTH_Z) << hertz << " Hz, frame " << frame;
            session_nextframe();
        }
    }
}

TEST_F(Sounds, TheKeyclickFadesAndADacKeepsItUnheardForAWhile) {
    keyclick_send(true);
    run_frames(2);
    EXPECT_EQ(dac_voice, 10922 * 63 / 64);

    dac_send(0);
    // Seven frames after the DAC write a click still changes nothing; one frame later it does.
    run_frames(7);
    keyclick_send(true);
    EXPECT_EQ(dac_voice, -5461);
    run_frames(1);
    keyclick_send(true);
    EXPECT_EQ(dac_voice, 10922);
}

TEST(SoundProgram, NotesOfMsxMusicAndOfTheSccHaveTheirPitchInARecording) {
    Program dravik("dravik");
    dravik.folder.write("msx2p.rom", msx_free_firmware(TYPE_MSX2_PLUS));
    dravik.configure("misc 5\n");
    Bytes image = read_file(program_path("msx/two_notes.rom"));
    image.resize(128 * KB);

    Script script;
    script.wait(330).press(SDL_SCANCODE_F12, KMOD_CTRL).wait(50).press(SDL_SCANCODE_SPACE).wait(60);
    EXPECT_EQ(dravik.run({dravik.folder.write("notes.rom", image)}, script).exit_code, 0);
    const std::string name = dravik.folder.run("printf %s *.wav");
    const Sound sound = read_wav(dravik.folder.path(name));
    // The two slices leave out the stretch from 40000 to 55000, where the note changes.
    EXPECT_NEAR(sound_pitch(sound.slice(2000, 40000).right), 440, 2);
    EXPECT_NEAR(sound_pitch(sound.slice(55000, 90000).right), 660, 1);
}

} // namespace
