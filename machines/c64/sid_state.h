// What the SID's own files share: the state that its registers set and its renderer advances.
// Time passes in steps of sixteen cycles.
#pragma once

#include "machines/c64/sid.h"

inline std::span<u8, SID_VOICE_REGISTERS> sid_voice_table(int chip, int voice) {
    return sid_table(chip).subspan(voice * SID_VOICE_REGISTERS).first<SID_VOICE_REGISTERS>();
}

inline constexpr u8 SID_CONTROL_GATE = 0x01, SID_CONTROL_SYNC = 0x02, SID_CONTROL_RING = 0x04;
inline constexpr u8 SID_CONTROL_TEST = 0x08, SID_CONTROL_NOISE = 0x80;

// ---- Oscillators

// The control register's high nibble, in which 1 is the triangle and 2 the sawtooth, and its test bit.
inline constexpr u8 SID_SHAPE_PULSE = 4, SID_SHAPE_NOISE = 8, SID_SHAPE_TEST = 16;
inline PerSidVoice<u8> sid_tone_shape;

// One period of each combination of triangle, sawtooth and pulse, the last as if it were always high.
inline constexpr int SID_SHAPE_LENGTH = 512, SID_WAVE_LOW = -128, SID_WAVE_HIGH = 127;
inline std::array<std::array<i8, SID_SHAPE_LENGTH>, SID_SHAPE_NOISE> sid_shape_table;

// The phases. A voice without ring modulation or sync is wired to a spare one, which stays near zero.
inline constexpr int SID_PHASE_PERIOD = 1 << 20, SID_SPARE_PHASE = SID_VOICES;
inline PerSid<std::array<int, SID_VOICES + 1>> sid_tone_count;
inline PerSidVoice<u8> sid_tone_ringg; // the phase whose top bit inverts this voice's
inline PerSidVoice<u8> sid_tone_syncc; // the phase that this voice restarts

inline PerSidVoice<int> sid_tone_limit; // the frequency: what a step adds to the phase
inline PerSidVoice<int> sid_tone_pulse; // the phase at which the pulse goes high
inline PerSidVoice<int> sid_tone_value; // the output: the wave times the envelope

// ---- Envelopes

// Steps between two changes of the level, for each of the sixteen rates.
inline constexpr std::array sid_adsr_table{1,  4,   8,   12,  19,  28,   34,   40,
                                           50, 125, 250, 400, 500, 1500, 2500, 4000};

struct SidEnvelope {
    int attack, decay, release; // from sid_adsr_table
    int sustain;                // a level
};
inline PerSidVoice<SidEnvelope> sid_tone_adsr;

inline constexpr int SID_FULL_POWER = 10922; // three voices at this level fill sixteen bits
inline PerSidVoice<int> sid_tone_power;      // the level
inline PerSidVoice<int> sid_tone_cycle;      // steps until it next changes

// ---- Filter and output

inline PerSidVoice<int> sid_filter_flt, sid_filter_raw; // all ones if a voice takes that path, or zero
inline PerSid<double> sid_filter_fu, sid_filter_qu;     // cutoff and damping
inline PerSid<double> sid_filter_lw, sid_filter_bw, sid_filter_hw; // how much of each pass is heard
inline PerSid<double> sid_filter_l, sid_filter_b;                  // the integrators: low and band pass

inline PerSid<int> sid_mixer; // the volume in 256ths, which follows the register within a few frames
inline PerSid<int> sid_voice; // the fourth voice: the click that a change of the volume makes

// Each chip's share of the two sides, in 256ths.
struct SidGains {
    int left, right;
};
inline PerSid<SidGains> sid_stereo;

// ---- Read-back

// Before a write to the control register of voice 3.
void sid_mute_poke18(int chip, u8 value);
