// What the Z80 needs from any machine: the memory map, which the machine keeps, and the hooks,
// which it defines. A hook may change any register and the map itself.
#pragma once

#include <array>

#include "cpu/z80/z80.h"
#include "framework/helpers/page.h"
#include "parameters.h"

// Where each page is read from and written to: mmu_rom[address >> Z80_PAGE_BITS][address].
inline constexpr int Z80_PAGES = 0x10000 >> Z80_PAGE_BITS;
inline std::array<ReadPage, Z80_PAGES> mmu_rom;
inline std::array<WritePage, Z80_PAGES> mmu_ram;

// Memory through the map alone: no time passes and no hook is called.
inline u8 z80_peek(u16 address) {
    return mmu_rom[address >> Z80_PAGE_BITS][address];
}
inline u16 z80_peek_word(u16 address) {
    return z80_peek(address) | z80_peek(address + 1) << 8;
}
inline void z80_poke(u16 address, u8 value) {
    mmu_ram[address >> Z80_PAGE_BITS][address] = value;
}

// Set before a write to a sound port, so that z80_sync renders the sound so far and clears it.
inline bool audio_dirty = false;

// Lets every device catch up with the processor, which has run for `time` (possibly 0) since the last call.
void z80_sync(int time);

// Port accesses, each right after a z80_sync. PC is already past the instruction.
void z80_send(u16 port, u8 value);
u8 z80_recv(u16 port);

// Called before the instruction at an address marked with DEBUG_POINT_TRAP.
void z80_magick();

// Rebuilds the memory map from the paging state.
void mmu_update();
