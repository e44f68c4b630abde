// The AY-3-8910 sound generator: three square waves, noise and an envelope, rendered into the audio frame.
// It has no clock of its own: the machine hands it the time that has passed before each register write.
#pragma once

#include <array>

#include "framework/helpers/types.h"

inline constexpr int PSG_CHANNELS = 3;
inline constexpr int PSG_REGISTERS = 16;

// The registers. A tone or envelope period takes two, low byte first.
inline constexpr int PSG_PERIOD_REGISTERS = 2;
inline constexpr int PSG_TONE_A = 0, PSG_TONE_B = 2, PSG_TONE_C = 4;
inline constexpr int PSG_NOISE = 6;
inline constexpr int PSG_MIXER = 7;
inline constexpr int PSG_VOLUME_A = 8, PSG_VOLUME_B = 9, PSG_VOLUME_C = 10;
inline constexpr int PSG_ENVELOPE = 11;
inline constexpr int PSG_SHAPE = 13;
inline constexpr int PSG_PORT_A = 14, PSG_PORT_B = 15;

// Bits of the mixer. The first two are channel A's; B's and C's follow them.
inline constexpr u8 PSG_MIXER_TONE_OFF = 0x01;
inline constexpr u8 PSG_MIXER_NOISE_OFF = 0x08;
inline constexpr u8 PSG_MIXER_PORT_A_OUTPUT = 0x40;
inline constexpr u8 PSG_MIXER_PORT_B_OUTPUT = 0x80;
inline constexpr u8 PSG_MIXER_RESET = 0xFF;

using PsgRegisters = std::array<u8, PSG_REGISTERS>;

// The bits that each register has.
inline constexpr PsgRegisters psg_valid{0xFF, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0x1F, 0xFF,
                                        0x1F, 0x1F, 0x1F, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF};

inline PsgRegisters psg_table{};            // as the processor reads them back
inline u8 psg_index = 0;                    // the machine's latch; above 15 it selects nothing
inline constexpr u8 PSG_NO_REGISTER = 0xFF; // what the bus reads when it does

// The shape written since the YM recorder last looked.
inline constexpr u8 PSG_NO_SHAPE = 0xFF;
inline u8 psg_hard_log = PSG_NO_SHAPE;

// The sixteen volumes, 3 dB apart, and after them the envelope's present level.
inline constexpr int PSG_VOLUMES = 16;
inline constexpr int PSG_FULL_SCALE = 10922; // three channels just fill a sample
inline std::array<i32, PSG_VOLUMES + 1> psg_outputs{0,    85,   120,  170,  241,  341,  482,   682, 965,
                                                    1365, 1930, 2730, 3861, 5461, 7723, 10922, 0};

// A channel's share of each side, in 256ths. A mono machine leaves all of them centred.
inline constexpr int PSG_CENTRE = 256;
struct PsgWeights {
    i32 left = PSG_CENTRE, right = PSG_CENTRE;
};
using PsgStereo = std::array<PsgWeights, PSG_CHANNELS>;
inline PsgStereo psg_stereo{};

// Clears this chip and the PlayCity's.
void psg_reset();

// A write from the bus. Registers above 15 are ignored.
void psg_table_sendto(int index, u8 value);

// The selected register, as the bus reads it.
inline u8 psg_table_recv() {
    return psg_index < PSG_REGISTERS ? psg_table[psg_index] : PSG_NO_REGISTER;
}

// Bring the generators in line with one register, or with all, after psg_table was written directly.
void psg_reg_update(int index);
void psg_all_update();

// Rebuilds psg_outputs with the loudest volume at `full_scale` (1 to 32767).
void psg_weight(int full_scale);

// Renders `ticks` more of the processor's time, as far as the audio frame has room.
// `level`, the sum of the machine's other sources, is subtracted from every sample.
void psg_main(int ticks, int level);
