// Konami's SCC and SCC+: five channels that each play a waveform of 32 samples.
// The cartridge's mapper opens a window onto the registers, laid out as the one chip or as the other.
#pragma once

#include <array>

#include "framework/audio/audio_frame.h"

inline constexpr int SCC_CHANNELS = 5, SCC_WAVE_SIZE = 32;

// The registers in the SCC+'s layout. The waveforms come first, and the cartridge's mode register last.
inline constexpr int SCC_PERIODS = 0xA0, SCC_VOLUMES = 0xAA, SCC_ENABLE = 0xAF;
inline constexpr int SCC_DEFORMATION = 0xC0, SCC_MODE = 0xFF;
inline std::array<u8, 256> sccplus_table{};

inline bool sccplus_playing = false; // a channel has been given a volume, so the chip is mixed
inline bool sccplus_debug = false;   // the last write came through the SCC+'s window

// Also silences the DAC.
void sccplus_reset();

// Brings the volumes and sccplus_playing in line after sccplus_table was written directly.
void sccplus_update();

// The SCC's window.
void sccplus_minus_send(u8 offset, u8 value);
u8 sccplus_minus_recv(u8 offset);

// The SCC+'s window.
void sccplus_table_send(u8 offset, u8 value);
u8 sccplus_table_recv(u8 offset);

// Averages the chip with `count` pairs from `target` on.
void sccplus_main(StereoSample* target, int count);
