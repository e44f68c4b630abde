// The loops of loaders.asm, each run for real and with the trap's help.
#include "devices/tape/traps.h"

#include <map>
#include <set>

#include "devices/tape/tape.h"
#include "framework/helpers/byte_order.h"
#include "framework/state.h"
#include "machines/cpc/ppi.h"
#include "tests/machines/cpc/cpc.h"
#include "tests/machines/z80_code.h"
#include "tests/support/bytes.h"
#include "tests/support/program.h"

namespace {

// These addresses must agree with the assembled loaders. The tables hold words and lie end to end:
// 0x8008 + 45 * 2 = 0x8062, and 24 patterns later comes 0x8092.
constexpr u16 EDGE_LOOP_VECTOR = 0x8005, LEVEL = 0x8007, KIND_TABLE = 0x8008, PATTERN_TABLE = 0x8062;
constexpr u16 WHOLE_LOADER = 0x8092, BUFFER = 0x4000, CRC = 0xB1EB;
constexpr int KINDS = 45;

const Bytes DATA{0x00, 0xFF, 0x01, 0x80, 0x55, 0xAA, 0x7E, 0x81, 0xC3, 0x12, 0xFE, 0x37};

// In the tape's T-states: 150 and 900 microseconds.
constexpr int ZERO = 525, ONE = 3150;

// Only the signature and the version are written here. Each part is appended as it is, so callers
// supply the block's number, fields and data in the order of the format.
Bytes cdt_file(std::initializer_list<Bytes> parts) {
    Bytes file = joined({as_bytes("ZXTape!\x1A\x01\x14")});
    for (const Bytes& piece : parts) append(file, piece);
    return file;
}

// Puts a tape block right before its first pulse, calls one of the loaders' routines on the
// emulated processor, and compares what it returns with and without the trap. The same tape and
// registers must be set up again for each of the two runs.
class Loaders : public Cpc {
protected:
    Loaders() {
        power_on(TYPE_6128);
        start(read_file(program_path("cpc/loaders.bin")));
        z80_send(0xF700, 0x82);
        z80_send(0xF400, 0xFF); // ESC is up
        // Port B, where the level of the tape is read, for the loops that work with the second set
        // of registers.
        z80_bc2 = z80_de2 = 0xF500;
    }

    // Plays a block up to the start of its first pulse. Short pulses before it set the level.
    void play(u8 block, const Bytes& fields, const Bytes& rest, bool level, bool analysis) {
        // 350 T-states of the tape are 100 microseconds, at 3.5 to the microsecond.
        constexpr int SHORT = 350, SHORT_TIME = 100;
        pio_port_c = PORT_C_TAPE_MOTOR;
        tape_fastload = analysis;
        tape_skipping = 0;
        mem_ram[LEVEL] = level ? 0 : 0xFF;
        // Every pulse flips the level, so two and three of them end on opposite levels and one of
        // the two tapes must give the level wanted.
        for (const int pulses : {2, 3}) {
            folder.write("test.cdt", cdt_file({{0x12}, short_words({SHORT, pulses}), {block}, fields, rest}));
            ASSERT_EQ(tape_open(folder.path("test.cdt").c_str()), 0);
            // Counts the edges that have another one about 100 microseconds ahead, and so stops
            // where the short pulses end.
            for (int seen = 0; seen < pulses;) seen += std::abs(time_to_edge() - SHORT_TIME) < 20;
            if (tape_status == level) return;
        }
        FAIL() << "the level is not to be had";
    }

    void play_data(const Bytes& data, bool analysis) {
        // Eight bits used in the last byte, a pause of 100 ms, and the length in three bytes. Only
        // the lowest is filled in, so data must be shorter than 256 bytes.
        Bytes rest{8, 100, 0, u8(data.size()), 0, 0};
        rest.insert(rest.end(), data.begin(), data.end());
        play(0x14, short_words({ZERO, ONE}), rest, true, analysis);
    }

    // The :: calls the global function; without it this one would look for itself.
    static int time_to_edge() { return ::time_to_edge(4); }

    static u16 entry(u16 table, int index) { return mgetii(mem_ram, table + 2 * index); }

    // Returns the processor's microseconds.
    static int call(u16 routine, u16 caller = 0xA000) { return call_z80(routine, caller, 0xC000); }

    struct Timing {
        std::array<u16, 3> registers;
        int time, fetches;
    };

    Timing time_pulse(int kind, int length, bool level, bool analysis) {
        play(0x12, short_words({length, 4}), {}, level, analysis);
        z80_tape_reset();
        // Both runs must begin with equal registers, since their final values are compared. R
        // counts the opcodes fetched, in seven bits.
        z80_bc = z80_de = z80_hl = z80_ir = 0;
        const int time = call(entry(KIND_TABLE, kind));
        return {{z80_bc, z80_de, z80_hl}, time, z80_low(z80_ir)};
    }

    // Returns whether the trap fed any of the bytes.
    bool read_data(int kind, int pattern, bool analysis) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << ", pattern " << pattern << ", " << analysis);
        play_data(DATA, analysis);
        // The byte routines reach their edge loop through this vector, so any kind can be combined
        // with any pattern.
        mputii(mem_ram, EDGE_LOOP_VECTOR, entry(KIND_TABLE, kind));
        Bytes loaded;
        while (loaded.size() < DATA.size()) {
            call(entry(PATTERN_TABLE, pattern));
            loaded.push_back(z80_a());
        }
        EXPECT_EQ(loaded, DATA);
        // It was set to 0 when the tape was started, so a positive value can only come from the
        // trap.
        return tape_skipping > 0;
    }
};

TEST_F(Loaders, EveryEdgeLoopIsKnownAndCountsTheSameWhenSkipped) {
    const std::set waits_low{7, 9, 20, 28, 42}, waits_high{6, 8, 19, 29, 43}, uses_r{0, 6, 8, 26, 27};
    for (int kind = 0; kind < KINDS; ++kind) {
        for (const bool level : {false, true}) {
            // Loops that wait for one level only are not timed from the level that doesn't suit
            // them.
            if ((level ? waits_low : waits_high).contains(kind)) continue;
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", level " << level);
            // 4900 T-states are 1400 microseconds. The real loop has to wait that long, while the
            // skipped one returns early with the same count in its registers.
            const Timing real = time_pulse(kind, 4900, level, false);
            const Timing skipped = time_pulse(kind, 4900, level, true);
            EXPECT_EQ(std::ranges::count(z80_tape_index, kind), 1);
            EXPECT_EQ(skipped.registers, real.registers);
            EXPECT_NEAR(real.time, 1400, 60);
            EXPECT_LT(skipped.time, kind == 27 ? 800 : 120);
            if (uses_r.contains(kind)) {
                // Loops that count with R need it moved on as if they had run, or their timing
                // would come out wrong.
                EXPECT_NEAR(skipped.fetches, real.fetches, kind == 27 ? 10 : 0);
            }
        }
    }
}

TEST_F(Loaders, LoopsStillRunOutOfCountInASilence) {
    // 30000 T-states are over 8 milliseconds, so the count ends before the edge, and the trap must
    // stop at the same point.
    for (const int kind : {0, 2, 28, 40})
        EXPECT_EQ(time_pulse(kind, 30000, false, true).registers,
                  time_pulse(kind, 30000, false, false).registers);
}

// The loops of a family all go together, but only some of the pairs may be fed.
TEST_F(Loaders, ByteLoopsReadTheSameBytesWhenFed) {
    // Every kind of a family is run with every pattern of it, and the bytes must be right each
    // time. The second member lists the patterns that may be fed: kind 2 is fed with 1, 2 and 5
    // but reads 3 or 13 by itself, and kind 5 is never fed.
    const struct {
        std::set<int> patterns;
        std::map<int, std::set<int>> fed;
    } families[] = {
        {{1, 2, 3, 5, 13, 14, 18, 19, 21},
         {{1, {1}},     {2, {1, 2, 5}}, {3, {3, 5, 14}}, {5, {}},   {15, {5, 13}}, {16, {5, 13}},
          {17, {5}},    {18, {18, 19}}, {21, {5}},       {22, {5}}, {24, {5}},     {30, {5}},
          {31, {2, 5}}, {32, {1, 5}},   {33, {21}},      {34, {5}}, {35, {5}},     {37, {5}},
          {39, {5}},    {41, {5, 13}},  {44, {1}}}},
        {{0, 15}, {{0, {0, 15}}, {38, {}}}},
        {{4}, {{4, {4}}}},
        {{6}, {{7, {6}}, {9, {6}}}},
        {{7, 8, 9, 12, 17}, {{11, {7, 8, 9, 12}}, {25, {17}}}},
        {{10, 11}, {{12, {10, 11}}}},
        {{16, 22}, {{23, {16, 22}}}},
        {{20}, {{20, {20}}}},
        {{23}, {{10, {23}}}},
    };
    for (const auto& [patterns, fed] : families) {
        for (const auto& [kind, accepted] : fed) {
            for (const int pattern : patterns) {
                EXPECT_EQ(read_data(kind, pattern, true), accepted.contains(pattern))
                    << kind << ", " << pattern;
                // A pair that isn't fed has just been read for real, so a second run would add
                // nothing.
                if (!accepted.contains(pattern)) continue;
                EXPECT_FALSE(read_data(kind, pattern, false));
            }
        }
    }
}

TEST_F(Loaders, TheFirmwaresCrcFollowsTheFedBytes) {
    const auto crc_after = [&](bool analysis, bool expect_fed) {
        // The checksum goes on from its last value, so each run must start from the same one.
        mputii(mem_ram, CRC, 0xFFFF);
        EXPECT_EQ(read_data(0, 0, analysis), expect_fed);
        return mgetii(mem_ram, CRC);
    };
    const u16 real = crc_after(false, false);
    EXPECT_EQ(crc_after(true, true), real);
    z80_send(0x7F00, 0x8C); // without the lower ROM it is not the firmware that is loading
    EXPECT_EQ(crc_after(true, false), real);
}

TEST_F(Loaders, TheFirmwaresSearchJumpsOverData) {
    const struct {
        u8 model;
        u16 caller;
        bool jumps;
    } cases[] = {{TYPE_464, 0x2930, true},
                 {TYPE_464, 0x2931, false},
                 {TYPE_6128, 0x2AA0, true},
                 {TYPE_6128, 0x2AA1, false}};
    // Only the address of the caller differs within each pair, by one byte, and that decides
    // whether the trap may jump.
    for (const auto [model, caller, jumps] : cases) {
        type_id = model;
        play_data(Bytes(200), true);
        z80_bc = 0;
        call(entry(KIND_TABLE, 0), caller);
        // The file has 26 bytes before the data and 226 in all, so a position above 200 after a
        // single call means that the data was jumped over.
        EXPECT_EQ(tape_filetell > 200, jumps) << caller;
    }
}

TEST_F(Loaders, ACdtGivesTheSameBytesWithAndWithoutAnalysis) {
    Program ambrel("ambrel");
    ambrel.folder.write("cpc6128.rom", cpc_firmware(TYPE_6128));
    const Bytes data = random_bytes(256);
    ambrel.folder.write(
        "game.cdt",
        cdt_file({{0x11}, short_words({5250, ZERO, ZERO, ZERO, ONE, 400}), {8, 100, 0, 0, 1, 0}, data}));
    const auto loads_within = [&](const char* option, int frames) {
        // Each run starts afresh, as bytes left in the buffer by the one before would pass for a
        // finished load.
        all_reset();
        start(read_file(program_path("cpc/loaders.bin")));
        z80_send(0xF700, 0x82);
        z80_pc = WHOLE_LOADER;
        const std::string path = ambrel.folder.path("loader.sna");
        // The snapshot carries the loader into the other process, which saves its memory over the
        // same file after the given number of frames.
        EXPECT_EQ(snap_save(path.c_str()), 0);
        ambrel.run({option, "game.cdt", "loader.sna"},
                   Script().wait(frames).press(SDL_SCANCODE_F2, KMOD_CTRL));
        EXPECT_EQ(snap_load(path.c_str()), 0);
        return std::equal(data.begin(), data.end(), &mem_ram[BUFFER]);
    };
    EXPECT_TRUE(loads_within("-y", 30));
    EXPECT_FALSE(loads_within("-Y", 30));
    EXPECT_TRUE(loads_within("-Y", 300));
}

} // namespace
