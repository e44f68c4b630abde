// The 6510 on its bus: each cycle's access, stalls, the port, interrupts and the stops for the debugger.
#include "tests/cpu/m65xx/test_board.h"

namespace {

using M6510 = BoardTest;
using testing::ElementsAre;

constexpr u8 NOP = 0xEA, CLI = 0x58, SEI = 0x78, PLP = 0x28, RTI = 0x40, RTS = 0x60;

// A bare r or w is a cycle traced without an address, as for zero page and stack operands.
// Absolute addressing shows the address even in the zero page: LDA $0050 gives r0050.
TEST_F(M6510, PutsEachCycleOnTheBus) {
    // X = Y = $20 and A = $FF; the pointers at $30 and $40 hold $1200 and $12F0. Every trace opens with
    // "w0200".
    const std::pair<Bytes, std::string> cases[] = {
        {{0xE8}, "r0201"},                                                 // INX
        {{0xA9, 0x01}, "r0201"},                                           // LDA #
        {{0xA5, 0x50}, "r0201 r"},                                         // LDA zp
        {{0xE6, 0x50}, "r0201 r w w"},                                     // INC zp
        {{0xB6, 0x50}, "r0201 r0202 r"},                                   // LDX zp,Y
        {{0x95, 0x50}, "r0201 r0202 w"},                                   // STA zp,X
        {{0xF6, 0x50}, "r0201 r0202 r w w"},                               // INC zp,X
        {{0xAD, 0x50, 0x00}, "r0201 r0202 r0050"},                         // LDA abs
        {{0xEE, 0x34, 0x12}, "r0201 r0202 r1234 w1234=00 w1234=01"},       // INC abs
        {{0x8D, 0x34, 0x12}, "r0201 r0202 w1234=FF"},                      // STA abs
        {{0xBD, 0x00, 0x12}, "r0201 r0202 r1220"},                         // LDA abs,X
        {{0xB9, 0xF0, 0xFF}, "r0201 r0202 rFF10 r0010"},                   // LDA abs,Y
        {{0x9D, 0x00, 0x12}, "r0201 r0202 r1220 w1220=FF"},                // STA abs,X
        {{0xDE, 0xF1, 0x12}, "r0201 r0202 r1211 r1311 w1311=00 w1311=FF"}, // DEC abs,X
        {{0xA1, 0x10}, "r0201 r0202 r r r1200"},                           // LDA (zp,X)
        {{0xC3, 0x10}, "r0201 r0202 r r r1200 w1200=00 w1200=FF"},         // DCP (zp,X)
        {{0x81, 0x10}, "r0201 r0202 r r w1200=FF"},                        // STA (zp,X)
        {{0xB1, 0x30}, "r0201 r r r1220"},                                 // LDA (zp),Y
        {{0xB1, 0x40}, "r0201 r r r1210 r1310"},                           // LDA (zp),Y
        {{0x91, 0x30}, "r0201 r r r1220 w1220=FF"},                        // STA (zp),Y
        {{0xF3, 0x40}, "r0201 r r r1210 r1310 w1310=00 w1310=01"},         // ISB (zp),Y
        {{0x9F, 0x00, 0x32}, "r0201 r0202 r3220 w3220=20"},                // SHA abs,Y
        {{0x9E, 0xF0, 0x32}, "r0201 r0202 r3210 w2010=20"},                // SHX abs,Y
        {{0x9C, 0xF0, 0x42}, "r0201 r0202 r4210 w0010=00"},                // SHY abs,X
        {{0x14, 0x50}, "r0201 r0202 r0202"},                               // NOP zp,X
        {{0x80, 0x50}, "r0201"},                                           // NOP #
        {{0x04, 0x50}, "r0201 r0202"},                                     // NOP zp
        {{0x0C, 0x34, 0x12}, "r0201 r0202 r1234"},                         // NOP abs
        {{0x1C, 0xF0, 0x12}, "r0201 r0202 r1210 r1310"},                   // NOP abs,X
        {{0xD0, 0xFC}, "r0201 r0202 r02FE"},                               // BNE
        {{0x4C, 0x34, 0x12}, "r0201 r0202"},                               // JMP
        {{0x6C, 0xFF, 0x10}, "r0201 r0202 r10FF r1000"},                   // JMP (abs)
        {{0x20, 0x34, 0x12}, "r0201 r w w r0202"},                         // JSR
        {{RTS}, "r0201 r0201 r r r"},
        {{RTI}, "r0201 r0201 r r r"},
        {{0x48}, "r0201 w"},         // PHA
        {{0x68}, "r0201 r0201 r"},   // PLA
        {{0x08}, "r0201 w"},         // PHP
        {{0x28}, "r0201 r0201 r"},   // PLP
        {{0x00}, "r0201 w w w r r"}, // BRK
    };
    trace_every_access();
    load({0x00, 0x12}, 0x30);
    load({0xF0, 0x12}, 0x40);
    for (const auto& [code, trace] : cases) {
        // The reset comes before the registers and the load, which set up what the instruction
        // starts from.
        m6510_reset();
        m6510_a = 0xFF;
        m6510_x = m6510_y = 0x20;
        load(code);
        step();
        EXPECT_EQ(board.trace, "w0200 " + trace) << +code[0];
    }
}

TEST_F(M6510, EachPageFlagAsksForItsOwnAccess) {
    // The cell is not cleared between cases, so each INC raises it by one. That is why the second
    // writes 02, and the fourth writes the old 03 back before the new value.
    const std::pair<u8, std::string> cases[] = {
        {MMU_BIT_RECV, "w r r r r1234 w w"},
        {MMU_BIT_SEND, "w r r r r w w1234=02"},
        {MMU_BIT_DUMMY_RECV, "w r r r1234 r w w"},
        {MMU_BIT_DUMMY_SEND, "w r r r r w1234=03 w"},
    };
    // Only flagged accesses show their address. The instruction reads twice and writes twice,
    // first as a dummy each time, so the place of the address tells which of the four was asked
    // for.
    board.tracing = true;
    for (const auto& [flags, trace] : cases) {
        mmu_bit[0x12] = flags;
        load({0xFE, 0x34, 0x12}); // INC $1234,X
        step();
        EXPECT_EQ(board.trace, trace);
    }
}

TEST_F(M6510, WaitsForTheVicAndCountsTheWait) {
    board.on_cycle = [] { vicii_takeover = board.cycles < 5; };
    board.tracing = true;
    load({NOP, NOP});
    m6510_main(6);
    // Three accesses in six cycles: the other three were spent waiting, and count all the same.
    EXPECT_EQ(board.trace, "w r r");
    EXPECT_EQ(board.cycles, 6);

    // A stall just before SHA's write spares the value, but not the address.
    board.on_cycle = [] { vicii_takeover = board.cycles == 4; };
    // The index carries $12F0 to $1310. Without the stall the value would be $FF AND $13, or $13.
    // With it the full $FF is stored, still at $1310, and the wait makes five cycles six.
    load({0x9F, 0xF0, 0x12});
    m6510_a = m6510_x = 0xFF;
    m6510_y = 0x20;
    EXPECT_EQ(step(), 6);
    EXPECT_EQ(mem_ram[0x1310], 0xFF);
}

TEST_F(M6510, ServesThePortInTheZeroPage) {
    mmu_cfg = {0x0F, 0xA5};
    mmu_out = 0x60;
    mmu_inp = 0x1F;
    // The port reads $55: the low four bits come from the latch $A5, bit 4 from mmu_inp and bit 6
    // from mmu_out, while bit 5 reads as zero although mmu_out has it. The pointer of STA wraps
    // from $FF to $00, where the port supplies its high byte $0F, so $55 goes to $0F34.
    load({0xA5, 0x01, 0xE6, 0x01, 0xA2, 0x00, 0x81, 0xFF}); // LDA 1, INC 1, LDX #0, STA ($FF,X)
    mem_ram[0xFF] = 0x34;
    m6510_main(3 + 5 + 2 + 6);
    EXPECT_EQ(mmu_cfg[1], 0x56);
    // The port takes the write in place of the RAM beneath it, and the whole INC updates the map
    // once.
    EXPECT_EQ(mem_ram[1], 0);
    EXPECT_EQ(board.map_updates, 1);
    EXPECT_EQ(mem_ram[0x0F34], 0x55);
}

TEST_F(M6510, TakesAnInterruptAfterTheRightInstruction) {
    struct Case {
        const char* name;
        Bytes code;
        u8 status;
        int raised_in_cycle, lines;
        int returns_to; // zero for never
        Bytes pulled{}; // what PLP or RTI finds on the stack
    };
    constexpr int IRQ = M6510_IRQ_CIA | M6510_IRQ_VICII, NMI = M6510_IRQ_NMI;
    // The lines are sampled before the last cycle. NOP takes two, so a request in cycle 1 is taken
    // right after it, and one in cycle 2 waits for another NOP. A taken branch within its page
    // does not see a request in cycle 2, and the instruction at its target, CODE + 6, still runs.
    // A branch across a page has a fourth cycle and sees one in cycle 3.
    const Case cases[] = {
        {"before the last cycle", {NOP}, 0, 1, IRQ, CODE + 1},
        {"in the last cycle", {NOP}, 0, 2, IRQ, CODE + 2},
        {"masked", {NOP}, M65XX_I, 1, IRQ, 0},
        {"NMI ignores the mask", {NOP}, M65XX_I, 1, NMI, CODE + 1},
        {"CLI", {CLI}, M65XX_I, 1, IRQ, CODE + 2},
        {"CLI, SEI", {CLI, SEI}, M65XX_I, 1, IRQ, CODE + 1},
        {"SEI", {SEI}, 0, 1, IRQ, 0},
        {"PLP clears I", {PLP}, M65XX_I, 1, IRQ, CODE + 1, {0}},
        {"PLP sets I", {PLP}, 0, 1, IRQ, 0, {M65XX_I}},
        {"RTI clears I", {RTI}, M65XX_I, 1, IRQ, CODE + 8, {0, 0x08, CODE >> 8}},
        {"NMI after SEI", {SEI}, 0, 1, NMI, CODE + 1},
        {"NMI in a branch within the page", {0xD0, 0x04}, 0, 2, NMI, CODE + 7},
        {"branch not taken", {0xF0, 0x04}, 0, 1, IRQ, CODE + 2},
        {"branch, early", {0xD0, 0x04}, 0, 1, IRQ, CODE + 6},
        {"branch within the page", {0xD0, 0x04}, 0, 2, IRQ, CODE + 7},
        {"branch across a page", {0xD0, 0xFD}, 0, 3, IRQ, CODE - 1},
    };
    for (const Case& test : cases) {
        // The filling starts one byte early because the branch across a page lands there. The code
        // under test goes over it afterwards.
        load(Bytes(32, NOP), CODE - 1);
        // With S at $80, the first byte pulled is the one at $0181.
        load(test.pulled, 0x0181);
        load(test.code);
        m6510_reset();
        // Set after the reset, which would otherwise decide where execution starts.
        m6510_pc = CODE;
        m6510_s = 0x80;
        m6510_p = test.status;
        m6510_irq = 0;
        // The line stays up once raised, so a request that comes too late for one instruction is
        // still there for the next.
        board.on_cycle = [&] { m6510_irq |= board.cycles == test.raised_in_cycle ? test.lines : 0; };
        int returns_to = 0;
        for (int steps = 0; steps < 5 && !returns_to; ++steps) {
            // Entering the handler takes a step of its own, so the program counter before that
            // step is the address to return to. None of them is zero, which leaves zero to mean
            // that five steps brought no interrupt.
            const u16 before = m6510_pc;
            step();
            if (m6510_pc >= IRQ_HANDLER) returns_to = before;
        }
        EXPECT_EQ(returns_to, test.returns_to) << test.name;
    }
}

TEST_F(M6510, TakesTheNmiFirstAndOnceThenTheIrq) {
    trace_every_access();
    load({RTI}, NMI_HANDLER);
    load({NOP});
    m6510_p = M65XX_N | M65XX_D | M65XX_B;
    // Both requests are already latched, so the first step goes straight to the interrupt.
    m6510_int = m6510_irq = M6510_IRQ_NMI | M6510_IRQ_CIA;
    step();
    EXPECT_EQ(board.trace, "w0200 r0200 w w w r r");
    EXPECT_EQ(m6510_pc, NMI_HANDLER);
    // Taking the NMI removes its request, so it is not served twice, while the IRQ's stays up.
    EXPECT_EQ(m6510_irq, M6510_IRQ_CIA);
    EXPECT_EQ(m6510_p, 0xBC);
    EXPECT_THAT(ByteSpan(mem_ram).subspan(0x1FD, 3), ElementsAre(0xA8, 0x00, 0x02));
    step();
    EXPECT_EQ(m6510_pc, CODE);
    step();
    EXPECT_EQ(m6510_pc, IRQ_HANDLER);
}

TEST_F(M6510, BrkAndPhpPushTheBreakFlagAndTheStackWraps) {
    load({0x08, 0x00}); // PHP, BRK
    m6510_p = M65XX_Z;
    m6510_s = 0x01;
    // Armed to show that BRK does not count as an interrupt here, although it enters the same
    // handler.
    debug_inter = true;
    m6510_main(3 + 7);
    // PHP puts $32 at $0101. BRK pushes $02 at $0100, wraps, and puts $03 at $01FF and the status
    // at $01FE. The return address $0203 skips the byte after BRK.
    EXPECT_THAT(ByteSpan(mem_ram).subspan(0x100, 2), ElementsAre(0x02, 0x32));
    EXPECT_THAT(ByteSpan(mem_ram).subspan(0x1FE, 2), ElementsAre(0x32, 0x03));
    EXPECT_EQ(m6510_pc, IRQ_HANDLER);
    EXPECT_FALSE(debugger_open());
}

TEST_F(M6510, StopsForTheDebugger) {
    struct Case {
        const char* name;
        Bytes code;
        void (*arm)();
        int pc, cycles;
    };
    // $FA is a plain NOP until debug_break is set. Nothing in the loop clears that again, so the
    // case with it off has to come first.
    const Case cases[] = {
        {"JAM", {NOP, 0x02}, [] {}, CODE + 1, 3},
        {"$FA when off", {0xFA, 0x02}, [] {}, CODE + 1, 3},
        {"$FA", {0xFA, NOP}, [] { debug_break = true; }, CODE + 1, 2},
        {"breakpoint", {NOP, NOP, NOP}, [] { debug_point[CODE + 2] = DEBUG_POINT_BREAK; }, CODE + 2, 4},
        {"interrupt", {NOP}, [] { debug_inter = true; }, NMI_HANDLER, 7},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Closes the debugger that the case before has opened.
        session_signal = 0;
        load(test.code);
        m6510_int = test.pc == NMI_HANDLER ? M6510_IRQ_NMI : 0;
        test.arm();
        m6510_main(100);
        EXPECT_TRUE(debugger_open());
        EXPECT_EQ(m6510_pc, test.pc);
        EXPECT_EQ(board.cycles, test.cycles);
    }
    // The stop at an interrupt works once and then has to be armed again.
    EXPECT_FALSE(debug_inter);

    // A stuck processor fetches the same opcode again at every step, and does nothing else.
    load({0x02});
    for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(step(), 1);
        EXPECT_EQ(m6510_pc, CODE);
    }
}

TEST_F(M6510, TrapsSeeAndChangeTheWholeStatus) {
    load({0xA9, 0x00}); // LDA #0
    // A budget of zero still runs one instruction, and the trap at the address after it is served
    // before the run returns.
    debug_point[CODE + 2] = DEBUG_POINT_TRAP;
    board.on_trap = [] {
        // Z comes from the LDA just done, so the flags have to be brought up to date before the
        // trap looks at them.
        EXPECT_EQ(m6510_p, 0x36);
        m6510_p = M65XX_N;
        m6510_pc = 0x1234;
    };
    // The trap left only N, $80, and the status returned has bits 4 and 5 set again.
    EXPECT_EQ(m6510_main(0), 0xB0);
    EXPECT_EQ(m6510_pc, 0x1234);
}

TEST_F(M6510, LogsRegistersUntilTheLogFails) {
    m6510_x = 3;
    m6510_y = 4;
    for (const int logged : {1, 2, 3, 4, 5, 15}) {
        board.log_fails = logged == 15;
        // The low bits choose what is logged: 1 to 5 stand for P, A, X, Y and S.
        debug_point[CODE + 2] = DEBUG_POINT_BREAK | logged;
        load({0xA9, 0x82});
        step();
        // A failing log loses its number but keeps the breakpoint beside it.
        EXPECT_EQ(debug_point[CODE + 2], DEBUG_POINT_BREAK | (board.log_fails ? 0 : logged));
    }
    // LDA #$82 sets N, so P is logged as $B4. The failing call is recorded too, which makes six
    // entries.
    EXPECT_THAT(board.log, ElementsAre(0xB4, 0x82, 3, 4, 0xFF, 0xFF));
}

} // namespace
