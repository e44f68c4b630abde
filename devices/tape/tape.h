// The tape deck of the Z80 machines. It plays WAV, CSW, TZX (also called CDT and TSX), PZX and the
// machine's own TAP or CAS images into tape_status, records tape_output as a CSW, and lists a tape's blocks.
#pragma once

#include <span>

#include "devices/tape/deck.h"
#include "devices/tape/tape_file.h"

inline constexpr int TAPE_TYPE_TZX = 2;
inline constexpr int TAPE_TYPE_TAP = 3; // or CAS, in a machine that reads those
inline constexpr int TAPE_TYPE_PZX = 4;

// What the loader traps did in this frame: below 0 they met a loader, above 0 they fed it a byte.
inline int tape_skipping = 0;

// The tape is heard and may be sped up. The machine clears this while a loader plays music.
inline bool tape_loud = true;

inline bool tape_is_playing() {
    return tape && tape_type != TAPE_TYPE_RECORDING;
}
inline bool tape_is_recording() {
    return tape && tape_type == TAPE_TYPE_RECORDING;
}

// Both eject the present tape, even when they fail, and set tape_path when they succeed.
// tape_open returns 1 for what is no tape image and -1 for a file that is unreadable or empty.
int tape_open(const char* path);
int tape_create(const char* path);

// Ejects the tape, finishing it if it is being recorded.
void tape_close();

// Moves the tape on by `ticks` of the machine's clock, of which a second has TICKS_PER_SECOND.
void tape_main(int ticks);

// Lists the tape's blocks as NUL-terminated lines closed by an empty one; each begins with its position
// in decimal. Returns the index of the line at which the tape stands, or -1 when there is none.
int tape_catalog(std::span<char> buffer);

// Plays from a position of the catalogue. Returns the position reached.
int tape_select(int position);
