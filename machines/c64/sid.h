// Up to three SID chips, as the rest of the machine sees them. Their sound is rendered late, before a write
// and at the end of the frame; what programs read back comes from a separate model of voice 3.
#pragma once

#include <array>
#include <span>

#include "machines/c64/memory.h"
#include "machines/common/sound.h"

inline constexpr int SID_CHIPS_MAX = 3, SID_VOICES = 3;

template <typename T>
using PerSid = std::array<T, SID_CHIPS_MAX>;
template <typename T>
using PerSidVoice = PerSid<std::array<T, SID_VOICES>>;

// ---- Settings

inline bool sid_nouveau = true; // the 8580 rather than the 6581; sid_shape_setup follows a change
inline bool sid_filters = true; // sid_all_update follows a change of this and the next two
inline bool sid_samples = true; // writes to the volume make a fourth voice

inline constexpr u8 SID_EXTRAS_NONE = 0, SID_EXTRAS_D420 = 1, SID_EXTRAS_DE00 = 2;
inline constexpr u8 SID_EXTRAS_D420_D440 = 3, SID_EXTRAS_DE00_DF00 = 4;
inline u8 sid_extras = SID_EXTRAS_NONE;

inline int sid_chips() {
    return sid_extras >= SID_EXTRAS_D420_D440 ? SID_CHIPS_MAX : sid_extras ? 2 : 1;
}

// ---- Registers

inline constexpr int SID_REGISTERS = 32;

// Where a chip sits, or would sit if it were fitted.
inline u16 sid_address(int chip) {
    constexpr PerSid<u16> BESIDE_THE_FIRST{0xD400, 0xD420, 0xD440}, ON_THE_PORT{0xD400, 0xDE00, 0xDF00};
    return (sid_extras & 1 ? BESIDE_THE_FIRST : ON_THE_PORT)[chip];
}

// As last written.
inline std::span<u8, SID_REGISTERS> sid_table(int chip) {
    return std::span<u8, SID_REGISTERS>(&mem_i_o[sid_address(chip) - MEM_I_O_START], SID_REGISTERS);
}

// Seven for each voice, and then the chip's own.
inline constexpr int SID_FREQUENCY = 0, SID_PULSE_WIDTH = 2, SID_CONTROL = 4;
inline constexpr int SID_ATTACK_DECAY = 5, SID_SUSTAIN_RELEASE = 6, SID_VOICE_REGISTERS = 7;
inline constexpr int SID_CUTOFF_LOW = 0x15, SID_CUTOFF_HIGH = 0x16, SID_ROUTING = 0x17, SID_VOLUME = 0x18;
inline constexpr int SID_PADDLE_X = 0x19, SID_PADDLE_Y = 0x1A, SID_OSC3 = 0x1B, SID_ENV3 = 0x1C;

// The processor's accesses, with `index` below SID_REGISTERS. Both bring the chip up to date first.
u8 sid_recv(int chip, int index);
void sid_send(int chip, int index, u8 value);

void sid_setup();       // once, at start
void sid_shape_setup(); // the waveforms of the model chosen

void sid_reset(int chip);
void sid_all_reset();

// Applies the stored registers afresh.
void sid_update(int chip);
void sid_all_update();

// ---- Sound

void audio_sync();         // renders audio_queue, if the frame is to be heard
void sid_complete_audio(); // renders whatever the frame's sound still lacks

// At the end of every frame, heard or not.
void sid_frame();

inline constexpr u8 SID_STAGE_ATTACK = 0, SID_STAGE_DECAY = 1, SID_STAGE_RELEASE = 2, SID_STAGE_FINISHED = 3;
inline PerSidVoice<u8> sid_tone_stage; // of the envelope

// ---- Read-back

inline u32 sid_randomize = 1; // the noise behind OSC3, which the cycle engine shifts once a cycle

// Brings OSC3 and ENV3 of every chip up to the present cycle.
void sid_mute();
inline PerSid<u8> sid_mute_byte27, sid_mute_byte28; // OSC3 and ENV3
