// The Dandanator cartridge as the Spectrum and the CPC both have it: 512 KB of flash memory in 32 slots,
// the file that holds them, and the latch in which the processor collects the card's commands.
#pragma once

#include <array>

#include "framework/helpers/session_string.h"
#include "framework/helpers/types.h"

inline constexpr int DANDANATOR_SLOTS = 32;
inline constexpr int DANDANATOR_SLOT_SIZE = 16 * KB;
inline constexpr int DANDANATOR_SIZE = DANDANATOR_SLOTS * DANDANATOR_SLOT_SIZE;

// Null without a card. The storage outlives the card, so a page that still shows it stays valid.
inline u8* mem_dandanator = nullptr;

inline session_string dandanator_path;   // the card last loaded, for the configuration file
inline bool dandanator_canwrite = false; // the card may be flashed and written back
inline bool dandanator_dirty = false;    // it has changed since it was inserted

// The latch and the processor's two counters. Each machine's card gives them a meaning of its own.
inline std::array<u8, 8> dandanator_cfg{};
inline u16 dandanator_temp = 0;
inline u16 dandanator_trap = 0;

// Where one of the inserted card's slots begins; the number wraps round.
inline u8* dandanator_slot(unsigned slot) {
    return mem_dandanator + slot % DANDANATOR_SLOTS * DANDANATOR_SLOT_SIZE;
}

// Whole slots, from one to all of them.
inline constexpr bool dandanator_size_fits(i64 size) {
    return size > 0 && size <= DANDANATOR_SIZE && size % DANDANATOR_SLOT_SIZE == 0;
}

// Takes any file as the card; flash memory beyond its end is erased.
int dandanator_insert(const char* path);

// Writes a changed card back, all 512 KB of it, and reports it when that fails.
void dandanator_remove();

// Removes the present card, inserts this one and remembers it in dandanator_path.
int dandanator_replace(const char* path);

// ---- Defined for each machine's card: the Spectrum's in protocol.cpp, the CPC's with its memory map.

// Replaces the card if the file looks like one.
int dandanator_load(const char* path);

// Carries out the latched command.
void dandanator_update();

void dandanator_reset();

// A snapshot has set the latch, but does not hold the card: inserts the last one again if there is none.
inline void dandanator_recall() {
    if (!mem_dandanator && !dandanator_path.empty() && dandanator_load(dandanator_path.c_str()))
        dandanator_reset();
}
