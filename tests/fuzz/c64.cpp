/*
 * Drives the C64 through its processor's loads and stores, and the disc drive through the other
 * processor's access to the VIAs. Firmware has to be in the rig's folder before the machine is
 * powered on, as it is loaded from there by path. Autorun is stepped to its end before the drive's
 * head is moved by hand.
 */
#include "cpu/m65xx/m6502.h"
#include "cpu/m65xx/m6510.h"
#include "machines/c64/autorun.h"
#include "machines/c64/c1541.h"
#include "machines/c64/cartridge.h"
#include "machines/c64/d64.h"
#include "machines/c64/disc_head.h"
#include "machines/c64/kernal.h"
#include "machines/c64/memory.h"
#include "machines/c64/sid.h"
#include "machines/c64/t64.h"
#include "machines/c64/tape.h"
#include "machines/c64/via.h"
#include "machines/common/machine.h"
#include "tests/fuzz/rig.h"
#include "tests/machines/c64/media.h"

namespace {

// Memory accesses need the flags of the address's page as well: 0xD020 takes entry 0xD0.
void store(u16 address, u8 value) {
    m6510_store(address, mmu_bit[address >> 8], value);
}

void send_disc_via(int index, u8 value) {
    m6502_send(u16(VIA_START + VIA_DISC * VIA_SPAN + index), value);
}

// Reads, and at times writes, a stretch of a few tracks.
void use_disc(Dice& dice) {
    constexpr u8 READING = 0xEE, WRITING = 0xCE;
    constexpr int TRACKS = 3, BYTES = 1000;
    send_disc_via(VIA_DIRECTION_B, DISC_LINE_STEPPER | DISC_LINE_MOTOR);
    int phase = 0;
    for (int track = 0; track < TRACKS; ++track) {
        // Zero is included, so the number of steps is odd: a roll of 2 starts at 4 and makes five
        // writes, with the motor on throughout.
        for (int steps = 2 * dice.below(DISC_TRACKS / 2); steps >= 0; --steps)
            send_disc_via(VIA_PORT_B, DISC_LINE_MOTOR | (++phase & DISC_LINE_STEPPER));
        send_disc_via(VIA_PERIPHERAL, dice.one_in(4) ? WRITING : READING);
        for (int byte = 0; byte < BYTES; ++byte) m6502_byte_ready();
        // Comes before the next round's steps, while the head is still on the track that may have
        // been written.
        disc_save_sector(DISC_HEAD_SLOT);
    }
    c1541_reset();
}

} // namespace

const int MACHINE_MODELS = 4; // the old and the new CIA, with the old and the new VIC-II

void machine_install_firmware(const TempFolder& folder) {
    folder.write("c64en.rom", free_firmware());
    folder.write(C1541_FIRMWARE, read_file(program_path("fuzz/c1541.rom")));
    // The drive's firmware is loaded as soon as it is written, the computer's at each power-on.
    bdos_load(C1541_FIRMWARE);
}

void machine_power_on() {
    bios_load(rig_folder().path("c64en.rom").c_str());
    sid_shape_setup();
    all_reset();
}

void machine_step() {
    m6510_main(0);
}

void machine_access(Dice& dice) {
    constexpr u16 PROCESSOR_PORT = 1, REU_TRIGGER = 0xFF00;
    // Picks one of sixteen pages and a register in it: 12 and 5 make an offset of 0xC05.
    const auto address = [&] { return u16(MEM_I_O_START + dice.below(16) * 256 + dice.value()); };
    if (dice.one_in(16)) store(u16(dice.below(2)), dice.byte());
    // The store above can bank the I/O area out, and the accesses below would then miss it.
    if (dice.one_in(4)) store(PROCESSOR_PORT, mmu_cfg[PROCESSOR_PORT] | MMU_MCR_STANDARD);
    // A write to 0xFF00 can start a memory expansion's transfer that was set up to wait for it.
    if (dice.one_in(64)) store(REU_TRIGGER, 0);
    const u16 target = address(), source = address();
    store(target, dice.value());
    m6510_load(source, mmu_bit[source >> 8]);

    const u16 via = u16(VIA_START + dice.below(VIA_COUNT * VIA_SPAN));
    if (dice.one_in(4)) m6502_send(via, dice.value());
    m6502_recv(via);
}

void machine_play_tape(int milliseconds) {
    constexpr int CYCLES = 1000;
    // Plays an eighth of the time asked for: 8000 makes 1000 calls of 1000 cycles, about one
    // second of the C64's clock.
    for (milliseconds /= 8; milliseconds > 0 && tape_thru_cia; --milliseconds) tape_main(CYCLES);
    if (!tape || tape_type != TAPE_TYPE_T64) return;
    // To the KERNAL these zeros mean loading instead of verifying, and no name to match.
    mem_ram[KERNAL_VERIFY] = mem_ram[KERNAL_NAME_LENGTH] = 0;
    t64_loadfile();
}

void machine_insert_cartridge(Dice& dice) {
    // The two lowest bits of one byte become separate flags: 0x02 passes 0 and then 1.
    const u8 type = u8(dice.below(CART_TYPE_EASYFLASH + 1)), lines = dice.byte();
    cart_insert(rig_folder().write("cartridge.crt", crt_file(type, lines & 1, lines >> 1 & 1, 2)).c_str());
    all_reset();
}

void machine_use_media(Dice& dice) {
    while (autorun_m != AUTORUN_IDLE) autorun_step();
    if (disc_loaded(DISC_HEAD_SLOT)) use_disc(dice);
}
