// The memory map in three layers: the RAM, the ROMs over it, and the Dandanator over both.
#include "machines/cpc/memory.h"

#include "devices/dandanator/card.h"
#include "devices/disc_settings.h"
#include "framework/state.h"

namespace {

constexpr int LOWER_ROM_SLOT = 0, REGISTERS_SLOT = 1, UPPER_ROM_SLOT = 3;
constexpr int RMR2_PLACE_SHIFT = 3; // from RMR2's place to the slot of the lower ROM

void map_reads(int slot, const u8* bank) {
    mmu_rom[slot] = ReadPage(bank, slot * BANK_SIZE);
}

void map_reads_and_writes(int slot, u8* bank) {
    map_reads(slot, bank);
    mmu_ram[slot] = WritePage(bank, slot * BANK_SIZE);
}

bool lower_rom_enabled() {
    return !(gate_mcr & MCR_LOWER_ROM_OFF);
}
bool upper_rom_enabled() {
    return !(gate_mcr & MCR_UPPER_ROM_OFF);
}

// ---- RAM

// The bank in each slot, by configuration. Banks 4 to 7 are those of the selected expansion block.
constexpr int BANKS_PER_BLOCK = RAM_BLOCK_SIZE / BANK_SIZE, CONFIGURATIONS = 8;
constexpr u8 mmu_ram_mode[CONFIGURATIONS][Z80_PAGES] = {{0, 1, 2, 3}, {0, 1, 2, 7}, {4, 5, 6, 7},
                                                        {0, 3, 2, 7}, {0, 4, 2, 3}, {0, 5, 2, 3},
                                                        {0, 6, 2, 3}, {0, 7, 2, 3}};

void map_ram() {
    // An expansion ignores the bits that it has no blocks for.
    const int selection = ram_depth ? gate_ram & ((4 << ram_depth) - 1) : 0;
    const int block = selection / CONFIGURATIONS;
    for (int slot = 0; slot < Z80_PAGES; ++slot) {
        int bank = mmu_ram_mode[selection % CONFIGURATIONS][slot];
        if (bank >= BANKS_PER_BLOCK) bank += block * BANKS_PER_BLOCK;
        map_reads_and_writes(slot, &mem_ram[bank * BANK_SIZE]);
    }

    const int used = RAM_BLOCK_KBYTES * (selection ? block + 2 : 1);
    if (ram_dirty >= used) return;
    ram_dirty = used;
    if (selection) session_dirty = true;
}

// ---- ROM

Bank lower_rom() {
    if (mmu_xtr[EXT_PAGE_LOWER]) return ext_page(EXT_PAGE_LOWER);
    return rom_page(type_id < TYPE_PLUS ? ROM_PAGE_FIRMWARE : plus_gate_mcr & RMR2_PAGE);
}

Bank upper_rom() {
    constexpr int DISC_ROM_NUMBER = 7, CARTRIDGE_DISC_PAGE = 3, FIRST_CARTRIDGE_NUMBER = 128;
    if (mmu_xtr[EXT_PAGE_UPPER + gate_rom]) return ext_page(EXT_PAGE_UPPER + gate_rom);
    if (type_id < TYPE_PLUS)
        return rom_page(gate_rom == DISC_ROM_NUMBER && !disc_disabled ? ROM_PAGE_DISC : ROM_PAGE_BASIC);
    if (gate_rom >= FIRST_CARTRIDGE_NUMBER) return rom_page(gate_rom % CARTRIDGE_PAGES);
    return rom_page(gate_rom == DISC_ROM_NUMBER ? CARTRIDGE_DISC_PAGE : ROM_PAGE_BASIC);
}

// A ROM takes only the reads of its slot; writes reach the RAM under it.
void map_roms() {
    const int place = type_id < TYPE_PLUS ? 0 : plus_gate_mcr & RMR2_PLACE;
    const bool shows_registers = place == RMR2_SHOWS_REGISTERS;
    if (lower_rom_enabled())
        map_reads(shows_registers ? LOWER_ROM_SLOT : place >> RMR2_PLACE_SHIFT, lower_rom().data());
    if (upper_rom_enabled()) map_reads(UPPER_ROM_SLOT, upper_rom().data());
    if (shows_registers) map_reads_and_writes(REGISTERS_SLOT, plus_bank.data());
    mmu_bit[REGISTERS_SLOT] = shows_registers;
}

// ---- The Dandanator

// The copy of the latch that is in force.
constexpr int ACTIVE_FLASH = CARD_LATCH_SIZE + CARD_FLASH, ACTIVE_SETUP = CARD_LATCH_SIZE + CARD_SETUP;
constexpr int ACTIVE_ZONE0 = CARD_LATCH_SIZE + CARD_ZONE0, ACTIVE_ZONE1 = CARD_LATCH_SIZE + CARD_ZONE1;

constexpr u8 FLASH_WRITABLE = 0x02, FLASH_FIRMWARE = 0x18;
constexpr int FLASH_FIRMWARE_SHIFT = 3;
constexpr u8 SETUP_ZONE0_OFF = 0x01, SETUP_ZONE0_HIGH = 0x04, SETUP_ZONE1_HIGH = 0x08;
constexpr u8 SETUP_REPLACES_ROMS = 0x10;
constexpr u8 ZONE_SLOT = 0x1F, ZONE_OFF = 0x20;

constexpr int FIRST_WRITABLE_SLOT = 2, FIRST_FIRMWARE_SLOT = 28;

// The processor's slots in which the zones may lie.
constexpr int ZONE0_LOW_SLOT = 0, ZONE0_HIGH_SLOT = 2, ZONE1_LOW_SLOT = 1, ZONE1_HIGH_SLOT = 3;

void map_card_as_roms() {
    const int firmware =
        FIRST_FIRMWARE_SLOT + ((dandanator_cfg[ACTIVE_FLASH] & FLASH_FIRMWARE) >> FLASH_FIRMWARE_SHIFT);
    if (lower_rom_enabled()) map_reads(LOWER_ROM_SLOT, dandanator_slot(firmware));
    if (upper_rom_enabled()) map_reads(UPPER_ROM_SLOT, dandanator_slot(dandanator_cfg[ACTIVE_ZONE1]));
}

// Zone 0 lies at 0x0000 or 0x8000 and zone 1 at 0x4000 or 0xC000, whatever the Gate Array says of ROMs.
void map_card_zones() {
    const u8 setup = dandanator_cfg[ACTIVE_SETUP];
    const u8 zone0 = dandanator_cfg[ACTIVE_ZONE0];
    const u8 zone1 = dandanator_cfg[ACTIVE_ZONE1];
    if (!(zone1 & ZONE_OFF))
        map_reads(setup & SETUP_ZONE1_HIGH ? ZONE1_HIGH_SLOT : ZONE1_LOW_SLOT, dandanator_slot(zone1));
    if (zone0 & ZONE_OFF) return;

    const bool writable = (dandanator_cfg[ACTIVE_FLASH] & FLASH_WRITABLE) &&
                          (zone0 & ZONE_SLOT) >= FIRST_WRITABLE_SLOT && dandanator_canwrite;
    if (setup & SETUP_ZONE0_HIGH) {
        map_reads(ZONE0_HIGH_SLOT, dandanator_slot(zone0));
    } else if (setup & SETUP_ZONE0_OFF) {
        return;
    } else if (writable) {
        map_reads_and_writes(ZONE0_LOW_SLOT, dandanator_slot(zone0));
        dandanator_dirty = true;
    } else {
        map_reads(ZONE0_LOW_SLOT, dandanator_slot(zone0));
    }
}

void map_card() {
    const u8 setup = dandanator_cfg[ACTIVE_SETUP];
    if (!(setup & CARD_DISCONNECTED))
        map_card_zones();
    else if (setup & SETUP_REPLACES_ROMS)
        map_card_as_roms();
}

} // namespace

void mmu_update() {
    map_ram();
    map_roms();
    if (mem_dandanator) map_card();
}

void dandanator_update() {
    std::copy_n(dandanator_cfg.begin(), CARD_LATCH_SIZE, dandanator_cfg.begin() + CARD_LATCH_SIZE);
    mmu_update();
}

// The card's slot 0 then stands in for the firmware.
void dandanator_reset() {
    dandanator_cfg = {0, 0, 0, ZONE_OFF};
    dandanator_temp = dandanator_trap = 0;
    dandanator_update();
}
