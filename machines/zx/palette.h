// The colours: the Spectrum's sixteen, the sixty-four of ULAplus, and the ink and the paper
// that each attribute byte stands for at present.
#pragma once

#include <array>

#include "framework/helpers/types.h"

inline constexpr int ULA_COLOURS = 16, ULAPLUS_COLOURS = 64;

// The Spectrum's colours as the palette variant shows them.
inline std::array<Pixel, ULA_COLOURS> video_xlat;

// The palette in force, and after it the border.
inline constexpr int CLUT_BORDER = ULAPLUS_COLOURS;
inline std::array<Pixel, ULAPLUS_COLOURS + 1> video_clut;

// By attribute byte. FLASH swaps the two.
struct AttributeColours {
    Pixel paper, ink;
};
inline std::array<AttributeColours, 256> ula_clut;
inline constexpr u8 ATTRIBUTE_BRIGHT = 0x40, ATTRIBUTE_FLASH = 0x80;

// Rebuilds both tables, which also starts FLASH afresh.
void video_xlat_clut();

void ula_clut_flash();

// Follows a write to port FE.
void ula_border_update();

// ---- ULAplus

inline bool ulaplus_enabled = true; // setting: the machine has it

// The colours, as three bits of green, three of red and two of blue, and after them the mode register.
inline constexpr int ULAPLUS_MODE = ULAPLUS_COLOURS;
inline constexpr u8 ULAPLUS_MODE_PALETTE = 0x01;
inline std::array<u8, ULAPLUS_COLOURS + 1> ulaplus_table;
inline u8 ulaplus_index = 0; // the selected register, ULAPLUS_MODE at most

inline bool ulaplus_in_force() {
    return ulaplus_enabled && ulaplus_table[ULAPLUS_MODE] & ULAPLUS_MODE_PALETTE;
}

// Writes the selected register.
void ulaplus_table_send(u8 value);

// Takes ULAplus out of the machine or puts it back, in the mode in which it was.
void ulaplus_toggle();
