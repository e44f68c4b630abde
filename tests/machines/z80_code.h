// Running a piece of machine code in any Z80 machine, and a loader's loops against a tape one at a time.
#pragma once

#include <gtest/gtest.h>

#include "cpu/z80/z80_machine.h"
#include "devices/tape/tape.h"
#include "devices/tape/traps.h"
#include "framework/state.h"

// Puts machine code into memory and points the processor at it, with interrupts off.
inline void start_z80(ByteView code, u16 address) {
    z80_pc = address;
    z80_iff = 0;
    z80_int = Z80_INT_NONE;
    for (const u8 byte : code) z80_poke(address++, byte);
}

// Calls a routine, which has a twentieth of a second to return. Returns the processor's time.
inline int call_z80(u16 routine, u16 caller = 0xF000, u16 stack_top = 0xF000) {
    z80_sp = stack_top - 2;
    z80_tape_hitstack(0, caller);
    z80_pc = routine;
    const u32 begun = main_t;
    while (z80_pc != caller && int(main_t - begun) < TICKS_PER_SECOND / 20) {
        session_signal = 0;
        z80_main(0);
    }
    EXPECT_EQ(z80_pc, caller);
    return int(main_t - begun);
}

// Plays up to the next edge or tape event, and returns the machine's time that this took.
inline int time_to_edge(int step = 10) {
    int time = 0;
    for (const u8 level = tape_status; tape_status == level && !tape_signal; time += step) tape_main(step);
    return time;
}
