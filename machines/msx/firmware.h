// The firmware: what its header says about the machine, and changing to another generation's.
// bios_load and bios_reload are declared with the rest of a machine.
#pragma once

#include "machines/msx/memory.h"

// One byte tells the country for which the firmware was made.
inline constexpr int BIOS_REGION = 0x2B;
inline constexpr u8 REGION_50_HZ = 0x80, REGION_DATE_ORDER = 0x20, REGION_LAST_JAPANESE = 0x1F;

inline u8 bios_region() {
    return mem_rom[BIOS_REGION];
}
inline bool bios_is_50_hz() {
    return bios_region() & REGION_50_HZ;
}
inline bool bios_is_japanese() {
    return bios_region() <= REGION_LAST_JAPANESE;
}

// Makes the machine one of this generation, with that generation's firmware from the program's folder
// unless it has one already. Nothing changes when that fails.
int bios_switch(u8 generation);
