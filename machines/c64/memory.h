// The C64's ROMs and I/O image, and the banking logic that turns the processor port and the cartridge
// lines into page maps. The RAM, the maps themselves and mmu_update are in cpu/m65xx/m6510_bus.h.
#pragma once

#include <array>

#include "cpu/m65xx/m6510_bus.h"
#include "cpu/m65xx/reu_dma.h"

// ---- Firmware and I/O

inline constexpr int MEM_ROM_KERNAL = 0x0000, MEM_ROM_BASIC = 0x2000, MEM_ROM_CHARACTERS = 0x4000;
inline std::array<u8, 20 * KB> mem_rom;

// The image of $D000-$DFFF, in which each chip keeps its registers as they were last written.
inline constexpr u16 MEM_I_O_START = 0xD000;
inline constexpr int MEM_I_O_VICII = 0x000, MEM_I_O_SID = 0x400, MEM_I_O_COLOURS = 0x800, MEM_I_O_CIA = 0xC00;
inline std::array<u8, 4 * KB> mem_i_o;

// The expansion port's two pages at the top of that, and the KERNAL's place in the processor's map.
inline constexpr u16 MEM_IO1_START = 0xDE00, MEM_IO2_START = 0xDF00, MEM_KERNAL_START = 0xE000;

// ---- The processor port

inline constexpr u8 MMU_PORT_LORAM = 0x01, MMU_PORT_HIRAM = 0x02, MMU_PORT_CHAREN = 0x04;
inline constexpr u8 MMU_PORT_TAPE_WRITE = 0x08;
inline constexpr u8 MMU_PORT_TAPE_SENSE = 0x10; // low while a key of the recorder is down

// What the maps were built for: the three banking lines, and cart_mode in bits 6 and 7.
inline constexpr u8 MMU_MCR_STANDARD = 7; // BASIC, I/O and the KERNAL, and no cartridge in sight
inline constexpr u8 MMU_MCR_STALE = 255;
inline u8 mmu_mcr = MMU_MCR_STALE;

// ---- The cartridge

// Each bank holds the 8 KB of ROML and then the 8 KB of ROMH.
inline constexpr int CART_BANKS = 64, CART_BANK_SIZE = 16 * KB, CART_ROMH = 8 * KB;
inline Bytes cart;                    // all the banks, or empty without a cartridge
inline std::array<u8, 256> cart_easy; // the EasyFlash's RAM

inline constexpr i8 CART_TYPE_NONE = -1, CART_TYPE_EASYFLASH = 32;
inline i8 cart_type = CART_TYPE_NONE; // the hardware type of the CRT file

// Bit 0 is the GAME line and bit 1 the EXROM line, each set when asserted.
inline constexpr u8 CART_MODE_HIDDEN = 0, CART_MODE_ULTIMAX = 1, CART_MODE_8K = 2, CART_MODE_16K = 3;
inline u8 cart_mode = CART_MODE_HIDDEN;
inline u8 cart_boot = CART_MODE_HIDDEN; // the mode after a reset
inline u8 cart_bank = 0;

// ---- The memory expansion

inline constexpr int RAM_DEPTH_MAX = 6;
inline u8 ram_depth = 0;        // setting: its size, see ram_kbytes
inline bool georam_yes = false; // setting: it is a GeoRAM rather than an REU

// 0, 64, 128 ... 2048.
constexpr int ram_kbytes(int depth) {
    return depth ? 32 << depth : 0;
}

// Fits an expansion: sets ram_depth, and ram_cap to match. The maps follow at the next mmu_update.
void ram_setcfg(int depth);

inline bool reu_fitted() {
    return ram_cap && !georam_yes;
}

// Whether a command is waiting for a write to $FF00.
inline bool reu_armed() {
    constexpr u8 START_BITS = REU_COMMAND_EXECUTE | REU_COMMAND_AT_ONCE;
    return reu_fitted() && (reu_table[REU_COMMAND] & START_BITS) == REU_COMMAND_EXECUTE;
}

// ---- Banking

void mmu_setup(); // RAM everywhere
void mmu_reset(); // the port, the cartridge's lines and bank, m6510_start and the maps

// An mmu_update for changes that mmu_mcr does not show: another bank, or another cartridge.
void mmu_rebuild();

// At every frame start: the charge on the port's floating lines leaks away.
void mmu_port_fade();
