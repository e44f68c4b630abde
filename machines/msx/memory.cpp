// The memory map for each choice of slots and segments, and the registers that lie in memory.
#include "machines/msx/memory.h"

#include "framework/state.h"
#include "machines/msx/cartridge.h"
#include "machines/msx/disc.h"
#include "machines/msx/opll.h"
#include "machines/msx/optional_roms.h"

namespace {

constexpr int EXPANDED_SLOT = 3;
constexpr u8 RAM_IN_EVERY_PAGE = 0xAA;
constexpr unsigned SUBSLOT_REGISTER = 0xFFFF, LAST_UNIT = 0xF000;
constexpr int FIRMWARE_PAGES = 3;
constexpr int SLOT_BITS = 2, SLOT_MASK = 3; // each page's slot in a selection byte
constexpr int PRIMARY_SHIFT = 4;            // of a slot's number, above its subslot
constexpr u8 SEGMENT_ORDER = 3;             // the RAM holds segments 3, 2, 1 and 0 first
constexpr u8 NO_MAPPER = 0xFF;

// The first MSX has plain RAM in slot 3, and so nothing to choose.
bool subslot_register_shows() {
    return type_id != TYPE_MSX && mmu_slot(SUBSLOT_REGISTER) >> PRIMARY_SHIFT == EXPANDED_SLOT;
}

msx_slot_id selected_slot(int page) {
    const int primary = pio_port_a >> SLOT_BITS * page & SLOT_MASK;
    return msx_slot_id(primary << PRIMARY_SHIFT | (rom_cfg[primary] >> SLOT_BITS * page & SLOT_MASK));
}

ByteSpan ram_segment(u8 segment) {
    return ByteSpan(mem_ram).subspan(((segment ^ SEGMENT_ORDER) & ram_bit) * SLOT_PAGE_SIZE, SLOT_PAGE_SIZE);
}

// The pages of the devices start out empty.
void map_page(int page) {
    const unsigned address = page * SLOT_PAGE_SIZE;
    const msx_slot_id slot = ps_slot[page] = selected_slot(page);
    if (slot == slots_ram)
        mmu_show_writable(address, ram_segment(ram_cfg[page]));
    else if ((slot == slots_bios || slot == slots_sub) && page < FIRMWARE_PAGES)
        mmu_show(address,
                 ByteView(mem_rom).subspan((slot == slots_sub ? ROM_SUB : 0) + address, SLOT_PAGE_SIZE));
    else
        mmu_show(address, mmu_empty_page());
}

// The chip's registers are at the top of its ROM.
void map_music() {
    constexpr unsigned ROM = 0x4000, REGISTERS = 0x7000;
    if (!opll_internal || mmu_slot(ROM) != slots_mus) return;
    mmu_show(ROM, opll_rom);
    mmu_hook(REGISTERS, MMU_UNIT_SIZE, MMU_SLOW_WRITE);
}

// In page 0 only a cartridge has a register, and one mapper listens there whatever the slot.
bool hooked_by(msx_slot_id slot, u16 address) {
    return address >= SLOT_PAGE_SIZE && mmu_slot(address) == slot;
}

void note_ram_in_use() {
    const u8 highest = (ram_cfg[0] | ram_cfg[1] | ram_cfg[2] | ram_cfg[3] | RAM_FIRST_64K) & ram_bit;
    if (highest <= ram_dirty) return;
    ram_dirty = highest;
    session_dirty = true; // the title shows it
}

} // namespace

// ---- The map

void mmu_show(unsigned address, ByteView memory) {
    for (unsigned unit = address; unit < address + memory.size(); unit += MMU_UNIT_SIZE) {
        mmu_rom[unit / MMU_UNIT_SIZE] = ReadPage(memory.data(), address);
        mmu_ram[unit / MMU_UNIT_SIZE] = WritePage(&mem_ram[RAM_DISCARD], unit);
    }
}

void mmu_show_writable(unsigned address, ByteSpan memory) {
    for (unsigned unit = address; unit < address + memory.size(); unit += MMU_UNIT_SIZE) {
        mmu_rom[unit / MMU_UNIT_SIZE] = ReadPage(memory.data(), address);
        mmu_ram[unit / MMU_UNIT_SIZE] = WritePage(memory.data(), address);
    }
}

void mmu_hook(unsigned address, unsigned size, u8 hooks) {
    for (unsigned unit = address; unit < address + size; unit += MMU_UNIT_SIZE)
        mmu_bit[unit / MMU_UNIT_SIZE] |= hooks;
}

void mmu_update() {
    note_ram_in_use();
    rom_cfg = {0, 0, 0, type_id == TYPE_MSX ? RAM_IN_EVERY_PAGE : rom_cfg[EXPANDED_SLOT]};
    mmu_bit = {};
    for (int page = 0; page < SLOT_PAGES; ++page) map_page(page);
    if (subslot_register_shows()) mmu_hook(LAST_UNIT, MMU_UNIT_SIZE, MMU_SLOW_READ | MMU_SLOW_WRITE);
    disc_map();
    map_music();
    cart_map();
}

void mmu_reset() {
    ram_dirty = RAM_FIRST_64K;
    rom_cfg = {};
    ram_cfg = {3, 2, 1, 0};
    mmu_update();
}

// ---- Registers in memory

void mmu_slowpoke(u16 address, u8 value) {
    if (address == SUBSLOT_REGISTER && subslot_register_shows()) {
        rom_cfg[EXPANDED_SLOT] = value;
        mmu_update();
    } else if (address >= LAST_UNIT) {
        z80_poke(address, value);
    } else if (hooked_by(slots_dsk, address)) {
        disc_send(address, value);
    } else if (hooked_by(slots_mus, address)) {
        opll_poke(address, value);
    } else {
        cart_send(address, value);
    }
}

u8 mmu_slowpeek(u16 address) {
    if (address == SUBSLOT_REGISTER && subslot_register_shows()) return u8(~rom_cfg[EXPANDED_SLOT]);
    if (address >= LAST_UNIT) return z80_peek(address);
    return hooked_by(slots_dsk, address) ? disc_recv(address) : cart_recv(address);
}

// ---- The memory mapper

void ram_setcfg(int configuration) {
    ram_map = u8(configuration);
    ram_depth = configuration ? u8(configuration - 1) : 0;
    ram_bit = u8((SLOT_PAGES << ram_depth) - 1);
}

void mapper_send(int page, u8 value) {
    if (!ram_map) return;
    ram_cfg[page] = value;
    mmu_update();
}

// The bits that the mapper does not have read as set.
u8 mapper_recv(int page) {
    return ram_map ? u8(ram_cfg[page] | ~ram_bit) : NO_MAPPER;
}
