// The cassette deck. It plays TAP, CSW and WAV images into CIA #1's FLAG input and records the processor
// port's write line as a TAP. A T64 archive goes into the deck too, but is served by t64.h.
#pragma once

#include "devices/tape/deck.h"

inline constexpr int TAPE_TYPE_TAP = 2, TAPE_TYPE_T64 = 3;

inline bool tape_thru_cia = false; // the open file is a signal to play

// Plays for so many cycles, and returns whether a pulse began in them.
bool tape_main(int cycles);

// Sixteen cycles of a running deck.
void m6510_62500hz_playtape();
void m6510_62500hz_savetape();

// The PLAY key, which is tape_enabled. It stays up without a tape to move.
void tape_toggle_play();

// Once a frame: the end of the tape, the switch under the keys and the speed-up.
void tape_frame_end();
