// The code of each known loader, with the registers that it uses and the time that it takes.
#include "machines/zx/tape_patterns.h"

#include "machines/common/loader_registers.h"

namespace {

constexpr LoaderFeed feed(LoaderRegister bits, std::initializer_list<int> byte_loops,
                          FeedStyle style = FeedStyle::LEFT) {
    return {style, bits, z80_tape_kinds(byte_loops)};
}

constexpr LoaderFeed FEED_RIGHT = feed(L, {15}, FeedStyle::RIGHT);

} // namespace

// clang-format off
constexpr std::array<TapeLoader, TAPE_LOADER_KINDS> TAPE_LOADERS{{
    // 0, the firmware's: INC B; RET Z; LD A,n; IN A,($FE); RRA; RET NC; XOR C; AND $20; JR Z,loop
    {fasttape_code(-6, "04 C8 3E .. DB FE 1F D0 A9 E6 20 28 F3"),
     {C, 5}, B, +1, 59, {feed(L, {0, 3, 11}), FEED_RIGHT}},
    // 1, the firmware's entry, up to the delay that it sits out at the start of a pilot tone
    {.code = fasttape_code(-2, "DB FE 1F E6 20 F6 02 4F BF C0 CD .. .. .. .. .. .. .. 10 FE 2B .. .. 20 F9"),
     .run_on = TAPE_RUN_GAP},
    // 2: INC B; RET Z; LD A,n; IN A,($FE); RRA; NOP; XOR C; AND $20; JR Z,loop
    {fasttape_code(-6, "04 C8 3E .. DB FE 1F 00 A9 E6 20 28 F3"),
     {C, 5}, B, +1, 58, {feed(L, {0, 1})}},
    // 3: INC B; RET Z; LD A,n; IN A,($FE); XOR C; AND $40; RET C; NOP; JR Z,loop
    {fasttape_code(-6, "04 C8 3E .. DB FE A9 E6 40 D8 00 28 F3"),
     {C, 6}, B, +1, 59, {feed(L, {10})}},
    // 4: INC E; RET Z; IN A,($FE); AND $40; CP D; JP Z,loop
    {fasttape_code(-4, "1C C8 DB FE E6 40 BA CA @-4"),
     {D, 6}, E, +1, 41, {feed(L, {4})}},
    // 5: INC B; RET Z; LD A,n; IN A,($FE); RRA; XOR C; RET C; AND $20; JR Z,loop
    {fasttape_code(-6, "04 C8 3E .. DB FE 1F A9 D8 E6 20 28 F3"),
     {C, 5}, B, +1, 59, {feed(L, {0, 3, 11}), FEED_RIGHT}},
    // 6: INC B; RET Z; LD A,n; IN A,($FE); RRA; XOR C; AND $20; JR Z,loop
    {fasttape_code(-6, "04 C8 3E .. DB FE 1F A9 E6 20 28 F4"),
     {C, 5}, B, +1, 54, {feed(L, {0, 3, 5, 6, 14}), FEED_RIGHT}},
    // 7: INC B; JR NZ,read; ...; read: IN A,($FE); RRA; RET Z; XOR C; AND $20; JR Z,loop
    {fasttape_code(-8, "04 20 03 .. .. .. DB FE 1F C8 A9 E6 20 28 F1"),
     {C, 5}, B, +1, 59, {feed(L, {0, 2, 7})}},
    // 8: INC B; RET Z; LD A,n; IN A,($FE); RRA; RET Z; XOR C; AND $20; JR Z,loop
    {fasttape_code(-6, "04 C8 3E .. DB FE 1F C8 A9 E6 20 28 F3"),
     {C, 5}, B, +1, 59, {feed(L, {0, 2, 7})}},
    // 9: INC B; RET Z; LD A,n; IN A,($FE); XOR C; AND $40; JR Z,loop
    {fasttape_code(-6, "04 C8 3E .. DB FE A9 E6 40 28 F5"),
     {C, 6}, B, +1, 50, {feed(L, {8, 9}), feed(E, {18})}},
    // 10: LD B,$FF; LD A,n; IN A,($FE); AND $40; XOR C; JR Z,on
    {.code = fasttape_code(-6, "06 FF 3E .. DB FE E6 40 A9 28 09"), .run_on = TAPE_RUN_DELAY},
    // 11: IN A,($FE); RRA; AND $20; LD C,A
    {.code = fasttape_code(-2, "DB FE 1F E6 20 4F"), .run_on = TAPE_RUN_DELAY},
    // 12: LD C,A; LD A,n; IN A,($FE); AND $40; XOR C; JR Z,on; LD HL,(nn)
    {.code = fasttape_code(-5, "4F 3E .. DB FE E6 40 A9 28 0E 2A"), .run_on = TAPE_RUN_DELAY},
    // 13: INC B; JR NZ,read; RET; read: IN A,($FE); RRA; RET Z; XOR C; AND $20; JR Z,loop
    {fasttape_code(-6, "04 20 01 C9 DB FE 1F C8 A9 E6 20 28 F3"),
     {C, 5}, B, +1, 59, {feed(L, {0, 2, 7})}},
    // 14: IN A,($FE); INC D; RET Z; AND $40; XOR C; JR Z,loop
    {fasttape_code(-2, "DB FE 14 C8 E6 40 A9 28 F7"),
     {C, 6}, D, +1, 43},
    // 15: INC B; RET Z; IN A,($FE); XOR C; AND $40; JR Z,loop
    {fasttape_code(-4, "04 C8 DB FE A9 E6 40 28 F7"),
     {C, 6}, B, +1, 43, {feed(L, {3})}},
    // 16: INC L; IN A,($FE); AND H; JP Z,loop
    {fasttape_code(-3, "2C DB FE A4 CA @-3"),
     LOW, L, +1, 29},
    // 17: INC L; IN A,($FE); AND H; JP NZ,loop
    {fasttape_code(-3, "2C DB FE A4 C2 @-3"),
     HIGH, L, +1, 29, {feed(C, {12})}},
    // 18: LD A,n; IN A,($FE); XOR C; AND $40; JR NZ,edge; DEC B; JR NZ,loop
    {fasttape_code(-4, ".. .. .. .. A9 E6 40 20 04 05 20 F4"),
     {C, 6}, B, -1, 52, {feed(L2, {13}, FeedStyle::COUNTS_DOWN)}},
    // 19: LD A,B; ADD A,2; LD B,A; JR C,out; IN A,(C); XOR L; AND $40; JR NZ,loop
    {.code = fasttape_code(-8, "78 C6 02 47 38 .. .. .. AD E6 40 20 F3"),
     .level = {L, 6, true}, .counter = B, .increment = +2, .cost = 57, .fetches = 9},
    // 20: INC D; RET Z; LD A,n; IN A,($FE); RRA; RET NC; XOR E; AND $20; JR Z,loop
    {.code = fasttape_code(-6, "14 C8 3E .. DB FE 1F D0 AB E6 20 28 F3"),
     .level = {E, 5}, .counter = D, .increment = +1, .cost = 59, .run_on = TAPE_RUN_DELAY},
    // 21: INC B; RET Z; IN A,($FE); XOR C; AND D; JP Z,loop
    {fasttape_code(-4, "04 C8 DB FE A9 A2 CA @-4"),
     {C, 6}, B, +1, 38},
    // 22 and 23: INC B; RET Z; IN A,($FE); ADD A,A; JP P,loop or JP M,loop
    {fasttape_code(-4, "04 C8 DB FE 87 F2 @-4")},
    {fasttape_code(-4, "04 C8 DB FE 87 FA @-4")},
    // 24: INC H; RET Z; IN A,(C); XOR B; AND $40; JP Z,loop
    {fasttape_code(-4, "24 C8 ED 78 A8 E6 40 CA @-4"),
     {B, 6}, H, +1, 42, {feed(B, {16}, FeedStyle::CARRY_IS_MARK)}},
    // 25: INC B; RET Z; LD A,(HL); LD A,n; IN A,($FE); RRA; XOR C; AND $20; JR Z,loop
    {.code = fasttape_code(-7, "04 C8 7E 3E .. DB FE 1F A9 E6 20 28 F3"),
     .level = {C, 5}, .counter = B, .increment = +1, .cost = 61, .run_on = TAPE_RUN_DELAY},
    // 26: INC B; RET Z; LD A,n; IN A,($FE); XOR C; RET C; AND $40; JR Z,loop
    {fasttape_code(-6, "04 C8 3E .. DB FE A9 D8 E6 40 28 F4"),
     {C, 6}, B, +1, 55},
    // 27 and 28: INC A; RET Z; IN F,(C); JP PO,loop or JP PE,loop
    {fasttape_code(-4, "3C C8 ED 70 E2 @-4")},
    {fasttape_code(-4, "3C C8 ED 70 EA @-4")},
    // 29: INC B; JR Z,out; LD A,$7F; IN A,($FE); RRA; JR NC,break; XOR C; AND $20; JR Z,loop
    {fasttape_code(-7, "04 28 1D 3E 7F DB FE 1F 30 1B A9 E6 20 28 F1"),
     {C, 5}, B, +1, 63, {FEED_RIGHT}},
    // 30: INC C; JR Z,out; IN A,($FE); AND B; JP Z,loop
    {fasttape_code(-5, "0C 28 16 DB FE A0 CA @-5"),
     LOW, C, +1, 36},
    // 31: INC C; JR Z,out; IN A,($FE); AND B; JP NZ,loop
    {fasttape_code(-5, "0C 28 0D DB FE A0 C2 @-5"),
     HIGH, C, +1, 36},
    // 32: LD A,$7F; IN A,($FE); RRA; RET NC; INC B; RET Z; XOR C; AND H; JP Z,loop
    {fasttape_code(-4, "3E 7F DB FE 1F D0 04 C8 A9 A4 CA @-4"),
     {C, 5}, B, +1, 54, {feed(L, {17}, FeedStyle::COUNTS_AFTER)}},
    // 33: INC C; JR Z,out; IN A,($FE); XOR n; AND $40; JR Z,loop
    {fasttape_code(-5, "0C 28 .. DB FE EE .. E6 40 28 F5"),
     {.bit = 6}, C, +1, 48},
    // 34: INC B; JP Z,out; LD A,n; IN A,($FE); RRA; XOR C; AND $20; JR Z,loop
    {fasttape_code(-8, "04 CA .. .. 3E .. DB FE 1F A9 E6 20 28 F2"),
     {C, 5}, B, +1, 59, {feed(L, {0})}},
    // 35: INC B; JR NZ,read; RET; ...; read: IN A,($FE); RRA; RET Z; XOR C; AND $20; JR Z,loop
    {fasttape_code(-14, "04 20 09 C9 .. .. .. .. .. .. .. .. DB FE 1F C8 A9 E6 20 28 EB"),
     {C, 5}, B, +1, 59, {feed(L, {2})}},
}};

constexpr std::array<fasttape_pattern, TAPE_BYTE_LOOPS> z80_tape_fastfeed{
    // 0, the firmware's: RET NC; LD A,n; CP B; RL L; LD B,n; JP NC,call
    fasttape_code(0, "D0 3E .. B8 CB 15 06 .. D2 @-3"),
    // 1: JR NC,out; LD A,n; CP B; RL L; LD B,n; JP NC,call
    fasttape_code(0, "30 11 3E .. B8 CB 15 06 .. D2 @-3"),
    // 2: LD B,n; call; RET NC; LD A,n; CP B; RL L; LD A,n; JP NC,loop
    fasttape_code(-5, "06 .. .. .. .. D0 3E .. B8 CB 15 3E .. D2 @-5"),
    // 3: RET NC; LD A,n; CP B; RL L; LD B,n; JR NC,call
    fasttape_code(0, "D0 3E .. B8 CB 15 06 .. 30 F3"),
    // 4: LD A,n; CALL nn; ...; LD A,n; ...; LD A,E; CP n; CCF; RL L; JR NC,loop
    fasttape_code(-26, "3E .. CD .. .. .. .. .. .. .. .. .. .. .. .. .. "
                       "3E .. .. .. .. .. .. .. .. .. .. .. .. 7B FE .. 3F CB 15 30 DB"),
    // 5: LD A,n; call; RET NC; ...; LD A,n; call; RET NC; LD A,n; LD A,n; CP B; RL L; LD B,n; JP NC,loop
    fasttape_code(-13, "3E .. .. .. .. D0 .. .. 3E .. .. .. .. D0 3E .. 3E .. B8 CB 15 06 .. D2 @-13"),
    // 6: LD A,n; call; RET NC; CALL nn; RET NC; LD A,n; LD A,n; CP B; RL L; LD B,n; JP NC,loop
    fasttape_code(-9, "3E .. .. .. .. D0 CD .. .. D0 3E .. 3E .. B8 CB 15 06 .. D2 @-9"),
    // 7: LD B,n; call; JP NC,out; LD A,n; CP B; RL L; LD A,n; JP NC,loop
    fasttape_code(-5, "06 .. .. .. .. D2 .. .. 3E .. B8 CB 15 3E .. D2 @-5"),
    // 8: JR NC,out; SUB B; RL L; JR NC,loop
    fasttape_code(0, "30 .. 90 CB 15 30 F1"),
    // 9: RET NC; SUB B; RL L; JR NC,loop
    fasttape_code(0, "D0 90 CB 15 30 F2"),
    // 10: JR NC,out; LD A,n; CP B; RL L; LD B,n; JR NC,call
    fasttape_code(0, "30 .. 3E .. B8 CB 15 06 .. 30 F2"),
    // 11: LD A,n; CP B; RL L; LD B,n; JP NC,call
    fasttape_code(0, "3E .. B8 CB 15 06 .. D2 @-3"),
    // 12: CP n; CCF; RL C; JP NC,call
    fasttape_code(0, "FE .. 3F CB 11 D2 @-3"),
    // 13: ADD A,H; LD HL,nn; CP (HL); CCF; EXX; RL L; EXX; LD HL,nn; JR NC,loop
    fasttape_code(0, "84 21 .. .. BE 3F D9 CB 15 D9 21 .. .. 30 E9"),
    // 14: JP NC,$0000; LD A,n; CP B; RL L; LD B,n; JP NC,call
    fasttape_code(0, "D2 00 00 3E .. B8 CB 15 06 .. D2 @-3"),
    // 15: RET NC; LD A,n; CP B; RR L; LD B,n; JP NC,call
    fasttape_code(0, "D0 3E .. B8 CB 1D 06 .. D2 @-3"),
    // 16: LD B,$01; JR on
    fasttape_code(0, "06 01 18"),
    // 17: LD B,$00; CALL nn; call; JR Z,out; JR NC,break; LD A,n; CP B; RL L; JP NC,loop
    fasttape_code(-8, "06 00 CD .. .. .. .. .. 28 .. 30 .. 3E .. B8 CB 15 D2 @-8"),
    // 18: JR NC,out; LD A,n; CP B; RL E; LD B,n; JR NC,call
    fasttape_code(0, "30 .. 3E .. B8 CB 13 06 .. 30 F2"),
};
// clang-format on

constexpr std::array<fasttape_pattern, TAPE_LOADER_KINDS> z80_tape_fastload = z80_tape_codes(TAPE_LOADERS);
