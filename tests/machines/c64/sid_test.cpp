// The SID: its sound, measured in what it renders, its read-back registers and its YM recordings.
#include "machines/c64/sid.h"

#include <algorithm>
#include <complex>
#include <numbers>
#include <random>
#include <set>

#include "devices/ym3/ym3.h"
#include "framework/audio/audio_output.h"
#include "framework/state.h"
#include "tests/machines/c64/commodore.h"
#include "tests/support/program.h"
#include "tests/support/samples.h"

namespace {

// Sets SID registers through poke(), lets the chips render and measures the result. play() starts
// a voice, record() collects frames of samples and steady() drops the settling time; strength(),
// sound_pitch() and sound_swing() then turn the samples into numbers to compare. Tests of the
// read-back registers render nothing: they move main_t forward and read, so the chip must work out
// its state from the elapsed time. The YM test compares the recorded bytes.
constexpr u16 SID = 0xD400, VOICE_1 = SID, VOICE_2 = SID + 7, VOICE_3 = SID + 14;
constexpr u16 CUTOFF = SID + 0x16, ROUTING = SID + 0x17, VOLUME = SID + 0x18, OSC3 = SID + 0x1B,
              ENV3 = SID + 0x1C;
constexpr u8 GATE = 0x01, SYNC = 0x02, RING = 0x04, TEST_BIT = 0x08;
constexpr u8 TRIANGLE = 0x10, SAWTOOTH = 0x20, PULSE = 0x40, NOISE = 0x80;
constexpr u8 LOW_PASS = 0x10, BAND_PASS = 0x20, HIGH_PASS = 0x40;

// 7493 in decimal, which hertz() turns into about 438.9 Hz.
constexpr int NOTE_A = 0x1D45;
constexpr int FULL_SWING = 10840; // of one voice at full volume

// The oscillator is a 24-bit counter that adds the frequency value each cycle. The clock is 19656
// cycles a frame at 50 frames a second, or 982800.
constexpr double hertz(int frequency) {
    return frequency * 982800.0 / (1 << 24);
}

// The amplitude of one frequency.
double strength(const std::vector<i16>& samples, double frequency) {
    // Multiplying by a rotating unit vector makes everything but the wanted frequency average out;
    // the factor 2 / N then gives the amplitude of a sine. The samples must not be empty, since
    // their count is the divisor.
    std::complex<double> sum;
    for (std::size_t i = 0; i < samples.size(); ++i)
        sum += double(samples[i]) * std::polar(1.0, 2 * std::numbers::pi * frequency * double(i) / 44100);
    return 2 * std::abs(sum) / double(samples.size());
}

class Sid : public Commodore {
protected:
    Sid() {
        // The fixture asks for sound, leaves out the fourth voice and turns the volume up, as a
        // volume of 0 would silence the voices.
        audio_required = true;
        sid_samples = false;
        poke(VOLUME, 15);
    }

    // The control register is written last, so the gate opens with frequency, width and envelope
    // already in place. The high byte of adsr is attack and decay, the low byte sustain and
    // release: 0x00F0 is the fastest attack with full sustain. The cast to u8 picks the byte meant
    // for each register.
    static void play(u16 voice, int frequency, u8 control, u16 adsr = 0x00F0, int width = 0x800) {
        for (const auto& [index, value] : {std::pair<int, int>{0, frequency},
                                           {1, frequency >> 8},
                                           {2, width},
                                           {3, width >> 8},
                                           {5, adsr >> 8},
                                           {6, adsr},
                                           {4, control}})
            poke(u16(voice + index), u8(value));
    }

    // The chips alone, without the rest of the machine or the session's filters.
    static Sound record(int frames) {
        // Each frame is completed and copied before the session moves on to the next. Completion
        // must end at exactly 882 samples, which every caller thereby checks as well.
        Sound sound;
        while (frames-- > 0) {
            sid_complete_audio();
            EXPECT_EQ(audio_pos_z, 882);
            keep_frame(sound);
            sid_frame();
            session_nextframe();
        }
        return sound;
    }

    // Half a second, once the envelopes and the volume have settled.
    static Sound steady() {
        // The first 30 frames are thrown away. The 25 kept hold 22050 samples, enough to tell
        // frequencies about 2 Hz apart.
        record(30);
        return record(25);
    }

    // Time passes without the CPU running, so the chip has to catch up at the moment of the read.
    static u8 read_after(int cycles, u16 address) {
        main_t += cycles;
        return peek(address);
    }
};

TEST_F(Sid, WaveformsHaveTheirPitchAndHarmonics) {
    struct Case {
        u8 shape;
        double second, third; // harmonics, against the first
    };
    // A sawtooth's harmonics fall as 1/n. Triangle and square have only the odd ones, falling as
    // 1/n² and 1/n, so their second is 0.
    for (const Case& wave : {Case{SAWTOOTH, 1 / 2.0, 1 / 3.0}, {TRIANGLE, 0, 1 / 9.0}, {PULSE, 0, 1 / 3.0}}) {
        SCOPED_TRACE(+wave.shape);
        play(VOICE_1, NOTE_A, wave.shape | GATE);
        const auto sound = steady().left;
        EXPECT_NEAR(sound_pitch(sound), 439, 0.5);
        EXPECT_NEAR(sound_swing(sound), FULL_SWING, 50);
        const double first = strength(sound, hertz(NOTE_A));
        EXPECT_NEAR(strength(sound, 2 * hertz(NOTE_A)) / first, wave.second, 0.02);
        EXPECT_NEAR(strength(sound, 3 * hertz(NOTE_A)) / first, wave.third, 0.02);
    }
}

TEST_F(Sid, PulseWidthSetsTheTimeSpentLow) {
    // The width is out of 0x1000, so 0x400 is low for a quarter of the time. At the two ends the
    // tolerance is 0: not one sample may be on the other side.
    for (const auto& [width, low] : {std::pair{0, 0.0}, {0x400, 0.25}, {0xFFF, 1.0}}) {
        play(VOICE_2, NOTE_A, PULSE | GATE, 0x00F0, width);
        const auto sound = steady().left;
        const auto count = std::ranges::count_if(sound, [](i16 sample) { return sample < 0; });
        EXPECT_NEAR(double(count) / double(sound.size()), low, width == 0x400 ? 0.01 : 0);
    }
}

TEST_F(Sid, NoiseHasNoPitchAndTheTestBitStopsIt) {
    play(VOICE_1, NOTE_A, NOISE | GATE);
    const auto sound = steady().left;
    EXPECT_GT(sound_swing(sound), FULL_SWING * 0.9);
    EXPECT_LT(strength(sound, hertz(NOTE_A)), 300);
    // The test bit freezes the noise generator, leaving a constant level with hardly any swing.
    poke(VOICE_1 + 4, NOISE | TEST_BIT | GATE);
    EXPECT_LE(sound_swing(steady().left), 1);
}

TEST_F(Sid, SyncAndRingModulationFollowThePreviousVoice) {
    constexpr int OTHER = 0x3000;
    // Voice 3 comes before voice 1 in the ring. It has no waveform and is silent itself, but its
    // oscillator still runs and drives the other.
    play(VOICE_3, NOTE_A, 0);
    play(VOICE_1, OTHER, SAWTOOTH | SYNC | GATE);
    auto sound = steady().left;
    // Sync restarts voice 1 at every period of voice 3, so the sound repeats at voice 3's pitch
    // and its own frequency disappears.
    EXPECT_GT(strength(sound, hertz(NOTE_A)), 500);
    EXPECT_LT(strength(sound, hertz(OTHER)), 100);

    play(VOICE_1, OTHER, TRIANGLE | RING | GATE);
    sound = steady().left;
    // Ring modulation leaves the sum and the difference: about 720 and 439 Hz give 1159 and 281
    // Hz.
    EXPECT_GT(strength(sound, hertz(OTHER + NOTE_A)), 2000);
    EXPECT_GT(strength(sound, hertz(OTHER - NOTE_A)), 2000);
    EXPECT_LT(strength(sound, hertz(OTHER)), 100);
}

TEST_F(Sid, EnvelopeRisesDecaysSustainsAndIsReleased) {
    const auto level_after = [](int frames) {
        record(frames - 1);
        // The last sample of the period is the envelope's level, scaled so that its peak is 1.
        return double(record(1).left.back()) / (FULL_SWING / 2);
    };
    // Attack is 0xA, decay 9, sustain 8 and release 9. The sustain level is therefore 8 / 15, or
    // about 0.53.
    play(VOICE_1, NOTE_A, PULSE | GATE, 0xA989, 0); // always high, so the sound is the envelope itself
    EXPECT_NEAR(level_after(14), 0.5, 0.02);
    EXPECT_NEAR(level_after(14), 1, 0.03);
    EXPECT_NEAR(level_after(3), 0.7, 0.03);
    EXPECT_NEAR(level_after(30), 8 / 15.0, 0.01);
    poke(VOICE_1 + 4, PULSE);
    EXPECT_NEAR(level_after(6), 0.26, 0.02);
    poke(VOICE_1 + 4, PULSE | GATE);
    EXPECT_NEAR(level_after(1), 0.3, 0.02) << "a new attack starts from where the release was";
    poke(VOICE_1 + 4, PULSE);
    EXPECT_EQ(level_after(50), 0);
}

TEST_F(Sid, FilterPassesWhatItsModeSays) {
    struct Case {
        u8 mode;
        bool early_chip;
        double first, twelfth; // harmonics, against the plain sawtooth's
    };
    play(VOICE_3, NOTE_A, SAWTOOTH | GATE);
    // Recorded before the voice is sent through the filter, as the reference for each gain below.
    const auto plain = steady().left;
    poke(ROUTING, 0x04);
    poke(CUTOFF, 52); // about 1330 Hz
    // The first harmonic, 439 Hz, lies below the cutoff and the twelfth, about 5270 Hz, above it,
    // so the pair tells the modes apart. Bit 0x80 disconnects voice 3, hence the silence even with
    // a filter mode set.
    for (const Case& filter : {Case{0, false, 1, 1},
                               {LOW_PASS, false, 1, 0.07},
                               {HIGH_PASS, false, 0.11, 1.1},
                               {BAND_PASS, false, 0.33, 0.28},
                               {LOW_PASS, true, 0.97, 0.47},
                               {0x80, false, 0, 0},
                               {0x80 | LOW_PASS, false, 0, 0}}) {
        SCOPED_TRACE(+filter.mode);
        sid_nouveau = !filter.early_chip;
        poke(VOLUME, filter.mode | 15);
        const auto sound = steady().left;
        const auto gain = [&](int harmonic) {
            return strength(sound, harmonic * hertz(NOTE_A)) / strength(plain, harmonic * hertz(NOTE_A));
        };
        EXPECT_NEAR(gain(1), filter.first, 0.03);
        EXPECT_NEAR(gain(12), filter.twelfth, 0.03);
    }

    poke(VOLUME, LOW_PASS | 15);
    sid_filters = false;
    // The chips take the changed setting here; full swing in spite of the low-pass bit shows that
    // the filter is out of the path.
    sid_all_update();
    EXPECT_NEAR(sound_swing(steady().left), FULL_SWING, 50);
}

TEST_F(Sid, LoudResonanceSaturatesRatherThanWraps) {
    for (const u16 voice : {VOICE_1, VOICE_2, VOICE_3}) play(voice, NOTE_A, PULSE | GATE);
    poke(CUTOFF, 21); // the note itself
    // The high nibble asks for the most resonance and the low bits send the three voices through
    // the filter.
    poke(ROUTING, 0xF7);
    poke(VOLUME, LOW_PASS | 15);
    const auto sound = steady().left;
    EXPECT_EQ(sound_swing(sound), 65535);
    // A value that wrapped round would jump from one end of the 16-bit range to the other, so no
    // two neighbours may differ by more than 8000.
    EXPECT_EQ(std::ranges::adjacent_find(sound, [](int a, int b) { return std::abs(a - b) > 8000; }),
              sound.end());
}

TEST_F(Sid, WritesToTheVolumeMakeAFourthVoice) {
    // Flips the volume every 1291 cycles: STA $D418, EOR #15, LDX #0, DEX, BNE, JMP.
    start(from_hex("A900 8D18D4 490F A200 CA D0FD 4C02C0"));
    poke(0xD011, 0); // no badlines
    for (const bool wanted : {true, false}) {
        sid_samples = wanted;
        // The longer second run gives the sound from the first pass time to die away.
        run_frames(wanted ? 10 : 300);
        std::vector<i16> sound;
        for (const StereoSample& sample : audio_frame) sound.push_back(sample.right);
        EXPECT_EQ(sound_swing(sound) > 1000, wanted);
        // Two flips make one period of about 2580 cycles, or 381 Hz. The pitch is measured only
        // when the voice is wanted.
        EXPECT_NEAR(wanted ? sound_pitch(sound) : 381, 381, 10);
    }
}

TEST_F(Sid, ThreeChipsSoundFromMiddleLeftAndRight) {
    constexpr std::array NOTES{0x1000, 0x1900, 0x2700};
    for (const auto& [layout, second, third] :
         {std::tuple<u8, u16, u16>{SID_EXTRAS_D420_D440, 0xD420, 0xD440},
          {SID_EXTRAS_DE00_DF00, 0xDE00, 0xDF00}}) {
        sid_extras = layout;
        sid_all_reset();
        // Called after the layout is set, since the placing of the chips depends on how many there
        // are.
        sound_stereo_update();
        const std::array chips{SID, second, third};
        for (int chip = 0; chip < 3; ++chip) {
            play(chips[chip], NOTES[chip], TRIANGLE | GATE);
            poke(chips[chip] + 0x18, 15);
        }
        const Sound sound = steady();
        // A triangle's first harmonic is 8 / π² of its peak, and the peak is half the swing,
        // giving about 4393.
        const double whole = FULL_SWING * 4 / (std::numbers::pi * std::numbers::pi);
        // In thirds, the first chip goes equally to both sides, the second puts two on the left
        // and none on the right, and the third does the reverse.
        constexpr std::array LEFT_THIRDS{1, 2, 0};
        for (int chip = 0; chip < 3; ++chip) {
            EXPECT_NEAR(strength(sound.left, hertz(NOTES[chip])) / whole * 3, LEFT_THIRDS[chip], 0.05);
            EXPECT_NEAR(strength(sound.right, hertz(NOTES[chip])) / whole * 3, 2 - LEFT_THIRDS[chip], 0.05);
        }
    }
}

TEST_F(Sid, SurvivesRandomWritesWithoutOverrunningTheFrame) {
    sid_extras = SID_EXTRAS_D420_D440;
    sid_samples = true;
    sound_stereo_update();
    std::mt19937 random(1);
    for (int frame = 0; frame < 100; ++frame) {
        for (int write = 0; write < 1000; ++write) {
            // A fixed seed makes a failure repeatable. The random steps of up to 63 cycles add up
            // to about 31500 a round, more than a frame's 19656, and record() then checks that the
            // frame still ends at 882 samples.
            audio_queue = int(random() % 64);
            sid_send(int(random() % 3), int(random() % SID_REGISTERS), u8(random()));
            read_after(int(random() % 64), OSC3);
        }
        record(1);
    }
}

TEST(SidProgram, SawtoothReachesTheSoundDevice) {
    const Program program("tolvin");
    program.install_free_firmware();
    // Covers the path that record() leaves out, from the session to the sound device, over one
    // second of sound.
    const Outcome run = program.run({program_path("c64/sawtooth.prg")},
                                    Script().wait(300).capture("from").wait(50).capture("to"));
    EXPECT_NEAR(sound_pitch(run.sound_between("from", "to").right), 439, 0.5);
}

// ---- Read-back

TEST_F(Sid, Osc3FollowsTheWaveform) {
    sid_extras = SID_EXTRAS_D420;
    // The first chip's read-only registers are live, with 0xFF from the paddle. The added chip
    // simply gives back the byte written.
    poke(0xD420 + 0x19, 0x12);
    EXPECT_EQ(peek(OSC3), 0x80);
    EXPECT_EQ(peek(OSC3 + 0x20), 0);
    EXPECT_EQ(peek(SID + 0x19), 0xFF);
    EXPECT_EQ(peek(0xD420 + 0x19), 0x12);

    play(VOICE_3, 0x1000, SAWTOOTH | GATE); // a period of 4096 cycles
    EXPECT_EQ(read_after(1024, OSC3), 0x3F);
    poke(VOICE_3 + 4, PULSE | GATE);
    // The time adds up to 1024 + 1016 = 2040 cycles, just short of half the period; 8 more reach
    // 2048 and turn the pulse high.
    EXPECT_EQ(read_after(1016, OSC3), 0);
    EXPECT_EQ(read_after(8, OSC3), 0xFF);

    // Where the two models mix sawtooth and pulse most differently.
    poke(VOICE_3 + 4, SAWTOOTH | PULSE | GATE);
    // Now 4072 of the 4096 cycles have passed, where the sawtooth is at 0xFE. The early model
    // reads 0 at the same moment, once its shapes are set up again.
    EXPECT_EQ(read_after(2024, OSC3), 0xFE);
    sid_nouveau = false;
    sid_shape_setup();
    EXPECT_EQ(peek(OSC3), 0);
}

TEST_F(Sid, Osc3GivesRandomNumbersFromRestoredRegistersToo) {
    // Voice 3's control byte, 14 + 4, is put straight into the table and sid_update() makes the
    // chip act on it, as no register write has happened.
    sid_table(0)[18] = NOISE;
    sid_update(0);
    std::set<u8> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(read_after(29, OSC3));
    EXPECT_GT(seen.size(), 240u);
}

TEST_F(Sid, Env3MovesHoweverOftenItIsRead) {
    const auto poll = [](int cycles) {
        // The reads come every 5 cycles, far less than one envelope step, so the part of a step
        // already elapsed must survive each read.
        for (; cycles > 5; cycles -= 5) read_after(5, ENV3);
        return read_after(cycles, ENV3);
    };
    play(VOICE_3, 0, GATE, 0x9888); // a step of the attack takes 1000 cycles, and one downwards 800
    EXPECT_EQ(poll(100'000), 100);
    EXPECT_EQ(poll(155'000), 255);
    EXPECT_EQ(poll(1000 + 800), 252);
    EXPECT_EQ(read_after(500'000, ENV3), 0x88);
    poke(VOICE_3 + 4, 0);
    // Ten steps of 800 cycles take the sustain level of 0x88 down by 10.
    EXPECT_EQ(poll(8000), 0x88 - 10);
    EXPECT_EQ(read_after(500'000, ENV3), 0);
}

// ---- YM recordings

TEST_F(Sid, YmRecordingHasTheVoicesAsAyChannels) {
    const auto ym_frame = [this] {
        record(30);
        const std::string path = folder.path("tune.ym");
        ym3_create(path.c_str());
        ym3_write();
        ym3_close();
        const Bytes file = read_file(path);
        // The first four bytes are the signature; the rest is one frame of AY registers.
        return Bytes(file.begin() + 4, file.end());
    };
    play(VOICE_1, NOTE_A, SAWTOOTH | GATE);
    play(VOICE_2, 512, PULSE | GATE, 0x0080);
    play(VOICE_3, NOTE_A, PULSE | TEST_BIT);
    // The tone period is 2^24 / 8 divided by the frequency value: 7493 gives 280, or 0x0118,
    // stored low byte first. 512 gives 4096, one more than 12 bits hold, and comes out as 0. In
    // the mixer 0x3C a 0 bit means on: tone for the first two channels and no noise. The test bit
    // leaves the third at volume 0.
    EXPECT_EQ(ym_frame(), from_hex("1801 0000 0000 FF 3C 0F0E00 000000"));

    play(VOICE_1, 0x03C0, NOISE | GATE);
    play(VOICE_3, 0x01E0, NOISE | GATE, 0x0010);
    // Only bit 4 of the mixer 0x10 is set, so noise is on for the first and third channels and off
    // for the second, whose voice is unchanged.
    EXPECT_EQ(ym_frame(), from_hex("0000 0000 0000 0E 10 0F0E08 000000"));
}

} // namespace
