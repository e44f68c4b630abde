// Interrupts, R and the debugger's marks, which behave alike on every bus.

#include <gmock/gmock.h>

#include "cpu/z80/alu.h"
#include "framework/framework.h"
#include "tests/cpu/z80/flat_machine.h"

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

using Loop = Z80Test;

TEST_F(Loop, ResetKeepsTheWorkingRegisters) {
    z80_iff = Z80_IFF_ENABLED;
    z80_ir = 0x3F80;
    z80_int = z80_irq = z80_imd = 1;
    z80_reset();
    // The OR is zero only if all seven are, and the AND below is FFFF only if both index registers
    // are.
    EXPECT_EQ(z80_pc | z80_sp | z80_ir | z80_iff | z80_imd | z80_int | z80_irq, 0);
    EXPECT_EQ(z80_ix & z80_iy, 0xFFFF);
    EXPECT_EQ(z80_af, 0x1200);
    EXPECT_EQ(z80_hl, 0xA000);
}

TEST(FlagTables, HoldTheirCheckValues) {
    // INC and DEC are indexed by their result: INC giving 80 sets S, H and V, hence 94, while DEC
    // giving 7F sets H, V, N and the two copied bits, hence 3E.
    const struct {
        const std::array<u8, 256>& table;
        unsigned index;
        u8 flags;
    } bytes[] = {{z80_flags_inc, 0, 0x50},    {z80_flags_inc, 0x80, 0x94}, {z80_flags_dec, 0, 0x42},
                 {z80_flags_dec, 0x7F, 0x3E}, {z80_flags_xor, 0, 0x44},    {z80_flags_and, 0, 0x54},
                 {z80_flags_bit, 0, 0x54},    {z80_flags_bit, 0x80, 0x90}};
    for (const auto& [table, index, flags] : bytes) EXPECT_EQ(table[index], flags) << index;
    // Bit 8 of the index is the carry, and V is set where it differs from bit 7: 100 gives C and
    // V, 180 only C.
    EXPECT_EQ(z80_flags_sub[0x1FF], 0x13);
    EXPECT_EQ(z80_flags_add[0x100], 0x05);
    EXPECT_EQ(z80_flags_add[0x180], 0x01);
    for (const u8 flags : z80_flags_bit) EXPECT_EQ(flags & (Z80_FLAG_X | Z80_FLAG_Y), 0);
}

TEST_F(Loop, InterruptIsAcceptedAtTheFirstBoundaryThatAllowsIt) {
    const struct {
        const char* code;
        int steps;
        u16 pushed;
    } cases[] = {
        {"FB 00", 2, 0x8002},                                // after the instruction that follows EI
        {"FB FB 00", 3, 0x8003},                             // however many of them there are
        {"FB DD FD 00", 4, 0x8004},                          // not after a prefix
        {"FB DD 03", 2, 0x8003},                             // though this pair is one instruction
        {"FB F3 00 FB 00", 5, 0x8005}, {"FB 76", 2, 0x8002}, // HALT is left behind
        {"FB ED B0", 2, 0x8001},                             // LDIR is resumed
    };
    for (const auto& [code, steps, pushed] : cases) {
        SCOPED_TRACE(code);
        prepare_processor();
        place(z80_pc, code);
        // The request is pending from the start, so only the rules about EI and prefixes delay it.
        // SP still at C000 after the given steps proves that it was not taken early, and the next
        // run has to take it.
        z80_irq = 0x80;
        for (int i = 0; i < steps; ++i) run();
        ASSERT_EQ(z80_sp, 0xC000);
        const u16 refresh = z80_ir;
        run();
        EXPECT_EQ(z80_pc, 0x38);
        EXPECT_EQ(z80_wz, 0x38);
        EXPECT_EQ(z80_iff, 0);
        // Accepting an interrupt counts as one refresh.
        EXPECT_EQ(z80_ir, refresh + 1);
        EXPECT_EQ(debug_pull(0xBFFE), pushed);
    }
}

TEST_F(Loop, Mode2VectorStraddlesThePage) {
    place(0x8000, "ED 5E ED 47 FB 76");
    place(0x12FF, "78 56");
    run(500);
    EXPECT_EQ(z80_pc, 0x8005);
    z80_irq = 0x80;
    run();
    EXPECT_EQ(z80_pc, 0x5678);
    EXPECT_EQ(debug_pull(z80_sp), 0x8006);
}

TEST_F(Loop, RefreshCounterKeepsItsTopBit) {
    place(0x8000, "3E FE ED 4F 00 00 00 ED 5F");
    debug_point[0x8009] = DEBUG_POINT_BREAK;
    run(1000);
    // R is loaded with FE; three NOPs take it through FF and 80 to 81, and the two fetches of LD
    // A,R make it 83. Bit 7 stays set and nothing carries into I.
    EXPECT_EQ(z80_a(), 0x83);
    EXPECT_EQ(z80_ir, 0x83);
}

TEST_F(Loop, RequestRaisedDuringLoadFromIHidesTheFlipFlop) {
    z80_iff = Z80_IFF_ENABLED;
    step("ED 57");
    EXPECT_EQ(z80_f(), Z80_FLAG_Z | Z80_FLAG_V);
    // The hook raises the request while the instruction is being timed, so V reads as 0 although
    // interrupts are still enabled.
    while_sync = [] { z80_irq = 0x80; };
    step("ED 57");
    EXPECT_EQ(z80_f(), Z80_FLAG_Z);
}

TEST_F(Loop, InputHookMayChangeRegistersCodeAndMap) {
    std::array<u8, 64 * KB> other{};
    other[0x1234] = 0x0C; // INC C
    debug_point[0x1235] = DEBUG_POINT_BREAK;
    while_hook = [&] {
        EXPECT_EQ(z80_pc, 0x8002);
        z80_pc = 0x1234;
        z80_c() = 0x40;
        z80_r7 += 0x10;
        mmu_rom.fill({other.data(), 0});
    };
    place(0x8000, "ED 40");
    run(1000);
    // B gets the FF read from the port, and C the hook's 40 plus the INC C found in the new map.
    // WZ still comes from the old port, 0203 + 1, and R is 2 + 10 + 1.
    EXPECT_EQ(z80_bc, 0xFF41);
    EXPECT_EQ(z80_wz, 0x0204);
    EXPECT_EQ(z80_ir, 0x13);
}

TEST_F(Loop, MarksActBeforeTheirInstructionButNotOnResuming) {
    debug_point[0x8000] = DEBUG_POINT_BREAK;
    debug_point[0x8001] = DEBUG_POINT_TRAP | 5;
    debug_point[0x9001] = 7;
    debug_point[0x9002] = DEBUG_POINT_RUN_TO;
    while_hook = [] {
        z80_pc = 0x9000;
        z80_h() = 0x55;
    };
    // The mark at 8000 is passed because the run starts on it. At 8001 the trap comes before the
    // log, which thus shows the 55 that the hook put in H; the mark at 9001 then logs A.
    EXPECT_THAT(run(1000), StartsWith("magick 8001, log 55, log 12, sync"));
    EXPECT_EQ(z80_pc, 0x9002);
    EXPECT_EQ(session_signal, SESSION_SIGNAL_DEBUG);

    // The first failed write ends the logging, so the same stretch of code run again must not call
    // the log.
    log_file_fails = true;
    z80_pc = 0x9000;
    EXPECT_THAT(run(), HasSubstr("log"));
    z80_pc = 0x9000;
    EXPECT_THAT(run(), Not(HasSubstr("log")));
}

TEST_F(Loop, DebuggerStops) {
    const struct {
        const char* code;
        void (*arrange)();
        u16 stop;
    } cases[] = {
        {"ED FF 00", [] { debug_point[0x8003] = DEBUG_POINT_BREAK; }, 0x8003},
        {"ED FF", [] { debug_break = true; }, 0x8002},
        {"FB 76", [] { debug_inter = true, z80_irq = 0x80; }, 0x0038},
        {"FB 76", [] { debug_point[0x0038] = DEBUG_POINT_BREAK, z80_irq = 0x80; }, 0x0038},
        {"CD 04 80 C9 C9", [] { debug_fall(), debug_push(z80_sp, 0x4321); }, 0x4321},
    };
    for (const auto& [code, arrange, stop] : cases) {
        prepare_processor();
        debug_point.fill(0);
        session_signal = 0;
        arrange();
        place(z80_pc, code);
        run(1000);
        EXPECT_EQ(z80_pc, stop) << code;
        EXPECT_EQ(session_signal, SESSION_SIGNAL_DEBUG) << code;
        EXPECT_FALSE(debug_inter);
    }
}

TEST_F(Loop, LongSliceTakesAsLongAsItsSteps) {
    place(0x8000, "D3 FE ED 78 ED 57 E5 E1 ED A2 ED A3 22 00 58 18 EF");
    int stepped = 0;
    // The loop has nine instructions, so 100 steps are eleven rounds and the first OUT, ending at
    // 8002. One slice with the same budget must not lose or gain a T-state at the hooks, where
    // time is handed over.
    for (int i = 0; i < 100; ++i) {
        run();
        stepped += synced_time;
    }
    const u16 end = z80_pc, refresh = z80_ir;
    prepare_processor();
    run(stepped);
    EXPECT_EQ(synced_time, stepped);
    EXPECT_EQ(z80_pc, end);
    EXPECT_EQ(z80_ir, refresh);
}
