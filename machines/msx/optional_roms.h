// The ROMs that may lie beside the firmware in the program's folder: the kanji font, the disc interface's
// and MSX-MUSIC's. They are loaded once, at start-up.
#pragma once

#include <array>

#include "framework/helpers/types.h"

// Whatever no file supplies of these two is 0xFF. The disc ROM's file is the first half.
inline std::array<u8, 256 * KB> kanji_rom;
inline std::array<u8, 32 * KB> disc_rom;

// Each half of the kanji font begins with a blank character.
inline constexpr u32 KANJI_JIS2 = 0x20000;
inline bool kanji_has_jis2() {
    return kanji_rom[KANJI_JIS2] == 0;
}

// Without a file, just enough of one for programs to find the chip.
inline std::array<u8, 16 * KB> opll_rom;

// Also calls opll_setup.
void ioctl_setup();
