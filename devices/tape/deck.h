// The signal lines, the motor, the user's switches and the operations that the tape deck of every
// machine has, whichever player drives it.
#pragma once

#include <span>

#include "devices/tape/tape_file.h"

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

// What the loader traps did in this frame: below 0 they met a loader, above 0 they fed it a byte.
inline int tape_skipping = 0;

inline bool tape_is_playing() {
    return tape && tape_type != TAPE_TYPE_RECORDING;
}
inline bool tape_is_recording() {
    return tape && tape_type == TAPE_TYPE_RECORDING;
}

// ---- Each player defines these

// Both eject the present tape, even when they fail, and set tape_path when they succeed.
// tape_open returns 1 for what is no tape image and -1 for a file that is unreadable or empty.
int tape_open(const char* path);
int tape_create(const char* path);

// Ejects the tape, finishing it if it is being recorded.
void tape_close();

// Lists the tape's blocks as NUL-terminated lines closed by an empty one; each begins with its position
// in decimal. Returns the index of the line at which the tape stands, or -1 when there is none.
int tape_catalog(std::span<char> buffer);

// Plays from a position of the catalogue. Returns the position reached.
int tape_select(int position);
