// Tape analysis: the trap recognises a loader that reads the tape and does its waiting for it,
// or hands it a whole byte.
#pragma once

// Due at every read of the PPI's port B while a tape is being analysed, before the input bit is taken.
// It may change the registers and move the tape.
void z80_tape_trap();
