/*
 * Runs the Z80 core as the CPC builds it against device functions that merely write notes, and
 * compares those notes with the expected order of events and times in microseconds. A test
 * prepares the z80_ globals, places code and runs it; port accesses, trapped stores and
 * acknowledgements then appear between the syncs that account for the time. The interrupt tests
 * also read PC, the stack and the flip-flops. Callbacks in while_hook and while_sync change this
 * shared state in the middle of a run, as a device would.
 */
#include "cpu/z80/machine_cpc.h"
#include "devices/dandanator/card.h"
#include "framework/framework.h"
#include "tests/cpu/z80/costs.h"
#include "tests/cpu/z80/flat_machine.h"

void z80_trap(u16 address, u8 value) {
    note_call("trap %04X=%02X", address, value);
}

// The request is withdrawn here; left standing, it could be taken again once interrupts are
// enabled.
void z80_irq_ack() {
    note_call("ack");
    z80_irq = 0;
}

void dandanator_reset() {
    note_call("card reset");
}

void dandanator_update() {
    note_call("card %02X %02X %02X %02X", dandanator_cfg[0], dandanator_cfg[1], dandanator_cfg[2],
              dandanator_cfg[3]);
}

using Cpc = Z80Test;

TEST_F(Cpc, EveryOpcodeCostsItsMicrosecondsWithOrWithoutTrappedStores) {
    for (const u8 trapped : {0, 1}) {
        // Trapped stores split an instruction's time over more syncs, as the tests below show, but
        // the sum must stay the same.
        mmu_bit.fill(trapped);
        step_every_opcode([](const Cost& cost, const Addresses&) {
            EXPECT_EQ(synced_time, cost.cpc);
            EXPECT_EQ(z80_ack, !cost.early_acknowledge);
        });
    }
}

TEST_F(Cpc, SynchronisationPoints) {
    // The syncs around an access add up to the instruction's cost: D3 00 gives 2 + 1 = 3, and a
    // repeating ED B2 gives 5 + 1 = 6. ED B3 shows port 0103 although BC starts as 0203, because B
    // is decremented before the output.
    expect_calls({
        {"D3 00", "sync 2 with sound, out 1200=12, sync 1"},
        {"DB 00", "sync 2, in 1200, sync 1"},
        {"ED 71", "sync 3 with sound, out 0203=00, sync 1"},
        {"ED 78", "sync 4, in 0203, sync 0"},
        {"ED A2", "sync 5, in 0203, sync 0"},
        {"ED B2", "sync 5, in 0203, sync 1"},
        {"ED B3", "sync 5, out 0103=00, sync 1"},
        {"ED 5F", "sync 3, sync 0"},
    });
    expect_calls({{"D3 00", "sync 2, out FE00=FE, sync 1"}}, [] { z80_a() = 0xFE; });
}

TEST_F(Cpc, TrappedStoresAreSeenAtTheirMoment) {
    // These two entries cover 8000 to FFFF. With HL = A000, 22 FF 7F puts its low byte at 7FFF,
    // outside them, so the high byte at 8000 is the one trap. CALL and RST push into the same area
    // as C5 does, yet are expected without a trap.
    mmu_bit[2] = mmu_bit[3] = 1;
    expect_calls({
        {"12", "sync 2, trap 9000=12, sync 0"},
        {"34", "sync 3, trap A000=01, sync 0"},
        {"32 00 90", "sync 4, trap 9000=12, sync 0"},
        {"22 FF 7F", "sync 5, trap 8000=A0, sync 0"},
        {"22 00 90", "sync 4, trap 9000=00, sync 1, trap 9001=A0, sync 0"},
        {"C5", "sync 3, trap BFFF=02, sync 1, trap BFFE=03, sync 0"},
        {"E3", "sync 5, trap C001=A0, sync 1, trap C000=00, sync 0"},
        {"DD E3", "sync 6, trap C001=B0, sync 1, trap C000=00, sync 0"},
        {"ED 6F", "sync 5, trap A000=02, sync 0"},
        {"ED A0", "sync 4, trap 9000=00, sync 1"},
        {"ED B0", "sync 4, trap 9000=00, sync 2"},
        {"ED B2", "sync 5, in 0203, sync 0, trap A000=FF, sync 1"},
        {"DD 71 01", "sync 5, trap B001=03, sync 0"},
        {"DD 36 01 55", "sync 6, trap B001=55, sync 0"},
        {"FD CB 01 C6", "sync 7, trap B101=01, sync 0"},
        {"CD 00 00", "sync 5"},
        {"FF", "sync 4"},
    });
}

TEST_F(Cpc, DeviceWaitsShortenTheSliceAndHaltEndsIt) {
    while_hook = [] { z80_loss = 3; };
    place(0x8000, "ED 78 00 00 00 76");
    // Of the budget of 10, the input takes 4, the device's wait 3 and the three NOPs the last 3.
    // The HALT is left for the next run.
    EXPECT_EQ(run(10), "sync 4, in 0203, sync 3");
    EXPECT_EQ(run(64), "sync 64");
    // Two fetches for ED 78, three for the NOPs, then one for each of the 64 microseconds spent
    // halted.
    EXPECT_EQ(z80_ir, 5 + 64);
}

TEST_F(Cpc, AcknowledgeIsShorterAfterAnInstructionWithSlack) {
    const struct {
        const char* code;
        u8 mode;
        const char* calls;
    } cases[] = {{"00", 1, "ack, sync 5"},
                 {"23", 1, "ack, sync 4"},
                 {"00", 2, "ack, sync 7"},
                 {"23", 2, "ack, sync 6"}};
    for (const auto& [code, mode, calls] : cases) {
        z80_iff = Z80_IFF_ENABLED;
        z80_imd = mode;
        step(code);
        // The request has to come after the step, so that the instruction completes first and
        // leaves its mark on the acknowledge time: 5 after a NOP, 4 after INC HL.
        z80_irq = Z80_IRQ_RASTER;
        EXPECT_EQ(run(), calls) << code;
    }
}

TEST_F(Cpc, NmiKeepsTheSecondFlipFlopForRetn) {
    z80_iff = Z80_IFF_ENABLED;
    z80_irq = Z80_IRQ_NMI | Z80_IRQ_RASTER;
    z80_int = Z80_INT_NMI;
    EXPECT_EQ(run(), "sync 5");
    EXPECT_EQ(z80_pc, 0x66);
    // The low half is cleared and the high half survives; RETN copies it back below. The raster
    // request is neither acknowledged nor lost.
    EXPECT_EQ(z80_iff, 0x0100);
    EXPECT_EQ(z80_irq, Z80_IRQ_RASTER);
    step("ED 45");
    EXPECT_EQ(z80_pc, 0x8000);
    EXPECT_EQ(z80_iff, Z80_IFF_ENABLED);
}

TEST_F(Cpc, NmiRaisedByAPortWriteIsTakenNextThoughInterruptsAreDisabled) {
    while_hook = z80_request_nmi;
    place(0x8000, "ED 79");
    // The budget covers the 4 microseconds of the output and the 5 of the NMI, so the run ends
    // before the handler's first instruction. R counts two opcode fetches and the acknowledgement.
    run(9);
    EXPECT_EQ(z80_pc, 0x66);
    EXPECT_EQ(debug_pull(z80_sp), 0x8002);
    EXPECT_EQ(z80_ir, 3);
}

// The request comes in the sync that ends the first slice.
TEST_F(Cpc, NmiRaisedDuringAHaltReturnsAfterItWhateverTheFlipFlops) {
    const struct {
        u16 iff;
        const char* code;
        int budget;
        u16 returns;
    } cases[] = {
        {Z80_IFF_ENABLED, "76", 64, 0x8001},
        {0, "76", 64, 0x8001},
        {0, "00 76", 1, 0x8001}, // the HALT has yet to run
        {Z80_IFF_ENABLED, "00 76", 1, 0x8001},
    };
    // The first run raises the NMI in its closing sync and the second takes it. Both programs
    // return to 8001, for different reasons: after a HALT at 8000 that is the next instruction,
    // while after 00 76 it is the HALT itself, which then runs on return.
    for (const auto& [iff, code, budget, returns] : cases) {
        prepare_processor();
        z80_halted = -1;
        z80_iff = iff;
        place(0x8000, code);
        while_sync = z80_request_nmi;
        run(budget);
        // Without this the second run would request another NMI.
        while_sync = nullptr;
        run();
        EXPECT_EQ(z80_pc, 0x66) << code;
        EXPECT_EQ(debug_pull(z80_sp), returns) << code << " with IFF " << iff;
        EXPECT_EQ(z80_iff, iff & 0xFF00);
    }
}

// Whichever the flip-flops, an NMI after PC has been moved off a HALT returns to the new address.
TEST_F(Cpc, NmiAfterTheDebuggerMovesPcOffAHaltReturnsThere) {
    for (const u16 iff : {u16(0), Z80_IFF_ENABLED}) {
        prepare_processor();
        z80_iff = iff;
        place(0x8000, "76");
        run(64);
        // The jump has to end the halted state too, or the return address could still be reckoned
        // from the old HALT.
        debug_jump(0x9000);
        z80_request_nmi();
        run();
        EXPECT_EQ(z80_pc, 0x66);
        EXPECT_EQ(debug_pull(z80_sp), 0x9000) << "with IFF " << iff;
    }
}

TEST_F(Cpc, NmiRaisedAsAHaltEndsInAnInterruptReturnsToItsHandler) {
    z80_iff = Z80_IFF_ENABLED;
    z80_imd = 1;
    place(0x8000, "76");
    run(64);
    z80_irq = Z80_IRQ_RASTER;
    while_sync = z80_request_nmi;
    EXPECT_EQ(run(), "ack, sync 5");
    while_sync = nullptr;
    // The NMI comes before the handler's first instruction, so 0038 lies on top of the stack and
    // the interrupted program's 8001 beneath it.
    run();
    EXPECT_EQ(debug_pull(z80_sp), 0x38);
    EXPECT_EQ(debug_pull(z80_sp + 2), 0x8001);
}

TEST_F(Cpc, PlusSuppliesAVectorForEachSource) {
    const struct {
        u8 model, mode;
        u16 pc;
        int irq;
        u16 target;
    } cases[] = {
        {TYPE_PLUS, 2, 0x2000, 0xF0, 0x56}, {TYPE_PLUS, 2, 0x4000, 0x80, 0x54},
        {TYPE_PLUS, 2, 0x2000, 0x70, 0x50}, {TYPE_PLUS, 2, 0x2000, 0x60, 0x52},
        {TYPE_PLUS, 2, 0x2000, 0x40, 0x54}, {TYPE_PLUS, 0, 0x2000, 0x80, 0x10},
        {TYPE_PLUS, 1, 0x2000, 0x80, 0x38}, {TYPE_6128, 0, 0x2000, 0x80, 0x38},
        {TYPE_6128, 2, 0x2000, 0x80, 0xFF},
    };
    plus_bank[PLUS_BANK_IVR] = 0x51;
    plus_8k_bug = 4;
    // Each of these table entries holds its own address, so in mode 2 PC ends up equal to the
    // vector that was supplied. In mode 0 the expected 10 is what bits 3 to 5 of such a vector
    // give: 54 & 38 = 10.
    for (const u16 vector : {0x50, 0x52, 0x54, 0x56, 0xFF}) debug_push(vector, vector);
    for (const auto& [model, mode, pc, irq, target] : cases) {
        type_id = model;
        z80_imd = mode;
        z80_pc = pc;
        z80_irq = irq;
        z80_int = Z80_INT_MASKABLE;
        run();
        EXPECT_EQ(z80_pc, target) << irq << " in mode " << +mode;
    }
}

TEST_F(Cpc, DandanatorTakesIndexedStoresBehindTwoPrefixes) {
    const auto command = [](const char* code) {
        place(z80_pc, code);
        // Two lone prefixes at 1 microsecond and the indexed store at 5 make 7, so one call runs
        // the whole sequence.
        return run(7);
    };
    EXPECT_EQ(command("FD FD FD 70 00"), "card 00 00 02 00, sync 7");
    EXPECT_EQ(command("FD FD FD 71 00"), "card 00 00 02 03, sync 7");
    EXPECT_EQ(command("FD FD FD 77 00"), "card 12 00 02 03, sync 7");
    EXPECT_EQ(command("FD FD FD 72 00"), "sync 7");
    EXPECT_EQ(command("00 FD FD 77 00"), "sync 7");

    // With bit 6 set in A the command is held back. RET NZ passes it by although it returns, and
    // the plain RET applies it as 85, which is C5 without bit 6.
    z80_a() = 0xC5;
    EXPECT_EQ(command("FD FD FD 77 05"), "sync 7");
    EXPECT_EQ(step("C0"), "sync 4");
    EXPECT_EQ(step("C9"), "card 12 85 02 03, sync 3");

    dandanator_cfg[5] = 0x20; // disconnected
    EXPECT_EQ(command("FD FD FD 70 00"), "sync 7");
    // While disconnected, a plain RET drops the waiting change without telling the card.
    dandanator_cfg[1] = 0x40;
    EXPECT_EQ(step("C9"), "sync 3");
    EXPECT_EQ(dandanator_cfg[1], 0);
}
