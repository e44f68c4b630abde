/*
 * Checks the Spectrum build of the Z80 core: contention on each cycle, port and attribute timing,
 * and the traps for TR-DOS, the Dandanator and the printer. end_of_cycles recomputes an
 * instruction's duration from the text in costs.cpp, so the core is compared with a separate
 * model. The other tests compare notes of device calls and syncs, or read the globals that the
 * core leaves behind. The contention tables, ula_clash_z and the dandanator_ variables are shared
 * state, and several tests carry them from one run to the next.
 */
#include <random>
#include <sstream>

#include "cpu/z80/machine_zx.h"
#include "devices/dandanator/protocol.h"
#include "devices/printer/printer.h"
#include "tests/cpu/z80/costs.h"
#include "tests/cpu/z80/flat_machine.h"
#include "tests/support/files.h"

namespace {

using Spectrum = Z80Test;

// The moment at which the cycles end, when they begin at `clock`.
u32 end_of_cycles(u32 clock, const std::string& cycles, const Addresses& addresses) {
    // The wait is looked up at the moment when the cycle begins, so a wait in one cycle shifts the
    // lookup of those that follow.
    const auto charge = [&](const u8* waits, int t_states) { clock += waits[clock & 0xFFFF] + t_states; };
    std::istringstream list(cycles);
    // An item is an address name and a length: "hl:3" is one cycle of 3 T-states, "ir:1x7" is
    // seven of 1 with a lookup for each.
    for (std::string name, length; std::getline(list >> std::ws, name, ':') && list >> length;) {
        const u16 address = addresses.at(name);
        if (name == "io" && length == "4") {
            // An even port waits once by its page and once by the fifth table: 1 + 3 T-states. An
            // odd port waits by its page before each of four single T-states.
            charge(ula_clash_iorq[address >> 14], 1);
            if (address % 2 == 0) charge(ula_clash_iorq[4], 3);
            for (int i = 0; i < 3 && address % 2; ++i) charge(ula_clash_iorq[address >> 14], 1);
            continue;
        }
        // The +3 adds no waits to single T-states, except to those marked "1!".
        const bool flat = type_id == TYPE_PLUS3 && length[0] == '1' && length != "1!";
        for (int count = length.size() == 3 ? length[2] - '0' : 1; count > 0; --count)
            charge(flat ? ULA_CLASH_NONE : ula_clash_mreq[address >> 14], length[0] - '0');
    }
    return clock;
}

void request_interrupt(u8 mode) {
    z80_imd = mode;
    z80_irq = 1;
    // Set directly, this has the next run take the interrupt whatever the flip-flops say.
    z80_int = Z80_INT_MASKABLE;
}

// Runs code at PC to its end, and returns the calls before the last z80_sync.
std::string run_through(const std::string& code) {
    place(z80_pc, code);
    debug_point.fill(0);
    // The breakpoint goes just past the code. Two hex digits and a space make three characters a
    // byte, with no space after the last: "DB FE" has 5, and (5 + 1) / 3 = 2. Points from earlier
    // calls are cleared first, since they could stop the run too soon.
    debug_point[z80_pc + (code.size() + 1) / 3] = DEBUG_POINT_BREAK;
    const std::string calls = run(100'000);
    return calls.substr(0, calls.rfind("sync"));
}

} // namespace

TEST_F(Spectrum, EveryCycleIsContendedByItsOwnAddressAndMoment) {
    std::minstd_rand random_numbers;
    Bytes waits(ULA_CLASH_SIZE + 100);
    for (u8& wait : waits) wait = random_numbers() % 7;
    // The tables are the same noise read from different offsets, so a lookup in the wrong table or
    // at the wrong moment gives a different wait. The extra 100 bytes leave room for these
    // offsets.
    ula_clash_mreq = {&waits[0], &waits[11], ULA_CLASH_NONE, &waits[23], nullptr};
    ula_clash_iorq = {ULA_CLASH_NONE, &waits[37], &waits[53], &waits[71], &waits[97]};
    ula_fix_out = 2;
    for (const u8 model : {TYPE_PLUS2, TYPE_PLUS3}) {
        type_id = model;
        // Each instruction starts where the last one ended, which carries the comparison through
        // many different moments of the tables.
        u32 start = ula_clash_z;
        step_every_opcode([&](const Cost& cost, const Addresses& addresses) {
            EXPECT_EQ(ula_clash_z, end_of_cycles(start, cost.cycles, addresses)) << cost.cycles;
            EXPECT_EQ(synced_time, static_cast<int>(ula_clash_z - start));
            start = ula_clash_z;
        });
    }
}

TEST_F(Spectrum, SliceKeepsItsLengthWhenTheRasterResetsTheClock) {
    ula_clash_z = 69880;
    while_sync = [] { ula_clash_z %= 69884; };
    place(0x8000, "DB FE");
    // The first sync brings the clock to 69888, which wraps to 4, and 11 more make 15. The slice
    // must still last 8 + 11 = 19 T-states, so its end cannot be a fixed clock value.
    EXPECT_EQ(run(19), "sync 8, in 12FE, sync 11");
    EXPECT_EQ(ula_clash_z, 15u);
}

TEST_F(Spectrum, PortsAreReachedEarlyByTheModelsOffset) {
    ula_fix_out = 2;
    Z80_0XED71 = 0xFF;
    expect_calls({
        {"D3 FE", "sync 6 with sound, out 12FE=12, sync 5"},
        {"D3 FD", "sync 6 with sound, out 12FD=12, sync 5"},
        {"D3 FC", "sync 6, out 12FC=12, sync 5"},
        {"DB FE", "sync 6, in 12FE, sync 5"},
        {"ED 71", "sync 7 with sound, out 0203=FF, sync 5"},
        {"ED A2", "sync 8, in 0203, sync 8"},
        {"ED B3", "sync 11 with sound, out 0103=00, sync 10"},
        {"ED 5F", "sync 9, sync 0"},
    });
}

TEST_F(Spectrum, OnlyWordStoresAndPushesIntoTheAttributesSynchronise) {
    // With 22 00 59 both bytes fall among the attributes and are timed separately. With 22 FF 5A
    // the high byte goes to 5B00, just outside, and with ED 43 FF 57 the low byte stays outside at
    // 57FF. Single stores, EX (SP),HL and CALL run through to one sync.
    expect_calls(
        {
            {"C5", "sync 8, sync 3"},
            {"DD E5", "sync 12, sync 3"},
            {"22 00 59", "sync 13, sync 3, sync 0"},
            {"22 FF 5A", "sync 13, sync 3"},
            {"ED 43 FF 57", "sync 20, sync 0"},
            {"32 00 59", "sync 13"},
            {"E3", "sync 19"},
            {"CD 00 90", "sync 17"},
        },
        [] { z80_sp = 0x5A00; });
    // Looking at memory within each sync proves the order: the byte is still 00 in the first and
    // has become 77 by the second.
    while_sync = [] { note_call("%02X", ram[0x5AFF]); };
    z80_hl = 0x7777;
    EXPECT_EQ(step("22 FF 5A"), "sync 13, 00, sync 3, 77");
}

TEST_F(Spectrum, HaltFetchesTheNextByteAndInterruptsAreContendedLikeAnyCycle) {
    std::fill_n(ULA_CLASH_WAITS, ULA_CLASH_SIZE, 1);
    ula_clash_mreq[2] = ULA_CLASH_WAITS;
    z80_pc = 0x7FFF;
    z80_iff = Z80_IFF_ENABLED;
    EXPECT_EQ(step("76"), "sync 4");
    debug_point[0x7FFF] = DEBUG_POINT_TRAP;
    // The halted processor fetches from 8000, in the contended page, at 4 + 1 T-states. Three such
    // fetches make 15 and step over the budget of 11. The trap at 7FFF would be met if it fetched
    // the HALT again.
    EXPECT_EQ(run(11), "sync 15");
    EXPECT_EQ(z80_wz, 0x8000);
    EXPECT_EQ(z80_ir, 4);

    request_interrupt(1);
    EXPECT_EQ(run(), "sync 15");
    request_interrupt(2);
    z80_ir = 0xBF00;
    // Mode 2 takes 19 T-states and three waits: two for the pushes and one for the vector byte at
    // BFFF. The other vector byte, at C000, has none. Mode 1 above is 13 and the two pushes.
    EXPECT_EQ(run(), "sync 22");
}

TEST_F(Spectrum, NecSettingTakesScfFlagsFromAAlone) {
    z80_af = 0x0028;
    z80_xcf_bit = true;
    step("37");
    // Bits 3 and 5 were set in F and clear in A. Both are gone, so the old flags had no part in
    // them.
    EXPECT_EQ(z80_f(), Z80_FLAG_C);
}

TEST_F(Spectrum, FloatingBusKeepsDirectLoadsFromTheScreenPage) {
    place(0x7FFF, "55");
    // The later loads, from 8000 and 3FFF, lie on either side of the screen page and must not
    // replace the 55.
    run_through("3A FF 7F 3A 00 80 3A FF 3F");
    EXPECT_EQ(ula_bus3, 0x55);
}

TEST_F(Spectrum, TrDosFollowsAbsoluteTransfersOnly) {
    for (const bool mapped : {false, true}) {
        trdos_mapped = mapped;
        for (const u16 target : {0x3CFF, 0x3D2F, 0x3E00, 0x4000}) {
            const bool pages = target == (mapped ? 0x4000 : 0x3D2F);
            const auto expect_paging = [&](const char* code, bool expected) {
                prepare_processor();
                // From here every route arrives at the target: a relative jump over one byte, a
                // condition that fails, or LD BC falling through its three bytes. A difference in
                // paging can then come only from the kind of instruction.
                z80_pc = target - 3;
                z80_hl = z80_ix = z80_bc = target;
                // The target is laid out as the operand, as the return address on the stack and as
                // the mode 2 vector at 00FF.
                for (const u16 at : {target - 2, +z80_sp, 0x00FF}) {
                    ram[at] = target;
                    ram[at + 1] = target >> 8;
                }
                if (!*code) request_interrupt(2);
                const bool paged = step(code).starts_with(mapped ? "trdos out" : "trdos in");
                EXPECT_EQ(paged, expected) << code << " to " << target;
            };
            for (const char* code :
                 {"C3", "C2", "CD", "D4", "C9", "C0", "F0", "DD D0", "E9", "DD E9", "ED 4D"})
                expect_paging(code, pages);
            for (const char* code : {"18 01", "10 01", "CA", "DC", "01"}) expect_paging(code, false);
            // An interrupt can page TR-DOS out but not in.
            expect_paging("", pages && mapped);
        }
    }
}

TEST_F(Spectrum, DandanatorCountsGroupsOfPulses) {
    const std::string delay = " 06 03 10 FE";
    z80_hl = 1;
    // Three of the six stores count as pulses, and the pause that follows closes the group and
    // carries out command 3.
    EXPECT_EQ(run_through("77 32 03 00 32 04 00 70 02 77" + delay), "card 3 0 0 0, ");
    run_through("FB");
    EXPECT_EQ(dandanator_cfg[0] | dandanator_temp, 0);

    // A long command waits for its data, and for the store that confirms it.
    EXPECT_EQ(run_through("0E 28 77 0D 20 FC" + delay + " 77 77" + delay + " 77" + delay), "");
    EXPECT_EQ(run_through("32 00 00"), "card 40 2 1 1, ");

    // A loop in the ROM area closes the group but leaves the command waiting.
    run_through("FB");
    z80_pc = 0x1000;
    EXPECT_EQ(run_through("77" + delay), "");
    z80_pc = 0x8000;
    EXPECT_EQ(run_through(delay.substr(1)), "card 1 0 0 0, ");
}

TEST_F(Spectrum, DandanatorPulsesNeverReachBeyondTheCommand) {
    z80_hl = 0;
    z80_pc = 0x1000;
    // 64 single pulses, each closed by a short pause. Four bytes take a count and the position
    // stops at 8, so the surplus groups leave the rest of dandanator_cfg at 0.
    run_through("0E 40 77 06 01 10 FE 0D 20 F8");
    EXPECT_EQ(dandanator_cfg, (std::array<u8, 8>{1, 1, 1, 1}));
    EXPECT_EQ(dandanator_temp, 8);
    EXPECT_EQ(run_through("32 00 00"), "card 1 1 1 1, ");
}

TEST_F(Spectrum, DandanatorFlashesAndSwitchesAtPlainReturns) {
    mmu_ram[0] = {mmu_rom_stores.data(), 0};
    z80_de = 0x2000;
    run_through("3E AA 32 55 15 12 13 12 3E A0 32 55 15");
    dandanator_cfg[DANDANATOR_CONFIG] = 5;
    expect_calls(
        {{"C0", "sync 11"}, {"C9", "flash 2000, sync 10"}, {"C9", "map, sync 10"}, {"C9", "sync 10"}});
    EXPECT_EQ(dandanator_cfg[DANDANATOR_SLOT], 4);

    mmu_rom_stores[0x1555] = 0xAA;
    z80_hl = 2;
    step("77");
    EXPECT_EQ(dandanator_base, 2);
    EXPECT_EQ(dandanator_temp, 0);
}

TEST_F(Spectrum, PrinterTakesThe48KRomsCharacters) {
    type_id = TYPE_48K;
    const auto printing = [] { z80_iy = 0x5C3A, ram[0x5C3B] = 0x02; };
    expect_calls({{"D7", "sync 11"}}, printing);
    const TempFolder folder;
    printer = FileWriter(folder.path("printout").c_str());
    expect_calls({{"D7", "sync 11"}}, [] { z80_iy = 0x5C3A; });
    expect_calls({{"D7", "sync 11"}}, [] { ram[0x5C3B] = 0x02; });
    // With every condition met, the character in A is printed and the RST costs just its fetch. No
    // call is made, so PC is at the next instruction and SP has not moved.
    expect_calls({{"DF", "sync 11"}, {"D7", "print 12, sync 4"}}, printing);
    EXPECT_EQ(z80_pc, 0x8001);
    EXPECT_EQ(z80_sp, 0xC000);
    type_id = TYPE_128K;
    expect_calls({{"D7", "sync 11"}}, printing);
}
