// MSX-MUSIC, a YM2413. Each keyed channel plays a plain sine at its pitch: there is no frequency
// modulation, no envelope, no instrument and no drum.
#pragma once

#include <array>

#include "framework/audio/audio_frame.h"

inline bool opll_internal = false; // setting: the machine has the chip and its ROM

inline constexpr int OPLL_REGISTERS = 64;
inline std::array<u8, OPLL_REGISTERS> opll_table{};
inline u8 opll_index = 0;

inline bool opll_playing = false;  // a channel's key register has been written, so the chip is mixed
inline bool opll_poke_i_o = false; // the registers in the ROM's page are switched on

// Builds the sine.
void opll_setup();

// Also switches the registers in the ROM's page off.
void opll_reset();

// Lets the keyed channels sound, and no others, after opll_table was written directly.
void opll_update();

// Ports 0x7C and 0x7D.
void opll_setindex(u8 value);
void opll_sendbyte(u8 value);

// A write to the hooked unit of the ROM's page, whose last addresses lead to the same two.
void opll_poke(u16 address, u8 value);

// Averages the chip with `count` pairs from `target` on.
void opll_main(StereoSample* target, int count);
