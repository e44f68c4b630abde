/*
 * Runs real tape loading loops on the emulated Z80, once at tape speed and once with the analysis
 * that skips ahead, and compares the results. A test inserts an image, brings the tape to the
 * start of the pulses or bytes that matter, sets the registers a loop expects and calls it through
 * a table in loaders.bin. The skipped run has to leave the same count or bytes and the tape at
 * nearly the same place. Afterwards tape_skipping tells which shortcut was taken, so each
 * insertion clears it.
 */
#include "machines/msx/tape_traps.h"

#include "devices/tape/player.h"
#include "tests/devices/tape/images.h"
#include "tests/machines/msx/msx.h"
#include "tests/machines/z80_code.h"

namespace {

// ---- The loops of loaders.asm

constexpr u16 EDGE_LOOP_VECTOR = 0xC005, KIND_TABLE = 0xC008, PATTERN_TABLE = 0xC040;
// Each kind has two words in KIND_TABLE, so 14 kinds fill it exactly up to PATTERN_TABLE: 0xC008 +
// 14 * 4 = 0xC040.
constexpr int KINDS = 14;

// A pulse in the tape's T-states, and in the machine's.
constexpr int PULSE = 7000, PULSE_TIME = 7136;

const Image DATA = bytes({0x00, 0xFF, 0x01, 0x80, 0x55, 0xAA, 0x7E, 0x81, 0xA5, 0x5A, 0xFE, 0x37});

class Loaders : public Msx {
protected:
    Loaders() {
        start("loaders.bin");
        // Selects PSG register 14, which carries the tape input, for the loops to read.
        z80_send(0xA0, 14);
    }

    static u16 word_at(int address) { return u16(read(u16(address)) | read(u16(address + 1)) << 8); }

    void insert(const Image& image, bool analysis) {
        ASSERT_EQ(tape_open(folder.write("tape", image).c_str()), 0);
        tape_fastload = analysis;
        tape_skipping = 0;
        z80_tape_reset();
    }

    // Inserts a TZX block behind two short pulses, and plays those.
    void cue(const Image& block, bool analysis) {
        insert(tzx(tzx_tone(1000, 2) + block), analysis);
        // Counts only pulses of about 1000, so other edges on the way do not matter. The wide
        // margin also covers the machine's clock, which makes them about 1019. A tape_signal ends
        // the wait.
        for (int seen = 0; seen < 2 && !tape_signal;) seen += std::abs(time_to_edge() - 1000) < 150;
    }

    struct Timing {
        int count, time, left; // what the loop counted, how long it ran, and the rest of the pulse after it
    };

    Timing time_pulse(int kind, int length, bool analysis) {
        cue(tzx_tone(length, 4), analysis);
        // The loop waits for the input to differ from the level in A, so it has to start with the
        // present one.
        z80_a() = tape_status ? 0xFF : 0;
        const int time = call_z80(word_at(KIND_TABLE + 4 * kind));
        // Braces evaluate from left to right, so A is read before time_to_edge lets the tape run
        // on.
        return {z80_a(), time, time_to_edge()};
    }

    // Returns the processor's T-states.
    static int read_data(int pattern) {
        Image loaded;
        int time = 0;
        while (loaded.size() < DATA.size()) {
            time += call_z80(word_at(PATTERN_TABLE + 2 * pattern));
            loaded += char(z80_a());
        }
        EXPECT_EQ(loaded, DATA);
        return time;
    }
};

TEST_F(Loaders, EveryEdgeLoopIsKnownAndEndsAtTheSamePlaceWhenSkipped) {
    for (int kind = 0; kind < KINDS; ++kind) {
        for (const bool inverted : {false, true}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", inverted " << inverted);
            tape_polarity = inverted;
            const Timing real = time_pulse(kind, PULSE, false);
            EXPECT_EQ(tape_skipping, 0);

            const Timing skipped = time_pulse(kind, PULSE, true);
            EXPECT_EQ(std::ranges::count(z80_tape_index, kind), 1);
            // Minus one stands for a skipped edge loop; a byte that was fed whole leaves a
            // positive value.
            EXPECT_EQ(tape_skipping, -1);
            EXPECT_LT(skipped.time, 400);
            EXPECT_NEAR(skipped.left, real.left, 100);
            // Two of the loops are a little slower than the trap reckons.
            EXPECT_NEAR(skipped.count, real.count, kind == 4 || kind == 6 ? 6 : 0);
            if (kind != 1 && kind != 2 && kind != 3) {
                EXPECT_NEAR(real.time, PULSE_TIME, 250);
            }
        }
    }
}

TEST_F(Loaders, LoopsStillRunOutOfCountInASilence) {
    for (const int kind : {0, 1, 7, 13}) {
        // A pulse of 30000 outlasts the counters, so the trap too has to give up at the overflow
        // and leave the rest of the pulse unplayed.
        const Timing real = time_pulse(kind, 30000, false), skipped = time_pulse(kind, 30000, true);
        EXPECT_EQ(skipped.count, real.count) << kind;
        EXPECT_NEAR(skipped.left, real.left, 100) << kind;
    }
}

TEST_F(Loaders, KansasCityBytesAreTheSameWhenFed) {
    for (const int pattern : {0, 1}) {
        for (const bool analysis : {false, true}) {
            SCOPED_TRACE(testing::Message() << "pattern " << pattern << ", analysis " << analysis);
            insert("\x1F\xA6\xDE\xBA\xCC\x13\x7D\x74" + DATA, analysis);
            while (tape_heads != 1 || tape_time != 20) tape_main(200); // near the leader's end
            const int time = read_data(pattern);
            EXPECT_EQ(tape_skipping, analysis);
            // Twelve bytes at tape speed take far longer than 50000 T-states, so the limit tells
            // fed bytes from played ones.
            EXPECT_EQ(time < 50000, analysis) << time;
        }
    }
}

// All the loops that count in B go with both byte loops that do, but each may feed only one of them.
TEST_F(Loaders, TwoPulseBytesAreTheSameWhenFed) {
    for (int kind = 4; kind < KINDS; ++kind) {
        // The one byte loop that is fed with this kind. With the other the bytes must still be
        // right, only without the shortcut.
        const int fed_pattern = kind == 13 ? 4 : kind == 10 ? 3 : 2;
        for (const int pattern : kind == 13 ? std::vector{4} : std::vector{2, 3}) {
            for (const bool analysis : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "kind " << kind << ", pattern " << pattern << ", " << analysis);
                const u16 edge_loop = word_at(KIND_TABLE + 4 * kind + 2);
                // Points the byte loop's call at the edge loop under test, low byte first.
                write(EDGE_LOOP_VECTOR, u8(edge_loop));
                write(EDGE_LOOP_VECTOR + 1, u8(edge_loop >> 8));

                // Pulses of 600 and 2400 T-states, and a pause.
                cue(bytes({0x14}) + words({600, 2400}) + bytes({8, 100, 0}) + le24(u32(DATA.size())) + DATA,
                    analysis);
                const bool keeps_opposite = kind == 4 || kind == 5 || kind == 10;
                // C holds the present level as 0xFF or 0, but kinds 4, 5 and 10 want the opposite:
                // with the input high they start with 0.
                z80_c() = tape_status != keeps_opposite ? 0xFF : 0;
                read_data(pattern);
                EXPECT_EQ(tape_skipping > 0, analysis && pattern == fed_pattern);
            }
        }
    }
}

} // namespace
