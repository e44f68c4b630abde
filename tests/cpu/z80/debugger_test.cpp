/*
 * Checks the debugger's disassembler, scrolling, leaping and register panel on the flat machine.
 * The tests put bytes in RAM, set the debugger's global cursors, call it directly and compare the
 * drawn text, the marks and the processor's registers. The fixture prepares only the processor, so
 * a test that needs blank memory fills it itself.
 */
#include "framework/framework.h"
#include "tests/cpu/z80/flat_machine.h"

namespace {

using Debugger = Z80Test;

std::array<char, DEBUG_LINE_SIZE> text;

// A digit replaces the one under the cursor, and the column carries over to the next call. On SP,
// 1 2 3 4 5 gives 5234 because the fifth digit wraps to the first column; the A typed next on AF'
// lands in the second and gives 0A00.
void type(int line, std::initializer_list<int> digits) {
    debug_panel1_w = line;
    for (const int digit : digits) debug_regz(digit);
}

} // namespace

TEST_F(Debugger, Disassembles) {
    // Each line starts with the instruction's bytes; they are laid out across the end of memory.
    for (const std::string line : {
             "00       NOP",
             "08       EX   AF,AF'",
             "10FD     DJNZ $FFFE",
             "3800     JR   C,$0001",
             "313412   LD   SP,$1234",
             "1A       LD   A,(DE)",
             "223412   LD   ($1234),HL",
             "3A3412   LD   A,($1234)",
             "3612     LD   (HL),$12",
             "2B       DEC  HL",
             "3F       CCF",
             "76       HALT",
             "65       LD   H,L",
             "B6       OR   (HL)",
             "FE34     CP   $34",
             "F8       RET  S",
             "F5       PUSH AF",
             "E23412   JP   NV,$1234",
             "CD3412   CALL $1234",
             "FF       RST  7",
             "D3FE     OUT  ($FE),A",
             "E3       EX   HL,(SP)",
             "E9       JP   HL",
             "CB11     RL   C",
             "CB30     SLL  B",
             "CB7E     BIT  7,(HL)",
             "ED70     IN   (C)",
             "ED79     OUT  (C),A",
             "ED7A     ADC  HL,SP",
             "ED6B3412 LD   HL,($1234)",
             "ED7D     RETI",
             "ED76     IM   1",
             "ED5F     LD   A,R",
             "EDAB     OUTD",
             "EDB1     CPIR",
             "ED77     *NOP",
             "EDFF     *NOP",
             "DD29     ADD  IX,IX",
             "FD2E12   LD   YL,$12",
             "DD64     LD   XH,XH",
             "DD6605   LD   H,(IX+$05)",
             "FD75FF   LD   (IY-$01),L",
             "DDB4     OR   XH",
             "DD9600   SUB  (IX+$00)",
             "DD360512 LD   (IX+$05),$12",
             "FDF9     LD   SP,IY",
             "DD       *NOP",
             "DDCB0506 RLC  (IX+$05)",
             "FDCBFB04 RLC  H,(IY-$05)",
             "DDCB0541 BIT  0,(IX+$05)",
             "DDCB80FF SET  7,A,(IX-$80)",
         }) {
        ram.fill(0);
        // Starting at the last address makes longer instructions wrap: CD 34 12 lies at FFFF, 0000
        // and 0001, and `end` becomes 0002.
        u16 end = 0xFFFF;
        for (int i = 0; line[i] != ' '; i += 2) place(end++, line.substr(i, 2));
        EXPECT_EQ(debug_longdasm(text, 0xFFFF), end) << line;
        EXPECT_EQ(text.data(), line);
        EXPECT_FALSE(debug_match);
    }
    // The flag tells whether the listed instruction is the one at PC: clear for those at FFFF, set
    // for this one at 8000.
    debug_dasm(text, z80_pc);
    EXPECT_TRUE(debug_match);
}

TEST_F(Debugger, ScrollsByInstructionsAcrossTheEndOfMemory) {
    place(0xFFFB, "21 00 00 DD 36 05 12");
    debug_panel0_w = 0x0002;
    // Going back from 0002 passes the four-byte instruction at FFFE and reaches the three-byte one
    // at FFFB. Three steps forward then give FFFE, 0002 and 0003.
    debug_panel0_rewind(2);
    EXPECT_EQ(debug_panel0_w, 0xFFFB);
    debug_panel0_fastfw(3);
    EXPECT_EQ(debug_panel0_w, 0x0003);
}

TEST_F(Debugger, LeapsOverCallsAndLoopsAndStepsTheRest) {
    const struct {
        const char* code;
        int length; // 0 when it is stepped
    } cases[] = {{"CD", 3},    {"FC", 3},    {"D7", 1},    {"76", 1},    {"10", 2},
                 {"ED BB", 2}, {"ED B4", 0}, {"ED A0", 0}, {"DD CD", 0}, {"C3", 0}};
    for (const auto& [code, length] : cases) {
        SCOPED_TRACE(code);
        prepare_processor();
        place(z80_pc, code);
        session_signal = SESSION_SIGNAL_DEBUG;
        debug_leap();
        // A leap clears the signal so that the program runs, leaves PC alone and marks the
        // following instruction, as 8003 for CD. A step moves PC at once and keeps the signal; its
        // length of 0 makes the next check look for a stray mark at 8000.
        EXPECT_EQ(session_signal, length ? 0 : SESSION_SIGNAL_DEBUG);
        EXPECT_EQ(z80_pc == 0x8000, length != 0);
        EXPECT_EQ(debug_point[0x8000 + length], length ? DEBUG_POINT_RUN_TO : 0);
        if (length) debug_reset();
        EXPECT_EQ(debug_point[0x8000 + length], 0);
        EXPECT_EQ(debug_panel0_w, z80_pc);
        EXPECT_EQ(debug_panel3_w, z80_sp);
    }
}

TEST_F(Debugger, ShowsAndEditsTheRegisters) {
    type(14, {1, 2, 3, 4, 5});
    type(6, {0xA});
    type(2, {4, 4});
    type(0, {7});
    z80_imd = z80_irq = 1;
    debug_panel1_w = 15;
    debug_panel1_x = 4;
    std::string panel;
    for (int line = 0; line <= 16; ++line) {
        debug_regs(text, line);
        panel += text.data() + std::string("|");
    }
    EXPECT_EQ(panel,
              "-Z--:-V--|PC = 8000|AF = 1244|BC = 0203|DE = 9000|HL = A000|AF'= 0A00|BC'= 0000|DE'= 0000|"
              "HL'= 0000|IX = B000|IY = B100|IR = 0000|WZ = 0000|SP = 5234|IM 1 DI *||");
    EXPECT_EQ(debug_panel1_w, 14);
    EXPECT_EQ(debug_panel1_x, 3);
}

TEST_F(Debugger, MovingPcEndsAHalt) {
    const struct {
        void (*edit)();
        u16 resumes;
    } cases[] = {{[] { debug_jump(0x9000); }, 0x9000},
                 {[] { type(1, {9}); }, 0x9000},
                 {[] { debug_jump(0x8000); }, 0x8001}};
    for (const auto& [edit, resumes] : cases) {
        prepare_processor();
        z80_iff = Z80_IFF_ENABLED;
        step("76");
        edit();
        z80_irq = 1;
        run();
        // The interrupt pushes the address where the program will go on. After a move that is the
        // new PC itself, not 9001 as if a HALT were being left there; a jump to the HALT's own
        // address still gives 8001.
        EXPECT_EQ(debug_pull(z80_sp), resumes);
    }
}
