/*
 * Gives the rig its MSX: firmware for each model and for the disc interface, random traffic on
 * ports and memory-mapped registers, and cartridges of noise. The configured model picks the
 * firmware at power-on, so settings have to be read before that. The cartridge type is state that
 * lasts between calls: power-on puts it back to a generic one, and inserting or using a cartridge
 * changes it at random.
 */
#include "tests/machines/msx/msx.h"

#include "machines/msx/cartridge.h"
#include "tests/fuzz/z80_devices.h"

const int MACHINE_MODELS = TYPE_COUNT;

void machine_install_firmware(const TempFolder& folder) {
    for (u8 model = 0; model < MACHINE_MODELS; ++model)
        folder.write(MSX_FIRMWARE_NAMES[model], msx_free_firmware(model, model == TYPE_MSX2 ? 60 : 50));
    // "AB" is the mark by which an MSX knows a ROM; the entry addresses after it stay zero, which
    // means none.
    Bytes disc_firmware(SLOT_PAGE_SIZE);
    std::ranges::copy(as_bytes("AB"), disc_firmware.begin());
    folder.write("msxdisk.rom", disc_firmware);
}

void machine_power_on() {
    cart_id = CART_GENERIC_8K;
    bios_load(rig_folder().path(MSX_FIRMWARE_NAMES[type_id]).c_str());
    all_reset();
}

void machine_access(Dice& dice) {
    // 0x99 is listed three times because setting a video register takes two writes there, the
    // value and then the register's number.
    constexpr std::array<u8, 14> PORTS{0x7C, 0x7D, 0x98, 0x99, 0x99, 0x99, 0x9A,
                                       0x9B, 0x9B, 0xA0, 0xA1, 0xA8, 0xB4, 0xB5};
    const auto port = [&] { return dice.one_in(2) ? dice.word() : u16{PORTS[dice.below(PORTS.size())]}; };
    const u16 target = port();
    z80_send(target, dice.value());
    z80_recv(port());

    constexpr u16 PRIMARY_SLOTS = 0xA8;
    // In pairs of bits 0xD5 is 3, 1, 1, 1: slot 3 for the top 16 KB, and slot 1 for the three
    // pages below.
    constexpr u8 CARTRIDGE_BELOW_RAM = 0xD5;
    if (cart_inserted() && dice.one_in(4)) z80_send(PRIMARY_SLOTS, CARTRIDGE_BELOW_RAM);

    // The registers of mappers, sound chips and the disc interface lie around multiples of 2 KB.
    const u16 address = dice.one_in(4) ? dice.word() : u16(dice.below(32) * 2 * KB + i8(dice.value()));
    // The offset above is signed, to reach both sides of a multiple: 18 and 0xFE give 0x9000 - 2 =
    // 0x8FFE. Bank 0x3F is what brings the SCC's registers into view.
    constexpr u8 SCC_BANK = 0x3F;
    if (mmu_bit[address / MMU_UNIT_SIZE] & MMU_SLOW_WRITE)
        mmu_slowpoke(address, dice.one_in(8) ? SCC_BANK : dice.value());
    // The flags are looked up again, as the write may have changed the memory map.
    if (mmu_bit[address / MMU_UNIT_SIZE] & MMU_SLOW_READ) mmu_slowpeek(address);
}

void machine_insert_cartridge(Dice& dice) {
    constexpr std::array<std::string_view, 4> MARKS{"", "ROM_NEO8", "ROM_NE16", "ASCII16X"};
    constexpr int MARK_OFFSET = 16;
    // One image in four has 8, 16, 32 or 64 KB, the others 128 KB.
    Bytes image = random_bytes(dice.one_in(4) ? 8 * KB << dice.below(4) : 128 * KB);
    std::ranges::copy(as_bytes("AB"), image.begin());
    if (dice.one_in(4)) std::ranges::copy(MARKS[dice.below(MARKS.size())], image.begin() + MARK_OFFSET);
    cart_id = u8(dice.below(CART_TYPES));
    cart_insert(rig_folder().write("cartridge.rom", image).c_str());
    all_reset();
}

void machine_use_media(Dice& dice) {
    constexpr int ACCESSES = 100;
    if (cart_inserted() && dice.one_in(2)) {
        cart_id = u8(dice.below(CART_TYPES)); // as the user may
        // The reset and the new memory map have to follow the change of type before any access is
        // made.
        cart_reset();
        mmu_update();
        rig_stir(dice, ACCESSES);
    }
    use_fasttape(dice);
    use_wd1793(dice);
}
