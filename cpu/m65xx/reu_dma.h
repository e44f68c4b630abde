// The REU's transfer engine, which takes the bus from the 6510, and the memory expansion's state.
// The machine decodes the registers into the three counters; m6510_main then runs the transfer.
#pragma once

#include <array>

#include "framework/helpers/types.h"

// The registers at $DF00. Those of several bytes have the lowest first.
inline std::array<u8, 32> reu_table;
inline constexpr int REU_STATUS = 0, REU_COMMAND = 1, REU_C64_ADDRESS = 2, REU_RAM_ADDRESS = 4,
                     REU_LENGTH = 7, REU_CONTROL = 10;

inline constexpr u8 REU_STATUS_DONE = 0x40, REU_STATUS_MISMATCH = 0x20;
inline constexpr u8 REU_COMMAND_EXECUTE = 0x80, REU_COMMAND_AUTOLOAD = 0x20, REU_COMMAND_TYPE = 0x03;
inline constexpr u8 REU_COMMAND_AT_ONCE = 0x10; // without it the transfer waits for a write to $FF00
inline constexpr u8 REU_CONTROL_FIX_C64 = 0x80, REU_CONTROL_FIX_RAM = 0x40;

inline constexpr int REU_ADDR_MASK = 0x3FFFFF;
inline u16 reu_word = 0; // the C64 address
inline int reu_addr = 0; // the offset into the expansion
inline int reu_size = 0; // bytes left to transfer; zero when idle

inline int ram_cap = 0;   // the expansion's highest offset, below MEM_EXPANSION_MAX; zero without one
inline int ram_dirty = 0; // the OR of all its offsets written since the reset

inline u8 georam_page = 0, georam_block = 0; // the GeoRAM's window

// Clears the registers of both kinds of expansion and drops any transfer.
void reu_dma_reset();

// Transfers at least one byte, and more until `budget` cycles have passed or the transfer ends.
// Its own writes cannot start a transfer: whatever m6510_send then does to the counters is undone.
void reu_dma_main(int budget);
