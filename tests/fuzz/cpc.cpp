/*
 * Gives the rig its CPC: firmware for each model, random traffic on the ports and the Plus's
 * register page, and a cartridge of noise. The firmware is written for all models at once, and
 * power-on then loads the one that is configured. Media are used only after autorun has become
 * idle.
 */
#include "tests/machines/cpc/cpc.h"

#include "devices/dandanator/protocol.h"
#include "machines/cpc/autorun.h"
#include "machines/cpc/firmware.h"
#include "machines/cpc/plus.h"
#include "tests/fuzz/z80_devices.h"

const int MACHINE_MODELS = TYPE_PLUS + 1;

void machine_install_firmware(const TempFolder& folder) {
    for (u8 model = 0; model < MACHINE_MODELS; ++model)
        folder.write(CPC_FIRMWARE_NAMES[model], cpc_firmware(model));
}

void machine_power_on() {
    bios_load_default();
    all_reset();
}

void machine_access(Dice& dice) {
    constexpr std::array<u16, 20> PORTS{0x7F00, 0x7F00, 0xBC00, 0xBD00, 0xBF00, 0xDF00, 0xEF00,
                                        0xF400, 0xF500, 0xF600, 0xF700, 0xF880, 0xF881, 0xF884,
                                        0xF984, 0xF888, 0xF988, 0xFA7E, 0xFB7E, 0xFB7F};
    // One roll in four takes any port at all. Otherwise the list decides, where 0x7F00 stands
    // twice and so comes up twice as often as its neighbours.
    const auto port = [&] { return dice.one_in(4) ? dice.word() : PORTS[dice.below(PORTS.size())]; };
    if (plus_fitted() && dice.one_in(64)) plus_gate_enabled = true; // chance would never find the key
    const u16 target = port();
    z80_send(target, dice.value());
    z80_recv(port());

    // The Plus's registers lie at the starts of the kilobytes of its page.
    const u16 address = u16(0x4000 + dice.below(16) * KB + dice.value());
    if (mmu_bit[address >> Z80_PAGE_BITS]) z80_trap(address, dice.value());
}

void machine_insert_cartridge(Dice& dice) {
    dandanator_replace(rig_folder().write("card.des", random_bytes(32 * KB, dice.word())).c_str());
    all_reset();
}

void machine_use_media(Dice& dice) {
    while (autorun_m != AUTORUN_IDLE) autorun_frame();
    use_fasttape(dice);
    use_fdc765(dice);
}
