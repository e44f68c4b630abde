/*
 * Checks that tape analysis makes loaders faster without changing what they read. The first group
 * calls single loops of a test program through address tables, against small TZX files that play()
 * writes and winds to the first pulse of interest; each loop's result with analysis is held
 * against the plain one or the known data. The second group sends whole tapes through the
 * firmware's loader and compares the frames needed. The last test starts the finished program on
 * plain and packed tapes.
 */
#include "machines/zx/tape_traps.h"

#include <map>
#include <set>

#include "devices/tape/tape.h"
#include "framework/helpers/byte_reader.h"
#include "framework/helpers/integers.h"
#include "tests/machines/z80_code.h"
#include "tests/machines/zx/spectrum.h"
#include "tests/support/program.h"

namespace {

// ---- The loops of loaders.asm

constexpr u16 EDGE_LOOP_VECTOR = 0x8005, KIND_TABLE = 0x8008, PATTERN_TABLE = 0x8098;
constexpr int KINDS = 36, PATTERNS = 19;

// A pulse in the tape's T-states, and in those of the Pentagon, whose clock is a little faster.
constexpr int PULSE = 7000, PULSE_TIME = 7168;

// Equal bits, alternating bits and mirrored pairs such as 0x01 and 0x80 are all here, so a wrong
// bit order or a lost bit shows up.
const Bytes DATA{0x00, 0xFF, 0x01, 0x80, 0x55, 0xAA, 0x7E, 0x81, 0xC3, 0x12, 0xFE, 0x37};

class Loaders : public Spectrum {
protected:
    Loaders() {
        ula_pentagon = true; // without wait states, every pass of a loop takes the same time
        power_on(TYPE_48K);
        start("loaders.bin");
    }

    // RAM bank 2 is the memory at 0x8000, so the offset into the bank is the address less ORIGIN.
    static u16 word_at(int address) { return mgetii(ram_bank(2), address - ORIGIN); }

    // Plays a TZX block up to the start of its first pulse. Pulses of 1000 T-states before it set the level.
    void play(std::initializer_list<int> block, ByteView data, bool level) {
        // Every pulse flips the level, so if two pulses before the block give the wrong one, three
        // give the right one.
        for (const u8 pulses : {2, 3}) {
            FileWriter file(folder.path("test.tzx").c_str());
            file.text("ZXTape!\x1A\x01\x14");
            // Block 0x12 is a pure tone: the pulse length 0x03E8 = 1000, then the number of
            // pulses, both low byte first.
            file.write(Bytes{0x12, 0xE8, 0x03, pulses, 0});
            for (const int byte : block) file.byte(byte);
            file.write(data);
            ASSERT_TRUE(file.close());
            ASSERT_EQ(tape_open(folder.path("test.tzx").c_str()), 0);

            // An interval counts as a lead pulse from 851 to 1149 T-states; anything else on the
            // way is passed over.
            for (int seen = 0; seen < pulses;) seen += std::abs(time_to_edge() - 1000) < 150;
            if (tape_status == level) return;
        }
        FAIL() << "the level is not to be had";
    }

    struct Timing {
        int count, time, fetches;
    };

    Timing time_pulse(int kind, int length, bool level, bool analysis) {
        play({0x12, length & 0xFF, length >> 8, 4, 0}, {}, level);
        tape_fastload = analysis;
        // A count of 1 is about to run out. A recognised loop renews it, which the tests see in
        // the value left afterwards.
        tape_enabled = 1;
        z80_tape_reset();
        // A carries the level into the routine and the loop's count out of it.
        z80_a() = level ? 0xFF : 0;
        // R goes up with the instruction fetches, so starting from 0 makes its low byte comparable
        // between a real and a skipped run.
        z80_ir = 0;
        // Each kind has four bytes in the table: the address of a routine to time, then that of
        // the bare edge loop, which read_data() uses.
        const int time = call_z80(word_at(KIND_TABLE + 4 * kind));
        return {z80_a(), time, z80_low(z80_ir)};
    }

    // Returns whether the trap fed any of the bytes.
    bool read_data(int kind, int pattern, bool analysis) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << ", pattern " << pattern << ", " << analysis);
        // Pulses of 600 and 2400 T-states, and a pause.
        play({0x14, 0x58, 0x02, 0x60, 0x09, 8, 100, 0, int(DATA.size()), 0, 0}, DATA, false);
        tape_fastload = analysis;
        tape_enabled = 1;
        tape_skipping = 0;
        // The byte loops reach their edge loop through this vector, so patching it pairs any
        // pattern with any kind.
        mputii(ram_bank(2), EDGE_LOOP_VECTOR - ORIGIN, word_at(KIND_TABLE + 4 * kind + 2));

        Bytes loaded;
        while (loaded.size() < DATA.size()) {
            call_z80(word_at(PATTERN_TABLE + 2 * pattern));
            // Pattern 15 gathers its bits in the opposite order: 0x01 arrives as 0x80 and is
            // mirrored back before the comparison.
            loaded.push_back(pattern == 15 ? rbits[z80_a()] : z80_a());
        }
        EXPECT_EQ(loaded, DATA);
        // The count was cleared above, so a value over 0 means that a trap supplied bytes during
        // this call.
        return tape_skipping > 0;
    }
};

TEST_F(Loaders, EveryEdgeLoopIsKnownAndCountsTheSameWhenSkipped) {
    const std::set waits_low{16, 22, 27, 30}, waits_high{17, 23, 28, 31};
    const std::set only_recognised{1, 10, 11, 12, 22, 23, 27, 28}, delayed{10, 11, 12, 20, 25};
    for (int kind = 0; kind < KINDS; ++kind) {
        for (const bool level : {false, true}) {
            // A loop that waits for one level is not tried with the other: kind 16 runs with the
            // low level, kind 17 with the high one.
            if ((level ? waits_low : waits_high).contains(kind)) continue;
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", level " << level);
            const Timing real = time_pulse(kind, PULSE, level, false);
            EXPECT_EQ(std::ranges::count(z80_tape_index, kind), 1);
            // The loop is recognised and the tape kept running even without analysis. How many
            // frames it is granted depends on the kind.
            EXPECT_EQ(tape_enabled, kind == 1 ? 0x82 : delayed.contains(kind) ? 10 : 2);

            const Timing skipped = time_pulse(kind, PULSE, level, true);
            EXPECT_EQ(skipped.count, real.count);
            // These loops keep the tape going but are not skipped, so analysis must not change
            // their time at all.
            if (only_recognised.contains(kind)) {
                EXPECT_EQ(skipped.time, real.time);
            } else {
                // The tape's 7000 T-states become 7000 * 3584 / 3500 = 7168 at the Pentagon's
                // clock; the margin allows for the loop's own steps.
                EXPECT_NEAR(real.time, PULSE_TIME, 250);
                EXPECT_LT(skipped.time, 250);
            }
            // Kind 19 must also leave R as if every skipped pass had been fetched.
            if (kind == 19) {
                EXPECT_EQ(skipped.fetches, real.fetches);
            }
        }
    }
}

TEST_F(Loaders, LoopsStillRunOutOfCountInASilence) {
    // A pulse of 30000 outlasts the count of these loops. A skip has to stop at 0 as the real loop
    // does, and not run on to the edge.
    for (const int kind : {0, 18, 19, 32}) {
        const Timing skipped = time_pulse(kind, 30000, false, true);
        EXPECT_EQ(skipped.count, 0) << kind;
        EXPECT_LT(skipped.time, 250) << kind;
    }
}

TEST_F(Loaders, MusicSuspendsTheAnalysisAndPlayStaysPressed) {
    tape_loud = false;
    // Analysis is on, yet the loop takes its full time, as it would without.
    EXPECT_NEAR(time_pulse(0, PULSE, false, true).time, PULSE_TIME, 250);
    tape_enabled = -1;
    call_z80(word_at(KIND_TABLE + 4 * 1));
    // Kind 1 would otherwise set 0x82, but -1 stands for a tape that plays until it is stopped and
    // must not turn into a count.
    EXPECT_EQ(tape_enabled, -1);
}

TEST_F(Loaders, TheOneAtTheTopOfMemoryKeepsTheTapeRunningThroughAGap) {
    const Bytes loop{0x04, 0xC8, 0x3E, 0x7F, 0xDB, 0xFE, 0x1F, 0x00, 0xA9, 0xE6, 0x20, 0x28, 0xF3};
    std::ranges::copy(loop, &ram_bank(0)[0xFF9C % BANK_SIZE]);
    // The loop starts at 0xFF9C, so this is the RRA just after the IN that reads the port, and the
    // final JR leads back to the INC B at the start.
    z80_pc = 0xFFA2;
    z80_sp = 0xFFFA;
    // The loop's bytes are the same both times; the caller's address alone decides between the
    // long grant and the usual one.
    for (const auto& [caller, frames] : {std::pair{0xFF27, 0x82}, {0xFF28, 2}}) {
        z80_tape_hitstack(0, u16(caller));
        tape_enabled = 0;
        z80_tape_trap();
        EXPECT_EQ(tape_enabled, frames);
    }
}

// These edge loops and byte loops all go together, but only some of the pairs may be fed.
TEST_F(Loaders, ByteLoopsReadTheSameBytesWhenFed) {
    // From the kind of edge loop to the patterns that may be fed with it. An empty set still has
    // its use: all those pairs must read the right bytes without being fed.
    const std::map<int, std::set<int>> fed{
        {0, {0, 3, 11, 15}},
        {2, {0, 1}},
        {3, {10}},
        {5, {0, 3, 11, 15}},
        {6, {0, 3, 5, 6, 14, 15}},
        {7, {0, 2, 7}},
        {8, {0, 2, 7}},
        {9, {8, 9, 18}},
        {13, {0, 2, 7}},
        {15, {3}},
        {21, {}},
        {25, {}},
        {26, {}},
        {29, {15}},
        {32, {17}},
        {34, {0}},
        {35, {2}},
    };
    // These patterns work with one edge loop of their own, so they are left out of the pairing:
    // pattern 12 is read with kind 17 alone.
    const std::map<int, int> own_kind{{4, 4}, {12, 17}, {13, 18}, {16, 24}};
    for (int pattern = 0; pattern < PATTERNS; ++pattern) {
        if (own_kind.contains(pattern)) {
            EXPECT_FALSE(read_data(own_kind.at(pattern), pattern, false));
            EXPECT_TRUE(read_data(own_kind.at(pattern), pattern, true)) << pattern;
            continue;
        }
        for (const auto& [kind, patterns] : fed) {
            // Pairs that are not fed already take the plain path with analysis on, so the run
            // without it is spared for them.
            if (patterns.contains(pattern)) {
                EXPECT_FALSE(read_data(kind, pattern, false));
            }
            EXPECT_EQ(read_data(kind, pattern, true), patterns.contains(pattern)) << kind << ", " << pattern;
        }
    }
}

// ---- The firmware's loader

constexpr u8 GREEN = 4;

class Tapes : public Spectrum {
protected:
    int frames_to_run(const std::string& path, u8 model, bool analysis) {
        power_on(model);
        tape_fastload = analysis;
        EXPECT_EQ(any_load(path.c_str(), true), 0);
        // The program has arrived when the processor meets a JR at or above ORIGIN. The address is
        // tested first, so a JR in the ROM does not count.
        const int frames = run_until([] { return z80_pc >= ORIGIN && z80_peek(z80_pc) == 0x18; }, 6000);
        // The colour is set by the loaded program, so it also exposes a run that merely reached
        // the limit of frames.
        EXPECT_EQ(ula_v1, GREEN);
        return frames;
    }
};

TEST_F(Tapes, LoadAndRunByThemselvesAndSoonerWithAnalysis) {
    const std::string path = program_path("zx/tape_program.tap");
    for (const u8 model : {TYPE_48K, TYPE_128K})
        EXPECT_LT(frames_to_run(path, model, true), frames_to_run(path, model, false) / 3);
}

TEST_F(Tapes, AnalysisJumpsOverBlocksThatNobodyWants) {
    // The header of some code, which LOAD "" turns down, and its 32 KB.
    Bytes image{19, 0, 0, 3, 'x', 32, 32, 32, 32, 32, 32, 32, 32, 32, 0, 0x80, 0, 0x80, 0, 0, 0x5B, 2, 0x80};
    // The second block is 0x8002 bytes long: a flag, 32768 of data and a checksum. Filling it with
    // 0xFF suits all three, since an even number of equal bytes cancels out and leaves the flag as
    // the checksum.
    image.resize(image.size() + 2 + 32 * KB, 0xFF);
    const Bytes program = read_file(program_path("zx/tape_program.tap"));
    image.insert(image.end(), program.begin(), program.end());
    // At the firmware's speed 32 KB of one bits would take over 12000 frames, so a margin of 300
    // can be met only by jumping over them.
    EXPECT_LT(frames_to_run(folder.write("late.tap", image), TYPE_48K, true),
              frames_to_run(program_path("zx/tape_program.tap"), TYPE_48K, true) + 300);
}

TEST_F(Tapes, WhatSaveRecordsLoadsAgain) {
    const Bytes data = random_bytes(300);
    const std::string path = folder.path("saved.csw");
    boot(TYPE_48K);
    std::ranges::copy(data, ram_bank(2).begin());
    ASSERT_EQ(tape_create(path.c_str()), 0);
    type("save \"data\" code 32768,300\n");
    run_frames(10);
    // SAVE waits for a key before it records, and this is the key.
    type("y");
    run_until([this] { return screen_text().find("OK") != std::string::npos; }, 1000);
    // The recording has to be closed before the loop below opens the same file for playing.
    tape_close();

    for (const bool analysis : {false, true}) {
        boot(TYPE_48K);
        tape_fastload = analysis;
        ASSERT_EQ(tape_open(path.c_str()), 0);
        type("load \"\" code\n");
        run_until([this] { return screen_text().find("OK") != std::string::npos; }, 1500);
        EXPECT_THAT(ram_bank(2).first(data.size()), testing::ElementsAreArray(data));
    }
}

TEST(TapeProgram, RunsATapeNamedOnTheCommandLine) {
    Program quarne("quarne");
    quarne.folder.write("spec128k.rom", spectrum_firmware(TYPE_128K));
    quarne.install(program_path("zx/tape_program.tap"), "game.tap");
    // One archive holds two tapes, one holds no tape, and one is not an archive at all.
    quarne.folder.run(
        "zip -q game.zip game.tap && cp game.tap more.tap && zip -q two.zip game.tap more.tap && "
        "gzip -c game.tap > GAME.TAP.GZ && echo x > notes.txt && zip -q none.zip notes.txt && echo no > bad.zip");
    // The point is in the border, which the loaded program turns green.
    const auto has_run = [](const Picture& picture) { return picture.at(8, 8) == 0x00A500; };

    // An archive stands for its member only when it has no other that could be meant.
    for (const char* path : {"game.tap", "game.zip///game.tap", "game.zip", "GAME.TAP.GZ"}) {
        const Outcome analysed = quarne.run({"-Z", "-y", path}, Script().wait(700).capture("early"));
        EXPECT_TRUE(has_run(analysed["early"])) << path;
    }
    // Without analysis the tape has not finished after the same wait, which shows that the runs
    // above owe their success to it.
    const Outcome played = quarne.run({"-Z", "-Y", "game.zip///game.tap"},
                                      Script().wait(700).capture("early").wait(2200).capture("late"));
    EXPECT_FALSE(has_run(played["early"]));
    EXPECT_TRUE(has_run(played["late"]));
    for (const char* path : {"two.zip", "none.zip", "bad.zip", "missing.zip"})
        EXPECT_EQ(quarne.run({path}).exit_code, 1) << path;
}

} // namespace
