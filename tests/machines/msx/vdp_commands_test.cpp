/*
 * Runs the VDP's block commands a T-state at a time and checks what they leave in video RAM,
 * registers and status, and how long they take. The start method loads the command registers, and
 * run then counts T-states until the command is over. Commands that exchange bytes with the
 * processor use start alone, because the test itself has to feed or drain them before they can
 * end. The screen mode must be set first, as it decides how coordinates become addresses.
 */
#include "tests/machines/msx/vdp_bench.h"

namespace {

using testing::ElementsAre;
using Row = std::vector<int>;

constexpr int STOP = 0x00, POINT = 0x40, PSET = 0x50, SRCH = 0x60, LINE = 0x70, LMMV = 0x80, LMMM = 0x90;
constexpr int LMCM = 0xA0, LMMC = 0xB0, HMMV = 0xC0, HMMM = 0xD0, YMMM = 0xE0, HMMC = 0xF0;
constexpr int STEEP = 1, OTHER = 2, LEFTWARDS = 4, UPWARDS = 8;
constexpr u8 EXECUTING = 0x01, FOUND = 0x10, READY = 0x80;

// The fields follow the registers from R#32 on: six pairs, low byte first, then R#44, R#45 and
// R#46. The braced lists in the tests depend on this order.
struct Command {
    int code, sx = 0, sy = 0, dx = 0, dy = 0, nx = 0, ny = 0, colour = 0, argument = 0;
};

class VdpCommands : public VdpBench {
protected:
    static void start(const Command& command) {
        set({{17, 32}});
        for (const int pair : {command.sx, command.sy, command.dx, command.dy, command.nx, command.ny})
            send(VDP_PORT_INDIRECT, {pair & 0xFF, pair >> 8});
        // The code goes last, since writing R#46 sets the command going with whatever the other
        // registers hold by then.
        send(VDP_PORT_INDIRECT, {command.colour, command.argument, command.code});
    }

    // The T-states until the command has ended and its last unit is paid for, when R#46 loses the command.
    static int run(const Command& command) {
        pass(100);
        start(command);
        int ticks = 0;
        do {
            vdp_blit_main(1);
            ++ticks;
        } while (vdp_table[46] & 0xF0 || status(2) & EXECUTING);
        return ticks;
    }

    // Counts bytes other than 0, so a stray write of 0 goes unnoticed and the values a case
    // expects must all be nonzero.
    static int bytes_set() { return int(vdp_ram.size() - std::ranges::count(vdp_ram, 0)); }
};

// With the display off a T-state is worth 12 units. Rows 0 and 1 begin with 12 34 56 78 and 9A BC DE F1.
TEST_F(VdpCommands, EachLeavesItsBytesAndTakesItsTime) {
    struct Bytes {
        int y, offset;
        Row values;
    };
    // LMMV into the corner runs left from dot 2 and meets the edge after 3 of its 9 dots, and row
    // 1023 is its only row; the dots 01 01 01 00 make 0x54. A size that comes to 0 means as far as
    // the edge: 3 dots of GRAPHIC 5 are no whole byte, so that HMMV fills bytes 125 to 127.
    const struct {
        const char* name;
        int mode;
        Command command;
        int cost;
        std::vector<Bytes> expected; // all that it changes
    } cases[] = {
        // clang-format off
        {"STOP", G4, {0x30, 0, 0, 0, 8, 4, 4, 0xFF}, 0, {}},
        {"PSET", G4, {PSET, 0, 0, 3, 1023, 0, 0, 0xF7}, 0, {{1023, 1, {0x07}}}},
        {"PSET in GRAPHIC 5", G5, {PSET, 0, 0, 509, 8, 0, 0, 0xFE}, 0, {{8, 127, {0x20}}}},
        {"PSET in GRAPHIC 6", G6, {PSET, 0, 0, 510, 511, 0, 0, 9}, 0, {{511, 255, {0x90}}}},
        {"PSET in GRAPHIC 7", G7, {PSET, 0, 0, 256 + 3, 512 + 8, 0, 0, 0xAB}, 0, {{8, 3, {0xAB}}}},
        {"LINE", G7, {LINE, 0, 0, 0, 8, 4, 2, 1}, 5 * 224 + 2 * 64, {{8, 0, {1}}, {9, 1, {1, 1}}, {10, 3, {1, 1}}}},
        {"steep LINE backwards", G7, {LINE, 0, 0, 5, 10, 2, 1, 1, STEEP | LEFTWARDS | UPWARDS}, 3 * 224 + 64,
         {{10, 5, {1}}, {9, 4, {1}}, {8, 4, {1}}}},
        {"LINE of one dot", G7, {LINE, 0, 0, 5, 8, 0, 0, 1}, 224, {{8, 5, {1}}}},
        {"LINE to the edge", G7, {LINE, 0, 0, 254, 8, 9, 0, 1}, 2 * 224, {{8, 254, {1, 1}}}},
        {"LMMV", G4, {LMMV, 0, 0, 1, 8, 4, 2, 7}, 8 * 192 + 2 * 128,
         {{8, 0, {0x07, 0x77, 0x70}}, {9, 0, {0x07, 0x77, 0x70}}}},
        {"LMMV into the corner", G5, {LMMV, 0, 0, 2, 1023, 9, 9, 1, LEFTWARDS}, 3 * 192 + 128, {{1023, 0, {0x54}}}},
        {"transparent LMMV", G4, {LMMV | 8, 0, 0, 0, 0, 4, 1, 0x10}, 4 * 192 + 128, {}},
        {"LMMM", G6, {LMMM, 1, 0, 4, 8, 3, 2}, 6 * 240 + 2 * 128, {{8, 2, {0x23, 0x40}}, {9, 2, {0xAB, 0xC0}}}},
        {"LMMM to the source's edges", G4, {LMMM, 1, 1, 9, 9, 5, 5, 0, LEFTWARDS | UPWARDS}, 4 * 240 + 2 * 128,
         {{9, 4, {0x9A}}, {8, 4, {0x12}}}},
        {"HMMV", G5, {HMMV | 3, 0, 0, 5, 8, 8, 1, 0xA5}, 2 * 96 + 112, {{8, 1, {0xA5, 0xA5}}}},
        {"HMMV of less than a byte", G5, {HMMV, 0, 0, 500, 8, 3, 1, 1}, 3 * 96 + 112, {{8, 125, {1, 1, 1}}}},
        {"HMMV without a height", G7, {HMMV, 0, 0, 7, 510, 1, 0, 1}, 2 * 96 + 2 * 112, {{510, 7, {1}}, {511, 7, {1}}}},
        {"HMMM", G7, {HMMM, 1, 0, 4, 8, 3, 2}, 6 * 176 + 2 * 128, {{8, 4, {0x34, 0x56, 0x78}}, {9, 4, {0xBC, 0xDE, 0xF1}}}},
        {"HMMM to the edge", G4, {HMMM, 0, 0, 252, 8, 8, 1}, 2 * 176 + 128, {{8, 126, {0x12, 0x34}}}},
        {"YMMM", G4, {YMMM, 99, 1, 4, 9, 2, 2, 0, LEFTWARDS | UPWARDS}, 6 * 128,
         {{9, 0, {0x9A, 0xBC, 0xDE}}, {8, 0, {0x12, 0x34, 0x56}}}},
        {"a mode without commands", G2, {HMMV, 0, 0, 0, 8, 4, 4, 0xFF}, 0, {}},
        // clang-format on
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const int pitch = test.mode >= G6 ? 256 : 128;
        vdp_reset();
        set({{0, test.mode}});
        poke(0, {0x12, 0x34, 0x56, 0x78});
        poke(pitch, {0x9A, 0xBC, 0xDE, 0xF1});

        // An idle engine owes between 1 and 16 units.
        const int ticks = run(test.command);
        // For LMMV, 1792 units at 12 each take 149.3 T-states, so with the units already owed the
        // count must be 150 or 151.
        EXPECT_GE(ticks, test.cost / 12 + 1);
        EXPECT_LE(ticks, (test.cost + 16 + 11) / 12);

        int count = 8;
        for (const auto& [y, offset, values] : test.expected) {
            EXPECT_EQ(peek(y * pitch + offset, int(values.size())), values) << "row " << y;
            count += int(values.size());
        }
        EXPECT_EQ(bytes_set(), count);
    }
}

TEST_F(VdpCommands, LogicalOperationsTouchOneDot) {
    set({{0, G4}});
    const struct {
        int operation, colour, expected;
    } cases[] = {{0, 0xA, 0xAC}, {1, 0xA, 0x8C}, {2, 0xA, 0xEC}, {3, 0xA, 0x6C},
                 {4, 0xA, 0x5C}, {7, 0xA, 0x5C}, {0, 0, 0x0C},   {8, 0, 0xCC},
                 {9, 0, 0xCC},   {12, 0, 0xCC},  {11, 0xA, 0x6C}};
    for (const auto [operation, colour, expected] : cases)
        for (const int code : {PSET, LINE, LMMV, LMMM, LMMC}) {
            poke(0, {0xCC, colour});
            // LMMM reads dot 3, the low half of byte 1, and gets 0 in R#44 to show that the colour
            // plays no part. LINE draws one dot with a length of 0, where the rectangles need a
            // width of 1.
            run({.code = code | operation,
                 .sx = 3,
                 .nx = code != LINE,
                 .ny = 1,
                 .colour = code == LMMM ? 0 : colour});
            EXPECT_THAT(peek(0, 1), ElementsAre(expected)) << std::hex << code + operation;
        }
}

TEST_F(VdpCommands, TheDisplayAndTheSpritesSlowThemDown) {
    const struct { int mode1, mode8, units; } cases[] = {{0x00, 0, 12}, {0x40, 2, 11}, {0x40, 0, 10}};
    for (const auto [mode1, mode8, units] : cases) {
        set({{0, G4}, {1, mode1}, {8, mode8}});
        finish_frame();
        run_to_line(1);
        EXPECT_NEAR(run({.code = HMMV, .nx = 256, .ny = 10}), 10 * (128 * 96 + 112) / units, 2);
    }
}

TEST_F(VdpCommands, TheYRegistersAreLeftReadyForTheNextBlock) {
    set({{0, G4}});
    run({HMMM, 2, 255, 4, 511, 6, 2});
    // Both Y registers have moved on by two rows, 255 to 257 and 511 to 513, and NY has counted
    // down to 0, while the X registers and NX keep their values.
    EXPECT_THAT(std::span(vdp_table).subspan(32, 12), ElementsAre(2, 0, 1, 1, 4, 0, 1, 2, 6, 0, 0, 0));
    run({.code = LMMV, .dy = 1, .nx = 1, .ny = 5, .argument = UPWARDS});
    // Going up, only rows 1 and 0 exist: DY wraps to 1023 and NY keeps the 3 rows not done.
    EXPECT_THAT(std::span(vdp_table).subspan(38, 6), ElementsAre(0xFF, 3, 1, 0, 3, 0));
}

TEST_F(VdpCommands, DotsAreTestedAndSearchedFor) {
    const auto search = [](int x, int colour, int argument) {
        EXPECT_LE(run({.code = SRCH, .sx = x, .sy = 1, .colour = colour, .argument = argument}), 2);
        return std::array{status(2) & FOUND, int(status(8)), int(status(9))};
    };
    set({{0, G6}});
    poke(256 + 150, {0x05});
    run({.code = POINT, .sx = 301, .sy = 1});
    EXPECT_EQ(status(7), 5);
    // Only the low four bits of 0xF5 count in GRAPHIC 6. Dot 301 comes back as 45 in S#8 and a
    // ninth bit in S#9, whose other bits read as 1.
    EXPECT_THAT(search(10, 0xF5, 0), ElementsAre(FOUND, 301 - 256, 0xFF));
    EXPECT_THAT(search(511, 0, OTHER | LEFTWARDS), ElementsAre(FOUND, 301 - 256, 0xFF));
    EXPECT_THAT(search(3, 0, 0), ElementsAre(FOUND, 3, 0xFE));
    EXPECT_THAT(search(300, 5, LEFTWARDS), ElementsAre(0, 0xFF, 0xFF));
}

TEST_F(VdpCommands, TheProcessorSendsARectangle) {
    set({{0, G4}});
    for (const int code : {LMMC, HMMC}) {
        // The first value goes into R#44 with the command, so the loop sends only the other three.
        start({.code = code, .dx = 2, .dy = 1, .nx = code == LMMC ? 2 : 4, .ny = 2, .colour = 0x11});
        for (const int value : {0x22, 0x33, 0x44}) {
            pass(1000);
            ASSERT_EQ(status(2) & (READY | EXECUTING), READY | EXECUTING);
            set({{44, value}});
        }
        pass(2);
        // READY outlives the command until S#2 is read once, so these two checks cannot change
        // places.
        EXPECT_EQ(status(2) & (READY | EXECUTING), READY);
        EXPECT_EQ(status(2) & READY, 0);
        EXPECT_EQ(peek(128 + 1, 2), (code == LMMC ? Row{0x12, 0} : Row{0x11, 0x22}));
        EXPECT_EQ(peek(256 + 1, 2), (code == LMMC ? Row{0x34, 0} : Row{0x33, 0x44}));
    }
}

TEST_F(VdpCommands, TheProcessorReceivesARectangleOneReadLate) {
    set({{0, G4}});
    poke(0, {0x01, 0x20});
    poke(128, {0x03, 0x40});
    start({.code = LMCM, .sx = 1, .nx = 2, .ny = 2});
    Row colours;
    for (pass(10); status(2) & EXECUTING; pass(10)) {
        ASSERT_TRUE(status(2) & READY);
        colours.push_back(status(7));
        ASSERT_FALSE(status(2) & READY);
    }
    // The last dot is still waiting in S#7 when EXECUTING has gone. The first read gave what was
    // there before, hence five values for four dots.
    colours.push_back(status(7));
    EXPECT_THAT(colours, ElementsAre(0, 1, 2, 3, 4));
}

TEST_F(VdpCommands, ARunningCommandKeepsItsLayoutUntilItIsStopped) {
    set({{25, 0x40}});
    pass(100);
    start({.code = HMMV, .colour = 1});
    set({{0, G4}});
    // At 96 units a byte, 80 T-states are enough for ten bytes. Byte 9 is odd, so GRAPHIC 7's
    // layout puts it at 0x10000 + 9 / 2 = 0x10004.
    pass(80);
    set({{46, STOP}});
    pass(1000);
    EXPECT_EQ(status(2) & EXECUTING, 0);
    EXPECT_EQ(bytes_set(), 10);
    EXPECT_EQ(vdp_ram[0x10004], 1) << "R#25 lends GRAPHIC 7's layout to the other modes";
}

} // namespace
