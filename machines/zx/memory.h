// The ROM, the RAM banks and the two ports that page them, 7FFD and 1FFD.
// mmu_update turns their state into the processor's memory map.
#pragma once

#include <array>
#include <span>

#include "cpu/z80/machine_zx.h"

inline constexpr int BANK_SIZE = 16 * KB;
using Bank = std::span<u8, BANK_SIZE>;

// Four slots, which a smaller firmware fills by repeating itself.
inline constexpr int ROM_SLOTS = 4;
inline std::array<u8, ROM_SLOTS * BANK_SIZE> mem_rom;

// Eight banks, of which a 48K has 5, 2 and 0.
inline constexpr int RAM_BANKS = 8;
inline constexpr int BANK_SCREEN = 5, BANK_SHADOW_SCREEN = 7;
inline std::array<u8, RAM_BANKS * BANK_SIZE> mem_ram;

constexpr Bank ram_bank(int bank) {
    return Bank(mem_ram.data() + bank * BANK_SIZE, BANK_SIZE);
}
constexpr Bank rom_slot(int slot) {
    return Bank(mem_rom.data() + slot * BANK_SIZE, BANK_SIZE);
}

// ---- Port 7FFD

inline u8 ula_v2 = 0;
inline constexpr u8 PAGING_BANK = 0x07;        // at 0xC000
inline constexpr u8 PAGING_UPPER_BANKS = 0x04; // its top bit
inline constexpr u8 PAGING_SHADOW_SCREEN = 0x08;
inline constexpr u8 PAGING_ROM_LOW = 0x10; // on a 128K, the 48K BASIC
inline constexpr u8 PAGING_LOCK = 0x20;    // until the next reset

inline bool paging_locked() {
    return ula_v2 & PAGING_LOCK;
}

// ---- Port 1FFD. Only the +2A/+3 has it; in the other models it stays at PLUS3_ROM_HIGH.

inline u8 ula_v3 = 0;
inline constexpr u8 PLUS3_SPECIAL = 0x01; // RAM everywhere, in the layout that the next two bits choose
inline constexpr u8 PLUS3_ROM_HIGH = 0x04;
inline constexpr u8 PLUS3_MOTOR = 0x08;
inline constexpr u8 PLUS3_LATCHED = 0x0F; // the bits that ula_v3 keeps

// Whether the processor reads this slot of the firmware at 0x0000.
inline bool mmu_shows_rom(int slot) {
    return mmu_rom[0] == ReadPage(rom_slot(slot).data(), 0);
}
