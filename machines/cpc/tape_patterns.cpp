// The code of each known loader, with the registers that it uses and the time that it takes.
#include "machines/cpc/tape_patterns.h"

#include "machines/common/loader_registers.h"

namespace {

constexpr LoaderFeed feed(LoaderRegister bits, std::initializer_list<int> byte_loops,
                          FeedStyle style = FeedStyle::MARKER) {
    return {bits, z80_tape_kinds(byte_loops), style};
}

} // namespace

// clang-format off
constexpr std::array<TapeLoader, TAPE_LOADER_KINDS> TAPE_LOADERS{{
    // 0, the firmware's: LD A,C; ADD A,2; LD C,A; JR C,out; IN A,(C); XOR L; AND $80; JR NZ,loop
    {fasttape_code(-8, "79 C6 02 4F 38 .. ED 78 AD E6 80 20 F3"),
     {L, 7, true}, C, 16, feed(D, {0, 15}, FeedStyle::COUNTED), Counting::UP, 2},
    // 1: INC B; RET Z; the test for ESC; RET NZ; LD A,$F5; IN A,(n); XOR C; AND $80; JR Z,loop
    {fasttape_code(-15, "04 C8 3E F4 DB .. E6 04 EE 04 C0 3E F5 DB .. A9 E6 80 28 EC"),
     {C, 7}, B, 25, feed(L, {1})},
    // 2: INC B; RET Z; EXX; IN A,(C); EXX; RRA; XOR C; AND $40; JR Z,loop
    {fasttape_code(-5, "04 C8 D9 ED 78 D9 1F A9 E6 40 28 F4"),
     {C2, 6}, B2, 16, feed(L2, {1, 2, 5})},
    // 3: INC B; RET Z; LD A,$F5; IN A,(n); RRA; RET Z; XOR C; AND $40; JR Z,loop
    {fasttape_code(-6, "04 C8 3E F5 DB .. 1F C8 A9 E6 40 28 F3"),
     {C, 6}, B, 17, feed(L, {3, 5, 14})},
    // 4: INC E; RET Z; IN A,(C); AND $80; CP D; JP Z,loop
    {fasttape_code(-4, "1C C8 ED 78 E6 80 BA CA @-4"),
     {D, 7}, E, 13, feed(L, {4})},
    // 5: INC B; RET Z; LD A,$F5; IN A,(n); XOR C; AND $80; RET C; JR Z,loop
    {fasttape_code(-6, "04 C8 3E F5 DB .. A9 E6 80 D8 28 F4"),
     {C, 7}, B, 16},
    // 6: LD BC,$F500; IN A,(C); BIT 7,A; JR NZ,loop
    {fasttape_code(-5, "01 00 F5 ED 78 CB 7F 20 F7"),
     HIGH, {}, 12, {}, Counting::REFRESH, 6},
    // 7: LD BC,$F500; IN A,(C); INC L; BIT 7,A; JR Z,loop
    {fasttape_code(-5, "01 00 F5 ED 78 2C CB 7F 28"),
     LOW, L, 13, {H, z80_tape_kinds({6}), FeedStyle::COUNTED_STACKED, 0xFE}},
    // 8: IN A,(C); JP M,loop
    {fasttape_code(-2, "ED 78 FA @-2"),
     HIGH, {}, 7, {}, Counting::REFRESH, 3},
    // 9: INC L; IN A,(C); JP P,loop
    {fasttape_code(-3, "2C ED 78 F2 @-3"),
     LOW, L, 8, feed(H, {6}, FeedStyle::COUNTED_STACKED)},
    // 10: INC H; RET Z; IN A,(C); XOR C; AND $80; JP Z,loop
    {fasttape_code(-4, "24 C8 ED 78 A9 E6 80 CA @-4"),
     {C, 7}, H, 13, feed(C, {23}, FeedStyle::CARRY_IS_MARK)},
    // 11: INC H; RET Z; LD B,$F5; IN A,(C); XOR C; AND $80; JR Z,loop
    {fasttape_code(-6, "24 C8 06 F5 ED 78 A9 E6 80 28 F5"),
     {C, 7}, H, 15, feed(L, {7, 8, 9, 12})},
    // 12: INC E; IN A,(C); XOR C; JP P,loop
    {fasttape_code(-3, "1C ED 78 A9 F2 @-3"),
     {C, 7}, E, 9, feed(D, {10, 11}, FeedStyle::NESTED)},
    // 13: INC L; IN A,(C); XOR C; JP P,loop
    {fasttape_code(-3, "2C ED 78 A9 F2 @-3"),
     {C, 7}, L, 9},
    // 14: IN A,(C); XOR C; JP P,loop
    {fasttape_code(-2, "ED 78 A9 F2 @-2"),
     {C, 7}, {}, 8, {}, Counting::NONE},
    // 15: INC B; RET Z; EXX; IN A,(C); EXX; XOR C; AND $80; JR Z,loop
    {fasttape_code(-5, "04 C8 D9 ED 78 D9 A9 E6 80 28 F5"),
     {C2, 7}, B2, 15, feed(L2, {5, 13})},
    // 16: INC B; RET Z; EXX; LD B,$F5; IN A,(C); EXX; XOR C; JP P,loop
    {fasttape_code(-7, "04 C8 D9 06 F5 ED 78 D9 A9 F2 @-7"),
     {C2, 7}, B2, 15, feed(L2, {5, 13})},
    // 17: INC B; RET Z; LD A,$F5; IN A,(n); RRA; RRA; XOR C; AND $20; JR Z,loop
    {fasttape_code(-6, "04 C8 3E F5 DB .. 1F 1F A9 E6 20 28 F3"),
     {C, 5}, B, 16, feed(L, {5})},
    // 18: INC B; RET Z; LD A,$F5; IN A,(n); XOR C; AND $80; JR Z,loop
    {fasttape_code(-6, "04 C8 3E F5 DB .. A9 E6 80 28 F5"),
     {C, 7}, B, 14, feed(L, {18, 19})},
    // 19: INC C; IN A,(C); JP M,loop
    {fasttape_code(-3, "0C ED 78 FA @-3"),
     HIGH, C, 8},
    // 20: INC C; IN A,(C); JP P,loop
    {fasttape_code(-3, "0C ED 78 F2 @-3"),
     LOW, C, 8, feed(E, {20})},
    // 21: INC B; RET Z; SCF; NOP; EXX; IN A,(C); EXX; NOP; XOR C; AND $80; JR Z,loop
    {fasttape_code(-7, "04 C8 37 00 D9 ED 78 D9 00 A9 E6 80 28 F2"),
     {C2, 7}, B2, 18, feed(L2, {5})},
    // 22: INC B; RET Z; EXX; LD B,$F5; IN A,(C); EXX; XOR C; AND $80; JR Z,loop
    {fasttape_code(-7, "04 C8 D9 06 F5 ED 78 D9 A9 E6 80 28 F3"),
     {C2, 7}, B2, 17, feed(L2, {5})},
    // 23: INC D; RET Z; LD B,$F5; IN A,(C); XOR C; JP P,loop
    {fasttape_code(-6, "14 C8 06 F5 ED 78 A9 F2 @-6"),
     {C, 7}, D, 13, feed(E, {16, 22})},
    // 24: INC B; RET Z; LD A,$F5; IN A,(n); RRA; NOP; NOP; NOP; XOR C; AND $40; JR Z,loop
    {fasttape_code(-6, "04 C8 3E F5 DB .. 1F 00 00 00 A9 E6 40 28 F1"),
     {C, 6}, B, 18, feed(L, {5})},
    // 25: INC H; RET Z; LD B,$F5; IN A,(C); XOR C; JP P,loop
    {fasttape_code(-6, "24 C8 06 F5 ED 78 A9 F2 @-6"),
     {C, 7}, H, 13, feed(L, {17})},
    // 26: IN A,(C); AND $80; XOR C; JR Z,loop
    {fasttape_code(-2, "ED 78 E6 80 A9 28 F9"),
     {C, 7}, {}, 10, {}, Counting::REFRESH, 5},
    // 27: LD A,R; CP (IY+0); JR NC,out; IN A,(C); AND $80; XOR C; JR Z,loop
    {fasttape_code(-9, "ED 5F FD BE 00 30 .. ED 78 E6 80 A9 28 F2"),
     {}, {}, 20, {}, Counting::REFRESH_WATCHED, 10},
    // 28 and 29: LD A,$F5; IN A,(n); RLCA; JR C,edge or JR NC,edge; DJNZ loop
    {fasttape_code(-4, "3E F5 DB .. 07 38 02 10 F7"),
     {}, B, 12, {}, Counting::DOWN},
    {fasttape_code(-4, "3E F5 DB .. 07 30 02 10 F7"),
     {}, B, 12, {}, Counting::DOWN},
    // 30: INC B; RET Z; EXX; IN A,(C); EXX; NOP; NOP; XOR C; AND $80; JR Z,loop
    {fasttape_code(-5, "04 C8 D9 ED 78 D9 00 00 A9 E6 80 28 F3"),
     {C2, 7}, B2, 17, feed(L2, {5})},
    // 31: INC B; RET Z; EXX; IN A,(C); EXX; RRA; NOP; XOR C; AND $40; JR Z,loop
    {fasttape_code(-5, "04 C8 D9 ED 78 D9 1F 00 A9 E6 40 28 F3"),
     {C2, 6}, B2, 17, feed(L2, {2, 5})},
    // 32: INC B; RET Z; EXX; LD B,D; IN A,(C); EXX; OR 1; RRA; RET NC; XOR C; AND $40; JR Z,loop
    {fasttape_code(-6, "04 C8 D9 42 ED 78 D9 F6 01 1F D0 A9 E6 40 28 F0"),
     {C2, 6}, B2, 21, feed(L2, {1, 5})},
    // 33: INC B; RET Z; LD A,$F5; IN A,(n); RLCA; XOR C; AND 1; NOP; JR Z,loop
    {fasttape_code(-6, "04 C8 3E F5 DB .. 07 A9 E6 01 00 28 F3"),
     {C, 0}, B, 16, feed(L, {21})},
    // 34: INC B; RET Z; LD A,$F5; IN A,(n); NOP; XOR C; RET C; AND $80; JR Z,loop
    {fasttape_code(-6, "04 C8 3E F5 DB .. 00 A9 D8 E6 80 28 F3"),
     {C, 7}, B, 17, feed(L, {5})},
    // 35: INC B; RET Z; LD A,$F5; IN A,(n); NOP; XOR C; AND $80; JR Z,loop
    {fasttape_code(-6, "04 C8 3E F5 DB .. 00 A9 E6 80 28 F4"),
     {C, 7}, B, 15, feed(L, {5})},
    // 36: INC D; RET Z; IN A,(C); AND $80; XOR C; JP Z,loop
    {fasttape_code(-4, "14 C8 ED 78 E6 80 A9 CA @-4"),
     {C, 7}, D, 13},
    // 37: INC B; RET Z; LD A,$F5; IN A,(n); ...; RET C; XOR C; AND $80; JR Z,loop
    {fasttape_code(-6, "04 C8 3E F5 DB .. .. D8 A9 E6 80 28 F3"),
     {C, 7}, B, 17, feed(L, {5})},
    // 38: LD A,C; ADD A,2; LD C,A; JP C,out; IN A,(C); XOR L; AND $80; JP NZ,loop
    {fasttape_code(-9, "79 C6 02 4F DA .. .. ED 78 AD E6 80 C2 @-9"),
     {L, 7, true}, C, 17, {}, Counting::UP, 2},
    // 39: INC B; RET Z; EXX; IN A,(C); EXX; RRA; RRA; XOR C; AND $20; JR Z,loop
    {fasttape_code(-5, "04 C8 D9 ED 78 D9 1F 1F A9 E6 20 28 F3"),
     {C2, 5}, B2, 17, {.bits = L2, .byte_loops = z80_tape_kinds({5}), .cost = 16}},
    // 40: IN A,(C); AND $80; CP D; JP NZ,edge; DEC E; JP NZ,loop
    {fasttape_code(-2, "ED 78 E6 80 BA C2 @10 1D C2 @-2"),
     {D, 7}, E, 14, {}, Counting::DOWN},
    // 41: INC B; RET Z; EXX; IN A,(C); EXX; AND $80; CP C; JR Z,loop
    {fasttape_code(-5, "04 C8 D9 ED 78 D9 E6 80 B9 28 F5"),
     {C2, 7}, B2, 15, feed(L2, {5, 13})},
    // 42 and 43: INC C; PUSH BC; LD BC,$F5nn; IN A,(C); RL A; POP BC; JR NC,loop or JR C,loop
    {fasttape_code(-7, "0C C5 01 .. F5 ED 78 CB 17 C1 30 F4"),
     LOW, {}, 20, {}, Counting::STACKED},
    {fasttape_code(-7, "0C C5 01 .. F5 ED 78 CB 17 C1 38 F4"),
     HIGH, {}, 20, {}, Counting::STACKED},
    // 44: INC B; RET Z; NOP; EXX; LD B,$F5; IN A,(C); EXX; RRA; XOR C; AND $40; JR Z,loop
    {fasttape_code(-8, "04 C8 00 D9 06 F5 ED 78 D9 1F A9 E6 40 28 F1"),
     {C2, 6}, B2, 19, feed(L2, {1})},
}};

constexpr std::array<fasttape_pattern, TAPE_BYTE_LOOPS> z80_tape_fastfeed{
    // 0, the firmware's: LD HL,(nn); call; CALL C,nn; JR NC,out; LD A,H; SUB C; SBC A,A; RL D; CALL crc;
    // DEC E; JR NZ,loop
    fasttape_code(-9, "2A .. .. .. .. .. DC .. .. 30 0D 7C 91 9F CB 12 CD .. .. 1D 20 EA"),
    // 1: RET NC; LD A,n; CP B; RL L; LD B,n; JR NC,call
    fasttape_code(0, "D0 3E .. B8 CB 15 06 .. 30 F3"),
    // 2: LD A,n; CP B; RL L; LD B,n; JP NC,call
    fasttape_code(0, "3E .. B8 CB 15 06 .. D2 @-3"),
    // 3: LD B,n; call; JP NC,out; LD A,n; CP B; RL L; LD A,0; NOP; LD A,n; JP NC,loop
    fasttape_code(-5, "06 .. .. .. .. D2 .. .. 3E .. B8 CB 15 3E 00 00 3E .. D2 @-5"),
    // 4: LD A,n; CALL nn; ...; LD A,n; ...; LD A,E; CP n; CCF; RL L; JR NC,loop
    fasttape_code(-26, "3E .. CD .. .. .. .. .. .. .. .. .. .. .. .. .. "
                       "3E .. .. .. .. .. .. .. .. .. .. .. .. 7B FE .. 3F CB 15 30 DB"),
    // 5: RET NC; LD A,n; CP B; RL L; LD B,n; JP NC,nn
    fasttape_code(0, "D0 3E .. B8 CB 15 06 .. D2"),
    // 6: PUSH BC; CALL nn; call; LD A,L; CP n; CCF; RL H; XOR H; AND $1F; CALL nn; POP BC; DJNZ loop
    fasttape_code(-7, "C5 CD .. .. .. .. .. 7D FE .. 3F CB 14 AC E6 1F CD .. .. C1 10 EA"),
    // 7: LD A,n; CALL nn; RET NC; PUSH HL; LD A,n; call; POP HL; RET NC; LD A,n; CP H; RL L; LD H,n; JP NC,loop
    fasttape_code(-12, "3E .. CD .. .. D0 E5 3E .. .. .. .. E1 D0 3E .. BC CB 15 26 .. D2 @-12"),
    // 8: LD A,n; CALL nn; RET NC; NOP; NOP; LD A,n; call; RET NC; LD A,n; CP H; RL L; LD H,n; JP NC,loop
    fasttape_code(-13, "3E .. CD .. .. D0 00 00 3E .. .. .. .. D0 3E .. BC CB 15 26 .. D2 @-13"),
    // 9: LD A,n; CALL nn; RET NC; LD A,n; call; RET NC; LD A,n; CP H; RL L; LD H,n; JP NC,loop
    fasttape_code(-11, "3E .. CD .. .. D0 3E .. .. .. .. D0 3E .. BC CB 15 26 .. D2 @-11"),
    // 10: CALL nn; CALL nn; LD A,n; CP E; RL D; JR NC,loop; with both routines just behind
    fasttape_code(-6, "CD @10 CD @12 3E .. BB CB 12 30 F3"),
    // 11: the same with LD A,(nn)
    fasttape_code(-6, "CD @11 CD @13 3A .. .. BB CB 12 30 F2"),
    // 12: RET NC; LD A,n; CP H; RL L; LD H,n; JR NC,call
    fasttape_code(0, "D0 3E .. BC CB 15 26 .. 30 F3"),
    // 13: JP NC,out; LD A,n; CP B; RL L; LD B,n; JP NC,call
    fasttape_code(0, "D2 .. .. 3E .. B8 CB 15 06 .. D2 @-3"),
    // 14: LD B,n; call; JP NC,out; LD A,n; CP B; RL L; LD A,n; JP NC,loop
    fasttape_code(-5, "06 .. .. .. .. D2 .. .. 3E .. B8 CB 15 3E .. D2 @-5"),
    // 15: the firmware's without its CRC
    fasttape_code(-9, "2A .. .. .. .. .. DC .. .. 30 0A 7C 91 9F CB 12 1D 20 ED"),
    // 16: LD A,n; call; JR NC,out; LD A,n; CP D; RL E; LD D,n; JR NC,loop
    fasttape_code(-5, "3E .. .. .. .. 30 .. 3E .. BA CB 13 16 .. 30 F0"),
    // 17: LD A,n; call; JR NC,out; LD A,n; CP H; RL L; LD H,n; JR NC,loop
    fasttape_code(-5, "3E .. .. .. .. 30 .. 3E .. BC CB 15 26 .. 30 F0"),
    // 18: JR NC,out; SUB B; RL L; JR NC,loop
    fasttape_code(0, "30 .. 90 CB 15 30 F1"),
    // 19: RET NC; SUB B; RL L; JR NC,loop
    fasttape_code(0, "D0 90 CB 15 30 F2"),
    // 20: CP n; CCF; RL E; JP NC,call
    fasttape_code(0, "FE .. 3F CB 13 D2 @-3"),
    // 21: JR NC,out; LD A,n; CP B; RL L; LD B,n; JR NC,call
    fasttape_code(0, "30 .. 3E .. B8 CB 15 06 .. 30 F2"),
    // 22: LD A,n; call; RET NC; LD A,n; CP D; RL E; LD D,n; JR NC,loop
    fasttape_code(-5, "3E .. .. .. .. D0 3E .. BA CB 13 16 .. 30 F1"),
    // 23: LD C,1; JR on
    fasttape_code(0, "0E 01 18"),
};
// clang-format on

constexpr std::array<fasttape_pattern, TAPE_LOADER_KINDS> z80_tape_fastload = z80_tape_codes(TAPE_LOADERS);
