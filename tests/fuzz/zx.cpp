/*
 * Gives the Spectrum models their firmware files, then works them with random port traffic,
 * cartridges and media. The files must be installed before power-on, which reloads the firmware.
 */
#include "devices/dandanator/protocol.h"
#include "machines/zx/autorun.h"
#include "machines/zx/trdos.h"
#include "tests/fuzz/z80_devices.h"
#include "tests/machines/zx/spectrum.h"

const int MACHINE_MODELS = TYPE_PLUS3 + 1;

void machine_install_firmware(const TempFolder& folder) {
    constexpr std::array NAMES{"spectrum.rom", "spec128k.rom", "spec-p-2.rom", "spec-p-3.rom"};
    // The model number picks the name, so NAMES must follow the order of the models and hold one
    // for each.
    for (u8 model = 0; model < MACHINE_MODELS; ++model) folder.write(NAMES[model], spectrum_firmware(model));
    folder.write("trdos.rom", read_file(program_path("fuzz/trdos.rom")));
    trdos_load("trdos.rom");
}

void machine_power_on() {
    bios_reload();
    all_reset();
}

// Few ports have lines to spare; the locked paging would end the fun early.
void machine_access(Dice& dice) {
    constexpr std::array<u16, 12> PORTS{0x00FE, 0x7FFD, 0x1FFD, 0x2FFD, 0x3FFD, 0xFFFD,
                                        0xBFFD, 0xBF3B, 0xFF3B, 0x001F, 0x007F, 0x00FF};
    const auto port = [&] { return dice.one_in(2) ? dice.word() : PORTS[dice.below(PORTS.size())]; };
    if (dice.one_in(16)) {
        if (type_id != TYPE_48K) ula_v2 &= ~PAGING_LOCK;
        trdos_mapped = type_id != TYPE_PLUS3 && dice.one_in(2);
        mmu_update();
    }
    // C++ leaves the order of argument evaluation open, so the port is drawn in a statement of its
    // own; otherwise the same dice could give another port and value under another compiler.
    const u16 target = port();
    z80_send(target, dice.value());
    z80_recv(port());
}

void machine_insert_cartridge(Dice& dice) {
    dandanator_replace(rig_folder().write("card.mld", random_bytes(32 * KB, dice.word())).c_str());
    all_reset();
}

void machine_use_media(Dice& dice) {
    while (autorun_m != AUTORUN_IDLE) autorun_frame();
    use_fasttape(dice);
    use_fdc765(dice);
    use_wd1793(dice);
}
