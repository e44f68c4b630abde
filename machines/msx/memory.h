// The memory: four slots, the last of them expanded, with the firmware, the cartridge, the disc interface
// and the mapper's RAM in them. Slots are chosen by 16 KB pages; the processor's map has 4 KB units.
#pragma once

#include <array>

#include "cpu/z80/machine_msx.h"
#include "machines/msx/model.h"

inline constexpr int SLOT_PAGES = 4, SLOT_PAGE_SIZE = 16 * KB;
inline constexpr int MMU_UNIT_SIZE = 1 << Z80_PAGE_BITS;

// ---- Slots

// The primary slot is in bits 4 and 5, the secondary one in bits 0 and 1.
using msx_slot_id = u8;
inline constexpr msx_slot_id slots_bios = 0x00, slots_1st = 0x10, slots_dsk = 0x20;
inline constexpr msx_slot_id slots_sub = 0x31, slots_ram = 0x32, slots_mus = 0x33;

inline u8 pio_port_a = 0;                           // two bits a page: its primary slot
inline std::array<u8, 4> rom_cfg;                   // and for each primary slot, the secondary ones
inline std::array<msx_slot_id, SLOT_PAGES> ps_slot; // what each page shows

inline msx_slot_id mmu_slot(unsigned address) {
    return ps_slot[address / SLOT_PAGE_SIZE];
}

// ---- The firmware

// Three pages of slot 0, three of the SUB-ROM's slot, and the page that shows where there is nothing.
inline constexpr int ROM_SUB = 0x10000, ROM_EMPTY = 0x20000;
inline std::array<u8, ROM_EMPTY + SLOT_PAGE_SIZE> mem_rom;

// ---- RAM

// Segment s is kept in block s XOR 3, which puts the first 64 KB in address order. The page behind the
// last block takes the writes that go nowhere.
inline constexpr int RAM_SEGMENTS = 128, RAM_DISCARD = RAM_SEGMENTS * SLOT_PAGE_SIZE;
inline std::array<u8, RAM_DISCARD + SLOT_PAGE_SIZE> mem_ram;

inline std::array<u8, SLOT_PAGES> ram_cfg; // the mapper's registers, as written

// Configuration 0 is 64 KB without a mapper; 1 to 6 are mappers of 64 KB to 2 MB.
inline constexpr int RAM_CONFIGURATIONS = 7;
inline u8 ram_map = 1;   // the configuration
inline u8 ram_depth = 0; // how often its size doubles 64 KB
inline u8 ram_bit = 3;   // the mask of a segment's number

inline constexpr u8 RAM_FIRST_64K = 3;
inline u8 ram_dirty = RAM_FIRST_64K; // no segment above this has been mapped since the reset

// The map follows at the next mmu_update.
void ram_setcfg(int configuration);
inline int ram_getcfg() {
    return ram_map;
}

// An MSX without a mapper, the simplest machine. It decodes every line of a port's address.
inline bool msx_is_plain() {
    return type_id == TYPE_MSX && !ram_map;
}

// Ports 0xFC to 0xFF.
void mapper_send(int page, u8 value);
u8 mapper_recv(int page);

void mmu_reset();

// ---- For the devices, while mmu_update has them map themselves. Addresses and sizes are whole units.

// Memory that can only be read, and memory that can also be written.
void mmu_show(unsigned address, ByteView memory);
void mmu_show_writable(unsigned address, ByteSpan memory);

// Adds MMU_SLOW_READ, MMU_SLOW_WRITE or both.
void mmu_hook(unsigned address, unsigned size, u8 hooks);

inline ByteView mmu_empty_page() {
    return ByteView(mem_rom).subspan(ROM_EMPTY);
}
