// What the MSX's bus needs from its machine beyond z80_machine.h: the registers that are mapped into
// memory. Time is counted in T-states.
#pragma once

#include "cpu/z80/z80_machine.h"

// The pages whose data accesses go to the hooks below. Code and the stack never do.
inline std::array<u8, Z80_PAGES> mmu_bit;
inline constexpr u8 MMU_SLOW_READ = 1, MMU_SLOW_WRITE = 2;

// Each replaces the plain access. No z80_sync comes before them.
u8 mmu_slowpeek(u16 address);
void mmu_slowpoke(u16 address, u8 value);
