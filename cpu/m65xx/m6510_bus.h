// What the 6510 needs from the machine: the memory map and the processor port, which the machine keeps up
// to date, and the hooks that it defines.
#pragma once

#include <array>

#include "framework/helpers/page.h"
#include "framework/helpers/types.h"

// ---- Memory

// The 64 KB of RAM, then the REU's or GeoRAM's. The zero page and the stack bypass the maps.
inline constexpr int MEM_EXPANSION_START = 64 * KB, MEM_EXPANSION_MAX = 2048 * KB;
inline std::array<u8, MEM_EXPANSION_START + MEM_EXPANSION_MAX> mem_ram;

// Where each page of 256 bytes is read and written: mmu_rom[address >> 8][address].
inline std::array<ReadPage, 256> mmu_rom;
inline std::array<WritePage, 256> mmu_ram;

// Which accesses to each page go to the hooks instead.
inline std::array<u8, 256> mmu_bit;
inline constexpr u8 MMU_BIT_RECV = 1;       // reads
inline constexpr u8 MMU_BIT_SEND = 2;       // writes
inline constexpr u8 MMU_BIT_DUMMY_RECV = 4; // the reads of idle cycles, otherwise left out
inline constexpr u8 MMU_BIT_DUMMY_SEND = 8; // a read-modify-write's first write, otherwise left out

// ---- The processor port

inline std::array<u8, 2> mmu_cfg; // $00, the directions (1 is output), and $01, the output latch
inline u8 mmu_out = 0;            // each line's level when it was last an output
inline u8 mmu_inp = 0;            // the levels driven from outside
inline constexpr u8 MMU_PORT_MOTOR = 0x20;

// What address $00 or $01 reads. As an input, the cassette motor's line is held low.
inline u8 mmu_cfg_get(int address) {
    const u8 outputs = mmu_cfg[0];
    if (address == 0) return outputs;
    return (mmu_cfg[1] & outputs) | ((mmu_out | mmu_inp) & ~outputs & ~MMU_PORT_MOTOR);
}

// Rebuilds the maps after a write to the port.
void mmu_update();

// ---- Bus cycles

// Above zero while the VIC-II holds the bus; at most 2.
inline u8 vicii_takeover = 0;

// Advances the machine by one cycle, and by more while vicii_takeover exceeds `kind`; returns how many.
inline constexpr int M6510_TICK_READ = 0, M6510_TICK_WRITE = 2;
int m6510_tick(int kind);

u8 m6510_recv(u16 address);
void m6510_send(u16 address, u8 value);

// A read and a write of a page whose entry in mmu_bit is `flags`.
inline u8 m6510_load(u16 address, u8 flags) {
    if (flags & MMU_BIT_RECV) [[unlikely]]
        return m6510_recv(address);
    return mmu_rom[address >> 8][address];
}

inline void m6510_store(u16 address, u8 flags, u8 value) {
    if (flags & MMU_BIT_SEND) [[unlikely]]
        m6510_send(address, value);
    else
        mmu_ram[address >> 8][address] = value;
}

// ---- The rest of the machine

// The processor has reached an address marked DEBUG_POINT_TRAP. May change registers and memory.
void m6510_magick();

// Whether a tape image other than a T64 archive is open, which decides the constant of ANE.
bool m6510_tape_inserted();
