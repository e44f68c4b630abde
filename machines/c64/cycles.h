// The cycle engine behind m6510_tick. A cycle in which nothing is due only moves main_t, vicii_pos_x and
// video_pos_x; the CIAs' counters and sid_randomize catch up when somebody needs them.
#pragma once

#include <limits>

// Brings the CIAs' counters and sid_randomize up to the present cycle. Whoever reads or changes those, or
// moves the raster, from outside the chips (snapshots, the debugger) calls this first.
void cycles_sync();
void cycles_sync_noise(); // sid_randomize alone

// The cycles before this index of the raster line have nothing to do.
inline int cycles_quiet_until = std::numeric_limits<int>::min();

// Has the next cycle work out afresh what is due.
inline void cycles_wake() {
    cycles_quiet_until = std::numeric_limits<int>::min();
}

// ---- The raster is the clock of the rest of the machine

// PLAY is down and the processor port has the motor on.
bool cycles_tape_runs();

// Four times a line: sixteen cycles of the cassette deck or, while its motor is off, the disc drive's share
// of the time since the last.
void cycles_serve_peripherals();

void cycles_end_line();
void cycles_start_frame();
