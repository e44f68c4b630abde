// For running a loader's loops against a tape one at a time, in any Z80 machine.
#pragma once

#include <gtest/gtest.h>

#include "devices/tape/tape.h"
#include "devices/tape/traps.h"
#include "framework/state.h"

// Plays up to the next edge or tape event, and returns the machine's time that this took.
inline int time_to_edge() {
    int time = 0;
    for (const u8 level = tape_status; tape_status == level && !tape_signal; time += 10) tape_main(10);
    return time;
}

// Calls a routine with the stack below 0xF000. Returns the processor's T-states.
inline int call(u16 routine) {
    constexpr u16 RETURN = 0xF000;
    z80_sp = RETURN - 2;
    z80_tape_hitstack(0, RETURN);
    z80_pc = routine;
    const u32 begun = main_t;
    while (z80_pc != RETURN && main_t - begun < 200000) {
        session_signal = 0;
        z80_main(0);
    }
    EXPECT_EQ(z80_pc, RETURN);
    return int(main_t - begun);
}
