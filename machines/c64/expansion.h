// The memory expansion's registers, as an REU or as a GeoRAM, and its contents as a file.
// Its size is in memory.h, and the REU's transfers run in cpu/m65xx/reu_dma.h.
#pragma once

#include "machines/c64/memory.h"

inline constexpr int GEORAM_PAGES = 64; // of 256 bytes, in each block

// The fitted memory; empty without an expansion.
inline ByteSpan expansion_ram() {
    return ByteSpan(mem_ram).subspan(MEM_EXPANSION_START, ram_kbytes(ram_depth) * KB);
}

u8 reu_recv(int index);
void expansion_send(u16 address, u8 value); // $DE00-$DFFF

// Starts the transfer that the REU's registers describe.
void reu_decode();

// Drops what a smaller size, or a snapshot, has left that this expansion cannot hold.
void expansion_clean();

// A shorter file fills the beginning and leaves the rest as it is.
int expansion_load(const char* path);
int expansion_save(const char* path);
