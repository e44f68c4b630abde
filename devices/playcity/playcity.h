// Further AY chips, mixed into sound that is already rendered. The whole PlayCity card has two, a clock
// of its own and a timer; a machine without the card uses one of them as its second AY.
#pragma once

#include <array>

#include "devices/psg/psg.h"
#include "framework/audio/audio_frame.h"
#include "parameters.h"

inline constexpr int PLAYCITY_CHIPS = MACHINE_HAS_PLAYCITY_CARD ? 2 : 1;

// Each chip's registers, its selected register and its channels' weights.
inline std::array<PsgRegisters, PLAYCITY_CHIPS> playcity_table{};
inline std::array<u8, PLAYCITY_CHIPS> playcity_index{};
inline std::array<PsgStereo, PLAYCITY_CHIPS> playcity_stereo{};

inline bool playcity_disabled = !MACHINE_HAS_PLAYCITY_CARD; // the machine's ports and main loop obey it
inline bool playcity_active = false; // Turbosound: the AY's ports lead to the second chip

// The bus side. A chip or register that does not exist takes nothing and reads as 0xFF.
void playcity_select(int chip, u8 index);
void playcity_send(int chip, u8 value);
u8 playcity_recv(int chip);

// Clears the registers, the clock setting and playcity_active. The selected registers stay.
void playcity_reset();

// Mixes the chips into `count` pairs from `frame` on.
void playcity_main(StereoSample* frame, int count);

// ---- The whole card

inline u8 playcity_dirty = 0; // a bit for each chip written since the card's reset
inline u8 playcity_clock = 0; // changed through playcity_setcfg

// Setting 0 clocks the chips at 1996800 Hz, setting n at 1996800 - 998400 / n. Above 15 it is ignored.
void playcity_setcfg(int setting);

// The card's reset line, and its state at power-on: playcity_reset, and also the timer and
// playcity_dirty.
void playcity_card_reset();

// Shares out the loudness and the stereo field among the chips in use and the machine's own.
// Call it whenever psg_stereo has been set from the user's choice.
void playcity_mix_update();

// Channel 1 of the card's Z80 CTC. Both functions return whether it raises a non-maskable interrupt.
inline int playcity_ctc_count = 0; // running while positive
bool playcity_ctc_send(u8 value);
bool playcity_ctc_scanline(); // at the end of every horizontal sync
void playcity_ctc_reset();    // stops it, and the next byte it takes is a control word
