// The signal lines, the motor and the user's switches that the tape deck of every machine has,
// whichever player drives it.
#pragma once

#include "framework/helpers/types.h"

// The format of the open file. Each player numbers its other formats from 2 on.
inline int tape_type = 0;
inline constexpr int TAPE_TYPE_RECORDING = -1;
inline constexpr int TAPE_TYPE_WAV = 0;
inline constexpr int TAPE_TYPE_CSW = 1;

inline u8 tape_status = 0; // the level at the machine's tape input, 0 or 1
inline u8 tape_output = 0; // the level that the machine sends to the recorder

// Events for the machine, which clears them once it has acted.
inline u8 tape_signal = 0;
inline constexpr u8 TAPE_SIGNAL_STOP = 1;
inline constexpr u8 TAPE_SIGNAL_STOP_48K = 2; // only a 48K model stops
inline constexpr u8 TAPE_SIGNAL_END = 0xFF;

// The machine keeps these two.
inline int tape_enabled = 0; // the motor runs unless this is 0
inline int tape_song = 0;    // frames left of the music heard while loading

inline bool tape_polarity = false; // the played signal is inverted
inline bool tape_rewind = false;   // "Tape auto-rewind"
inline bool tape_skipload = true;  // "Tape speed-up"
inline bool tape_fastload = false; // "Tape analysis"
