// Tape analysis: when the code that reads the cassette bit is a known loader, the trap does its waiting
// for it, or hands it a whole byte.
#pragma once

#include "devices/tape/traps.h"

// Due at every read of the PSG's port A while tape_fastload is on and a tape is open, before the cassette
// bit is taken. It may change the registers and move the tape.
void z80_tape_trap();
