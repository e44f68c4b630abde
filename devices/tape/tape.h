// The tape deck of the Z80 machines. It plays WAV, CSW, TZX (also called CDT and TSX), PZX and the
// machine's own TAP or CAS images into tape_status, records tape_output as a CSW, and lists a tape's blocks.
#pragma once

#include "devices/tape/deck.h"

inline constexpr int TAPE_TYPE_TZX = 2;
inline constexpr int TAPE_TYPE_TAP = 3; // or CAS, in a machine that reads those
inline constexpr int TAPE_TYPE_PZX = 4;

// The tape is heard and may be sped up. The machine clears this while a loader plays music.
inline bool tape_loud = true;

// Moves the tape on by `ticks` of the machine's clock, of which a second has TICKS_PER_SECOND.
void tape_main(int ticks);

// Once a frame: with tape analysis on, music keeps the tape quiet until tape_song has run out.
inline void tape_song_frame() {
    if (!tape_fastload) tape_song = 0;
    tape_loud = tape_song == 0;
    if (tape_song) --tape_song;
}
