// The Spectrum has no motor control, so its tape runs while a known loader is seen reading it.
// With tape analysis on, the trap also does the loader's waiting for it, or hands it a whole byte.
#pragma once

#include "devices/tape/traps.h"

// Due at every read of the keyboard port while a tape is open, before the EAR bit is taken.
// It may change the registers and move the tape.
void z80_tape_trap();
