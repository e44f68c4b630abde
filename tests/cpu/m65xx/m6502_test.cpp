// Where the drive's 6502 differs from the 6510: its memory, its budget, JAM and the byte-ready line.
#include "tests/cpu/m65xx/test_board.h"

namespace {

using M6502 = BoardTest;

TEST_F(M6502, DecodesAddressesAndMakesNoDummyAccess) {
    const std::pair<Bytes, std::string> cases[] = {
        {{0xAD, 0xFF, 0x0F}, ""},
        {{0xAD, 0x00, 0x10}, "r1000"},
        {{0xAD, 0xFF, 0xBF}, "rBFFF"},
        {{0xBD, 0xFF, 0x1B}, "r1C00"},          // LDA $1BFF,X
        {{0xFE, 0xFF, 0x1B}, "r1C00 w1C00=01"}, // INC $1BFF,X
        {{0xEE, 0x00, 0x20}, "r2000"},
        {{0x0C, 0x00, 0x18}, ""},         // NOP $1800
        {{0x9E, 0xFF, 0x17}, "w17FF=01"}, // SHX $17FF,Y
    };
    board.tracing = true;
    m6502_x = 1;
    for (const auto& [code, trace] : cases) {
        load(code);
        step_drive();
        EXPECT_EQ(board.trace, trace);
    }

    load({0x8E, 0x01, 0x08, 0x8E, 0x00, 0xC0, 0xAC, 0x01, 0x08}); // STX $0801, STX $C000, LDY $0801
    m6502_main(12);
    EXPECT_EQ(c1541_mem[0x0001], 1);
    EXPECT_EQ(c1541_mem[0xC000], 0);
    EXPECT_EQ(m6502_y, 1);
}

TEST_F(M6502, FinishesTheInstructionThatReachesTheBudget) {
    for (const auto& [budget, cycles] : {std::pair{-5, 6}, {12, 12}, {16, 18}}) {
        load({0xF6, 0x10, 0xF6, 0x10, 0xF6, 0x10});
        m6502_t = 0;
        m6502_main(budget);
        EXPECT_EQ(m6502_t, cycles);
    }
}

// The access decides: a read in the first cycle past the budget, or a read-modify-write whose last write
// would fall there, waits for the next run, and what the instruction did before it is undone.
TEST_F(M6502, LeavesAnAccessPastTheBudgetToTheNextRun) {
    struct Case {
        const char* name;
        Bytes code;
        int cycle;  // of the access's effect, from the run's start
        int before; // the cycles of the instructions before it
        u8 flags;   // as those leave N, Z, V and C
    };
    const Case cases[]{
        {"SEC, ADC $1800", {0x38, 0x6D, 0x00, 0x18}, 5, 2, M65XX_N | M65XX_C},
        {"INC $1800", {0xEE, 0x00, 0x18}, 5, 0, M65XX_N},
        {"PHA, LDA ($10),Y", {0x48, 0xB1, 0x10}, 7, 3, M65XX_N},
    };
    board.tracing = board.drive_timed = true;
    c1541_mem[0x10] = 0x00;
    c1541_mem[0x11] = 0x18;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        load(test.code);
        c1541_mem[0x1800] = 0x40;
        m6502_a = 0x81, m6502_y = 0, m6502_s = 0xF0, m6502_p = 0x34 | M65XX_N;
        m6502_irq = 1, m6502_int = 0; // a request that I masks, and that only a finished instruction latches
        m6502_t = 0;
        m6502_main(test.cycle);
        EXPECT_EQ(m6502_t, test.before);
        EXPECT_EQ(m6502_pc, CODE + (test.before ? 1 : 0));
        EXPECT_EQ(board.trace, "");
        EXPECT_EQ(m6502_a, 0x81);
        EXPECT_EQ(m6502_p & (M65XX_N | M65XX_Z | M65XX_V | M65XX_C), test.flags);
        EXPECT_EQ(m6502_int, test.before ? 1 : 0);

        m6502_main(test.cycle + 1 - m6502_t);
        EXPECT_NE(board.trace, "");
        EXPECT_EQ(m6502_pc, CODE + test.code.size());
    }
}

TEST_F(M6502, TakesARequestThatItsOwnStoreHasJustCleared) {
    board.on_send = [](u16) { m6502_irq = 0; };
    load({0x8D, 0x0D, 0x18});
    m6502_p = M65XX_Z;
    m6502_irq = 1;
    step_drive();
    EXPECT_EQ(step_drive(), 7);
    EXPECT_EQ(m6502_pc, IRQ_HANDLER);
    EXPECT_EQ(m6502_p, 0x36);
    EXPECT_THAT(ByteSpan(c1541_mem).subspan(0x1FD, 3), testing::ElementsAre(0x22, 0x03, 0x02));
}

// The line goes up during the instruction before; what matters is where the instructions let it in.
TEST_F(M6502, TakesAnInterruptAfterTheRightInstruction) {
    constexpr u8 NOP = 0xEA, CLI = 0x58, SEI = 0x78, PLP = 0x28;
    struct Case {
        const char* name;
        Bytes code;
        u8 status;
        int returns_to; // zero for never
    };
    const Case cases[] = {
        {"NOP", {NOP}, 0, CODE + 1},
        {"masked", {NOP}, M65XX_I, 0},
        {"CLI", {CLI}, M65XX_I, CODE + 2},
        {"CLI, SEI", {CLI, SEI}, M65XX_I, CODE + 1},
        {"SEI", {SEI}, 0, 0},
        {"PLP clears I", {PLP}, M65XX_I, CODE + 1},
        {"PLP sets I", {PLP}, 0, 0},
    };
    for (const Case& test : cases) {
        load(Bytes(8, NOP));
        load(test.code);
        m6502_reset();
        m6502_pc = CODE;
        m6502_s = 0x80;
        c1541_mem[0x181] = test.status ^ M65XX_I; // for PLP
        m6502_p = test.status;
        m6502_irq = 1;
        m6502_int = 0; // raised during the instruction before
        int returns_to = 0;
        for (int steps = 0; steps < 5 && !returns_to; ++steps) {
            const u16 before = m6502_pc;
            step_drive();
            if (m6502_pc == IRQ_HANDLER) returns_to = before;
        }
        EXPECT_EQ(returns_to, test.returns_to) << test.name;
    }
}

TEST_F(M6502, JamResetsTheDriveAndTheRunGoesOn) {
    load({0xEA}, DRIVE_START);
    load({0x02});
    m6502_p = 0xFF;
    m6502_main(4);
    EXPECT_EQ(board.drive_resets, 1);
    EXPECT_EQ(m6502_t, 3 + 2);
    EXPECT_EQ(m6502_pc, DRIVE_START + 1);
    EXPECT_EQ(m6502_p, 0x34);
}

TEST_F(M6502, ByteReadySetsVAfterTheInstructionItFallsIn) {
    board.on_byte = [] { return true; };
    for (const auto& [due, turns] : {std::pair{2, 1}, {3, 2}, {7, 2}, {8, 3}}) {
        m6502_reset();
        load({0xE8, 0x50, 0xFD, 0x70, 0xFE}); // INX, BVC to the start, BVS *
        m6502_byte_t = due;
        m6502_main(24);
        EXPECT_EQ(m6502_x, turns) << due;
    }
}

TEST_F(M6502, KeepsUpWithTheFastestBytesAndSkipsThoseNotSignalled) {
    load({
        0x50, 0xFE,       // BVC *
        0xB8,             // CLV
        0xAD, 0x01, 0x1C, // LDA $1C01
        0x99, 0x00, 0x03, // STA $0300,Y
        0xEE, 0x00, 0x05, // INC $0500
        0xC8,             // INY
        0xD0, 0xF1,       // BNE to the start
        0xF0, 0xFE,       // BEQ *
    });
    constexpr int SILENT = 5;
    int passed = 0;
    board.on_byte = [&] {
        c1541_mem[0x1C01] = passed - SILENT;
        return passed++ >= SILENT;
    };
    m6502_byte_t = 26;
    for (int slot = 1; slot <= 26 * 20; ++slot) m6502_main(16 * slot - m6502_t);
    EXPECT_EQ(passed, 16 * 20);
    for (int index = 0; index < 256; ++index) ASSERT_EQ(c1541_mem[0x0300 + index], index);
}

} // namespace
