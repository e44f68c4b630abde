/*
 * Runs the Z80 core as the MSX builds it and checks its times in T-states, its sync points and its
 * use of the slow memory hooks. The hooks write notes, which expect_calls compares with the
 * expected sequence. The flags in mmu_bit decide page by page whether a data access goes to a hook
 * or straight to memory.
 */
#include "cpu/z80/machine_msx.h"
#include "tests/cpu/z80/costs.h"
#include "tests/cpu/z80/flat_machine.h"

u8 mmu_slowpeek(u16 address) {
    note_call("peek %04X", address);
    // A fixed value that memory does not hold shows where an operand came from: INC (HL) through
    // the hook stores 41.
    return 0x40;
}

void mmu_slowpoke(u16 address, u8 value) {
    note_call("poke %04X=%02X", address, value);
}

using Msx = Z80Test;

TEST_F(Msx, EveryOpcodeCostsItsTStatesAndWaits) {
    step_every_opcode([](const Cost& cost, const Addresses&) { EXPECT_EQ(synced_time, cost.msx); });
}

TEST_F(Msx, SynchronisationPoints) {
    // The parts add up to the whole cost, as in 18 + 5 = 23 for a repeating ED B2.
    expect_calls({
        {"D3 98", "sync 8, out 1298=12, sync 4"},
        {"D3 A1", "sync 8 with sound, out 12A1=12, sync 4"},
        {"D3 A4", "sync 8, out 12A4=12, sync 4"},
        {"D3 E1", "sync 8, out 12E1=12, sync 4"},
        {"DB A2", "sync 8, in 12A2, sync 4"},
        {"ED 71", "sync 10 with sound, out 0203=00, sync 4"},
        {"ED 40", "sync 14, in 0203, sync 0"},
        {"ED A2", "sync 18, in 0203, sync 0"},
        {"ED B2", "sync 18, in 0203, sync 5"},
        {"ED B3", "sync 18 with sound, out 0103=00, sync 5"},
        {"ED 57", "sync 11, sync 0"},
    });
}

// Opcodes, operands, pushes, pops, calls and returns leave no note even with both flags set on
// every page. A word read at FFFF takes its second byte from 0000.
TEST_F(Msx, OnlyDataAccessesReachThePageHooks) {
    mmu_bit.fill(MMU_SLOW_READ | MMU_SLOW_WRITE);
    expect_calls({
        {"34", "peek A000, poke A000=41, sync 12"},
        {"0A", "peek 0203, sync 8"},
        {"2A FF FF", "peek FFFF, peek 0000, sync 17"},
        {"ED 43 00 70", "poke 7000=03, poke 7001=02, sync 22"},
        {"ED A0", "peek A000, poke 9000=40, sync 18"},
        {"ED A1", "peek A000, sync 18"},
        {"ED A2", "sync 18, in 0203, poke A000=FF, sync 0"},
        {"ED A3", "peek A000, sync 18 with sound, out 0103=40, sync 0"},
        {"ED 6F", "peek A000, poke A000=02, sync 20"},
        {"FD CB FF C6", "peek B0FF, poke B0FF=41, sync 25"},
        {"C5", "sync 12"},
        {"C1", "sync 11"},
        {"E3", "sync 20"},
        {"CD 00 00", "sync 18"},
        {"C9", "sync 11"},
    });
    mmu_bit = {};
    // One flag per page shows that reads and writes are chosen separately: A000 is peeked but
    // stored directly, and B000 is read directly, as 0, and poked with 1.
    mmu_bit[0xA] = MMU_SLOW_READ;
    mmu_bit[0xB] = MMU_SLOW_WRITE;
    expect_calls({{"34", "peek A000, sync 12"}, {"DD 34 00", "poke B000=01, sync 25"}});
}

TEST_F(Msx, HaltAndInterruptTimes) {
    z80_iff = Z80_IFF_ENABLED;
    place(0x8000, "76");
    // HALT runs in steps of 5 T-states, so a budget of 28 is rounded up to six of them, which R
    // confirms.
    EXPECT_EQ(run(28), "sync 30");
    EXPECT_EQ(z80_ir, 6);
    z80_irq = 1;
    EXPECT_EQ(run(), "sync 14");
    z80_imd = 2;
    z80_int = Z80_INT_MASKABLE;
    EXPECT_EQ(run(), "sync 20");
}
