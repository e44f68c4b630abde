// The Spectrum's Dandanator. A program gives it a command and two values as three bursts of stores into
// the ROM area; the processor counts them into dandanator_cfg and calls dandanator_update.
#pragma once

#include <algorithm>

#include "devices/dandanator/card.h"

// The bytes of dandanator_cfg.
inline constexpr int DANDANATOR_COMMAND = 0;
inline constexpr int DANDANATOR_DATA1 = 1;
inline constexpr int DANDANATOR_DATA2 = 2;
inline constexpr int DANDANATOR_SLOT = 4;   // shown in the ROM area
inline constexpr int DANDANATOR_CONFIG = 5; // the slot, plus one, that the next RET maps
inline constexpr int DANDANATOR_LOCKS = 6;
inline constexpr int DANDANATOR_SECTOR = 7; // the flash sector armed for writing; 0 for none

inline constexpr u8 DANDANATOR_SLOT_NONE = 32; // and above: the machine's own ROM shows
inline constexpr u8 DANDANATOR_LOCKED = 4;
inline constexpr u8 DANDANATOR_LOCKED_UNTIL_RESET = 8;

// The address of the block being flashed, latched by the processor; -1 while the card waits for it.
inline int dandanator_base = 0;

// Forgets the bursts counted so far, which are the bytes before the slot.
inline void dandanator_drop_command() {
    std::fill_n(dandanator_cfg.begin(), DANDANATOR_SLOT, 0);
    dandanator_temp = 0;
}

// Commits the armed flash write. `rom_stores` is the bank that catches stores into the ROM area.
void dandanator_eeprom(std::span<const u8, DANDANATOR_SLOT_SIZE> rom_stores);

// ---- Defined by the machine

// The card's restart command: the processor starts again at 0 with its interrupts off.
void dandanator_restart();

// Maps the memory again, once the card has shown another slot or none.
void mmu_update();
