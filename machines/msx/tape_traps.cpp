// The code of each known loader, and the feeding or skipping that the trap does for it.
#include "machines/msx/tape_traps.h"

#include "cpu/z80/z80_machine.h"
#include "devices/tape/player.h"
#include "devices/tape/tape.h"
#include "machines/common/loader_registers.h"

namespace {

// ---- The loops that make bytes, examined at the address to which the edge routine will return

enum ByteLoop { FIRMWARE, LIKE_FIRMWARE, COUNTS_IN_B, WITH_STRIPES, COUNTS_IN_H, NO_BYTE_LOOP };

// clang-format off
constexpr std::array<fasttape_pattern, NO_BYTE_LOOP> z80_tape_fastfeed{
    // CP 4; CCF; RET C; CP 2; CCF; RR D; LD A,C; RRCA; CALL NC,nn; CALL nn; DEC L; JP NZ,loop
    fasttape_code(0, "FE 04 3F D8 FE 02 3F CB 1A 79 0F D4 .. .. CD .. .. 2D C2 @-3"),
    // CP 4; JP NC,nn; and on as above
    fasttape_code(0, "FE 04 D2 .. .. FE 02 3F CB 1A 79 0F D4 .. .. CD .. .. 2D C2 @-3"),
    // RET NC; LD A,n; CP B; RL L; LD B,n; JP NC,loop
    fasttape_code(0, "D0 3E .. B8 CB 15 06 .. D2 @-3"),
    // RET NC; LD A,n; CP B; LD A,4; JP C,on; LD A,1; on: LD (nn),A; RL L; LD B,n; JP NC,loop
    fasttape_code(0, "D0 3E .. B8 3E 04 DA @+11 3E 01 32 .. .. CB 15 06 .. D2 @-3"),
    // RET NC; LD A,n; CP H; RL L; LD H,n; JP NC,loop
    fasttape_code(0, "D0 3E .. BC CB 15 26 .. D2 @-3"),
};
// clang-format on

// ---- The loops that wait for an edge, examined just past the port read

struct TapeLoader {
    fasttape_pattern code;
    LoaderLevel level;
    LoaderRegister counter;
    int cost;                          // T-states of one pass
    ByteLoop byte_loop = NO_BYTE_LOOP; // the one that may be fed when it has called this loop
};

constexpr int LOADER_EDGE_COUNT = 1;

// clang-format off
constexpr std::array<TapeLoader, 14> TAPE_LOADERS{{
    // 0, the firmware times a pulse: INC C; JR Z,out; IN A,($A2); XOR E; JP P,loop
    {fasttape_code(-5, "0C 28 0A DB A2 AB F2 @-5"), {E, 7}, C, 41},
    // 1, the firmware counts the edges within B passes: (the read); XOR E; JP P,same; LD A,E; CPL; LD E,A;
    // INC C; DJNZ loop; LD A,C; RET; same: NOP; NOP; NOP; NOP; DJNZ loop
    {fasttape_code(0, "AB F2 @+12 7B 2F 5F 0C 10 F4 79 C9 00 00 00 00 10 EC"), {E, 7}, B, 62},
    // 2 and 3, the firmware awaits a level: (a call that tests the stop key); RET C; IN A,($A2); RLCA;
    // JR NC,loop or JR C,loop
    {fasttape_code(-3, "D8 DB A2 07 30 F7"), LOW, {}, 126},
    {fasttape_code(-3, "D8 DB A2 07 38 F7"), HIGH, {}, 126},
    // 4: INC B; NOP; RET Z; LD A,n; (the read); CPL; XOR C; AND $80; JP Z,loop
    {fasttape_code(-7, "04 00 C8 3E .. .. .. 2F A9 E6 80 CA @-7"), {C, 7, true}, B, 62, COUNTS_IN_B},
    // 5: INC B; RET Z; LD A,n; (the read); RRA; XOR C; AND $40; JR NZ,loop
    {fasttape_code(-6, "04 C8 3E .. .. .. 1F A9 E6 40 20 F4"), {C, 6, true}, B, 62, COUNTS_IN_B},
    // 6: INC B; RET Z; NOP; NOP; IN A,($A2); RRA; XOR C; AND $40; JR Z,loop
    {fasttape_code(-6, "04 C8 00 00 DB A2 1F A9 E6 40 28 F4"), {C, 6}, B, 62, COUNTS_IN_B},
    // 7: INC B; RET Z; LD A,n; (the read); RRA; XOR C; AND $40; JR Z,loop
    {fasttape_code(-6, "04 C8 3E .. .. .. 1F A9 E6 40 28 F4"), {C, 6}, B, 62, COUNTS_IN_B},
    // 8: INC B; RET Z; LD A,n; (the read); RRA; XOR C; RET C; AND $40; JR Z,loop
    {fasttape_code(-6, "04 C8 3E .. .. .. 1F A9 D8 E6 40 28 F3"), {C, 6}, B, 68, COUNTS_IN_B},
    // 9: INC B; RET Z; IN A,($A2); RRA; RRA; XOR C; AND $20; JR Z,loop
    {fasttape_code(-4, "04 C8 DB A2 1F 1F A9 E6 20 28 F5"), {C, 5}, B, 59, COUNTS_IN_B},
    // 10: INC B; RET Z; LD A,n; (the read); CPL; XOR C; AND $80; JP Z,loop
    {fasttape_code(-6, "04 C8 3E .. .. .. 2F A9 E6 80 CA @-6"), {C, 7, true}, B, 60, WITH_STRIPES},
    // 11: INC B; RET Z; LD A,n; (the read); CP A; RET NZ; XOR C; AND $80; JR Z,loop
    {fasttape_code(-6, "04 C8 3E .. .. .. BF C0 A9 E6 80 28 F3"), {C, 7}, B, 68, COUNTS_IN_B},
    // 12: INC B; RET Z; LD A,n; (the read); RRA; RET NC; XOR C; AND $40; JR Z,loop
    {fasttape_code(-6, "04 C8 3E .. .. .. 1F D0 A9 E6 40 28 F3"), {C, 6}, B, 68, COUNTS_IN_B},
    // 13: INC H; RET Z; IN A,($A2); XOR C; JP P,loop
    {fasttape_code(-4, "24 C8 DB A2 A9 F2 @-4"), {C, 7}, H, 39, COUNTS_IN_H},
}};
// clang-format on

constexpr auto z80_tape_fastload = z80_tape_codes(TAPE_LOADERS);

// ---- Kansas City bytes, as the firmware reads them: L counts the bits, D gathers them, C counts edges

bool at_first_kansas_bit() {
    return L.value() == BYTE_BITS && tape_kansas && !tape_heads && tape_time == TAPE_KANSAS_FIRST_BIT &&
           z80_tape_testfeed(z80_tape_fastfeed, z80_tape_spystack(0)) <= LIKE_FIRMWARE;
}

// The first bit's pulses come to stand for the last's. The loop then sees one more edge in its last pass,
// and takes two edges for a 1.
void feed_kansas_byte(int level, int cost) {
    B.value() = L.value() = 1;
    tape_skipping = 1;
    tape_time = TAPE_KANSAS_LAST_BIT;
    fasttape_skip(level, cost);
    D.value() = u8(tape_byte << 1);
    C.value() = u8(tape_byte >> TOP_BIT_SHIFT);
}

// ---- Bytes of two pulses a bit, which the games' own loaders shift into L behind a marker

bool at_first_bit(const TapeLoader& loader) {
    return loader.byte_loop != NO_BYTE_LOOP && L.value() == FIRST_BIT_LEFT &&
           z80_tape_feedkind(z80_tape_fastfeed) == loader.byte_loop;
}

} // namespace

void z80_tape_trap() {
    const int kind = z80_tape_testload(z80_tape_fastload);
    if (kind == std::ssize(TAPE_LOADERS)) return;

    const TapeLoader& loader = TAPE_LOADERS[kind];
    const int level = loader.level.value();
    u8 passes = 0; // so that a loop without a counter still gets to test the stop key
    u8& counter = loader.counter.pair ? loader.counter.value() : passes;
    if (kind == LOADER_EDGE_COUNT && at_first_kansas_bit())
        feed_kansas_byte(level, loader.cost);
    else if (kind == LOADER_EDGE_COUNT)
        fasttape_sub8(level, loader.cost, counter, 1);
    else if (at_first_bit(loader))
        z80_tape_feed(level, loader.cost, L.value(), counter);
    else
        fasttape_add8(level, loader.cost, counter, 1);
}
