// The RAM with its expansions, the ROMs, and the registers that page them.
// mmu_update turns their state into the processor's memory map.
#pragma once

#include <algorithm>
#include <array>
#include <span>

#include "cpu/z80/machine_cpc.h"

inline constexpr int BANK_SIZE = 16 * KB;
using Bank = std::span<u8, BANK_SIZE>;

// ---- RAM

// The machine's own block of four banks, the only one that the video sees, and 32 blocks of expansion.
inline constexpr int RAM_BLOCK_KBYTES = 64, RAM_BLOCK_SIZE = RAM_BLOCK_KBYTES * KB;
inline constexpr int RAM_BLOCKS = 33;
alignas(64) inline std::array<u8, RAM_BLOCKS * RAM_BLOCK_SIZE> mem_ram;

// Setting: how much of it is fitted.
inline u8 ram_depth = 1;
inline constexpr int RAM_DEPTHS = 7;

constexpr int ram_kbytes(int depth) {
    return ((32 << depth) & ~63) + RAM_BLOCK_KBYTES;
}

inline void ram_setcfg(int depth) {
    ram_depth = u8(std::min(depth, RAM_DEPTHS - 1));
}

// The bits of gate_ram that the two largest expansions take from the port's address.
inline constexpr int RAM_DEPTH_1024K = 5;
inline constexpr u8 RAM_EXTRA_1024K = 0x40, RAM_EXTRA_2048K = 0xC0;
inline u8 ram_extra() {
    return ram_depth < RAM_DEPTH_1024K ? 0 : ram_depth == RAM_DEPTH_1024K ? RAM_EXTRA_1024K : RAM_EXTRA_2048K;
}

inline int ram_dirty = RAM_BLOCK_KBYTES; // KB up to the end of the highest block selected so far

// ---- ROM

// The firmware and BASIC, or the 32 pages of a Plus cartridge; and after them the disc ROM.
inline constexpr int ROM_PAGE_FIRMWARE = 0, ROM_PAGE_BASIC = 1;
inline constexpr int CARTRIDGE_PAGES = 32, ROM_PAGE_DISC = CARTRIDGE_PAGES;
inline std::array<u8, (CARTRIDGE_PAGES + 1) * BANK_SIZE> mem_rom;

// A ROM board: a lower ROM and 256 upper ones. Those marked in mmu_xtr replace the machine's own.
inline constexpr int EXT_PAGE_LOWER = 0, EXT_PAGE_UPPER = 1, EXT_PAGES = EXT_PAGE_UPPER + 256;
inline std::array<u8, EXT_PAGES * BANK_SIZE> ext_rom;
inline std::array<bool, EXT_PAGES> mmu_xtr;

constexpr Bank rom_page(int page) {
    return Bank(mem_rom.data() + page * BANK_SIZE, BANK_SIZE);
}
constexpr Bank ext_page(int page) {
    return Bank(ext_rom.data() + page * BANK_SIZE, BANK_SIZE);
}

// ---- Paging

inline u8 gate_ram = 0; // the configuration in bits 0 to 2, and above it the expansion block
inline u8 gate_rom = 0; // the upper ROM's number

// The Gate Array's mode and ROM register.
inline u8 gate_mcr = 0;
inline constexpr u8 MCR_MODE = 0x03, MCR_LOWER_ROM_OFF = 0x04, MCR_UPPER_ROM_OFF = 0x08;

// The Plus's second one, RMR2: the cartridge page that is the lower ROM, and its place.
inline u8 plus_gate_mcr = 0;
inline constexpr u8 RMR2_PAGE = 0x07, RMR2_PLACE = 0x18;
inline constexpr u8 RMR2_SHOWS_REGISTERS = 0x18; // the ROM at 0x0000 and the ASIC's page at 0x4000
